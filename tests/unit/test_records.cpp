// Field codec and record layouts. Expected bytes are written out by hand at the records'
// offsets, never produced by the code under test.

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "store/codec.h"
#include "store/records.h"

using namespace std::string_literals;
using namespace std::string_view_literals;

namespace rw {
namespace {

// Turns a list of byte values into a string, one char per value, so fixtures can spell exact
// on-disk bytes without going through the codec under test; values from 0x80 to 0xFF become the
// raw high byte.
std::string hex(std::initializer_list<unsigned> bytes)
{
    std::string out;
    for (const unsigned b : bytes) {
        out += static_cast<char>(b);
    }
    return out;
}

// Overwrites bytes in place and never changes the buffer's size. If the bytes would run past the
// end, the assertion fails and returns from this helper only, so replace is skipped and the
// calling test goes on.
void place(std::string& buf, std::size_t offset, std::string_view bytes)
{
    ASSERT_LE(offset + bytes.size(), buf.size());
    buf.replace(offset, bytes.size(), bytes);
}

// ---- Windows-1252 <-> UTF-8 ----

struct CodePageCase {
    // A single byte value and the UTF-8 text it stands for. Each case is checked in both
    // directions.
    unsigned byte;
    std::string utf8;
};

// Each byte decodes to its UTF-8 text and that text encodes back to the same byte. The 0x81 and
// 0x9D cases show that a byte with no 1252 character maps to the C1 control of the same number
// instead of failing.
TEST(Cp1252, MapsBytesToAndFromUtf8)
{
    const CodePageCase cases[] = {
        {0x41, "A"},
        {0x00, "\0"s},
        {0xE9, "\xC3\xA9"},      // é
        {0x80, "\xE2\x82\xAC"},  // €
        {0x8A, "\xC5\xA0"},      // Š
        {0x96, "\xE2\x80\x93"},  // en dash
        {0x99, "\xE2\x84\xA2"},  // ™
        {0x9F, "\xC5\xB8"},      // Ÿ
        {0x81, "\xC2\x81"},      // undefined in 1252: kept as the C1 control
        {0x9D, "\xC2\x9D"},
        {0xA0, "\xC2\xA0"},
        {0xFF, "\xC3\xBF"},  // ÿ
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.byte);
        // The static_cast keeps values above 0x7F as the single raw byte rather than a wider
        // character.
        const std::string byte(1, static_cast<char>(c.byte));
        EXPECT_EQ(cp1252ToUtf8(byte), c.utf8);
        EXPECT_EQ(utf8ToCp1252(c.utf8), byte);
    }
}

TEST(Cp1252, EveryByteSurvivesTheTripThroughUtf8)
{
    std::string all;
    // All 256 byte values in order. Getting them back unchanged means no two bytes share a UTF-8
    // form and none is turned into '?'.
    for (unsigned b = 0; b < 256; ++b) {
        all += static_cast<char>(b);
    }
    EXPECT_EQ(utf8ToCp1252(cp1252ToUtf8(all)), all);
}

TEST(Cp1252, WritesQuestionMarkForWhatItCannotHold)
{
    // Malformed input is not always one mark. The overlong and surrogate cases give one '?' per
    // byte, while the cut-off tail gives a single '?'. A whole four-byte character outside the
    // basic plane is also a single '?'.
    const std::pair<std::string, std::string> cases[] = {
        {"\xE2\x86\x92", "?"},  // →
        {"a\xE2\x86\x92"
         "b",
         "a?b"},                      // one mark per character
        {"\xC2\x80", "?"},            // U+0080: 0x80 is the euro sign in 1252
        {"\xE4\xB8\xAD", "?"},        // a CJK character
        {"\xF0\x9F\x98\x80!", "?!"},  // outside the basic plane
        {"\xFF", "?"},                // not UTF-8 at all
        {"x\xE2\x82", "x?"},          // cut-off sequence
        {"\xC0\xAF", "??"},           // overlong "/" is not a slash
        {"\xE0\x80\xAF", "???"},
        {"\xED\xA0\x80", "???"},  // a lone surrogate
    };
    for (const auto& [utf8, expected] : cases) {
        SCOPED_TRACE(utf8);
        EXPECT_EQ(utf8ToCp1252(utf8), expected);
    }
}

TEST(Codec, NamesTheCharactersStoredAsQuestionMarks)
{
    // unstorableCharacters lists the characters that would become '?', in the order first seen
    // with repeats dropped. Characters 1252 can hold, including a literal '?', are not listed.
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"M\xC3\xBCller \xE2\x82\xAC \xC5\x92 a?b", {}},  // ü € Œ and a real question mark
        {"\xC5\x8Csaka \xE6\x9D\xB1\xE4\xBA\xAC \xC5\x8C",
         {"\xC5\x8C", "\xE6\x9D\xB1", "\xE4\xBA\xAC"}},  // Ō 東 京, Ō once
        {"\xF0\x9F\x98\x80!", {"\xF0\x9F\x98\x80"}},     // outside the basic plane
    };
    for (const auto& [utf8, lost] : cases) {
        SCOPED_TRACE(utf8);
        EXPECT_EQ(unstorableCharacters(utf8), lost);
    }
    // unstorableQuestion joins the listed characters with single spaces into a two-line prompt.
    EXPECT_EQ(unstorableQuestion({"\xC5\x8C", "\xE6\x9D\xB1"}),
              "These characters cannot be kept in the data files: \xC5\x8C \xE6\x9D\xB1\n"
              "Each of them will be stored as ?: continue?");
}

// ---- Text fields ----

struct PutTextCase {
    // The width counts stored bytes, and each 1252 character takes one byte. In the accented case
    // a width of 3 keeps three characters, which are six bytes of UTF-8 input.
    std::size_t width;
    std::string text;
    std::string bytes;
};

