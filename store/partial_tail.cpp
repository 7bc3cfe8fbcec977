/*
 * Copies whatever a record file holds after its last counted record into a new file beside it,
 * before a write would overwrite or drop those bytes. uncountedBytes measures the tail with
 * recordCount, the same rule the readers use, so only bytes that no reader sees are copied.
 * keepPartialTail then creates a side file named after the data file plus a local-time stamp,
 * writes and syncs it, and syncs the folder. It turns any StoreError on the way into one
 * StoreError saying nothing was changed. On success the message names the side file, and the
 * Notice overload hands that message on.
 */
#include "store/partial_tail.h"

#include "store/data_files.h"
#include "store/fd_io.h"
#include "store/file_names.h"
#include "store/record_file.h"
#include "store/store_error.h"
#include "store/text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <ctime>

namespace rw {

namespace fs = std::filesystem;

namespace {

// The part after the last counted record; empty when there is none.
std::string uncountedBytes(const fs::path& path, std::size_t recordLength)
{
    const OpenFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        // The file can vanish between the caller's existence check and this open; that counts as
        // having no tail.
        if (errno == ENOENT)
            return {};
        failOnFile("Cannot open", path);
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        failOnFile("Cannot read", path);
    if (!S_ISREG(st.st_mode))
        return {};
    const auto length = static_cast<std::uintmax_t>(st.st_size);
    // recordLength 100 and 250 bytes: recordCount gives 2, so used is 200 and 50 bytes are
    // returned. With 260 bytes the 60-byte tail counts as a third record, used is 300, and nothing
    // is returned.
    const std::uintmax_t used =
        static_cast<std::uintmax_t>(recordCount(length, recordLength)) * recordLength;
    if (length <= used)
        return {};
    std::string bytes(length - used, '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pread(fd.get(), bytes.data() + done, bytes.size() - done,
                                  static_cast<off_t>(used + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            failOnFile("Cannot read", path);
        // The file has shrunk since fstat; the bytes already read are what is kept.
        if (n == 0)
            break;  // cut since it was measured: keep what is there
        done += static_cast<std::size_t>(n);
    }
    bytes.resize(done);
    return bytes;
}

std::string stamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32] = {};
    // Year, month and day, then hours, minutes and seconds, so side files of one data file sort by
    // time.
    std::strftime(text, sizeof text, "%Y-%m-%d-%H%M%S", &local);
    return text;
}

// Creates the side file under a name not yet taken; -1 with errno set when it cannot.
int createSideFile(const fs::path& data, fs::path& side)
{
    const std::string base = data.string() + ".tail-" + stamp();
    // O_EXCL makes open fail with EEXIST on a taken name, so an earlier side file is never
    // overwritten. Any other error ends the search at once.
    for (int n = 1; n < 1000; ++n) {
        side = n == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
        const int fd = ::open(side.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

void syncFolder(const fs::path& folder)
{
    // A data path with no folder part has an empty parent, which means the current folder.
    const OpenFd fd(
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0 || ::fsync(fd.get()) != 0)
        failOnFile("Cannot sync the folder", folder);
}

std::string message(const fs::path& data, std::size_t bytes, const fs::path& side)
{
    const std::string name = data.filename().string();
    // Both ledger files hold entries, so their message says "entry" rather than "record".
    const bool ledger =
        equalsIgnoreCase(name, files::kHistory) || equalsIgnoreCase(name, files::kHistoryOld);
    const std::string what = ledger ? "entry" : "record";
    if (bytes == 1)
        return name + " ended in 1 byte that is not a whole " + what + "; it has been kept in \"" +
               side.filename().string() + "\".";
    return name + " ended in " + std::to_string(bytes) + " bytes that are not a whole " + what +
           "; they have been kept in \"" + side.filename().string() + "\".";
}

}  // namespace

std::optional<KeptTail> keepPartialTail(const fs::path& folder, std::string_view name,
                                        std::size_t recordLength)
{
    // A length of zero gives no records to count after, so there is nothing to keep.
    if (recordLength == 0 || !fileExists(folder, name))
        return std::nullopt;
    const fs::path data = resolveFile(folder, name);
    const std::string bytes = uncountedBytes(data, recordLength);
    if (bytes.empty())
        return std::nullopt;
    KeptTail kept;
    kept.bytes = bytes.size();
    try {
        const OpenFd fd(createSideFile(data, kept.file));
        if (fd.get() < 0)
            failOnFile("Cannot create", kept.file.empty() ? data : kept.file);
        try {
            writeAll(fd.get(), bytes, kept.file);
            if (::fsync(fd.get()) != 0)
                failOnFile("Cannot sync", kept.file);
        } catch (...) {
            ::unlink(kept.file.c_str());
            throw;
        }
        // Without this the new directory entry may not survive a crash, even though its contents
        // were synced.
        syncFolder(data.parent_path());
    } catch (const StoreError& e) {
        throw StoreError("The last " + std::to_string(bytes.size()) + " bytes of " +
                         data.filename().string() +
                         " are not a whole record and could not be kept in a file of their own, "
                         "so nothing was changed: " +
                         e.what());
    }
    kept.message = message(data, bytes.size(), kept.file);
    return kept;
}

void keepPartialTail(const fs::path& folder, std::string_view name, std::size_t recordLength,
                     const Notice& tell)
{
    if (auto kept = keepPartialTail(folder, name, recordLength); kept && tell)
        tell(kept->message);
}

}  // namespace rw
