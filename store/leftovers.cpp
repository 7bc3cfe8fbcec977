/*
 * Finds, by name alone, the temporaries a killed run leaves in the data folder and unlinks them:
 * plain files named as a data file's rewrite temporary or as a hidden PDF temporary. All names are
 * gathered before any is removed, and only those actually unlinked are returned.
 */
#include "store/leftovers.h"

#include "store/atomic_file.h"
#include "store/data_files.h"
#include "store/text.h"

#include <unistd.h>
#include <algorithm>
#include <string_view>
#include <system_error>

namespace rw {

namespace fs = std::filesystem;

namespace {

bool rewriteTemporary(std::string_view name)
{
    return std::ranges::any_of(files::kAll,
                               [&](const char* data) { return isTemporaryOf(name, data); });
}

// ".<name>.pdf.rwtmp-XXXXXX": the PDF writer's own temporary beside its target.
bool printTemporary(std::string_view name)
{
    constexpr std::string_view kPdf = ".pdf";
    constexpr std::size_t kFilled = 13;  // ".rwtmp-XXXXXX"
    // The shortest match still needs a name before ".pdf": for ".bills.pdf.rwtmp-a1B2c3" (23
    // bytes), dropping the dot and the 13-byte suffix leaves target "bills.pdf".
    if (name.size() <= 1 + kPdf.size() + kFilled || name.front() != '.')
        return false;
    const std::string_view target = name.substr(1, name.size() - 1 - kFilled);
    return endsWithIgnoreCase(target, kPdf) && isTemporaryOf(name.substr(1), target);
}

}  // namespace

std::vector<std::string> removeKilledRunLeftovers(const fs::path& folder)
{
    std::vector<std::string> removed;
    std::error_code ec;
    // A listing error ends the loop quietly; the names found so far are still removed.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        // mkstemp makes plain files: a folder or link of such a name is not ours.
        if (!it->is_regular_file(typeError) || it->is_symlink(typeError))
            continue;
        const std::string name = it->path().filename().string();
        if (rewriteTemporary(name) || printTemporary(name))
            removed.push_back(name);
    }
    // Unlinking waits until the listing is done, so the folder does not change while it is
    // iterated; a name whose unlink fails is dropped from the result.
    std::erase_if(removed,
                  [&](const std::string& name) { return ::unlink((folder / name).c_str()) != 0; });
    std::ranges::sort(removed);
    return removed;
}

}  // namespace rw
