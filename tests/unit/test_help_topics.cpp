// Guidepane's topics file: reading topics (well-formed and damaged), the contents lines, the
// case-sensitive search, where the file is found, and the shipped "Help.ini" itself.

#include <gtest/gtest.h>

#include "guidepane/help_topics.h"
#include "store/text_file.h"
#include "temp_folder.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace rw {
namespace {

const std::string kThreeTopics = "0,\"Starting\",\"Start the program, then choose a folder.\"\r\n"
                                 "1,\"Balance\",\"The balance is what is owed.\"\r\n"
                                 "2,\"Receipts\",\"A Balance goes down with each receipt.\"\r\n";

TEST(HelpTopics, ReadsTopicsInFileOrderWithQuotedCommasAndLineBreaks)
{
    const auto topics =
        parseHelpTopics(kThreeTopics + "0 , Plain title ,\"line one\r\nline two\"\r\n");
    ASSERT_EQ(topics.size(), 4U);
    EXPECT_EQ(topics[0].level, 0);
    EXPECT_EQ(topics[0].text, "Start the program, then choose a folder.");
    EXPECT_EQ(topics[1].level, 1);
    EXPECT_EQ(topics[2].title, "Receipts");
    EXPECT_EQ(topics[3].title, "Plain title");
    EXPECT_EQ(topics[3].text, "line one\r\nline two");
}

TEST(HelpTopics, DamagedFilesGiveWhatCanBeReadAndNoMore)
{
    struct Case {
        const char* name;
        std::string content;
        std::size_t topics;
        int firstLevel;
    };
    const std::vector<Case> cases = {
        {"topic cut short after its title", "1,\"A\",\"a\"\r\n2,\"B\"\r\n", 1, 1},
        {"level that is not a number", "x,\"A\",\"a\"\r\n", 1, 0},
        {"negative level", "-3,\"A\",\"a\"\r\n", 1, 0},
        {"huge level", "99999999999999999999,\"A\",\"a\"\r\n", 1, kMaxHelpLevel},
        {"quote never closed", "0,\"A\",\"runs to the end\r\n1,\"B\",\"b\"", 1, 0},
        {"empty file", "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto topics = parseHelpTopics(c.content);
        ASSERT_EQ(topics.size(), c.topics);
        if (!topics.empty()) {
            EXPECT_EQ(topics[0].level, c.firstLevel);
            EXPECT_LE(contentsLine(topics[0]).size(),
                      std::size_t{kMaxHelpLevel} * 3 + topics[0].title.size());
        }
    }
}

TEST(HelpTopics, ContentsLineIndentsThreeSpacesPerLevel)
{
    EXPECT_EQ(contentsLine({0, "Top", ""}), "Top");
    EXPECT_EQ(contentsLine({2, "Deep", ""}), "      Deep");
}

TEST(HelpTopics, SearchIsCaseSensitiveOverTextsOnly)
{
    std::vector<HelpTopic> topics = parseHelpTopics(kThreeTopics);
    topics.push_back({0, "Empty", ""});
    using Found = std::vector<std::size_t>;
    EXPECT_EQ(searchTopics(topics, "Balance"), Found({2}));
    EXPECT_EQ(searchTopics(topics, "balance"), Found({1}));
    // "Starting" is only a title.
    EXPECT_EQ(searchTopics(topics, "Starting"), Found());
    // An empty word lists every topic with text; the empty one is left out.
    EXPECT_EQ(searchTopics(topics, ""), Found({0, 1, 2}));
    // Taken as typed: a trailing space is part of the word.
    EXPECT_EQ(searchTopics(topics, "receipt "), Found());
}

TEST(HelpTopics, SearchListsEveryMatchBeyondFifty)
{
    std::string content;
    for (int i = 0; i < 120; ++i)
        content += "0,\"T" + std::to_string(i) + "\",\"rent\"\r\n";
    EXPECT_EQ(searchTopics(parseHelpTopics(content), "rent").size(), 120U);
}

TEST(HelpTopics, FileIsReadFromDiskAndDecoded)
{
    test::TempFolder folder;
    EXPECT_FALSE(readHelpFile(folder / "Help.ini").has_value());
    folder.write("Help.ini", "0,\"Caf\xE9\",\"\xA3 5\"\r\n");
    const auto topics = readHelpFile(folder / "Help.ini");
    ASSERT_TRUE(topics.has_value());
    ASSERT_EQ(topics->size(), 1U);
    EXPECT_EQ((*topics)[0].title, "Caf\xC3\xA9");
    EXPECT_EQ((*topics)[0].text, "\xC2\xA3 5");
}

TEST(HelpTopics, ShippedFileIsFoundBesideTheProgramThenInTheDataFolder)
{
    test::TempFolder folder;
    std::filesystem::create_directories(folder / "bin");
    std::filesystem::create_directories(folder / "share/rentwick");
    const std::filesystem::path data = "../share/rentwick";
    EXPECT_EQ(shippedFile(folder / "bin", "Help.ini", data), folder / "bin/Help.ini");
    folder.write("share/rentwick/Help.ini", "x");
    EXPECT_EQ(shippedFile(folder / "bin", "Help.ini", data),
              (folder / "share/rentwick/Help.ini").lexically_normal());
    folder.write("bin/Help.ini", "x");
    EXPECT_EQ(shippedFile(folder / "bin", "Help.ini", data), folder / "bin/Help.ini");
}

// The help shipped with the program: every value in place, and a topic for every window a
// user meets (a topic titled as the window, or as it followed by " (" and a note).
TEST(ShippedHelp, EveryScreenTitleHasATopic)
{
    const std::filesystem::path file = std::filesystem::path(RW_SAMPLES_DIR) / "../help/Help.ini";
    std::ifstream in(file, std::ios::binary);
    ASSERT_TRUE(in) << file;
    const std::string content(std::istreambuf_iterator<char>(in), {});
    const auto values = readDelimitedValues(content);
    ASSERT_EQ(values.size() % 3, 0U) << "a topic is cut short or a text holds a double quote";
    for (std::size_t i = 0; i < values.size(); i += 3) {
        SCOPED_TRACE(values[i + 1]);
        EXPECT_FALSE(values[i].empty());
        EXPECT_TRUE(std::all_of(values[i].begin(), values[i].end(),
                                [](char c) { return c >= '0' && c <= '2'; }))
            << "level " << values[i];
        EXPECT_GT(values[i + 2].size(), 80U) << "a topic without real text";
    }
    const auto topics = parseHelpTopics(content);

    const char* titles[] = {
        // The main window, its two captions, and the windows of the start and the end.
        "Edit Rental Properties", "View Properties", "Rentwick", "About Rentwick",
        // Tenants.
        "Tenants", "User Defined", "Sort Tenants",
        // Billing.
        "Select Process", "Billing Screen", "Processing Bills", "Updating Ledger",
        "Edit Global Message", "Global Message", "Individual Billing Message",
        // Ledger, receipts, expenses, reports.
        "Property History", "Sort", "Receipts", "Receipt", "Expenses", "Transactions",
        "Property Status Report",
        // Reminders: the list and the editor.
        "Data", "Edit",
        // Settings, passwords, backup, export, help.
        "Configuration", "Request Password", "PassWords", "Backup Data", "Restore Data",
        "Export Info", "Help"};
    for (const std::string title : titles) {
        const bool found = std::any_of(topics.begin(), topics.end(), [&](const HelpTopic& t) {
            return t.title == title || t.title.rfind(title + " (", 0) == 0;
        });
        EXPECT_TRUE(found) << "no topic for the window \"" << title << "\"";
    }
}

}  // namespace
}  // namespace rw
