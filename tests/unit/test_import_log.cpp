// The import log: what imports have posted, told apart from new rows; a damaged line named;
// the log posted together with the ledger entries, or not at all.

#include "receipts/import_log.h"
#include "receipts/receipt_import.h"
#include "store/atomic_file.h"
#include "store/data_files.h"
#include "store/fd_io.h"
#include "store/record_file.h"
#include "store/records.h"
#include "store/store_error.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <map>

namespace rw {
namespace {

using test::TempFolder;
namespace fs = std::filesystem;

const ImportHeader kMarch{{2026, 12, 18}, "receipts.csv", fileHash("march")};
const ImportHeader kApril{{2026, 12, 19}, "april;\t%odd.csv", fileHash("april")};

ImportRow row(int day, const char* property, std::int64_t cents, const char* reference)
{
    return {{2026, 3, day}, property, Cents::count(cents), reference};
}

const std::vector<ImportRow> kMarchRows = {row(2, "A1", 100000, "BANK 1"), row(3, "B2", 2550, ""),
                                           row(3, "B2", 2550, "tab\there 100% \"q\"\r\n")};
const std::vector<ImportRow> kAprilRows = {row(9, "A1", 5, "late")};

// A folder whose log holds the March import, then the April one.
struct LoggedFolder {
    LoggedFolder()
    {
        appendToImportLog(dir.path(), kMarch, kMarchRows);
        appendToImportLog(dir.path(), kApril, kAprilRows);
    }
    TempFolder dir;
};

TEST(ImportLog, ReadsBackWhatWasAppendedAndAMissingLogIsEmpty)
{
    TempFolder empty;
    const ImportLog none = readImportLog(empty.path());
    EXPECT_TRUE(none.imports.empty());
    EXPECT_TRUE(none.rows.empty());

    LoggedFolder f;
    const ImportLog log = readImportLog(f.dir.path());
    ASSERT_EQ(log.imports.size(), 2U);
    EXPECT_EQ(log.imports[1].on, kApril.on);
    EXPECT_EQ(log.imports[1].fileName, kApril.fileName);
    EXPECT_EQ(log.imports[0].fileHash, kMarch.fileHash);
    EXPECT_EQ(kMarch.fileHash.size(), 64U);
    ASSERT_EQ(log.rows.size(), 4U);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(log.rows[i].import, 0U);
        EXPECT_EQ(log.rows[i].row, kMarchRows[i]) << i;
    }
    EXPECT_EQ(log.rows[3].import, 1U);
    EXPECT_EQ(log.rows[3].row, kAprilRows[0]);
}

TEST(ImportLog, RowsOfEarlierImportsAreFoundAndNamedByTheirImport)
{
    LoggedFolder f;
    const ImportLog log = readImportLog(f.dir.path());
    struct Case {
        ImportRow row;
        bool posted;
    };
    const Case cases[] = {
        {kMarchRows[0], true},
        {row(2, "A1", 100001, "BANK 1"), false},  // another amount
        {row(4, "A1", 100000, "BANK 1"), false},  // another date
        {row(2, "B2", 100000, "BANK 1"), false},  // another property
        {row(2, "A1", 100000, "BANK 2"), false},  // another reference
        {kMarchRows[2], true},
        {kAprilRows[0], true},
    };
    std::vector<ImportRow> rows;
    for (const auto& c : cases)
        rows.push_back(c.row);
    const auto found = alreadyPosted(log, fileHash("a new file"), rows);
    std::vector<std::size_t> foundRows;
    foundRows.reserve(found.size());
    for (const auto& a : found)
        foundRows.push_back(a.row);
    EXPECT_EQ(foundRows, (std::vector<std::size_t>{0, 5, 6}));
    ASSERT_EQ(found.size(), 3U);
    EXPECT_EQ(found[2].import, 1U);
    EXPECT_EQ(alreadyPostedText(log, found, {3, 7, 9}),
              "Rows 3 and 7 were posted by an earlier import on 2026-12-18 (receipts.csv); "
              "row 9 was posted by an earlier import on 2026-12-19 (april;\t%odd.csv)");
    EXPECT_EQ(alreadyPostedText(log, {found[0]}, {4}),
              "Row 4 was posted by an earlier import on 2026-12-18 (receipts.csv)");

    // The same file again is known by its hash even where its rows now read otherwise (the
    // date order changed, say); no hash matches nothing by it.
    const std::vector<ImportRow> reread = {row(20, "A1", 100000, "BANK 1")};
    const auto same = alreadyPosted(log, kApril.fileHash, reread);
    ASSERT_EQ(same.size(), 1U);
    EXPECT_EQ(same[0].import, 1U);
    EXPECT_TRUE(alreadyPosted(log, "", reread).empty());
}

// Each damage is named with its line, never read past: a changed byte, a cut, a lost or
// stray line.
TEST(ImportLog, ADamagedLineIsNamedAndRefused)
{
    LoggedFolder f;
    const fs::path path = f.dir / files::kImportLog;
    const std::string good = readWholeFile(path);
    std::vector<std::size_t> starts = {0};  // where each line begins
    for (std::size_t i = 0; i + 1 < good.size(); ++i)
        if (good[i] == '\n')
            starts.push_back(i + 1);
    ASSERT_EQ(starts.size(), 6U);
    const auto lineOf = [&](std::size_t n) {
        return good.substr(starts[n - 1],
                           (n < starts.size() ? starts[n] : good.size()) - starts[n - 1]);
    };
    std::string flipped = good;
    flipped[starts[2] + 5] = '1';  // line 3's date: 2026 becomes 2126
    struct Case {
        std::string bytes;
        int line;
        const char* why;
    };
    const Case cases[] = {
        {flipped, 3, "does not check out"},
        {good.substr(0, good.size() - 2), 6, "has no end"},
        {good.substr(0, starts[3]) + good.substr(starts[4]), 4,
         "the import of line 1 lacks 1 of its rows"},  // March's third row gone
        {good.substr(0, starts[1]) + lineOf(2) + good.substr(starts[1]), 5,
         "the row belongs to no import"},
        {good + "\r\n", 7, "does not check out"},
        {good.substr(0, starts[5]), 5, "lacks 1 of its rows at the end"},
    };
    for (const Case& c : cases) {
        replaceFileAtomically(path, c.bytes);
        try {
            readImportLog(f.dir.path());
            ADD_FAILURE() << "read as sound: line " << c.line;
        } catch (const StoreError& e) {
            const std::string text = e.what();
            EXPECT_NE(text.find(files::kImportLog), std::string::npos) << text;
            EXPECT_NE(text.find("damaged at line " + std::to_string(c.line) + ":"),
                      std::string::npos)
                << text;
            EXPECT_NE(text.find(c.why), std::string::npos) << text;
        }
    }
}

using Snapshot = std::map<std::string, std::string>;

Snapshot snapshot(const fs::path& folder)
{
    Snapshot out;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.is_regular_file())
            out[e.path().filename().string()] = readWholeFile(e.path());
    return out;
}

