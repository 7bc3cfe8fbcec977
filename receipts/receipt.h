#pragma once
// A payment received for a property: the balance and the amount offered, the late fee that
// applies on the receipt's date (a fixed day of the month or so much per so many days late),
// the checks a receipt passes, its ledger entries (the late fee first, then the receipt) and
// their posting as one append that leaves nothing behind when it fails, and the two switches
// the receipt screen remembers.
// Errors: refusals are told through the Prompter and returned; StoreError from reading the
// data files passes up.

#include "ledger/ledger.h"
#include "store/dates.h"
#include "store/journal.h"
#include "store/partial_tail.h"
#include "store/records.h"
#include "store/session.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rw {

class Prompter;

inline constexpr std::string_view kNothingToPost = "Nothing to Post";
inline constexpr std::string_view kNoReceiptProperties = "No Properties on file";
inline constexpr std::string_view kPaymentPastDue = "Payment Past Due Date";
inline constexpr std::string_view kDaysLateQuestion = "Days Late ?";
inline constexpr std::string_view kAmountRefused =
    "Type the amount received as a number other than 0, such as 150.00. Nothing was posted.";
inline constexpr std::string_view kRefundQuestion = "This receipt is negative (a refund). Post it?";
inline constexpr std::string_view kLateFeeAlreadyCharged = "Late Fee already charged this month";
// The reference as the ledger keeps it, and so as the box takes it and the receipt prints it.
inline constexpr std::size_t kReferenceStored = 16;
// The reference as stored: trimmed, then its first kReferenceStored characters.
std::string storedReference(std::string_view typed);

// --- Balance ------------------------------------------------------------------------
// The balance as the screen shows it, "#####.00", never cut ("-100000.00" keeps its sign).
std::string receiptBalanceText(std::int64_t balanceCents);
// The property's balance over the whole ledger (the status report's rounding), read once.
std::int64_t propertyBalanceCents(const std::filesystem::path& folder, std::string_view code);
// The balance propertyBalanceCents gives once `entries` are posted, before they are: what a
// receipt printed ahead of its posting shows.
std::int64_t balanceAfterCents(const std::filesystem::path& folder, std::string_view code,
                               const std::vector<HistoryRecord>& entries);

// The property's balance (as propertyBalanceCents) and the months in which its ledger holds a
// "Late Fee" entry, from one read of History.dat; entry dates are read in `order`.
struct PropertyStanding {
    std::int64_t balanceCents = 0;
    std::vector<std::int32_t> lateFeeMonths;  // year x 12 + month, ascending, once each
    bool lateFeeChargedInMonthOf(const Date& day) const;
};
PropertyStanding propertyStanding(const std::filesystem::path& folder, std::string_view code,
                                  DateOrder order);

// --- Late fee -----------------------------------------------------------------------
enum class LateFeeKind {
    None,      // no late fee, or nothing owed: the frame is hidden
    FixedDay,  // LateFeeEvery blank: due on a day of the month
    ByPeriod,  // LateFeeAmount for every LateFeeEvery days late
};
// The kind a property charges; None unless its late fee is on as Rental Details ticks it
// (LateFeeOn set, an amount above 0) and the balance is above 0.
LateFeeKind lateFeeKind(const PropertyRecord& property, std::int64_t balanceCents);
// The day of the month in LateFeeDay: the digits at the start of its first two characters
// ("15th." gives 15, "1st." 1); 0 when there are none.
int lateFeeDueDay(std::string_view lateFeeDay);

// What the late-fee frame shows when a property is chosen or the receipt date changes.
struct LateFeeFrame {
    LateFeeKind kind = LateFeeKind::None;
    bool daysBoxShown = false;
    bool taxShown = false;
    std::string daysLateCaption;  // DaysLateLbl
    std::string taxCaption;       // lblTax
    std::string fee;              // Label2
};
// The fixed-day fee is due when the receipt's day of the month is past the due day ("if not
// paid by the 10th": paid on the 10th is on time), at most once a month: none when the
// property's ledger already holds a "Late Fee" in the receipt's month. The receipt's date
// decides, not today's.
LateFeeFrame lateFeeFrame(const PropertyRecord& property, const PropertyStanding& standing,
                          const Date& receiptDate);
// The shown fee after the days box changed (D days, T % tax).
std::string feeAfterDaysChange(const PropertyRecord& property, std::string_view daysText,
                               std::string_view taxText);
// The shown fee after the tax box changed, by kind.
std::string feeAfterTaxChange(const PropertyRecord& property, LateFeeKind kind,
                              std::string_view daysText, std::string_view taxText);

