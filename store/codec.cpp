#include "store/codec.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace rw {

namespace {

// Code points of bytes 0x80-0x9F. The five bytes 1252 leaves undefined map to the C1
// control of the same value, so every byte survives a trip through UTF-8.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

constexpr char kUnmappable = '?';

char32_t byteToCodePoint(unsigned char b)
{
    if (b >= 0x80 && b < 0xA0) {
        return kHighControls[b - 0x80];
    }
    return b;
}

void appendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        // Every code point of 1252 lies in the basic plane.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

char codePointToByte(char32_t cp)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
        return static_cast<char>(cp);
    }
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == cp) {
            return static_cast<char>(0x80 + i);
        }
    }
    return kUnmappable;
}

// Decodes one UTF-8 sequence at text[pos]. Returns the code point and advances pos; a
// malformed sequence yields U+FFFD (which 1252 cannot hold) and skips the bytes read.
char32_t nextCodePoint(std::string_view text, std::size_t& pos)
{
    const auto lead = static_cast<unsigned char>(text[pos++]);
    if (lead < 0x80) {
        return lead;
    }
    std::size_t extra = 0;
    char32_t cp = 0;
    unsigned char lo = 0x80;  // allowed range of the first continuation byte
    unsigned char hi = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2;
        cp = lead & 0x0F;
        if (lead == 0xE0) {
            lo = 0xA0;  // overlong
        } else if (lead == 0xED) {
            hi = 0x9F;  // surrogates
        }
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3;
        cp = lead & 0x07;
        if (lead == 0xF0) {
            lo = 0x90;  // overlong
        } else if (lead == 0xF4) {
            hi = 0x8F;  // beyond U+10FFFF
        }
    } else {
        return 0xFFFD;
    }
    for (std::size_t k = 0; k < extra; ++k) {
        if (pos >= text.size()) {
            return 0xFFFD;
        }
        const auto c = static_cast<unsigned char>(text[pos]);
        if (c < lo || c > hi) {
            return 0xFFFD;
        }
        lo = 0x80;
        hi = 0xBF;
        cp = (cp << 6) | (c & 0x3F);
        ++pos;
    }
    return cp;
}

// Byte at offset, NUL when the buffer is shorter.
unsigned char byteAt(std::string_view rec, std::size_t offset)
{
    return offset < rec.size() ? static_cast<unsigned char>(rec[offset]) : 0;
}

// The bytes [offset, offset + width) that exist in rec.
std::string_view present(std::string_view rec, std::size_t offset, std::size_t width)
{
    if (offset >= rec.size()) {
        return {};
    }
    return rec.substr(offset, width);
}

// Makes room for a field written past the end of a short buffer. False when the field
// cannot be addressed at all.
bool ensureRoom(std::string& rec, std::size_t offset, std::size_t width)
{
    if (offset > std::numeric_limits<std::size_t>::max() - width) {
        return false;
    }
    if (rec.size() < offset + width) {
        rec.resize(offset + width, '\0');
    }
    return true;
}

std::uint32_t getUint32(std::string_view rec, std::size_t offset)
{
    if (offset <= rec.size() && rec.size() - offset >= 4) {
        // The whole field is there: the four bytes at once (every ledger entry has three).
        unsigned char b[4];
        std::memcpy(b, rec.data() + offset, 4);
        return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
               static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
    }
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        v |= static_cast<std::uint32_t>(byteAt(rec, offset + i)) << (8 * i);
    }
    return v;
}

void putUint32(std::string& rec, std::size_t offset, std::uint32_t v)
{
    if (!ensureRoom(rec, offset, 4)) {
        return;
    }
    for (std::size_t i = 0; i < 4; ++i) {
        rec[offset + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    }
}

}  // namespace

std::string cp1252ToUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        appendUtf8(out, byteToCodePoint(static_cast<unsigned char>(c)));
    }
    return out;
}

std::string utf8ToCp1252(std::string_view text)
{
    // Plain ASCII is the same bytes in both.
    if (std::all_of(text.begin(), text.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return std::string(text);
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        out += codePointToByte(nextCodePoint(text, pos));
    }
    return out;
}

std::vector<std::string> unstorableCharacters(std::string_view text)
{
    std::vector<std::string> found;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        const char32_t cp = nextCodePoint(text, pos);
        if (cp == U'?' || codePointToByte(cp) != '?')
            continue;
        std::string shown(text.substr(start, pos - start));
        if (std::find(found.begin(), found.end(), shown) == found.end())
            found.push_back(std::move(shown));
    }
    return found;
}

