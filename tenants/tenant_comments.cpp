#include "tenants/tenant_comments.h"

#include "properties/comments.h"
#include "store/data_files.h"
#include "store/file_names.h"
#include "store/text.h"
#include "store/text_file.h"

#include <vector>

namespace rw {

std::string showTenantComments(const Session& s, const std::string& code, Prompter& prompter)
{
    if (trim(code).empty())
        return {};
    return readComments(s.folder, files::kComments, code, prompter);
}

void saveTenantComments(const Session& s, const std::string& code, const std::string& boxText)
{
    const std::string key = trim(code);
    if (key.empty())
        return;
    std::vector<std::string> lines = commentLines(key, trim(boxText));
    // Read before writing: a file that cannot be read throws before anything is written.
    const CommentFile old = readCommentPairs(s.folder, files::kComments);
    for (const auto& pair : old.pairs) {
        if (trim(pair.key) == key)
            continue;
        lines.push_back(pair.key);
        lines.push_back(pair.text);
    }
    if (old.truncated) {
        // The line without a partner may be another tenant's text that lost its key line;
        // it is kept, made a whole pair again.
        const auto all = readLines(resolveFile(s.folder, files::kComments));
        if (all && !all->empty() && trim(all->back()) != key) {
            lines.push_back(all->back());
            lines.emplace_back();
        }
    }
    writeLines(resolveFile(s.folder, files::kComments), lines);
}

}  // namespace rw
