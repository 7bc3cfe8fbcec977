#pragma once
// The purchaser of a sold property, kept in purchasers.dat: one record per property code.
// Store failures are passed up as StoreError; the required-code messages, the refusal of an
// amount and the delete question go through the Prompter.

#include "platform/prompter.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace rw {

inline constexpr const char* kPurchaserPriceMask = "#####.00";
inline constexpr const char* kPropertyIdRequired = "ERROR!! Requires a Property ID Code!!.";
inline constexpr const char* kPurchaserCodeRequired = "ERROR!! Requires a Purchaser Code!!.";
inline constexpr const char* kDeletePurchaserQuestion = "Delete this Purchaser?";
// The amount boxes as a refusal names them.
inline constexpr const char* kOccupationalRentBox = "Occupational Rent";
inline constexpr const char* kPurchaserNetPriceBox = "Net Price";
inline constexpr const char* kPurchaserCommissionBox = "Commission";

// The Purchaser tab's boxes; the amounts are texts as shown or typed.
struct PurchaserFields {
    std::string propertyCode;
    std::string purchaserCode;
    std::string name;
    std::string address1;
    std::string address2;
    std::string suburb;
    std::string contact;
    std::string phone;
    std::string fax;
    std::string occupancyDate;
    std::string occupationalRent;
    std::string netPrice;
    std::string commission;
    std::string saleDate;
    std::string transferDate;
};

// The purchaser of this property code as the tab shows it: texts trimmed, the three
// amounts through the purchaser mask. None when the code has no purchaser.
std::optional<PurchaserFields> FindRightPurchaser(const std::filesystem::path& folder,
                                                  std::string_view propertyCode);

// The boxes when a property has no purchaser: all blank, the three amounts "0".
PurchaserFields noPurchaser(std::string_view propertyCode);

// Net price + commission, each read as shownAmount reads it. The tab shows the sum through
// the mask after the commission changes, and as a plain number after the net price changes.
std::string purchaserSellingPrice(std::string_view netPrice, std::string_view commission);
std::string purchaserSellingSum(std::string_view netPrice, std::string_view commission);

// Replaces the record of fields.propertyCode or appends one; the three amounts are typed
// amounts stored as Singles (typed_amounts.h). A blank property code or purchaser code, or
// an amount box that holds no amount, shows its message, writes nothing and returns false.
bool savePurchaser(const std::filesystem::path& folder, const PurchaserFields& fields,
                   Prompter& prompter);

struct PurchaserDeletion {
    bool confirmed = false;  // Yes to kDeletePurchaserQuestion
    bool removed = false;    // a record of the code was on file and is gone
    std::int32_t count = 0;  // purchaser count afterwards, never below 1
};

// Asks kDeletePurchaserQuestion; on Yes removes the purchaser of this property code by an
// atomic rewrite of purchasers.dat (the count falls by one, not below 1). A code with no
// purchaser on file removes nothing.
PurchaserDeletion DeletePurchaser(const std::filesystem::path& folder,
                                  std::string_view propertyCode, Prompter& prompter);

}  // namespace rw
