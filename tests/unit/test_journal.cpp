#include "billing/billing_run.h"
#include "billing/posting.h"
#include "ledger/ledger_book.h"
#include "receipts/receipt.h"
#include "record_builders.h"
#include "reports/status_report.h"
#include "store/atomic_file.h"
#include "store/data_files.h"
#include "store/fd_io.h"
#include "store/journal.h"
#include "store/record_file.h"
#include "store/record_stream.h"
#include "store/records.h"
#include "store/settings.h"
#include "store/store_error.h"
#include "store/text.h"
#include "temp_folder.h"

#include "billing/bill_calc.h"

#include <gtest/gtest.h>
#include <algorithm>

#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <functional>
#include <map>

namespace rw {
namespace {

using test::TempFolder;
namespace fs = std::filesystem;
using Snapshot = std::map<std::string, std::string>;

Snapshot snapshot(const fs::path& folder)
{
    Snapshot out;
    for (const auto& e : fs::directory_iterator(folder)) {
        if (e.is_regular_file())
            out[e.path().filename().string()] = readWholeFile(e.path());
    }
    return out;
}

void restore(const fs::path& folder, const Snapshot& s)
{
    for (const auto& e : fs::directory_iterator(folder))
        fs::remove_all(e.path());
    for (const auto& [name, bytes] : s)
        replaceFileAtomically(folder / name, bytes);
}

// Runs `body` in a child process; a body that calls _exit ends it without unwinding, as a
// killed program would.
void inKilledChild(const std::function<void()>& body)
{
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        body();
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
}

struct ClearFault {
    ~ClearFault() { setWriteFault(0, ENOSPC); }
};

// A folder with an appended file, a file rewritten in place and one replaced whole.
struct ThreeFiles {
    ThreeFiles()
    {
        dir.write("append.dat", "0123456789");
        dir.write("inplace.dat", "aaaaaaaaaa");
        dir.write("whole.dat", "old content");
    }
    std::vector<JournalFile> files() const
    {
        return {{"append.dat", JournalSave::Length},
                {"inplace.dat", JournalSave::Copy},
                {"whole.dat", JournalSave::Keep},
                {"new.dat", JournalSave::Length}};
    }
    void change() const
    {
        RecordWriter(dir.path(), "append.dat", 5).append({"ABCDE", "FG"});
        RecordWriter(dir.path(), "inplace.dat", 5).write(2, "bbbbb");
        replaceFileAtomically(dir / "whole.dat", "new content, longer");
        dir.write("new.dat", "made by the operation");
    }
    TempFolder dir;
};

TEST(Journal, UncommittedOperationIsUndoneAndCommittedOneKept)
{
    ThreeFiles f;
    const Snapshot before = snapshot(f.dir.path());
    {
        Journal j(f.dir.path(), JournalKind::BillingRun, f.files());
        EXPECT_TRUE(f.dir.exists(files::kJournal));
        f.change();
    }  // not committed: a failed operation
    EXPECT_EQ(snapshot(f.dir.path()), before);

    Snapshot after;
    {
        Journal j(f.dir.path(), JournalKind::BillingRun, f.files());
        f.change();
        j.commit();
    }
    after = snapshot(f.dir.path());
    EXPECT_EQ(after.at("append.dat"), "0123456789ABCDEFG   ");
    EXPECT_EQ(after.at("inplace.dat"), "aaaaabbbbb");
    EXPECT_EQ(after.at("whole.dat"), "new content, longer");
    EXPECT_EQ(after.count(files::kJournal), 0U);
    EXPECT_EQ(after.size(), before.size() + 1);  // new.dat only
    EXPECT_EQ(recoverInterruptedOperation(f.dir.path()), std::nullopt);
}

TEST(Journal, KilledOperationIsUndoneAtTheNextStartOnce)
{
    ThreeFiles f;
    const Snapshot before = snapshot(f.dir.path());
    inKilledChild([&] {
        Journal j(f.dir.path(), JournalKind::Archive, f.files());
        f.change();
        // Killed while rewriting a file that did not exist before: its temporary file stays.
        f.dir.write("new.dat.rwtmp-Xy12Zw", "part");
        ::_exit(0);
    });
    EXPECT_NE(snapshot(f.dir.path()), before);
    EXPECT_EQ(recoverInterruptedOperation(f.dir.path()),
              "The last archive of the ledger was interrupted and has been undone; run it again.");
    EXPECT_EQ(snapshot(f.dir.path()), before);
    EXPECT_EQ(recoverInterruptedOperation(f.dir.path()), std::nullopt);
}

// A journal is written under a temporary name and renamed when whole: a temporary one alone,
// whole or cut anywhere, means the operation had not begun.
TEST(Journal, TemporaryJournalAloneMeansNothingWasChanged)
{
    ThreeFiles f;
    inKilledChild([&] {
        Journal j(f.dir.path(), JournalKind::BillingRun, f.files());
        ::_exit(0);
    });
    const std::string whole = f.dir.read(files::kJournal);
    ASSERT_GT(whole.size(), 40U);
    fs::remove(f.dir / files::kJournal);
    const std::string keep = std::string(files::kJournal) + ".1";
    const std::string temporary = std::string(files::kJournal) + ".new";
    fs::remove(f.dir / keep);
    const Snapshot before = snapshot(f.dir.path());

    for (const std::string& part :
         {whole.substr(0, 0), whole.substr(0, 12), whole.substr(0, whole.size() - 1), whole}) {
        SCOPED_TRACE(part.size());
        f.dir.write(temporary, part);
        f.dir.write(keep, "old content");
        // Written even though the journal names it as absent before: untouched all the same.
        f.dir.write("new.dat", "x");
        Snapshot expected = before;
        expected["new.dat"] = "x";
        EXPECT_EQ(recoverInterruptedOperation(f.dir.path()), std::nullopt);
        EXPECT_EQ(snapshot(f.dir.path()), expected);
        fs::remove(f.dir / "new.dat");
    }
}

// FNV-1a as a journal of the previous release sums itself.
std::string sumOf(std::string_view bytes)
{
    std::uint64_t h = 14695981039346656037ULL;
    for (const char c : bytes) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ULL;
    }
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

// A folder killed under the previous release is still undone from its journal.
TEST(Journal, JournalOfThePreviousReleaseIsStillUndone)
{
    ThreeFiles f;
    const Snapshot before = snapshot(f.dir.path());
    std::string v1 = "RWJOURNAL 1\nkind 3\nfiles 2\nfile L 1 10 10 0\nappend.dat\n"
                     "file C 1 10 11 0\ninplace.dataaaaaaaaaa\n";
    v1 += "end " + sumOf(v1) + "\n";
    f.dir.write(files::kJournal, v1);
    f.change();
    fs::remove(f.dir / "new.dat");
    replaceFileAtomically(f.dir / "whole.dat", "old content");
    EXPECT_EQ(recoverInterruptedOperation(f.dir.path()),
              "The last receipt was interrupted and has been undone; run it again.");
    EXPECT_EQ(snapshot(f.dir.path()), before);
}

TEST(Journal, AStartWithAnUndoneJournalRefusesANewOperation)
{
    ThreeFiles f;
    inKilledChild([&] {
        Journal j(f.dir.path(), JournalKind::Receipt, f.files());
        ::_exit(0);
    });
    EXPECT_THROW(Journal(f.dir.path(), JournalKind::Receipt, f.files()), StoreError);
    EXPECT_TRUE(recoverInterruptedOperation(f.dir.path()).has_value());
}

// --- The operations under write faults --------------------------------------------------

const Date kToday{2026, 12, 16};

// Three let properties with rent and a one-time repair charge, ledger entries to archive.
struct Portfolio {
    Portfolio()
    {
        createSettings(dir.path());
        test::writeThreeBilledProperties(dir.path(), {"TA", "TB", "TC"});
        TypedFile<HistoryRecord> history(dir.path(), files::kHistory);
        for (const char* code : {"A1", "B2", "C3"}) {
            HistoryRecord e;
            e.PropertyCode = code;
            e.TenantCode = std::string("T") + code[0];
            e.EntryDate = "01/11/2026";
            e.Description = "Rent";
            e.Charged = 500.0f;
            history.append(e);
        }
        s.folder = dir.path();
        s.DateFormat = DateOrder::DayFirst;
        s.PropertyCount = 3;
        s.TenantCount = 3;
    }
    void postRun()
    {
        BatchRun r;
        r.mode = BillingMode::PostOnly;
        r.periodCommencing = "January  2027";
        r.billDate = "16/12/2026";
        r.today = kToday;
        runBatch(s, r, nullptr, [](const std::string&) {});
    }
    TempFolder dir;
    Session s;
};

struct Operation {
    const char* name;
    std::function<void(Portfolio&)> run;
    JournalKind kind;
};

const Operation kOperations[] = {
    {"post-only run", [](Portfolio& p) { p.postRun(); }, JournalKind::BillingRun},
    {"receipts",
     [](Portfolio& p) {
         HistoryRecord e;
         e.PropertyCode = "B2";
         e.EntryDate = "16/12/2026";
         e.Description = "Receipt";
         e.Received = 250.0f;
         appendAllOrNothing(p.dir.path(), {e, e, e}, JournalKind::ReceiptImport);
     },
     JournalKind::ReceiptImport},
    {"archive", [](Portfolio& p) { archiveLedger(p.dir.path(), 2); }, JournalKind::Archive},
    {"status report Apply",
     [](Portfolio& p) {
         EXPECT_EQ(applyLateFee(p.dir.path(), 2, "25.00", "10").outcome, LateFeeOutcome::Applied);
     },
     JournalKind::LateFeeApply},
};

// Every write of each operation fails in turn, as a full disk or an I/O error: the folder
// is then exactly as before, and the operation run again gives exactly the whole result.
TEST(JournalFaults, EachFailingWriteLeavesTheFolderAsBefore)
{
    ClearFault clear;
    for (const Operation& op : kOperations) {
        for (const int error : {ENOSPC, EIO}) {
            SCOPED_TRACE(std::string(op.name) + (error == EIO ? " EIO" : " ENOSPC"));
            Portfolio p;
            const Snapshot before = snapshot(p.dir.path());
            op.run(p);
            const Snapshot after = snapshot(p.dir.path());
            ASSERT_NE(after, before);
            int failures = 0;
            for (long at = 1;; ++at) {
                restore(p.dir.path(), before);
                setWriteFault(at, error);
                bool failed = false;
                try {
                    op.run(p);
                } catch (const StoreError&) {
                    failed = true;
                }
                setWriteFault(0, error);
                if (!failed) {
                    EXPECT_EQ(snapshot(p.dir.path()), after) << "write " << at;
                    break;
                }
                ++failures;
                EXPECT_EQ(snapshot(p.dir.path()), before) << "write " << at;
                EXPECT_EQ(recoverInterruptedOperation(p.dir.path()), std::nullopt);
                ASSERT_LT(at, 50);
            }
            // The journal's own write and at least one write of the operation itself.
            EXPECT_GE(failures, 2);
        }
    }
}

// A full disk during a posting run used to leave charges without their marker and half a
// record the count then took as an entry; running again posted the charges twice.
TEST(JournalFaults, PostingRunStoppedByAFullDiskPostsOnceWhenRunAgain)
{
    ClearFault clear;
    Portfolio p;
    const Snapshot before = snapshot(p.dir.path());
    p.postRun();
    const Snapshot once = snapshot(p.dir.path());
    restore(p.dir.path(), before);

    setWriteFault(2, ENOSPC);  // the journal, then the first bill's entries
    try {
        p.postRun();
        FAIL() << "the run did not fail";
    } catch (const StoreError& e) {
        EXPECT_TRUE(std::string(e.what()).starts_with(kRunUndone)) << e.what();
    }
    setWriteFault(0, ENOSPC);
    EXPECT_EQ(fs::file_size(p.dir / files::kHistory) % HistoryRecord::kLength, 0U);
    EXPECT_EQ(RecordFile(p.dir.path(), files::kHistory, HistoryRecord::kLength).count(), 3);
    p.postRun();
    EXPECT_EQ(snapshot(p.dir.path()), once);
}

// A posting run killed part way is undone at the next start; run again, it posts once.
TEST(JournalFaults, KilledPostingRunIsUndoneAndPostsOnceWhenRunAgain)
{
    Portfolio p;
    const Snapshot before = snapshot(p.dir.path());
    p.postRun();
    const Snapshot once = snapshot(p.dir.path());
    restore(p.dir.path(), before);
    // The journal is written and the ledger appended to, then the process ends.
    inKilledChild([&] {
        Journal j(p.dir.path(), JournalKind::BillingRun, postingJournalFiles(3));
        RecordWriter(p.dir.path(), files::kHistory, HistoryRecord::kLength).append({"half"});
        ::_exit(0);
    });
    EXPECT_GT(RecordFile(p.dir.path(), files::kHistory, HistoryRecord::kLength).count(), 3);
    EXPECT_EQ(recoverInterruptedOperation(p.dir.path()),
              "The last billing run was interrupted and has been undone; run it again.");
    EXPECT_EQ(snapshot(p.dir.path()), before);
    p.postRun();
    EXPECT_EQ(snapshot(p.dir.path()), once);
}

// A disk that stays full fails every write from the Nth on, the undo's too. The undo first
// does what needs no room (the ledger cut back, replaced files put back); what it cannot do
// then is left in the journal with words a user understands, and the next start with room
// finishes it. The folder is never left otherwise.
TEST(JournalFaults, DiskThatStaysFullLeavesTheFolderAsBeforeOrForTheNextStart)
{
    struct ClearFrom {
        ~ClearFrom() { setWriteFaultFrom(0); }
    } clear;
    int leftForTheNextStart = 0;
    for (const Operation& op : kOperations) {
        SCOPED_TRACE(op.name);
        Portfolio p;
        const Snapshot before = snapshot(p.dir.path());
        op.run(p);
        const Snapshot after = snapshot(p.dir.path());
        for (long from = 1;; ++from) {
            SCOPED_TRACE(from);
            restore(p.dir.path(), before);
            setWriteFaultFrom(from);
            std::string error;
            try {
                op.run(p);
            } catch (const StoreError& e) {
                error = e.what();
            }
            setWriteFaultFrom(0);
            if (error.empty()) {
                EXPECT_EQ(snapshot(p.dir.path()), after);
                break;
            }
            if (p.dir.exists(files::kJournal)) {
                ++leftForTheNextStart;
                EXPECT_EQ(error, diskFullMessage(op.kind));
                // Cut back before anything that needs room.
                EXPECT_EQ(p.dir.read(files::kHistory), before.at(files::kHistory));
                EXPECT_EQ(recoverInterruptedOperation(p.dir.path()), undoneMessage(op.kind));
            } else {
                EXPECT_NE(error, diskFullMessage(op.kind));  // undone at once
            }
            EXPECT_EQ(snapshot(p.dir.path()), before);
            ASSERT_LT(from, 50);
        }
    }
    // The posting run rewrites property records before its last write.
    EXPECT_GE(leftForTheNextStart, 1);
}

// The ledger ends in a short partial record, which the next append writes over: the undo
// gives the old bytes back, whether the operation failed or was killed.
TEST(JournalFaults, UndoGivesBackAPartialLastRecordByteForByte)
{
    ClearFault clear;
    for (const std::size_t partial : {std::size_t{40}, std::size_t{120}}) {
        SCOPED_TRACE(partial);
        Portfolio p;
        std::string history = p.dir.read(files::kHistory);
        for (std::size_t i = 0; i < partial; ++i)
            history += static_cast<char>('a' + i % 26);
        p.dir.write(files::kHistory, history);
        const Snapshot before = snapshot(p.dir.path());

        inKilledChild([&] {
            Journal j(p.dir.path(), JournalKind::BillingRun, postingJournalFiles(3));
            RecordWriter(p.dir.path(), files::kHistory, HistoryRecord::kLength)
                .append({"one", "two"});
            ::_exit(0);
        });
        ASSERT_NE(p.dir.read(files::kHistory), history);
        EXPECT_TRUE(recoverInterruptedOperation(p.dir.path()).has_value());
        EXPECT_EQ(snapshot(p.dir.path()), before);

        // A part under half an entry is kept in a file of its own first (one write more):
        // then the journal, the first bill's entries, its property.
        const bool kept = partial * 2 < HistoryRecord::kLength;
        setWriteFault(kept ? 4 : 3, ENOSPC);
        EXPECT_THROW(p.postRun(), StoreError);
        setWriteFault(0, ENOSPC);
        Snapshot after = snapshot(p.dir.path());
        const auto side = std::ranges::find_if(
            after, [](const auto& f) { return f.first.starts_with("History.dat.tail-"); });
        ASSERT_EQ(side != after.end(), kept);
        if (kept) {
            EXPECT_EQ(side->second, history.substr(history.size() - partial));
            after.erase(side);
        }
        EXPECT_EQ(after, before);
    }
}

// --- Journals that cannot be applied ------------------------------------------------------

// A posting killed after two ledger entries and a property record rewritten.
void killedPosting(Portfolio& p)
{
    inKilledChild([&] {
        Journal j(p.dir.path(), JournalKind::BillingRun, postingJournalFiles(3));
        RecordWriter(p.dir.path(), files::kHistory, HistoryRecord::kLength).append({"1", "2"});
        removeOneTimeItems(p.dir.path(), 1);
        ::_exit(0);
    });
}

// A receipt and its late fee both written, then killed before the commit.
void killedReceipt(Portfolio& p)
{
    inKilledChild([&] {
        HistoryRecord e;
        e.PropertyCode = "B2";
        e.Received = 250.0f;
        Journal j(p.dir.path(), JournalKind::Receipt,
                  {JournalFile(files::kHistory, JournalSave::Length, HistoryRecord::kLength,
                               2 * HistoryRecord::kLength)});
        RecordWriter(p.dir.path(), files::kHistory, HistoryRecord::kLength)
            .append({e.encode(), e.encode()});
        ::_exit(0);
    });
}

// A receipt of two entries whose journal knows the bytes it appends, killed after writing
// `written` of them.
void killedKnownReceipt(Portfolio& p, std::size_t written)
{
    inKilledChild([&] {
        HistoryRecord e;
        e.PropertyCode = "B2";
        e.Received = 250.0f;
        const std::vector<std::string> entries = {e.encode(), e.encode()};
        JournalFile history(files::kHistory, JournalSave::Length, HistoryRecord::kLength,
                            2 * HistoryRecord::kLength);
        history.appends = RecordWriter::appendedBytes(entries, HistoryRecord::kLength);
        Journal j(p.dir.path(), JournalKind::Receipt, {history});
        RecordWriter(p.dir.path(), files::kHistory, HistoryRecord::kLength)
            .append({entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(written)});
        ::_exit(0);
    });
}

void expectRefused(const fs::path& folder, const std::string& naming)
{
    try {
        recoverInterruptedOperation(folder);
        ADD_FAILURE() << "not refused";
    } catch (const JournalRefusal& e) {
        const std::string text = e.what();
        EXPECT_NE(text.find((folder / files::kJournal).string()), std::string::npos) << text;
        EXPECT_NE(text.find(naming), std::string::npos) << text;
        EXPECT_NE(text.find("rentwick-batch recover --discard-journal"), std::string::npos);
    }
}

// A journal damaged after the kill is never removed nor half applied; discarding it keeps
// it beside the data and leaves the data as they are.
TEST(JournalRefusals, DamagedJournalIsKeptAndTheFolderRefused)
{
    const std::function<void(std::string&)> damages[] = {
        [](std::string& j) { j.pop_back(); }, [](std::string& j) { j[j.size() / 2] ^= 0x01; },
        [](std::string& j) { j.clear(); },    [](std::string& j) { j += "\n"; },
        [](std::string& j) { j[10] = '3'; },  // "RWJOURNAL 3"
    };
    for (std::size_t i = 0; i < std::size(damages); ++i) {
        SCOPED_TRACE(i);
        Portfolio p;
        const Snapshot before = snapshot(p.dir.path());
        killedPosting(p);
        std::string journal = p.dir.read(files::kJournal);
        ASSERT_TRUE(journal.starts_with("RWJOURNAL 2\n"));
        damages[i](journal);
        p.dir.write(files::kJournal, journal);
        const Snapshot damaged = snapshot(p.dir.path());
        ASSERT_NE(damaged.at(files::kHistory), before.at(files::kHistory));

        expectRefused(p.dir.path(), "is damaged");
        EXPECT_EQ(snapshot(p.dir.path()), damaged);
        EXPECT_THROW(Journal(p.dir.path(), JournalKind::Receipt, postingJournalFiles(1)),
                     StoreError);

        const auto kept = discardJournal(p.dir.path(), "2026-12-16-101500");
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->filename(), "Rentwick.journal.discarded-2026-12-16-101500");
        EXPECT_EQ(readWholeFile(*kept / files::kJournal), journal);
        EXPECT_EQ(recoverInterruptedOperation(p.dir.path()), std::nullopt);
        Snapshot left = damaged;
        left.erase(files::kJournal);
        EXPECT_EQ(snapshot(p.dir.path()), left);
        EXPECT_EQ(discardJournal(p.dir.path(), "2026-12-16-101501"), std::nullopt);
    }
}

// Files changed after the kill (by hand, by a restored copy) are not undone over.
TEST(JournalRefusals, FilesChangedSinceTheKillAreNotUndoneOver)
{
    const std::string entry(HistoryRecord::kLength, 'E');
    struct Change {
        const char* name;
        std::function<void(Portfolio&)> change;
        const char* file;
        std::function<void(Portfolio&)> killed = killedPosting;
    };
    const auto appendOne = [&](Portfolio& p) {
        RecordWriter(p.dir.path(), files::kHistory, HistoryRecord::kLength).append({entry});
    };
    const Change changes[] = {
        {"a receipt appended afterwards", appendOne, files::kHistory, killedReceipt},
        // Within what the operation may add, but not what it adds.
        {"a receipt appended before the operation's own", appendOne, files::kHistory,
         [](Portfolio& p) { killedKnownReceipt(p, 0); }},
        {"a receipt appended after the operation's first entry", appendOne, files::kHistory,
         [](Portfolio& p) { killedKnownReceipt(p, 1); }},
        {"receipts appended afterwards",
         [&](Portfolio& p) {
             RecordWriter(p.dir.path(), files::kHistory, HistoryRecord::kLength)
                 .append(std::vector<std::string>(30, entry));
         },
         files::kHistory},
        {"an older copy of the ledger restored",
         [&](Portfolio& p) {
             std::string older = p.dir.read(files::kHistory);
             older.replace(2 * HistoryRecord::kLength, HistoryRecord::kLength, entry);
             p.dir.write(files::kHistory, older);
         },
         files::kHistory, killedReceipt},
        {"ledger shortened",
         [](Portfolio& p) { fs::resize_file(p.dir / files::kHistory, 2 * HistoryRecord::kLength); },
         files::kHistory},
        {"an older copy of the ledger restored",
         [&](Portfolio& p) {
             std::string older = p.dir.read(files::kHistory);
             older.replace(2 * HistoryRecord::kLength, HistoryRecord::kLength, entry);
             p.dir.write(files::kHistory, older);
         },
         files::kHistory},
        {"ledger missing", [](Portfolio& p) { fs::remove(p.dir / files::kHistory); },
         files::kHistory},
        {"another property edited, same size",
         [](Portfolio& p) {
             TypedFile<PropertyRecord> properties(p.dir.path(), files::kProperty);
             PropertyRecord r = *properties.read(2);
             r.PropertyName = "Renamed by hand";
             properties.write(2, r);
         },
         files::kProperty},
        {"the rewritten property edited again",
         [](Portfolio& p) {
             TypedFile<PropertyRecord> properties(p.dir.path(), files::kProperty);
             PropertyRecord r = *properties.read(1);
             r.ChargeAmount[5] = 12.5f;
             properties.write(1, r);
         },
         files::kProperty},
        {"a property added",
         [](Portfolio& p) {
             TypedFile<PropertyRecord>(p.dir.path(), files::kProperty)
                 .append(PropertyRecord::blank());
         },
         files::kProperty},
    };
    {
        // Unchanged since, with all it may append written: undone.
        Portfolio p;
        const Snapshot before = snapshot(p.dir.path());
        killedReceipt(p);
        EXPECT_TRUE(recoverInterruptedOperation(p.dir.path()).has_value());
        EXPECT_EQ(snapshot(p.dir.path()), before);
    }
    for (const std::size_t written : {0, 1, 2}) {
        // Unchanged since, with none, some or all of the bytes it knows written: undone.
        SCOPED_TRACE(written);
        Portfolio p;
        const Snapshot before = snapshot(p.dir.path());
        killedKnownReceipt(p, written);
        EXPECT_TRUE(recoverInterruptedOperation(p.dir.path()).has_value());
        EXPECT_EQ(snapshot(p.dir.path()), before);
    }
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        Portfolio p;
        c.killed(p);
        c.change(p);
        const Snapshot changed = snapshot(p.dir.path());
        expectRefused(p.dir.path(), std::string("\"") + (p.dir / c.file).string() + "\"");
        EXPECT_EQ(snapshot(p.dir.path()), changed);
    }
}

