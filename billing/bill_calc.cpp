#include "billing/bill_calc.h"

#include "properties/charges.h"
#include "properties/rental_details.h"
#include "store/codec.h"
#include "store/data_files.h"
#include "store/numbers.h"
#include "store/record_file.h"
#include "store/text.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace rw {
namespace {

// Lines are numbered from 1: 1-3 permanent, 4-6 one-time (up to kChargeLineCount), 7 the late fee.
constexpr int kPermanentLines = 3;
constexpr int kChargeLineCount = 6;
constexpr int kLateFeeLine = 7;

// val(t): a shown figure read back as a total takes it. A damaged record can give figures
// near the int64 range; kept well inside it, the few figures a bill adds up cannot overflow
// (and such a bill is refused before it is printed or posted).
Cents centsOf(Cents figure)
{
    // Each figure is kept within a sixteenth of the int64 range, so up to sixteen of them added
    // together still fit.
    constexpr std::int64_t kBound = std::numeric_limits<std::int64_t>::max() / 16;
    return Cents::count(std::clamp(figure.readBack().value(), -kBound, kBound));
}
Cents centsOf(const BillAmount& figure) { return centsOf(figure.cents); }

// Reads only the code field of each raw record and decodes a record only when its code matches, so
// a scan of Tenant.dat never decodes tenants that do not match.
std::optional<TenantRecord> matchTenant(std::span<const std::string> raws, std::int32_t tenantCount,
                                        std::string_view code)
{
    const std::string wanted = trim(code);
    // A blank code is a vacant property, never a tenant.
    if (wanted.empty())
        return std::nullopt;
    // A negative tenantCount counts as 0, and records past the end of the file are never looked
    // at.
    const auto limit =
        std::min<std::size_t>(raws.size(), static_cast<std::size_t>(std::max(tenantCount, 0)));
    for (std::size_t i = 0; i < limit; ++i) {
        constexpr FieldSpan codeField = TenantRecord::kTenantCode;
        if (trim(getText(raws[i], codeField.offset, codeField.width)) == wanted)
            return TenantRecord::decode(raws[i]);
    }
    return std::nullopt;
}

}  // namespace

std::optional<PropertyRecord> getNextProperty(const std::filesystem::path& folder, std::int32_t n)
{
    if (n <= 0)
        return std::nullopt;
    return TypedFile<PropertyRecord>(folder, files::kProperty).read(n);
}

bool propertyHasLateFee(const PropertyRecord& property) { return lateFeeShownOn(property); }

std::optional<TenantRecord> findRightTenant(const std::filesystem::path& folder,
                                            std::int32_t tenantCount, std::string_view tenantCode)
{
    // Checks for a blank code or no tenants before reading the file, so in those cases Tenant.dat
    // is not opened.
    if (trim(tenantCode).empty() || tenantCount <= 0)
        return std::nullopt;
    const RecordFile file(folder, files::kTenant, TenantRecord::kLength);
    const auto raws = file.readAllRaw();
    return matchTenant(raws, tenantCount, tenantCode);
}

std::optional<TenantRecord> findRightTenant(std::span<const TenantRecord> tenants,
                                            std::int32_t tenantCount, std::string_view tenantCode)
{
    const std::string wanted = trim(tenantCode);
    if (wanted.empty())
        return std::nullopt;
    const auto limit =
        std::min<std::size_t>(tenants.size(), static_cast<std::size_t>(std::max(tenantCount, 0)));
    for (std::size_t i = 0; i < limit; ++i) {
        if (trim(tenants[i].TenantCode) == wanted)
            return tenants[i];
    }
    return std::nullopt;
}

namespace {
ComputedBill computeFrom(const BillRequest& request, std::optional<PropertyRecord> property);
}  // namespace

// The map gives the same answer as findRightTenant(tenants, ...). try_emplace keeps the first
// position of a repeated code, and the blank code is removed so that a vacant property finds no
// tenant.
std::unordered_map<std::string, std::size_t> tenantIndexByCode(
    std::span<const TenantRecord> tenants, std::int32_t tenantCount)
{
    std::unordered_map<std::string, std::size_t> out;
    const auto limit =
        std::min<std::size_t>(tenants.size(), static_cast<std::size_t>(std::max(tenantCount, 0)));
    for (std::size_t i = 0; i < limit; ++i)
        out.try_emplace(trim(tenants[i].TenantCode), i);
    out.erase(std::string());
    return out;
}

