#pragma once
// The fixed-length records of the data files. Every record decodes from its bytes field by
// field (a short buffer reads as if padded with NUL) and encodes to exactly kLength bytes.
// Text is UTF-8 here; Integers are int16, Singles float. Reserved areas are kept as raw
// bytes so that a record read and written back is unchanged there; the default value of a
// reserved text area is spaces, of a reserved numeric area NUL bytes.
//
// A decoded record remembers its bytes (`source`), and encoding starts from them: a text
// field whose value did not change keeps its bytes as read (a field never written stays
// NUL, trailing bytes after a NUL survive), so reading and writing back a record changes
// only the fields a writer set.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace rw {

// Record 1 of "landlord.dat": letterhead, bill options, folders, passwords, protect flags.
struct LandlordRecord {
    static constexpr std::size_t kLength = 1790;
    // Offsets of the caption words: a word whose first byte is NUL (never written) gets
    // its default at start-up, which the decoded text alone cannot tell from blanks.
    static constexpr std::size_t kPropertyWordOffset = 1476;
    static constexpr std::size_t kTenantWordOffset = 1541;

    std::string BusinessCode;
    std::string HeadingLine1;
    std::string HeadingFont1;
    float HeadingSize1 = 0;
    std::string HeadingItalic1;
    std::string HeadingLine2;
    std::string HeadingFont2;
    float HeadingSize2 = 0;
    std::string HeadingItalic2;
    std::string HeadingLine3;
    std::string HeadingFont3;
    float HeadingSize3 = 0;
    std::string HeadingItalic3;
    std::string HeadingLine4;
    std::string HeadingFont4;
    float HeadingSize4 = 0;
    std::string HeadingItalic4;
    std::string HeadingLine5;
    std::string HeadingFont5;
    float HeadingSize5 = 0;
    std::string HeadingItalic5;
    std::string PasswordHashes;
    // Text 30, 4 bytes, text 10.
    std::string Reserved1 = std::string(30, ' ') + std::string(4, '\0') + std::string(10, ' ');
    std::string Reserved2 = std::string(4, '\0');
    std::string BillTitle;
    std::string BillTitleFont;
    float BillTitleSize = 0;
    std::string BillTitleItalic;
    std::string MoneySymbol;
    std::string PeriodHeading;
    std::string DataVersion;
    std::string PostReceiptsNow;
    std::string AlwaysPrintReceipts;
    std::string ChargedBy;
    std::string DateFormat;
    std::int16_t BillCopies = 0;
    std::string DataFolder;
    std::string BackupFolder;
    std::array<std::string, 11> PropertyFieldLabel;  // slot 0 not used
    std::int16_t Reserved3 = 0;
    std::string PropertyPicture;
    std::string PropertyWord;
    std::string TenantPicture;
    std::string TenantWord;
    std::int16_t PasswordOn = 0;
    std::string AdminPassword;
    std::string Level2Password;
    std::int16_t ProtectBilling = 0;
    std::int16_t ProtectReceipts = 0;
    std::int16_t ProtectLedger = 0;
    std::int16_t ProtectExpenses = 0;
    std::int16_t ProtectManager = 0;
    std::int16_t ProtectEditing1 = 0;
    std::int16_t ProtectEditing2 = 0;
    std::int16_t ProtectEditing3 = 0;
    std::int16_t HideLedgerInfo = 0;
    std::string TaxName;
    std::int16_t DontBackupOnExit = 0;
    std::int16_t AutoBackupOnExit = 0;
    std::int16_t ShowTaxColumn = 0;
    std::int16_t ShowLogo = 0;
    std::int16_t LogoLeft = 0;
    std::int16_t LogoCenter = 0;
    std::int16_t LogoRight = 0;
    std::string LogoFolder;
    std::string LogoDrive;
    std::string LogoFile;
    std::string BackupDrive;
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

