#pragma once
// The owner of a property and the owner's asking price, kept in the property record.
// Store failures are passed up as StoreError.

#include "store/records.h"
#include "store/session.h"

#include <string>
#include <string_view>

namespace rw {

inline constexpr const char* kOwnerPriceMask = "######.00";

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

// Net price + commission, each read as a number, through the owner mask. Not stored.
std::string ownerSellingPrice(std::string_view netPrice, std::string_view commission);

// Reads record session.CurrentPropertyNo fresh, sets the owner fields (cut to their
// widths) and the For Sale and Sold flags, and writes it back; every other field keeps
// its bytes.
void SaveOwnerRecord(const Session& session, const OwnerFields& fields);

}  // namespace rw