struct ClearFault {
    ~ClearFault() { setWriteFault(0, ENOSPC); }
};

std::vector<HistoryRecord> entriesOf(const std::vector<ImportRow>& rows)
{
    std::vector<HistoryRecord> out;
    for (const auto& r : rows) {
        HistoryRecord e;
        e.PropertyCode = r.property;
        e.EntryDate = "02/03/2026";
        e.Description = "Receipt";
        e.Received = r.amount.toSingle();
        out.push_back(e);
    }
    return out;
}

// The ledger entries and the log's lines are one posting: a write failing anywhere in it
// leaves neither (the import can be run again), one that ends leaves both (a second run is
// refused).
TEST(ImportLog, EntriesAndLogArePostedTogetherOrNotAtAll)
{
    ClearFault clear;
    LoggedFolder f;
    TypedFile<HistoryRecord>(f.dir.path(), files::kHistory).append(entriesOf(kMarchRows).front());
    const Snapshot before = snapshot(f.dir.path());
    const std::vector<ImportRow> rows = {row(5, "A1", 7000, "new"), row(6, "B2", 1, "")};
    const ImportHeader header{{2026, 12, 20}, "may.csv", fileHash("may")};
    int failures = 0;
    for (long at = 1;; ++at) {
        ASSERT_LT(at, 20);
        setWriteFault(at, ENOSPC);
        try {
            postImportedReceipts(f.dir.path(), entriesOf(rows), header, rows);
        } catch (const StoreError&) {
            setWriteFault(0, ENOSPC);
            ++failures;
            EXPECT_EQ(snapshot(f.dir.path()), before) << "write " << at;
            continue;
        }
        setWriteFault(0, ENOSPC);
        break;
    }
    EXPECT_GE(failures, 3);  // the journal, the entries, the log
    EXPECT_EQ(RecordFile(f.dir.path(), files::kHistory, HistoryRecord::kLength).count(), 3);
    const ImportLog log = readImportLog(f.dir.path());
    ASSERT_EQ(log.imports.size(), 3U);
    EXPECT_EQ(alreadyPosted(log, "", rows).size(), 2U);
    EXPECT_FALSE(fs::exists(f.dir / files::kJournal));
}

}  // namespace
}  // namespace rw
