/*
 * Prices and posts one receipt. Balances come from the ledger index, and the late-fee frame comes
 * from the property's fee fields plus the months whose ledger already holds a "Late Fee". The
 * shown fee is worked out again whenever the days or tax box changes. postReceipt runs the checks
 * in a fixed order: date, property and tenants, amount, refund question, late fee judged again
 * from the ledger, repeat question, then beforePosting. Only after all of them does
 * appendAllOrNothing write the late fee and receipt together under a journal. The only state kept
 * between calls is the caller's RecentReceipts list and the settings that rememberReceiptChoices
 * writes.
 */
#include "receipts/receipt.h"

#include "platform/prompter.h"
#include "properties/rental_details.h"
#include "store/data_files.h"
#include "store/file_names.h"
#include "store/journal.h"
#include "store/numbers.h"
#include "store/record_file.h"
#include "store/record_stream.h"
#include "store/settings.h"
#include "store/store_error.h"
#include "store/text.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace rw {
namespace {

// Both the fixed-day fee and the by-period fee before tax are shown through this mask.
constexpr std::string_view kFeeMask = "###.00";
constexpr std::string_view kTaxCaption = "Tax %";

// Every box and property field read as a figure passes through here, so spaces around a figure
// never stop it being read.
double number(std::string_view text) { return leadingNumber(trim(text)); }

// One integer per calendar month, in calendar order: December 2025 gives 24312 and January 2026
// gives 24313, so sorting these keys sorts the months.
std::int32_t monthIndex(const Date& d) { return d.year * 12 + d.month; }

// A days or tax box that holds nothing to count with: blank, 0 or exactly "0".
bool noDays(std::string_view daysText) { return daysText == "0" || number(daysText) == 0; }

// Int(D / E) x A: the by-period fee before tax; 0 when E is 0 or blank.
double periodFee(const PropertyRecord& property, std::string_view daysText)
{
    // Worked example: LateFeeEvery "7", 15 days late and LateFeeAmount "5" give Int(15 / 7) = 2
    // periods, so the fee is 10.
    const double every = number(property.LateFeeEvery);
    // This guard keeps a blank or 0 period from being used as a divisor.
    if (every == 0)
        return 0;
    return static_cast<double>(intFloor(number(daysText) / every)) * number(property.LateFeeAmount);
}

HistoryRecord baseEntry(const PropertyRecord* property, const ReceiptRequest& request,
                        const std::string& entryDate, std::string_view description)
{
    // The late fee and the receipt are both built from this. With no property the tenant code
    // stays blank.
    HistoryRecord e;
    e.PropertyCode = trim(request.propertyCode);
    e.TenantCode = property ? trim(property->TenantCode) : std::string();
    e.EntryDate = entryDate;
    e.Description = std::string(description);
    e.Memo = "0";
    return e;
}

}  // namespace

std::string receiptBalanceText(std::int64_t balanceCents)
{
    return formatCents(balanceCents, "#####.00");
}

std::int64_t propertyBalanceCents(const std::filesystem::path& folder, std::string_view code)
{
    // Reads the ledger index afresh on every call; nothing is cached between receipts.
    return LedgerIndex::read(folder).figures(trim(code)).balanceCents;
}

std::int64_t balanceAfterCents(const std::filesystem::path& folder, std::string_view code,
                               const std::vector<HistoryRecord>& entries)
{
    // The entries go into the index read here, so its figures include them as though they were
    // already posted.
    LedgerIndex ledger = LedgerIndex::read(folder);
    for (const auto& e : entries)
        ledger.append(e);
    return ledger.figures(trim(code)).balanceCents;
}

std::string storedReference(std::string_view typed)
{
    // Worked example: a 20-character reference is trimmed first, then only its first 16 characters
    // are kept.
    return leftCut(trim(typed), kReferenceStored);
}

bool PropertyStanding::lateFeeChargedInMonthOf(const Date& day) const
{
    // binary_search only works because propertyStanding leaves the months sorted and each one only
    // once.
    return std::binary_search(lateFeeMonths.begin(), lateFeeMonths.end(), monthIndex(day));
}

