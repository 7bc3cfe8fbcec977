#pragma once
// Which data folder the program works on, without windows: the start's rules (the folder
// named on the command line, the current folder when it holds data, the one used last), the
// checks a folder must pass before it is opened, and the list of recent folders.

#include "store/folder_lock.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace rw {

inline constexpr std::size_t kRecentFolderCount = 5;
// The folder the first start offers to create in the user's home folder.
inline constexpr const char* kDefaultFolderName = "Rentwick";

// True when the folder holds data of its own, or the sample portfolio to start with.
bool holdsData(const std::filesystem::path& folder);

enum class FolderSource {
    Argument,    // named on the command line
    Current,     // the current folder, which holds data
    LastUsed,    // the one the program used last
    FirstStart,  // none of them: ask the user
};

struct StartFolder {
    FolderSource source = FolderSource::FirstStart;
    // Absolute; for FirstStart, the last used folder that no longer exists (or empty).
    std::filesystem::path folder;
};

// `argument`: the folder named on the command line (relative to `current`). `lastUsed`:
// the remembered folder, empty when there is none.
StartFolder chooseStartFolder(const std::optional<std::filesystem::path>& argument,
                              const std::filesystem::path& current,
                              const std::filesystem::path& lastUsed);

// Why the program cannot work in `folder` (missing, not a folder, cannot be written), or
// nothing when it can.
std::optional<std::string> folderProblem(const std::filesystem::path& folder);

// "The data folder "<folder>" cannot be written (<reason>)."
std::string cannotBeWrittenMessage(const std::filesystem::path& folder, const std::string& reason);

// What a run does with the data: changes them (the program, a posting job), or only reads them
// (a report), which a folder that cannot be written still allows.
enum class FolderUse { Change, Read };

struct OpenedFolder {
    std::filesystem::path folder;
    std::optional<FolderLock> lock;  // held while the program works on the folder
    std::string refusal;             // why it was not opened (then no lock)
    // Opened for reading only: why the folder cannot be written (empty when it can). Then
    // the lock is held when the folder's file system can lock at all.
    std::string notWritable;
    bool usable = false;  // checked, and locked where it can be
    bool ok() const { return usable; }
};

// The folder checked, locked and its settings found readable; or the message why not, with
// nothing locked. For FolderUse::Read a folder that cannot be written is opened all the same.
OpenedFolder openDataFolder(const std::filesystem::path& folder, FolderUse use = FolderUse::Change);

// The recent folders with `folder` in front, each folder once, at most kRecentFolderCount.
std::vector<std::string> withRecentFolder(std::vector<std::string> recent,
                                          const std::string& folder);

}  // namespace rw