TEST(TextField, IsPaddedWithSpacesAndCutAtItsWidthInCharacters)
{
    // Characters 1252 cannot hold become '?' before the cut. So "a→b" in four bytes is "a?b" plus
    // one space.
    const PutTextCase cases[] = {
        {5, "ab", "ab   "},
        {3, "abcdef", "abc"},
        {4, "  x", "  x "},  // leading spaces are part of the value
        {2, "", "  "},
        {3,
         "\xC3\xA9\xC3\xA8\xC3\xA0\xE2\x82\xAC"
         "x",
         "\xE9\xE8\xE0"},               // éèà€x
        {3, "\xE2\x82\xAC", "\x80  "},  // €
        {4,
         "a\xE2\x86\x92"
         "b",
         "a?b "},  // a→b
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Two more bytes than the field, filled with '#'. With the field at offset 1, a write that
        // strays outside it changes a '#' and fails the comparison.
        std::string rec(c.width + 2, '#');
        putText(rec, 1, c.width, c.text);
        EXPECT_EQ(rec, "#" + c.bytes + "#");
    }
}

TEST(TextField, ReadsUpToNulWithoutTrailingSpaces)
{
    // Stored bytes and the text read from them. Reading stops at the first NUL, drops trailing
    // spaces only, keeps leading spaces and tabs, and converts 1252 to UTF-8.
    const std::pair<std::string, std::string> cases[] = {
        {"ab   ", "ab"},
        {"  ab  ", "  ab"},
        {"\0bc  "s, ""},
        {"ab\0cd"s, "ab"},
        {"     ", ""},
        {"a\t ", "a\t"},                      // only spaces are trailing padding
        {"\xE9t\xE9 ", "\xC3\xA9t\xC3\xA9"},  // été
        {"\x80"
         "5",
         "\xE2\x82\xAC"
         "5"},  // €5
    };
    for (const auto& [stored, expected] : cases) {
        SCOPED_TRACE(stored);
        // Neighbours that are not spaces show a read that strays outside the field.
        const std::string rec = "XX" + stored + "YY";
        // The field's length is the stored bytes' size, so the "YY" after it must not be read.
        EXPECT_EQ(getText(rec, 2, stored.size()), expected);
    }
}

TEST(TextField, FieldStartingWithNul)
{
    const std::string rec = "a\0b"s;
    EXPECT_FALSE(fieldStartsWithNul(rec, 0));
    EXPECT_TRUE(fieldStartsWithNul(rec, 1));
    // Offset 3 is one past the end of the three-byte string. It still reads as NUL instead of
    // failing, the same rule as for short buffers below.
    EXPECT_TRUE(fieldStartsWithNul(rec, 3));  // past the end reads as NUL
}

// ---- Numbers ----

TEST(IntegerField, IsTwoBytesLittleEndianSigned)
{
    // Both extremes are included, so the sign sits in the high byte: -32768 is low 0x00, high
    // 0x80.
    const std::pair<std::int16_t, std::string> cases[] = {
        {-1, hex({0xFF, 0xFF})},     {0, hex({0x00, 0x00})},  {1, hex({0x01, 0x00})},
        {256, hex({0x00, 0x01})},    {-2, hex({0xFE, 0xFF})}, {32767, hex({0xFF, 0x7F})},
        {-32768, hex({0x00, 0x80})},
    };
    for (const auto& [value, bytes] : cases) {
        SCOPED_TRACE(value);
        // A two-byte field at offset 1 with a guard byte on each side.
        std::string rec = "####";
        putInt16(rec, 1, value);
        EXPECT_EQ(rec, "#" + bytes + "#");
        EXPECT_EQ(getInt16(rec, 1), value);
    }
}

TEST(SingleField, IsFourBytesLittleEndianIeee)
{
    // The bytes are written out by hand. Exact float equality holds because getSingle must return
    // the very value putSingle stored.
    const std::pair<float, std::string> cases[] = {
        {10.0f, hex({0x00, 0x00, 0x20, 0x41})},  {-1.0f, hex({0x00, 0x00, 0x80, 0xBF})},
        {0.0f, hex({0x00, 0x00, 0x00, 0x00})},   {0.1f, hex({0xCD, 0xCC, 0xCC, 0x3D})},
        {-3.25f, hex({0x00, 0x00, 0x50, 0xC0})}, {1234.5f, hex({0x00, 0x50, 0x9A, 0x44})},
    };
    for (const auto& [value, bytes] : cases) {
        SCOPED_TRACE(value);
        // A four-byte field at offset 1 with a guard byte on each side.
        std::string rec = "######";
        putSingle(rec, 1, value);
        EXPECT_EQ(rec, "#" + bytes + "#");
        EXPECT_EQ(getSingle(rec, 1), value);
    }
}

// ---- Short buffers and out-of-range offsets ----

TEST(ShortBuffer, MissingBytesReadAsNul)
{
    // Three bytes only, so every read below runs past the end. getInt16 at 2 finds low byte 0xFF
    // and a missing high byte read as 0, giving 0x00FF = 255. getRaw at 1 for 4 keeps "b\xFF" and
    // adds two NULs.
    const std::string rec = "ab\xFF"s;
    EXPECT_EQ(getText(rec, 0, 10), "ab\xC3\xBF");
    EXPECT_EQ(getText(rec, 50, 10), "");
    EXPECT_EQ(getInt16(rec, 2), 0x00FF);  // high byte missing
    EXPECT_EQ(getInt16(rec, 1000), 0);
    EXPECT_EQ(getSingle(rec, 1000), 0.0f);
    EXPECT_EQ(getRaw(rec, 1, 4), "b\xFF\0\0"s);
    EXPECT_EQ(getRaw(rec, 9, 2), "\0\0"s);
}

