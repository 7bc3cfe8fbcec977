#pragma once
// The fixed-length records of the data files. Every record decodes from its bytes field by
// field (a short buffer reads as if padded with NUL) and encodes to exactly kLength bytes.
// Text is UTF-8 here; Integers are int16, Singles float. Reserved areas are kept as raw
// bytes so that a record read and written back is unchanged there; the default value of a
// reserved text area is spaces, of a reserved numeric area NUL bytes.
//
// A decoded record remembers its bytes (`source`), and encoding starts from them: a text
// field that no writer assigned keeps its bytes as read (a field never written stays NUL,
// trailing bytes after a NUL survive), so reading and writing back a record changes only
// the fields a writer set; an assigned field is written in full, even when its value reads
// the same as before.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace rw {

// A text field of a record: a string that remembers whether a writer assigned it. An
// assigned field is always written (left-justified, padded with spaces), even when it
// reads the same as the bytes it was decoded from; a field nobody assigned keeps its bytes
// (a field never written stays NUL). Copying a field from another record copies that
// record's mark with the value.
class Text : public std::string {
public:
    constexpr Text() = default;
    constexpr Text(const char* s) : std::string(s) {}
    constexpr Text(std::string s) : std::string(std::move(s)) {}
    constexpr Text(std::string_view s) : std::string(s) {}
    constexpr Text(const Text&) = default;
    constexpr Text(Text&&) noexcept = default;
    constexpr Text& operator=(const Text&) = default;
    constexpr Text& operator=(Text&&) noexcept = default;
    constexpr ~Text() = default;

    constexpr Text& operator=(std::string s)
    {
        std::string::operator=(std::move(s));
        m_assigned = true;
        return *this;
    }
    constexpr Text& operator=(const char* s) { return *this = std::string(s); }
    constexpr Text& operator=(std::string_view s) { return *this = std::string(s); }
    constexpr void clear()
    {
        std::string::clear();
        m_assigned = true;
    }
    constexpr Text& operator+=(std::string_view s)
    {
        std::string::append(s);
        m_assigned = true;
        return *this;
    }

    constexpr bool assigned() const { return m_assigned; }

private:
    bool m_assigned = false;
};

// Where a text field sits in its record: its byte offset and its width in characters. The
// layouts in records.cpp are written with these, so sorts, lookups and text boxes that need
// a field's place or width take it from here.
struct FieldSpan {
    std::size_t offset = 0;
    std::size_t width = 0;
    // The width as a text box's maximum length.
    constexpr int maxLength() const { return static_cast<int>(width); }
};

// Record 1 of "landlord.dat": letterhead, bill options, folders, passwords, protect flags.
struct LandlordRecord {
    static constexpr std::size_t kLength = 1790;
    // Offsets of the caption words: a word whose first byte is NUL (never written) gets
    // its default at start-up, which the decoded text alone cannot tell from blanks.
    static constexpr std::size_t kPropertyWordOffset = 1476;
    static constexpr std::size_t kTenantWordOffset = 1541;
    // The labels of the user-defined property values: the first slot's place.
    static constexpr FieldSpan kPropertyFieldLabel{874, 50};
    static constexpr FieldSpan kBusinessCode{0, 10};
    static constexpr FieldSpan kBillTitle{618, 15};
    static constexpr FieldSpan kMoneySymbol{677, 5};
    static constexpr FieldSpan kPeriodHeading{682, 20};