void fillAddressee(Bill& bill, const TenantRecord* tenant)
{
    bill.TenantFound = tenant != nullptr;
    if (!tenant) {
        bill.Addressee = {};
        return;
    }
    // The fourth line joins suburb and postcode with three spaces; each part is trimmed first.
    bill.Addressee = {trim(tenant->TenantName), trim(tenant->Address1), trim(tenant->Address2),
                      trim(tenant->Suburb) + "   " + trim(tenant->Postcode)};
}

BillLine chargeLine(const PropertyRecord& property, int k, int periodCount)
{
    const auto slot = static_cast<std::size_t>(k);
    const float amount = property.ChargeAmount[slot];
    const float rate = property.ChargeTaxPct[slot];
    BillLine line;
    float billed = 0;
    // The amount as its shortest text decides whether the line is used.
    const bool used = std::fabs(leadingNumber(shortNumber(amount))) >= 0.005;
    if (used) {
        billed = k <= kPermanentLines ? amount * static_cast<float>(periodCount) : amount;
        line.Description = trim(property.ChargeDesc[slot]);
    }
    // The Charges tab shows the same figures.
    const ChargeLineCents figures = chargeLineCents(billed, rate);
    if (used)
        line.Net = BillAmount::of(figures.net);
    // Tax and Total are set only when the line totals something, so a used line whose total is 0
    // shows a net figure but blank tax and total.
    if (figures.total != Cents()) {
        line.Tax = BillAmount::of(figures.tax);
        line.Total = BillAmount::of(figures.total);
    }
    return line;
}

void calculateTotals(Bill& bill)
{
    Cents tax;
    Cents charges;
    // Every line from 1 to 7 adds to the tax, so the late fee's tax is counted even when the
    // charges are not applied.
    for (int k = 1; k <= kLateFeeLine; ++k) {
        const auto& line = bill.Lines[static_cast<std::size_t>(k)];
        tax += centsOf(line.Tax);
        if (k <= kChargeLineCount)
            charges += centsOf(line.Net);
    }
    const Cents withLateFee =
        charges + centsOf(bill.Lines[static_cast<std::size_t>(kLateFeeLine)].Net);
    bill.TaxTotal = tax;
    bill.ChargesTotal = bill.ApplyCharges ? withLateFee : charges;
    if (bill.ApplyCharges) {
        bill.NetCharges = withLateFee;
        bill.NetChargesTax = bill.TaxTotal;
    } else {
        bill.NetCharges = Cents();
        bill.NetChargesTax = Cents();
    }
    // Every figure is clamped before it is added. Example: net 500.00, tax 50.00, previous balance
    // 120.00, paid 100.00, late fees 10.00, other 0 gives 580.00. With the charges off the same
    // bill owes 30.00.
    bill.AmountDue = centsOf(bill.NetCharges) + centsOf(bill.NetChargesTax) +
                     centsOf(bill.PrevBalance) - centsOf(bill.SincePaid) +
                     centsOf(bill.LateFeesSince) + centsOf(bill.OtherChargesSince);
}

void applyCharges(Bill& bill, bool on)
{
    bill.ApplyCharges = on;
    calculateTotals(bill);
}

std::int32_t findLastBillProcessed(std::span<const HistoryRecord> ledger, std::int32_t n,
                                   std::string_view propertyCode)
{
    const std::int32_t marker = lastBillMarker(ledger, n, propertyCode);
    // A marker of 0 means the property has no bill marker. Then M is n: the balance covers every
    // entry and the "since" range m+1..n is empty.
    return marker == 0 ? n : marker;
}

OutstandingBalance checkForOutstandingBalance(std::span<const HistoryRecord> ledger, std::int32_t n,
                                              std::string_view propertyCode)
{
    // A ledger with no entries leaves both balances blank and both "since" figures at their
    // defaults.
    if (n <= 0)
        return {};
    const std::int32_t m = findLastBillProcessed(ledger, n, propertyCode);
    // Other charges are everything charged after the marker less the late fees, so the two "since"
    // figures never count the same cent twice.
    const ChargedCents since = chargedCents(ledger, m + 1, n, propertyCode);
    return {BillAmount::of(Cents::count(billBalanceCents(ledger, m, propertyCode))),
            BillAmount::of(Cents::count(receivedCents(ledger, m + 1, n, propertyCode))),
            Cents::count(since.lateFees), Cents::count(since.all - since.lateFees)};
}