PropertyStanding propertyStanding(const std::filesystem::path& folder, std::string_view code,
                                  DateOrder order)
{
    PropertyStanding standing;
    const std::string wanted = trim(code);
    // A blank code or a missing History.dat gives a 0 balance and no late-fee months.
    if (wanted.empty() || !fileExists(folder, files::kHistory))
        return standing;
    forEachHistoryEntry(resolveFile(folder, files::kHistory), [&](const HistoryView& view) {
        // Entries are filtered by property before they are decoded, so other properties' records
        // are never decoded.
        if (!view.isOfProperty(wanted))
            return;
        const HistoryRecord e = view.decode();
        // Every entry of the property moves the balance, late fees included; only entries whose
        // trimmed description is the late-fee text add a month.
        standing.balanceCents = statusBalanceStep(standing.balanceCents, e);
        if (trim(e.Description) != kLateFee)
            return;
        // A late fee whose date does not parse in `order` still counts toward the balance but
        // marks no month.
        if (const auto date = parseDate(trim(e.EntryDate), order))
            standing.lateFeeMonths.push_back(monthIndex(*date));
    });
    auto& months = standing.lateFeeMonths;
    // Several fees in one month collapse to one key, which keeps the list ready for the binary
    // search.
    std::sort(months.begin(), months.end());
    months.erase(std::unique(months.begin(), months.end()), months.end());
    return standing;
}

LateFeeKind lateFeeKind(const PropertyRecord& property, std::int64_t balanceCents)
{
    // A balance of 0 or below hides the frame even when the property charges a fee.
    if (balanceCents <= 0 || !lateFeeShownOn(property))
        return LateFeeKind::None;
    return trim(property.LateFeeEvery).empty() ? LateFeeKind::FixedDay : LateFeeKind::ByPeriod;
}

int lateFeeDueDay(std::string_view lateFeeDay)
{
    int day = 0;
    // At most two characters are read, and the loop stops at the first non-digit: "15th." gives
    // 15, "1st." gives 1, "123" gives 12 and "x5" gives 0.
    for (std::size_t i = 0; i < 2 && i < lateFeeDay.size(); ++i) {
        const auto c = static_cast<unsigned char>(lateFeeDay[i]);
        if (!std::isdigit(c))
            break;
        day = day * 10 + (c - '0');
    }
    return day;
}

LateFeeFrame lateFeeFrame(const PropertyRecord& property, const PropertyStanding& standing,
                          const Date& receiptDate)
{
    LateFeeFrame frame;
    frame.kind = lateFeeKind(property, standing.balanceCents);
    switch (frame.kind) {
    case LateFeeKind::None: break;
    case LateFeeKind::FixedDay: {
        const int due = lateFeeDueDay(property.LateFeeDay);
        // With due day 10, a receipt on the 10th is on time and one on the 11th is late. A due day
        // of 0 is never late.
        const bool late = due > 0 && receiptDate.day > due;
        // When this month already has a late fee the caption says so and the fee shows 0, so Enter
        // posts no second fee.
        if (late && standing.lateFeeChargedInMonthOf(receiptDate)) {
            frame.daysLateCaption = std::string(kLateFeeAlreadyCharged);
            frame.fee = "0";
        } else if (late) {
            frame.fee = formatMask(number(property.LateFeeAmount), kFeeMask);
            frame.daysLateCaption = std::string(kPaymentPastDue);
            frame.taxCaption = std::string(kTaxCaption);
            frame.taxShown = true;
        } else {
            frame.fee = "0";
        }
        break;
    }
    case LateFeeKind::ByPeriod:
        // The by-period fee starts at "0"; it is only known once days are typed, through
        // feeAfterDaysChange.
        frame.daysBoxShown = true;
        frame.daysLateCaption = std::string(kDaysLateQuestion);
        frame.taxCaption = std::string(kTaxCaption);
        frame.taxShown = true;
        frame.fee = "0";
        break;
    }
    return frame;
}

