/*
 * Checks the UTF-8 text helpers from store/text.h by running tables of cases through each one:
 * character counting, trimming, fixed-width cuts and padding, one-based middle cuts, and
 * ASCII-only case folding and comparison. Widths, starts and counts are all in characters, so most
 * cases use multi-byte text to show that a byte count would give a different answer. Each failing
 * expectation streams the input, and for the cut helpers also the function name and width, so the
 * failing row can be found in its table.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/text.h"

namespace {

// Malformed input still counts: a stray continuation byte and a cut-short sequence are one
// character each, so no byte is dropped from the count.
TEST(Text, CharCountCountsCharactersNotBytes)
{
    struct Case {
        std::string text;
        std::size_t expected;
    };
    // The literal before "a" is split because a \x escape keeps taking hex digits, and 'a' is one,
    // so "\xE2\x82a" would read as a single escape. That row gives 2: the cut sequence ends where
    // 'a' cannot continue it, then 'a' counts. The last row likewise counts a lone lead byte as 1
    // and the whole é after it as 1.
    const std::vector<Case> cases = {
        {"", 0},
        {"abc", 3},
        {"\xC3\xA9", 1},                               // é
        {"a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", 4},  // aé€ and an emoji
        {"\x80", 1},                                   // stray continuation byte
        {"\xE2\x82", 1},                               // sequence cut short
        {"\xE2\x82"
         "a",
         2},
        {"\xC3"
         "\xC3\xA9",
         2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rw::charCount(c.text), c.expected) << c.text;
}

// Trimming takes spaces and tabs off the chosen ends only. The no-break space in the last row is
// whitespace outside ASCII and is kept by all three functions.
TEST(Text, Trims)
{
    struct Case {
        std::string text;
        std::string both;
        std::string left;
        std::string right;
    };
    const std::vector<Case> cases = {
        {"", "", "", ""},
        {"   ", "", "", ""},
        {"  a b \t", "a b", "a b \t", "  a b"},
        {"\t x\t ", "x", "x\t ", "\t x"},
        {"no", "no", "no", "no"},
        {"\xC2\xA0"
         "a",
         "\xC2\xA0"
         "a",
         "\xC2\xA0"
         "a",
         "\xC2\xA0"
         "a"},  // no-break space stays
    };
    // The quotes around the input make leading and trailing blanks visible in a failure message.
    for (const auto& c : cases) {
        EXPECT_EQ(rw::trim(c.text), c.both) << "'" << c.text << "'";
        EXPECT_EQ(rw::trimLeft(c.text), c.left) << "'" << c.text << "'";
        EXPECT_EQ(rw::trimRight(c.text), c.right) << "'" << c.text << "'";
    }
}

// Every helper takes a width in characters, so a cut lands between characters: héllo cut to 2 from
// the left keeps h and both bytes of é. The Fn pointer type lets all four functions share one
// table, which needs their common (string_view, size_t) signature.
TEST(Text, FixedWidthCutsNeverSplitACharacter)
{
    using Fn = std::string (*)(std::string_view, std::size_t);
    struct Case {
        const char* name;
        Fn fn;
        std::string text;
        std::size_t width;
        std::string expected;
    };
    const std::string hello = "h\xC3\xA9llo";  // héllo
    const std::string euro = "\xE2\x82\xAC";
    // padRight pads with spaces or cuts on the right to exactly the width; alignRight pads on the
    // left or keeps the rightmost characters, so "a€b" at width 2 gives €b and "12345" at 3 gives
    // 345. Width 0 gives an empty string in each row that tries it.
    const std::vector<Case> cases = {
        {"leftCut", rw::leftCut, hello, 2, "h\xC3\xA9"},
        {"leftCut", rw::leftCut, hello, 1, "h"},
        {"leftCut", rw::leftCut, "ab", 5, "ab"},
        {"leftCut", rw::leftCut, "ab", 0, ""},
        {"rightCut", rw::rightCut, hello, 4, "\xC3\xA9llo"},
        {"rightCut", rw::rightCut, hello, 3, "llo"},
        {"rightCut", rw::rightCut, euro + "uro", 10, euro + "uro"},
        {"rightCut", rw::rightCut, "ab", 0, ""},
        {"padRight", rw::padRight, "\xC3\xA9", 3, "\xC3\xA9  "},
        {"padRight", rw::padRight, "abcdef", 3, "abc"},
        {"padRight", rw::padRight, "", 2, "  "},
        {"padRight", rw::padRight, euro + euro + euro, 2, euro + euro},
        {"padRight", rw::padRight, "abc", 3, "abc"},
        {"alignRight", rw::alignRight, "5", 3, "  5"},
        {"alignRight", rw::alignRight, "12345", 3, "345"},
        {"alignRight", rw::alignRight, euro, 3, "  " + euro},
        {"alignRight", rw::alignRight, "a" + euro + "b", 2, euro + "b"},
        {"alignRight", rw::alignRight, "", 2, "  "},
        {"alignRight", rw::alignRight, "ab", 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.fn(c.text, c.width), c.expected)
            << c.name << "('" << c.text << "', " << c.width << ")";
    EXPECT_EQ(rw::spaces(3), "   ");
    EXPECT_EQ(rw::spaces(0), "");
}

// Start counts characters from 1, and 0 behaves like 1, as "abc" from 0 for 2 gives "ab". In the
// five-character héllo, start 5 with count 10 gives "o"; start 6 is past the end and gives empty,
// as does a count of 0.
TEST(Text, MidCutTakesCharactersFromAOneBasedStart)
{
    struct Case {
        std::string text;
        std::size_t start;
        std::size_t count;
        std::string expected;
    };
    const std::string hello = "h\xC3\xA9llo";
    // npos as the count takes everything to the end.
    constexpr auto kAll = std::string_view::npos;
    const std::vector<Case> cases = {
        {hello, 2, 2, "\xC3\xA9l"}, {hello, 3, kAll, "llo"}, {hello, 1, kAll, hello},
        {hello, 5, 10, "o"},        {hello, 6, 1, ""},       {hello, 2, 0, ""},
        {"abc", 0, 2, "ab"},        {"", 1, 3, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rw::midCut(c.text, c.start, c.count), c.expected)
            << "'" << c.text << "' from " << c.start << " count " << c.count;
}

// Only ASCII letters change case: the bytes of é and À pass through, '[' after 'Z' stays, and é
// against É compares unequal. '@' and '`' differ by the same 0x20 as a letter pair, so "a@" and
// "A`" must still compare unequal. An empty second string is both a prefix and a suffix of
// anything.
TEST(Text, AsciiCaseFolding)
{
    EXPECT_EQ(rw::toUpperAscii("abz \xC3\xA9 09_"), "ABZ \xC3\xA9 09_");
    EXPECT_EQ(rw::toLowerAscii("ABZ \xC3\x80 @["), "abz \xC3\x80 @[");

    struct Case {
        std::string a;
        std::string b;
        bool equal;
        bool starts;
        bool ends;
    };
    const std::vector<Case> cases = {
        {"History.DAT", "history.dat", true, true, true},
        {"LandLord.dat", "landlord", false, true, false},
        {"Photo.JPG", ".jpg", false, false, true},
        {"a.jpg", ".jpeg", false, false, false},
        {"ab", "abc", false, false, false},
        {"abc", "", false, true, true},
        {"", "", true, true, true},
        {"\xC3\xA9", "\xC3\x89", false, false, false},  // é and É: ASCII only
        {"a@", "A`", false, false, false},              // neighbours of the letters
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rw::equalsIgnoreCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
        EXPECT_EQ(rw::startsWithIgnoreCase(c.a, c.b), c.starts) << c.a << " / " << c.b;
        EXPECT_EQ(rw::endsWithIgnoreCase(c.a, c.b), c.ends) << c.a << " / " << c.b;
    }
}

}  // namespace
