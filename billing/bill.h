#pragma once
// The bill of one property for one billing period. Amounts are held as the text the
// masks produce ("####.00" and friends), because every later step reads the shown figure
// back: the rounding to cents at those points is part of the rule.

#include <array>
#include <string>

namespace rw {

struct BillLine {
    std::string Description;
    std::string Net;  // formatted, blank when the line is not used
    std::string Tax;
    std::string Total;
};

struct Bill {
    std::string PropertyCode;  // trimmed
    std::string TenantCode;    // trimmed
    bool TenantFound = false;
    // Tenant's name, first and second address line, and suburb + "   " + postcode;
    // all blank when no tenant was found.
    std::array<std::string, 4> Addressee;
    std::string PropertyName;      // trimmed
    std::string PropertyAddress1;  // trimmed
    std::string PaymentDue;        // 20 characters as stored
    int PeriodCount = 1;
    // Lines[1..3] permanent charges, [4..6] one-time charges, [7] the late fee;
    // Lines[0] is not used.
    std::array<BillLine, 8> Lines;
    std::string TaxTotal;
    std::string NetCharges;     // "0" when the charges are not applied
    std::string NetChargesTax;  // the tax figure beside NetCharges ("0" likewise)
    std::string ChargesTotal;
    std::string PrevBalance;  // "#####.00", blank when the ledger is empty
    std::string SincePaid;    // likewise
    bool ApplyCharges = true;
    std::string AmountDue;
    int LateFee = 0;
    std::string GlobalMessage;
    std::string PropertyMessage;
    std::string BillDate;  // date text of the bill
};

}  // namespace rw
