// The bill of one property: charge lines, totals, previous balance and payments since the
// last bill (by rescan and by the portfolio index), the tenant, the late fee.

#include <gtest/gtest.h>

#include "billing/bill_calc.h"
#include "store/data_files.h"
#include "store/record_file.h"
#include "temp_folder.h"

#include <limits>
#include <string>
#include <vector>

namespace rw {
namespace {

// Sets only codes, name, address and payment text; tests set charges themselves.
PropertyRecord property(const std::string& code, const std::string& tenant)
{
    PropertyRecord p = PropertyRecord::blank();
    p.PropertyCode = code;
    p.TenantCode = tenant;
    p.PropertyName = "Harbour View";
    p.Address1 = "1 Quay St";
    p.PaymentDue = "1st of month";
    return p;
}

TenantRecord tenant(const std::string& code, const std::string& name)
{
    TenantRecord t;
    t.TenantCode = code;
    t.TenantName = name;
    t.Address1 = "5 Elm Rd";
    t.Address2 = "Flat 2";
    t.Suburb = "Northcote";
    t.Postcode = "3070";
    return t;
}

// Sets only the property code, description and amounts of a ledger entry.
HistoryRecord entry(const std::string& code, const std::string& description, float charged,
                    float tax, float received)
{
    HistoryRecord e;
    e.PropertyCode = code;
    e.Description = description;
    e.Charged = charged;
    e.TaxCharged = tax;
    e.Received = received;
    return e;
}

// Each test gets its own folder. The helpers write property, tenant and ledger records there for
// computeBill to read.
class BillTest : public ::testing::Test {
protected:
    void addProperty(const PropertyRecord& p) const
    {
        TypedFile<PropertyRecord>(dir.path(), files::kProperty).append(p);
    }
    void addTenant(const TenantRecord& t) const
    {
        TypedFile<TenantRecord>(dir.path(), files::kTenant).append(t);
    }
    void setLedger(const std::vector<HistoryRecord>& entries) const
    {
        TypedFile<HistoryRecord>(dir.path(), files::kHistory).rewriteAll(entries);
    }
    // The counts are read from the files, so every tenant and ledger entry written so far is in
    // range; the bill date is fixed.
    BillRequest request(std::int32_t propertyNo = 1) const
    {
        BillRequest r;
        r.folder = dir.path();
        r.propertyNo = propertyNo;
        r.tenantCount = TypedFile<TenantRecord>(dir.path(), files::kTenant).count();
        r.ledgerCount = TypedFile<HistoryRecord>(dir.path(), files::kHistory).count();
        r.billDate = "5/01/2026";
        return r;
    }
    // The bill by rescanning the ledger and by the portfolio index: both must agree.
    Bill both(const BillRequest& r) const
    {
        Bill scanned = computeBill(r).bill;
        const LedgerIndex index = LedgerIndex::read(dir.path());
        BillRequest viaIndex = r;
        viaIndex.ledger = &index;
        const Bill indexed = computeBill(viaIndex).bill;
        EXPECT_EQ(indexed.PrevBalance.shown(), scanned.PrevBalance.shown());
        EXPECT_EQ(indexed.SincePaid.shown(), scanned.SincePaid.shown());
        EXPECT_EQ(shownAmount(indexed.AmountDue), shownAmount(scanned.AmountDue));
        return scanned;
    }