OutstandingBalance checkForOutstandingBalance(const LedgerIndex& index,
                                              std::string_view propertyCode)
{
    if (index.count() <= 0)
        return {};
    const LedgerFigures f = index.figures(propertyCode);
    return {BillAmount::of(Cents::count(f.prevBalanceCents)),
            BillAmount::of(Cents::count(f.sincePaidCents)), Cents::count(f.lateFeesSinceCents),
            Cents::count(f.chargedSinceCents - f.lateFeesSinceCents)};
}

std::optional<LateFeeFailure> computeLateFee(Bill& bill, const PropertyRecord& property,
                                             double daysLate, double taxRate)
{
    std::optional<LateFeeFailure> failure;
    // With no days-per-step text the fee is the flat amount. Otherwise it is charged once for each
    // whole step of days late.
    const double amount = leadingNumber(trim(property.LateFeeAmount));
    double fee = amount;
    if (!trim(property.LateFeeEvery).empty()) {
        const double every = leadingNumber(trim(property.LateFeeEvery));
        if (every == 0) {
            // 0 / 0 is an overflow to the runtime, anything else / 0 a division by zero.
            failure = daysLate == 0 ? LateFeeFailure{kOverflowError, "Overflow"}
                                    : LateFeeFailure{kDivisionByZeroError, "Division by zero"};
            fee = 0;
        } else {
            // Example: 20 days late, every 7 days, 15 per step: floor(2.857) is 2, so the fee is
            // 30.
            fee = static_cast<double>(intFloor(daysLate / every)) * amount;
        }
    }
    // The fee is a 16-bit whole number: CInt, halves to even.
    std::int64_t whole = roundHalfEven(fee);
    // A failure already found is not replaced, so a division by zero is reported as such even when
    // its fee would also be out of range.
    if (!failure && (whole < -32768 || whole > 32767))
        failure = LateFeeFailure{kOverflowError, "Overflow"};
    if (failure)
        whole = 0;
    bill.LateFee = static_cast<int>(whole);

    BillLine line;
    line.Description = std::string(kLateFee);
    line.Net = BillAmount::of(Cents::count(whole * 100));
    // taxRate is a percent of the whole fee: a fee of 30 at 10 gives a tax of 3.00 and a total of
    // 33.00.
    line.Tax = BillAmount::of(Cents::rounded(taxRate * static_cast<double>(whole) / 100.0));
    const Cents total = Cents::count(whole * 100) + centsOf(line.Tax);
    line.Total = BillAmount::of(total);
    // A line totalling 0 is blanked completely, description included, so a zero or failed fee
    // shows no late-fee line.
    if (total == Cents())
        line = BillLine{};
    bill.Lines[static_cast<std::size_t>(kLateFeeLine)] = line;
    calculateTotals(bill);
    return failure;
}

int periodCount(std::string_view periodsText)
{
    // The text is rounded half to even and clamped: "2.5" gives 2, and "0" or "-3" gives 1.
    const std::int64_t n = roundHalfEven(leadingNumber(periodsText));
    return static_cast<int>(std::clamp<std::int64_t>(n, 1, 32767));
}

void removeOneTimeCharges(const std::filesystem::path& folder, std::int32_t n)
{
    const TypedFile<PropertyRecord> file(folder, files::kProperty);
    auto r = file.read(n);
    if (!r)
        return;
    for (std::size_t k = kPermanentLines + 1; k <= kChargeLineCount; ++k) {
        r->ChargeAmount[k] = 0;
        r->ChargeTaxPct[k] = 0;
    }
    file.write(n, *r);
}

void removeOneTimeMessage(const std::filesystem::path& folder, std::int32_t n)
{
    const TypedFile<PropertyRecord> file(folder, files::kProperty);
    auto r = file.read(n);
    // A missing record, or a message of any kind but 1, leaves the file untouched.
    if (!r || r->BillMessageKind != 1)
        return;
    r->BillMessage.clear();
    file.write(n, *r);
}

