#include "app/data_folder.h"
#include "app/open_data.h"
#include "platform/fixed_clock.h"
#include "platform/scripted_prompter.h"
#include "read_only_folder.h"
#include "store/data_files.h"
#include "store/folder_lock.h"
#include "store/journal.h"
#include "store/settings.h"
#include "store/text.h"
#include "store/upgrade.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace rw {
namespace {

using test::TempFolder;

std::map<std::string, std::string> folderBytes(const TempFolder& dir)
{
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        if (e.is_regular_file() && e.path().filename() != kLockFileName)
            files[e.path().filename().string()] = dir.read(e.path().filename().string());
    return files;
}

// A job's opening on each release, with and without protection: where it stops, the release
// it leaves, whether the password was asked, and the lock held only when opened.
TEST(JobOpening, ReleaseAndPasswordDecideWhereItStops)
{
    struct Case {
        const char* release;
        bool protectedData;
        bool rightPassword;
        OpenStop stop;
        const char* releaseAfter;
        int asked;
    };
    const Case cases[] = {
        {"5.3", false, false, OpenStop::None, "5.3", 0},
        {"5.3", true, true, OpenStop::None, "5.3", 1},
        {"5.3", true, false, OpenStop::Password, "5.3", 1},
        {"4.28", true, true, OpenStop::None, "5.3", 1},
        // Asked between the two halves of the upgrade, as the program asks.
        {"4.42", true, false, OpenStop::Password, "4.45", 1},
        {"3.25", false, false, OpenStop::None, "3.25", 0},
        {"2.39", true, true, OpenStop::TooOld, "2.39", 0},
        {"", false, false, OpenStop::TooOld, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("release \"") + c.release + "\"");
        TempFolder dir;
        createSettings(dir.path());
        updateSettings(dir.path(), [&](LandlordRecord& r) {
            r.DataVersion = c.release;
            r.PasswordOn = c.protectedData ? -1 : 0;
        });
        const auto before = folderBytes(dir);
        ScriptedPrompter prompter;
        int asked = 0;
        StartUpHooks hooks;
        hooks.askPassword = [&] {
            ++asked;
            return c.rightPassword;
        };
        OpenedData opened = openDataForJob(dir.path(), prompter, FixedClock({2026, 12, 16}), hooks);
        EXPECT_EQ(opened.stop, c.stop);
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(trim(loadSettings(dir.path()).DataVersion), c.releaseAfter);
        EXPECT_EQ(opened.lock.has_value(), c.stop == OpenStop::None);
        // Released at once when refused: another job may open the folder.
        EXPECT_EQ(FolderLock::acquire(dir.path()).has_value(), c.stop != OpenStop::None);
        if (c.stop == OpenStop::TooOld) {
            EXPECT_EQ(folderBytes(dir), before);
            ASSERT_EQ(prompter.asked.size(), 1u);
            EXPECT_EQ(prompter.asked[0].text, kCannotUpgradeMessage);
        }
        if (c.stop == OpenStop::None) {
            EXPECT_EQ(opened.session.PasswordOn, c.protectedData);
            EXPECT_EQ(trim(opened.settings.DataVersion), c.releaseAfter);
        }
    }
}

TEST(JobOpening, FolderWithoutDataGetsNoLockAndNoFile)
{
    TempFolder dir;
    ScriptedPrompter prompter;
    const OpenedData opened = openDataForJob(dir.path(), prompter, FixedClock({2026, 12, 16}), {});
    EXPECT_EQ(opened.stop, OpenStop::NoData);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_NE(prompter.asked[0].text.find("no Rentwick data"), std::string::npos);
}

// Runs killed part way leave temporaries that no later run would take away: every opening of
// the folder, the program's and a job's, removes exactly those, once it holds the folder.
TEST(JobOpening, LeftoversOfKilledRunsGoAndNothingElse)
{
    // A rewrite's temporary of any data file (any spelling), a print run's hidden PDF.
    const std::set<std::string> leftovers = {
        "History.dat.rwtmp-a1B2c3",    "landlord.dat.rwtmp-Zz9Yy8", "property.DAT.rwtmp-000000",
        "TmpHistory.dat.rwtmp-XXXXXX", "reminder.dat.rwtmp-qWeRtY", ".bills.pdf.rwtmp-k3J9aQ",
        ".Rent Run.PDF.rwtmp-x0x0x0"};
    // Names a user or another program may have made: copies of the ledger (one with six
    // letters after the dot), a file that is not ours, suffixes that mkstemp cannot make, a
    // PDF that is not hidden or a hidden file that is not a PDF.
    const std::set<std::string> others = {"History.dat.bak",
                                          "History.dat.backup",
                                          "History.dat.a1B2c3",
                                          "notes.rwtmp-XXXXXX",
                                          "History.dat.rwtmp-12345",
                                          "History.dat.rwtmp-1234567",
                                          "History.dat.rwtmp-ab-123",
                                          "xHistory.dat.rwtmp-abcdef",
                                          "bills.pdf.rwtmp-a1B2c3",
                                          ".bills.pdf.rwtmp-12345",
                                          ".bills.txt.rwtmp-a1B2c3",
                                          ".History.dat.rwtmp-a1B2c3",
                                          "History.dat.",
                                          ".pdf.rwtmp-a1B2c3",
                                          ".bills.pdf.backup"};
    const auto plant = [&](const TempFolder& dir) {
        createSettings(dir.path());
        updateSettings(dir.path(), [](LandlordRecord& r) { r.DataVersion = kCurrentDataVersion; });
        for (const auto& names : {leftovers, others}) {
            for (const auto& name : names)
                dir.write(name, "left: " + name);
        }
        // A folder of such a name is nobody's temporary.
        std::filesystem::create_directory(dir / "Tenant.dat.a1B2c3");
    };
    const auto names = [](const TempFolder& dir) {
        std::set<std::string> all;
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            all.insert(e.path().filename().string());
        return all;
    };

    struct Case {
        const char* name;
        bool locked;  // another copy holds the folder
        std::function<bool(const TempFolder&, ScriptedPrompter&)> open;
    };
    const FixedClock clock({2026, 12, 16});
    const Case cases[] = {
        {"job", false,
         [&](const TempFolder& dir, ScriptedPrompter& prompter) {
             return openDataForJob(dir.path(), prompter, clock, {}).ok();
         }},
        {"program", false,
         [&](const TempFolder& dir, ScriptedPrompter& prompter) {
             const OpenedFolder opened = openDataFolder(dir.path());
             Session session;
             session.folder = dir.path();
             return opened.ok() && startUp(session, prompter, clock, {}) == StartResult::Ready;
         }},
        {"job on a folder in use", true,
         [&](const TempFolder& dir, ScriptedPrompter& prompter) {
             return openDataForJob(dir.path(), prompter, clock, {}).ok();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        plant(dir);
        std::optional<FolderLock> other;
        if (c.locked)
            other = FolderLock::acquire(dir.path());
        ScriptedPrompter prompter;
        EXPECT_EQ(c.open(dir, prompter), !c.locked);
        const std::set<std::string> after = names(dir);
        for (const auto& name : leftovers)
            EXPECT_EQ(after.contains(name), c.locked) << name;
        for (const auto& name : others) {
            ASSERT_TRUE(after.contains(name)) << name;
            EXPECT_EQ(dir.read(name), "left: " + name);
        }
        EXPECT_TRUE(std::filesystem::is_directory(dir / "Tenant.dat.a1B2c3"));
    }
}

// A job's opening of `folder` in a child process that cannot write it: where it stopped,
// whether it held the folder, and what it said.
struct ReadOnlyOpening {
    bool ran = false;
    int stop = -1;
    bool held = false;
    std::string said;
};

ReadOnlyOpening openReadOnly(const TempFolder& dir, FolderUse use)
{
    const test::WithoutWritePermission readOnly(dir.path());
    int out[2];
    if (::pipe(out) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(out[0]);
        if (!test::makeReadOnlyHere(dir.path().c_str()))
            ::_exit(test::kCannotMakeReadOnly);
        ScriptedPrompter prompter;
        const OpenedData opened =
            openDataForJob(dir.path(), prompter, FixedClock({2026, 12, 16}), {}, use);
        std::ostringstream report;
        report << static_cast<int>(opened.stop) << ' ' << FolderLock::attempt(dir.path()).inUse;
        for (const auto& text : prompter.texts())
            report << '\n' << text;
        const std::string bytes = report.str();
        const bool written =
            ::write(out[1], bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
        ::_exit(written ? 0 : 1);
    }
    ::close(out[1]);
    std::string bytes;
    char buffer[4096];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, static_cast<std::size_t>(n));
    ::close(out[0]);
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return {};
    ReadOnlyOpening result;
    std::istringstream in(bytes);
    in >> result.stop >> result.held;
    result.said = bytes.substr(std::min(bytes.size(), bytes.find('\n')));
    result.ran = !in.fail();
    return result;
}

// A folder that cannot be written is told as such, not as one in use; a job that only reads
// runs on it, under the lock, unless the data need the undo or the upgrade first, which
// write: that is refused and the folder left as it was, the journal kept.
TEST(JobOpening, FolderThatCannotBeWrittenIsReadOnlyForReaders)
{
    struct Case {
        const char* name;
        FolderUse use;
        const char* release;
        bool interrupted;  // a killed posting run left its journal
        bool inUse;        // another copy holds the folder
        bool probeLeft;    // the write test of a killed opening is in the folder
        OpenStop stop;
        const char* said;  // after the "cannot be written" sentence; nullptr: nothing said
    };
    const Case cases[] = {
        {"reader", FolderUse::Read, kCurrentDataVersion, false, false, false, OpenStop::None,
         nullptr},
        {"job that posts", FolderUse::Change, kCurrentDataVersion, false, false, false,
         OpenStop::Refused, ""},
        {"job that posts, write test left", FolderUse::Change, kCurrentDataVersion, false, false,
         true, OpenStop::Refused, ""},
        {"reader of an interrupted run", FolderUse::Read, kCurrentDataVersion, true, false, false,
         OpenStop::NotUndone, "An interrupted operation must be undone"},
        {"reader of older data", FolderUse::Read, "4.45", false, false, false, OpenStop::Refused,
         "Its data are of release 4.45 and must be upgraded"},
        {"reader of a folder in use", FolderUse::Read, kCurrentDataVersion, false, true, false,
         OpenStop::Refused, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        createSettings(dir.path());
        updateSettings(dir.path(), [&](LandlordRecord& r) { r.DataVersion = c.release; });
        dir.write(files::kHistory, std::string(170, 'h'));
        if (c.interrupted) {
            const pid_t pid = ::fork();
            if (pid == 0) {
                Journal journal(dir.path(), JournalKind::BillingRun,
                                {{files::kHistory, JournalSave::Length}});
                std::ofstream(dir / files::kHistory, std::ios::app) << std::string(170, 'b');
                ::_exit(0);  // killed before the commit
            }
            int status = 0;
            ASSERT_EQ(::waitpid(pid, &status, 0), pid);
            ASSERT_TRUE(dir.exists(files::kJournal));
        }
        if (c.probeLeft)
            dir.write(".rentwick-write-test", "");
        std::optional<FolderLock> other;
        if (c.inUse)
            other = FolderLock::acquire(dir.path());
        const auto before = folderBytes(dir);

        const ReadOnlyOpening opened = openReadOnly(dir, c.use);
        if (!opened.ran)
            GTEST_SKIP() << "this test may neither mount nor take another user's place";
        EXPECT_EQ(opened.stop, static_cast<int>(c.stop));
        EXPECT_EQ(folderBytes(dir), before);
        if (c.stop == OpenStop::None) {
            EXPECT_TRUE(opened.held) << "a reader holds the folder while it reads";
        }
        if (c.inUse) {
            EXPECT_NE(opened.said.find("already running"), std::string::npos) << opened.said;
        } else if (c.said == nullptr) {
            EXPECT_EQ(opened.said, "");
        } else {
            const std::string cannot =
                "\nThe data folder \"" + dir.path().string() + "\" cannot be written (";
            EXPECT_EQ(opened.said.rfind(cannot, 0), 0u) << opened.said;
            EXPECT_NE(opened.said.find(c.said), std::string::npos) << opened.said;
        }
    }
}

// A journal that does not check out keeps every opening, the program's and a job's, off the
// folder with the words that say what to do; the journal and the data stay as they are.
// Discarded, the folder opens again.
TEST(JobOpening, DamagedJournalRefusesTheFolderUntilDiscarded)
{
    const FixedClock clock({2026, 12, 16});
    const std::function<bool(const TempFolder&, ScriptedPrompter&)> openings[] = {
        [&](const TempFolder& dir, ScriptedPrompter& prompter) {
            return openDataForJob(dir.path(), prompter, clock, {}).stop == OpenStop::None;
        },
        [&](const TempFolder& dir, ScriptedPrompter& prompter) {
            const OpenedFolder opened = openDataFolder(dir.path());
            Session session;
            session.folder = dir.path();
            return opened.ok() && startUp(session, prompter, clock, {}) == StartResult::Ready;
        },
    };
    for (const auto& open : openings) {
        TempFolder dir;
        createSettings(dir.path());
        updateSettings(dir.path(), [](LandlordRecord& r) { r.DataVersion = kCurrentDataVersion; });
        dir.write("History.dat", std::string(170, 'E'));
        dir.write(files::kJournal, "RWJOURNAL 2\nkind 1\nfiles 1\nfile 4");  // cut short
        const auto before = folderBytes(dir);

        ScriptedPrompter prompter;
        EXPECT_FALSE(open(dir, prompter));
        EXPECT_EQ(folderBytes(dir), before);
        ASSERT_EQ(prompter.asked.size(), 1u);
        EXPECT_TRUE(
            prompter.asked[0].text.starts_with("The record of an interrupted operation, \"" +
                                               (dir / files::kJournal).string() + "\", is damaged"))
            << prompter.asked[0].text;
        EXPECT_EQ(FolderLock::acquire(dir.path()).has_value(), true);

        ASSERT_TRUE(discardJournal(dir.path(), "2026-12-16-090000"));
        ScriptedPrompter again;
        EXPECT_TRUE(open(dir, again));
        EXPECT_TRUE(dir.exists("Rentwick.journal.discarded-2026-12-16-090000/Rentwick.journal"));
    }
}

}  // namespace
}  // namespace rw
