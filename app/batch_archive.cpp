#include "app/batch_archive.h"

#include "app/startup.h"
#include "ledger/ledger_book.h"
#include "settings/passwords.h"
#include "store/data_files.h"
#include "store/folder_lock.h"
#include "store/record_file.h"
#include "store/settings.h"
#include "store/store_error.h"

#include <charconv>
#include <filesystem>
#include <iostream>
#include <optional>

namespace rw {

namespace {

constexpr const char* kArchiveUsage = "Usage: rentwick-batch archive --through N\n";

int fail(const std::string& message, int code = 1)
{
    std::cerr << "rentwick-batch: " << message << "\n";
    return code;
}

// The N of "archive --through N"; nothing for any other command line.
std::optional<std::int64_t> throughOf(const std::vector<std::string>& args)
{
    if (args.size() != 3 || args[0] != "archive" || args[1] != "--through")
        return std::nullopt;
    const std::string& text = args[2];
    std::int64_t n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return n;
}

}  // namespace

int batchArchive(const std::vector<std::string>& args)
{
    const auto through = throughOf(args);
    if (!through) {
        std::cerr << kArchiveUsage;
        return 2;
    }
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::current_path(ec);
    auto lock = FolderLock::acquire(folder);
    if (!lock)
        return fail("the data in \"" + folder.string() +
                    "\" is in use by another copy of Rentwick (or the folder cannot be written)");
    if (isFirstRun(folder))
        return fail("no Rentwick data in \"" + folder.string() + "\" (landlord.dat is missing)");
    if (auto damaged = damagedSettingsMessage(folder))
        return fail(*damaged);

    try {
        const LandlordRecord settings = loadSettings(folder);
        if (settingsFlag(settings.PasswordOn)) {
            std::string typed;
            std::getline(std::cin, typed);
            if (matchPassword(settings, typed) != PasswordLevel::Level1)
                return fail("password protection is on: give the Level 1 password on "
                            "standard input");
        }
        const std::int32_t count =
            RecordFile(folder, files::kHistory, HistoryRecord::kLength).count();
        if (*through < 1 || *through > count)
            return fail("--through " + std::to_string(*through) +
                            " is outside the ledger's entries (1 to " + std::to_string(count) +
                            "); nothing was archived",
                        3);
        const ArchiveResult result = archiveLedger(folder, static_cast<std::int32_t>(*through));
        std::cout << "Archived " << result.archived << " entries to history.old; "
                  << result.broughtForward << " balances brought forward; the ledger holds "
                  << result.newCount << " entries.\n";
        return 0;
    } catch (const std::exception& e) {
        return fail(e.what());
    }
}

}  // namespace rw