std::optional<std::string> withoutOneTimeItems(const PropertyRecord& property)
{
    // Skipping the encode when nothing is set means a record with no one-time items is never
    // rewritten.
    bool clearing = property.BillMessageKind == 1 && !property.BillMessage.empty();
    for (std::size_t k = kPermanentLines + 1; k <= kChargeLineCount; ++k)
        clearing = clearing || property.ChargeAmount[k] != 0 || property.ChargeTaxPct[k] != 0;
    // Nothing to clear: the record stays as it is, byte for byte.
    if (!clearing)
        return std::nullopt;
    PropertyRecord r = property;
    for (std::size_t k = kPermanentLines + 1; k <= kChargeLineCount; ++k) {
        r.ChargeAmount[k] = 0;
        r.ChargeTaxPct[k] = 0;
    }
    if (r.BillMessageKind == 1)
        r.BillMessage.clear();
    std::string bytes = r.encode();
    // Encoding can return the stored bytes even after clearing; the comparison then prevents a
    // write that would change nothing.
    if (bytes == property.source)
        return std::nullopt;
    return bytes;
}

std::optional<std::string> withoutOneTimeItems(std::string_view raw)
{
    return withoutOneTimeItems(PropertyRecord::decode(raw));
}

void removeOneTimeItems(const std::filesystem::path& folder, std::int32_t n)
{
    const TypedFile<PropertyRecord> file(folder, files::kProperty);
    const auto raw = file.readRaw(n);
    if (!raw)
        return;
    if (const auto bytes = withoutOneTimeItems(*raw))
        file.writeRaw(n, *bytes);
}

void BillRequest::keep(const Bill& shown)
{
    // These are the only parts of the shown bill that survive a recompute. Everything else is read
    // again from the files.
    line7 = shown.Lines[static_cast<std::size_t>(kLateFeeLine)];
    lateFee = shown.LateFee;
    applyCharges = shown.ApplyCharges;
}

ComputedBill computeBill(const BillRequest& request)
{
    auto property = getNextProperty(request.folder, request.propertyNo);
    return computeFrom(request, std::move(property));
}

ComputedBill computeBill(const BillRequest& request, PropertyRecord property)
{
    return computeFrom(request, std::move(property));
}

namespace {
ComputedBill computeFrom(const BillRequest& request, std::optional<PropertyRecord> property)
{
    ComputedBill out;
    Bill& bill = out.bill;
    // The request's values go in first, so a missing property still gives a bill with its date,
    // period count, kept late-fee line and global message.
    bill.PeriodCount = request.periodCount;
    bill.BillDate = request.billDate;
    bill.ApplyCharges = request.applyCharges;
    bill.LateFee = request.lateFee;
    bill.Lines[static_cast<std::size_t>(kLateFeeLine)] = request.line7;
    bill.GlobalMessage = trim(request.globalMessage);

    out.property = std::move(property);
    if (out.property) {
        const PropertyRecord& p = *out.property;
        out.hasLateFee = propertyHasLateFee(p);
        bill.PropertyCode = trim(p.PropertyCode);
        bill.TenantCode = trim(p.TenantCode);
        bill.PropertyName = trim(p.PropertyName);
        bill.PropertyAddress1 = trim(p.Address1);
        bill.PaymentDue = padRight(p.PaymentDue, 20);
        bill.PropertyMessage = trim(p.BillMessage);

        // The map is used only when the run supplies both the list and the map. Otherwise the
        // tenant is found by scanning, either in the run's list or in Tenant.dat.
        if (request.tenants && request.tenantByCode) {
            // A run's tenants stay in the run's list: no copy per bill.
            const auto it = request.tenantByCode->find(bill.TenantCode);
            const bool found = !bill.TenantCode.empty() && it != request.tenantByCode->end();
            fillAddressee(bill, found ? &(*request.tenants)[it->second] : nullptr);
        } else {
            const auto tenant =
                request.tenants
                    ? findRightTenant(*request.tenants, request.tenantCount, bill.TenantCode)
                    : findRightTenant(request.folder, request.tenantCount, bill.TenantCode);
            fillAddressee(bill, tenant ? &*tenant : nullptr);
        }
        for (int k = 1; k <= kChargeLineCount; ++k)
            bill.Lines[static_cast<std::size_t>(k)] = chargeLine(p, k, request.periodCount);
        if (leadingNumber(trim(p.LateFeeAmount)) == 0)
            bill.Lines[static_cast<std::size_t>(kLateFeeLine)].Description.clear();

        OutstandingBalance ob;
        // The run's index wins over the file. Without an index and with ledgerCount 0, the
        // balances stay blank.
        if (request.ledger) {
            ob = checkForOutstandingBalance(*request.ledger, bill.PropertyCode);
        } else if (request.ledgerCount > 0) {
            const auto entries =
                TypedFile<HistoryRecord>(request.folder, files::kHistory).readAll();
            ob = checkForOutstandingBalance(entries, request.ledgerCount, bill.PropertyCode);
        }
        bill.PrevBalance = ob.PrevBalance;
        bill.SincePaid = ob.SincePaid;
        bill.LateFeesSince = ob.LateFeesSince;
        bill.OtherChargesSince = ob.OtherChargesSince;
    }
    calculateTotals(bill);
    return out;
}
}  // namespace

