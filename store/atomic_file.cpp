#include "store/atomic_file.h"

#include "store/fd_io.h"
#include "store/store_error.h"
#include "store/text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

namespace rw {

namespace {

std::string errorText(const std::string& what, const std::filesystem::path& p)
{
    return what + " \"" + p.string() + "\": " + std::strerror(errno);
}

void syncFolder(const std::filesystem::path& folder)
{
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// A word no user would end a file name with, so that a start can tell our temporaries from
// a user's "History.dat.backup" and remove only ours.
constexpr std::string_view kTempMark = ".rwtmp-";
constexpr std::string_view kTempSuffix = ".rwtmp-XXXXXX";

bool mkstempLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

}  // namespace

std::string temporaryPattern(const std::filesystem::path& target, bool hidden)
{
    if (!hidden)
        return target.string() + std::string(kTempSuffix);
    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    return (folder / ("." + target.filename().string() + std::string(kTempSuffix))).string();
}

bool isTemporaryOf(std::string_view name, std::string_view target)
{
    if (name.size() != target.size() + kTempSuffix.size() ||
        !equalsIgnoreCase(name.substr(0, target.size()), target) ||
        name.substr(target.size(), kTempMark.size()) != kTempMark)
        return false;
    return std::ranges::all_of(name.substr(target.size() + kTempMark.size()), mkstempLetter);
}

namespace {

// Writes the new content to a synced temporary file beside `target`; returns its path.
std::filesystem::path writeTemp(const std::filesystem::path& target, std::string_view bytes,
                                const RewriteProbe& probe)
{
    std::string pattern = temporaryPattern(target);
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        throw StoreError(errorText("Cannot create a temporary file for", target));
    std::filesystem::path temp(pattern);
    auto fail = [&](const std::string& what) {
        const std::string msg = errorText(what, target);
        ::close(fd);
        ::unlink(temp.c_str());
        throw StoreError(msg);
    };
    // Keep the permissions of the file being replaced (mkstemp makes it 0600).
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0)
        ::fchmod(fd, st.st_mode & 07777);
    else
        ::fchmod(fd, 0644);
    // A probe that throws stands for a crash: the descriptor is closed, the temporary
    // file stays behind as it would.
    auto step = [&](RewriteStep at, bool open) {
        if (!probe)
            return;
        try {
            probe(at);
        } catch (...) {
            if (open)
                ::close(fd);
            throw;
        }
    };
    step(RewriteStep::TempCreated, true);
    try {
        writeAll(fd, bytes, target);
    } catch (const StoreError&) {
        ::close(fd);
        ::unlink(temp.c_str());
        throw;
    }
    step(RewriteStep::TempWritten, true);
    if (::fsync(fd) != 0)
        fail("Cannot sync");
    if (::close(fd) != 0) {
        const std::string msg = errorText("Cannot close", target);
        ::unlink(temp.c_str());
        throw StoreError(msg);
    }
    step(RewriteStep::TempSynced, false);
    return temp;
}

void renameOver(const std::filesystem::path& temp, const std::filesystem::path& target,
                const RewriteProbe& probe)
{
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        const std::string msg = errorText("Cannot replace", target);
        ::unlink(temp.c_str());
        throw StoreError(msg);
    }
    syncFolder(target.parent_path());
    if (probe)
        probe(RewriteStep::Renamed);
}

}  // namespace

void replaceFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                           const RewriteProbe& probe)
{
    renameOver(writeTemp(target, bytes, probe), target, probe);
}

void replaceFileKeepingOld(const std::filesystem::path& target, std::string_view bytes,
                           const std::filesystem::path& keep)
{
    const std::filesystem::path temp = writeTemp(target, bytes, {});
    try {
        if (::access(target.c_str(), F_OK) == 0) {
            // A second name costs no copy; the rename below gives `target` a new file, so
            // the second name keeps the old content.
            const std::filesystem::path link = keep.string() + ".link";
            ::unlink(link.c_str());
            if (::link(target.c_str(), link.c_str()) == 0) {
                if (::rename(link.c_str(), keep.c_str()) != 0) {
                    const std::string msg = errorText("Cannot replace", keep);
                    ::unlink(link.c_str());
                    throw StoreError(msg);
                }
            } else {
                copyFileAtomically(target, keep);
            }
        }
    } catch (...) {
        ::unlink(temp.c_str());
        throw;
    }
    renameOver(temp, target, {});
}

std::string readWholeFile(const std::filesystem::path& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return {};
        throw StoreError(errorText("Cannot read", path));
    }
    // Read straight into a string of the file's size: no stream, no growing buffer.
    std::string bytes;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size > 0)
        bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    for (;;) {
        if (done == bytes.size())
            bytes.resize(bytes.size() + 65536);  // the file grew since fstat
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const std::string msg = errorText("Cannot read", path);
            ::close(fd);
            throw StoreError(msg);
        }
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    bytes.resize(done);
    return bytes;
}

void copyFileAtomically(const std::filesystem::path& from, const std::filesystem::path& to)
{
    // A read that fails part-way (or a folder of that name) must not pass for an empty copy.
    if (::access(from.c_str(), F_OK) != 0)
        throw StoreError(errorText("Cannot read", from));
    replaceFileAtomically(to, readWholeFile(from));
}

}  // namespace rw
