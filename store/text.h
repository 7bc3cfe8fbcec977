#pragma once
// Text helpers shared by every layer. Strings are UTF-8 in memory; widths and
// positions count characters (code points), because every character is one byte on disk.

#include <cstddef>
#include <string>
#include <string_view>

namespace rw {

// Number of characters (code points) in a UTF-8 string. A stray byte, or a sequence cut
// short, counts as one character, so the cuts below keep every byte of damaged text.
std::size_t charCount(std::string_view s);

// Spaces and tabs are both blanks to the trims, so trim(s) == trimLeft(trimRight(s)).
std::string trim(std::string_view s);       // spaces (and tabs) removed from both ends
std::string trimRight(std::string_view s);  // trailing spaces (and tabs) removed
std::string trimLeft(std::string_view s);   // leading spaces (and tabs) removed
// trim() without a copy: a view into s.
std::string_view trimmedView(std::string_view s);

// First n characters (all when shorter).
std::string leftCut(std::string_view s, std::size_t n);
// Last n characters (all when shorter).
std::string rightCut(std::string_view s, std::size_t n);
// Characters from 1-based position start, at most n of them (to the end when n is npos).
// A start of 0 counts as 1; a start past the end gives "".
std::string midCut(std::string_view s, std::size_t start, std::size_t n = std::string_view::npos);

// s left-justified in exactly w characters: padded with spaces or cut.
std::string padRight(std::string_view s, std::size_t w);
// s right-aligned in exactly w characters: the last w characters of (w spaces + s).
std::string alignRight(std::string_view s, std::size_t w);
std::string spaces(std::size_t n);
// A layout's count of spaces: none when the count is below zero, so a wide figure moves the
// rest of its line right instead of breaking it.
std::string spacesUpTo(int n);
// s right-aligned in at least w characters: padded on the left, never cut.
std::string alignRightWhole(std::string_view s, std::size_t w);

// Letter case of A-Z only; other characters (all non-ASCII ones included) are left alone.
std::string toUpperAscii(std::string_view s);
std::string toLowerAscii(std::string_view s);
bool equalsIgnoreCase(std::string_view a, std::string_view b);
bool startsWithIgnoreCase(std::string_view s, std::string_view prefix);
bool endsWithIgnoreCase(std::string_view s, std::string_view suffix);

// What a screen asks (Yes/No, No first) before it saves something under a property code no
// property has: No property has the code "X": <consequence>. Save it anyway?
std::string noPropertyWithCodeQuestion(std::string_view code, std::string_view consequence);

}  // namespace rw