std::string feeAfterDaysChange(const PropertyRecord& property, std::string_view daysText,
                               std::string_view taxText)
{
    // Blank or 0 days, or a blank or 0 period, show "0" rather than a masked zero.
    if (noDays(daysText) || number(property.LateFeeEvery) == 0)
        return "0";
    // The fee is masked, then read back with leadingNumber, so tax applies to the masked figure.
    // Worked example: 15 days, period 7, amount 5 and tax 8 give 10, then 10 × 1.08 = 10.8, shown
    // through shortNumber.
    std::string fee = formatMask(periodFee(property, daysText), kFeeMask);
    const double tax = number(taxText);
    if (tax > 0)
        return shortNumber(leadingNumber(fee) * (1 + tax / 100));
    return fee;
}

std::string feeAfterTaxChange(const PropertyRecord& property, LateFeeKind kind,
                              std::string_view daysText, std::string_view taxText)
{
    const double tax = number(taxText);
    // The fixed-day fee ignores the days box: the amount itself times (1 + tax / 100). With tax 0
    // this is just the amount, through shortNumber.
    if (kind == LateFeeKind::FixedDay)
        return shortNumber(number(property.LateFeeAmount) * (1 + tax / 100));
    if (noDays(daysText) || number(property.LateFeeEvery) == 0)
        return "0";
    std::string fee = formatMask(periodFee(property, daysText), kFeeMask);
    // Unlike feeAfterDaysChange, the taxed by-period fee here goes back through the fee mask.
    if (tax > 0)
        return formatMask(leadingNumber(fee) * (1 + tax / 100), kFeeMask);
    return fee;
}

bool receiptAmountKept(double amount)
{
    // The typed figure's cents must survive as a Single, and the Single actually stored (the
    // typed figure, not its cents) must read back as them.
    if (!std::isfinite(amount))
        return false;
    // Both conditions must hold. The cents must fit a Single, and the float actually stored must
    // round back to the same cents. 200000.01 fails the second.
    const Cents cents = Cents::rounded(amount);
    return singleKeepsCents(cents) && Cents::rounded(static_cast<float>(amount)) == cents;
}

std::optional<std::string> receiptDateError(const Date& date)
{
    // The day is checked only against 1 to 31, not against the length of its month.
    if (date.year >= 2000 && date.month >= 1 && date.month <= 12 && date.day >= 1 && date.day <= 31)
        return std::nullopt;
    // No runtime error is behind a refused date: its number is 0.
    return "Error # " + plainWholeNumber(0) + ". Possibly illegal Date format.";
}

bool lateFeeWillBeCharged(std::string_view shownFee) { return number(shownFee) != 0; }

std::optional<LateFeeCharge> lateFeeCharge(const PropertyRecord* property,
                                           const ReceiptRequest& request)
{
    // The shown fee decides only whether a fee posts. The amount is always worked out again from
    // the property below.
    if (!lateFeeWillBeCharged(request.shownFee) || !property || !lateFeeShownOn(*property) ||
        request.lateFeeKind == LateFeeKind::None)
        return std::nullopt;
    // The fixed-day fee is LateFeeAmount itself; the by-period fee is worked out again from the
    // days box.
    const double charged = request.lateFeeKind == LateFeeKind::FixedDay
                               ? number(property->LateFeeAmount)
                               : periodFee(*property, request.daysText);
    const double tax = number(request.taxText);
    LateFeeCharge fee;
    fee.charged = static_cast<float>(charged);
    // Tax is a percentage of the charged fee: 25 at 8% gives 2.
    fee.tax = tax == 0 ? 0.0F : static_cast<float>(charged * tax / 100);
    return fee;
}

std::string offeredAmount(std::int64_t balanceCents, const std::optional<LateFeeCharge>& fee)
{
    if (fee) {
        // A scratch entry carries the fee, so it is added exactly as the status balance would add
        // it.
        HistoryRecord entry;
        entry.Charged = fee->charged;
        entry.TaxCharged = fee->tax;
        balanceCents = statusBalanceStep(balanceCents, entry);
    }
    // A balance of 0 or below offers nothing, so the amount box stays blank.
    return balanceCents > 0 ? receiptBalanceText(balanceCents) : std::string();
}