TEST(ShortBuffer, WritingPastTheEndGrowsItWithNul)
{
    // Starting empty, putInt16 at offset 2 grows the string to 4 bytes with NULs at 0 and 1.
    // putText at 5 with width 3 grows it to 8, leaving byte 4 as NUL. putRaw then rewrites only
    // bytes 0 and 1.
    std::string rec;
    putInt16(rec, 2, -1);
    EXPECT_EQ(rec, hex({0x00, 0x00, 0xFF, 0xFF}));
    putText(rec, 5, 3, "x");
    EXPECT_EQ(rec, hex({0x00, 0x00, 0xFF, 0xFF, 0x00}) + "x  ");
    putRaw(rec, 0, 2, "\x01");
    EXPECT_EQ(rec, hex({0x01, 0x00, 0xFF, 0xFF, 0x00}) + "x  ");
}

// ---- Record layouts: hand-built fixtures ----
//
// Each scalar field gets a distinct value placed at its offset by hand, so a field read
// from or written to a neighbour's place shows.

template <class R>
struct TextAt {
    std::size_t offset;
    // A pointer to the member lets the same table place the bytes and check the decoded record.
    Text R::*field;
    std::string value;  // ASCII: the same bytes on disk and in memory
};

template <class R>
struct IntAt {
    // Bytes and value are both given by hand, so the expectation never comes from putInt16 itself.
    std::size_t offset;
    std::int16_t R::*field;
    std::string bytes;
    std::int16_t value;
};

template <class R>
struct SingleAt {
    // Likewise for a Single: the four bytes and the float are given separately.
    std::size_t offset;
    float R::*field;
    std::string bytes;
    float value;
};

template <class R>
struct RawAt {
    std::size_t offset;
    // Raw areas are compared as bytes, not text, so NULs and trailing spaces in them must survive.
    std::string R::*field;
    std::string bytes;  // the whole reserved area
};

template <class R>
struct ScalarFields {
    // One table per kind of field, each driving placeInto and expectIn.
    std::vector<TextAt<R>> texts;
    std::vector<IntAt<R>> ints;
    std::vector<SingleAt<R>> singles;
    std::vector<RawAt<R>> raws;

    // Text values are placed unpadded. The rest of the field keeps the buffer's space fill, which
    // equals the padding encode writes, so the round trip still matches.
    void placeInto(std::string& buf) const
    {
        for (const auto& f : texts) {
            place(buf, f.offset, f.value);
        }
        for (const auto& f : ints) {
            place(buf, f.offset, f.bytes);
        }
        for (const auto& f : singles) {
            place(buf, f.offset, f.bytes);
        }
        for (const auto& f : raws) {
            place(buf, f.offset, f.bytes);
        }
    }

    // Each failure message carries the field's offset, so a misplaced field can be found in the
    // layout.
    void expectIn(const R& r) const
    {
        for (const auto& f : texts) {
            EXPECT_EQ(r.*f.field, f.value) << "text at " << f.offset;
        }
        for (const auto& f : ints) {
            EXPECT_EQ(r.*f.field, f.value) << "integer at " << f.offset;
        }
        for (const auto& f : singles) {
            EXPECT_EQ(r.*f.field, f.value) << "single at " << f.offset;
        }
        for (const auto& f : raws) {
            EXPECT_EQ(r.*f.field, f.bytes) << "raw at " << f.offset;
        }
    }
};

// Resizes to the width, padding with spaces or cutting a longer text.
std::string padded(std::string_view text, std::size_t width)
{
    std::string out(text);
    out.resize(width, ' ');
    return out;
}

using L = LandlordRecord;
// The italic flags are text fields with mixed capitals, and each decodes unchanged. Reserved1 at
// 570 spans 44 bytes (30 text-like, 4 binary, 10 digits) up to Reserved2 at 614. Reserved4 fills
// 1780 to the record end at 1790.
const ScalarFields<L> kLandlordFields = {
    {
        {0, &L::BusinessCode, "MyBus"},
        {10, &L::HeadingLine1, "My Business Name (sample)"},
        {50, &L::HeadingFont1, "Arial"},
        {84, &L::HeadingItalic1, "false"},
        {94, &L::HeadingLine2, "444 1st. Avenue."},
        {154, &L::HeadingFont2, "Times New Roman"},
        {188, &L::HeadingItalic2, "True"},
        {198, &L::HeadingLine3, "Oak Harbor"},
        {258, &L::HeadingFont3, "Verdana"},
        {292, &L::HeadingItalic3, "False"},
        {302, &L::HeadingLine4, "ph: 333.679.2509."},
        {362, &L::HeadingFont4, "Courier New"},
        {396, &L::HeadingItalic4, "TRUE"},
        {406, &L::HeadingLine5, "mail@example.com"},
        {466, &L::HeadingFont5, "Arial Black"},
        {500, &L::HeadingItalic5, "true"},
        {510, &L::PasswordHashes, std::string(60, 'h')},
        {618, &L::BillTitle, "INVOICE"},
        {633, &L::BillTitleFont, "Arial Narrow"},
        {667, &L::BillTitleItalic, "fAlse"},
        {682, &L::PeriodHeading, "Rental Period"},
        {702, &L::DataVersion, "5.3"},
        {712, &L::PostReceiptsNow, "yes"},
        {717, &L::AlwaysPrintReceipts, "no"},
        {722, &L::ChargedBy, "Month"},
        {727, &L::DateFormat, "aus"},
        {734, &L::DataFolder, "/home/landlord/rentwick"},
        {804, &L::BackupFolder, "/home/landlord/rentwick/Backup"},
        {1426, &L::PropertyPicture, "bl00130.jpg"},
        {1476, &L::PropertyWord, "Property"},
        {1491, &L::TenantPicture, "pe05930.jpg"},
        {1541, &L::TenantWord, "Tenant"},
        {1558, &L::AdminPassword, "admin1"},
        {1564, &L::Level2Password, "level2"},
        {1588, &L::TaxName, "GST"},
        {1610, &L::LogoFolder, "/home/landlord/logos"},
        {1680, &L::LogoDrive, "/"},
        {1750, &L::LogoFile, "logo.jpg"},
        {1770, &L::BackupDrive, "/ho"},
    },
    {
        {732, &L::BillCopies, hex({0x01, 0x00}), 1},
        {1424, &L::Reserved3, hex({0x02, 0x01}), 0x0102},
        {1556, &L::PasswordOn, hex({0xFF, 0xFF}), -1},
        {1570, &L::ProtectBilling, hex({0x01, 0x00}), 1},
        {1572, &L::ProtectReceipts, hex({0x02, 0x00}), 2},
        {1574, &L::ProtectLedger, hex({0x03, 0x00}), 3},
        {1576, &L::ProtectExpenses, hex({0x04, 0x00}), 4},
        {1578, &L::ProtectManager, hex({0x05, 0x00}), 5},
        {1580, &L::ProtectEditing1, hex({0x06, 0x00}), 6},
        {1582, &L::ProtectEditing2, hex({0x07, 0x00}), 7},
        {1584, &L::ProtectEditing3, hex({0xFF, 0xFF}), -1},
        {1586, &L::HideLedgerInfo, hex({0x09, 0x00}), 9},
        {1596, &L::DontBackupOnExit, hex({0x0A, 0x00}), 10},
        {1598, &L::AutoBackupOnExit, hex({0x0B, 0x00}), 11},
        {1600, &L::ShowTaxColumn, hex({0xFE, 0xFF}), -2},
        {1602, &L::ShowLogo, hex({0x00, 0x01}), 256},
        {1604, &L::LogoLeft, hex({0x0E, 0x00}), 14},
        {1606, &L::LogoCenter, hex({0x0F, 0x00}), 15},
        {1608, &L::LogoRight, hex({0x10, 0x00}), 16},
    },
    {
        {80, &L::HeadingSize1, hex({0x00, 0x00, 0xA0, 0x41}), 20.0f},
        {184, &L::HeadingSize2, hex({0x00, 0x00, 0x40, 0x41}), 12.0f},
        {288, &L::HeadingSize3, hex({0x00, 0x00, 0x48, 0x41}), 12.5f},
        {392, &L::HeadingSize4, hex({0x00, 0x00, 0x20, 0x41}), 10.0f},
        {496, &L::HeadingSize5, hex({0x00, 0x00, 0xF0, 0x40}), 7.5f},
        {663, &L::BillTitleSize, hex({0x00, 0x00, 0x90, 0x41}), 18.0f},
    },
    {
        {570, &L::Reserved1, padded("old text", 30) + hex({0x01, 0x00, 0xFE, 0x7F}) + "0123456789"},
        {614, &L::Reserved2, hex({0x2A, 0x00, 0x00, 0x00})},
        {1780, &L::Reserved4, std::string(10, '\0')},
    },
};

