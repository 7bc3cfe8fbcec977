#include "app/startup.h"
#include "backup/backup.h"
#include "platform/fixed_clock.h"
#include "platform/scripted_prompter.h"
#include "store/data_files.h"
#include "store/file_names.h"
#include "store/settings.h"
#include "store/text.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace rw {
namespace {

using test::TempFolder;

void newInstallation(const TempFolder& dir)
{
    Session s;
    s.folder = dir.path();
    ScriptedPrompter prompter;
    FixedClock clock({2026, 12, 16});
    startUp(s, prompter, clock, {});
}

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(Backup, CopiesTheListedFilesOnlyAndStoresTheDestination)
{
    TempFolder data;
    TempFolder dest;
    newInstallation(data);
    data.write("Tenant.dat", std::string(995, 'T'));
    data.write("history.old", std::string(170, 'H'));
    data.write("notes.txt", "x");
    std::vector<std::string> statusLines;
    ScriptedPrompter prompter;
    const auto report = runBackup(data.path(), dest.path(), prompter,
                                  [&](const std::string& s) { statusLines.push_back(s); });

    EXPECT_TRUE(report.failed.empty());
    EXPECT_EQ(prompter.texts(), std::vector<std::string>{" Backup Completed.."});
    EXPECT_EQ(dest.read("Tenant.dat"), std::string(995, 'T'));
    EXPECT_EQ(dest.read("history.old"), std::string(170, 'H'));
    EXPECT_FALSE(dest.exists("notes.txt"));
    EXPECT_FALSE(dest.exists("agent.dat"));  // missing at the source: skipped quietly
    // The copied settings already name the new destination.
    EXPECT_EQ(loadSettings(dest.path()).BackupFolder, dest.path().string());
    EXPECT_EQ(loadSettings(data.path()).BackupFolder, dest.path().string());
    EXPECT_EQ(report.copied.front(), "landlord.dat");
    EXPECT_EQ(statusLines.front(), "landlord.dat  Backing up  ");
    EXPECT_EQ(statusLines.back(), " Backup Completed..");
}

TEST(Backup, SameFolderInAnyCaseIsRefused)
{
    TempFolder data;
    newInstallation(data);
    const auto before = loadSettings(data.path()).BackupFolder;
    for (const auto& dest : {data.path(), data.path() / "", data.path() / ".",
                             std::filesystem::path(toUpperAscii(data.path().string()))}) {
        ScriptedPrompter prompter;
        const auto report = runBackup(data.path(), dest, prompter);
        EXPECT_TRUE(report.refusedSameFolder) << dest;
        EXPECT_TRUE(report.copied.empty());
        EXPECT_EQ(prompter.texts(), std::vector<std::string>{
                                        "Destination Folder Cannot be the same as Source Folder"});
    }
    EXPECT_EQ(loadSettings(data.path()).BackupFolder, before);
}

TEST(Backup, FilesThatCannotBeCopiedAreReportedNotCalledComplete)
{
    TempFolder data;
    newInstallation(data);
    data.write("notafolder", "x");
    const auto before = loadSettings(data.path()).BackupFolder;
    ScriptedPrompter prompter;
    const auto report = runBackup(data.path(), data / "notafolder", prompter);
    EXPECT_FALSE(report.failed.empty());
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_NE(prompter.asked[0].text.find("Backup not complete"), std::string::npos);
    EXPECT_NE(prompter.asked[0].text.find("landlord.dat"), std::string::npos);
    // The next backup (or the one on exit) still goes to the folder that took the last copy.
    EXPECT_EQ(loadSettings(data.path()).BackupFolder, before);
}

// Everything the program keeps of the user's data, as a new computer must get it back.
TEST(Backup, BackupThenRestoreOnAnotherComputerGivesBackEveryDataFile)
{
    const std::vector<std::string> dataFiles = {
        files::kProperty,    files::kTenant,    files::kHistory,        files::kHistoryOld,
        files::kPurchasers,  files::kAgent,     files::kUser,           files::kReminder,
        files::kExpenses,    files::kExpCodes,  files::kPayToCodes,     files::kDescriptions,
        files::kChargesDesc, files::kComments,  files::kRentalComments, files::kGlobal,
        files::kRprtdata,    files::kDescTotals};
    TempFolder data;
    TempFolder dest;
    TempFolder fresh;
    newInstallation(data);
    newInstallation(fresh);
    updateSettings(data.path(), [](LandlordRecord& r) { r.BillTitle = "Backed-up title"; });
    for (const auto& name : dataFiles)
        data.write(resolveFile(data.path(), name).filename().string(), name + " of the old one");
    data.write("notes.txt", "not program data");
    data.write(files::kLpLog, "late-fee log");
    const auto freshFolder = loadSettings(fresh.path()).BackupFolder;

    ScriptedPrompter prompter;
    EXPECT_TRUE(runBackup(data.path(), dest.path(), prompter).failed.empty());
    EXPECT_TRUE(runRestore(dest.path(), fresh.path(), prompter).failed.empty());

    for (const auto& name : dataFiles)
        EXPECT_EQ(readFile(resolveFile(fresh.path(), name)), name + " of the old one") << name;
    EXPECT_FALSE(fresh.exists("notes.txt"));
    EXPECT_FALSE(fileExists(fresh.path(), files::kLpLog));
    // The settings come back, but the backup folder stays this computer's own, so the next
    // backup does not write over the folder restored from.
    const LandlordRecord restored = loadSettings(fresh.path());
    EXPECT_EQ(trim(restored.BillTitle), "Backed-up title");
    EXPECT_EQ(restored.BackupFolder, freshFolder);
}

TEST(Restore, CopiesTheDataFilesIntoTheExistingSpelling)
{
    TempFolder data;
    TempFolder source;
    newInstallation(data);
    data.write("tenant.DAT", "old");
    source.write("Tenant.dat", "restored");
    source.write("Rprtdata.lst", "report");
    source.write("history.old", "archive");
    source.write("readme.txt", "no");
    ScriptedPrompter prompter;
    std::vector<std::string> statusLines;
    const auto report = runRestore(source.path(), data.path(), prompter,
                                   [&](const std::string& s) { statusLines.push_back(s); });
    EXPECT_EQ(report.copied,
              (std::vector<std::string>{"Tenant.dat", "history.old", "Rprtdata.lst"}));
    EXPECT_EQ(data.read("tenant.DAT"), "restored");
    EXPECT_FALSE(data.exists("Tenant.dat"));
    EXPECT_EQ(data.read("Rprtdata.lst"), "report");
    EXPECT_EQ(data.read("history.old"), "archive");
    EXPECT_FALSE(data.exists("readme.txt"));
    EXPECT_EQ(statusLines.back(), " Restore Completed..");
    EXPECT_TRUE(prompter.asked.empty());
}

TEST(Backup, LeftoverCommentFilesGoOnlyOnceFolded)
{
    TempFolder data;
    data.write("AB.cmt", "note");
    removeLeftoverCommentFiles(data.path());
    EXPECT_TRUE(data.exists("AB.cmt"));
    data.write("comments.dat", "");
    removeLeftoverCommentFiles(data.path());
    EXPECT_FALSE(data.exists("AB.cmt"));
}

}  // namespace
}  // namespace rw
