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
        "landlord.dat",     "Property.dat",   "expenses.dat",       "expcodes.dat",
        "Tenant.dat",       "History.dat",    "Global.dat",         "comments.dat",
        "purchasers.dat",   "agent.dat",      "user.dat",           "chargesdesc.dat",
        "descriptions.dat", "paytocodes.dat", "RentalComments.dat", "Rprtdata.lst",
        "reminder.dat"};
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
    // backed-up settings name it too.
    skippingFileErrors([&] { storeBackupFolder(dataFolder, destination.string()); });
    std::error_code ec;
    fs::create_directories(destination, ec);
    for (const auto& name : backupFileNames()) {
        if (!fileExists(dataFolder, name))
            continue;
        if (status)
            status(backingUpStatus(name));
        copyOne(resolveFile(dataFolder, name), resolveFile(destination, name), name, report);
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
    for (const char* suffix : {".dat", ".lst"}) {
        for (const auto& from : filesEndingWith(source, suffix)) {
            const std::string name = from.filename().string();
            if (status)
                status(restoringStatus(name));
            copyOne(from, resolveFile(dataFolder, name), name, report);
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
