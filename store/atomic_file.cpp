#include "store/atomic_file.h"

#include "store/store_error.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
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

}  // namespace

void replaceFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                           const RewriteProbe& probe)
{
    const std::filesystem::path folder = target.parent_path();
    std::string pattern = (target.string() + ".XXXXXX");
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        throw StoreError(errorText("Cannot create a temporary file for", target));
    const std::filesystem::path temp(pattern);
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
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail("Cannot write");
        }
        done += static_cast<std::size_t>(n);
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
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        const std::string msg = errorText("Cannot replace", target);
        ::unlink(temp.c_str());
        throw StoreError(msg);
    }
    syncFolder(folder);
    step(RewriteStep::Renamed, false);
}

std::string readWholeFile(const std::filesystem::path& path)
{
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return {};
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw StoreError(errorText("Cannot read", path));
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad())
        throw StoreError(errorText("Cannot read", path));
    return std::move(ss).str();
}

void copyFileAtomically(const std::filesystem::path& from, const std::filesystem::path& to)
{
    std::ifstream in(from, std::ios::binary);
    if (!in)
        throw StoreError(errorText("Cannot read", from));
    std::ostringstream ss;
    ss << in.rdbuf();
    replaceFileAtomically(to, ss.str());
}

}  // namespace rw