std::string landlordFixture()
{
    // Fields outside the scalar table are placed one by one after it. Label slot 1 at 924 and slot
    // 10 at 1374 are nine slots, 450 bytes, apart, so slots are 50 bytes wide.
    std::string buf(1790, ' ');
    kLandlordFields.placeInto(buf);
    place(buf, 677, "\x80");         // MoneySymbol: €
    place(buf, 924, "Zoning");       // PropertyFieldLabel slot 1
    place(buf, 1374, "Last label");  // slot 10
    return buf;
}

TEST(LandlordRecordLayout, DecodesFixtureAndEncodesItBack)
{
    // Decoding must give every tabled field and the labels. Encoding must give back all 1790
    // bytes, so no byte is dropped or changed.
    const std::string buf = landlordFixture();
    const LandlordRecord r = LandlordRecord::decode(buf);
    kLandlordFields.expectIn(r);
    // Byte 0x80 at 677 decodes to the euro sign in UTF-8.
    EXPECT_EQ(r.MoneySymbol, "\xE2\x82\xAC");
    // Slots 0 and 2 hold only the fill spaces, so they read empty.
    EXPECT_EQ(r.PropertyFieldLabel[0], "");
    EXPECT_EQ(r.PropertyFieldLabel[1], "Zoning");
    EXPECT_EQ(r.PropertyFieldLabel[2], "");
    EXPECT_EQ(r.PropertyFieldLabel[10], "Last label");

    EXPECT_EQ(r.encode(), buf);
}

TEST(LandlordRecordLayout, UnwrittenCaptionWordReadsEmptyAndIsTold)
{
    // Fifteen NULs at 1541 mark TenantWord as never written, which fieldStartsWithNul can tell
    // apart from a blank word of spaces.
    std::string buf = landlordFixture();
    place(buf, 1541, std::string(15, '\0'));  // TenantWord never written
    EXPECT_TRUE(fieldStartsWithNul(buf, LandlordRecord::kTenantWordOffset));
    EXPECT_FALSE(fieldStartsWithNul(buf, LandlordRecord::kPropertyWordOffset));

    LandlordRecord r = LandlordRecord::decode(buf);
    // Decoding reads both cases as "", so callers must use fieldStartsWithNul to tell them apart.
    EXPECT_EQ(r.TenantWord, "");
    // Written back unchanged it stays unwritten; once set it is an ordinary text field.
    EXPECT_EQ(r.encode().substr(1541, 15), std::string(15, '\0'));
    // After assignment the field is written as text: "Renter" plus 9 spaces fills its 15 bytes.
    r.TenantWord = "Renter";
    EXPECT_EQ(r.encode().substr(1541, 15), "Renter" + std::string(9, ' '));
}

TEST(LandlordRecordLayout, AssignedFieldIsWrittenEvenWhenItReadsTheSame)
{
    // All three fields start as NULs. Two are then assigned an empty value and one is left alone.
    std::string buf = landlordFixture();
    place(buf, 1750, std::string(20, '\0'));  // LogoFile never written
    place(buf, 1770, std::string(10, '\0'));  // nor BackupDrive
    place(buf, 1541, std::string(15, '\0'));  // nor TenantWord

    LandlordRecord r = LandlordRecord::decode(buf);
    r.LogoFile.clear();             // assigned blank: reads "" as before, yet is written
    r.BackupDrive = std::string();  // the same through another assignment
    const std::string out = r.encode();
    // An assigned field is written even when its value reads the same as before: clear() and
    // assigning an empty string both give spaces.
    EXPECT_EQ(out.substr(1750, 20), std::string(20, ' '));
    EXPECT_EQ(out.substr(1770, 10), std::string(10, ' '));
    EXPECT_EQ(out.substr(1541, 15), std::string(15, '\0'));  // nobody assigned it

    // Copying a record copies what was assigned in it; decoding starts afresh.
    const LandlordRecord copy = r;
    // The copy carries which fields were assigned, so it encodes the same bytes.
    EXPECT_EQ(copy.encode(), out);
    // A fresh decode has nothing assigned, so the NUL bytes come back as they were.
    EXPECT_EQ(LandlordRecord::decode(buf).encode(), buf);
}

