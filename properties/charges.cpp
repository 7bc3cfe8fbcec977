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

namespace rw {

namespace {

constexpr std::string_view kTotalMask = "####.00";

std::optional<PropertyRecord> readCurrent(const Session& session, Prompter& prompter)
{
    if (session.CurrentPropertyNo == 0) {
        prompter.tell(kNoDataToProcess);
        return std::nullopt;
    }
    return TypedFile<PropertyRecord>(session.folder, files::kProperty)
        .read(session.CurrentPropertyNo);
}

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

std::int64_t lineTotalCents(std::string_view amount, std::string_view percent)
{
    const float a = boxNumber(amount);
    const float p = boxNumber(percent);
    const float total = a + a * p / 100.0f;
    return intFloor((static_cast<double>(total) + 0.005) * 100.0);
}

ChargesTotals chargesTotals(const ChargesFields& fields)
{
    ChargesTotals t;
    double amounts = 0;
    double tax = 0;
    std::int64_t net = 0;
    for (std::size_t i = 0; i < kChargeLines; ++i) {
        const std::int64_t cents = lineTotalCents(fields.amounts[i], fields.percents[i]);
        t.lineTotals[i] = cents == 0 ? std::string() : formatCents(cents, kTotalMask);
        net += cents;
        const double amount = shownAmount(fields.amounts[i]);
        amounts += amount;
        tax += amount * shownAmount(fields.percents[i]) / 100;
    }
    t.amountTotal = formatMask(amounts, kTotalMask);
    t.taxTotal = formatMask(tax, kTotalMask);
    t.netTotal = formatCents(net, kTotalMask);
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
        rec->ChargeDesc[i + 1] = leftCut(fields.descriptions[i], 40);
        rec->ChargeAmount[i + 1] = amounts[i];
        rec->ChargeTaxPct[i + 1] = percents[i];
    }
    writeProperty(session, session.CurrentPropertyNo, *rec);
    saveDescriptions(session,
                     {fields.descriptions[3], fields.descriptions[4], fields.descriptions[5]});
    if (auto again = fillThirdTab(session, prompter))
        fields = std::move(*again);
    return true;
}

ChangeCheckResult checkIfThirdTabChanged(Session& session, ChargesFields& fields,
                                         Prompter& prompter)
{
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
        pairs, prompter, [&] { return saveChargesRecord(session, fields, prompter); }, true);
}

}  // namespace rw
