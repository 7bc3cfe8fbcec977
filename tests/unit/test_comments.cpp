// The keyed line-pair comment files and the clean-up of "comments.dat". Expected file
// contents are written out by hand.

#include <gtest/gtest.h>

#include "platform/scripted_prompter.h"
#include "properties/comments.h"
#include "store/data_files.h"
#include "store/record_file.h"
#include "store/records.h"
#include "temp_folder.h"

#include <string>
#include <vector>

namespace rw {
namespace {

// Every test here writes and reads this file directly through TempFolder, so expectations are on
// its exact bytes.
constexpr const char* kRental = files::kRentalComments;

// Each line gets CR LF after it, the last one included, and an empty list gives "". For example
// {"Elm", "x"} becomes "Elm\r\nx\r\n".
std::string crlf(const std::vector<std::string>& lines)
{
    std::string out;
    for (const auto& l : lines)
        out += l + "\r\n";
    return out;
}

// Trailing bytes outside 33..122 are cut, while leading spaces stay. In "abc}~ {\t" the tab, '{'
// (123), space, '~' (126) and '}' (125) all go, leaving "abc". Every byte of a multibyte character
// is above 122, so the whole character goes.
TEST(CommentText, StripsTrailingCharactersOutsideTheRange)
{
    struct Case {
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"", ""},
        {"ok.", "ok."},
        {"note\r\n\r\n  \n", "note"},
        {"abc}~ {\t", "abc"},
        {"Caf\xC3\xA9", "Caf"},           // é is beyond 122 and goes, whole
        {"a\xE2\x82\xAC\xC3\xA9 ", "a"},  // € and é
        {"z", "z"},                       // 122 stays
        {"!", "!"},                       // 33 stays
        {"  lead kept\n", "  lead kept"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(stripCommentEnd(c.in), c.out) << c.in;
}

// Cuts happen only at CR or LF, never at commas. Each piece is trimmed at both ends and blank
// pieces are dropped. So " a, b ,,\r\n\n c" gives "a, b ,," and "c", and whitespace-only text
// gives no pieces.
TEST(CommentText, CutsIntoPiecesAtLineEndsOnly)
{
    EXPECT_EQ(commentPieces(" a, b ,,\r\n\n c"), (std::vector<std::string>{"a, b ,,", "c"}));
    EXPECT_EQ(commentPieces("one line"), (std::vector<std::string>{"one line"}));
    EXPECT_EQ(commentPieces("  ,\n, "), (std::vector<std::string>{",", ","}));
    EXPECT_TRUE(commentPieces("  \r\n\t\n ").empty());
}

// saveComments returns the text to show, here equal to what was typed. Keys are trimmed, so "
// Harbour View " saved is found as "Harbour View". Quoting lets commas come back intact, and
// reading ends each line with "\n".
TEST(Comments, CommaTextComesBackExactlyAsTyped)
{
    const std::string texts[] = {
        "Roof fixed, gutters next",
        "Paid $1,200.00, on time",
        ",starts with a comma",
        "ends with a comma,",
        "a,,b , c",
        "Two lines, one comma\nand, another",
        "Caf\xC3\xA9, r\xC3\xA9par\xC3\xA9 le toit",
    };
    for (const auto& typed : texts) {
        // A fresh folder for each text keeps earlier pairs from joining the read-back.
        test::TempFolder dir;
        ScriptedPrompter prompter;
        EXPECT_EQ(saveComments(dir.path(), kRental, " Harbour View ", typed), typed);
        EXPECT_EQ(readComments(dir.path(), kRental, "Harbour View", prompter), typed + "\n")
            << typed;
        // A well-formed file never prompts.
        EXPECT_TRUE(prompter.asked.empty());
    }
    // Each line of a multi-line comment becomes its own key/value pair with its value quoted. The
    // second line's leading spaces are dropped.
    test::TempFolder dir;
    saveComments(dir.path(), kRental, "Elm", "Roof fixed, gutters next\n  second line");
    EXPECT_EQ(dir.read(kRental),
              crlf({"Elm", "\"Roof fixed, gutters next\"", "Elm", "\"second line\""}));
}

// A double quote on any line makes saveComments throw CommentRefused before the file is touched.
// commentRefusal returns nullptr when the text is allowed and the kQuoteInComment message
// otherwise.
TEST(Comments, ADoubleQuoteIsRefusedAndNothingIsWritten)
{
    test::TempFolder dir;
    const std::string before = crlf({"Oak", "\"old, oak\"", "Elm", "elm one"});
    dir.write(kRental, before);
    for (const std::string typed : {"6\" gutter", "\"quoted\"", "line one\nsays \"hi\""}) {
        try {
            saveComments(dir.path(), kRental, "Oak", typed);
            ADD_FAILURE() << "not refused: " << typed;
        } catch (const CommentRefused& e) {
            EXPECT_STREQ(e.what(), kQuoteInComment);
        }
        // The file is checked after every attempt, so no refused save leaves even a partial write.
        EXPECT_EQ(dir.read(kRental), before) << typed;
    }
    EXPECT_EQ(commentRefusal("no quote, here"), nullptr);
    EXPECT_STREQ(commentRefusal("a \" b"), kQuoteInComment);
}

TEST(Comments, TrailingBlankLinesAreNotSaved)
{
    test::TempFolder dir;
    // Trailing blank lines are cut from the shown text, while the inner empty line stays in it. No
    // pair is written for the empty line.
    const auto shown = saveComments(dir.path(), kRental, "Elm", "Paint\n\nFence\n\n   \n");
    EXPECT_EQ(shown, "Paint\n\nFence");
    EXPECT_EQ(dir.read(kRental), crlf({"Elm", "\"Paint\"", "Elm", "\"Fence\""}));
}

// The saved key's pairs go first and other keys' pairs follow in their old order, unchanged. Every
// old pair of the saved key goes, "Oak " too, since keys match after trimming.
TEST(Comments, SavingPutsTheThingFirstAndKeepsEveryOtherPair)
{
    test::TempFolder dir;
    // Other keys' pairs are copied as they are, quoted or not.
    dir.write(kRental, crlf({"Oak", "old oak", "Elm", "elm one", "Oak ", "older oak", "Pine",
                             "\"pine, one\""}));
    saveComments(dir.path(), kRental, "Oak", "new oak");
    EXPECT_EQ(dir.read(kRental),
              crlf({"Oak", "\"new oak\"", "Elm", "elm one", "Pine", "\"pine, one\""}));

    // No comments left: the thing has no entry at all, the others stay.
    saveComments(dir.path(), kRental, "Oak", "  \n");
    EXPECT_EQ(dir.read(kRental), crlf({"Elm", "elm one", "Pine", "\"pine, one\""}));
    ScriptedPrompter prompter;
    EXPECT_EQ(readComments(dir.path(), kRental, "Oak", prompter), "");
}

// Every pair whose trimmed key matches is read, in file order. A quoted value is one item with its
// commas. An unquoted value splits at commas into trimmed items, so "a, b" gives "a" and "b". An
// empty value adds nothing.
TEST(Comments, ReadingJoinsTheItemsOfEveryPairOfTheKey)
{
    test::TempFolder dir;
    dir.write(kRental, crlf({"Elm", "first", "Oak", "not mine", " Elm ", "\"quoted, kept\"", "Elm",
                             "a, b", "Elm", ""}));
    ScriptedPrompter prompter;
    EXPECT_EQ(readComments(dir.path(), kRental, "Elm", prompter), "first\nquoted, kept\na\nb\n");
}

// Reading a missing file creates it empty and returns "" without prompting.
TEST(Comments, AMissingFileIsCreatedEmpty)
{
    test::TempFolder dir;
    ScriptedPrompter prompter;
    EXPECT_EQ(readComments(dir.path(), kRental, "Elm", prompter), "");
    ASSERT_TRUE(dir.exists(kRental));
    EXPECT_EQ(dir.read(kRental), "");
}

TEST(Comments, NonAsciiTextRoundTrips)
{
    test::TempFolder dir;
    saveComments(dir.path(), kRental, "Elm", "R\xC3\xA9par\xC3\xA9 le toit");
    // The file holds the non-ASCII characters in a different byte form from the typed text, and
    // reading turns them back into exactly the typed bytes.
    EXPECT_EQ(dir.read(kRental), crlf({"Elm", "\"R\xE9par\xE9 le toit\""}));
    ScriptedPrompter prompter;
    EXPECT_EQ(readComments(dir.path(), kRental, "Elm", prompter), "R\xC3\xA9par\xC3\xA9 le toit\n");
}

// An odd line count leaves the last key without a value. Reading raises one critical OK/Cancel
// prompt yet still returns the complete pairs.
TEST(Comments, ATruncatedFileIsReportedAndItsPairsStillServe)
{
    test::TempFolder dir;
    dir.write(kRental, crlf({"Elm", "elm one", "Oak", "oak one", "Beta"}));
    ScriptedPrompter prompter({Answer::Ok});
    EXPECT_EQ(readComments(dir.path(), kRental, "Oak", prompter), "oak one\n");
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_EQ(prompter.asked[0].text,
              "There is a problem in Property Comments File. Click Ok until problem clears. "
              "Click \"Rental Details\" tab. Click \"Save\". If problem persists, contact Author.");
    EXPECT_EQ(prompter.asked[0].buttons, Buttons::OkCancel);
    EXPECT_EQ(prompter.asked[0].icon, Icon::Critical);

    // Saving passes over it silently and keeps every readable pair.
    saveComments(dir.path(), kRental, "Pine", "pine one");
    EXPECT_EQ(dir.read(kRental),
              crlf({"Pine", "\"pine one\"", "Elm", "elm one", "Oak", "oak one"}));
}

// ---- clean-up of comments.dat ----

void addProperty(const test::TempFolder& dir, const std::string& code)
{
    // Only the codes matter to the clean-up; the name just fills the record.
    auto p = PropertyRecord::blank();
    p.PropertyCode = code;
    p.PropertyName = "Name of " + code;
    TypedFile<PropertyRecord>(dir.path(), files::kProperty).append(p);
}

void addTenant(const test::TempFolder& dir, const std::string& code)
{
    TenantRecord t;
    t.TenantCode = code;
    TypedFile<TenantRecord>(dir.path(), files::kTenant).append(t);
}

// Pairs are kept only for codes in the property or tenant file, in property-file order and then
// tenant-file order. Each code's pairs keep their file order. "GONE" is dropped, and so is "t2",
// since codes match case-sensitively. T2's blank value is dropped too.
TEST(RemoveOldComments, KeepsTenantsOnFileAndDropsDeletedOnes)
{
    test::TempFolder dir;
    addProperty(dir, "P2");
    addProperty(dir, "P1");
    addTenant(dir, "T1");
    addTenant(dir, "T2");
    dir.write(files::kComments,
              crlf({"T1", "t1 note", "GONE", "deleted tenant", "P1", "p1 note", "T2", "  ", "P2",
                    "\"p2, quoted\"", "T1", "\"t1, second\"", "t2", "other case"}));
    removeOldComments(dir.path());
    EXPECT_EQ(dir.read(files::kComments), crlf({"P2", "\"p2, quoted\"", "P1", "p1 note", "T1",
                                                "t1 note", "T1", "\"t1, second\""}));
}

// P1 is in the property file twice and the tenant file once, yet its pair is written only once.
TEST(RemoveOldComments, ACodeHeldTwiceIsCopiedOnce)
{
    test::TempFolder dir;
    addProperty(dir, "P1");
    addProperty(dir, "P1");
    addTenant(dir, "P1");
    dir.write(files::kComments, crlf({"P1", "only once"}));
    removeOldComments(dir.path());
    EXPECT_EQ(dir.read(files::kComments), crlf({"P1", "only once"}));
}

TEST(RemoveOldComments, ATruncatedFileKeepsItsReadablePairs)
{
    test::TempFolder dir;
    addTenant(dir, "T1");
    addTenant(dir, "T2");
    // The trailing key with no value is dropped, while the complete pairs before it stay.
    dir.write(files::kComments, crlf({"T1", "kept", "T2", "kept too", "T1"}));
    removeOldComments(dir.path());
    EXPECT_EQ(dir.read(files::kComments), crlf({"T1", "kept", "T2", "kept too"}));
}

TEST(RemoveOldComments, NoFileNoChange)
{
    test::TempFolder dir;
    addTenant(dir, "T1");
    // With no comments file to clean, none is created.
    removeOldComments(dir.path());
    EXPECT_FALSE(dir.exists(files::kComments));
}

}  // namespace
}  // namespace rw
