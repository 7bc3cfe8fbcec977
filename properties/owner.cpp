/*
 * Converts between the owner fields of a property record and the Owner tab's texts, and writes
 * them back. ownerFieldsOf trims the texts and shows the two stored amounts through the owner
 * mask. ownerSellingPrice adds two typed amounts for display only. SaveOwnerRecord checks both
 * typed prices before it rereads the record, so a refused price leaves the file untouched. It then
 * writes the record back with only the owner fields and the two flags changed.
 */
#include "properties/owner.h"

#include "properties/side_records.h"
#include "properties/typed_amounts.h"
#include "store/data_files.h"
#include "store/numbers.h"
#include "store/record_file.h"
#include "store/register_index.h"
#include "store/text.h"

namespace rw {

namespace {

std::string masked(std::string_view amount)
{
    return formatMask(leadingNumber(amount), kOwnerPriceMask);
}

constexpr std::size_t kOwnerPriceWidth = 10;

// A ticked box is stored as -1 and an unticked one as 0. ownerFieldsOf reads any non-zero value as
// ticked.
std::int16_t flag(bool ticked) { return ticked ? std::int16_t{-1} : std::int16_t{0}; }

}  // namespace

OwnerFields ownerFieldsOf(const PropertyRecord& record)
{
    OwnerFields f;
    f.name = trim(record.OwnerName);
    f.address1 = trim(record.OwnerAddress1);
    f.address2 = trim(record.OwnerAddress2);
    f.suburb = trim(record.OwnerSuburb);
    f.contact = trim(record.OwnerContact);
    f.phone = trim(record.OwnerPhone);
    f.fax = trim(record.OwnerFax);
    f.netPrice = masked(record.OwnerNetPrice);
    f.commission = masked(record.OwnerCommission);
    f.forSale = record.ForSale != 0;
    f.sold = record.Sold != 0;
    return f;
}

std::string ownerSellingPrice(std::string_view netPrice, std::string_view commission)
{
    return formatMask(shownAmount(netPrice) + shownAmount(commission), kOwnerPriceMask);
}

bool SaveOwnerRecord(const Session& session, const OwnerFields& fields, Prompter& prompter)
{
    // Each price must fit the 10 stored characters. A refusal is told through the prompter, and
    // nothing is read or written.
    const auto net = amountText(kOwnerNetPriceBox, fields.netPrice, kOwnerPriceWidth, prompter);
    if (!net)
        return false;
    const auto commission =
        amountText(kOwnerCommissionBox, fields.commission, kOwnerPriceWidth, prompter);
    if (!commission)
        return false;
    // Fresh from the file: another tab may have written the record since it was shown.
    PropertyRecord r = currentProperty(session);
    r.OwnerName = fields.name;
    r.OwnerAddress1 = fields.address1;
    r.OwnerAddress2 = fields.address2;
    r.OwnerSuburb = fields.suburb;
    r.OwnerContact = fields.contact;
    r.OwnerPhone = fields.phone;
    r.OwnerFax = fields.fax;
    r.OwnerNetPrice = *net;
    r.OwnerCommission = *commission;
    r.ForSale = flag(fields.forSale);
    r.Sold = flag(fields.sold);
    writeProperty(session, session.CurrentPropertyNo, r);
    return true;
}

}  // namespace rw
