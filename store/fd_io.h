#pragma once
// Whole reads and writes at an offset on an open descriptor, for the record files. Failures
// throw StoreError naming the file and the system's reason.

#include <sys/types.h>
#include <filesystem>
#include <string>
#include <string_view>

namespace rw {

// Throws StoreError: `what` "path": the reason errno gives.
[[noreturn]] void failOnFile(const std::string& what, const std::filesystem::path& p);

// Writes all of `bytes` at `offset`.
void writeAllAt(int fd, std::string_view bytes, off_t offset, const std::filesystem::path& p);

}  // namespace rw