// An archive replaces the ledger whole: killed after that, a ledger changed by other means
// is not put back over; the old ledger or the new one as written is.
TEST(JournalRefusals, ReplacedFileChangedSinceTheKillIsNotPutBackOver)
{
    struct Case {
        const char* name;
        bool replaced;     // the operation's new file was in place when it was killed
        std::string then;  // the ledger written by hand afterwards; empty: left alone
        bool refused;
    };
    const Case cases[] = {
        {"killed before the replacement", false, "", false},
        {"killed after it, left alone", true, "", false},
        {"killed after it, an entry added by hand", true, "new ledger + a receipt", true},
        {"killed after it, the same size changed by hand", true, "new ledger, edit", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        dir.write(files::kHistory, "old ledger");
        const Snapshot before = snapshot(dir.path());
        inKilledChild([&] {
            JournalFile ledger(files::kHistory, JournalSave::Keep);
            ledger.replacement = "new ledger, made";
            Journal j(dir.path(), JournalKind::Archive, {ledger});
            if (c.replaced)
                replaceFileAtomically(dir / files::kHistory, *ledger.replacement);
            ::_exit(0);
        });
        if (!c.then.empty())
            replaceFileAtomically(dir / files::kHistory, c.then);
        if (c.refused) {
            const Snapshot changed = snapshot(dir.path());
            expectRefused(dir.path(), files::kHistory);
            EXPECT_EQ(snapshot(dir.path()), changed);
        } else {
            EXPECT_TRUE(recoverInterruptedOperation(dir.path()).has_value());
            EXPECT_EQ(snapshot(dir.path()), before);
        }
    }
}

// A replaced file whose saved second name has gone cannot be put back: refused, never
// reported as undone; put back already by an earlier try, it is fine.
TEST(JournalRefusals, ReplacedFileWithoutItsSavedCopyIsRefused)
{
    ThreeFiles f;
    const Snapshot before = snapshot(f.dir.path());
    inKilledChild([&] {
        Journal j(f.dir.path(), JournalKind::Restore, f.files());
        f.change();
        ::_exit(0);
    });
    const std::string keep = std::string(files::kJournal) + ".1";
    ASSERT_EQ(f.dir.read(keep), "old content");
    fs::create_hard_link(f.dir / keep, f.dir / "saved elsewhere");
    fs::remove(f.dir / keep);
    const Snapshot changed = snapshot(f.dir.path());
    expectRefused(f.dir.path(), "whole.dat");
    EXPECT_EQ(snapshot(f.dir.path()), changed);

    // The saved file itself in place: a try that stopped before the journal went.
    fs::rename(f.dir / "saved elsewhere", f.dir / "whole.dat");
    EXPECT_TRUE(recoverInterruptedOperation(f.dir.path()).has_value());
    EXPECT_EQ(snapshot(f.dir.path()), before);
}

}  // namespace
}  // namespace rw
