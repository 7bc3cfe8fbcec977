#pragma once
// Backup and restore: plain copies of the data files, one by one. Each copy goes through
// a temporary file in the destination, so an interrupted run never leaves half a file
// over an earlier good copy.

#include "platform/prompter.h"
#include "store/dates.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace rw {

inline constexpr const char* kSameFolderMessage =
    "Destination Folder Cannot be the same as Source Folder";
inline constexpr const char* kBackupCompleted = " Backup Completed..";
inline constexpr const char* kRestoreCompleted = " Restore Completed..";
inline constexpr const char* kBackupFolderMissing =
    "Error 68. The backup Folder does not exist!!  Select another Folder";
inline constexpr const char* kNoBackupFound = "No backup found in this folder";
inline constexpr const char* kRestartAfterRestore =
    "It may be necessary to Exit Rentwick and Re-run, in order to read the Restored Data.";

// The data files: a backup copies them in this order and a restore brings back the same
// ones (each only when it exists).
const std::vector<std::string>& backupFileNames();

// The status line text while a file is copied.
std::string backingUpStatus(const std::string& fileName);    // name + "  Backing up  "
std::string restoringStatus(const std::string& fileName);    // name + "  Restoring  "
std::string removingStatus(const std::string& fileName);     // name + "  Removing  "
std::string restoreTargetStatus(const std::string& folder);  // folder + " Restoring to .. "

// Same folder, compared in upper case after normalising (and as the same directory).
bool sameFolder(const std::filesystem::path& a, const std::filesystem::path& b);

// The folder a backup goes to by default: the stored BackupFolder, or the data folder's
// "Backup" when none is stored.
std::string storedBackupFolder(const std::filesystem::path& dataFolder);

// The folder a restore reads from by default (the stored BackupFolder).
struct CopyReport {
    bool refusedSameFolder = false;
    std::vector<std::string> copied;
    std::vector<std::string> failed;  // files that could not be copied, with the reason
};

// The backup run: refuses the same folder (message), stores the destination as the
// settings' BackupFolder, copies the listed files and reports " Backup Completed.." or,
// when some file could not be copied, which ones (and the earlier BackupFolder is kept).
// `status` gets each status line.
CopyReport runBackup(const std::filesystem::path& dataFolder,
                     const std::filesystem::path& destination, Prompter& prompter,
                     const std::function<void(const std::string&)>& status = {});

// Stores `folder` as the settings' BackupFolder (and its drive).
void storeBackupFolder(const std::filesystem::path& dataFolder, const std::string& folder);

// The dated folder a copy of the data in use is kept in before the data is replaced or
// cleared: "<what> YYYY-MM-DD" inside `backupFolder`, with " (2)", " (3)" ... when taken.
std::filesystem::path datedSafetyFolder(const std::filesystem::path& backupFolder,
                                        const std::string& what, Date today);

// Makes `folder` and copies into it every data file of backupFileNames() that exists. The
// files (or the folder) that could not be copied, with why; empty when all went.
std::vector<std::string> copyDataFilesTo(const std::filesystem::path& dataFolder,
                                         const std::filesystem::path& folder);

// A backup in a folder: it holds the settings and the property file at least. When it was
// made: the newest modified time of its data files, local time.
struct FoundBackup {
    std::vector<std::string> names;  // the data files it holds, in backupFileNames() order
    Date madeOn;
    int hour = 0;
    int minute = 0;
};
std::optional<FoundBackup> findBackup(const std::filesystem::path& folder);

// "Restore the backup in <folder> made on <date time>? The data now in use is first copied
// to <safety folder>."
std::string restoreQuestion(const std::filesystem::path& source, const FoundBackup& found,
                            DateOrder order, const std::filesystem::path& safetyCopy);

struct RestoreReport {
    bool restored = false;  // the data files were replaced
    std::vector<std::string> copied;
    std::vector<std::string> removed;  // data files the backup does not hold
    std::vector<std::string> failed;   // why nothing was replaced
    std::filesystem::path safetyCopy;  // where the data in use was copied first
};

// The restore run: refuses the data folder itself and a folder without a backup, asks
// first (No is the default), copies the data in use to a dated folder inside the backup
// folder, then replaces the data files with the backup's, all or none (through the
// journal, so an interrupted restore is undone at the next start): afterwards the folder
// holds exactly the backup's data files, as a data file the backup does not hold is
// removed. Restored settings keep the BackupFolder in use.
RestoreReport runRestore(const std::filesystem::path& source,
                         const std::filesystem::path& dataFolder, Date today, Prompter& prompter,
                         const std::function<void(const std::string&)>& status = {});

}  // namespace rw

namespace rw {

// Opening the backup screen removes leftover per-code comment files (".cmt"), once their
// comments have been folded into "comments.dat".
void removeLeftoverCommentFiles(const std::filesystem::path& dataFolder);

}  // namespace rw
