/*
 * Runs the ledger archive from the command line. It parses "archive --through N", opens the
 * current folder through openBatchFolder, and checks N against the number of ledger records. It
 * then calls archiveLedger and reports its three counts on standard output. Wrong usage exits 2, N
 * out of range exits 3, and any other failure exits 1 with its reason on standard error.
 */
#include "app/batch_archive.h"

#include "app/batch_folder.h"
#include "ledger/ledger_book.h"
#include "store/data_files.h"
#include "store/record_file.h"
#include "store/store_error.h"

#include <charconv>
#include <filesystem>
#include <iostream>
#include <optional>

namespace rw {

namespace {

constexpr const char* kArchiveUsage = "Usage: rentwick-batch archive --through N\n";

// The N of "archive --through N"; nothing for any other command line.
std::optional<std::int64_t> throughOf(const std::vector<std::string>& args)
{
    // Exactly three words in that order: "archive --through 40" gives 40, while "archive
    // --through" or any extra word gives nothing.
    if (args.size() != 3 || args[0] != "archive" || args[1] != "--through")
        return std::nullopt;
    const std::string& text = args[2];
    std::int64_t n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    // from_chars must consume the whole text, so "12x" or an empty value is refused instead of
    // being read as 12 or 0. A number beyond int64 sets ec and is refused too.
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
    try {
        // Overwritten by openBatchFolder with 3 or 1 when it refuses the folder.
        int refused = 1;
        const auto opened = openBatchFolder(refused);
        if (!opened)
            return refused;
        const std::filesystem::path& folder = opened->folder;
        const std::int32_t count =
            RecordFile(folder, files::kHistory, HistoryRecord::kLength).count();
        // Checked against the record count before the cast below, so the cast to int32 cannot cut
        // the value. With 120 entries, 0 and 121 both exit 3 and 120 archives everything.
        if (*through < 1 || *through > count)
            return batchFail("--through " + std::to_string(*through) +
                                 " is outside the ledger's entries (1 to " + std::to_string(count) +
                                 "); nothing was archived",
                             3);
        const ArchiveResult result = archiveLedger(
            folder, static_cast<std::int32_t>(*through), {}, {},
            [](const std::string& kept) { std::cerr << "rentwick-batch: " << kept << '\n'; });
        std::cout << "Archived " << result.archived << " entries to history.old; "
                  << result.broughtForward << " balances brought forward; the ledger holds "
                  << result.newCount << " entries.\n";
        return 0;
    } catch (const std::exception& e) {
        return batchFail(e.what());
    }
}

}  // namespace rw
