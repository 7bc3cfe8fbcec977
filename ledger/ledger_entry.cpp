/*
 * Opens the modal ledger screen over the main window's current property, opening it again for as
 * long as it closes with kReopen, shows any StoreError as a critical message, then returns the
 * main window to its first tab.
 */
#include "ledger/ledger_entry.h"

#include "ledger/history_frm.h"
#include "platform/prompter.h"
#include "store/session.h"
#include "store/store_error.h"

namespace rw {

void startLedger(ScreenContext& context)
{
    // The main window hands over its current property.
    context.session.SelectedRecNo = context.session.CurrentPropertyNo;
    try {
        for (;;) {
            HistoryFrm screen(context);
            if (!screen.openLedger())
                break;
            if (screen.exec() != HistoryFrm::kReopen)
                break;
        }
    } catch (const StoreError& e) {
        context.prompter.tell(e.what(), Icon::Critical);
    }
    context.firstTab();
}

}  // namespace rw
