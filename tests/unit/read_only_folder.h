#pragma once
// A data folder that one child process cannot write, as users meet one: mounted read-only (a
// read-only disk or share, where root cannot write either) or, where the tests may not mount,
// a folder without write permission seen by a user who does not own it. The folder itself is
// not changed for the test's own process, which may hold the folder lock on it meanwhile.

#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <utility>

namespace rw::test {

// The exit status of a child that could make the folder read-only in neither way.
inline constexpr int kCannotMakeReadOnly = 77;

// In the parent, while the child runs: the folder (a temporary folder, in a folder open to
// all) without write permission; given back afterwards, so that it can be removed.
class WithoutWritePermission {
public:
    explicit WithoutWritePermission(std::filesystem::path folder) : m_folder(std::move(folder))
    {
        ::chmod(m_folder.c_str(), 0555);
    }
    ~WithoutWritePermission() { ::chmod(m_folder.c_str(), 0755); }
    WithoutWritePermission(const WithoutWritePermission&) = delete;
    WithoutWritePermission& operator=(const WithoutWritePermission&) = delete;

private:
    std::filesystem::path m_folder;
};

// In the child, between fork and exec (system calls only): `folder` read-only for this process
// from now on, and the current folder moved onto the read-only view of it. False when neither
// way is permitted.
inline bool makeReadOnlyHere(const char* folder)
{
    const bool mounted =
        ::unshare(CLONE_NEWNS) == 0 &&
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
        ::mount(folder, folder, nullptr, MS_BIND, nullptr) == 0 &&
        ::mount(nullptr, folder, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
    if (!mounted) {
        constexpr uid_t kNobody = 65534;
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            return false;
    }
    return ::chdir(folder) == 0 && ::access(folder, W_OK) != 0;
}

}  // namespace rw::test
