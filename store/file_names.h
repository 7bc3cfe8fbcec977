#pragma once
// Data file names are matched without regard to case: an existing file of any spelling
// is used; a file that does not exist yet gets the canonical spelling.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace rw {

namespace fs = std::filesystem;

// The path of file `name` in `folder`: the existing entry whose name equals `name`
// ignoring case (the exact spelling first), else folder / name.
fs::path resolveFile(const fs::path& folder, std::string_view name);
bool fileExists(const fs::path& folder, std::string_view name);
// The exact-case entry of `name`, if any; used where a rename to the canonical
// spelling matters (the ledger's "history.dat").
bool existsWithExactName(const fs::path& folder, std::string_view name);

// Regular files of `folder` whose names end in `suffix` (ignoring case), sorted by name.
std::vector<fs::path> filesEndingWith(const fs::path& folder, std::string_view suffix);

// Removes the file of any spelling; true when one was removed. Errors are ignored.
bool removeFile(const fs::path& folder, std::string_view name);

}  // namespace rw
