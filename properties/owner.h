#pragma once
// The owner of a property and the owner's asking price, kept in the property record.
// Store failures are passed up as StoreError; a price that is no amount is told through the
// Prompter.

#include "platform/prompter.h"
#include "store/records.h"
#include "store/session.h"

#include <string>
#include <string_view>

namespace rw {

inline constexpr const char* kOwnerPriceMask = "######.00";
// The price boxes as a refusal names them.
inline constexpr const char* kOwnerNetPriceBox = "Net Price";
inline constexpr const char* kOwnerCommissionBox = "Commission";

// The Owner tab's boxes.
struct OwnerFields {
    std::string name;
    std::string address1;
    std::string address2;
    std::string suburb;
    std::string contact;
    std::string phone;
    std::string fax;
    std::string netPrice;    // a number as typed
    std::string commission;  // a number as typed
    bool forSale = false;
    bool sold = false;
};

// The fields as the tab shows them: texts trimmed, the two amounts read as numbers and
// shown through the owner mask.
OwnerFields ownerFieldsOf(const PropertyRecord& record);

// Net price + commission, each read as shownAmount reads it, through the owner mask. Not
// stored.
std::string ownerSellingPrice(std::string_view netPrice, std::string_view commission);

// Reads record session.CurrentPropertyNo fresh, sets the owner fields (cut to their
// widths) and the For Sale and Sold flags, and writes it back; every other field keeps
// its bytes. The two prices are typed amounts stored as text of 10 characters
// (typed_amounts.h); a refused one writes nothing and gives false.
bool SaveOwnerRecord(const Session& session, const OwnerFields& fields, Prompter& prompter);

}  // namespace rw
