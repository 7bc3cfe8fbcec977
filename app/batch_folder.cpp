#include "app/batch_folder.h"

#include "app/startup.h"
#include "settings/passwords.h"
#include "store/journal.h"
#include "store/session.h"
#include "store/settings.h"
#include "store/store_error.h"

#include <iostream>

namespace rw {

int batchFail(const std::string& message, int code)
{
    std::cerr << "rentwick-batch: " << message << "\n";
    return code;
}

std::optional<BatchFolder> openBatchFolder()
{
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::current_path(ec);
    auto lock = FolderLock::acquire(folder);
    if (!lock) {
        batchFail("the data in \"" + folder.string() +
                  "\" is in use by another copy of Rentwick (or the folder cannot be written)");
        return std::nullopt;
    }
    // An operation that was interrupted is undone before anything reads the data.
    try {
        if (const auto undone = recoverInterruptedOperation(folder))
            batchFail(*undone);
    } catch (const StoreError& e) {
        batchFail(std::string("an interrupted operation could not be undone: ") + e.what());
        return std::nullopt;
    }
    if (isFirstRun(folder)) {
        batchFail("no Rentwick data in \"" + folder.string() + "\" (landlord.dat is missing)");
        return std::nullopt;
    }
    if (auto damaged = damagedSettingsMessage(folder)) {
        batchFail(*damaged);
        return std::nullopt;
    }
    LandlordRecord settings = loadSettings(folder);
    if (settingsFlag(settings.PasswordOn)) {
        std::string typed;
        std::getline(std::cin, typed);
        if (matchPassword(settings, typed) != PasswordLevel::Level1) {
            batchFail("password protection is on: give the Level 1 password on standard input");
            return std::nullopt;
        }
    }
    return BatchFolder{folder, std::move(*lock), std::move(settings)};
}

}  // namespace rw