    Text BusinessCode;
    Text HeadingLine1;
    Text HeadingFont1;
    float HeadingSize1 = 0;
    Text HeadingItalic1;
    Text HeadingLine2;
    Text HeadingFont2;
    float HeadingSize2 = 0;
    Text HeadingItalic2;
    Text HeadingLine3;
    Text HeadingFont3;
    float HeadingSize3 = 0;
    Text HeadingItalic3;
    Text HeadingLine4;
    Text HeadingFont4;
    float HeadingSize4 = 0;
    Text HeadingItalic4;
    Text HeadingLine5;
    Text HeadingFont5;
    float HeadingSize5 = 0;
    Text HeadingItalic5;
    Text PasswordHashes;
    // Text 30, 4 bytes, text 10.
    std::string Reserved1 = std::string(30, ' ') + std::string(4, '\0') + std::string(10, ' ');
    std::string Reserved2 = std::string(4, '\0');
    Text BillTitle;
    Text BillTitleFont;
    float BillTitleSize = 0;
    Text BillTitleItalic;
    Text MoneySymbol;
    Text PeriodHeading;
    Text DataVersion;
    Text PostReceiptsNow;
    Text AlwaysPrintReceipts;
    Text ChargedBy;
    Text DateFormat;
    std::int16_t BillCopies = 0;
    Text DataFolder;
    Text BackupFolder;
    std::array<Text, 11> PropertyFieldLabel;  // slot 0 not used
    std::int16_t Reserved3 = 0;
    Text PropertyPicture;
    Text PropertyWord;
    Text TenantPicture;
    Text TenantWord;
    std::int16_t PasswordOn = 0;
    Text AdminPassword;
    Text Level2Password;
    std::int16_t ProtectBilling = 0;
    std::int16_t ProtectReceipts = 0;
    std::int16_t ProtectLedger = 0;
    std::int16_t ProtectExpenses = 0;
    std::int16_t ProtectManager = 0;
    std::int16_t ProtectEditing1 = 0;
    std::int16_t ProtectEditing2 = 0;
    std::int16_t ProtectEditing3 = 0;
    std::int16_t HideLedgerInfo = 0;
    Text TaxName;
    std::int16_t DontBackupOnExit = 0;
    std::int16_t AutoBackupOnExit = 0;
    std::int16_t ShowTaxColumn = 0;
    std::int16_t ShowLogo = 0;
    std::int16_t LogoLeft = 0;
    std::int16_t LogoCenter = 0;
    std::int16_t LogoRight = 0;
    Text LogoFolder;
    Text LogoDrive;
    Text LogoFile;
    Text BackupDrive;
    std::string Reserved4 = std::string(10, ' ');

    static LandlordRecord decode(std::string_view bytes);
    std::string encode() const;

    // The bytes this record was decoded from (empty for a new record).
    std::string source;
};

// One rental property of "Property.dat". Charge slots 1-3 are permanent, 4-6 one-time.
struct PropertyRecord {
    static constexpr std::size_t kLength = 1144;
    static constexpr std::size_t kChargeSlots = 7;

    static constexpr FieldSpan kTenantCode{0, 10};
    static constexpr FieldSpan kPropertyCode{10, 10};
    static constexpr FieldSpan kPropertyName{40, 40};
    static constexpr FieldSpan kAddress1{80, 40};
    static constexpr FieldSpan kAddress2{120, 40};
    static constexpr FieldSpan kAddress3{160, 20};
    // The charge descriptions: the first slot's place; each slot is one width further on.
    static constexpr FieldSpan kChargeDesc{230, 40};
    static constexpr FieldSpan kLateFeeYesNo{668, 3};
    static constexpr FieldSpan kOwnerName{830, 40};
    static constexpr FieldSpan kOwnerAddress1{870, 40};
    static constexpr FieldSpan kOwnerAddress2{910, 40};
    static constexpr FieldSpan kOwnerSuburb{950, 20};
    static constexpr FieldSpan kOwnerContact{970, 20};
    static constexpr FieldSpan kOwnerPhone{990, 10};
    static constexpr FieldSpan kOwnerFax{1000, 10};

    Text TenantCode;
    Text PropertyCode;
    std::string Reserved1 = std::string(10, ' ');
    std::string Reserved2 = std::string(10, ' ');
    Text PropertyName;
    Text Address1;
    Text Address2;
    Text Address3;
    Text LeaseStart;
    Text LeaseEnd;
    Text RentReview;
    Text PaymentDue;
    std::array<Text, kChargeSlots> ChargeDesc;  // slot 0 not used
    std::array<float, kChargeSlots> ChargeAmount{};
    std::array<float, kChargeSlots> ChargeTaxPct{};
    std::int16_t BillMessageKind = 0;
    Text BillMessage;
    Text LateFeeYesNo;
    Text LateFeeEvery;
    Text LateFeeAmount;
    Text PictureFile;
    std::string Reserved3 = std::string(50, ' ');
    std::string Reserved4 = std::string(50, ' ');
    Text OwnerName;
    Text OwnerAddress1;
    Text OwnerAddress2;
    Text OwnerSuburb;
    Text OwnerContact;
    Text OwnerPhone;
    Text OwnerFax;
    Text OwnerNetPrice;
    Text OwnerCommission;
    std::string Reserved5 = std::string(10, ' ');
    std::int16_t ForSale = 0;
    std::int16_t Sold = 0;
    Text PropertyDescription;
    Text CommencingRent;
    Text LateFeeDay;
    std::int16_t LateFeeOn = 0;
    std::string Reserved6 = std::string(3, ' ');

