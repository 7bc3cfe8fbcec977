/*
 * Tests how the store treats a data file that ends in bytes short of a whole record.
 * keepPartialTail copies such bytes into a side file beside the data file and returns its path,
 * byte count and message, leaving the data file as it was. Each ledger writer is then run on
 * folders with and without such a part, and the results are compared file by file once the side
 * files are set aside. A simulated write failure shows that a part which cannot be copied stops
 * the writer before it changes anything.
 */
#include "billing/bill_calc.h"
#include "billing/billing_run.h"
#include "billing/posting.h"
#include "ledger/ledger_book.h"
#include "platform/scripted_prompter.h"
#include "receipts/receipt.h"
#include "record_builders.h"
#include "store/atomic_file.h"
#include "store/data_files.h"
#include "store/fd_io.h"
#include "store/leftovers.h"
#include "store/partial_tail.h"
#include "store/record_file.h"
#include "store/records.h"
#include "store/settings.h"
#include "store/store_error.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <map>

namespace rw {
namespace {

using test::TempFolder;
namespace fs = std::filesystem;
using Snapshot = std::map<std::string, std::string>;

// The length of one ledger entry, from which the file sizes in the cases below are built.
constexpr std::size_t kEntry = HistoryRecord::kLength;

// Maps each regular file's name to its bytes, so whole folders can be compared as maps.
Snapshot snapshot(const fs::path& folder)
{
    Snapshot out;
    for (const auto& e : fs::directory_iterator(folder)) {
        if (e.is_regular_file())
            out[e.path().filename().string()] = readWholeFile(e.path());
    }
    return out;
}

// The side files of a snapshot, taken out of it.
Snapshot takeSideFiles(Snapshot& s)
{
    Snapshot side;
    for (auto it = s.begin(); it != s.end();) {
        // Side files are recognised by .tail- in their name. Taking them out lets the rest be
        // compared with a folder that never had a part.
        if (it->first.find(".tail-") != std::string::npos) {
            side.insert(*it);
            it = s.erase(it);
        } else {
            ++it;
        }
    }
    return side;
}

// Two folders hold the same files with the same bytes; the settings, which name their own
// folder, are left out.
void expectSameData(Snapshot a, Snapshot b)
{
    // Both maps are copies, so dropping the settings here leaves the caller's snapshots intact.
    // Every file in a must exist in b with the same bytes, and the equal sizes rule out extra
    // files in b.
    a.erase("landlord.dat");
    b.erase("landlord.dat");
    for (const auto& [name, bytes] : a) {
        ASSERT_TRUE(b.contains(name)) << name;
        EXPECT_TRUE(b.at(name) == bytes) << name << " differs";
    }
    EXPECT_EQ(a.size(), b.size());
}

struct ClearFault {
    // Turns the injected fault off even when a failed assertion leaves the test early, so writes
    // after it behave normally.
    ~ClearFault() { setWriteFault(0, ENOSPC); }
};

// The plural form of the message; the one-byte case words it in the singular.
std::string keptMessage(const std::string& data, std::size_t bytes, const std::string& side)
{
    return data + " ended in " + std::to_string(bytes) +
           " bytes that are not a whole entry; they have been kept in \"" + side + "\".";
}

TEST(PartialTail, OnlyAnUncountedPartIsKept)
{
    struct Case {
        const char* name;
        std::size_t length;  // bytes of a file of 170-byte records; npos: no file
        std::size_t kept;    // bytes expected in the side file
    };
    // A final part of exactly half an entry (85 bytes) counts as an entry only when the whole
    // entries before it are odd in number. So 2 entries and a half keep 85 bytes, while 3 and a
    // half keep none, and 3 entries plus 100 bytes keep none. Only a part that is not counted is
    // kept.
    const Case cases[] = {
        {"no file", std::string::npos, 0},
        {"empty", 0, 0},
        {"whole records", 3 * kEntry, 0},
        {"one byte over", 3 * kEntry + 1, 1},
        {"short part", 3 * kEntry + 37, 37},
        {"a half after an even count is not counted", 2 * kEntry + kEntry / 2, kEntry / 2},
        {"a half after an odd count is counted", 3 * kEntry + kEntry / 2, 0},
        {"over a half is counted", 3 * kEntry + 100, 0},
        {"a part alone", 37, 37},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        std::string bytes;
        // Letters cycling from a to z let the kept bytes be checked as the file's last ones.
        for (std::size_t i = 0; c.length != std::string::npos && i < c.length; ++i)
            bytes += static_cast<char>('a' + i % 26);
        if (c.length != std::string::npos)
            dir.write("History.dat", bytes);
        const auto kept = keepPartialTail(dir.path(), files::kHistory, kEntry);
        Snapshot after = snapshot(dir.path());
        const Snapshot side = takeSideFiles(after);
        // With nothing to keep there is neither a result nor a side file.
        if (c.kept == 0) {
            EXPECT_FALSE(kept.has_value());
            EXPECT_TRUE(side.empty());
            continue;
        }
        ASSERT_TRUE(kept.has_value());
        ASSERT_EQ(side.size(), 1U);
        const std::string name = side.begin()->first;
        EXPECT_EQ(kept->file.filename().string(), name);
        EXPECT_EQ(side.begin()->second, bytes.substr(bytes.size() - c.kept));
        EXPECT_EQ(kept->bytes, c.kept);
        EXPECT_TRUE(name.starts_with("History.dat.tail-")) << name;
        // The suffix after .tail- must have the fixed width of the sample name's.
        EXPECT_EQ(name.size(), std::string("History.dat.tail-2026-12-18-101500").size()) << name;
        if (c.kept == 1) {
            EXPECT_EQ(kept->message, "History.dat ended in 1 byte that is not a whole entry; "
                                     "it has been kept in \"" +
                                         name + "\".");
        } else {
            EXPECT_EQ(kept->message, keptMessage("History.dat", c.kept, name));
        }
        // The data file itself is the writer's business.
        EXPECT_EQ(after.at("History.dat"), bytes);
    }
}

TEST(PartialTail, KeepingTwiceMakesTwoFilesAndAStartRemovesNeither)
{
    TempFolder dir;
    // The file is spelt in another letter case than files::kHistory, yet it is found.
    dir.write("history.DAT", std::string(kEntry + 20, 'h'));
    const auto first = keepPartialTail(dir.path(), files::kHistory, kEntry);
    const auto second = keepPartialTail(dir.path(), files::kHistory, kEntry);
    ASSERT_TRUE(first && second);
    // Two keeps of the same part make two distinct side files rather than overwriting one.
    EXPECT_NE(first->file, second->file);
    // The existing spelling names the side file and the message.
    EXPECT_TRUE(first->file.filename().string().starts_with("history.DAT.tail-"));
    EXPECT_TRUE(first->message.starts_with("history.DAT ended in 20 bytes"));
    // Another record file speaks of records.
    dir.write("reminder.dat", std::string(ReminderRecord::kLength + 9, 'r'));
    const auto reminder = keepPartialTail(dir.path(), files::kReminder, ReminderRecord::kLength);
    ASSERT_TRUE(reminder);
    EXPECT_NE(reminder->message.find("9 bytes that are not a whole record"), std::string::npos);

    // The cleanup of a killed run's leftovers finds nothing to remove and leaves all three side
    // files in place.
    EXPECT_TRUE(removeKilledRunLeftovers(dir.path()).empty());
    EXPECT_TRUE(fs::exists(first->file));
    EXPECT_TRUE(fs::exists(second->file));
    EXPECT_TRUE(fs::exists(reminder->file));
}

const Date kToday{2026, 12, 16};

// Three let properties billed monthly and three ledger entries, optionally followed by a
// part of an entry too short to count (a cut left by a crash elsewhere).
struct Portfolio {
    explicit Portfolio(std::string_view tail = {}, std::string_view archiveTail = {})
    {
        // Builds the settings and three billed properties with tenants TA to TC. The ledger gets
        // three rent entries of 500 and the archive one of 400. Any tail text is then appended raw
        // after the whole entries of the matching file.
        createSettings(dir.path());
        test::writeThreeBilledProperties(dir.path(), {"TA", "TB", "TC"});
        TypedFile<HistoryRecord> history(dir.path(), files::kHistory);
        for (const char* code : {"A1", "B2", "C3"})
            history.append(test::ledgerEntry(code, "T", "01/11/2026", "Rent", 500, 0, 0));
        TypedFile<HistoryRecord> archive(dir.path(), files::kHistoryOld);
        archive.append(test::ledgerEntry("A1", "TA", "01/10/2026", "Rent", 400, 0, 0));
        if (!tail.empty())
            dir.write(files::kHistory, dir.read(files::kHistory) + std::string(tail));
        if (!archiveTail.empty())
            dir.write(files::kHistoryOld, dir.read(files::kHistoryOld) + std::string(archiveTail));
        s.folder = dir.path();
        s.DateFormat = DateOrder::DayFirst;
        s.PropertyCount = 3;
        s.TenantCount = 3;
        s.PostToLedger = true;
    }
    TempFolder dir;
    Session s;
    std::vector<std::string> told;
    Notice tell()
    {
        // The notice captures this, so it may be used only while this Portfolio lives.
        return [this](const std::string& m) { told.push_back(m); };
    }
};

HistoryRecord receiptEntry()
{
    return test::ledgerEntry("B2", "TB", "16/12/2026", "Receipt", 0, 0, 250);
}

struct Writer {
    const char* name;
    std::function<void(Portfolio&)> run;
};

// Every operation that writes the ledger, each run against a Portfolio, with the messages it gives
// gathered in told.
const Writer kWriters[] = {
    {"post-only run",
     [](Portfolio& p) {
         BatchRun r;
         r.mode = BillingMode::PostOnly;
         r.periodCommencing = "January  2027";
         r.billDate = "16/12/2026";
         r.today = kToday;
         // The run's own closing words are not about the tail.
         runBatch(p.s, r, nullptr, [&](const std::string& m) {
             if (m != kLedgerUpdated)
                 p.told.push_back(m);
         });
     }},
    {"Update Ledger of one bill",
     [](Portfolio& p) {
         BillRequest r;
         r.folder = p.dir.path();
         r.propertyNo = 2;
         r.tenantCount = 3;
         r.ledgerCount = 3;
         r.billDate = "16/12/2026";
         // Bills property 2 against the ledger's three entries, and postAndCleanUp must return a
         // positive value.
         ASSERT_GT(postAndCleanUp(p.s, computeBill(r), 2, kToday, nullptr, nullptr, p.tell()), 0);
     }},
    {"receipt",
     [](Portfolio& p) {
         ScriptedPrompter prompter;
         ReceiptRequest r;
         r.propertyCode = "B2";
         r.date = kToday;
         r.amountText = "250.00";
         const bool posted = postReceipt(p.s, r, "16/12/2026", prompter).posted;
         // The prompter's texts take the place of notices, since this path reports through
         // prompts.
         p.told = prompter.texts();
         // The screen's operation tells a refusal instead of throwing it.
         if (!posted)
             throw StoreError(p.told.empty() ? "not posted" : p.told.back());
     }},
    {"receipts import",
     [](Portfolio& p) {
         // Appends two receipt entries as one all-or-nothing batch.
         appendAllOrNothing(p.dir.path(), {receiptEntry(), receiptEntry()},
                            JournalKind::ReceiptImport, p.tell());
     }},
    {"ledger entry added",
     [](Portfolio& p) { writeLedgerEntry(p.dir.path(), 4, receiptEntry(), p.tell()); }},
    {"ledger entry deleted", [](Portfolio& p) { deleteLedgerEntry(p.dir.path(), 1, p.tell()); }},
    {"ledger sort",
     [](Portfolio& p) {
         sortLedger(p.dir.path(), LedgerSortKey::Property, DateOrder::DayFirst, "d/MM/yyyy", {},
                    p.tell());
     }},
    {"archive", [](Portfolio& p) { archiveLedger(p.dir.path(), 2, {}, {}, p.tell()); }},
};

// Each writer over a ledger ending in 37 bytes of a part entry: the bytes are kept in a side
// file the message names, and everything else is as the same writer leaves a ledger without
// them. Without such a part, no side file and no message.
TEST(PartialTail, EveryLedgerWriterKeepsThePartAndSaysWhere)
{
    // 30 Zs plus cut-off make 37 bytes, well under half an entry, so the part is never counted.
    const std::string tail = std::string(30, 'Z') + "cut-off";
    for (const Writer& w : kWriters) {
        SCOPED_TRACE(w.name);
        Portfolio clean;
        w.run(clean);
        Snapshot cleanAfter = snapshot(clean.dir.path());
        EXPECT_TRUE(takeSideFiles(cleanAfter).empty());
        // The streamed front() runs only when the check fails, and then told is non-empty.
        EXPECT_TRUE(clean.told.empty()) << clean.told.front();

        Portfolio cut(tail);
        w.run(cut);
        Snapshot cutAfter = snapshot(cut.dir.path());
        const Snapshot side = takeSideFiles(cutAfter);
        ASSERT_EQ(side.size(), 1U);
        EXPECT_EQ(side.begin()->second, tail);
        ASSERT_EQ(cut.told.size(), 1U);
        EXPECT_EQ(cut.told.front(), keptMessage("History.dat", tail.size(), side.begin()->first));
        // Apart from the side file, the cut folder matches the clean one. So the writer dropped
        // the part and wrote exactly what it writes without it.
        expectSameData(cutAfter, cleanAfter);
    }
}

TEST(PartialTail, ArchiveKeepsThePartsOfBothLedgerFiles)
{
    Portfolio clean;
    // The clean archive runs without a notice, using the call's defaults.
    archiveLedger(clean.dir.path(), 2);
    Portfolio cut("ledger-part", "archive-part");
    archiveLedger(cut.dir.path(), 2, {}, {}, cut.tell());
    Snapshot after = snapshot(cut.dir.path());
    const Snapshot side = takeSideFiles(after);
    expectSameData(after, snapshot(clean.dir.path()));
    ASSERT_EQ(side.size(), 2U);
    ASSERT_EQ(cut.told.size(), 2U);
    for (const auto& [name, bytes] : side) {
        // The archive's side file is told apart by its history.old prefix. The two messages may
        // arrive in either order.
        const bool archive = name.starts_with("history.old.tail-");
        EXPECT_EQ(bytes, archive ? "archive-part" : "ledger-part") << name;
        const std::string message =
            keptMessage(archive ? "history.old" : "History.dat", bytes.size(), name);
        EXPECT_NE(std::find(cut.told.begin(), cut.told.end(), message), cut.told.end()) << message;
    }
}

// When the part cannot be kept (a full disk), the writer changes nothing and says why.
TEST(PartialTail, APartThatCannotBeKeptStopsTheWriterBeforeItWrites)
{
    ClearFault clear;
    for (const Writer& w : kWriters) {
        SCOPED_TRACE(w.name);
        Portfolio cut("37 bytes of a part entry, cut short.");
        const Snapshot before = snapshot(cut.dir.path());
        // The fault is armed only around the writer, after the Portfolio is built and the snapshot
        // is taken. It is cleared straight after, so nothing later in the test is affected.
        setWriteFault(1, ENOSPC);
        std::string why;
        // Only StoreError is caught. A writer that returns without throwing leaves why empty and
        // fails the check.
        try {
            w.run(cut);
        } catch (const StoreError& e) {
            why = e.what();
        }
        setWriteFault(0, ENOSPC);
        EXPECT_NE(why.find("could not be kept in a file of their own, so nothing was changed"),
                  std::string::npos)
            << why;
        // The folder must match its snapshot byte for byte: no side file, and no change to any
        // data file.
        EXPECT_TRUE(snapshot(cut.dir.path()) == before) << "the folder changed";
    }
}

}  // namespace
}  // namespace rw