TEST(LandlordRecordLayout, NewRecordHasBlankAndZeroReservedAreas)
{
    // A default record is full length. Its Reserved1 is 30 spaces, 4 NULs and 10 spaces; Reserved2
    // is 4 NULs; Reserved4 is 10 spaces, unlike the NULs the fixture placed there.
    const std::string bytes = LandlordRecord{}.encode();
    ASSERT_EQ(bytes.size(), 1790u);
    EXPECT_EQ(bytes.substr(570, 44),
              std::string(30, ' ') + std::string(4, '\0') + std::string(10, ' '));
    EXPECT_EQ(bytes.substr(614, 4), std::string(4, '\0'));
    EXPECT_EQ(bytes.substr(1780, 10), std::string(10, ' '));
}

using P = PropertyRecord;
// Reserved1 holds NULs around text, so only a byte-for-byte raw copy gives it back. Reserved4
// starts with 0xFF.
const ScalarFields<P> kPropertyFields = {
    {
        {0, &P::TenantCode, "AB"},
        {10, &P::PropertyCode, "P001"},
        {40, &P::PropertyName, "Harbour View"},
        {80, &P::Address1, "12 Beach Road"},
        {120, &P::Address2, "Unit 3"},
        {160, &P::Address3, "Oak Harbor 98277"},
        {180, &P::LeaseStart, "1/02/2026"},
        {190, &P::LeaseEnd, "31/01/2027"},
        {200, &P::RentReview, "01/08/2026"},
        {210, &P::PaymentDue, "1st of month"},
        {568, &P::BillMessage, "Thank you"},
        {668, &P::LateFeeYesNo, "yes"},
        {671, &P::LateFeeEvery, "7"},
        {674, &P::LateFeeAmount, "15.50"},
        {680, &P::PictureFile, "/pics/harbour.jpg"},
        {830, &P::OwnerName, "Owner Name"},
        {870, &P::OwnerAddress1, "1 Main St"},
        {910, &P::OwnerAddress2, "Level 2"},
        {950, &P::OwnerSuburb, "Seaside"},
        {970, &P::OwnerContact, "Kim"},
        {990, &P::OwnerPhone, "555 0199"},
        {1000, &P::OwnerFax, "kim@ex.co"},
        {1010, &P::OwnerNetPrice, "250000"},
        {1020, &P::OwnerCommission, "7500"},
        {1044, &P::PropertyDescription, "Two bedrooms, sea view"},
        {1124, &P::CommencingRent, "350"},
        {1134, &P::LateFeeDay, "21st."},
    },
    {
        {566, &P::BillMessageKind, hex({0x02, 0x00}), 2},
        {1040, &P::ForSale, hex({0xFF, 0xFF}), -1},
        {1042, &P::Sold, hex({0x00, 0x00}), 0},
        {1139, &P::LateFeeOn, hex({0xFE, 0xFF}), -2},
    },
    {},
    {
        {20, &P::Reserved1, "\0\0xyz\0\0\0\0\0"s},
        {30, &P::Reserved2, "\x01" + std::string(9, ' ')},
        {730, &P::Reserved3, std::string(50, ' ')},
        {780, &P::Reserved4, hex({0xFF, 0x00}) + std::string(48, ' ')},
        {1030, &P::Reserved5, std::string(10, '\0')},
        {1141, &P::Reserved6, "\0\0\0"s},
    },
};

// Slot 0 stays empty; slots 1 to 6 are placed.
const std::array<std::string, 7> kChargeDescs = {"",        "Rent", "Rates",       "Water",
                                                 "Repairs", "Keys", "Cleaning fee"};

std::string propertyFixture()
{
    std::string buf(1144, ' ');
    kPropertyFields.placeInto(buf);
    for (std::size_t i = 1; i < 7; ++i) {
        // Slot i starts at 230 + 40 * i. Slot 6 sits at 470 and ends at 510, where the amounts
        // begin.
        place(buf, 230 + 40 * i, kChargeDescs[i]);
    }
    // Fourteen Singles over 56 bytes: seven amounts from 510 and seven tax percentages from 538.
    place(buf, 510, std::string(56, '\0'));          // amounts and tax percentages
    // Slot 1 of the amounts is 510 + 4 = 514.
    place(buf, 514, hex({0x00, 0xC0, 0x7A, 0x43}));  // ChargeAmount slot 1: 250.75
    place(buf, 518, hex({0x00, 0x00, 0x80, 0xBF}));  // slot 2: -1
    place(buf, 534, hex({0x00, 0x00, 0xC8, 0x42}));  // slot 6: 100
    // Tax slot 1 is 538 + 4 = 542. Slot 6 is 538 + 24 = 562.
    place(buf, 542, hex({0x00, 0x00, 0x20, 0x41}));  // ChargeTaxPct slot 1: 10
    place(buf, 562, hex({0x00, 0x00, 0x00, 0x3F}));  // slot 6: 0.5
    return buf;
}