std::vector<HistoryRecord> receiptEntries(const PropertyRecord* property,
                                          const ReceiptRequest& request, double amount,
                                          const std::string& entryDate)
{
    std::vector<HistoryRecord> out;
    // The fee entry goes first, so the receipt is always the last entry. postReceipt relies on
    // this when it uses entries.back().
    if (const auto charge = lateFeeCharge(property, request)) {
        HistoryRecord fee = baseEntry(property, request, entryDate, kLateFee);
        fee.Charged = charge->charged;
        fee.TaxCharged = charge->tax;
        fee.Reference = storedReference(request.reference);
        out.push_back(std::move(fee));
    }
    HistoryRecord receipt = baseEntry(property, request, entryDate, kReceipt);
    // The amount is narrowed to a Single here, which is why receiptAmountKept must pass first.
    receipt.Received = static_cast<float>(amount);
    receipt.Reference = storedReference(request.reference);
    out.push_back(std::move(receipt));
    return out;
}

void appendAllOrNothing(const std::filesystem::path& folder,
                        const std::vector<HistoryRecord>& entries, JournalKind kind,
                        const Notice& tell)
{
    std::vector<std::string> bytes;
    // Every entry is encoded before the journal opens, so the write below is a single append of
    // whole fixed-length records.
    bytes.reserve(entries.size());
    for (const auto& e : entries)
        bytes.push_back(e.encode());
    // A part-written pair would leave a late fee without its receipt: a failed or
    // interrupted append is cut back to the ledger's length before it.
    keepPartialTail(folder, files::kHistory, HistoryRecord::kLength, tell);
    // The journal records History as a Length file sized for this append, so a rollback or an
    // interrupted run cuts the file back to its length before the append.
    JournalFile history(files::kHistory, JournalSave::Length, HistoryRecord::kLength,
                        bytes.size() * HistoryRecord::kLength);
    history.appends = RecordWriter::appendedBytes(bytes, HistoryRecord::kLength);
    Journal journal(folder, kind, {history});
    try {
        RecordWriter writer(folder, files::kHistory, HistoryRecord::kLength);
        writer.append(bytes);
    } catch (const StoreError&) {
        // Undone now; should the disk be too full for that, its words are the ones to show.
        journal.rollback();
        throw;
    }
    // The commit comes only after the whole append has returned.
    journal.commit();
}

std::optional<PropertyRecord> findPropertyByCode(const std::filesystem::path& folder,
                                                 std::string_view code)
{
    const std::string wanted = trim(code);
    // A blank code returns nothing without reading Property.dat.
    if (wanted.empty())
        return std::nullopt;
    std::optional<PropertyRecord> found;
    const TypedFile<PropertyRecord> file(folder, files::kProperty);
    // The whole property file is read and the first matching trimmed code wins, so any later
    // duplicates are never seen.
    for (const auto& p : file.readAll()) {
        if (trim(p.PropertyCode) == wanted) {
            found = p;
            break;
        }
    }
    return found;
}

void RecentReceipts::remember(const HistoryRecord& receipt) { m_posted.push_back(keyOf(receipt)); }

bool RecentReceipts::contains(const HistoryRecord& receipt) const
{
    // This is a linear search over every receipt the screen has posted; the list is never pruned.
    return std::find(m_posted.begin(), m_posted.end(), keyOf(receipt)) != m_posted.end();
}

RecentReceipts::Key RecentReceipts::keyOf(const HistoryRecord& receipt)
{
    // The key compares cents rather than the float, so amounts that differ only in float noise
    // match.
    return {trim(receipt.PropertyCode), trim(receipt.EntryDate), toCents(receipt.Received),
            trim(receipt.Reference)};
}

std::string repeatedReceiptQuestion(const HistoryRecord& receipt)
{
    return "A receipt of " + formatMask(receipt.Received, "#####.00") + " for " +
           trim(receipt.PropertyCode) + " dated " + trim(receipt.EntryDate) +
           " was just posted. Post it again?";
}

