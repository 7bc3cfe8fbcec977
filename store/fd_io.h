#pragma once
// Whole reads and writes at an offset on an open descriptor, for the record files. Failures
// throw StoreError naming the file and the system's reason.
//
// Every write of the store passes through writeAllAt or writeAll, which makes them the one
// place for the write-fault seam the fault tests use: with RW_FAULT_WRITE_AT=N in the
// environment (read once), the Nth write of the process takes half its bytes and then
// fails as a full disk would (ENOSPC; RW_FAULT_ERRNO=EIO for an I/O error). With
// RW_FAULT_WRITE_FROM=N every write from the Nth on fails with ENOSPC after writing nothing,
// as a disk that stays full. Off unless set.

#include <sys/types.h>
#include <filesystem>
#include <string>
#include <string_view>

namespace rw {

// An open descriptor closed when it goes out of scope; -1 when the open failed.
class OpenFd {
public:
    explicit OpenFd(int fd) : m_fd(fd) {}
    OpenFd(const std::filesystem::path& p, int flags);  // with O_CLOEXEC, mode 0644
    ~OpenFd();
    OpenFd(const OpenFd&) = delete;
    OpenFd& operator=(const OpenFd&) = delete;
    int get() const { return m_fd; }
    bool ok() const { return m_fd >= 0; }

private:
    int m_fd;
};

// Throws StoreError: `what` "path": the reason errno gives.
[[noreturn]] void failOnFile(const std::string& what, const std::filesystem::path& p);

// Writes all of `bytes` at `offset`.
void writeAllAt(int fd, std::string_view bytes, off_t offset, const std::filesystem::path& p);
// Writes all of `bytes` at the descriptor's position.
void writeAll(int fd, std::string_view bytes, const std::filesystem::path& p);

// The seam set from a test: write number `at` (counted from the next write, 1 first) fails
// with `error`; 0 turns it off.
void setWriteFault(long at, int error);
// The seam set from a test: every write whose number is >= `from` (counted from the next
// write, 1 first) fails with ENOSPC after writing nothing; 0 turns it off.
void setWriteFaultFrom(long from);

}  // namespace rw
