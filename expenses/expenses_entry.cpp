/*
 * Runs the Expenses screen modally; a StoreError while building or running it shows as a critical
 * message.
 */
#include "expenses/expenses_entry.h"

#include "expenses/expenses_frm.h"
#include "platform/prompter.h"
#include "store/store_error.h"

namespace rw {

void startExpenses(ScreenContext& context)
{
    try {
        ExpensesFrm screen(context);
        screen.exec();
    } catch (const StoreError& e) {
        context.prompter.tell(e.what(), Icon::Critical);
    }
}

}  // namespace rw