PostedReceipt postReceipt(
    const Session& session, const ReceiptRequest& request, const std::string& entryDate,
    Prompter& prompter, RecentReceipts* recent,
    const std::function<bool(const std::vector<HistoryRecord>&)>& beforePosting)
{
    PostedReceipt result;
    if (const auto error = receiptDateError(request.date)) {
        prompter.tell(*error, Icon::Critical);
        return result;
    }
    const auto property = findPropertyByCode(session.folder, request.propertyCode);
    // An empty or unreadable-count Tenant.dat refuses the receipt even when the property exists.
    const bool noTenants =
        RecordFile(session.folder, files::kTenant, TenantRecord::kLength).count() <= 0;
    if (!property || noTenants) {
        prompter.tell(std::string(kNothingToPost));
        return result;
    }
    const auto typed = typedAmount(request.amountText);
    // A figure typedAmount could not read is only warned about here when it is ambiguous. Any
    // other unreadable figure becomes 0 and is refused below.
    if (!typed && ambiguousAmount(request.amountText, typingSeparators())) {
        prompter.tell(
            ambiguousAmountMessage("Amount", trim(request.amountText), typingSeparators()),
            Icon::Warning);
        return result;
    }
    const double amount = typed && !typed->empty() ? std::strtod(typed->c_str(), nullptr) : 0;
    if (amount == 0 || !std::isfinite(amount)) {
        prompter.tell(std::string(kAmountRefused), Icon::Warning);
        return result;
    }
    if (!receiptAmountKept(amount)) {
        prompter.tell(amountNotKeptMessage("Amount", trim(request.amountText)), Icon::Warning);
        return result;
    }
    // A negative amount posts only on an explicit Yes; closing the question counts as refusal.
    if (amount < 0 && prompter.ask(std::string(kRefundQuestion), Buttons::YesNo, Icon::Question,
                                   kProgramTitle, Answer::No) != Answer::Yes)
        return result;
    // The fee is judged from the ledger as it is now, whatever the screen showed: a fee
    // charged once already this month, or not yet due on this date, is not charged again.
    ReceiptRequest checked = request;
    if (checked.lateFeeKind != LateFeeKind::None) {
        const LateFeeFrame due = lateFeeFrame(
            *property, propertyStanding(session.folder, request.propertyCode, session.DateFormat),
            request.date);
        // A by-period fee stays due when the kind still matches. A fixed-day fee must also still
        // show a non-zero fee: if a fee was posted this month since the screen opened, the frame
        // now shows 0 and only the receipt posts.
        const bool stillDue = due.kind == checked.lateFeeKind &&
                              (due.kind != LateFeeKind::FixedDay || lateFeeWillBeCharged(due.fee));
        if (!stillDue)
            checked.lateFeeKind = LateFeeKind::None;
    }
    // The pointer refers to the optional's value, which outlives this call.
    auto entries = receiptEntries(&*property, checked, amount, entryDate);
    if (recent && recent->contains(entries.back()) &&
        prompter.ask(repeatedReceiptQuestion(entries.back()), Buttons::YesNo, Icon::Question,
                     kProgramTitle, Answer::No) != Answer::Yes)
        return result;
    // This runs after every check and before any write, so a refusal here leaves the ledger
    // untouched.
    if (beforePosting && !beforePosting(entries))
        return result;
    try {
        appendAllOrNothing(session.folder, entries, JournalKind::Receipt,
                           [&](const std::string& kept) { prompter.tell(kept, Icon::Warning); });
    } catch (const StoreError& e) {
        prompter.tell(std::string("The receipt was not posted: ") + e.what(), Icon::Critical);
        return result;
    }
    // A receipt is remembered only once its append has committed.
    if (recent)
        recent->remember(entries.back());
    result.posted = true;
    result.entries = std::move(entries);
    return result;
}

void rememberReceiptChoices(Session& session, bool print, bool post)
{
    // The settings are written before the session changes, so when updateSettings throws the
    // session keeps its former choices.
    updateSettings(session.folder, [&](LandlordRecord& r) {
        r.AlwaysPrintReceipts = settingsYesText(print);
        r.PostReceiptsNow = settingsYesText(post);
    });
    session.PrintReceipts = print;
    session.PostToLedger = post;
}

}  // namespace rw
