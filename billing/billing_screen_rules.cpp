#include "billing/billing_screen_rules.h"

#include "store/numbers.h"
#include "store/text.h"

namespace rw {

LateFeePanel lateFeePanelFor(const ComputedBill& shown)
{
    if (leadingNumber(shown.bill.PrevBalance) <= 0)
        return LateFeePanel::Keep;
    return shown.hasLateFee ? LateFeePanel::Show : LateFeePanel::Hide;
}

std::int32_t propertyForTenantCode(const std::vector<std::string>& codes, const std::string& code,
                                   std::int32_t current)
{
    for (std::size_t i = 0; i < codes.size(); ++i) {
        if (trim(codes[i]) == code)
            return static_cast<std::int32_t>(i + 1);
    }
    return current;
}

std::string propertyCodeCaption(const LandlordRecord& settings)
{
    const std::string word = trim(settings.PropertyWord);
    return word == "Property" ? "Property Code " : word + " Code";
}

std::string propertyNameCaption(const LandlordRecord& settings)
{
    const std::string word = trim(settings.PropertyWord);
    return word == "Property" ? "Property Address " : word + " Name";
}

double typedNumber(const std::string& text)
{
    return leadingNumber(text);
}

}  // namespace rw
