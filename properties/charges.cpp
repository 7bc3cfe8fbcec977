/*
 * Moves the current property's charge lines between the record and the Charges tab's text fields,
 * figures each line in cents, and sums the lines into formatted totals. Each public function
 * re-reads record session.CurrentPropertyNo. The record's charge arrays are used from slot 1, so
 * field index i maps to slot i + 1. Saving first checks every box, then writes the record and the
 * one-time description list, then refills the fields from the record. The change check compares
 * record and boxes pair by pair and saves through saveChargesRecord.
 */
#include "properties/charges.h"

#include "properties/descriptions.h"
#include "properties/register.h"
#include "properties/typed_amounts.h"
#include "store/data_files.h"
#include "store/numbers.h"
#include "store/record_file.h"
#include "store/records.h"
#include "store/register_index.h"
#include "store/text.h"

#include <algorithm>
#include <limits>

namespace rw {

namespace {

constexpr std::string_view kTotalMask = "####.00";

// Record number 0 means no property is selected: the user is told and nothing is read. Otherwise
// whatever the read returns is passed through, which may be empty.
std::optional<PropertyRecord> readCurrent(const Session& session, Prompter& prompter)
{
    if (session.CurrentPropertyNo == 0) {
        prompter.tell(kNoDataToProcess);
        return std::nullopt;
    }
    return TypedFile<PropertyRecord>(session.folder, files::kProperty)
        .read(session.CurrentPropertyNo);
}

// Boxes are read as shownAmount reads them, then narrowed to the float that chargeLineCents takes.
float boxNumber(std::string_view text) { return static_cast<float>(shownAmount(text)); }

// The boxes of line i as a refusal names them: the line's description, or "Charge i" while it
// has none; the rate with " Tax %" after it.
std::string amountBox(const ChargesFields& fields, std::size_t i)
{
    const std::string description = trim(fields.descriptions[i]);
    return description.empty() ? "Charge " + std::to_string(i + 1) : description;
}

}  // namespace

std::optional<ChargesFields> fillThirdTab(const Session& session, Prompter& prompter)
{
    const auto rec = readCurrent(session, prompter);
    if (!rec)
        return std::nullopt;
    ChargesFields f;
    f.propertyCode = trim(rec->PropertyCode);
    f.propertyName = trim(rec->PropertyName);
    f.tenantName = tenantNameFor(session, rec->TenantCode);
    for (std::size_t i = 0; i < kChargeLines; ++i) {
        f.descriptions[i] = trim(rec->ChargeDesc[i + 1]);
        f.amounts[i] = shortNumber(rec->ChargeAmount[i + 1]);
        f.percents[i] = shortNumber(rec->ChargeTaxPct[i + 1]);
    }
    return f;
}

// Example: net 10 at 7.5 % gives net 10.00, tax 10.00 * 7.5 / 100 = 0.75 and total 10.75. The tax
// is worked out on the rounded net, not on the float as typed.
ChargeLineCents chargeLineCents(float net, float taxPercent)
{
    // A figure as shown, read back. A damaged record can hold figures near the int64 range;
    // kept well inside it, the few figures a bill adds up cannot overflow.
    const auto shown = [](Cents figure) {
        // With the bound at int64 max / 16, up to 16 bounded figures can be added without leaving
        // the range.
        constexpr std::int64_t kBound = std::numeric_limits<std::int64_t>::max() / 16;
        return Cents::count(std::clamp(figure.readBack().value(), -kBound, kBound));
    };
    ChargeLineCents line;
    line.net = Cents::rounded(net);
    line.tax = Cents::rounded(line.net.toDouble() * static_cast<double>(taxPercent) / 100.0);
    line.total = shown(line.net) + shown(line.tax);
    return line;
}

ChargesTotals chargesTotals(const ChargesFields& fields)
{
    ChargesTotals t;
    Cents amounts;
    Cents tax;
    Cents net;
    for (std::size_t i = 0; i < kChargeLines; ++i) {
        const ChargeLineCents line =
            chargeLineCents(boxNumber(fields.amounts[i]), boxNumber(fields.percents[i]));
        // Amounts and line totals are added for every line; only the tax sum skips a line whose
        // total is zero. Example: amount "100" at "10" on one line and blank boxes elsewhere give
        // sums of 100, 10 and 110.
        const bool shown = line.total != Cents();
        t.lineTotals[i] = shown ? line.total.format(kTotalMask) : std::string();
        amounts += line.net;
        if (shown)
            tax += line.tax;
        net += line.total;
    }
    t.amountTotal = amounts.format(kTotalMask);
    t.taxTotal = tax.format(kTotalMask);
    t.netTotal = net.format(kTotalMask);
    return t;
}

bool saveChargesRecord(Session& session, ChargesFields& fields, Prompter& prompter)
{
    auto rec = readCurrent(session, prompter);
    if (!rec)
        return false;
    // Every box is read before the record is touched: one refused box saves nothing.
    std::array<float, kChargeLines> amounts{};
    std::array<float, kChargeLines> percents{};
    for (std::size_t i = 0; i < kChargeLines; ++i) {
        const auto amount = amountValue(amountBox(fields, i), fields.amounts[i], prompter);
        if (!amount)
            return false;
        const auto percent =
            amountValue(amountBox(fields, i) + " Tax %", fields.percents[i], prompter);
        if (!percent)
            return false;
        amounts[i] = *amount;
        percents[i] = *percent;
    }
    for (std::size_t i = 0; i < kChargeLines; ++i) {
        // Descriptions are cut to 40 characters by leftCut; amounts and percents come from the
        // checked arrays, not from the box text.
        rec->ChargeDesc[i + 1] = leftCut(fields.descriptions[i], 40);
        rec->ChargeAmount[i + 1] = amounts[i];
        rec->ChargeTaxPct[i + 1] = percents[i];
    }
    writeProperty(session, session.CurrentPropertyNo, *rec);
    saveDescriptions(session,
                     {fields.descriptions[3], fields.descriptions[4], fields.descriptions[5]});
    // The refill replaces the typed text with the stored forms (trimmed text, shortest numbers).
    // If the refill gives nothing, the fields keep the typed values and true is still returned.
    if (auto again = fillThirdTab(session, prompter))
        fields = std::move(*again);
    return true;
}

ChangeCheckResult checkIfThirdTabChanged(Session& session, ChargesFields& fields,
                                         Prompter& prompter, const std::function<bool()>& mayStore)
{
    // Unlike readCurrent, a zero record number or a missing record ends the check quietly with an
    // empty result and no message.
    if (session.CurrentPropertyNo == 0)
        return {};
    const auto rec =
        TypedFile<PropertyRecord>(session.folder, files::kProperty).read(session.CurrentPropertyNo);
    if (!rec)
        return {};
    std::vector<FieldPair> pairs;
    for (std::size_t i = 0; i < kChargeLines; ++i)
        pairs.push_back({trim(rec->ChargeDesc[i + 1]), trim(fields.descriptions[i])});
    for (std::size_t i = 0; i < kChargeLines; ++i)
        pairs.push_back({shortNumber(rec->ChargeAmount[i + 1]), trim(fields.amounts[i])});
    for (std::size_t i = 0; i < kChargeLines; ++i)
        pairs.push_back({shortNumber(rec->ChargeTaxPct[i + 1]), trim(fields.percents[i])});
    return checkChanges(
        pairs, prompter,
        [&] { return (!mayStore || mayStore()) && saveChargesRecord(session, fields, prompter); },
        true);
}

}  // namespace rw