std::optional<std::string> invalidChargeMessage(const ComputedBill& computed)
{
    // Far beyond any rent, yet the bill's few figures add up in whole cents without a doubt.
    constexpr std::int64_t kWidestCents = 10'000'000'000'000;
    // A figure the rules read back (val) as another one, or one out of all reason.
    const auto unsound = [](Cents c) {
        return c.value() > kWidestCents || c.value() < -kWidestCents || c.readBack() != c;
    };
    bool invalid = false;
    std::optional<Cents> taxNotKept;
    if (computed.property) {
        const PropertyRecord& p = *computed.property;
        const auto periods = static_cast<float>(computed.bill.PeriodCount);
        for (int k = 1; k <= kChargeLineCount; ++k) {
            const auto slot = static_cast<std::size_t>(k);
            const float amount = p.ChargeAmount[slot];
            const float billed = k <= kPermanentLines ? amount * periods : amount;
            // A non-finite amount or rate makes the bill invalid even on a line that is not used,
            // because this check comes before the blank check.
            if (!std::isfinite(billed) || !std::isfinite(p.ChargeTaxPct[slot])) {
                invalid = true;
                continue;
            }
            const BillLine& line = computed.bill.Lines[slot];
            if (line.Net.blank)
                continue;
            // The amount is one a box keeps to the cent; the tax is posted as a Single too.
            const Cents net = Cents::rounded(billed);
            // The net is taken from the record's amount again, not from the shown figure, so an
            // amount a Single cannot hold to the cent is caught before masking hides it.
            invalid = invalid || unsound(net) || !singleKeepsCents(net);
            // Only the first tax that cannot be kept is reported.
            if (!line.Tax.blank && !singleKeepsCents(line.Tax.cents) && !taxNotKept)
                taxNotKept = line.Tax.cents;
        }
    }
    for (int k = 1; k <= kLateFeeLine; ++k) {
        const BillLine& line = computed.bill.Lines[static_cast<std::size_t>(k)];
        for (const BillAmount* figure : {&line.Net, &line.Tax, &line.Total})
            invalid = invalid || unsound(figure->cents);
    }
    const BillLine& late = computed.bill.Lines[static_cast<std::size_t>(kLateFeeLine)];
    if (!late.Tax.blank && !singleKeepsCents(late.Tax.cents) && !taxNotKept)
        taxNotKept = late.Tax.cents;
    const std::string code = computed.bill.PropertyCode;
    // An invalid amount takes precedence: the tax message appears only when every amount is sound.
    if (invalid)
        return "Property " + code +
               " has a charge that is not a valid amount; no bill was made for it.";
    if (taxNotKept)
        return "Property " + code + " has a charge whose tax (" + taxNotKept->format("#######.00") +
               ") cannot be kept to the cent; no bill was made for it.";
    return std::nullopt;
}

std::optional<LateFeeFailure> recalculateLateFee(BillRequest request, ComputedBill& shown,
                                                 double daysLate, double taxRate)
{
    // Without a property the fee is worked out from a blank record, so the flat amount read from
    // it applies.
    const PropertyRecord property = shown.property ? *shown.property : PropertyRecord::blank();
    auto failure = computeLateFee(shown.bill, property, daysLate, taxRate);
    request.keep(shown.bill);
    // The request is a copy, so keep changes only this call's request. The bill, property and
    // hasLateFee are then all reread from the files.
    shown = computeBill(request);
    return failure;
}

}  // namespace rw
