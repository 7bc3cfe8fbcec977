#include "backup/backup.h"

#include "store/atomic_file.h"
#include "store/data_files.h"
#include "store/file_names.h"
#include "store/settings.h"
#include "store/store_error.h"
#include "store/text.h"

#include <algorithm>
#include <system_error>

namespace rw {

namespace fs = std::filesystem;

const std::vector<std::string>& backupFileNames()
{
    static const std::vector<std::string> names = {
        files::kLandlord,    files::kProperty,     files::kExpenses,   files::kExpCodes,
        files::kTenant,      files::kHistory,      files::kHistoryOld, files::kGlobal,
        files::kComments,    files::kPurchasers,   files::kAgent,      files::kUser,
        files::kChargesDesc, files::kDescriptions, files::kPayToCodes, files::kRentalComments,
        files::kRprtdata,    files::kDescTotals,   files::kReminder};
    return names;
}

std::string backingUpStatus(const std::string& fileName) { return fileName + "  Backing up  "; }
std::string restoringStatus(const std::string& fileName) { return fileName + "  Restoring  "; }
std::string restoreTargetStatus(const std::string& folder) { return folder + " Restoring to .. "; }

namespace {

std::string normalised(const fs::path& p)
{
    std::string s = p.lexically_normal().string();
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return toUpperAscii(s);
}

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
    if (sameFolder(dataFolder, destination)) {
        report.refusedSameFolder = true;
        prompter.tell(kSameFolderMessage);
        return report;
    }
    // The chosen destination becomes the stored backup folder before the copies, so the
    // backed-up settings name it too; a backup that fails puts the earlier folder back, so
    // the next one does not go to a folder that never took a copy.
    LandlordRecord before;
    bool stored = false;
    skippingFileErrors([&] {
        before = loadSettings(dataFolder);
        storeBackupFolder(dataFolder, destination.string());
        stored = true;
    });
    std::error_code ec;
    fs::create_directories(destination, ec);
    for (const auto& name : backupFileNames()) {
        if (!fileExists(dataFolder, name))
            continue;
        if (status)
            status(backingUpStatus(name));
        copyOne(resolveFile(dataFolder, name), resolveFile(destination, name), name, report);
    }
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

CopyReport runRestore(const fs::path& source, const fs::path& dataFolder, Prompter& prompter,
                      const std::function<void(const std::string&)>& status)
{
    CopyReport report;
    // The backup folder belongs to this computer: restored settings keep the one in use, so
    // the next backup does not write over the folder restored from.
    LandlordRecord before;
    bool known = false;
    skippingFileErrors([&] {
        before = loadSettings(dataFolder);
        known = true;
    });
    for (const auto& name : backupFileNames()) {
        if (!fileExists(source, name))
            continue;
        if (status)
            status(restoringStatus(name));
        copyOne(resolveFile(source, name), resolveFile(dataFolder, name), name, report);
    }
    const bool settingsRestored = std::find(report.copied.begin(), report.copied.end(),
                                            files::kLandlord) != report.copied.end();
    if (known && settingsRestored) {
        try {
            updateSettings(dataFolder, [&](LandlordRecord& r) {
                r.BackupFolder = before.BackupFolder;
                r.BackupDrive = before.BackupDrive;
            });
        } catch (const StoreError& e) {
            report.failed.push_back(std::string(files::kLandlord) + ": " + e.what());
        }
    }
    if (status)
        status(report.failed.empty() ? kRestoreCompleted : " Restore not complete..");
    if (!report.failed.empty())
        tellReport(report, kRestoreCompleted, "Restore", prompter);
    return report;
}

void removeLeftoverCommentFiles(const fs::path& dataFolder)
{
    if (!fileExists(dataFolder, files::kComments))
        return;
    for (const auto& f : filesEndingWith(dataFolder, ".cmt")) {
        std::error_code ec;
        fs::remove(f, ec);
    }
}

}  // namespace rw
