// "Help.ini", the help viewer's topics, read from any text.
// Promises: no exception; levels within 0..kMaxHelpLevel; every contents line is the
// title after its indent; a search finds only topics whose text holds the word.

#include "fuzz/fuzz_support.h"
#include "guidepane/help_topics.h"

#include <algorithm>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view content = rw::fuzz::asText(data, size);
    const auto topics = rw::parseHelpTopics(content);
    for (const auto& topic : topics) {
        RW_FUZZ_CHECK(topic.level >= 0 && topic.level <= rw::kMaxHelpLevel);
        RW_FUZZ_CHECK(rw::contentsLine(topic).ends_with(topic.title));
    }
    // A word taken from the input itself: its first few bytes.
    const std::string_view word = content.substr(0, std::min<std::size_t>(content.size(), 4));
    std::size_t last = 0;
    bool first = true;
    for (const std::size_t at : rw::searchTopics(topics, word)) {
        RW_FUZZ_CHECK(at < topics.size());
        RW_FUZZ_CHECK(first || at > last);
        RW_FUZZ_CHECK(topics[at].text.find(word) != std::string::npos);
        first = false;
        last = at;
    }
    return 0;
}
