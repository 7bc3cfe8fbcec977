/*
 * Finds, saves and deletes the purchaser records of purchasers.dat, matching a record to a
 * property by its trimmed property code. Each entry point reads the whole file and uses indexOf to
 * reach the first record of that code; later records with the same code are never read or written
 * here. FindRightPurchaser turns a record into the tab's texts, savePurchaser checks the typed
 * texts before it touches the file, and DeletePurchaser asks first and then rewrites the file
 * without the record.
 */
#include "properties/purchaser.h"

#include "properties/typed_amounts.h"
#include "store/data_files.h"
#include "store/numbers.h"
#include "store/record_file.h"
#include "store/records.h"
#include "store/text.h"

#include <algorithm>
#include <vector>

namespace rw {

namespace {

TypedFile<PurchaserRecord> purchaserFile(const std::filesystem::path& folder)
{
    return TypedFile<PurchaserRecord>(folder, files::kPurchasers);
}

// Index in `all` of the first purchaser of this code.
std::optional<std::size_t> indexOf(const std::vector<PurchaserRecord>& all,
                                   std::string_view propertyCode)
{
    // Both sides are trimmed, so a stored "A1  " matches a typed " A1".
    const std::string code = trim(propertyCode);
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (trim(all[i].PropertyCode) == code)
            return i;
    }
    return std::nullopt;
}

std::string masked(float amount) { return formatMask(amount, kPurchaserPriceMask); }

}  // namespace

std::optional<PurchaserFields> FindRightPurchaser(const std::filesystem::path& folder,
                                                  std::string_view propertyCode)
{
    const auto all = purchaserFile(folder).readAll();
    const auto i = indexOf(all, propertyCode);
    if (!i)
        return std::nullopt;
    const PurchaserRecord& r = all[*i];
    PurchaserFields f;
    f.propertyCode = trim(r.PropertyCode);
    f.purchaserCode = trim(r.PurchaserCode);
    f.name = trim(r.PurchaserName);
    f.address1 = trim(r.Address1);
    f.address2 = trim(r.Address2);
    f.suburb = trim(r.Suburb);
    f.contact = trim(r.Contact);
    f.phone = trim(r.Phone);
    f.fax = trim(r.Fax);
    f.occupancyDate = trim(r.OccupancyDate);
    // The three Singles come back as texts through the same mask the selling price uses, so the
    // tab shows all amounts alike.
    f.occupationalRent = masked(r.OccupationalRent);
    f.netPrice = masked(r.NetPrice);
    f.commission = masked(r.Commission);
    f.saleDate = trim(r.SaleDate);
    f.transferDate = trim(r.TransferDate);
    return f;
}

PurchaserFields noPurchaser(std::string_view propertyCode)
{
    PurchaserFields f;
    f.propertyCode = trim(propertyCode);
    // The amounts start at "0" rather than blank, so the selling price of a property with no
    // purchaser sums to 0.
    f.occupationalRent = "0";
    f.netPrice = "0";
    f.commission = "0";
    return f;
}

std::string purchaserSellingPrice(std::string_view netPrice, std::string_view commission)
{
    // Both selling-price functions add the same two amounts, for example "1000" and "50" giving
    // 1050, and differ only in how the sum is written: the purchaser mask here, shortNumber below.
    return formatMask(shownAmount(netPrice) + shownAmount(commission), kPurchaserPriceMask);
}

std::string purchaserSellingSum(std::string_view netPrice, std::string_view commission)
{
    return shortNumber(shownAmount(netPrice) + shownAmount(commission));
}

bool savePurchaser(const std::filesystem::path& folder, const PurchaserFields& fields,
                   Prompter& prompter)
{
    // The checks run in the order the messages should appear. The first one that fails stops the
    // save, and the file has not been opened yet.
    if (trim(fields.propertyCode).empty()) {
        prompter.tell(kPropertyIdRequired);
        return false;
    }
    if (trim(fields.purchaserCode).empty()) {
        prompter.tell(kPurchaserCodeRequired);
        return false;
    }
    const auto rent = amountValue(kOccupationalRentBox, fields.occupationalRent, prompter);
    if (!rent)
        return false;
    const auto net = amountValue(kPurchaserNetPriceBox, fields.netPrice, prompter);
    if (!net)
        return false;
    const auto commission = amountValue(kPurchaserCommissionBox, fields.commission, prompter);
    if (!commission)
        return false;
    // The file is read only after every typed amount has been accepted, so a refused amount costs
    // no file access.
    const auto file = purchaserFile(folder);
    const auto all = file.readAll();
    const auto i = indexOf(all, fields.propertyCode);
    // A purchaser already on file is rewritten over its own bytes: its reserved areas stay.
    PurchaserRecord r = i ? all[*i] : PurchaserRecord{};
    // Only the property code is stored trimmed, so indexOf finds the record again on the next
    // save. The other texts are stored as typed.
    r.PropertyCode = trim(fields.propertyCode);
    r.PurchaserCode = fields.purchaserCode;
    r.PurchaserName = fields.name;
    r.Address1 = fields.address1;
    r.Address2 = fields.address2;
    r.Suburb = fields.suburb;
    r.Contact = fields.contact;
    r.Phone = fields.phone;
    r.Fax = fields.fax;
    r.OccupancyDate = fields.occupancyDate;
    r.OccupationalRent = *rent;
    r.NetPrice = *net;
    r.Commission = *commission;
    r.SaleDate = fields.saleDate;
    r.TransferDate = fields.transferDate;
    // indexOf is 0-based and record numbers are 1-based: index 2 is written as record 3.
    if (i)
        file.write(static_cast<std::int32_t>(*i + 1), r);
    else
        file.append(r);
    return true;
}

PurchaserDeletion DeletePurchaser(const std::filesystem::path& folder,
                                  std::string_view propertyCode, Prompter& prompter)
{
    PurchaserDeletion result;
    // No is the default. Any answer but Yes returns with confirmed false, and the file is not
    // read.
    if (prompter.ask(kDeletePurchaserQuestion, Buttons::YesNo, Icon::None, kProgramTitle,
                     Answer::No) != Answer::Yes)
        return result;
    result.confirmed = true;
    const auto file = purchaserFile(folder);
    auto all = file.readAll();
    // The count starts at the records on file before the removal.
    result.count = static_cast<std::int32_t>(all.size());
    // A blank code skips the lookup, so nothing is removed when the tab shows no purchaser.
    const auto i = trim(propertyCode).empty() ? std::nullopt : indexOf(all, propertyCode);
    if (i) {
        // The survivors keep their bytes and order; the file is replaced whole, never
        // deleted first.
        file.deleteByCopy(static_cast<std::int32_t>(*i + 1));
        result.removed = true;
        --result.count;
    }
    // The count never drops below 1: removing the only purchaser gives 0, which is reported as 1.
    result.count = std::max(result.count, std::int32_t{1});
    return result;
}

}  // namespace rw
