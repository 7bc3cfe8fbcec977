#pragma once
// The small decisions of the billing screen, kept out of the window: when the late-fee
// panel shows, which property a chosen tenant code leads to, and the words it shows.
// Nothing here throws, except that billingScreenFiles passes a StoreError up.

#include "billing/bill_calc.h"
#include "store/records.h"
#include "store/session.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace rw {

// What the screen counts as it opens: properties and tenants, and the
// trimmed tenant code of every property in record order (blank for a vacant one).
struct BillingScreenFiles {
    std::int32_t properties = 0;
    std::int32_t tenants = 0;
    std::vector<std::string> tenantCodes;
};
BillingScreenFiles billingScreenFiles(const Session& s);

enum class LateFeePanel { Show, Hide, Keep };

// With a previous balance above 0 the panel shows exactly when the property charges a late
// fee; with none it is left as it is.
LateFeePanel lateFeePanelFor(const ComputedBill& shown);

// The record number of the first code equal to `code` (codes[0] is property 1), or
// `current` when none is.
std::int32_t propertyForTenantCode(const std::vector<std::string>& codes, const std::string& code,
                                   std::int32_t current);

// The captions beside the property code and name: "Property Code " / "Property Address ",
// or the PropertyWord followed by " Code" / " Name" when the word is another one.
std::string propertyCodeCaption(const LandlordRecord& settings);
std::string propertyNameCaption(const LandlordRecord& settings);

// The number typed in a box (blank or no number reads 0).
double typedNumber(const std::string& text);

// The late-fee panel's tax rate box as a refusal names it.
inline constexpr const char* kLateFeeTaxRateBox = "Tax Rate on Late Fee";

// The tax rate typed in the late-fee panel: a number, with or without thousands separators,
// blank reading 0. Nothing when the text is no number: the screen then tells
// notAnAmountMessage and recalculates nothing.
std::optional<double> lateFeeTaxRate(const std::string& text);

}  // namespace rw