TEST(PropertyRecordLayout, DecodesFixtureAndEncodesItBack)
{
    const std::string buf = propertyFixture();
    const PropertyRecord r = PropertyRecord::decode(buf);
    kPropertyFields.expectIn(r);
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(r.ChargeDesc[i], kChargeDescs[i]) << "slot " << i;
    }
    const std::array<float, 7> amounts = {0.0f, 250.75f, -1.0f, 0.0f, 0.0f, 0.0f, 100.0f};
    const std::array<float, 7> taxes = {0.0f, 10.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.5f};
    // Whole arrays are compared exactly, so the unplaced slots must read as 0.
    EXPECT_EQ(r.ChargeAmount, amounts);
    EXPECT_EQ(r.ChargeTaxPct, taxes);

    EXPECT_EQ(r.encode(), buf);
}

TEST(PropertyRecordLayout, PartialLastRecordReadsAsPaddedWithNul)
{
    const std::string buf = propertyFixture();
    // Only the first 45 bytes are given. PropertyName at 40 gets 5 of them, and everything after
    // reads as NUL.
    const PropertyRecord r = PropertyRecord::decode(std::string_view(buf).substr(0, 45));
    EXPECT_EQ(r.PropertyCode, "P001");
    EXPECT_EQ(r.PropertyName, "Harbo");  // cut inside the field
    EXPECT_EQ(r.ChargeDesc[1], "");
    EXPECT_EQ(r.ChargeAmount[1], 0.0f);
    // NUL bytes give empty text, zero numbers and NUL raw areas.
    EXPECT_EQ(r.LateFeeOn, 0);
    EXPECT_EQ(r.Reserved6, "\0\0\0"s);
    // Encoding still writes the full 1144 bytes.
    EXPECT_EQ(r.encode().size(), 1144u);
}

TEST(PropertyRecordLayout, NewPropertyIsBlankWithMessageKindOne)
{
    // A blank property is spaces wherever text lies and zeros for every number and flag. The
    // exception is BillMessageKind at 566, which is 1.
    std::string expected(1144, ' ');
    place(expected, 510, std::string(56, '\0'));  // charge amounts and tax percentages
    place(expected, 566, hex({0x01, 0x00}));
    place(expected, 1040, std::string(4, '\0'));  // ForSale, Sold
    place(expected, 1139, std::string(2, '\0'));  // LateFeeOn
    EXPECT_EQ(PropertyRecord::blank().encode(), expected);
}

using T = TenantRecord;
// Only text fields, so the integer, single and raw tables are empty.
const ScalarFields<T> kTenantFields = {
    {
        {0, &T::TenantCode, "AB"},
        {20, &T::TenantName, "Jane Doe"},
        {60, &T::Address1, "5 Hill Street"},
        {100, &T::Address2, "Flat 2"},
        {140, &T::Suburb, "Oak Harbor"},
        {160, &T::Postcode, "98277"},
        {170, &T::Phone, "555 0100"},
        {190, &T::Fax, "555 0101"},
        {210, &T::Contact, "John Doe"},
        {230, &T::ContactPhone, "555 0102"},
        {250, &T::Mobile, "0400 000 000"},
        {270, &T::Bond, "500"},
    },
    {},
    {},
    {},
};

TEST(TenantRecordLayout, DecodesFixtureAndEncodesItBack)
{
    // A 995-byte buffer: labels are 25 bytes apart from 280 and values 40 apart from 555, and only
    // slots 0 to 7 are filled.
    std::string buf(995, ' ');
    kTenantFields.placeInto(buf);
    for (std::size_t i = 0; i < 8; ++i) {
        place(buf, 280 + 25 * i, "Label " + std::to_string(i));
        place(buf, 555 + 40 * i, "Value " + std::to_string(i));
    }
    // Value slot 10 is 555 + 400 = 955 and ends at 995, the record's length. Label slot 10, at 280
    // + 250 = 530, ends at 555 where the values begin.
    place(buf, 955, std::string(40, 'z'));  // value slot 10 fills the record's end

    const TenantRecord r = TenantRecord::decode(buf);
    kTenantFields.expectIn(r);
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(r.UserFieldLabel[i], "Label " + std::to_string(i));
        EXPECT_EQ(r.UserFieldValue[i], "Value " + std::to_string(i));
    }
    EXPECT_EQ(r.UserFieldLabel[10], "");
    EXPECT_EQ(r.UserFieldValue[9], "");
    EXPECT_EQ(r.UserFieldValue[10], std::string(40, 'z'));

    EXPECT_EQ(r.encode(), buf);
}

TEST(HistoryRecordLayout, DecodesFixtureAndEncodesItBack)
{
    // Bytes 64 and 76 are Singles given as zeros, Reference is at 80 and Memo at 96; everything
    // else stays as spaces.
    std::string buf(170, ' ');
    place(buf, 0, "P001");
    place(buf, 10, "AB");
    place(buf, 20, "5/01/2026");
    place(buf, 30, "..    Bill Processed");
    place(buf, 60, hex({0x00, 0xC0, 0x7A, 0x43}));  // Charged 250.75
    place(buf, 64, hex({0x00, 0x00, 0x00, 0x00}));
    place(buf, 68, hex({0x00, 0x00, 0x20, 0x41}));  // TaxCharged 10
    place(buf, 72, hex({0x00, 0x00, 0x50, 0xC0}));  // Received -3.25
    place(buf, 76, hex({0x00, 0x00, 0x00, 0x00}));
    place(buf, 80, "CHQ 1234");
    place(buf, 96, "0");

    const HistoryRecord r = HistoryRecord::decode(buf);
    EXPECT_EQ(r.PropertyCode, "P001");
    EXPECT_EQ(r.TenantCode, "AB");
    EXPECT_EQ(r.EntryDate, "5/01/2026");
    EXPECT_EQ(r.Description, "..    Bill Processed");
    EXPECT_EQ(r.Charged, 250.75f);
    EXPECT_EQ(r.Reserved1, 0.0f);
    EXPECT_EQ(r.TaxCharged, 10.0f);
    EXPECT_EQ(r.Received, -3.25f);
    EXPECT_EQ(r.Reference, "CHQ 1234");
    EXPECT_EQ(r.Memo, "0");

    EXPECT_EQ(r.encode(), buf);

    // A buffer that ends inside Charged: the missing bytes are NUL.
    const HistoryRecord cut = HistoryRecord::decode(std::string_view(buf).substr(0, 62));
    // The bytes read are 00 C0 from the buffer and two NULs. In little-endian order that is the
    // bit pattern 0x0000C000.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(cut.Charged), 0x0000C000u);
    EXPECT_EQ(cut.Memo, "");
}

