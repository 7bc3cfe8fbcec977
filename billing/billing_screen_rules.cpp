/*
 * Puts the billing screen's small decisions into free functions that work on values they are
 * given. Only billingScreenFiles reads the data folder: it uses the run's property index and the
 * tenant file's record count.
 */
#include "billing/billing_screen_rules.h"

#include "store/data_files.h"
#include "store/numbers.h"
#include "store/record_file.h"
#include "store/register_index.h"
#include "store/text.h"

namespace rw {

BillingScreenFiles billingScreenFiles(const Session& s)
{
    BillingScreenFiles f;
    // The run's property index already holds every trimmed tenant code in record order.
    const PropertyIndex& properties = propertyIndex(s);
    f.properties = properties.size();
    for (const auto& keys : properties.entries())
        f.tenantCodes.push_back(keys.tenantCode);
    f.tenants = RecordFile(s.folder, files::kTenant, TenantRecord::kLength).count();
    return f;
}

LateFeePanel lateFeePanelFor(const ComputedBill& shown)
{
    // A previous balance of zero or less, a credit included, leaves the panel as the screen had
    // it, whatever the late-fee flag says.
    if (shown.bill.PrevBalance.cents <= Cents())
        return LateFeePanel::Keep;
    return shown.hasLateFee ? LateFeePanel::Show : LateFeePanel::Hide;
}

std::int32_t propertyForTenantCode(const std::vector<std::string>& codes, const std::string& code,
                                   std::int32_t current)
{
    for (std::size_t i = 0; i < codes.size(); ++i) {
        // Each stored code is trimmed, but `code` is compared as given, and the first match wins:
        // with codes {"A1", "B2", "A1"} and "A1" the result is 1.
        if (trim(codes[i]) == code)
            return static_cast<std::int32_t>(i + 1);
    }
    return current;
}

std::string propertyCodeCaption(const LandlordRecord& settings)
{
    const std::string word = trim(settings.PropertyWord);
    // The default word keeps a trailing space, another word gets none: "Flat" gives "Flat Code".
    return word == "Property" ? "Property Code " : word + " Code";
}

std::string propertyNameCaption(const LandlordRecord& settings)
{
    const std::string word = trim(settings.PropertyWord);
    return word == "Property" ? "Property Address " : word + " Name";
}

double typedNumber(const std::string& text) { return leadingNumber(text); }

std::optional<double> lateFeeTaxRate(const std::string& text)
{
    const auto plain = typedAmount(text);
    // typedAmount refuses text that is no number, and that refusal is passed on as nullopt.
    if (!plain)
        return std::nullopt;
    return leadingNumber(*plain);
}

}  // namespace rw
