#pragma once
// What imports of payments have posted, so that a file imported twice (or a run stopped
// after it posted, then run again) does not post the same money twice. "Imports.log" in the
// data folder, appended to and never rewritten: per import, a line naming the day, the
// file and its SHA-256, then a line per posted row with its date, property, amount in
// cents and reference. Each line ends in a check of its own, so a damaged line is found
// and named rather than read as another row. A missing log reads as empty.
//
// The log is written under the journal of the posting (as a Length file), so it holds an
// import's rows exactly when the ledger holds its entries. Errors throw StoreError.

#include "store/dates.h"
#include "store/numbers.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rw {

// One row as an import posts it.
struct ImportRow {
    Date date;
    std::string property;  // trimmed code
    Cents amount;
    std::string reference;  // trimmed, as the file has it
    friend bool operator==(const ImportRow&, const ImportRow&) = default;
};

// One import: the day it posted, the file's name (without its folder) and the SHA-256 of
// its bytes in hex.
struct ImportHeader {
    Date on;
    std::string fileName;
    std::string fileHash;
};

struct ImportLog {
    struct Posted {
        std::size_t import = 0;  // index into imports
        ImportRow row;
    };
    std::vector<ImportHeader> imports;
    std::vector<Posted> rows;
};

// The SHA-256 of `bytes`, 64 lower-case hex digits.
std::string fileHash(std::string_view bytes);

// The log of `folder`; empty when there is none. A line that does not check out, or an
// import whose rows are not all there, throws StoreError naming the file and the line.
ImportLog readImportLog(const std::filesystem::path& folder);

// Which of `rows` were posted by an earlier import: the index of each such row in `rows`
// and the earlier import's index in `log.imports`, in the order of `rows`. A row is taken
// as posted when the log holds one of the same date, property, amount and reference, or
// when the whole file was imported before (the same hash; empty `hash` for none).
struct AlreadyPosted {
    std::size_t row = 0;
    std::size_t import = 0;
};
std::vector<AlreadyPosted> alreadyPosted(const ImportLog& log, std::string_view hash,
                                         const std::vector<ImportRow>& rows);

// "Rows 3, 7 and 9 were posted by an earlier import on 2026-12-18 (receipts.csv)", one part
// per earlier import; `rowNumbers[i]` is the file's row number of `found[i].row`.
std::string alreadyPostedText(const ImportLog& log, const std::vector<AlreadyPosted>& found,
                              const std::vector<int>& rowNumbers);

// The lines an import adds to the log (the header line, then one per row), CR LF each.
std::string importLogLines(const ImportHeader& header, const std::vector<ImportRow>& rows);

// Appends those lines to the folder's log, creating it. Call it under the journal of the
// posting, which names the log as a Length file so a failure takes the lines out again.
void appendToImportLog(const std::filesystem::path& folder, const ImportHeader& header,
                       const std::vector<ImportRow>& rows);

}  // namespace rw
