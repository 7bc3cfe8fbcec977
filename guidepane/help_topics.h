#pragma once
// The help topics file "Help.ini" of Guidepane: a sequence of topics, each three delimited
// values in order (level, title, text), read as a comma-delimited reader takes them. The
// file is read afresh for every lookup; nothing here keeps it.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rw {

inline constexpr const char* kHelpFileName = "Help.ini";
inline constexpr const char* kNoHelpData = "No Data on File";
// A level past this indents no further: a stray huge number must not build a huge line.
inline constexpr int kMaxHelpLevel = 8;

struct HelpTopic {
    int level = 0;
    std::string title;
    std::string text;
};

// The topics of a file's text in file order (UTF-8 in, UTF-8 out). A topic cut short at the
// end is left out; a level that is not a whole number counts as 0; levels are kept within
// 0..kMaxHelpLevel.
std::vector<HelpTopic> parseHelpTopics(std::string_view content);

// The topics of the file (decoded from Windows-1252); empty optional when it does not exist
// or cannot be read.
std::optional<std::vector<HelpTopic>> readHelpFile(const std::filesystem::path& path);

// The contents line of a topic: three spaces per level, then the title.
std::string contentsLine(const HelpTopic& topic);

// The positions (0-based, file order) of the topics whose text holds `word` exactly as given
// (case-sensitive, titles not searched). An empty word finds every topic with text.
std::vector<std::size_t> searchTopics(const std::vector<HelpTopic>& topics, std::string_view word);

// Where a program in `programFolder` finds one of the files shipped with it (`name` may hold
// sub-folders): beside the program (a build tree), else in the installed data folder
// `dataFolder`, given relative to the program's folder (as "../share/rentwick"). The first
// that exists; the one beside the program when neither does.
std::filesystem::path shippedFile(const std::filesystem::path& programFolder,
                                  const std::filesystem::path& name,
                                  const std::filesystem::path& dataFolder);

}  // namespace rw
