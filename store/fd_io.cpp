/*
 * Writes byte strings to file descriptors in full and turns each failure into a StoreError
 * carrying the file name and the errno text. Every write passes through one process-wide fault
 * seam, read from RW_FAULT_WRITE_AT, RW_FAULT_WRITE_FROM and RW_FAULT_ERRNO on first use or set by
 * setWriteFault and setWriteFaultFrom, which can make a chosen write stop halfway or every later
 * write fail. OpenFd holds a descriptor opened with O_CLOEXEC and closes it on destruction.
 */
#include "store/fd_io.h"

#include "store/store_error.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace rw {

// A failed open leaves m_fd at -1, which the destructor skips; mode 0644 applies only when the
// flags create the file.
OpenFd::OpenFd(const std::filesystem::path& p, int flags)
    : m_fd(::open(p.c_str(), flags | O_CLOEXEC, 0644))
{
}

OpenFd::~OpenFd()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

namespace {

// at: the count of the write to cut in half; from: the count from which every write fails; seen:
// writes counted since the last setter call.
struct WriteFault {
    long at = 0;    // 0: off
    long from = 0;  // 0: off
    int error = ENOSPC;
    long seen = 0;
};

WriteFault& writeFault()
{
    // Initialised once per process; a value strtol cannot read gives 0, which leaves that fault
    // off.
    static WriteFault fault = [] {
        WriteFault f;
        if (const char* at = std::getenv("RW_FAULT_WRITE_AT"))
            f.at = std::strtol(at, nullptr, 10);
        if (const char* from = std::getenv("RW_FAULT_WRITE_FROM"))
            f.from = std::strtol(from, nullptr, 10);
        if (const char* e = std::getenv("RW_FAULT_ERRNO"); e && std::strcmp(e, "EIO") == 0)
            f.error = EIO;
        return f;
    }();
    return fault;
}

enum class Fault { None, Half, Nothing };

// How the seam fails this write.
Fault nextWriteFault()
{
    WriteFault& f = writeFault();
    if (f.at <= 0 && f.from <= 0)
        return Fault::None;
    ++f.seen;
    // from wins over at. Example at = 3: the third write stores half its bytes and then throws
    // with the chosen error.
    if (f.from > 0 && f.seen >= f.from)
        return Fault::Nothing;
    return f.seen == f.at ? Fault::Half : Fault::None;
}

// offset < 0: at the descriptor's position.
void writeBytes(int fd, std::string_view bytes, off_t offset, const std::filesystem::path& p)
{
    std::size_t limit = bytes.size();
    const Fault fault = nextWriteFault();
    if (fault == Fault::Half)
        limit = bytes.size() / 2;  // a full disk takes part of a write
    if (fault == Fault::Nothing) {
        // This failure is always ENOSPC, whatever RW_FAULT_ERRNO says.
        errno = ENOSPC;
        failOnFile("Cannot write", p);
    }
    const bool fails = fault == Fault::Half;
    std::size_t done = 0;
    while (done < limit) {
        const ssize_t n = offset < 0 ? ::write(fd, bytes.data() + done, limit - done)
                                     : ::pwrite(fd, bytes.data() + done, limit - done,
                                                offset + static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            failOnFile("Cannot write", p);
        }
        done += static_cast<std::size_t>(n);
    }
    if (fails) {
        errno = writeFault().error;
        failOnFile("Cannot write", p);
    }
}

}  // namespace

// errno is read here, so this must be called before anything else can change it.
void failOnFile(const std::string& what, const std::filesystem::path& p)
{
    throw StoreError(what + " \"" + p.string() + "\": " + std::strerror(errno));
}

void writeAllAt(int fd, std::string_view bytes, off_t offset, const std::filesystem::path& p)
{
    writeBytes(fd, bytes, offset, p);
}

void writeAll(int fd, std::string_view bytes, const std::filesystem::path& p)
{
    writeBytes(fd, bytes, -1, p);
}

void setWriteFault(long at, int error)
{
    WriteFault& f = writeFault();
    f.at = at;
    f.error = error;
    // Resetting seen restarts the count for both at and from.
    f.seen = 0;
}

void setWriteFaultFrom(long from)
{
    WriteFault& f = writeFault();
    f.from = from;
    f.seen = 0;
}

}  // namespace rw
