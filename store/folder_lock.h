#pragma once
// One running program per data folder: an exclusive flock on a lock file in the folder.
// The lock dies with the process, so a lock file left by a crash does not block.

#include <filesystem>
#include <optional>

namespace rw {

inline constexpr const char* kLockFileName = ".rentwick.lock";

class FolderLock {
public:
    // The lock of `folder`, or nothing when another process holds it (or the lock file
    // cannot be made).
    static std::optional<FolderLock> acquire(const std::filesystem::path& folder);

    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

private:
    explicit FolderLock(int fd) : m_fd(fd) {}
    int m_fd = -1;
};

}  // namespace rw
