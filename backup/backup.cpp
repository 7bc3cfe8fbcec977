/*
 * Backs up and restores a fixed list of data files between the data folder and another folder. A
 * backup first stores the destination as the settings' BackupFolder. It then copies each existing
 * file through copyFileAtomically, gathering successes and failures in a CopyReport. If any copy
 * failed, it puts the earlier BackupFolder back. A restore checks that the source holds a backup
 * and asks the user, then copies the data in use to a dated safety folder. Under a Journal it then
 * overwrites files with the backup's and deletes the ones the backup lacks, committing only if no
 * step threw.
 */
#include "backup/backup.h"

#include "store/atomic_file.h"
#include "store/data_files.h"
#include "store/file_names.h"
#include "store/journal.h"
#include "store/settings.h"
#include "store/store_error.h"
#include "store/text.h"

#include <sys/stat.h>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <system_error>

namespace rw {

namespace fs = std::filesystem;

const std::vector<std::string>& backupFileNames()
{
    // Built once on first call; its order is the copy order of backups and restores and the order
    // of FoundBackup::names.
    static const std::vector<std::string> names = {
        files::kLandlord,    files::kProperty,     files::kExpenses,   files::kExpCodes,
        files::kTenant,      files::kHistory,      files::kHistoryOld, files::kGlobal,
        files::kComments,    files::kPurchasers,   files::kAgent,      files::kUser,
        files::kChargesDesc, files::kDescriptions, files::kPayToCodes, files::kRentalComments,
        files::kRprtdata,    files::kDescTotals,   files::kReminder,   files::kImportLog};
    return names;
}

std::string backingUpStatus(const std::string& fileName) { return fileName + "  Backing up  "; }
std::string restoringStatus(const std::string& fileName) { return fileName + "  Restoring  "; }
std::string removingStatus(const std::string& fileName) { return fileName + "  Removing  "; }
std::string restoreTargetStatus(const std::string& folder) { return folder + " Restoring to .. "; }

namespace {

// Lets two spellings of one folder compare equal: "/data/./rw/" and "/DATA/rw" both become
// "/DATA/RW"; the size check keeps a lone "/" intact.
std::string normalised(const fs::path& p)
{
    std::string s = p.lexically_normal().string();
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return toUpperAscii(s);
}

// Gives the plain completion text when nothing failed, otherwise a warning listing each failed
// file with its reason.
void tellReport(const CopyReport& report, const char* completed, const char* what,
                Prompter& prompter)
{
    if (report.failed.empty()) {
        prompter.tell(completed);
        return;
    }
    std::string text = std::string(what) + " not complete. These files could not be copied:\n";
    for (const auto& f : report.failed)
        text += "\n" + f;
    prompter.tell(text, Icon::Warning);
}

// Only a StoreError is caught, so one bad file is recorded and the run goes on; any other
// exception leaves the loop.
void copyOne(const fs::path& from, const fs::path& to, const std::string& name, CopyReport& report)
{
    try {
        copyFileAtomically(from, to);
        report.copied.push_back(name);
    } catch (const StoreError& e) {
        report.failed.push_back(name + ": " + e.what());
    }
}

}  // namespace

// The text comparison runs first; fs::equivalent then catches different paths to the same
// directory, and a path that does not exist sets ec and gives false.
bool sameFolder(const fs::path& a, const fs::path& b)
{
    if (normalised(a) == normalised(b))
        return true;
    std::error_code ec;
    return fs::equivalent(a, b, ec) && !ec;
}

std::string storedBackupFolder(const fs::path& dataFolder)
{
    std::string stored;
    skippingFileErrors([&] { stored = trim(loadSettings(dataFolder).BackupFolder); });
    // An unreadable settings file, or a blank stored value after trim, both give "<data
    // folder>/Backup".
    return stored.empty() ? (dataFolder / "Backup").string() : stored;
}

void storeBackupFolder(const fs::path& dataFolder, const std::string& folder)
{
    updateSettings(dataFolder, [&](LandlordRecord& r) {
        r.BackupFolder = folder;
        r.BackupDrive = folderRoot(folder);
    });
}

CopyReport runBackup(const fs::path& dataFolder, const fs::path& destination, Prompter& prompter,
                     const std::function<void(const std::string&)>& status)
{
    CopyReport report;
    // Refused before anything is written, so the stored BackupFolder stays as it was.
    if (sameFolder(dataFolder, destination)) {
        report.refusedSameFolder = true;
        prompter.tell(kSameFolderMessage);
        return report;
    }
    // The chosen destination becomes the stored backup folder before the copies, so the
    // backed-up settings name it too; a backup that fails puts the earlier folder back, so
    // the next one does not go to a folder that never took a copy.
    LandlordRecord before;
    // Stays false when the settings could not be read or written, which skips the rollback below.
    bool stored = false;
    skippingFileErrors([&] {
        before = loadSettings(dataFolder);
        storeBackupFolder(dataFolder, destination.string());
        stored = true;
    });
    std::error_code ec;
    // The error is ignored: when the folder cannot be made, each copy fails and lands in
    // report.failed.
    fs::create_directories(destination, ec);
    for (const auto& name : backupFileNames()) {
        // Files missing from the data folder are skipped and appear in neither list.
        if (!fileExists(dataFolder, name))
            continue;
        if (status)
            status(backingUpStatus(name));
        copyOne(resolveFile(dataFolder, name), resolveFile(destination, name), name, report);
    }
    // Both fields come from the record read before the destination was stored, so BackupDrive
    // stays consistent with BackupFolder.
    if (stored && !report.failed.empty()) {
        skippingFileErrors([&] {
            updateSettings(dataFolder, [&](LandlordRecord& r) {
                r.BackupFolder = before.BackupFolder;
                r.BackupDrive = before.BackupDrive;
            });
        });
    }
    if (status)
        status(report.failed.empty() ? kBackupCompleted : " Backup not complete..");
    tellReport(report, kBackupCompleted, "Backup", prompter);
    return report;
}

// If "Before Restore <date>" and "Before Restore <date> (2)" both exist, this returns the " (3)"
// name; an error from fs::exists counts as free and ends the loop.
fs::path datedSafetyFolder(const fs::path& backupFolder, const std::string& what, Date today)
{
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", today.year, today.month, today.day);
    const std::string name = what + " " + date;
    std::error_code ec;
    fs::path folder = backupFolder / name;
    for (int n = 2; fs::exists(folder, ec); ++n)
        folder = backupFolder / (name + " (" + std::to_string(n) + ")");
    return folder;
}

std::vector<std::string> copyDataFilesTo(const fs::path& dataFolder, const fs::path& folder)
{
    std::error_code ec;
    // create_directories returns false for a folder that already exists, so a safety copy is never
    // mixed into an earlier folder.
    if (!fs::create_directories(folder, ec) || ec)
        return {"the folder \"" + folder.string() +
                "\": " + (ec ? ec.message() : std::string("it is there already"))};
    CopyReport report;
    for (const auto& name : backupFileNames()) {
        if (fileExists(dataFolder, name))
            copyOne(resolveFile(dataFolder, name), folder / name, name, report);
    }
    return report.failed;
}

std::optional<FoundBackup> findBackup(const fs::path& folder)
{
    // Only these two files are required; the other listed files are optional.
    if (!fileExists(folder, files::kLandlord) || !fileExists(folder, files::kProperty))
        return std::nullopt;
    FoundBackup found;
    // If no stat succeeds, newest stays 0, so madeOn is the local date of the epoch.
    std::time_t newest = 0;
    for (const auto& name : backupFileNames()) {
        if (!fileExists(folder, name))
            continue;
        found.names.push_back(name);
        struct stat st {};
        if (::stat(resolveFile(folder, name).c_str(), &st) == 0)
            newest = std::max(newest, st.st_mtime);
    }
    std::tm local{};
    // madeOn, hour and minute are taken from the newest file time, converted to local time.
    localtime_r(&newest, &local);
    found.madeOn = Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
    found.hour = local.tm_hour;
    found.minute = local.tm_min;
    return found;
}

std::string restoreQuestion(const fs::path& source, const FoundBackup& found, DateOrder order,
                            const fs::path& safetyCopy)
{
    char time[8];
    std::snprintf(time, sizeof time, "%02d:%02d", found.hour, found.minute);
    return "Restore the backup in " + source.string() + " made on " +
           formatDateFixed(found.madeOn, order) + " " + time +
           "? The data now in use is first copied to " + safetyCopy.string() + ".";
}

namespace {

void tellNotRestored(const RestoreReport& report, Prompter& prompter)
{
    std::string text = "The backup was not restored:\n";
    for (const auto& f : report.failed)
        text += "\n" + f;
    text += "\n\nNothing was changed.";
    if (!report.safetyCopy.empty())
        text += " The data in use is also copied in " + report.safetyCopy.string() + ".";
    prompter.tell(text, Icon::Critical);
}

}  // namespace

RestoreReport runRestore(const fs::path& source, const fs::path& dataFolder, Date today,
                         Prompter& prompter, const std::function<void(const std::string&)>& status)
{
    RestoreReport report;
    if (sameFolder(source, dataFolder)) {
        prompter.tell(kSameFolderMessage);
        return report;
    }
    const std::optional<FoundBackup> found = findBackup(source);
    if (!found) {
        prompter.tell(kNoBackupFound);
        return report;
    }
    // The backup folder belongs to this computer: restored settings keep the one in use, so
    // the next backup does not write over the folder restored from.
    // Settings that cannot be read are what a restore is for: the backup's own are kept then.
    std::optional<LandlordRecord> before;
    // Stays empty when the settings cannot be read; the date order then falls back to MonthFirst
    // and the backup's own BackupFolder is kept.
    skippingFileErrors([&] { before = loadSettings(dataFolder); });
    const DateOrder order =
        before ? dateOrderFromFormat(trim(before->DateFormat)) : DateOrder::MonthFirst;
    // Worked out before asking so the question can name it; the folder is only made after Yes.
    const fs::path safety =
        datedSafetyFolder(storedBackupFolder(dataFolder), "Before Restore", today);
    if (prompter.ask(restoreQuestion(source, *found, order, safety), Buttons::YesNo, Icon::Question,
                     kProgramTitle, Answer::No) != Answer::Yes)
        return report;

    // A failed safety copy stops the restore before any data file is touched; safetyCopy is still
    // set if the folder was made, so the message points at the partial copy.
    report.failed = copyDataFilesTo(dataFolder, safety);
    std::error_code ec;
    if (fs::is_directory(safety, ec))
        report.safetyCopy = safety;
    if (!report.failed.empty()) {
        tellNotRestored(report, prompter);
        return report;
    }
    // A data file the backup does not hold goes too (it is in the safety copy): left in place,
    // later data would sit beside the backup's, as an archive made since the backup beside
    // the restored ledger that still holds the archived entries.
    std::vector<std::string> removed;
    for (const auto& name : backupFileNames()) {
        if (fileExists(dataFolder, name) &&
            std::find(found->names.begin(), found->names.end(), name) == found->names.end())
            removed.push_back(name);
    }
    // Every file to be overwritten or deleted is listed in the journal before the first change, so
    // all of them can be put back.
    try {
        std::vector<JournalFile> replaced;
        for (const auto& name : found->names)
            replaced.push_back({name, JournalSave::Keep});
        for (const auto& name : removed)
            replaced.push_back({name, JournalSave::Keep});
        Journal journal(dataFolder, JournalKind::Restore, replaced);
        for (const auto& name : found->names) {
            if (status)
                status(restoringStatus(name));
            copyFileAtomically(resolveFile(source, name), resolveFile(dataFolder, name));
            report.copied.push_back(name);
        }
        for (const auto& name : removed) {
            if (status)
                status(removingStatus(name));
            // The throwing overload, unlike the error_code form used elsewhere, sends a failed
            // removal to the catch below.
            fs::remove(resolveFile(dataFolder, name));
            report.removed.push_back(name);
        }
        if (before) {
            updateSettings(dataFolder, [&](LandlordRecord& r) {
                r.BackupFolder = before->BackupFolder;
                r.BackupDrive = before->BackupDrive;
            });
        }
        // Committed only after the settings update, so a failure there undoes the copies and
        // removals too.
        journal.commit();
    } catch (const std::exception& e) {
        // The journal has put every file back as it was.
        report.copied.clear();
        report.removed.clear();
        report.failed.emplace_back(e.what());
        if (status)
            status(" Restore not done..");
        tellNotRestored(report, prompter);
        return report;
    }
    report.restored = true;
    if (status)
        status(kRestoreCompleted);
    return report;
}

void removeLeftoverCommentFiles(const fs::path& dataFolder)
{
    if (!fileExists(dataFolder, files::kComments))
        return;
    // Runs only when "comments.dat" exists; each removal ignores its error, so a locked file stays
    // behind silently.
    for (const auto& f : filesEndingWith(dataFolder, ".cmt")) {
        std::error_code ec;
        fs::remove(f, ec);
    }
}

}  // namespace rw