// --- Entries ------------------------------------------------------------------------
struct ReceiptRequest {
    std::string propertyCode;  // the chosen property's code
    Date date;
    std::string amountText;  // as typed
    std::string reference;
    // The late-fee frame as shown; a blank or "0" fee posts no late fee.
    LateFeeKind lateFeeKind = LateFeeKind::None;
    std::string shownFee;
    std::string daysText;
    std::string taxText;
};

// What the late-fee entry of a receipt charges.
// Whether the fee the frame shows is charged on Enter: anything but a blank or 0.
bool lateFeeWillBeCharged(std::string_view shownFee);
struct LateFeeCharge {
    float charged = 0;
    float tax = 0;
};
// The fee a receipt of `request` posts before it: none unless the frame shows a fee other
// than 0 and the property charges one.
std::optional<LateFeeCharge> lateFeeCharge(const PropertyRecord* property,
                                           const ReceiptRequest& request);

// The amount offered: the balance after the fee the receipt would post, so that paying it
// settles the account; blank when nothing is owed.
std::string offeredAmount(std::int64_t balanceCents,
                          const std::optional<LateFeeCharge>& fee = std::nullopt);

// Whether the ledger, which keeps amounts as Singles, stores `amount` as the same cents:
// every amount up to 131071.99, above it only some (200000.01 would become 200000.02).
bool receiptAmountKept(double amount);

// The date check: a year of 2000 or later. The message when it fails, else nothing.
std::optional<std::string> receiptDateError(const Date& date);

// The entries a receipt posts, in order: the late fee when one is shown and the property
// charges one, then the receipt. The amount must already have passed the checks.
std::vector<HistoryRecord> receiptEntries(const PropertyRecord* property,
                                          const ReceiptRequest& request, double amount,
                                          const std::string& entryDate);

// Appends the entries to History.dat in one write, under a journal of `kind`. When the
// write fails (or the program is stopped part way) the file is cut back to its former
// length, so no part of them stays; a failure throws StoreError. A part of an entry at the
// end of the file is first kept in a file of its own (keepPartialTail), named through `tell`.
void appendAllOrNothing(const std::filesystem::path& folder,
                        const std::vector<HistoryRecord>& entries,
                        JournalKind kind = JournalKind::Receipt, const Notice& tell = {});

// The property of a trimmed code in Property.dat, the first that has it.
std::optional<PropertyRecord> findPropertyByCode(const std::filesystem::path& folder,
                                                 std::string_view code);

// The receipts one screen has posted while it is open, so that posting the same one again
// (same property, date, amount and reference) is asked first.
class RecentReceipts {
public:
    void remember(const HistoryRecord& receipt);
    bool contains(const HistoryRecord& receipt) const;

private:
    struct Key {
        std::string code;
        std::string date;
        std::int64_t cents = 0;
        std::string reference;
        friend bool operator==(const Key&, const Key&) = default;
    };
    static Key keyOf(const HistoryRecord& receipt);
    std::vector<Key> m_posted;
};
// "A receipt of 300.00 for ELM1 dated 03/12/2026 was just posted. Post it again?"
std::string repeatedReceiptQuestion(const HistoryRecord& receipt);

struct PostedReceipt {
    bool posted = false;
    std::vector<HistoryRecord> entries;  // as appended
};
// Checks and posts one receipt: the date check, a property on file and a Tenant.dat that
// is not empty ("Nothing to Post"), an amount that is a number other than 0 and that the
// ledger keeps to the cent, the refund question for a negative amount (No by default), the
// question when `recent` holds the same receipt (No by default), then the one append. The
// late fee is judged again from the ledger: a fixed-day fee not due on the receipt's date,
// or already charged in its month, is not posted. Every refusal and a failed write are told
// through the prompter and nothing is posted. `entryDate` is the receipt date as it is
// stored. A posted receipt is remembered in `recent`. `beforePosting`, when given, is called
// with the entries once every check has passed and before the first write (a receipt printed
// with its posting is printed there, whole); false from it posts nothing, and it tells why.
PostedReceipt postReceipt(
    const Session& session, const ReceiptRequest& request, const std::string& entryDate,
    Prompter& prompter, RecentReceipts* recent = nullptr,
    const std::function<bool(const std::vector<HistoryRecord>&)>& beforePosting = {});

// --- Remembered switches ------------------------------------------------------------
// "Enter"'s choices: AlwaysPrintReceipts and PostReceiptsNow in the settings record, and
// the session's PostToLedger and PrintReceipts.
void rememberReceiptChoices(Session& session, bool print, bool post);

}  // namespace rw
