/*
 * Decodes and encodes every record type of records.h from one layout per type. Each fields
 * overload names a record's members with their offsets and widths in file order. The same overload
 * is driven by a Reader filling a record from bytes, a Writer laying a record over a buffer, or a
 * Checker run at compile time. decodeRecord keeps the record's own bytes in source. encodeRecord
 * starts from those bytes when they form a full record and from kLength NUL bytes otherwise, so
 * areas no writer touches come out as they were read.
 */
#include "store/records.h"

#include <bit>
#include <concepts>
#include <limits>
#include <type_traits>

#include "store/codec.h"

namespace rw {

namespace {

// Each record's layout is written once, as a list of (offset, width, member) in file
// order, and walked by three visitors: Reader (decode), Writer (encode) and Checker (a
// compile-time proof that the fields tile the record without gap or overlap).

struct Reader {
    // The record's bytes are not owned by the Reader, so they must outlive the decode call.
    std::string_view bytes;

    // Assigns through std::string so that Text's own assignment, which marks a field as assigned,
    // is bypassed. A freshly decoded field therefore reads as unassigned, and the Writer may leave
    // its bytes alone.
    void text(std::size_t off, std::size_t width, Text& v) const
    {
        static_cast<std::string&>(v) = getText(bytes, off, width);
    }
    void raw(std::size_t off, std::size_t width, std::string& v) const
    {
        v = getRaw(bytes, off, width);
    }
    void int16(std::size_t off, std::int16_t& v) const { v = getInt16(bytes, off); }
    void single(std::size_t off, float& v) const { v = getSingle(bytes, off); }
    // Assembles the eight bytes least significant first, so the file's little-endian order reads
    // the same on any host. Example: bytes 00 00 00 00 00 00 F0 3F give 0x3FF0000000000000, which
    // is 1.0.
    void real(std::size_t off, double& v) const
    {
        static_assert(std::numeric_limits<double>::is_iec559 && sizeof(double) == 8);
        const std::string b = getRaw(bytes, off, 8);
        std::uint64_t u = 0;
        for (std::size_t i = 0; i < 8; ++i) {
            u |= static_cast<std::uint64_t>(static_cast<unsigned char>(b[i])) << (8 * i);
        }
        v = std::bit_cast<double>(u);
    }
};

struct Writer {
    std::string& out;
    bool keepUnchanged;  // out holds the bytes the record was decoded from

    // Skips a text only when all three hold: it is unassigned, the buffer was copied from source,
    // and the bytes there decode to the same value. This keeps NUL-filled or trailing bytes
    // intact. An unassigned field copied from another record with a different value still differs,
    // so it is written.
    void text(std::size_t off, std::size_t width, const Text& v) const
    {
        if (keepUnchanged && !v.assigned() && getText(out, off, width) == v)
            return;
        putText(out, off, width, v);
    }
    void raw(std::size_t off, std::size_t width, const std::string& v) const
    {
        putRaw(out, off, width, v);
    }
    void int16(std::size_t off, std::int16_t v) const { putInt16(out, off, v); }
    void single(std::size_t off, float v) const { putSingle(out, off, v); }
    void real(std::size_t off, double v) const
    {
        // This is the inverse of Reader::real: the value's bit pattern is split into bytes least
        // significant first and written as an 8-byte raw area.
        const auto u = std::bit_cast<std::uint64_t>(v);
        std::string b(8, '\0');
        for (std::size_t i = 0; i < 8; ++i) {
            b[i] = static_cast<char>((u >> (8 * i)) & 0xFF);
        }
        putRaw(out, off, 8, b);
    }
};

// Walks a layout at compile time. pos is where the next field must start, and ok turns false for
// good at the first gap, overlap or wrongly sized reserved default.
struct Checker {
    std::size_t pos = 0;
    bool ok = true;