    std::string TenantCode;
    std::string PropertyCode;
    std::string Reserved1 = std::string(10, ' ');
    std::string Reserved2 = std::string(10, ' ');
    std::string PropertyName;
    std::string Address1;
    std::string Address2;
    std::string Address3;
    std::string LeaseStart;
    std::string LeaseEnd;
    std::string RentReview;
    std::string PaymentDue;
    std::array<std::string, kChargeSlots> ChargeDesc;  // slot 0 not used
    std::array<float, kChargeSlots> ChargeAmount{};
    std::array<float, kChargeSlots> ChargeTaxPct{};
    std::int16_t BillMessageKind = 0;
    std::string BillMessage;
    std::string LateFeeYesNo;
    std::string LateFeeEvery;
    std::string LateFeeAmount;
    std::string PictureFile;
    std::string Reserved3 = std::string(50, ' ');
    std::string Reserved4 = std::string(50, ' ');
    std::string OwnerName;
    std::string OwnerAddress1;
    std::string OwnerAddress2;
    std::string OwnerSuburb;
    std::string OwnerContact;
    std::string OwnerPhone;
    std::string OwnerFax;
    std::string OwnerNetPrice;
    std::string OwnerCommission;
    std::string Reserved5 = std::string(10, ' ');
    std::int16_t ForSale = 0;
    std::int16_t Sold = 0;
    std::string PropertyDescription;
    std::string CommencingRent;
    std::string LateFeeDay;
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

    std::string TenantCode;
    std::string TenantName;
    std::string Address1;
    std::string Address2;
    std::string Suburb;
    std::string Postcode;
    std::string Phone;
    std::string Fax;
    std::string Contact;
    std::string ContactPhone;
    std::string Mobile;
    std::string Bond;
    std::array<std::string, kUserFieldSlots> UserFieldLabel;
    std::array<std::string, kUserFieldSlots> UserFieldValue;

    static TenantRecord decode(std::string_view bytes);
    std::string encode() const;

    // The bytes this record was decoded from (empty for a new record).
    std::string source;
};

// One ledger entry of "History.dat" (and of the archive "history.old").
struct HistoryRecord {
    static constexpr std::size_t kLength = 170;

    std::string PropertyCode;
    std::string TenantCode;
    std::string EntryDate;
    std::string Description;
    float Charged = 0;
    float Reserved1 = 0;
    float TaxCharged = 0;
    float Received = 0;
    float Reserved2 = 0;
    std::string Reference;
    std::string Memo;

    static HistoryRecord decode(std::string_view bytes);
    std::string encode() const;

    // The bytes this record was decoded from (empty for a new record).
    std::string source;
};

// One purchaser of "purchasers.dat", one record per property code.
struct PurchaserRecord {
    static constexpr std::size_t kLength = 362;

    std::string PropertyCode;
    std::string PurchaserCode;
    std::string PurchaserName;
    std::string Address1;
    std::string Address2;
    std::string Suburb;
    std::string Reserved1 = std::string(10, ' ');
    std::string Contact;
    std::string Phone;
    std::string Fax;  // fax or e-mail
    std::string OccupancyDate;
    float OccupationalRent = 0;
    float NetPrice = 0;
    float Commission = 0;
    std::string SaleDate;
    std::string TransferDate;
    std::string Reserved2 = std::string(90, ' ');

    static PurchaserRecord decode(std::string_view bytes);
    std::string encode() const;

    // The bytes this record was decoded from (empty for a new record).
    std::string source;
};

// One agent of "agent.dat"; PropertyKey is the first 10 characters of a property's name.
struct AgentRecord {
    static constexpr std::size_t kLength = 320;

    std::string PropertyKey;
    std::string AgentCode;
    std::string AgentName;
    std::string Address1;
    std::string Address2;
    std::string Address3;
    std::string Reserved1 = std::string(10, ' ');
    std::string Phone;
    std::string Fax;  // fax or e-mail
    std::string Contact;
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
    static constexpr std::size_t kValueSlots = 11;

    std::string PropertyKey;
    std::array<std::string, kValueSlots> FieldValue;  // slot 0 not used
    std::string Reserved1 = std::string(50, ' ');

    static UserFieldsRecord decode(std::string_view bytes);
    std::string encode() const;

    // The bytes this record was decoded from (empty for a new record).
    std::string source;
};

// One dated reminder of "reminder.dat".
struct ReminderRecord {
    static constexpr std::size_t kLength = 110;

    double ReminderDate = 0;  // day serial: whole days since 30 December 1899
    std::string ReminderMessage;
    std::int16_t DaysAhead = 0;
    std::int16_t RepeatKind = 0;  // 0 every year, 1 every month, 2 remove when past
    std::string ReminderProperty;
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

    std::string PropertyCode;
    std::string ExpenseDate;
    std::string ExpenseCode;  // also its description
    float Cost = 0;
    std::string PayTo;
    std::string Reserved1 = std::string(80, ' ');

    static ExpenseRecord decode(std::string_view bytes);
    std::string encode() const;

    // The bytes this record was decoded from (empty for a new record).
    std::string source;
};

}  // namespace rw