using PU = PurchaserRecord;
// Reserved1 lies between Suburb and Contact. The three Singles fill 240 to 252 between
// OccupancyDate and SaleDate. Reserved2 runs from 272 to the record end at 362, with '!' on its
// last byte, so a raw copy that falls one short shows.
const ScalarFields<PU> kPurchaserFields = {
    {
        {0, &PU::PropertyCode, "P001"},
        {10, &PU::PurchaserCode, "BUY1"},
        {20, &PU::PurchaserName, "Pat Buyer"},
        {60, &PU::Address1, "9 Ridge Road"},
        {100, &PU::Address2, "Apt 4"},
        {140, &PU::Suburb, "Oak Harbor"},
        {170, &PU::Contact, "Lee"},
        {190, &PU::Phone, "555 0123"},
        {210, &PU::Fax, "pat@example.com"},
        {230, &PU::OccupancyDate, "1/02/2026"},
        {252, &PU::SaleDate, "15/03/2026"},
        {262, &PU::TransferDate, "30/04/2026"},
    },
    {},
    {
        {240, &PU::OccupationalRent, hex({0x00, 0x00, 0xC8, 0x42}), 100.0f},
        {244, &PU::NetPrice, hex({0x00, 0x50, 0x9A, 0x44}), 1234.5f},
        {248, &PU::Commission, hex({0x00, 0x00, 0x00, 0x3F}), 0.5f},
    },
    {
        {160, &PU::Reserved1, std::string(10, '\0')},
        {272, &PU::Reserved2, std::string(89, ' ') + "!"},
    },
};

TEST(PurchaserRecordLayout, DecodesFixtureAndEncodesItBack)
{
    // The buffer is the record's length, so every byte lies in a field or in the space fill.
    std::string buf(362, ' ');
    kPurchaserFields.placeInto(buf);
    const PurchaserRecord r = PurchaserRecord::decode(buf);
    kPurchaserFields.expectIn(r);
    EXPECT_EQ(r.encode(), buf);
}

using A = AgentRecord;
// Reserved4 runs 50 bytes from 270 to the record end at 320. Its first byte is 0x01.
const ScalarFields<A> kAgentFields = {
    {
        {0, &A::PropertyKey, "Harbour Vi"},
        {10, &A::AgentCode, "AG1"},
        {20, &A::AgentName, "Best Agents"},
        {60, &A::Address1, "2 Quay Street"},
        {100, &A::Address2, "Suite 7"},
        {140, &A::Address3, "Oak Harbor"},
        {170, &A::Phone, "555 0101"},
        {190, &A::Fax, "a@b.example"},
        {210, &A::Contact, "Sam"},
    },
    {},
    {},
    {
        {160, &A::Reserved1, std::string(10, '\0')},
        {230, &A::Reserved2, "r2" + std::string(18, ' ')},
        {250, &A::Reserved3, "r3" + std::string(18, ' ')},
        {270, &A::Reserved4, hex({0x01, 0x00}) + std::string(48, ' ')},
    },
};

TEST(AgentRecordLayout, DecodesFixtureAndEncodesItBack)
{
    std::string buf(320, ' ');
    kAgentFields.placeInto(buf);
    const AgentRecord r = AgentRecord::decode(buf);
    kAgentFields.expectIn(r);
    EXPECT_EQ(r.encode(), buf);
}

TEST(UserFieldsRecordLayout, DecodesFixtureAndEncodesItBack)
{
    std::string buf(610, ' ');
    place(buf, 0, "Harbour Vi");
    // Slot i is at 10 + 50 * i. Slot 0 (10 to 60) is left as spaces and reads empty, and slot 10
    // ends at 560.
    for (std::size_t i = 1; i < 11; ++i) {
        place(buf, 10 + 50 * i, "Value " + std::to_string(i));
    }
    // Reserved1 fills 560 to the record end at 610 with NULs. Being raw, it is kept as bytes, not
    // read as empty text.
    place(buf, 560, std::string(50, '\0'));

    const UserFieldsRecord r = UserFieldsRecord::decode(buf);
    EXPECT_EQ(r.PropertyKey, "Harbour Vi");
    EXPECT_EQ(r.FieldValue[0], "");
    for (std::size_t i = 1; i < 11; ++i) {
        EXPECT_EQ(r.FieldValue[i], "Value " + std::to_string(i));
    }
    EXPECT_EQ(r.Reserved1, std::string(50, '\0'));

    EXPECT_EQ(r.encode(), buf);
}

TEST(ReminderRecordLayout, DecodesFixtureAndEncodesItBack)
{
    std::string buf(110, ' ');
    // Eight bytes read as one double; the test compares them to the value written next to them and
    // nothing more.
    place(buf, 0, hex({0x00, 0x00, 0x00, 0x00, 0x60, 0x79, 0xE6, 0x40}));  // 46027.0
    // A message field of 80 bytes from 8 to 88. Its 0x96 byte decodes to an en dash.
    place(buf, 8, "Rent review \x96 flat 2");
    place(buf, 88, hex({0x05, 0x00}));
    place(buf, 90, hex({0x02, 0x00}));
    // The property code runs from 92 to 104.
    place(buf, 92, "P001");
    place(buf, 104, hex({0xFF, 0xFF}));
    place(buf, 106, hex({0x00, 0x07}));
    // Reserved2 starts with NUL yet is kept whole, "\0Z", because it is raw.
    place(buf, 108, "\0Z"sv);

    const ReminderRecord r = ReminderRecord::decode(buf);
    EXPECT_EQ(r.ReminderDate, 46027.0);
    EXPECT_EQ(r.ReminderMessage, "Rent review \xE2\x80\x93 flat 2");
    EXPECT_EQ(r.DaysAhead, 5);
    EXPECT_EQ(r.RepeatKind, 2);
    EXPECT_EQ(r.ReminderProperty, "P001");
    EXPECT_EQ(r.Suppressed, -1);
    EXPECT_EQ(r.Reserved1, hex({0x00, 0x07}));
    EXPECT_EQ(r.Reserved2, "\0Z"s);

    EXPECT_EQ(r.encode(), buf);
}

