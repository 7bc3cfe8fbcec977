/*
 * Counts and cuts UTF-8 text by characters instead of bytes, and trims blanks and changes letter
 * case. charLength reads a lead byte to get the expected sequence length and takes only the
 * continuation bytes that really follow. byteOffset turns a character index into a byte offset by
 * repeated charLength steps, and leftCut, rightCut, midCut and padRight all cut at those offsets.
 * Because each step moves at least one byte, damaged text never stalls a loop and no byte is
 * dropped from it.
 */
#include "store/text.h"

#include <algorithm>

namespace rw {
namespace {

// Only space and tab count as blanks: CR, LF and NUL survive every trim.
bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Continuation bytes have the form 10xxxxxx, that is 0x80 to 0xBF.
bool isContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Byte length of the character that starts at i.
std::size_t charLength(std::string_view s, std::size_t i)
{
    // A lead outside the three ranges below keeps expected at 1. Stray continuation bytes and 0xF8
    // to 0xFF are among them, and each counts as one character.
    const auto lead = static_cast<unsigned char>(s[i]);
    std::size_t expected = 1;
    if (lead >= 0xC0 && lead <= 0xDF)
        expected = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        expected = 3;
    else if (lead >= 0xF0 && lead <= 0xF7)
        expected = 4;
    std::size_t len = 1;
    // For "é" (C3 A9) the length is 2, but if the text ends after C3, or C3 is followed by an
    // ASCII byte, it is 1. A cut sequence therefore never swallows the next character.
    while (len < expected && i + len < s.size() &&
           isContinuation(static_cast<unsigned char>(s[i + len])))
        ++len;
    return len;
}

// Byte offset of the character with 0-based index n (s.size() when there are fewer).
std::size_t byteOffset(std::string_view s, std::size_t n)
{
    std::size_t i = 0;
    // For "aéb" with n = 2 the offset goes 0, then 1, then 3. An n past the end stops at s.size().
    for (std::size_t k = 0; k < n && i < s.size(); ++k)
        i += charLength(s, i);
    return i;
}

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameIgnoringCase(std::string_view a, std::string_view b)
{
    // Sizes are compared first. Bytes outside A-Z must then match exactly, so non-ASCII letters
    // differing only in case are unequal.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace

std::size_t charCount(std::string_view s)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < s.size(); i += charLength(s, i))
        ++count;
    return count;
}

std::string trim(std::string_view s) { return std::string(trimmedView(s)); }

std::string_view trimmedView(std::string_view s)
{
    std::size_t begin = 0;
    std::size_t end = s.size();
    while (begin < end && isBlank(s[begin]))
        ++begin;
    // This loop is bounded by begin, so an all-blank string gives an empty view at its end instead
    // of a reversed range.
    while (end > begin && isBlank(s[end - 1]))
        --end;
    return s.substr(begin, end - begin);
}

std::string trimRight(std::string_view s)
{
    std::size_t end = s.size();
    while (end > 0 && isBlank(s[end - 1]))
        --end;
    return std::string(s.substr(0, end));
}

std::string trimLeft(std::string_view s)
{
    std::size_t begin = 0;
    while (begin < s.size() && isBlank(s[begin]))
        ++begin;
    return std::string(s.substr(begin));
}

std::string leftCut(std::string_view s, std::size_t n)
{
    return std::string(s.substr(0, byteOffset(s, n)));
}

std::string rightCut(std::string_view s, std::size_t n)
{
    // For "héllo" with n = 2, count is 5, and byteOffset(s, 3) = 1 + 2 + 1 = 4, so the result is
    // "lo".
    const std::size_t count = charCount(s);
    if (n >= count)
        return std::string(s);
    return std::string(s.substr(byteOffset(s, count - n)));
}

std::string midCut(std::string_view s, std::size_t start, std::size_t n)
{
    // The 1-based start becomes a 0-based index. A start past the end gives offset s.size(), so
    // rest is empty and so is the result.
    const std::size_t begin = byteOffset(s, start == 0 ? 0 : start - 1);
    const std::string_view rest = s.substr(begin);
    if (n == std::string_view::npos)
        return std::string(rest);
    return std::string(rest.substr(0, byteOffset(rest, n)));
}

std::string padRight(std::string_view s, std::size_t w)
{
    // The text is cut first and then padded by the character count of what remains, so
    // padRight("ab", 4) is "ab  " and padRight("abcdef", 4) is "abcd".
    std::string out = leftCut(s, w);
    const std::size_t count = charCount(out);
    if (count < w)
        out.append(w - count, ' ');
    return out;
}

std::string alignRight(std::string_view s, std::size_t w)
{
    // A text wider than w loses its leading characters: alignRight("12345", 3) is "345", while
    // alignRight("7", 3) is "  7".
    std::string padded = spaces(w);
    padded += s;
    return rightCut(padded, w);
}

std::string spaces(std::size_t n) { return std::string(n, ' '); }

// The count is clamped at zero before the cast, so -3 gives "" instead of a huge size.
std::string spacesUpTo(int n) { return spaces(static_cast<std::size_t>(std::max(n, 0))); }

std::string alignRightWhole(std::string_view s, std::size_t w)
{
    const std::size_t length = charCount(s);
    return length >= w ? std::string(s) : spaces(w - length) + std::string(s);
}

std::string toUpperAscii(std::string_view s)
{
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), upper);
    return out;
}

std::string toLowerAscii(std::string_view s)
{
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), lower);
    return out;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) { return sameIgnoringCase(a, b); }

bool startsWithIgnoreCase(std::string_view s, std::string_view prefix)
{
    // The size check keeps substr in range for a prefix longer than s.
    return s.size() >= prefix.size() && sameIgnoringCase(s.substr(0, prefix.size()), prefix);
}

bool endsWithIgnoreCase(std::string_view s, std::string_view suffix)
{
    return s.size() >= suffix.size() &&
           sameIgnoringCase(s.substr(s.size() - suffix.size()), suffix);
}

std::string noPropertyWithCodeQuestion(std::string_view code, std::string_view consequence)
{
    std::string text = "No property has the code \"";
    text += code;
    text += "\": ";
    text += consequence;
    text += ". Save it anyway?";
    return text;
}

}  // namespace rw
