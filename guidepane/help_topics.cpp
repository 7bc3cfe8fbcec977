/*
 * Turns the text of the help topics file into topics and serves lookups on them. readHelpFile
 * loads the whole file, decodes it from Windows-1252 and hands it to parseHelpTopics, which groups
 * the delimited values three at a time into level, title and text. contentsLine and searchTopics
 * then work on that list by position, and shippedFile picks which copy of a shipped file to open.
 */
#include "guidepane/help_topics.h"

#include "store/codec.h"
#include "store/text_file.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace rw {

namespace {

// The level as a whole number: leading digits (an optional sign first); anything else is 0.
int parseLevel(std::string_view value)
{
    // Leading blanks and tabs are skipped before the optional sign.
    std::size_t i = 0;
    while (i < value.size() && (value[i] == ' ' || value[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < value.size() && (value[i] == '-' || value[i] == '+')) {
        negative = value[i] == '-';
        ++i;
    }
    int level = 0;
    bool digits = false;
    for (; i < value.size() && std::isdigit(static_cast<unsigned char>(value[i])) != 0; ++i) {
        digits = true;
        // Once the level reaches kMaxHelpLevel, further digits are not added, so a long run of
        // digits cannot overflow. For example, "123" goes 1, then 12, stops there, and is cut to 8
        // below.
        if (level < kMaxHelpLevel)
            level = level * 10 + (value[i] - '0');
    }
    // A blank value, a sign with no digits, or any negative number such as "-3" gives 0.
    if (!digits || negative)
        return 0;
    return std::min(level, kMaxHelpLevel);
}

}  // namespace

std::vector<HelpTopic> parseHelpTopics(std::string_view content)
{
    const std::vector<std::string> values = readDelimitedValues(content);
    std::vector<HelpTopic> topics;
    topics.reserve(values.size() / 3);
    // The test i + 2 < size keeps only complete triples. With 7 values, topics come from values
    // 0..2 and 3..5, and the seventh value is dropped.
    for (std::size_t i = 0; i + 2 < values.size(); i += 3)
        topics.push_back(HelpTopic{parseLevel(values[i]), values[i + 1], values[i + 2]});
    return topics;
}

std::optional<std::vector<HelpTopic>> readHelpFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // Only a hard read error rejects the file; an empty file still goes on to parse as no topics.
    if (in.bad())
        return std::nullopt;
    return parseHelpTopics(cp1252ToUtf8(bytes.str()));
}

std::string contentsLine(const HelpTopic& topic)
{
    const int level = std::clamp(topic.level, 0, kMaxHelpLevel);
    return std::string(static_cast<std::size_t>(level) * 3, ' ') + topic.title;
}

std::vector<std::size_t> searchTopics(const std::vector<HelpTopic>& topics, std::string_view word)
{
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < topics.size(); ++i) {
        const std::string& text = topics[i].text;
        const bool match = word.empty() ? !text.empty() : text.find(word) != std::string::npos;
        if (match)
            found.push_back(i);
    }
    return found;
}

std::filesystem::path shippedFile(const std::filesystem::path& programFolder,
                                  const std::filesystem::path& name,
                                  const std::filesystem::path& dataFolder)
{
    std::filesystem::path beside = programFolder / name;
    std::filesystem::path installed = (programFolder / dataFolder / name).lexically_normal();
    std::error_code ec;
    // The error_code form makes a path that cannot be checked count as absent instead of throwing.
    if (std::filesystem::exists(beside, ec))
        return beside;
    if (std::filesystem::exists(installed, ec))
        return installed;
    return beside;
}

}  // namespace rw
