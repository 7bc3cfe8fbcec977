// Writes the sample portfolio a new installation starts with: "PropertySample.tmp" and
// "TenantSample.tmp" in the folder given (the repository keeps them in samples/).

#include "store/record_file.h"
#include "store/records.h"

#include <cstdio>
#include <filesystem>

namespace {

// Starts from PropertyRecord::blank() and fills the identity and address fields; late fees default
// to "no", so a caller that wants them must overwrite LateFeeYesNo afterwards.
rw::PropertyRecord property(const char* code, const char* tenant, const char* name,
                            const char* addr1, const char* addr2, const char* addr3)
{
    rw::PropertyRecord p = rw::PropertyRecord::blank();
    p.PropertyCode = code;
    p.TenantCode = tenant;
    p.PropertyName = name;
    p.Address1 = addr1;
    p.Address2 = addr2;
    p.Address3 = addr3;
    p.LateFeeYesNo = "no";
    return p;
}

void charge(rw::PropertyRecord& p, int slot, const char* desc, float amount, float taxPct)
{
    // The slot is cast and used directly as the index into the three parallel charge arrays; the
    // samples use slots 1 to 4 and may leave gaps, for example OAK12 fills 1, 2 and 4 but not 3.
    p.ChargeDesc[static_cast<std::size_t>(slot)] = desc;
    p.ChargeAmount[static_cast<std::size_t>(slot)] = amount;
    p.ChargeTaxPct[static_cast<std::size_t>(slot)] = taxPct;
}

rw::TenantRecord tenant(const char* code, const char* name, const char* addr1, const char* suburb,
                        const char* postcode, const char* phone, const char* bond)
{
    // Default-constructed rather than built from a blank() record as properties are; only the
    // seven given fields are set.
    rw::TenantRecord t;
    t.TenantCode = code;
    t.TenantName = name;
    t.Address1 = addr1;
    t.Suburb = suburb;
    t.Postcode = postcode;
    t.Phone = phone;
    t.Bond = bond;
    return t;
}

}  // namespace

int main(int argc, char* argv[])
{
    // Exactly one argument, the target folder, is accepted; anything else prints the usage line
    // and exits with status 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_samples FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder(argv[1]);
    // Both files are deleted first because the TypedFile objects below only append, so running the
    // tool twice would otherwise duplicate every record.
    std::filesystem::remove(folder / "PropertySample.tmp");
    std::filesystem::remove(folder / "TenantSample.tmp");

    // Dates read the same day first or month first.
    auto oak = property("OAK12", "SMITHJ", "12 Oak Street", "12 Oak Street", "Harbour View",
                        "Oak Harbor 98277");
    oak.LeaseStart = "01/01/2026";
    oak.LeaseEnd = "01/01/2027";
    oak.RentReview = "07/07/2026";
    oak.PaymentDue = "1st of the month";
    charge(oak, 1, "Rent", 1200.0f, 0.0f);
    charge(oak, 2, "Water rates", 45.5f, 10.0f);
    charge(oak, 4, "Gutter cleaning", 80.0f, 10.0f);
    oak.BillMessageKind = 2;
    oak.BillMessage = "Thank you for paying on time.";
    oak.LateFeeYesNo = "yes";
    oak.LateFeeOn = -1;
    oak.LateFeeEvery = "7";
    oak.LateFeeAmount = "10.50";
    oak.CommencingRent = "1150";
    oak.OwnerName = "Margaret Lee";
    oak.OwnerAddress1 = "88 Cedar Lane";
    oak.OwnerSuburb = "Coupeville";
    oak.OwnerPhone = "3335550142";
    oak.PropertyDescription = "Three bedroom house with garden and single garage";

    // An empty tenant code and a single Rent charge mark this property as vacant; no lease dates
    // are set and late fees stay "no".
    auto elm = property("ELM4A", "", "Flat 4A Elm Court", "Flat 4A, Elm Court", "22 Elm Street",
                        "Oak Harbor 98277");
    charge(elm, 1, "Rent", 950.0f, 0.0f);
    elm.PropertyDescription = "One bedroom flat, second floor, vacant";

    auto bay =
        property("BAY7", "PATELR", "7 Bay Road", "7 Bay Road", "Crescent Bay", "Oak Harbor 98278");
    bay.LeaseStart = "03/03/2026";
    bay.LeaseEnd = "03/03/2027";
    bay.RentReview = "09/09/2026";
    bay.PaymentDue = "5th of the month";
    charge(bay, 1, "Rent", 1450.0f, 0.0f);
    charge(bay, 2, "Council rates", 60.0f, 10.0f);
    charge(bay, 3, "Garden service", 35.0f, 10.0f);
    bay.BillMessageKind = 1;
    bay.BillMessage = "The garden service starts this month.";
    bay.LateFeeYesNo = "yes";
    bay.LateFeeOn = -1;
    bay.LateFeeDay = "5th.";
    bay.LateFeeAmount = "25";
    bay.CommencingRent = "1400";

    const rw::TypedFile<rw::PropertyRecord> properties(folder, "PropertySample.tmp");
    // Records are appended in the order OAK12, ELM4A, BAY7, which becomes their order in the file.
    for (const auto& p : {oak, elm, bay})
        properties.append(p);

    const rw::TypedFile<rw::TenantRecord> tenants(folder, "TenantSample.tmp");
    // The codes SMITHJ and PATELR match the tenant codes of OAK12 and BAY7; NGUYENT has no
    // property and an empty bond.
    tenants.append(tenant("SMITHJ", "John Smith", "12 Oak Street", "Oak Harbor", "98277",
                          "3335550101", "2400"));
    tenants.append(
        tenant("PATELR", "Ravi Patel", "7 Bay Road", "Oak Harbor", "98278", "3335550177", "2900"));
    tenants.append(
        tenant("NGUYENT", "Thi Nguyen", "40 Pine Avenue", "Coupeville", "98239", "3335550123", ""));
    return 0;
}
