#include "app/data_folder.h"
#include "store/data_files.h"
#include "store/settings.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

namespace rw {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

TEST(DataFolder, StartFolderByArgumentCurrentFolderAndLastUsed)
{
    TempFolder home;
    fs::create_directory(home / "empty");
    fs::create_directory(home / "with-data");
    fs::create_directory(home / "with-samples");
    fs::create_directory(home / "last");
    home.write("with-data/" + std::string(files::kProperty), "");
    home.write("with-samples/" + std::string(files::kPropertySample), "");
    const fs::path gone = home / "gone";

    struct Case {
        const char* name;
        std::optional<fs::path> argument;
        fs::path current;
        fs::path lastUsed;
        FolderSource source;
        fs::path folder;
    };
    const Case cases[] = {
        // A folder named on the command line wins, relative to the current folder, even
        // when it does not exist yet (opening it then says so).
        {"argument", fs::path("last"), home / "with-data", home / "empty", FolderSource::Argument,
         home / "with-data" / "last"},
        {"argument absolute",
         home / "empty",
         home / "with-data",
         {},
         FolderSource::Argument,
         home / "empty"},
        {"argument dot", fs::path("."), home / "empty", home / "last", FolderSource::Argument,
         home / "empty"},
        // The README's way: started inside a folder of data, or one seeded with the samples.
        {"current holds data", std::nullopt, home / "with-data", home / "last",
         FolderSource::Current, home / "with-data"},
        {"current holds samples", std::nullopt, home / "with-samples", home / "last",
         FolderSource::Current, home / "with-samples"},
        // From the launcher (the home folder, no data there): the folder used last.
        {"last used", std::nullopt, home / "empty", home / "last", FolderSource::LastUsed,
         home / "last"},
        {"first start", std::nullopt, home / "empty", {}, FolderSource::FirstStart, {}},
        // The folder used last is gone (a removed disk): ask again, naming it.
        {"last used gone", std::nullopt, home / "empty", gone, FolderSource::FirstStart, gone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StartFolder start = chooseStartFolder(c.argument, c.current, c.lastUsed);
        EXPECT_EQ(start.source, c.source);
        EXPECT_EQ(start.folder, c.folder);
    }
}

TEST(DataFolder, LandlordFileCountsAsDataInAnyLetterCase)
{
    TempFolder dir;
    EXPECT_FALSE(holdsData(dir.path()));
    dir.write("LANDLORD.DAT", "");
    EXPECT_TRUE(holdsData(dir.path()));
}

TEST(DataFolder, OpeningRefusesMissingUnwritableLockedAndDamagedFolders)
{
    TempFolder dir;
    dir.write("not-a-folder", "x");

    const OpenedFolder missing = openDataFolder(dir / "missing");
    EXPECT_FALSE(missing.ok());
    EXPECT_NE(missing.refusal.find("does not exist"), std::string::npos) << missing.refusal;

    const OpenedFolder file = openDataFolder(dir / "not-a-folder");
    EXPECT_FALSE(file.ok());
    EXPECT_NE(file.refusal.find("is not a folder"), std::string::npos) << file.refusal;

    // Not even root may make files in /proc: the check writes instead of reading the bits.
    const OpenedFolder unwritable = openDataFolder("/proc");
    EXPECT_FALSE(unwritable.ok());
    EXPECT_EQ(unwritable.refusal.rfind("The data folder \"/proc\" cannot be written (", 0), 0u)
        << unwritable.refusal;

    {
        const OpenedFolder first = openDataFolder(dir.path());
        ASSERT_TRUE(first.ok()) << first.refusal;
        EXPECT_TRUE(first.refusal.empty());
        const OpenedFolder second = openDataFolder(dir.path());
        EXPECT_FALSE(second.ok());
        EXPECT_NE(second.refusal.find("already running"), std::string::npos) << second.refusal;
    }
    // The lock went with the first; the write test left nothing behind.
    const OpenedFolder again = openDataFolder(dir.path());
    EXPECT_TRUE(again.ok()) << again.refusal;
    EXPECT_FALSE(dir.exists(".rentwick-write-test"));
    // Nor does one left by a run killed in the middle of the test outlive the next opening.
    dir.write(".rentwick-write-test", "");
    EXPECT_FALSE(folderProblem(dir.path()));
    EXPECT_FALSE(dir.exists(".rentwick-write-test"));

    // A settings file that cannot be read, each said as what it is; a folder in its place
    // is no loss of settings, with or without data beside it.
    struct Damage {
        const char* name;
        bool settingsFolder;  // else a file this short
        const char* data;     // a data file beside it, with records
        const char* said;
    };
    const Damage damages[] = {
        {"short", false, nullptr, "is damaged"},
        {"folder", true, nullptr, "landlord.dat\" is a folder, not the settings file"},
        {"folder beside data", true, files::kHistory,
         "landlord.dat\" is a folder, not the settings file"},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        TempFolder damaged;
        if (d.settingsFolder)
            fs::create_directory(damaged / files::kLandlord);
        else
            damaged.write(files::kLandlord, "short");
        if (d.data)
            damaged.write(d.data, std::string(170, ' '));
        const OpenedFolder broken = openDataFolder(damaged.path());
        EXPECT_FALSE(broken.ok());
        EXPECT_NE(broken.refusal.find(d.said), std::string::npos) << broken.refusal;
        EXPECT_EQ(broken.refusal.find("lost"), std::string::npos) << broken.refusal;
        // The whole path, so the user can find it.
        if (d.settingsFolder) {
            EXPECT_NE(broken.refusal.find((damaged / files::kLandlord).string()), std::string::npos)
                << broken.refusal;
        }
        EXPECT_EQ(fs::is_directory(damaged / files::kLandlord), d.settingsFolder);
        // Refused without holding the folder: another copy may still open it.
        EXPECT_TRUE(FolderLock::acquire(damaged.path()).has_value());
    }
}

TEST(DataFolder, RecentFoldersNewestFirstOnceEachAtMostFive)
{
    using List = std::vector<std::string>;
    struct Case {
        const char* name;
        List before;
        std::string opened;
        List after;
    };
    const Case cases[] = {
        {"first", {}, "/a", {"/a"}},
        {"new in front", {"/a", "/b"}, "/c", {"/c", "/a", "/b"}},
        {"moved to front", {"/a", "/b", "/c"}, "/b", {"/b", "/a", "/c"}},
        {"trailing slash is the same folder", {"/a", "/b"}, "/b/", {"/b", "/a"}},
        {"oldest dropped past five",
         {"/1", "/2", "/3", "/4", "/5"},
         "/6",
         {"/6", "/1", "/2", "/3", "/4"}},
        {"blank entries dropped", {"", "/a"}, "/b", {"/b", "/a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(withRecentFolder(c.before, c.opened), c.after);
    }
}

}  // namespace
}  // namespace rw
