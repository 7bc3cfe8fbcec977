#pragma once
// The bill of one property for one billing period. Every figure is held in whole cents as
// the masks round it, because every later step works on the shown figure: the rounding to
// cents at those points is part of the rule. Texts are made only where the bill is shown
// or printed.

#include "store/numbers.h"

#include <array>
#include <string>
#include <string_view>

namespace rw {

// The masks of the bill's figures; they never cut or pad, so they show the same text.
inline constexpr std::string_view kBillAmountMask = "####.00";

// A figure of the bill that can be blank (a line not used, a ledger without entries).
struct BillAmount {
    Cents cents;
    bool blank = true;

    static BillAmount of(Cents c) { return {c, false}; }
    // The figure a shown text stands for: blank for "", else the text read back.
    static BillAmount fromShown(std::string_view text)
    {
        return text.empty() ? BillAmount{} : of(Cents::fromText(text));
    }
    // As shown: "" when blank, else through the mask.
    std::string shown() const { return blank ? std::string() : cents.format(kBillAmountMask); }
    friend bool operator==(const BillAmount&, const BillAmount&) = default;
};

inline std::string shownAmount(Cents c) { return c.format(kBillAmountMask); }

struct BillLine {
    std::string Description;
    BillAmount Net;  // blank when the line is not used
    BillAmount Tax;  // Tax and Total blank when the line totals nothing
    BillAmount Total;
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
    Cents TaxTotal;
    Cents NetCharges;     // 0 when the charges are not applied (shown as "0")
    Cents NetChargesTax;  // the tax figure beside NetCharges (likewise)
    Cents ChargesTotal;
    BillAmount PrevBalance;  // blank when the ledger is empty
    BillAmount SincePaid;    // likewise
    // Charged since the last bill (a receipt's late fee, an entry added in the ledger): owed
    // on top of the outstanding balance. The late fees, and whatever else was charged.
    Cents LateFeesSince;
    Cents OtherChargesSince;
    bool ApplyCharges = true;
    Cents AmountDue;
    int LateFee = 0;
    std::string GlobalMessage;
    std::string PropertyMessage;
    std::string BillDate;  // date text of the bill
};

// What was charged since the last bill, a row each as the invoice and the billing screen show
// them; a row of 0 is left out.
struct ChargedSinceRow {
    const char* caption;
    Cents charged;
};
inline std::array<ChargedSinceRow, 2> chargedSinceRows(const Bill& bill)
{
    return {{{"Late Fee", bill.LateFeesSince}, {"Other Charges", bill.OtherChargesSince}}};
}

// NetCharges and its tax as shown: "0" when the charges are not applied.
inline std::string shownNetCharges(const Bill& bill)
{
    return bill.ApplyCharges ? shownAmount(bill.NetCharges) : std::string("0");
}
inline std::string shownNetChargesTax(const Bill& bill)
{
    return bill.ApplyCharges ? shownAmount(bill.NetChargesTax) : std::string("0");
}

}  // namespace rw
