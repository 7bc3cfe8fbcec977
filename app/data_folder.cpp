/*
 * Decides which data folder a run works on and checks it before use, with no windows involved.
 * chooseStartFolder ranks the sources: the command line, then the current folder when it holds
 * data, then the last used folder. openDataFolder checks the folder in a fixed order: it exists,
 * it can be written, it can be locked, and its settings are not damaged. Each failed check fills
 * `refusal` and returns early; only a folder that passes every check is marked usable and gets the
 * lock. withRecentFolder keeps the recent list without duplicates, newest first.
 */
#include "app/data_folder.h"

#include "app/startup.h"
#include "store/data_files.h"
#include "store/file_names.h"

#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace rw {

namespace fs = std::filesystem;

namespace {

// A relative folder is taken against `current`; weakly_canonical resolves ".." and links in the
// part that exists, and on error the lexically normalised path is used instead.
fs::path absoluteFolder(const fs::path& folder, const fs::path& current)
{
    std::error_code ec;
    fs::path full = folder.is_absolute() ? folder : current / folder;
    fs::path normal = fs::weakly_canonical(full, ec);
    return (ec ? full.lexically_normal() : normal);
}

// "/x/y/" and "/x/y" are one folder.
std::string withoutTrailingSlash(std::string text)
{
    // A lone "/" is kept, since only sizes above 1 are trimmed.
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

}  // namespace

// Any one of the three files is enough.
bool holdsData(const fs::path& folder)
{
    return std::ranges::any_of(
        std::initializer_list<const char*>{files::kLandlord, files::kProperty,
                                           files::kPropertySample},
        [&](const char* name) { return fileExists(folder, name); });
}

// Example: no argument, a current folder without data and a last used "/gone" that is not a folder
// give FirstStart carrying "/gone", which is left as given rather than made absolute.
StartFolder chooseStartFolder(const std::optional<fs::path>& argument, const fs::path& current,
                              const fs::path& lastUsed)
{
    if (argument)
        return {FolderSource::Argument, absoluteFolder(*argument, current)};
    if (!current.empty() && holdsData(current))
        return {FolderSource::Current, absoluteFolder(current, current)};
    if (lastUsed.empty())
        return {FolderSource::FirstStart, {}};
    std::error_code ec;
    // An error while checking counts as "not a folder".
    if (fs::is_directory(lastUsed, ec))
        return {FolderSource::LastUsed, absoluteFolder(lastUsed, current)};
    return {FolderSource::FirstStart, lastUsed};
}

namespace {

std::optional<std::string> missingFolder(const fs::path& folder)
{
    const std::string quoted = "\"" + folder.string() + "\"";
    std::error_code ec;
    // When status fails, the result does not count as existing, so an unreadable path is reported
    // as missing.
    const fs::file_status status = fs::status(folder, ec);
    if (!fs::exists(status))
        return "The folder " + quoted + " does not exist.";
    if (!fs::is_directory(status))
        return quoted + " is not a folder.";
    return std::nullopt;
}

// The system's reason `folder` cannot be written, or nothing. Permissions alone do not tell
// (a read-only disk, root): a file is made and removed. One left by a run killed between the
// two is ours, and goes before the test; one that cannot go says the folder cannot be written.
std::optional<std::string> writeProblem(const fs::path& folder)
{
    const fs::path probe = folder / ".rentwick-write-test";
    if (::unlink(probe.c_str()) != 0 && errno != ENOENT)
        return std::strerror(errno);
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    // EEXIST means a probe appeared after the unlink above; the folder is then treated as writable
    // and that file is left alone.
    if (fd < 0 && errno != EEXIST)
        return std::strerror(errno);
    if (fd >= 0) {
        ::close(fd);
        ::unlink(probe.c_str());
    }
    return std::nullopt;
}

}  // namespace

std::string cannotBeWrittenMessage(const fs::path& folder, const std::string& reason)
{
    return "The data folder \"" + folder.string() + "\" cannot be written (" + reason + ").";
}

std::optional<std::string> folderProblem(const fs::path& folder)
{
    if (auto missing = missingFolder(folder))
        return missing;
    if (auto reason = writeProblem(folder))
        return cannotBeWrittenMessage(folder, *reason);
    return std::nullopt;
}

OpenedFolder openDataFolder(const fs::path& folder, FolderUse use)
{
    OpenedFolder opened;
    opened.folder = folder;
    if (auto missing = missingFolder(folder)) {
        opened.refusal = *missing;
        return opened;
    }
    if (auto reason = writeProblem(folder)) {
        // A run that changes the data is refused; a reader keeps the reason in notWritable and
        // continues to the lock.
        if (use == FolderUse::Change) {
            opened.refusal = cannotBeWrittenMessage(folder, *reason);
            return opened;
        }
        opened.notWritable = *reason;
    }
    LockAttempt lock = FolderLock::attempt(folder);
    // A folder in use is refused whatever the write check found.
    if (lock.inUse) {
        opened.refusal = "Rentwick is already running on the data in \"" + folder.string() +
                         "\".\n\nOnly one copy of the program may work on the same data at a "
                         "time.";
        return opened;
    }
    // A folder that cannot be written may be one that cannot be locked either (a read-only
    // network share): a reader goes on without, since it changes nothing.
    if (!lock.lock && opened.notWritable.empty()) {
        opened.refusal = "The data folder \"" + folder.string() + "\" cannot be locked (" +
                         lock.problem +
                         "), so Rentwick cannot make sure that no other copy works on it.";
        return opened;
    }
    // Damaged settings are checked only after the lock was taken, and this return does not hand
    // the lock on to `opened`.
    if (auto damaged = damagedSettingsMessage(folder)) {
        opened.refusal = *damaged;
        return opened;
    }
    // For a reader of a folder that cannot be written, this may be an empty lock.
    opened.lock = std::move(lock.lock);
    opened.usable = true;
    return opened;
}

// Example: recent {"/a/", "", "/b"} with "/a" becomes {"/a", "/b"}, because empty entries and any
// spelling of "/a" with trailing slashes are removed before it is put in front. The list is then
// cut to kRecentFolderCount.
std::vector<std::string> withRecentFolder(std::vector<std::string> recent,
                                          const std::string& folder)
{
    const std::string front = withoutTrailingSlash(folder);
    std::erase_if(recent, [&](const std::string& f) {
        return f.empty() || withoutTrailingSlash(f) == front;
    });
    recent.insert(recent.begin(), front);
    if (recent.size() > kRecentFolderCount)
        recent.resize(kRecentFolderCount);
    return recent;
}

}  // namespace rw
