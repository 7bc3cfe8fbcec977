#pragma once
// Comment files of keyed line pairs: "RentalComments.dat" (keyed by the trimmed property
// name) and "comments.dat" (keyed by the trimmed tenant code; older data also holds
// property codes). Each pair is a key line and one line of comment text.
// Each text line holds one line of the comment between double quotes, so that a comma in
// it stays part of it; files of earlier versions hold unquoted text lines, read item by
// item as before.
// Errors: StoreError from the store is passed up; nothing is written after a failed read.
// A comment that cannot be stored is refused with CommentRefused, before anything is written.

#include "platform/prompter.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace rw {

inline constexpr const char* kCommentsFileProblem =
    "There is a problem in Property Comments File. Click Ok until problem clears. Click "
    "\"Rental Details\" tab. Click \"Save\". If problem persists, contact Author.";

inline constexpr const char* kQuoteInComment =
    "A comment cannot hold a double quotation mark (\"): the comments file keeps each line "
    "of a comment between two of them. Remove it, then save again.";

// A comment text the file cannot keep; what() is the message for the user.
class CommentRefused : public std::runtime_error {
public:
    CommentRefused() : std::runtime_error(kQuoteInComment) {}
};

struct CommentPair {
    std::string key;
    std::string text;
};

struct CommentFile {
    std::vector<CommentPair> pairs;
    // The file ends inside a pair: its last key line has no text line (that key is dropped).
    bool truncated = false;
};

// The pairs of a comment file in file order; a missing file has none.
CommentFile readCommentPairs(const std::filesystem::path& folder, std::string_view fileName);

// The text shown for a thing's comments: the items of the text lines of its pairs, one per
// line, each followed by a line end ("" when it has none). Creates the file when missing.
// A truncated file is reported through the prompter and the readable pairs are used.
std::string readComments(const std::filesystem::path& folder, std::string_view fileName,
                         std::string_view key, Prompter& prompter);

// The comment box's text without its trailing characters of code below 33 or above 122
// (blanks, line ends, braces, tilde and every non-ASCII character), removed one at a time.
std::string stripCommentEnd(std::string_view text);

// The message refusing a comment text, or nullptr when it can be stored: a double quote
// would end its quoted line early and the rest of the line would be lost.
const char* commentRefusal(std::string_view text);

// The pieces a comment text is stored as: cut at every line end, blanks around a piece
// dropped, empty pieces dropped. Commas stay inside their piece.
std::vector<std::string> commentPieces(std::string_view text);

// The lines that store a thing's comments: for each piece the key line and the piece
// between double quotes. Throws CommentRefused when commentRefusal refuses the text.
std::vector<std::string> commentLines(std::string_view key, std::string_view text);

// Stores a thing's comments: its pairs first, then every pair of another key as it was.
// A truncated file is passed over silently (its dangling key is not kept). Returns the box
// text with its end stripped (stripCommentEnd), which the box then shows. Throws
// CommentRefused, writing nothing, when the text cannot be stored.
std::string saveComments(const std::filesystem::path& folder, std::string_view fileName,
                         std::string_view key, std::string_view boxText);

// Cleans "comments.dat": keeps the pairs with non-blank text of every property code, then of
// every tenant code, grouped by key in record order; pairs of other keys are dropped.
void removeOldComments(const std::filesystem::path& folder);

}  // namespace rw
