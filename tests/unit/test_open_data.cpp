#include "app/open_data.h"
#include "platform/fixed_clock.h"
#include "platform/scripted_prompter.h"
#include "store/folder_lock.h"
#include "store/settings.h"
#include "store/text.h"
#include "store/upgrade.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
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

}  // namespace
}  // namespace rw
