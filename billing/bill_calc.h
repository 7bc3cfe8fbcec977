#pragma once
// The bill of one property for one period: its lines, totals, previous balance and payments
// since the last bill, the late fee, and the clean-up of one-time charges after posting.
// Every figure is rounded to cents through its mask where it is shown, and later steps
// read the shown figure back.
// Errors: StoreError from the store passes up; a failed late-fee step is returned.

#include "billing/bill.h"
#include "ledger/ledger.h"
#include "store/records.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rw {

// GetNextProperty: record n of Property.dat; nothing when n is 0 or past the end.
std::optional<PropertyRecord> getNextProperty(const std::filesystem::path& folder, std::int32_t n);
// The session flag PropertyHasLateFee: the property's late fee is on, as Rental Details
// ticks it (LateFeeOn set with an amount above 0).
bool propertyHasLateFee(const PropertyRecord& property);

// FindRightTenant: the first of tenants 1..tenantCount whose trimmed code equals the trimmed
// code exactly (letter case counts). A property holds 10 characters of a code, so a longer
// tenant code never matches.
std::optional<TenantRecord> findRightTenant(const std::filesystem::path& folder,
                                            std::int32_t tenantCount, std::string_view tenantCode);
// The same over Tenant.dat as read once for a run (record 1 first).
std::optional<TenantRecord> findRightTenant(std::span<const TenantRecord> tenants,
                                            std::int32_t tenantCount, std::string_view tenantCode);
// TenantFound and the addressee lines (all blank without a tenant).
void fillAddressee(Bill& bill, const TenantRecord* tenant);

// Charge line k (1-6) of ShowBillingScreen: permanent lines are multiplied by the period
// count in single precision, one-time lines never.
BillLine chargeLine(const PropertyRecord& property, int k, int periodCount);

// CalculateTotals: TaxTotal, ChargesTotal, NetCharges with its tax figure and AmountDue
// from the lines and balances as shown. The amount due also takes what was charged since the
// last bill, so that it is the balance the ledger shows once the bill is posted. The messages are
// set when the bill is computed.
void calculateTotals(Bill& bill);
// The "Apply Charges" box: takes the charges into the amount due or leaves them out.
void applyCharges(Bill& bill, bool on);

// FindLastBillProcessed: M, the property's last bill marker among entries 1..n, or n.
std::int32_t findLastBillProcessed(std::span<const HistoryRecord> ledger, std::int32_t n,
                                   std::string_view propertyCode);

struct OutstandingBalance {
    BillAmount PrevBalance;  // both blank with an empty ledger
    BillAmount SincePaid;
    Cents LateFeesSince;      // charged after the last marker: receipts' late fees
    Cents OtherChargesSince;  // and anything else
};
// CheckForOutstandingBalance over entries 1..n.
OutstandingBalance checkForOutstandingBalance(std::span<const HistoryRecord> ledger, std::int32_t n,
                                              std::string_view propertyCode);
// The same over every entry the index has seen (n = index.count()).
OutstandingBalance checkForOutstandingBalance(const LedgerIndex& index,
                                              std::string_view propertyCode);

// A step of the late-fee recalculation that failed (number and description for LP.log).
struct LateFeeFailure {
    int number = 0;
    std::string description;
};
inline constexpr int kOverflowError = 6;
inline constexpr int kDivisionByZeroError = 11;

// ComputeLateFee: line 7 and LateFee from the days late and the tax rate in percent, by
// the property's kind of late fee; then calculateTotals. A days-per-step of 0 or a fee
// outside -32,768..32,767 makes the fee 0 (line 7 blank) and is returned.
std::optional<LateFeeFailure> computeLateFee(Bill& bill, const PropertyRecord& property,
                                             double daysLate, double taxRate);

// The number of periods typed in the periods box: a whole number, at least 1.
int periodCount(std::string_view periodsText);

// After posting: one-time amounts and tax rates of record n set to 0 (descriptions kept).
void removeOneTimeCharges(const std::filesystem::path& folder, std::int32_t n);
// After posting: a once-only message (kind 1) of record n blanked; a permanent one kept.
void removeOneTimeMessage(const std::filesystem::path& folder, std::int32_t n);
// Both of the above in one read, and one write only when the record changes.
void removeOneTimeItems(const std::filesystem::path& folder, std::int32_t n);
// The same on a record's bytes: the new bytes, or none when they would not change.
std::optional<std::string> withoutOneTimeItems(std::string_view raw);
// The same on a decoded record (its source is the bytes compared).
std::optional<std::string> withoutOneTimeItems(const PropertyRecord& property);

// What a bill is computed from. folder, propertyNo and tenantCount come from the Session
// (CurrentPropertyNo, TenantCount); ledgerCount is the billing screen's N.
struct BillRequest {
    std::filesystem::path folder;
    std::int32_t propertyNo = 0;
    std::int32_t tenantCount = 0;
    std::int32_t ledgerCount = 0;
    std::string billDate;
    std::string globalMessage;
    int periodCount = 1;
    // Kept from the shown bill of the same property (see keep()).
    BillLine line7;
    int lateFee = 0;
    bool applyCharges = true;
    // Files read once for a whole run; without them each bill reads Tenant.dat and
    // History.dat. With an index, N is its count.
    const std::vector<TenantRecord>* tenants = nullptr;
    const LedgerIndex* ledger = nullptr;
    // A run's: the tenants by code (tenantIndexByCode of `tenants`).
    const std::unordered_map<std::string, std::size_t>* tenantByCode = nullptr;

    // Line 7, the late fee and "Apply Charges" of the bill shown now.
    void keep(const Bill& shown);
};

// Trimmed tenant code -> position of the tenant findRightTenant(tenants, tenantCount, code)
// finds: the first of the first tenantCount records with that code.
std::unordered_map<std::string, std::size_t> tenantIndexByCode(
    std::span<const TenantRecord> tenants, std::int32_t tenantCount);

struct ComputedBill {
    Bill bill;
    std::optional<PropertyRecord> property;  // the record the bill was computed from
    bool hasLateFee = false;                 // PropertyHasLateFee
};

// GetNextProperty, FindRightTenant and ShowBillingScreen: lines 1-6, the balances, the
// messages and the totals; line 7 as kept. A missing property gives empty lines and no
// balances.
ComputedBill computeBill(const BillRequest& request);
// The same from record propertyNo as the caller has just read it.
ComputedBill computeBill(const BillRequest& request, PropertyRecord property);

// A bill that cannot be made to the cent: an amount or tax rate of a charge line that is not
// a finite number, an amount a Single does not keep to the cent (singleKeepsCents: no box
// saves one), or a figure out of all reason (beyond 100,000,000,000.00) or that reads back as
// another: "Property P00001 has a charge that is not a valid amount; no bill was made for
// it." A tax the ledger could not keep to the cent has its own words: "Property P00001 has a
// charge whose tax (200000.01) cannot be kept to the cent; no bill was made for it." Nothing
// for a sound bill, however wide its figures (the invoice moves them on by its Tab rule).
// Runs skip such a property and name it at the end; the billing screen neither prints nor
// posts it.
std::optional<std::string> invalidChargeMessage(const ComputedBill& computed);

// The "Recalculate" button: computeLateFee on the shown bill, then the bill computed again
// with the new line 7 kept.
std::optional<LateFeeFailure> recalculateLateFee(BillRequest request, ComputedBill& shown,
                                                 double daysLate, double taxRate);

}  // namespace rw