    test::TempFolder dir;
};

TEST(BillLines, NetTaxAndTotalThroughTheMask)
{
    struct Case {
        int slot;
        float amount;
        float rate;
        int periods;
        const char* net;
        const char* tax;
        const char* total;
    };
    // Tax rounds to the cent: 33.33 at 10% gives 3.333, shown as 3.33, total 36.66. 19.99 at 12.5%
    // gives 2.49875, shown as 2.50. Shown figures drop a leading zero (".10"), and an unused line
    // shows blank. Slot 1 is multiplied by the periods (100 × 3 = 300); slot 4 is not.
    const Case cases[] = {
        {1, 33.33f, 10, 1, "33.33", "3.33", "36.66"},
        {1, 500, 0, 1, "500.00", ".00", "500.00"},
        {2, -50, 10, 1, "-50.00", "-5.00", "-55.00"},
        {3, 0, 10, 1, "", "", ""},
        {1, 0.004f, 10, 1, "", "", ""},  // below half a cent: unused
        {1, 100, 0, 3, "300.00", ".00", "300.00"},
        {4, 40, 0, 3, "40.00", ".00", "40.00"},           // one-time: never multiplied
        {5, 19.99f, 12.5f, 1, "19.99", "2.50", "22.49"},  // 2.49875 rounds up
        {6, 0.10f, 10, 1, ".10", ".01", ".11"},
        {1, 123456.78f, 0, 1, "123456.78", ".00", "123456.78"},  // never cut
    };
    for (const auto& c : cases) {
        PropertyRecord p = property("P1", "T1");
        p.ChargeDesc[static_cast<std::size_t>(c.slot)] = "  Charge  ";
        p.ChargeAmount[static_cast<std::size_t>(c.slot)] = c.amount;
        p.ChargeTaxPct[static_cast<std::size_t>(c.slot)] = c.rate;
        const BillLine line = chargeLine(p, c.slot, c.periods);
        EXPECT_EQ(line.Net.shown(), c.net) << c.amount;
        EXPECT_EQ(line.Tax.shown(), c.tax) << c.amount;
        EXPECT_EQ(line.Total.shown(), c.total) << c.amount;
        // The description is trimmed, and blank when the line is unused.
        EXPECT_EQ(line.Description, *c.net ? "Charge" : "") << c.amount;
    }
}

TEST_F(BillTest, RentOnEmptyLedger)
{
    // The padded code " P1 " must come out trimmed as "P1" on the bill.
    PropertyRecord p = property(" P1 ", "T1");
    p.ChargeDesc[1] = "Rent";
    p.ChargeAmount[1] = 500;
    p.ChargeTaxPct[1] = 10;
    p.BillMessage = "  Thank you  ";
    p.LateFeeYesNo = "yes";
    p.LateFeeOn = -1;
    p.LateFeeAmount = "20";
    addProperty(p);
    addTenant(tenant("T1", "Jo Bloggs"));

    BillRequest r = request();
    r.globalMessage = "  Happy new year ";
    const ComputedBill c = computeBill(r);
    const Bill& b = c.bill;
    EXPECT_EQ(b.Lines[1].Net.shown(), "500.00");
    EXPECT_EQ(b.Lines[1].Tax.shown(), "50.00");
    EXPECT_EQ(b.Lines[1].Total.shown(), "550.00");
    for (std::size_t k = 2; k <= 7; ++k)
        EXPECT_EQ(b.Lines[k].Total.shown(), "") << k;
    EXPECT_EQ(b.PrevBalance.shown(), "");
    EXPECT_EQ(b.SincePaid.shown(), "");
    EXPECT_EQ(shownAmount(b.TaxTotal), "50.00");
    EXPECT_EQ(shownAmount(b.ChargesTotal), "500.00");
    EXPECT_EQ(shownNetCharges(b), "500.00");
    EXPECT_EQ(shownNetChargesTax(b), "50.00");
    EXPECT_EQ(shownAmount(b.AmountDue), "550.00");

    EXPECT_EQ(b.PropertyCode, "P1");
    // PaymentDue is padded to 20 characters: 12 of text plus 8 spaces.
    EXPECT_EQ(b.PaymentDue, "1st of month        ");
    EXPECT_TRUE(b.TenantFound);
    EXPECT_EQ(b.Addressee,
              (std::array<std::string, 4>{"Jo Bloggs", "5 Elm Rd", "Flat 2", "Northcote   3070"}));
    EXPECT_EQ(b.GlobalMessage, "Happy new year");
    EXPECT_EQ(b.PropertyMessage, "Thank you");
    EXPECT_EQ(b.BillDate, "5/01/2026");
    EXPECT_TRUE(c.hasLateFee);
}

TEST_F(BillTest, PreviousBalanceAndPaymentsSinceTheLastMarker)
{
    struct Case {
        const char* name;
        std::vector<HistoryRecord> ledger;
        const char* prev;
        const char* since;
        const char* due;
    };
    const std::string marker(kBillProcessed);
    // First case, counting P1 entries whatever their spaces: charges before the last P1 marker are
    // 220 + 110 + 30 = 360, less receipts of 50 + 10, so previous is 300. The 120 receipt after
    // the marker is since, and due is 180. With no P1 marker, every entry goes into previous. No
    // own entries give ".00", while an empty ledger gives blank.
    const std::vector<Case> cases = {
        {"marker at 10, receipt at 12",
         {entry("P1", "Rent", 200, 20, 0), entry("P2", "Rent", 70, 0, 0),
          entry(" P1", "Rent", 100, 10, 0), entry("P1", "Receipt", 0, 0, 50),
          entry("P2", marker, 0, 0, 0), entry("P1  ", "Water", 30, 0, 0),
          entry("P1", "Receipt", 0, 0, 10), entry("P2", "Receipt", 0, 0, 70),
          entry("P1", marker, 0, 0, 0), entry("P1", marker, 0, 0, 0),
          entry("P2", "Receipt", 0, 0, 30), entry("P1", "Receipt", 0, 0, 120),
          entry("P3", "Receipt", 0, 0, 15)},
         "300.00",
         "120.00",
         "180.00"},
        {"no marker, own receipt last",
         {entry("P1", "Rent", 250, 0, 0), entry("P2", marker, 0, 0, 0),
          entry("P1", "Receipt", 0, 0, 100)},
         "150.00",
         ".00",
         "150.00"},
        {"marker last",
         {entry("P1", "Rent", 99.5f, 0, 0), entry("P1", marker, 0, 0, 0)},
         "99.50",
         ".00",
         "99.50"},
        {"other properties only", {entry("P2", "Rent", 99.5f, 0, 0)}, ".00", ".00", ".00"},
    };
    addProperty(property("P1", "T1"));  // all charges 0: the amount due is prev - since
    for (const auto& c : cases) {
        setLedger(c.ledger);
        const Bill b = both(request());
        EXPECT_EQ(b.PrevBalance.shown(), c.prev) << c.name;
        EXPECT_EQ(b.SincePaid.shown(), c.since) << c.name;
        EXPECT_EQ(shownAmount(b.AmountDue), c.due) << c.name;
        EXPECT_EQ(shownNetCharges(b), ".00") << c.name;
        EXPECT_EQ(shownAmount(b.TaxTotal), ".00") << c.name;
    }
}

TEST_F(BillTest, OnlyTheFirstNLedgerEntriesCount)
{
    addProperty(property("P1", "T1"));
    setLedger({entry("P1", "Rent", 300, 0, 0), entry("P1", std::string(kBillProcessed), 0, 0, 0),
               entry("P1", "Receipt", 0, 0, 120)});
    BillRequest r = request();
    // Two entries stop before the receipt, so nothing is paid since. Zero entries give a blank
    // previous balance, as an empty ledger does.
    r.ledgerCount = 2;
    EXPECT_EQ(computeBill(r).bill.SincePaid.shown(), ".00");
    r.ledgerCount = 0;
    EXPECT_EQ(computeBill(r).bill.PrevBalance.shown(), "");
}

TEST_F(BillTest, TenantFoundByTrimmedCodeWithinTheCount)
{
    // Codes are compared trimmed and with case kept ("Ab" finds nothing), and the first match wins
    // ("  AB  " before "AB"). Only the first tenantCount records are searched. The property keeps
    // 10 characters, so "ABCDEFGHIJK" never matches the 11-character tenant code. An empty code
    // matches nothing.
    addTenant(tenant("ab", "Lower"));
    addTenant(tenant("  AB  ", "First"));
    addTenant(tenant("AB", "Second"));
    addTenant(tenant("ABCDEFGHIJK", "Long"));
    addTenant(tenant("ZZ", "Beyond count"));
    struct Case {
        const char* propertyTenant;
        std::int32_t tenantCount;
        const char* name;  // "" when not found
    };
    const Case cases[] = {
        {"AB", 5, "First"}, {" AB", 5, "First"},       {"ab", 5, "Lower"},
        {"Ab", 5, ""},      {"ABCDEFGHIJK", 5, ""},  // the property keeps 10 characters of it
        {"ZZ", 4, ""},      {"ZZ", 5, "Beyond count"}, {"", 5, ""},
    };
    for (const auto& c : cases) {
        const TypedFile<PropertyRecord> file(dir.path(), files::kProperty);
        file.rewriteAll({property("P1", c.propertyTenant)});
        BillRequest r = request();
        r.tenantCount = c.tenantCount;
        const Bill b = computeBill(r).bill;
        EXPECT_EQ(b.TenantFound, *c.name != '\0') << c.propertyTenant;
        EXPECT_EQ(b.Addressee[0], c.name) << c.propertyTenant;
        EXPECT_EQ(b.Addressee[3], *c.name ? "Northcote   3070" : "") << c.propertyTenant;

        // A tenant list passed in must give the same match as reading the file.
        const auto tenants = TypedFile<TenantRecord>(dir.path(), files::kTenant).readAll();
        r.tenants = &tenants;
        EXPECT_EQ(computeBill(r).bill.Addressee[0], c.name) << c.propertyTenant;
    }
}

TEST(LateFee, ByPeriodAndFixedDay)
{
    struct Case {
        const char* every;
        const char* amount;
        double days;
        double rate;
        int fee;
        const char* net;
        const char* tax;
        const char* total;
        int error;  // 0 when the recalculation does not fail
    };
    // Fee = whole steps of days over every, times the amount: 20/7 gives 2 steps × 10.50 = 21,
    // taxed 2.10 at 10%. With every blank the amount is rounded half to even (12.5 to 12, 13.5 to
    // 14). A non-numeric every and zero days make 0/0, an overflow. 32767.5 rounds to 32768 and
    // overflows.
    const Case cases[] = {
        {"7", "10.50", 20, 10, 21, "21.00", "2.10", "23.10", 0},
        {"7", "10.50", 20, 0, 21, "21.00", ".00", "21.00", 0},
        {"", "12.50", 99, 0, 12, "12.00", ".00", "12.00", 0},  // halves to even
        {"", "13.5", 0, 0, 14, "14.00", ".00", "14.00", 0},
        {"  ", "12.5", 0, 0, 12, "12.00", ".00", "12.00", 0},
        {"7", "10", 6, 10, 0, "", "", "", 0},  // under one step: no fee, line blank
        {"0", "10", 20, 10, 0, "", "", "", kDivisionByZeroError},
        {"abc", "10", 0, 10, 0, "", "", "", kOverflowError},  // 0 / 0
        {"1", "32767", 1, 0, 32767, "32767.00", ".00", "32767.00", 0},
        {"1", "32767.5", 1, 0, 0, "", "", "", kOverflowError},
        {"", "", 0, 10, 0, "", "", "", 0},
    };
    for (const auto& c : cases) {
        PropertyRecord p = property("P1", "T1");
        p.LateFeeEvery = c.every;
        p.LateFeeAmount = c.amount;
        Bill bill;
        bill.Lines[7].Net = rw::BillAmount::fromShown("99.00");  // a previous fee is replaced
        const auto failure = computeLateFee(bill, p, c.days, c.rate);
        EXPECT_EQ(bill.LateFee, c.fee) << c.every << " " << c.amount;
        EXPECT_EQ(bill.Lines[7].Net.shown(), c.net) << c.every << " " << c.amount;
        EXPECT_EQ(bill.Lines[7].Tax.shown(), c.tax) << c.every << " " << c.amount;
        EXPECT_EQ(bill.Lines[7].Total.shown(), c.total) << c.every << " " << c.amount;
        EXPECT_EQ(bill.Lines[7].Description, *c.net ? "Late Fee" : "");
        EXPECT_EQ(failure ? failure->number : 0, c.error) << c.every << " " << c.amount;
        // The totals are recalculated with the new line 7.
        EXPECT_EQ(shownNetCharges(bill), *c.net ? c.net : ".00");
    }
}

TEST_F(BillTest, RecalculatedLateFeeIsKeptAndCountsOnlyWhenChargesApply)
{
    PropertyRecord p = property("P1", "T1");
    p.ChargeDesc[1] = "Rent";
    p.ChargeAmount[1] = 500;
    p.ChargeTaxPct[1] = 10;
    p.LateFeeEvery = "7";
    p.LateFeeAmount = "10.50";
    addProperty(p);
    setLedger({entry("P1", "Rent", 200, 0, 0), entry("P1", std::string(kBillProcessed), 0, 0, 0),
               entry("P1", "Receipt", 0, 0, 50)});

    const BillRequest r = request();
    ComputedBill shown = computeBill(r);
    EXPECT_FALSE(recalculateLateFee(r, shown, 20, 10).has_value());
    Bill& b = shown.bill;
    EXPECT_EQ(b.Lines[7].Total.shown(), "23.10");
    EXPECT_EQ(b.Lines[1].Total.shown(), "550.00");
    EXPECT_EQ(shownAmount(b.TaxTotal), "52.10");
    // Charges total 500 rent + 21 fee; tax total 50 + 2.10.
    EXPECT_EQ(shownAmount(b.ChargesTotal), "521.00");
    EXPECT_EQ(shownNetCharges(b), "521.00");
    EXPECT_EQ(shownAmount(b.AmountDue), "723.10");  // 521 + 52.10 + 200 - 50

    applyCharges(b, false);
    EXPECT_EQ(shownNetCharges(b), "0");
    EXPECT_EQ(shownNetChargesTax(b), "0");
    EXPECT_EQ(shownAmount(b.ChargesTotal), "500.00");  // lines 1-6 only
    EXPECT_EQ(shownAmount(b.TaxTotal), "52.10");
    EXPECT_EQ(shownAmount(b.AmountDue), "150.00");
    applyCharges(b, true);
    EXPECT_EQ(shownAmount(b.AmountDue), "723.10");

    // A fresh computation keeps line 7 and the switch only when asked to.
    BillRequest again = r;
    again.keep(b);
    EXPECT_EQ(computeBill(again).bill.Lines[7].Net.shown(), "21.00");
    EXPECT_EQ(computeBill(r).bill.Lines[7].Net.shown(), "");

    // With the property's fee amount reading 0 the kept line loses its description.
    p.LateFeeAmount = "0";
    // Overwrites property record 1 with the 0 fee amount.
    TypedFile<PropertyRecord>(dir.path(), files::kProperty).write(1, p);
    const Bill noAmount = computeBill(again).bill;
    EXPECT_EQ(noAmount.Lines[7].Description, "");
    EXPECT_EQ(noAmount.Lines[7].Net.shown(), "21.00");
}

TEST_F(BillTest, SeveralPeriodsMultiplyOnlyThePermanentCharges)
{
    PropertyRecord p = property("P1", "T1");
    p.ChargeAmount[1] = 100;
    p.ChargeAmount[4] = 40;
    addProperty(p);
    BillRequest r = request();
    r.periodCount = 3;
    const Bill b = computeBill(r).bill;
    EXPECT_EQ(b.Lines[1].Net.shown(), "300.00");
    EXPECT_EQ(b.Lines[4].Net.shown(), "40.00");
    EXPECT_EQ(shownAmount(b.AmountDue), "340.00");
    EXPECT_EQ(b.PeriodCount, 3);

    struct Case {
        const char* text;
        int periods;
    };
    // An empty, zero or negative count gives 1; halves round to even (2.5 to 2, 3.5 to 4); a
    // leading number is read from "12 periods".
    const Case cases[] = {{"3", 3},   {"", 1},    {"0", 1},          {"-4", 1},
                          {"2.5", 2}, {"3.5", 4}, {"12 periods", 12}};
    for (const auto& c : cases)
        EXPECT_EQ(periodCount(c.text), c.periods) << c.text;
}

// Damaged amounts and rates: not finite, or a line figure wider than "#####.00".
TEST_F(BillTest, ChargeThatCannotBeBilledToTheCentIsNamed)
{
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const std::string notValid =
        "Property P00001 has a charge that is not a valid amount; no bill was made for it.";
    struct Case {
        int slot;
        float amount;
        float rate;
        std::string message;  // "" when the bill is made
    };
    const Case cases[] = {
        {1, 500, 1.8e20f, notValid},  // a tax of 9e22
        {1, kNaN, 10, notValid},
        {2, -kInf, 0, notValid},
        {4, 500, kNaN, notValid},
        {3, 0, kInf, notValid},   // even on an unused line
        {1, 1e15f, 0, notValid},  // beyond all reason
        // Its tax of 131072.01 would be stored as 131072.02.
        {1, 1310720.1f, 10,
         "Property P00001 has a charge whose tax (131072.01) cannot be kept to the cent; no bill "
         "was made for it."},
        // Wide amounts are billed: every figure below is kept to the cent.
        {1, 123456.78f, 10, ""},
        {5, 100000, 0, ""},
        {1, -100000, 0, ""},
        {1, 95000, 10, ""},
        {1, 50000, 150, ""},
        {1, 1e8f, 10, ""},
        {4, 4127744.75f, 0, ""},  // billed as the 4127744.80 it reads back as, and posted so
        {3, 0, 1.8e20f, ""},      // an unused line's rate taxes nothing
        {1, 500, 10, ""},
    };
    for (const auto& c : cases) {
        test::TempFolder folder;
        PropertyRecord p = property("  P00001 ", "T1");
        p.ChargeDesc[static_cast<std::size_t>(c.slot)] = "Charge";
        p.ChargeAmount[static_cast<std::size_t>(c.slot)] = c.amount;
        p.ChargeTaxPct[static_cast<std::size_t>(c.slot)] = c.rate;
        TypedFile<PropertyRecord>(folder.path(), files::kProperty).append(p);
        BillRequest r;
        r.folder = folder.path();
        r.propertyNo = 1;
        // A bill that can be made yields no message, compared here as "".
        EXPECT_EQ(invalidChargeMessage(computeBill(r)).value_or(""), c.message)
            << c.slot << " " << c.amount << " " << c.rate;
    }

    // A late fee taxed at a rate typed beyond reason is refused the same way.
    PropertyRecord p = property("P2", "T1");
    p.LateFeeAmount = "20";
    addProperty(p);
    ComputedBill shown = computeBill(request());
    // A rate of 1e12 percent on a fee of 20 is refused. A later recalculation at 10% clears the
    // refusal.
    recalculateLateFee(request(), shown, 0, 1e12);
    EXPECT_TRUE(invalidChargeMessage(shown).has_value());
    recalculateLateFee(request(), shown, 0, 10);
    EXPECT_FALSE(invalidChargeMessage(shown).has_value());
}

TEST_F(BillTest, MissingPropertyGivesAnEmptyBill)
{
    // The only ledger entry has an empty code and property 3 does not exist: previous balance
    // blank, amount due ".00". Property number 0 also finds no property.
    setLedger({entry("", "Rent", 300, 0, 0)});
    const ComputedBill c = computeBill(request(3));
    EXPECT_FALSE(c.property.has_value());
    EXPECT_EQ(c.bill.PrevBalance.shown(), "");
    EXPECT_EQ(c.bill.Lines[1].Net.shown(), "");
    EXPECT_EQ(shownAmount(c.bill.AmountDue), ".00");
    EXPECT_FALSE(computeBill(request(0)).property.has_value());
}

}  // namespace
}  // namespace rw
