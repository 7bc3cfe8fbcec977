#pragma once
// Shared pieces of the fuzz targets: a scratch folder made once per process for the readers
// that take a path, and a check that stops the run (libFuzzer then keeps the input).

#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace rw::fuzz {

// A promise of the reader broken: report it and abort, so the input is saved as a crash.
[[noreturn]] inline void fail(const char* what, const char* file, int line)
{
    std::fprintf(stderr, "%s:%d: broken promise: %s\n", file, line, what);
    std::abort();
}

// An empty folder of this process (removed at exit).
inline const std::filesystem::path& scratchFolder()
{
    static const std::filesystem::path folder = [] {
        // Memory-backed when the system has it: the writers sync every file they replace.
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        std::string pattern = (base / "rw-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            fail("cannot make a scratch folder", __FILE__, __LINE__);
        std::filesystem::path made(pattern);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(scratchFolder(), ec);
        });
        return made;
    }();
    return folder;
}

// Empties the scratch folder and returns it.
inline const std::filesystem::path& freshFolder()
{
    const auto& folder = scratchFolder();
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::filesystem::remove_all(entry.path());
    }
    return folder;
}

inline void writeFile(const std::filesystem::path& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        fail("cannot write a scratch file", __FILE__, __LINE__);
}

inline std::string_view asText(const std::uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace rw::fuzz

#define RW_FUZZ_CHECK(cond)                              \
    do {                                                 \
        if (!(cond))                                     \
            ::rw::fuzz::fail(#cond, __FILE__, __LINE__); \
    } while (false)
