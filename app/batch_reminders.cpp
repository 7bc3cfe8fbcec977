/*
 * Runs the reminders subcommand, which lists the reminders due on one day without changing the
 * data. It takes no words or exactly "--date D", opens the current folder for reading, and uses
 * today from the system clock unless D parses in the settings' date order. It loads a
 * ReminderBook, names each damaged reminder on standard error, then prints each due line on
 * standard output. Damaged reminders do not change the exit status of 0.
 */
#include "app/batch_reminders.h"

#include "app/batch_folder.h"
#include "platform/qt_clock.h"
#include "reminders/reminder_book.h"
#include "store/session.h"
#include "store/settings.h"

#include <iostream>
#include <optional>

namespace rw {

namespace {

constexpr const char* kRemindersUsage =
    "Usage: rentwick-batch reminders [--date D]\n"
    "  Prints the reminders due on day D (default today), one line each as the main\n"
    "  window lists them: those falling on that day and those within their days ahead.\n"
    "  D is in the data's date order. Reads only: past one-off reminders stay in the file.\n"
    "  The folder lock and the Level 1 password on standard input are those of the other\n"
    "  subcommands. A reminder that cannot be read is named on standard error and the\n"
    "  others are listed. Exit status: 0 done (also when none is due or some reminder is\n"
    "  damaged), 1 failed, 2 wrong usage.\n";

}  // namespace

int batchReminders(const std::vector<std::string>& args)
{
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << kRemindersUsage;
        return 0;
    }
    std::optional<std::string> dateText;
    // Exactly two words, "--date" and its value; one word, three words or a different flag is a
    // usage error with status 2.
    if (args.size() == 2 && args[0] == "--date") {
        dateText = args[1];
    } else if (!args.empty()) {
        std::cerr << kRemindersUsage;
        return 2;
    }
    try {
        // Preset to 1; openBatchFolder may replace it with its own status, which is returned when
        // the folder is not opened.
        int refused = 1;
        const auto opened = openBatchFolder(refused, FolderUse::Read);
        if (!opened)
            return refused;
        // The same text reads differently by order: in day-first order "3/4/…" is the 3rd of
        // April, in month-first order the 4th of March.
        const DateOrder order = settingsDateOrder(opened->settings.DateFormat);
        Date day = SystemClock().today();
        if (dateText) {
            const auto d = parseDate(*dateText, order);
            // A date that does not parse is reported as wrong usage, status 2, not as a failure.
            if (!d)
                return batchFail(
                    "--date \"" + *dateText + "\" is not a date in the order " +
                        (order == DateOrder::DayFirst ? "day/month/year" : "month/day/year"),
                    2);
            day = *d;
        }
        const ReminderBook book(opened->folder);
        for (const std::string& message : book.damaged())
            std::cerr << message << "\n";
        for (const DueReminder& due : book.due(day))
            std::cout << due.line << "\n";
        return 0;
    } catch (const std::exception& e) {
        return batchFail(e.what());
    }
}

}  // namespace rw
