#pragma once
// Whole-file rewrites: the new content goes to a temporary file in the same folder,
// which is flushed and synced, then renamed over the target, and the folder is synced.
// The target is never deleted first, so a crash at any point leaves the old file or the
// new one whole. Throws StoreError on failure (the target is then unchanged).

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace rw {

enum class RewriteStep { TempCreated, TempWritten, TempSynced, Renamed };

// Called after each step; a test makes it throw to stand for a crash at that point.
using RewriteProbe = std::function<void(RewriteStep)>;

// The mkstemp pattern of a temporary file beside `target`: "<target>.rwtmp-XXXXXX", or,
// hidden, "<folder>/.<name>.rwtmp-XXXXXX" (a PDF the user should not see half made).
std::string temporaryPattern(const std::filesystem::path& target, bool hidden = false);

// True when `name` is what temporaryPattern gives for a file named `target` (ignoring case):
// the target's name, ".rwtmp-" and six letters or digits, as mkstemp fills them in.
bool isTemporaryOf(std::string_view name, std::string_view target);

void replaceFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                           const RewriteProbe& probe = {});

// As replaceFileAtomically, and the file as it was stays under the name `keep` (replaced
// if it exists): a second name of the old file where the file system allows, else a copy.
// `keep` is changed only after the new content is safely on disk.
void replaceFileKeepingOld(const std::filesystem::path& target, std::string_view bytes,
                           const std::filesystem::path& keep);

// The whole content of a file; StoreError when it exists but cannot be read.
// A missing file reads as empty.
std::string readWholeFile(const std::filesystem::path& path);

// Copies a file byte for byte over `to` through a temporary file (backup and restore).
void copyFileAtomically(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace rw
