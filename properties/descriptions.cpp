/*
 * Reads and rewrites the list of one-time charge descriptions kept one entry per line in the data
 * folder. ensureDescriptions creates the file when it is missing and returns its line count, which
 * the session keeps as DescriptionCount. oneTimeChargeEntries checks that count before it fills
 * the combos. saveDescriptions merges the three combo texts into the list, sorts it, rewrites the
 * whole file and sets the count again.
 */
#include "properties/descriptions.h"

#include "store/codec.h"
#include "store/data_files.h"
#include "store/file_names.h"
#include "store/text.h"
#include "store/text_file.h"

#include <algorithm>

namespace rw {

std::vector<std::string> descriptionArray(const std::filesystem::path& folder)
{
    auto lines = readLines(resolveFile(folder, files::kDescriptions));
    // When readLines gives no value, the result is an empty list, not an error.
    return lines ? std::move(*lines) : std::vector<std::string>{};
}

std::int32_t ensureDescriptions(const std::filesystem::path& folder)
{
    const auto path = resolveFile(folder, files::kDescriptions);
    auto lines = readLines(path);
    if (!lines) {
        writeLines(path, {});
        lines.emplace();
    }
    return static_cast<std::int32_t>(lines->size());
}

std::optional<std::vector<std::string>> oneTimeChargeEntries(const Session& session)
{
    if (session.DescriptionCount == 0)
        return std::nullopt;
    std::vector<std::string> entries;
    for (const auto& entry : descriptionArray(session.folder))
        entries.push_back(rightCut(entry, kOneTimeComboWidth));
    return entries;
}

void sortDescriptions(std::vector<std::string>& entries)
{
    std::stable_sort(entries.begin(), entries.end(),
                     [](const std::string& a, const std::string& b) {
                         // Entries compare by their converted single-byte text, so the order
                         // follows the stored character codes rather than the UTF-8 byte
                         // sequences.
                         return utf8ToCp1252(a) < utf8ToCp1252(b);
                     });
}

std::vector<std::string> saveDescriptions(Session& session,
                                          const std::array<std::string, 3>& comboTexts)
{
    auto entries = descriptionArray(session.folder);
    for (const auto& text : comboTexts) {
        // Only an exact match counts. Each text is checked against the growing list, so two equal
        // combo texts add one entry.
        if (std::find(entries.begin(), entries.end(), text) == entries.end())
            entries.push_back(text);
    }
    sortDescriptions(entries);
    // The new entries go straight into the one rewrite; appending them first as well
    // would leave the same file.
    writeLines(resolveFile(session.folder, files::kDescriptions), entries);
    session.DescriptionCount = static_cast<std::int32_t>(entries.size());
    return entries;
}

}  // namespace rw