    // A new property: message kind 1 (next bill only), reserved areas blank.
    static PropertyRecord blank();
    static PropertyRecord decode(std::string_view bytes);
    std::string encode() const;

    // The bytes this record was decoded from (empty for a new record).
    std::string source;
};

// One tenant of "Tenant.dat". User-field slots 0-7 are used, 8-10 stay blank.
struct TenantRecord {
    static constexpr std::size_t kLength = 995;
    static constexpr std::size_t kUserFieldSlots = 11;

    static constexpr FieldSpan kTenantCode{0, 20};
    static constexpr FieldSpan kTenantName{20, 40};
    static constexpr FieldSpan kAddress1{60, 40};
    static constexpr FieldSpan kAddress2{100, 40};
    static constexpr FieldSpan kSuburb{140, 20};
    static constexpr FieldSpan kPostcode{160, 10};
    static constexpr FieldSpan kPhone{170, 20};
    static constexpr FieldSpan kFax{190, 20};
    static constexpr FieldSpan kContact{210, 20};
    static constexpr FieldSpan kContactPhone{230, 20};
    static constexpr FieldSpan kMobile{250, 20};
    static constexpr FieldSpan kBond{270, 10};
    // The user-field slots: the first slot's place; each slot is one width further on.
    static constexpr FieldSpan kUserFieldLabel{280, 25};
    static constexpr FieldSpan kUserFieldValue{555, 40};

    Text TenantCode;
    Text TenantName;
    Text Address1;
    Text Address2;
    Text Suburb;
    Text Postcode;
    Text Phone;
    Text Fax;
    Text Contact;
    Text ContactPhone;
    Text Mobile;
    Text Bond;
    std::array<Text, kUserFieldSlots> UserFieldLabel;
    std::array<Text, kUserFieldSlots> UserFieldValue;

    static TenantRecord decode(std::string_view bytes);
    std::string encode() const;

    // The bytes this record was decoded from (empty for a new record).
    std::string source;
};

// One ledger entry of "History.dat" (and of the archive "history.old").
struct HistoryRecord {
    static constexpr std::size_t kLength = 170;

    static constexpr FieldSpan kPropertyCode{0, 10};
    static constexpr FieldSpan kTenantCode{10, 10};
    static constexpr FieldSpan kEntryDate{20, 10};
    static constexpr FieldSpan kDescription{30, 30};
    static constexpr FieldSpan kReference{80, 16};
    static constexpr std::size_t kChargedOffset = 60;  // Singles
    static constexpr std::size_t kTaxChargedOffset = 68;
    static constexpr std::size_t kReceivedOffset = 72;

    Text PropertyCode;
    Text TenantCode;
    Text EntryDate;
    Text Description;
    float Charged = 0;
    float Reserved1 = 0;
    float TaxCharged = 0;
    float Received = 0;
    float Reserved2 = 0;
    Text Reference;
    Text Memo;

    static HistoryRecord decode(std::string_view bytes);
    std::string encode() const;

    // The bytes this record was decoded from (empty for a new record).
    std::string source;
};

// One purchaser of "purchasers.dat", one record per property code.
struct PurchaserRecord {
    static constexpr std::size_t kLength = 362;

    static constexpr FieldSpan kPurchaserCode{10, 10};
    static constexpr FieldSpan kPurchaserName{20, 40};
    static constexpr FieldSpan kAddress1{60, 40};
    static constexpr FieldSpan kAddress2{100, 40};
    static constexpr FieldSpan kSuburb{140, 20};
    static constexpr FieldSpan kContact{170, 20};
    static constexpr FieldSpan kPhone{190, 20};
    static constexpr FieldSpan kFax{210, 20};
    static constexpr FieldSpan kOccupancyDate{230, 10};
    static constexpr FieldSpan kSaleDate{252, 10};
    static constexpr FieldSpan kTransferDate{262, 10};

