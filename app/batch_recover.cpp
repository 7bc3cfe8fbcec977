/*
 * Runs the recover subcommand: it accepts only --discard-journal, opens the current folder as the
 * other jobs do, then moves the interrupted operation's record aside. The folder must hold data
 * and pass openDataFolder, and when password protection is on, one line from standard input must
 * match the Level 1 password. Only after that does discardJournal move the record under a name
 * ending in the local-time stamp from stampNow. A folder without any record is not an error and
 * exits with 0.
 */
#include "app/batch_recover.h"

#include "app/batch_folder.h"
#include "app/data_folder.h"
#include "app/startup.h"
#include "settings/passwords.h"
#include "store/journal.h"
#include "store/session.h"
#include "store/settings.h"

#include <ctime>
#include <iostream>

namespace rw {

namespace {

constexpr const char* kRecoverUsage =
    "Usage: rentwick-batch recover --discard-journal\n"
    "  For a folder Rentwick refuses because the record of an interrupted operation\n"
    "  (Rentwick.journal) is damaged or no longer matches the data. Look at the data first,\n"
    "  or restore your last backup instead: the interrupted operation is NOT undone. The\n"
    "  record and its saved files are moved, untouched, into a new folder\n"
    "  \"Rentwick.journal.discarded-YYYY-MM-DD-HHMMSS\" beside the data, and Rentwick opens\n"
    "  the folder again. The folder lock and the Level 1 password on standard input are\n"
    "  those of the other subcommands. Exit status: 0 done (also when there is no record),\n"
    "  1 failed, 2 wrong usage.\n";

// Local time as year-month-day-hourminutesecond, 17 characters, which fits the 32-byte buffer, so
// strftime never truncates to an empty result.
std::string stampNow()
{
    const std::time_t now = std::time(nullptr);
    // The reentrant POSIX form fills `local` in place instead of returning a shared static buffer.
    std::tm local{};
    ::localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d-%H%M%S", &local);
    return buf;
}

}  // namespace

int batchRecover(const std::vector<std::string>& args)
{
    // Help counts only as the sole word, so "--discard-journal --help" falls to the usage error
    // below.
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << kRecoverUsage;
        return 0;
    }
    // Any other shape, including no words at all, prints the usage on standard error with status
    // 2, so the journal is never discarded by accident.
    if (args.size() != 1 || args[0] != "--discard-journal") {
        std::cerr << kRecoverUsage;
        return 2;
    }
    try {
        std::error_code ec;
        const std::filesystem::path folder = std::filesystem::current_path(ec);
        // The opening of the other jobs, but not its undo: that is what refuses the folder.
        if (isFirstRun(folder))
            return batchFail("no Rentwick data in \"" + folder.string() +
                             "\" (landlord.dat is missing)");
        const OpenedFolder opened = openDataFolder(folder);
        if (!opened.ok())
            return batchFail(opened.refusal);
        const LandlordRecord settings = loadSettings(folder);
        // Only one line is read, and only when protection is on; a lower level than Level 1 is
        // refused just like a wrong password.
        if (settingsFlag(settings.PasswordOn)) {
            std::string typed;
            std::getline(std::cin, typed);
            if (matchPassword(settings, typed) != PasswordLevel::Level1)
                return batchFail(
                    "password protection is on: give the Level 1 password on standard input");
        }
        // `kept` is empty when there was no record to move, otherwise the new folder that now
        // holds it.
        const auto kept = discardJournal(folder, stampNow());
        if (!kept) {
            std::cout << "There is no record of an interrupted operation in \"" << folder.string()
                      << "\"; nothing was changed.\n";
            return 0;
        }
        std::cout << "The record of the interrupted operation was moved, untouched, to \""
                  << kept->string()
                  << "\". The data were left as they are; Rentwick opens this folder again.\n";
        return 0;
    } catch (const std::exception& e) {
        return batchFail(e.what());
    }
}

}  // namespace rw