    constexpr void field(std::size_t off, std::size_t width)
    {
        // Example: BusinessCode at 0 with width 10 sets pos to 10, so the next field must start at
        // 10. A field at 12 would leave a gap and fail the check.
        ok = ok && off == pos;
        pos = off + width;
    }
    constexpr void text(std::size_t off, std::size_t width, const std::string&)
    {
        field(off, width);
    }
    // Example: LandlordRecord's Reserved1 default is 30 + 4 + 10 = 44 bytes, which matches its
    // width of 44.
    constexpr void raw(std::size_t off, std::size_t width, const std::string& v)
    {
        // A reserved area's default must fill it, or a new record would differ from a
        // decoded one.
        ok = ok && v.size() == width;
        field(off, width);
    }
    // The numeric widths are fixed here: 2 bytes for int16, 4 for a single and 8 for a real.
    constexpr void int16(std::size_t off, std::int16_t) { field(off, 2); }
    constexpr void single(std::size_t off, float) { field(off, 4); }
    constexpr void real(std::size_t off, double) { field(off, 8); }
};

// Matches R whether or not it is const. One fields overload thus serves the Reader and Checker,
// which take a mutable record, and the Writer, which takes a const one.
template <class R, class T>
concept RecordOf = std::same_as<std::remove_const_t<R>, T>;

template <class Io, class A>
constexpr void textSlots(Io& io, std::size_t off, std::size_t width, A& slots)
{
    // Slot i sits i widths after the first, slot 0 included. Example: LandlordRecord's 11 labels
    // of 50 from 874 end at 1424, where Reserved3 begins.
    for (std::size_t i = 0; i < slots.size(); ++i) {
        io.text(off + i * width, width, slots[i]);
    }
}

template <class Io, class A>
constexpr void singleSlots(Io& io, std::size_t off, A& slots)
{
    // Single slots are 4 bytes apart. Example: PropertyRecord's 7 amounts from 510 end at 538,
    // where the tax percentages begin; those end at 566.
    for (std::size_t i = 0; i < slots.size(); ++i) {
        io.single(off + i * 4, slots[i]);
    }
}

// A field named through a FieldSpan constant shares its place with the lookups that use that
// constant. A change to the constant moves the field here too, and the Checker then tests the new
// layout.
template <class Io, RecordOf<LandlordRecord> R>
constexpr void fields(Io& io, R& r)
{
    text(io, LandlordRecord::kBusinessCode, r.BusinessCode);
    io.text(10, 40, r.HeadingLine1);
    io.text(50, 30, r.HeadingFont1);
    io.single(80, r.HeadingSize1);
    io.text(84, 10, r.HeadingItalic1);
    io.text(94, 60, r.HeadingLine2);
    io.text(154, 30, r.HeadingFont2);
    io.single(184, r.HeadingSize2);
    io.text(188, 10, r.HeadingItalic2);
    io.text(198, 60, r.HeadingLine3);
    io.text(258, 30, r.HeadingFont3);
    io.single(288, r.HeadingSize3);
    io.text(292, 10, r.HeadingItalic3);
    io.text(302, 60, r.HeadingLine4);
    io.text(362, 30, r.HeadingFont4);
    io.single(392, r.HeadingSize4);
    io.text(396, 10, r.HeadingItalic4);
    io.text(406, 60, r.HeadingLine5);
    io.text(466, 30, r.HeadingFont5);
    io.single(496, r.HeadingSize5);
    io.text(500, 10, r.HeadingItalic5);
    io.text(510, 60, r.PasswordHashes);
    io.raw(570, 44, r.Reserved1);
    io.raw(614, 4, r.Reserved2);
    text(io, LandlordRecord::kBillTitle, r.BillTitle);
    io.text(633, 30, r.BillTitleFont);
    io.single(663, r.BillTitleSize);
    io.text(667, 10, r.BillTitleItalic);
    text(io, LandlordRecord::kMoneySymbol, r.MoneySymbol);
    text(io, LandlordRecord::kPeriodHeading, r.PeriodHeading);
    io.text(702, 10, r.DataVersion);
    io.text(712, 5, r.PostReceiptsNow);
    io.text(717, 5, r.AlwaysPrintReceipts);
    io.text(722, 5, r.ChargedBy);
    io.text(727, 5, r.DateFormat);
    io.int16(732, r.BillCopies);
    io.text(734, 70, r.DataFolder);
    io.text(804, 70, r.BackupFolder);
    textSlots(io, LandlordRecord::kPropertyFieldLabel, r.PropertyFieldLabel);
    io.int16(1424, r.Reserved3);
    io.text(1426, 50, r.PropertyPicture);
    // The caption words take their offset from the exported constant that start-up checks for a
    // leading NUL; their width of 15 is written here.
    io.text(LandlordRecord::kPropertyWordOffset, 15, r.PropertyWord);
    io.text(1491, 50, r.TenantPicture);
    io.text(LandlordRecord::kTenantWordOffset, 15, r.TenantWord);
    io.int16(1556, r.PasswordOn);
    io.text(1558, 6, r.AdminPassword);
    io.text(1564, 6, r.Level2Password);
    io.int16(1570, r.ProtectBilling);
    io.int16(1572, r.ProtectReceipts);
    io.int16(1574, r.ProtectLedger);
    io.int16(1576, r.ProtectExpenses);
    io.int16(1578, r.ProtectManager);
    io.int16(1580, r.ProtectEditing1);
    io.int16(1582, r.ProtectEditing2);
    io.int16(1584, r.ProtectEditing3);
    io.int16(1586, r.HideLedgerInfo);
    io.text(1588, 8, r.TaxName);
    io.int16(1596, r.DontBackupOnExit);
    io.int16(1598, r.AutoBackupOnExit);
    io.int16(1600, r.ShowTaxColumn);
    io.int16(1602, r.ShowLogo);
    io.int16(1604, r.LogoLeft);
    io.int16(1606, r.LogoCenter);
    io.int16(1608, r.LogoRight);
    io.text(1610, 70, r.LogoFolder);
    io.text(1680, 70, r.LogoDrive);
    io.text(1750, 20, r.LogoFile);
    io.text(1770, 10, r.BackupDrive);
    io.raw(1780, 10, r.Reserved4);
}

template <class Io, class A>
constexpr void textSlots(Io& io, FieldSpan first, A& slots)
{
    textSlots(io, first.offset, first.width, slots);
}

// A text field at its exported place.
template <class Io, class T>
constexpr void text(Io& io, FieldSpan f, T& v)
{
    io.text(f.offset, f.width, v);
}

template <class Io, RecordOf<PropertyRecord> R>
constexpr void fields(Io& io, R& r)
{
    text(io, PropertyRecord::kTenantCode, r.TenantCode);
    text(io, PropertyRecord::kPropertyCode, r.PropertyCode);
    io.raw(20, 10, r.Reserved1);
    io.raw(30, 10, r.Reserved2);
    text(io, PropertyRecord::kPropertyName, r.PropertyName);
    text(io, PropertyRecord::kAddress1, r.Address1);
    text(io, PropertyRecord::kAddress2, r.Address2);
    text(io, PropertyRecord::kAddress3, r.Address3);
    io.text(180, 10, r.LeaseStart);
    io.text(190, 10, r.LeaseEnd);
    io.text(200, 10, r.RentReview);
    io.text(210, 20, r.PaymentDue);
    // Seven 40-byte descriptions from 230 end at 510, the first amount's offset.
    textSlots(io, PropertyRecord::kChargeDesc, r.ChargeDesc);
    singleSlots(io, 510, r.ChargeAmount);
    singleSlots(io, 538, r.ChargeTaxPct);
    io.int16(566, r.BillMessageKind);
    io.text(568, 100, r.BillMessage);
    text(io, PropertyRecord::kLateFeeYesNo, r.LateFeeYesNo);
    io.text(671, 3, r.LateFeeEvery);
    io.text(674, 6, r.LateFeeAmount);
    io.text(680, 50, r.PictureFile);
    io.raw(730, 50, r.Reserved3);
    io.raw(780, 50, r.Reserved4);
    text(io, PropertyRecord::kOwnerName, r.OwnerName);
    text(io, PropertyRecord::kOwnerAddress1, r.OwnerAddress1);
    text(io, PropertyRecord::kOwnerAddress2, r.OwnerAddress2);
    text(io, PropertyRecord::kOwnerSuburb, r.OwnerSuburb);
    text(io, PropertyRecord::kOwnerContact, r.OwnerContact);
    text(io, PropertyRecord::kOwnerPhone, r.OwnerPhone);
    text(io, PropertyRecord::kOwnerFax, r.OwnerFax);
    io.text(1010, 10, r.OwnerNetPrice);
    io.text(1020, 10, r.OwnerCommission);
    io.raw(1030, 10, r.Reserved5);
    io.int16(1040, r.ForSale);
    io.int16(1042, r.Sold);
    io.text(1044, 80, r.PropertyDescription);
    io.text(1124, 10, r.CommencingRent);
    io.text(1134, 5, r.LateFeeDay);
    io.int16(1139, r.LateFeeOn);
    io.raw(1141, 3, r.Reserved6);
}

// The 11 label slots of 25 from 280 end at 555, the first value slot. The 11 values of 40 then end
// at 995, the record length.
template <class Io, RecordOf<TenantRecord> R>
constexpr void fields(Io& io, R& r)
{
    text(io, TenantRecord::kTenantCode, r.TenantCode);
    text(io, TenantRecord::kTenantName, r.TenantName);
    text(io, TenantRecord::kAddress1, r.Address1);
    text(io, TenantRecord::kAddress2, r.Address2);
    text(io, TenantRecord::kSuburb, r.Suburb);
    text(io, TenantRecord::kPostcode, r.Postcode);
    text(io, TenantRecord::kPhone, r.Phone);
    text(io, TenantRecord::kFax, r.Fax);
    text(io, TenantRecord::kContact, r.Contact);
    text(io, TenantRecord::kContactPhone, r.ContactPhone);
    text(io, TenantRecord::kMobile, r.Mobile);
    text(io, TenantRecord::kBond, r.Bond);
    textSlots(io, TenantRecord::kUserFieldLabel, r.UserFieldLabel);
    textSlots(io, TenantRecord::kUserFieldValue, r.UserFieldValue);
}

// Charged, Reserved1, TaxCharged, Received and Reserved2 are consecutive 4-byte singles from 60 to
// 80, where Reference starts. Memo fills bytes 96 to 170.
template <class Io, RecordOf<HistoryRecord> R>
constexpr void fields(Io& io, R& r)
{
    text(io, HistoryRecord::kPropertyCode, r.PropertyCode);
    text(io, HistoryRecord::kTenantCode, r.TenantCode);
    text(io, HistoryRecord::kEntryDate, r.EntryDate);
    text(io, HistoryRecord::kDescription, r.Description);
    io.single(HistoryRecord::kChargedOffset, r.Charged);
    io.single(64, r.Reserved1);
    io.single(HistoryRecord::kTaxChargedOffset, r.TaxCharged);
    io.single(HistoryRecord::kReceivedOffset, r.Received);
    io.single(76, r.Reserved2);
    text(io, HistoryRecord::kReference, r.Reference);
    io.text(96, 74, r.Memo);
}

template <class Io, RecordOf<PurchaserRecord> R>
constexpr void fields(Io& io, R& r)
{
    io.text(0, 10, r.PropertyCode);
    text(io, PurchaserRecord::kPurchaserCode, r.PurchaserCode);
    text(io, PurchaserRecord::kPurchaserName, r.PurchaserName);
    text(io, PurchaserRecord::kAddress1, r.Address1);
    text(io, PurchaserRecord::kAddress2, r.Address2);
    text(io, PurchaserRecord::kSuburb, r.Suburb);
    io.raw(160, 10, r.Reserved1);
    text(io, PurchaserRecord::kContact, r.Contact);
    text(io, PurchaserRecord::kPhone, r.Phone);
    text(io, PurchaserRecord::kFax, r.Fax);
    text(io, PurchaserRecord::kOccupancyDate, r.OccupancyDate);
    io.single(240, r.OccupationalRent);
    io.single(244, r.NetPrice);
    io.single(248, r.Commission);
    text(io, PurchaserRecord::kSaleDate, r.SaleDate);
    text(io, PurchaserRecord::kTransferDate, r.TransferDate);
    io.raw(272, 90, r.Reserved2);
}

template <class Io, RecordOf<AgentRecord> R>
constexpr void fields(Io& io, R& r)
{
    io.text(0, 10, r.PropertyKey);
    text(io, AgentRecord::kAgentCode, r.AgentCode);
    text(io, AgentRecord::kAgentName, r.AgentName);
    text(io, AgentRecord::kAddress1, r.Address1);
    text(io, AgentRecord::kAddress2, r.Address2);
    text(io, AgentRecord::kAddress3, r.Address3);
    io.raw(160, 10, r.Reserved1);
    text(io, AgentRecord::kPhone, r.Phone);
    text(io, AgentRecord::kFax, r.Fax);
    text(io, AgentRecord::kContact, r.Contact);
    io.raw(230, 20, r.Reserved2);
    io.raw(250, 20, r.Reserved3);
    io.raw(270, 50, r.Reserved4);
}

template <class Io, RecordOf<UserFieldsRecord> R>
constexpr void fields(Io& io, R& r)
{
    io.text(0, 10, r.PropertyKey);
    textSlots(io, UserFieldsRecord::kFieldValue, r.FieldValue);
    io.raw(560, 50, r.Reserved1);
}

template <class Io, RecordOf<ReminderRecord> R>
constexpr void fields(Io& io, R& r)
{
    // The date is an 8-byte real at offset 0, read and written least significant byte first by
    // Reader::real and Writer::real.
    io.real(0, r.ReminderDate);
    text(io, ReminderRecord::kReminderMessage, r.ReminderMessage);
    io.int16(88, r.DaysAhead);
    io.int16(90, r.RepeatKind);
    text(io, ReminderRecord::kReminderProperty, r.ReminderProperty);
    io.int16(104, r.Suppressed);
    io.raw(106, 2, r.Reserved1);
    io.raw(108, 2, r.Reserved2);
}

template <class Io, RecordOf<ExpenseRecord> R>
constexpr void fields(Io& io, R& r)
{
    io.text(0, 10, r.PropertyCode);
    io.text(10, 10, r.ExpenseDate);
    io.text(20, 30, r.ExpenseCode);
    io.single(50, r.Cost);
    io.text(54, 20, r.PayTo);
    // Reserved1 runs from 74 to 154 and closes the record at its length of 154.
    io.raw(74, 80, r.Reserved1);
}

// The Reader overwrites every member, reserved defaults included. source keeps exactly kLength
// bytes: a short input is padded with NUL and a long one is cut. Example: 100 bytes given for a
// ledger entry leave 70 NUL bytes at the end of source.
template <class R>
R decodeRecord(std::string_view bytes)
{
    R r;
    Reader io{bytes};
    fields(io, r);
    r.source = std::string(bytes.substr(0, R::kLength));
    r.source.resize(R::kLength, '\0');
    return r;
}

template <class R>
std::string encodeRecord(const R& r)
{
    // A record counts as decoded only when source has exactly kLength bytes. Any other size,
    // including the empty source of a new record, starts from kLength NUL bytes and disables the
    // unchanged-text skip.
    const bool decoded = r.source.size() == R::kLength;
    std::string out = decoded ? r.source : std::string(R::kLength, '\0');
    Writer io{out, decoded};
    fields(io, r);
    return out;
}

// Runs the layout through a Checker during compilation. The result holds only when every field
// follows its predecessor without a gap, every reserved default matches its width, and the last
// field ends at kLength.
template <class R>
consteval bool tilesRecord()
{
    R r{};  // not const: a const std::string is not constant-evaluable in this library
    Checker c;
    fields(c, r);
    return c.ok && c.pos == R::kLength;
}

// clang before 15 cannot evaluate libstdc++'s constexpr std::string (its default constructor
// sets a union member through an array element), nor has libc++ 14 a constexpr std::string:
// there the gcc build makes the check.
#if !defined(__clang__) || __clang_major__ >= 15
static_assert(tilesRecord<LandlordRecord>());
static_assert(tilesRecord<PropertyRecord>());
static_assert(tilesRecord<TenantRecord>());
static_assert(tilesRecord<HistoryRecord>());
static_assert(tilesRecord<PurchaserRecord>());
static_assert(tilesRecord<AgentRecord>());
static_assert(tilesRecord<UserFieldsRecord>());
static_assert(tilesRecord<ReminderRecord>());
static_assert(tilesRecord<ExpenseRecord>());
#endif

}  // namespace

// Each decode and encode member forwards to decodeRecord or encodeRecord, where the RecordOf
// constraint picks the fields overload of that record type.
LandlordRecord LandlordRecord::decode(std::string_view bytes)
{
    return decodeRecord<LandlordRecord>(bytes);
}
std::string LandlordRecord::encode() const { return encodeRecord(*this); }

// The returned record has an empty source, so encoding starts from NUL bytes and writes every
// field.
PropertyRecord PropertyRecord::blank()
{
    PropertyRecord r;
    r.BillMessageKind = 1;
    r.Reserved3 = std::string(50, ' ');
    r.Reserved4 = std::string(50, ' ');
    return r;
}
PropertyRecord PropertyRecord::decode(std::string_view bytes)
{
    return decodeRecord<PropertyRecord>(bytes);
}
std::string PropertyRecord::encode() const { return encodeRecord(*this); }

TenantRecord TenantRecord::decode(std::string_view bytes)
{
    return decodeRecord<TenantRecord>(bytes);
}
std::string TenantRecord::encode() const { return encodeRecord(*this); }

HistoryRecord HistoryRecord::decode(std::string_view bytes)
{
    return decodeRecord<HistoryRecord>(bytes);
}
std::string HistoryRecord::encode() const { return encodeRecord(*this); }

PurchaserRecord PurchaserRecord::decode(std::string_view bytes)
{
    return decodeRecord<PurchaserRecord>(bytes);
}
std::string PurchaserRecord::encode() const { return encodeRecord(*this); }

AgentRecord AgentRecord::decode(std::string_view bytes) { return decodeRecord<AgentRecord>(bytes); }
std::string AgentRecord::encode() const { return encodeRecord(*this); }

UserFieldsRecord UserFieldsRecord::decode(std::string_view bytes)
{
    return decodeRecord<UserFieldsRecord>(bytes);
}
std::string UserFieldsRecord::encode() const { return encodeRecord(*this); }

ReminderRecord ReminderRecord::decode(std::string_view bytes)
{
    return decodeRecord<ReminderRecord>(bytes);
}
std::string ReminderRecord::encode() const { return encodeRecord(*this); }

ExpenseRecord ExpenseRecord::decode(std::string_view bytes)
{
    return decodeRecord<ExpenseRecord>(bytes);
}
std::string ExpenseRecord::encode() const { return encodeRecord(*this); }

}  // namespace rw
