/*
 * Checks backup and restore of a data folder. runBackup copies the program's listed files to
 * another folder and records that folder in the settings. runRestore asks a Yes/No question,
 * copies the data in use to a dated safety folder, and then makes the data folder match the
 * backup. recoverInterruptedOperation undoes a restore that was cut short, guided by the journal
 * file the restore leaves. Each test seeds TempFolders through startUp and direct writes, then
 * checks the prompter's recorded questions, the status callback's lines and the files on disk.
 */
#include "app/startup.h"
#include "backup/backup.h"
#include "ledger/ledger_book.h"
#include "platform/fixed_clock.h"
#include "platform/scripted_prompter.h"
#include "record_builders.h"
#include "reports/transactions_report.h"
#include "store/data_files.h"
#include "store/fd_io.h"
#include "store/file_names.h"
#include "store/journal.h"
#include "store/record_file.h"
#include "store/settings.h"
#include "store/text.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <ctime>
#include <fstream>
#include <map>
#include <optional>

namespace rw {
namespace {

using test::TempFolder;

// The restore date; it gives the safety copy the name "Before Restore 2026-12-16" that later tests
// expect, and it matches newInstallation's FixedClock.
constexpr Date kToday{2026, 12, 16};

// Runs the normal start-up with a fixed date and no scripted answers, so the folder gets the files
// of a first start, including settings with a BackupFolder.
void newInstallation(const TempFolder& dir)
{
    Session s;
    s.folder = dir.path();
    ScriptedPrompter prompter;
    FixedClock clock({2026, 12, 16});
    startUp(s, prompter, clock, {});
}

// Reads the whole file as bytes; for a missing file the stream fails and the result is empty.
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
    // The two data files get distinct sizes and fills, so a swapped or truncated copy shows.
    // notes.txt is not a program file and must be left behind.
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
    // The source's settings now name the new destination too, so later backups go to the folder
    // that took this copy.
    EXPECT_EQ(loadSettings(data.path()).BackupFolder, dest.path().string());
    // The settings file is copied first. Each status line gives the file name followed by "Backing
    // up".
    EXPECT_EQ(report.copied.front(), "landlord.dat");
    EXPECT_EQ(statusLines.front(), "landlord.dat  Backing up  ");
    EXPECT_EQ(statusLines.back(), " Backup Completed..");
}

TEST(Backup, SameFolderInAnyCaseIsRefused)
{
    TempFolder data;
    newInstallation(data);
    const auto before = loadSettings(data.path()).BackupFolder;
    // The source folder in four spellings: plain, with a trailing separator, with a trailing "."
    // and in upper case. Each must be recognised as the source itself.
    for (const auto& dest : {data.path(), data.path() / "", data.path() / ".",
                             std::filesystem::path(toUpperAscii(data.path().string()))}) {
        ScriptedPrompter prompter;
        const auto report = runBackup(data.path(), dest, prompter);
        EXPECT_TRUE(report.refusedSameFolder) << dest;
        EXPECT_TRUE(report.copied.empty());
        EXPECT_EQ(prompter.texts(), std::vector<std::string>{
                                        "Destination Folder Cannot be the same as Source Folder"});
    }
    // A refused backup must not record a new destination.
    EXPECT_EQ(loadSettings(data.path()).BackupFolder, before);
}

TEST(Backup, FilesThatCannotBeCopiedAreReportedNotCalledComplete)
{
    TempFolder data;
    newInstallation(data);
    // A regular file given as the destination cannot hold copies, so every copy fails. The single
    // message must say the backup is not complete and name the failed files, landlord.dat among
    // them.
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
    // Every data file the program keeps. Each gets content naming itself, so a file restored under
    // the wrong name is caught.
    const std::vector<std::string> dataFiles = {
        files::kProperty,    files::kTenant,     files::kHistory,        files::kHistoryOld,
        files::kPurchasers,  files::kAgent,      files::kUser,           files::kReminder,
        files::kExpenses,    files::kExpCodes,   files::kPayToCodes,     files::kDescriptions,
        files::kChargesDesc, files::kComments,   files::kRentalComments, files::kGlobal,
        files::kRprtdata,    files::kDescTotals, files::kImportLog};
    TempFolder data;
    TempFolder dest;
    TempFolder fresh;
    newInstallation(data);
    newInstallation(fresh);
    updateSettings(data.path(), [](LandlordRecord& r) { r.BillTitle = "Backed-up title"; });
    for (const auto& name : dataFiles)
        data.write(resolveFile(data.path(), name).filename().string(), name + " of the old one");
    data.write("notes.txt", "not program data");
    // kLpLog is a program file but must not reach the fresh folder through backup and restore.
    data.write(files::kLpLog, "late-fee log");
    const auto freshFolder = loadSettings(fresh.path()).BackupFolder;

    ScriptedPrompter prompter;
    EXPECT_TRUE(runBackup(data.path(), dest.path(), prompter).failed.empty());
    // The restore asks one Yes/No question; the scripted Yes lets it go ahead.
    prompter.script(Answer::Yes);
    EXPECT_TRUE(runRestore(dest.path(), fresh.path(), kToday, prompter).restored);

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

// Every regular file of a folder with its content (subfolders left out).
std::map<std::string, std::string> folderFiles(const std::filesystem::path& folder)
{
    std::map<std::string, std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file())
            out[entry.path().filename().string()] = readFile(entry.path());
    return out;
}

// A data folder in use and a backup of other data, both with real settings.
struct RestoreFolders {
    RestoreFolders()
    {
        newInstallation(data);
        data.write("tenant.DAT", "tenants in use");
        data.write("History.dat", "ledger in use");
        createSettings(backup.path());
        updateSettings(backup.path(), [](LandlordRecord& r) { r.BillTitle = "From the backup"; });
        backup.write("Property.dat", "backed-up properties");
        backup.write("Tenant.dat", "backed-up tenants");
        backup.write("Rprtdata.lst", "backed-up report");
        backup.write("history.old", "backed-up archive");
        backup.write("readme.txt", "no");
    }
    TempFolder data;
    TempFolder backup;
};

TEST(Restore, AsksThenKeepsTheDataInUseAndReplacesTheFilesInTheirSpelling)
{
    RestoreFolders f;
    const auto inUse = folderFiles(f.data.path());
    const std::string backupFolder = loadSettings(f.data.path()).BackupFolder;
    ScriptedPrompter prompter({Answer::Yes});
    std::vector<std::string> statusLines;
    const auto report = runRestore(f.backup.path(), f.data.path(), kToday, prompter,
                                   [&](const std::string& s) { statusLines.push_back(s); });

    ASSERT_TRUE(report.restored);
    // Only the backup's program files are copied, settings first and in this order; readme.txt is
    // ignored.
    EXPECT_EQ(report.copied, (std::vector<std::string>{"landlord.dat", "Property.dat", "Tenant.dat",
                                                       "history.old", "Rprtdata.lst"}));
    // The in-use spelling tenant.DAT keeps the backup's content, and no second Tenant.dat appears.
    EXPECT_EQ(f.data.read("tenant.DAT"), "backed-up tenants");
    EXPECT_FALSE(f.data.exists("Tenant.dat"));
    EXPECT_EQ(f.data.read("Property.dat"), "backed-up properties");
    EXPECT_EQ(f.data.read("history.old"), "backed-up archive");
    // The folder holds the backup's data files and no others: what the backup lacks has gone.
    EXPECT_FALSE(fileExists(f.data.path(), files::kHistory));
    // Afterwards a listed file is present exactly when the backup holds it. It counts as removed
    // only if it was in use and the backup lacks it: History.dat gives one removal, agent.dat
    // none.
    for (const auto& name : backupFileNames()) {
        const bool inBackup = std::filesystem::exists(f.backup / name);
        EXPECT_EQ(fileExists(f.data.path(), name), inBackup) << name;
        EXPECT_EQ(std::count(report.removed.begin(), report.removed.end(), name),
                  inBackup || !inUse.contains(name) ? 0 : 1)
            << name;
    }
    EXPECT_FALSE(f.data.exists("readme.txt"));
    // No journal remains once the restore has completed.
    EXPECT_FALSE(f.data.exists(files::kJournal));
    const LandlordRecord restored = loadSettings(f.data.path());
    EXPECT_EQ(trim(restored.BillTitle), "From the backup");
    // BackupFolder keeps the data folder's own value, not the backup's.
    EXPECT_EQ(restored.BackupFolder, backupFolder);
    EXPECT_EQ(statusLines.back(), " Restore Completed..");

    // Asked once, No as the default; the data in use was copied to a dated folder first.
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_EQ(prompter.asked[0].buttons, Buttons::YesNo);
    EXPECT_EQ(prompter.asked[0].defaultAnswer, Answer::No);
    // The safety copy sits in the data folder's trimmed BackupFolder, named with kToday's date.
    const auto safety = std::filesystem::path(trim(backupFolder)) / "Before Restore 2026-12-16";
    EXPECT_EQ(report.safetyCopy, safety);
    auto kept = inUse;
    // The safety copy holds every file in use with the same content, but tenant.DAT appears there
    // as Tenant.dat, so the expected map is renamed before comparing.
    kept["Tenant.dat"] = kept["tenant.DAT"];
    kept.erase("tenant.DAT");
    EXPECT_EQ(folderFiles(safety), kept);
}

TEST(Restore, RefusedOrDeclinedChangesNothing)
{
    // Each case either removes backup files, uses the data folder itself as the source, or scripts
    // an answer. Every case must leave the data unchanged and ask exactly one question.
    struct Case {
        const char* name;
        std::vector<std::string> backupFiles;  // removed from the backup
        bool fromDataFolder;
        std::optional<Answer> answer;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"no backup at all",
         {"landlord.dat", "Property.dat", "Tenant.dat"},
         false,
         {},
         "No backup found in this folder"},
        {"no settings", {"landlord.dat"}, false, {}, "No backup found in this folder"},
        {"no properties", {"Property.dat"}, false, {}, "No backup found in this folder"},
        {"the data folder itself",
         {},
         true,
         {},
         "Destination Folder Cannot be the same as Source Folder"},
        {"answered No", {}, false, Answer::No, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RestoreFolders f;
        for (const auto& name : c.backupFiles)
            std::filesystem::remove(f.backup / name);
        const auto before = folderFiles(f.data.path());
        ScriptedPrompter prompter;
        if (c.answer)
            prompter.script(*c.answer);
        const auto report = runRestore(c.fromDataFolder ? f.data.path() : f.backup.path(),
                                       f.data.path(), kToday, prompter);
        EXPECT_FALSE(report.restored);
        EXPECT_EQ(folderFiles(f.data.path()), before);
        // Also checks that no safety copy appears under the data folder's Backup subfolder, where
        // this test expects the safety copy to go.
        EXPECT_FALSE(std::filesystem::exists(f.data / "Backup" / "Before Restore 2026-12-16"));
        ASSERT_EQ(prompter.asked.size(), 1u);
        // For the No answer only the number of questions is checked, not its text.
        if (!c.message.empty()) {
            EXPECT_EQ(prompter.asked[0].text, c.message);
        }
    }
}

TEST(Restore, TheQuestionNamesTheFolderTheBackupsDateAndTheSafetyCopy)
{
    struct Case {
        const char* dateFormat;
        const char* made;
    };
    // The same backup time must be shown day first or month first, following the data folder's
    // DateFormat.
    for (const Case& c : {Case{"aus", "03/11/2026 09:05"}, Case{"usa", "11/03/2026 09:05"}}) {
        SCOPED_TRACE(c.dateFormat);
        RestoreFolders f;
        updateSettings(f.data.path(), [&](LandlordRecord& r) { r.DateFormat = c.dateFormat; });
        // The newest of the backup's files tells when it was made.
        auto at = [](int day, int hour) {
            std::tm t{};
            t.tm_year = 126;
            t.tm_mon = 10;
            t.tm_mday = day;
            t.tm_hour = hour;
            t.tm_min = 5;
            t.tm_isdst = -1;
            return std::mktime(&t);
        };
        for (const auto& entry : std::filesystem::directory_iterator(f.backup.path())) {
            // Tenant.dat is made the newest file, so its time appears in the question; the others
            // are dated two days earlier.
            const std::time_t when = entry.path().filename() == "Tenant.dat" ? at(3, 9) : at(1, 8);
            const struct timeval times[2] = {{when, 0}, {when, 0}};
            ASSERT_EQ(::utimes(entry.path().c_str(), times), 0);
        }
        // The answer is No, so only the question is examined and nothing is restored.
        ScriptedPrompter prompter({Answer::No});
        runRestore(f.backup.path(), f.data.path(), kToday, prompter);
        ASSERT_EQ(prompter.asked.size(), 1u);
        const std::string safety =
            (std::filesystem::path(trim(loadSettings(f.data.path()).BackupFolder)) /
             "Before Restore 2026-12-16")
                .string();
        EXPECT_EQ(prompter.asked[0].text,
                  "Restore the backup in " + f.backup.path().string() + " made on " + c.made +
                      "? The data now in use is first copied to " + safety + ".");
    }
}

// A write that fails at any point of the restore leaves the data as it was; the safety copy
// stays whatever happened.
TEST(Restore, AllFilesOrNone)
{
    bool restored = false;
    // Moves the injected failure one step later each round until a restore gets past every write.
    // The bound of 200 keeps a restore that never finishes from looping forever.
    for (long failAt = 1; !restored && failAt < 200; ++failAt) {
        SCOPED_TRACE(failAt);
        RestoreFolders f;
        const auto before = folderFiles(f.data.path());
        ScriptedPrompter prompter({Answer::Yes});
        // Arms an ENOSPC write failure at point failAt and clears it right after the run, so the
        // next round's folder setup writes normally.
        setWriteFault(failAt, ENOSPC);
        const auto report = runRestore(f.backup.path(), f.data.path(), kToday, prompter);
        setWriteFault(0, 0);
        restored = report.restored;
        if (!restored) {
            EXPECT_EQ(folderFiles(f.data.path()), before);
            // A failed restore asks twice: the confirmation, then a message saying nothing was
            // changed.
            ASSERT_EQ(prompter.asked.size(), 2u);
            EXPECT_NE(prompter.asked[1].text.find("Nothing was changed."), std::string::npos);
        } else {
            EXPECT_EQ(f.data.read("Property.dat"), "backed-up properties");
            EXPECT_FALSE(fileExists(f.data.path(), files::kHistory));
        }
    }
    // Some round below 200 must fall after the last write and let the restore finish.
    EXPECT_TRUE(restored);
}

// The program killed at any step of a restore, a copy or a removal: the next start puts the
// data back as it was.
TEST(Restore, AnInterruptedRestoreIsUndoneAtTheNextStart)
{
    bool finished = false;
    bool killedAfterARemoval = false;
    for (int killAt = 1; !finished && killAt < 60; ++killAt) {
        SCOPED_TRACE(killAt);
        RestoreFolders f;
        const auto before = folderFiles(f.data.path());
        // The restore runs in a forked child so that _exit can end it mid-restore, as a kill
        // would. The status callback counts steps and exits just before step killAt. The parent
        // then inspects what is left on disk.
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            int steps = 0;
            ScriptedPrompter prompter({Answer::Yes});
            runRestore(f.backup.path(), f.data.path(), kToday, prompter, [&](const std::string&) {
                if (++steps == killAt)
                    _exit(0);  // killed before this step
            });
            // Exit code 1 marks a restore that ran to its end without being cut off.
            _exit(1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        // A journal left on disk means the restore was cut off; with no journal it either finished
        // or was cut after the journal went.
        if (!f.data.exists(files::kJournal)) {
            // Killed only once the restore was whole (or it ran to the end).
            finished = true;
            EXPECT_EQ(f.data.read("Property.dat"), "backed-up properties");
            // With no journal there is nothing to undo, so recovery returns an empty optional.
            EXPECT_FALSE(recoverInterruptedOperation(f.data.path()));
            continue;
        }
        // A journal together with exit code 1 would mean a finished restore left its journal
        // behind.
        ASSERT_EQ(WEXITSTATUS(status), 0);
        // The backup has no History.dat, so its absence shows the kill came after the removal
        // step. At least one round must reach that point.
        if (!fileExists(f.data.path(), files::kHistory))
            killedAfterARemoval = true;
        const auto undone = recoverInterruptedOperation(f.data.path());
        ASSERT_TRUE(undone);
        EXPECT_NE(undone->find("restore"), std::string::npos);
        EXPECT_EQ(folderFiles(f.data.path()), before);
    }
    EXPECT_TRUE(finished);
    EXPECT_TRUE(killedAfterARemoval);
}

// A backup without the ledger archive (made before backups took it) or the reminders, over
// data that has both since: afterwards neither is there, so the restored ledger's entries are
// not counted again from an archive made after the backup.
TEST(Restore, DataFilesTheBackupDoesNotHoldAreRemovedSoNothingCountsTwice)
{
    TempFolder data;
    TempFolder backup;
    newInstallation(data);
    updateSettings(data.path(), [](LandlordRecord& r) {
        r.DateFormat = "aus";
        r.MoneySymbol = "$";
    });
    // One property and three ledger entries: two months of 500 rent plus 50 tax, with a 550
    // receipt in November.
    TypedFile<PropertyRecord>(data.path(), files::kProperty)
        .rewriteAll({test::propertyRecord("A1", "Harbour View", "T1")});
    TypedFile<HistoryRecord>(data.path(), files::kHistory)
        .rewriteAll({test::ledgerEntry("A1", "T1", "1/11/2026", "Rent", 500, 50, 0),
                     test::ledgerEntry("A1", "T1", "10/11/2026", "Receipt", 0, 0, 550),
                     test::ledgerEntry("A1", "T1", "1/12/2026", "Rent", 500, 50, 0)});
    ReportChoices income;
    income.type = ReportType::Income;
    income.by = ReportBy::Property;
    income.charges = income.receipts = true;
    income.start = Date{2026, 11, 1};
    income.end = Date{2026, 12, 31};
    // November's charges (500 + 50 tax) and receipts are both 550.00, that is 55000 cents.
    const TransactionsReport atBackup = runTransactionsReport(data.path(), income, false);
    ASSERT_EQ(atBackup.months.size(), 2u);
    ASSERT_EQ(atBackup.months[0].charges, Cents::count(55000));
    ASSERT_EQ(atBackup.months[0].receipts, Cents::count(55000));

    ScriptedPrompter prompter;
    ASSERT_TRUE(runBackup(data.path(), backup.path(), prompter).failed.empty());
    // With these two files deleted, the backup looks like one made without them.
    for (const char* name : {files::kHistoryOld, files::kReminder})
        std::filesystem::remove(resolveFile(backup.path(), name));
    // Since the backup: November archived, a reminder kept.
    ASSERT_EQ(archiveLedger(data.path(), 2).archived, 2);
    data.write(resolveFile(data.path(), files::kReminder).filename().string(), "a reminder");
    const std::string archive = readFile(resolveFile(data.path(), files::kHistoryOld));
    ASSERT_FALSE(archive.empty());

    prompter.script(Answer::Yes);
    const RestoreReport report = runRestore(backup.path(), data.path(), kToday, prompter);
    ASSERT_TRUE(report.restored);
    // Both files must leave the data folder yet survive in the safety copy; kept in place, the
    // archive's November entries would add to the restored ledger's.
    for (const char* name : {files::kHistoryOld, files::kReminder}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(fileExists(data.path(), name));
        EXPECT_TRUE(std::filesystem::exists(report.safetyCopy / name));
    }
    EXPECT_EQ(readFile(report.safetyCopy / files::kHistoryOld), archive);
    EXPECT_EQ(readFile(report.safetyCopy / files::kReminder), "a reminder");
    const TransactionsReport restored = runTransactionsReport(data.path(), income, false);
    // Matching months and text show that nothing is counted twice.
    EXPECT_EQ(restored.months, atBackup.months);
    EXPECT_EQ(restored.text, atBackup.text);
}

TEST(Backup, LeftoverCommentFilesGoOnlyOnceFolded)
{
    TempFolder data;
    data.write("AB.cmt", "note");
    // With no comments.dat, .cmt files stay. Once one exists, even empty, the leftover is deleted.
    removeLeftoverCommentFiles(data.path());
    EXPECT_TRUE(data.exists("AB.cmt"));
    data.write("comments.dat", "");
    removeLeftoverCommentFiles(data.path());
    EXPECT_FALSE(data.exists("AB.cmt"));
}

}  // namespace
}  // namespace rw