std::string unstorableQuestion(const std::vector<std::string>& characters)
{
    std::string list;
    for (const auto& c : characters)
        list += (list.empty() ? "" : " ") + c;
    return "These characters cannot be kept in the data files: " + list +
           "\nEach of them will be stored as ?: continue?";
}

std::string getText(std::string_view rec, std::size_t offset, std::size_t width)
{
    // Most fields are plain ASCII: one pass over the bytes, no decoding.
    if (const auto ascii = asciiText(rec, offset, width))
        return std::string(*ascii);
    std::string_view field = present(rec, offset, width);
    const std::size_t nul = field.find('\0');
    if (nul != std::string_view::npos) {
        field = field.substr(0, nul);
    }
    const std::size_t last = field.find_last_not_of(' ');
    if (last == std::string_view::npos) {
        return {};
    }
    return cp1252ToUtf8(field.substr(0, last + 1));
}

std::optional<std::string_view> asciiText(std::string_view rec, std::size_t offset,
                                          std::size_t width)
{
    std::string_view field = present(rec, offset, width);
    if (field.empty())
        return field;  // a field past the end of a short record (no bytes to pass to memchr)
    if (const void* nul = std::memchr(field.data(), '\0', field.size()))
        field =
            field.substr(0, static_cast<std::size_t>(static_cast<const char*>(nul) - field.data()));
    // Eight bytes at a time: a field is plain ASCII when no byte has its top bit set.
    constexpr std::uint64_t kTopBits = 0x8080808080808080ULL;
    std::size_t i = 0;
    for (; i + 8 <= field.size(); i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, field.data() + i, 8);
        if (word & kTopBits)
            return std::nullopt;
    }
    for (; i < field.size(); ++i) {
        if (static_cast<unsigned char>(field[i]) >= 0x80)
            return std::nullopt;
    }
    // Fields are mostly padding: skip trailing blanks eight at a time too.
    constexpr std::uint64_t kSpaces = 0x2020202020202020ULL;
    std::size_t end = field.size();
    while (end >= 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, field.data() + end - 8, 8);
        if (word != kSpaces)
            break;
        end -= 8;
    }
    while (end > 0 && field[end - 1] == ' ')
        --end;
    return field.substr(0, end);
}

void putText(std::string& rec, std::size_t offset, std::size_t width, std::string_view text)
{
    if (!ensureRoom(rec, offset, width)) {
        return;
    }
    // One byte per character once encoded, so cutting the bytes never splits a character.
    std::string bytes = utf8ToCp1252(text);
    bytes.resize(width, ' ');
    rec.replace(offset, width, bytes);
}

bool fieldStartsWithNul(std::string_view rec, std::size_t offset)
{
    return byteAt(rec, offset) == 0;
}

std::int16_t getInt16(std::string_view rec, std::size_t offset)
{
    const auto v = static_cast<std::uint16_t>(byteAt(rec, offset) | (byteAt(rec, offset + 1) << 8));
    return std::bit_cast<std::int16_t>(v);
}

void putInt16(std::string& rec, std::size_t offset, std::int16_t value)
{
    if (!ensureRoom(rec, offset, 2)) {
        return;
    }
    const auto v = std::bit_cast<std::uint16_t>(value);
    rec[offset] = static_cast<char>(v & 0xFF);
    rec[offset + 1] = static_cast<char>(v >> 8);
}

float getSingle(std::string_view rec, std::size_t offset)
{
    static_assert(std::numeric_limits<float>::is_iec559 && sizeof(float) == 4);
    return std::bit_cast<float>(getUint32(rec, offset));
}

void putSingle(std::string& rec, std::size_t offset, float value)
{
    putUint32(rec, offset, std::bit_cast<std::uint32_t>(value));
}

std::string getRaw(std::string_view rec, std::size_t offset, std::size_t width)
{
    std::string out(present(rec, offset, width));
    out.resize(width, '\0');
    return out;
}

void putRaw(std::string& rec, std::size_t offset, std::size_t width, std::string_view bytes)
{
    if (!ensureRoom(rec, offset, width)) {
        return;
    }
    std::string area(bytes.substr(0, width));
    area.resize(width, '\0');
    rec.replace(offset, width, area);
}

}  // namespace rw
