/*
 * Opens the reminder list modally, with record `selected` chosen or none for 0, and then always
 * tells the context that reminders changed. If the current property's code cannot be read, the
 * error is shown and the screen still opens with an empty shownCode.
 */
#include "reminders/reminders_entry.h"

#include "platform/prompter.h"
#include "reminders/reminder_book.h"
#include "reminders/reminder_view_frm.h"
#include "store/session.h"

#include <exception>
#include <string>

namespace rw {

void startReminders(ScreenContext& context) { startRemindersAt(context, 0); }

void startRemindersAt(ScreenContext& context, std::int32_t selected)
{
    std::string shownCode;
    try {
        shownCode = propertyCodeAt(context.session.folder, context.session.CurrentPropertyNo);
    } catch (const std::exception& e) {
        context.prompter.tell(e.what(), Icon::Critical);
    }
    ReminderViewFrm screen(context.session.folder, context.session.DateFormat, context.prompter,
                           context.clock, shownCode, selected, context.parent);
    screen.exec();
    context.changed(DataChange::Reminders);
}

}  // namespace rw
