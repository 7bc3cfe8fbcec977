#include "store/atomic_file.h"
#include "store/fd_io.h"
#include "store/file_names.h"
#include "store/folder_lock.h"
#include "store/record_file.h"
#include "store/store_error.h"
#include "store/text_file.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <optional>
#include <stdexcept>

namespace rw {
namespace {

using test::TempFolder;

std::string rec(char c, std::size_t len = 10) { return std::string(len, c); }

TEST(RecordCount, RoundsToNearestWithHalvesToEven)
{
    struct Case {
        std::uintmax_t length;
        std::size_t recLen;
        std::int32_t count;
    };
    const Case cases[] = {
        {0, 1144, 0},
        {1144, 1144, 1},
        {1144 * 3 + 500, 1144, 3},  // under half a record: not counted
        {1144 * 3 + 600, 1144, 4},  // over half: counted
        {1144 * 3 + 572, 1144, 4},  // exactly half after an odd count: to even
        {1144 * 2 + 572, 1144, 2},  // exactly half after an even count: stays even
        {85, 170, 0},               // half of the first record rounds to 0
        {std::uintmax_t{170} * 5, 170, 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(recordCount(c.length, c.recLen), c.count) << c.length << "/" << c.recLen;
}

TEST(RecordFile, AppendReadWriteAndPartialTail)
{
    TempFolder dir;
    RecordFile f(dir.path(), "Test.dat", 10);
    EXPECT_FALSE(f.exists());
    EXPECT_EQ(f.count(), 0);
    EXPECT_FALSE(f.readRaw(1).has_value());

    EXPECT_EQ(f.appendRaw(rec('a')), 1);
    EXPECT_EQ(f.appendRaw(rec('b')), 2);
    f.writeRaw(1, "xyz");  // a short record is padded with spaces
    EXPECT_EQ(*f.readRaw(1), "xyz       ");
    EXPECT_EQ(*f.readRaw(2), rec('b'));
    EXPECT_FALSE(f.readRaw(3).has_value());

    // A tail of 3 bytes is under half a record: not counted, and the next append
    // writes over it.
    dir.write("Test.dat", dir.read("Test.dat") + "ccc");
    EXPECT_EQ(f.count(), 2);
    EXPECT_EQ(f.appendRaw(rec('d')), 3);
    EXPECT_EQ(dir.read("Test.dat").size(), 30u);

    // A tail of 7 bytes is a record, read padded with NUL.
    dir.write("Test.dat", dir.read("Test.dat") + "eeeeeee");
    EXPECT_EQ(f.count(), 4);
    EXPECT_EQ(*f.readRaw(4), std::string("eeeeeee\0\0\0", 10));
}

// A record write that fails half way (a full disk, an I/O error) leaves the file as it was:
// an append is cut back, a record written over gets its old bytes back.
TEST(RecordFile, FailedWriteLeavesTheFileAsItWas)
{
    struct Case {
        const char* what;
        std::string start;  // the file's bytes
        std::int32_t n;     // the record written; count + 1 appends
        int error;
    };
    const Case cases[] = {
        {"append, full disk", rec('a') + rec('b'), 3, ENOSPC},
        {"append, I/O error", rec('a') + rec('b'), 3, EIO},
        {"append over a short tail", rec('a') + "ccc", 2, ENOSPC},
        {"in place, full disk", rec('a') + rec('b') + rec('c'), 2, ENOSPC},
        {"in place, I/O error", rec('a') + rec('b') + rec('c'), 3, EIO},
        {"in place over a long tail", rec('a') + "eeeeeee", 2, EIO},
    };
    for (const auto& c : cases) {
        TempFolder dir;
        dir.write("Test.dat", c.start);
        RecordFile f(dir.path(), "Test.dat", 10);
        setWriteFault(1, c.error);
        EXPECT_THROW(f.writeRaw(c.n, rec('z')), StoreError) << c.what;
        setWriteFault(0, ENOSPC);
        EXPECT_EQ(dir.read("Test.dat"), c.start) << c.what;
    }
}

TEST(RecordFile, DeleteByCopyKeepsOrderAndSwapExchanges)
{
    TempFolder dir;
    RecordFile f(dir.path(), "Property.dat", 10);
    for (char c : {'1', '2', '3'})
        f.appendRaw(rec(c));
    EXPECT_EQ(f.deleteByCopy(2), 2);
    EXPECT_EQ(dir.read("Property.dat"), rec('1') + rec('3'));

    f.appendRaw(rec('4'));
    f.swap(1, 3);
    EXPECT_EQ(dir.read("Property.dat"), rec('4') + rec('3') + rec('1'));

    RecordFile only(dir.path(), "History.dat", 10);
    only.appendRaw(rec('h'));
    EXPECT_EQ(only.deleteByCopy(1), 0);
    EXPECT_TRUE(dir.exists("History.dat"));
    EXPECT_EQ(dir.read("History.dat"), "");
}

TEST(FileNames, ExistingFileOfAnySpellingIsUsed)
{
    TempFolder dir;
    EXPECT_EQ(resolveFile(dir.path(), "History.dat"), dir / "History.dat");
    dir.write("history.DAT", rec('x'));
    EXPECT_EQ(resolveFile(dir.path(), "History.dat"), dir / "history.DAT");
    EXPECT_EQ(RecordFile(dir.path(), "History.dat", 10).count(), 1);
    EXPECT_TRUE(existsWithExactName(dir.path(), "history.DAT"));
    EXPECT_FALSE(existsWithExactName(dir.path(), "History.dat"));

    dir.write("b.cmt", "");
    dir.write("A.CMT", "");
    dir.write("c.txt", "");
    const auto cmt = filesEndingWith(dir.path(), ".cmt");
    ASSERT_EQ(cmt.size(), 2u);
    EXPECT_EQ(cmt[0].filename(), "A.CMT");
    EXPECT_EQ(cmt[1].filename(), "b.cmt");
}

// A rewrite stopped at any step leaves the old content or the new content, whole.
TEST(AtomicRewrite, InterruptedAtEachStepLeavesOldOrNewWhole)
{
    struct Crash : std::runtime_error {
        Crash() : std::runtime_error("crash") {}
    };
    const std::string oldContent(5000, 'o');
    const std::string newContent(7000, 'n');
    for (auto at : {RewriteStep::TempCreated, RewriteStep::TempWritten, RewriteStep::TempSynced,
                    RewriteStep::Renamed}) {
        TempFolder dir;
        dir.write("Property.dat", oldContent);
        EXPECT_THROW(replaceFileAtomically(dir / "Property.dat", newContent,
                                           [&](RewriteStep s) {
                                               if (s == at)
                                                   throw Crash();
                                           }),
                     Crash);
        const std::string now = dir.read("Property.dat");
        if (at == RewriteStep::Renamed)
            EXPECT_EQ(now, newContent);
        else
            EXPECT_EQ(now, oldContent) << static_cast<int>(at);
    }
}

TEST(AtomicRewrite, FailureLeavesTargetAndThrowsStoreError)
{
    TempFolder dir;
    dir.write("Tenant.dat", "keep");
    // A target inside a folder that does not exist cannot be written.
    EXPECT_THROW(replaceFileAtomically(dir / "missing" / "Tenant.dat", "new"), StoreError);
    EXPECT_EQ(dir.read("Tenant.dat"), "keep");
}

TEST(TextFile, LinesReadWithEitherLineEndAndWrittenWithCrLf)
{
    TempFolder dir;
    dir.write("a.lst", "one\r\ntwo\nthree");
    EXPECT_EQ(*readLines(dir / "a.lst"), (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_FALSE(readLines(dir / "none.lst").has_value());

    writeLines(dir / "b.lst", {"caf\xC3\xA9", "", "x"});
    EXPECT_EQ(dir.read("b.lst"), "caf\xE9\r\n\r\nx\r\n");
    appendLine(dir / "b.lst", "y");
    EXPECT_EQ(readLines(dir / "b.lst")->back(), "y");
}

TEST(TextFile, DelimitedValuesAsAnInputReaderTakesThem)
{
    struct Case {
        std::string text;
        std::vector<std::string> values;
    };
    const Case cases[] = {
        {"\"hello, world\"\r\n", {"hello, world"}},
        {"a,b\r\nc", {"a", "b", "c"}},
        {"   lead,  \"q\"  ,x  \r\n", {"lead", "q", "x"}},
        {"\"unterminated, still", {"unterminated, still"}},
        {"one\r\n\r\ntwo\r\n", {"one", "", "two"}},
        {"a,\r\nb", {"a", "", "b"}},
        {"\"x\"junk,y", {"x", "y"}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readDelimitedValues(c.text), c.values) << c.text;
}

TEST(TextFile, WriteFormQuotesTextOnly)
{
    EXPECT_EQ(writeForm({{"Rent", true}, {"AB12      ", true}, {"12.5", false}}),
              "\"Rent\",\"AB12      \",12.5");
    EXPECT_EQ(writeForm({{"", true}}), "\"\"");
}

TEST(FolderLock, SecondHolderIsRefusedUntilTheFirstEnds)
{
    TempFolder dir;
    {
        auto first = FolderLock::acquire(dir.path());
        ASSERT_TRUE(first.has_value());
        EXPECT_FALSE(FolderLock::acquire(dir.path()).has_value());
    }
    // The lock file stays behind, as after a crash, and does not block.
    EXPECT_TRUE(dir.exists(kLockFileName));
    EXPECT_TRUE(FolderLock::acquire(dir.path()).has_value());
}

// Whether another process gets the folder's lock: 1 it does, 0 it is refused.
int lockInChild(const std::filesystem::path& folder)
{
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(FolderLock::acquire(folder) ? 1 : 0);
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// The folder stays held whatever happens to the lock file while it is in use, and a copy of
// an earlier release, which locks only the file, still keeps a new one out (and the other way).
TEST(FolderLock, HeldFolderStaysHeldWithoutItsLockFile)
{
    struct Case {
        const char* name;
        bool earlierRelease;  // the holder locks only the lock file
        bool deleteLockFile;
    };
    const Case cases[] = {
        {"lock file deleted", false, true},
        {"lock file kept", false, false},
        {"earlier release holds the file", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        {
            std::optional<FolderLock> held;
            int earlierFd = -1;
            if (c.earlierRelease) {
                earlierFd = ::open((dir / kLockFileName).c_str(), O_RDWR | O_CREAT, 0644);
                ASSERT_GE(earlierFd, 0);
                ASSERT_EQ(::flock(earlierFd, LOCK_EX | LOCK_NB), 0);
            } else {
                held = FolderLock::acquire(dir.path());
                ASSERT_TRUE(held.has_value());
            }
            if (c.deleteLockFile)
                std::filesystem::remove(dir / kLockFileName);
            EXPECT_EQ(lockInChild(dir.path()), 0);
            const LockAttempt here = FolderLock::attempt(dir.path());
            EXPECT_FALSE(here.lock.has_value());
            EXPECT_TRUE(here.inUse);
            if (earlierFd >= 0)
                ::close(earlierFd);
        }
        EXPECT_EQ(lockInChild(dir.path()), 1);
        // Held by this release, the lock file is there for an earlier one to see.
        auto again = FolderLock::acquire(dir.path());
        ASSERT_TRUE(again.has_value());
        const int earlier = ::open((dir / kLockFileName).c_str(), O_RDWR);
        ASSERT_GE(earlier, 0);
        EXPECT_NE(::flock(earlier, LOCK_EX | LOCK_NB), 0);
        ::close(earlier);
    }
}

}  // namespace
}  // namespace rw
