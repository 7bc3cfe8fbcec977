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

#include <gtest/gtest.h>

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

TEST(Journal, JournalCutShortOrDamagedMeansNothingWasChanged)
{
    ThreeFiles f;
    inKilledChild([&] {
        Journal j(f.dir.path(), JournalKind::BillingRun, f.files());
        ::_exit(0);
    });
    const std::string whole = f.dir.read(files::kJournal);
    ASSERT_GT(whole.size(), 40U);
    fs::remove(f.dir / files::kJournal);
    fs::remove(f.dir / (std::string(files::kJournal) + ".1"));
    const Snapshot before = snapshot(f.dir.path());

    std::string flipped = whole;
    flipped[whole.size() / 2] ^= 0x01;
    for (const std::string& bad : {whole.substr(0, 0), whole.substr(0, 12), whole.substr(0, 60),
                                   whole.substr(0, whole.size() - 1), flipped}) {
        SCOPED_TRACE(bad.size());
        f.dir.write(files::kJournal, bad);
        // Written even though the journal names it as absent before: untouched all the same.
        f.dir.write("new.dat", "x");
        Snapshot expected = before;
        expected["new.dat"] = "x";
        EXPECT_EQ(recoverInterruptedOperation(f.dir.path()), std::nullopt);
        EXPECT_EQ(snapshot(f.dir.path()), expected);
        fs::remove(f.dir / "new.dat");
    }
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
};

const Operation kOperations[] = {
    {"post-only run", [](Portfolio& p) { p.postRun(); }},
    {"receipts",
     [](Portfolio& p) {
         HistoryRecord e;
         e.PropertyCode = "B2";
         e.EntryDate = "16/12/2026";
         e.Description = "Receipt";
         e.Received = 250.0f;
         appendAllOrNothing(p.dir.path(), {e, e, e}, JournalKind::ReceiptImport);
     }},
    {"archive", [](Portfolio& p) { archiveLedger(p.dir.path(), 2); }},
    {"status report Apply",
     [](Portfolio& p) {
         EXPECT_EQ(applyLateFee(p.dir.path(), 2, "25.00", "10").outcome, LateFeeOutcome::Applied);
     }},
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
        Journal j(p.dir.path(), JournalKind::BillingRun, postingJournalFiles());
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

}  // namespace
}  // namespace rw