    Text PropertyCode;
    Text PurchaserCode;
    Text PurchaserName;
    Text Address1;
    Text Address2;
    Text Suburb;
    std::string Reserved1 = std::string(10, ' ');
    Text Contact;
    Text Phone;
    Text Fax;  // fax or e-mail
    Text OccupancyDate;
    float OccupationalRent = 0;
    float NetPrice = 0;
    float Commission = 0;
    Text SaleDate;
    Text TransferDate;
    std::string Reserved2 = std::string(90, ' ');

    static PurchaserRecord decode(std::string_view bytes);
    std::string encode() const;

    // The bytes this record was decoded from (empty for a new record).
    std::string source;
};

// One agent of "agent.dat"; PropertyKey is the first 10 characters of a property's name.
struct AgentRecord {
    static constexpr std::size_t kLength = 320;

    static constexpr FieldSpan kAgentCode{10, 10};
    static constexpr FieldSpan kAgentName{20, 40};
    static constexpr FieldSpan kAddress1{60, 40};
    static constexpr FieldSpan kAddress2{100, 40};
    static constexpr FieldSpan kAddress3{140, 20};
    static constexpr FieldSpan kPhone{170, 20};
    static constexpr FieldSpan kFax{190, 20};
    static constexpr FieldSpan kContact{210, 20};

    Text PropertyKey;
    Text AgentCode;
    Text AgentName;
    Text Address1;
    Text Address2;
    Text Address3;
    std::string Reserved1 = std::string(10, ' ');
    Text Phone;
    Text Fax;  // fax or e-mail
    Text Contact;
    std::string Reserved2 = std::string(20, ' ');
    std::string Reserved3 = std::string(20, ' ');
    std::string Reserved4 = std::string(50, ' ');

    static AgentRecord decode(std::string_view bytes);
    std::string encode() const;

    // The bytes this record was decoded from (empty for a new record).
    std::string source;
};

// The user-defined property values of "user.dat"; their labels are the settings'
// PropertyFieldLabel. PropertyKey is the first 10 characters of the property's name.
struct UserFieldsRecord {
    static constexpr std::size_t kLength = 610;

    // The value slots: the first slot's place; each slot is one width further on.
    static constexpr FieldSpan kFieldValue{10, 50};
    static constexpr std::size_t kValueSlots = 11;

    Text PropertyKey;
    std::array<Text, kValueSlots> FieldValue;  // slot 0 not used
    std::string Reserved1 = std::string(50, ' ');

    static UserFieldsRecord decode(std::string_view bytes);
    std::string encode() const;

    // The bytes this record was decoded from (empty for a new record).
    std::string source;
};

// One dated reminder of "reminder.dat".
struct ReminderRecord {
    static constexpr std::size_t kLength = 110;

    static constexpr FieldSpan kReminderMessage{8, 80};
    static constexpr FieldSpan kReminderProperty{92, 12};

    double ReminderDate = 0;  // day serial: whole days since 30 December 1899
    Text ReminderMessage;
    std::int16_t DaysAhead = 0;
    std::int16_t RepeatKind = 0;  // 0 every year, 1 every month, 2 remove when past
    Text ReminderProperty;
    std::int16_t Suppressed = 0;
    std::string Reserved1 = std::string(2, '\0');  // zero in new records
    std::string Reserved2 = std::string(2, ' ');

    static ReminderRecord decode(std::string_view bytes);
    std::string encode() const;

    // The bytes this record was decoded from (empty for a new record).
    std::string source;
};

// One payment of "expenses.dat".
struct ExpenseRecord {
    static constexpr std::size_t kLength = 154;

    static constexpr FieldSpan kPropertyCode{0, 10};
    static constexpr FieldSpan kExpenseDate{10, 10};
    static constexpr FieldSpan kExpenseCode{20, 30};
    static constexpr std::size_t kCostOffset = 50;  // Single
    static constexpr FieldSpan kPayTo{54, 20};

    Text PropertyCode;
    Text ExpenseDate;
    Text ExpenseCode;  // also its description
    float Cost = 0;
    Text PayTo;
    std::string Reserved1 = std::string(80, ' ');

    static ExpenseRecord decode(std::string_view bytes);
    std::string encode() const;

    // The bytes this record was decoded from (empty for a new record).
    std::string source;
};

}  // namespace rw
