/*
 * Data file names in a folder are matched without regard to case: an exact spelling wins, else the
 * first case-insensitive match in sorted order, else folder / name for a new file. The existence
 * check and removal go through that match, while the exact-name check and the suffix listing scan
 * the folder directly. Directory errors are not reported; they end a scan early.
 */
#include "store/file_names.h"

#include "store/text.h"

#include <algorithm>
#include <system_error>

namespace rw {

fs::path resolveFile(const fs::path& folder, std::string_view name)
{
    std::error_code ec;
    const fs::path exact = folder / fs::path(std::string(name));
    if (fs::exists(exact, ec))
        return exact;
    std::vector<fs::path> matches;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (equalsIgnoreCase(it->path().filename().string(), name))
            matches.push_back(it->path());
    }
    if (matches.empty())
        return exact;
    // Several spellings give a stable choice: "A.dat" sorts before "a.dat", so it is the one
    // picked.
    std::sort(matches.begin(), matches.end());
    return matches.front();
}

bool fileExists(const fs::path& folder, std::string_view name)
{
    std::error_code ec;
    return fs::exists(resolveFile(folder, name), ec);
}

bool existsWithExactName(const fs::path& folder, std::string_view name)
{
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().filename().string() == name)
            return true;
    }
    return false;
}

std::vector<fs::path> filesEndingWith(const fs::path& folder, std::string_view suffix)
{
    std::vector<fs::path> out;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // An entry whose type cannot be read is skipped rather than ending the scan.
        std::error_code fec;
        if (it->is_regular_file(fec) && endsWithIgnoreCase(it->path().filename().string(), suffix))
            out.push_back(it->path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

bool removeFile(const fs::path& folder, std::string_view name)
{
    std::error_code ec;
    const fs::path p = resolveFile(folder, name);
    // With no match, p is folder / name, which is absent, so this returns false.
    return fs::remove(p, ec);
}

}  // namespace rw