TEST(ReminderRecordLayout, NewReminderHasZeroReservedBytes)
{
    // Spaces for text, with zeros in the leading eight bytes, in the two integers at 88 and in the
    // last four bytes.
    std::string expected(110, ' ');
    place(expected, 0, std::string(8, '\0'));
    place(expected, 88, std::string(4, '\0'));
    place(expected, 104, std::string(4, '\0'));  // Suppressed and the reserved pair
    EXPECT_EQ(ReminderRecord{}.encode(), expected);
}

TEST(ExpenseRecordLayout, DecodesFixtureAndEncodesItBack)
{
    std::string buf(154, ' ');
    place(buf, 0, "P001");
    place(buf, 10, "15/03/2026");
    place(buf, 20, "Plumbing repairs");
    place(buf, 50, hex({0x00, 0xC0, 0x7A, 0x43}));  // 250.75
    place(buf, 54, "Joe's Plumbing");
    // Reserved1 runs from 74 to the record end at 154, 80 bytes. The NUL inside it must not end
    // it.
    place(buf, 74, "left over\0from an old record"sv);

    const ExpenseRecord r = ExpenseRecord::decode(buf);
    EXPECT_EQ(r.PropertyCode, "P001");
    EXPECT_EQ(r.ExpenseDate, "15/03/2026");
    EXPECT_EQ(r.ExpenseCode, "Plumbing repairs");
    EXPECT_EQ(r.Cost, 250.75f);
    EXPECT_EQ(r.PayTo, "Joe's Plumbing");
    EXPECT_EQ(r.Reserved1, buf.substr(74));

    EXPECT_EQ(r.encode(), buf);
}

TEST(ExpenseRecordLayout, LongCodeIsStoredWholeAndLongPayeeIsCut)
{
    ExpenseRecord r;
    // The 25 characters fit the 30-byte field and get 5 spaces.
    r.ExpenseCode = "Replace hot water service";  // 25 characters in a 30 field
    r.PayTo = "Harbour Plumbing and Gas";         // 24 characters in a 20 field
    const std::string bytes = r.encode();
    EXPECT_EQ(bytes.substr(20, 30), "Replace hot water service     ");
    // The payee is cut at its 20-byte field.
    EXPECT_EQ(bytes.substr(54, 20), "Harbour Plumbing and");
    EXPECT_EQ(bytes.substr(74, 80), std::string(80, ' '));
}

// Text values through a record field: the 1252 codec and the field width together.
TEST(HistoryRecordLayout, DescriptionIsEncodedCutAndPadded)
{
    // The 35-character text is cut at 30. "Café €5 → x" is 11 characters, so 11 bytes plus 19
    // spaces; the arrow becomes '?'.
    const std::pair<std::string, std::string> cases[] = {
        {"Receipt", "Receipt" + std::string(23, ' ')},
        {"Late Fee for the month of September", "Late Fee for the month of Sept"},
        {"Caf\xC3\xA9 \xE2\x82\xAC"
         "5 \xE2\x86\x92 x",  // Café €5 → x
         "Caf\xE9 \x80"
         "5 ? x" +
             std::string(19, ' ')},
        {"  lead", "  lead" + std::string(24, ' ')},
    };
    for (const auto& [text, field] : cases) {
        SCOPED_TRACE(text);
        HistoryRecord r;
        r.Description = text;
        const std::string bytes = r.encode();
        EXPECT_EQ(bytes.substr(30, 30), field);
        // The other fields of a default record keep their defaults: spaces before Description and
        // a zero Charged after it.
        EXPECT_EQ(bytes.substr(0, 30), std::string(30, ' '));
        EXPECT_EQ(bytes.substr(60, 4), std::string(4, '\0'));
    }
}

// ---- Every layout covers its record ----

template <class R>
class EveryRecord : public ::testing::Test {
};

using RecordTypes =
    ::testing::Types<LandlordRecord, PropertyRecord, TenantRecord, HistoryRecord, PurchaserRecord,
                     AgentRecord, UserFieldsRecord, ReminderRecord, ExpenseRecord>;
// Each layout below runs once for every record type listed.
TYPED_TEST_SUITE(EveryRecord, RecordTypes);

// Printable bytes with no space, varying by position: every byte survives decode and
// encode only when the fields leave no byte of the record out.
TYPED_TEST(EveryRecord, PatternedBytesRoundTrip)
{
    // Seven extra bytes, none of them part of the record. Values cycle through 0x21 to 0x7E every
    // 94 positions, so no byte is a space or NUL that text reading would drop or stop at.
    std::string buf(TypeParam::kLength + 7, ' ');
    for (std::size_t i = 0; i < buf.size(); ++i) {
        buf[i] = static_cast<char>(0x21 + i % 94);
    }
    const TypeParam r = TypeParam::decode(buf);
    // Bytes past the record length are not part of it.
    EXPECT_EQ(r.encode(), buf.substr(0, TypeParam::kLength));
}

TYPED_TEST(EveryRecord, EmptyBufferDecodesToAFullLengthRecord)
{
    // Every byte of an empty buffer reads as missing, yet both the decoded and the
    // default-constructed record encode to the full kLength.
    const std::string bytes = TypeParam::decode("").encode();
    EXPECT_EQ(bytes.size(), TypeParam::kLength);
    EXPECT_EQ(TypeParam{}.encode().size(), TypeParam::kLength);
}

}  // namespace
}  // namespace rw
