#include "app/data_folder.h"
#include "app/open_data.h"
#include "platform/fixed_clock.h"
#include "platform/scripted_prompter.h"
#include "store/data_files.h"
#include "store/folder_lock.h"
#include "store/journal.h"
#include "store/settings.h"
#include "store/text.h"
#include "store/upgrade.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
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
