#include "store/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <utility>

namespace rw {

namespace {

// Taken by another process: the others are a file system that cannot lock this way.
bool heldElsewhere(int error) { return error == EWOULDBLOCK || error == EAGAIN; }

void closeIfOpen(int fd)
{
    if (fd >= 0)
        ::close(fd);
}

// The lock file opened, made when missing; a read-only folder can still lock one that is there.
int openLockFile(const std::filesystem::path& folder)
{
    const auto p = folder / kLockFileName;
    const int fd = ::open(p.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    return fd >= 0 ? fd : ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
}

}  // namespace

LockAttempt FolderLock::attempt(const std::filesystem::path& folder)
{
    LockAttempt result;
    // A folder that cannot be opened (no read permission) or locked (some network file
    // systems lock only files) leaves the lock file alone to serve.
    int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) {
        result.problem = std::strerror(errno);
    } else if (::flock(folderFd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(folderFd);
        if (heldElsewhere(error)) {
            result.inUse = true;
            return result;
        }
        folderFd = -1;
        result.problem = std::strerror(error);
    }
    int fileFd = openLockFile(folder);
    if (fileFd >= 0 && ::flock(fileFd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fileFd);
        fileFd = -1;
        if (heldElsewhere(error)) {
            // An earlier release, which locks only the file.
            closeIfOpen(folderFd);
            result.inUse = true;
            return result;
        }
    } else if (fileFd < 0 && folderFd < 0) {
        result.problem += std::string(result.problem.empty() ? "" : "; ") + std::strerror(errno);
    }
    if (folderFd < 0 && fileFd < 0)
        return result;
    result.problem.clear();
    result.lock = FolderLock(folderFd, fileFd);
    return result;
}

std::optional<FolderLock> FolderLock::acquire(const std::filesystem::path& folder)
{
    return attempt(folder).lock;
}

FolderLock::FolderLock(FolderLock&& other) noexcept
    : m_folderFd(std::exchange(other.m_folderFd, -1)), m_fileFd(std::exchange(other.m_fileFd, -1))
{
}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept
{
    if (this != &other) {
        release();
        m_folderFd = std::exchange(other.m_folderFd, -1);
        m_fileFd = std::exchange(other.m_fileFd, -1);
    }
    return *this;
}

FolderLock::~FolderLock() { release(); }

void FolderLock::release()
{
    closeIfOpen(m_fileFd);
    closeIfOpen(m_folderFd);
    m_fileFd = -1;
    m_folderFd = -1;
}

}  // namespace rw
