#include "properties/comments.h"

#include "store/data_files.h"
#include "store/file_names.h"
#include "store/record_file.h"
#include "store/records.h"
#include "store/text.h"
#include "store/text_file.h"

#include <set>

namespace rw {

// The scratch files of earlier versions ("commentsshort", "RentalComments.tmp",
// "comments.tmp") are not used: the pieces are cut in memory and writeLines replaces the
// file through its own temporary file.

CommentFile readCommentPairs(const std::filesystem::path& folder, std::string_view fileName)
{
    CommentFile file;
    const auto lines = readLines(resolveFile(folder, fileName));
    if (!lines)
        return file;
    const std::size_t n = lines->size();
    for (std::size_t i = 0; i + 1 < n; i += 2)
        file.pairs.push_back({(*lines)[i], (*lines)[i + 1]});
    file.truncated = n % 2 != 0;
    return file;
}

std::string readComments(const std::filesystem::path& folder, std::string_view fileName,
                         std::string_view key, Prompter& prompter)
{
    const auto path = resolveFile(folder, fileName);
    if (!std::filesystem::exists(path))
        writeLines(path, {});
    const CommentFile file = readCommentPairs(folder, fileName);
    if (file.truncated)
        prompter.ask(kCommentsFileProblem, Buttons::OkCancel, Icon::Critical, kProgramTitle);
    const std::string wanted = trim(key);
    std::string shown;
    for (const auto& pair : file.pairs) {
        if (trim(pair.key) != wanted)
            continue;
        for (const auto& item : readDelimitedValues(pair.text))
            shown += item + "\n";
    }
    return shown;
}

std::string stripCommentEnd(std::string_view text)
{
    // Byte by byte is the same as character by character here: every byte of a non-ASCII
    // character is above 122, so a character is either kept whole or removed whole.
    std::size_t end = text.size();
    while (end > 0) {
        const auto c = static_cast<unsigned char>(text[end - 1]);
        if (c >= 33 && c <= 122)
            break;
        --end;
    }
    return std::string(text.substr(0, end));
}

const char* commentRefusal(std::string_view text)
{
    return text.find('"') == std::string_view::npos ? nullptr : kQuoteInComment;
}

std::vector<std::string> commentPieces(std::string_view text)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t stop = text.find_first_of("\r\n", start);
        const std::size_t end = stop == std::string_view::npos ? text.size() : stop;
        std::string piece = trim(text.substr(start, end - start));
        if (!piece.empty())
            pieces.push_back(std::move(piece));
        start = end + 1;
    }
    return pieces;
}

std::vector<std::string> commentLines(std::string_view key, std::string_view text)
{
    if (commentRefusal(text))
        throw CommentRefused();
    const std::string k = trim(key);
    std::vector<std::string> lines;
    for (const auto& piece : commentPieces(text)) {
        lines.push_back(k);
        // Quoted, the item reader takes the whole line as one item, commas included.
        lines.push_back('"' + piece + '"');
    }
    return lines;
}

std::string saveComments(const std::filesystem::path& folder, std::string_view fileName,
                         std::string_view key, std::string_view boxText)
{
    const std::string stripped = stripCommentEnd(boxText);
    const std::string wanted = trim(key);
    std::vector<std::string> lines = commentLines(wanted, trim(stripped));
    // Read before writing: a failed read throws before anything is written.
    const CommentFile old = readCommentPairs(folder, fileName);
    for (const auto& pair : old.pairs) {
        if (trim(pair.key) == wanted)
            continue;
        lines.push_back(pair.key);
        lines.push_back(pair.text);
    }
    writeLines(resolveFile(folder, fileName), lines);
    return stripped;
}

void removeOldComments(const std::filesystem::path& folder)
{
    if (!fileExists(folder, files::kComments))
        return;
    const CommentFile old = readCommentPairs(folder, files::kComments);
    const auto properties = TypedFile<PropertyRecord>(folder, files::kProperty).readAll();
    const auto tenants = TypedFile<TenantRecord>(folder, files::kTenant).readAll();

    std::vector<std::string> keys;
    for (const auto& p : properties)
        keys.push_back(trim(p.PropertyCode));
    for (const auto& t : tenants)
        keys.push_back(trim(t.TenantCode));

    // A key is taken once, so a code held twice does not copy its comments twice; the blank
    // record of a property being added has no key.
    std::set<std::string> done;
    std::vector<std::string> lines;
    for (const auto& key : keys) {
        if (key.empty() || !done.insert(key).second)
            continue;
        for (const auto& pair : old.pairs) {
            if (trim(pair.key) == key && !trim(pair.text).empty()) {
                lines.push_back(pair.key);
                lines.push_back(pair.text);
            }
        }
    }

    std::vector<std::string> before;
    for (const auto& pair : old.pairs) {
        before.push_back(pair.key);
        before.push_back(pair.text);
    }
    if (lines != before || old.truncated)
        writeLines(resolveFile(folder, files::kComments), lines);
}

}  // namespace rw
