#pragma once
// One running program per data folder: an exclusive flock on the folder itself, which cannot
// be deleted while it is in use, and on the lock file in it, which earlier releases lock and
// still look for. The locks die with the process, so nothing left by a crash blocks.

#include <filesystem>
#include <optional>
#include <string>

namespace rw {

inline constexpr const char* kLockFileName = ".rentwick.lock";

struct LockAttempt;

class FolderLock {
public:
    // The lock of `folder`, or nothing when another process holds it (or none can be taken).
    static std::optional<FolderLock> acquire(const std::filesystem::path& folder);
    // The same, saying why there is none.
    static LockAttempt attempt(const std::filesystem::path& folder);

    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

private:
    FolderLock(int folderFd, int fileFd) : m_folderFd(folderFd), m_fileFd(fileFd) {}
    void release();
    int m_folderFd = -1;  // the folder, when its file system can lock it
    int m_fileFd = -1;    // the lock file, when it can be made or opened
};

struct LockAttempt {
    std::optional<FolderLock> lock;
    bool inUse = false;   // another process holds the folder
    std::string problem;  // else, without a lock: the system's reason no lock could be taken
};

}  // namespace rw
