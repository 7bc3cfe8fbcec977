// A month of bookkeeping kept through the operations the screens call, in both date orders:
// three properties (one with a fixed-day late fee, one with tax, one vacant), December's bills
// viewed one by one and posted, a part payment made late and a second late payment, a copy
// receipt, a ledger period, the status and income reports, January's bills, an archive through
// December and the reports again. Every ledger entry and every printed figure is compared with
// the figures worked out by hand in the tables below.

#include "billing/bill_calc.h"
#include "billing/billing_run.h"
#include "billing/invoice.h"
#include "billing/posting.h"
#include "expenses/expense_register.h"
#include "ledger/ledger.h"
#include "ledger/ledger_book.h"
#include "ledger/ledger_print.h"
#include "platform/recording_print_document.h"
#include "platform/scripted_prompter.h"
#include "properties/charges.h"
#include "receipts/receipt.h"
#include "receipts/receipt_print.h"
#include "reports/report_choices.h"
#include "reports/status_report.h"
#include "reports/transactions_report.h"
#include "store/data_files.h"
#include "store/dates.h"
#include "store/numbers.h"
#include "store/record_file.h"
#include "store/session.h"
#include "store/settings.h"
#include "store/text.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace rw {
namespace {

// A ledger entry as the tables write it: amounts in cents.
struct Entry {
    std::string code;
    std::string date;  // day/month/year; turned into the data's order when compared
    std::string description;
    std::int64_t charged = 0;
    std::int64_t tax = 0;
    std::int64_t received = 0;
    std::string reference;
    friend bool operator==(const Entry&, const Entry&) = default;
};

std::ostream& operator<<(std::ostream& out, const Entry& e)
{
    return out << e.code << " " << e.date << " \"" << e.description << "\" " << e.charged << " "
               << e.tax << " " << e.received << " \"" << e.reference << "\"";
}

// Figures of a printed invoice, as shown.
struct InvoiceFigures {
    std::string prevBalance, sincePaid, outstanding, lateFee, netCharges, tax, amountDue;
    friend bool operator==(const InvoiceFigures&, const InvoiceFigures&) = default;
};

std::ostream& operator<<(std::ostream& out, const InvoiceFigures& f)
{
    return out << "prev " << f.prevBalance << " paid " << f.sincePaid << " outstanding "
               << f.outstanding << " late fee " << f.lateFee << " net " << f.netCharges << " tax "
               << f.tax << " due " << f.amountDue;
}

constexpr const char* kMarker = "..    Bill Processed";

class MonthScenario : public ::testing::TestWithParam<DateOrder> {
protected:
    void SetUp() override
    {
        order = GetParam();
        s.folder = dir.path();
        s.DateFormat = order;
        s.PostToLedger = true;
        createSettings(dir.path());
        updateSettings(dir.path(), [&](LandlordRecord& r) {
            r.DateFormat = order == DateOrder::DayFirst ? "aus" : "usa";
            r.MoneySymbol = "$";
            r.TaxName = "GST";
        });
        settings = loadSettings(dir.path());

        // ELM1: rent 500.00, a late fee of 50.00 when not paid by the 5th.
        PropertyRecord elm = PropertyRecord::blank();
        elm.PropertyCode = "ELM1";
        elm.PropertyName = "Elm Cottage";
        elm.TenantCode = "T1";
        elm.ChargeDesc[1] = "Rent";
        elm.ChargeAmount[1] = 500;
        elm.LateFeeOn = -1;
        elm.LateFeeYesNo = "yes";
        elm.LateFeeAmount = "50";
        elm.LateFeeDay = "5th.";
        // OAK2: rent 2200.00 and outgoings of 123.45 taxed at 10 %.
        PropertyRecord oak = PropertyRecord::blank();
        oak.PropertyCode = "OAK2";
        oak.PropertyName = "Oak Flat";
        oak.TenantCode = "T2";
        oak.ChargeDesc[1] = "Rent";
        oak.ChargeAmount[1] = 2200;
        oak.ChargeDesc[2] = "Outgoings";
        oak.ChargeAmount[2] = 123.45F;
        oak.ChargeTaxPct[2] = 10;
        // VAC3: nobody lives there.
        PropertyRecord vac = PropertyRecord::blank();
        vac.PropertyCode = "VAC3";
        vac.PropertyName = "Vacant Lot";
        vac.ChargeDesc[1] = "Rent";
        vac.ChargeAmount[1] = 1600;
        TypedFile<PropertyRecord>(dir.path(), files::kProperty).rewriteAll({elm, oak, vac});
        TenantRecord jo;
        jo.TenantCode = "T1";
        jo.TenantName = "Jo Bloggs";
        TenantRecord sam;
        sam.TenantCode = "T2";
        sam.TenantName = "Sam Lee";
        TypedFile<TenantRecord>(dir.path(), files::kTenant).rewriteAll({jo, sam});
        s.PropertyCount = 3;
        s.TenantCount = 2;
    }

    // A date of the tables ("10/12/2026", day first) as the data folder writes it.
    std::string stored(const std::string& dayFirst) const
    {
        const auto d = parseDate(dayFirst, DateOrder::DayFirst);
        return formatDataDate(*d, order, "");
    }
    static Date day(const std::string& dayFirst)
    {
        return *parseDate(dayFirst, DateOrder::DayFirst);
    }

    std::vector<Entry> ledger() const
    {
        std::vector<Entry> out;
        for (const HistoryRecord& h :
             TypedFile<HistoryRecord>(dir.path(), files::kHistory).readAll()) {
            const auto d = parseDate(trim(h.EntryDate), order);
            out.push_back({trim(h.PropertyCode), d ? formatDateFixed(*d, DateOrder::DayFirst) : "?",
                           trim(h.Description), Cents::rounded(h.Charged).value(),
                           Cents::rounded(h.TaxCharged).value(), Cents::rounded(h.Received).value(),
                           trim(h.Reference)});
        }
        return out;
    }

    // The running balance: the last figure of a ledger line.
    static std::string lastFigure(const std::string& line)
    {
        const std::string t = trim(line);
        return t.substr(t.find_last_of(' ') + 1);
    }

    // The texts printed on the row of a caption, leaving out the caption and the money symbol.
    static std::string rowOf(const RecordingPrintDocument& doc, const std::string& caption)
    {
        // The last row that carries the caption: "Outstanding" heads the balance strip too.
        const auto texts = doc.texts();
        for (auto t = texts.rbegin(); t != texts.rend(); ++t) {
            if (t->text != caption)
                continue;
            std::string row;
            for (const auto& u : texts)
                if (u.y == t->y && u.text != caption && u.text != "$" && !u.text.empty())
                    row += (row.empty() ? "" : " ") + u.text;
            return row;
        }
        return "(no " + caption + ")";
    }

    // "View each Bill": each property shown in turn, printed, and posted with Update Ledger
    // unless it is vacant. Returns the printed figures of the bills made, by property code.
    std::map<std::string, InvoiceFigures> billEach(const std::string& billDay,
                                                   std::vector<std::string>& refusals)
    {
        std::map<std::string, InvoiceFigures> printed;
        LedgerIndex index = LedgerIndex::read(dir.path());
        for (std::int32_t no = 1; no <= s.PropertyCount; ++no) {
            s.CurrentPropertyNo = no;
            BillRequest r;
            r.folder = dir.path();
            r.propertyNo = no;
            r.tenantCount = s.TenantCount;
            r.ledger = &index;
            r.billDate = stored(billDay);
            const ComputedBill shown = computeBill(r);
            if (!shown.bill.TenantFound) {
                refusals.push_back(noTenantMessage(shown.bill.PropertyName));
                continue;
            }
            EXPECT_EQ(invalidChargeMessage(shown), std::nullopt);
            RecordingPrintDocument doc;
            printInvoice(doc, settings, shown.bill, "Period");
            const Bill& b = shown.bill;
            printed[b.PropertyCode] = {b.PrevBalance.shown(),      b.SincePaid.shown(),
                                       rowOf(doc, "Outstanding"),  rowOf(doc, "Late Fee"),
                                       rowOf(doc, "Net. Charges"), rowOf(doc, "GST"),
                                       rowOf(doc, "Amount Due")};
            // Not billed yet this month, so Update Ledger asks nothing.
            EXPECT_FALSE(index.billMarkedInMonthOf(b.PropertyCode, day(billDay), order));
            EXPECT_GT(postAndCleanUp(s, shown, no, day(billDay), &index), 0);
            // A second Update Ledger in the month would ask first.
            EXPECT_TRUE(index.billMarkedInMonthOf(b.PropertyCode, day(billDay), order));
        }
        return printed;
    }

    // The Receipts screen: the property chosen, the date set, what is offered; then Enter with
    // `amount` typed (the offer when empty). Returns the offer and the printed receipt's
    // balance.
    struct ReceiptSeen {
        std::string offered;
        std::string feeShown;
        std::string printedBalance;
        std::string printedAmount;
    };
    ReceiptSeen receive(const std::string& code, const std::string& when, const std::string& amount,
                        const std::string& reference)
    {
        ReceiptSeen seen;
        const auto property = findPropertyByCode(dir.path(), code);
        EXPECT_TRUE(property.has_value());
        PropertyStanding standing = propertyStanding(dir.path(), code, order);
        const LateFeeFrame frame = lateFeeFrame(*property, standing, day(when));
        ReceiptRequest request;
        request.propertyCode = code;
        request.date = day(when);
        request.reference = reference;
        if (frame.kind != LateFeeKind::None) {
            request.lateFeeKind = frame.kind;
            request.shownFee = frame.fee;
            seen.feeShown = frame.fee;
        }
        seen.offered = offeredAmount(standing.balanceCents, lateFeeCharge(&*property, request));
        request.amountText = amount.empty() ? seen.offered : amount;
        ScriptedPrompter prompter;
        const PostedReceipt posted = postReceipt(s, request, stored(when), prompter, &recent);
        EXPECT_TRUE(posted.posted) << code << " " << when;
        EXPECT_TRUE(prompter.asked.empty());
        standing = propertyStanding(dir.path(), code, order);
        const ReceiptForm form = receiptForm(settings, nullptr, stored(when), request.amountText,
                                             reference, "", standing.balanceCents);
        seen.printedBalance = form.balance;
        seen.printedAmount = form.amount;
        return seen;
    }

    // The status report's balance line of a property.
    std::string statusBalance(const std::string& code) const
    {
        for (const StatusRow& row : statusRows(dir.path()))
            if (trim(row.propertyCode) == code)
                return row.balance.format("#####.00");
        return "(none)";
    }

    ReportChoices december() const
    {
        ReportChoices c;
        c.type = ReportType::Income;
        c.by = ReportBy::Property;
        c.charges = c.receipts = true;
        c.start = day("1/12/2026");
        c.end = day("31/12/2026");
        return c;
    }

    test::TempFolder dir;
    DateOrder order = DateOrder::DayFirst;
    Session s;
    LandlordRecord settings;
    RecentReceipts recent;
};

TEST_P(MonthScenario, AMonthsMoneyComesOutAsWorkedByHand)
{
    // --- OAK2's Charges tab shows what its bill will charge. ----------------------------
    s.CurrentPropertyNo = 2;
    ScriptedPrompter quiet;
    const auto charges = fillThirdTab(s, quiet);
    ASSERT_TRUE(charges.has_value());
    const ChargesTotals tab = chargesTotals(*charges);
    EXPECT_EQ(tab.lineTotals[0], "2200.00");
    EXPECT_EQ(tab.lineTotals[1], "135.80");
    EXPECT_EQ(tab.amountTotal, "2323.45");
    EXPECT_EQ(tab.taxTotal, "12.35");
    EXPECT_EQ(tab.netTotal, "2335.80");

    // --- December's bills, viewed one by one. ------------------------------------------
    std::vector<std::string> refusals;
    const auto decemberBills = billEach("1/12/2026", refusals);
    // OAK2's outgoings: 123.45 + 12.345 tax, which rounds to 12.35; 2200 + 123.45 = 2323.45.
    // The balances stay blank only while the ledger is empty, before ELM1 is posted.
    const std::map<std::string, InvoiceFigures> decemberByHand = {
        {"ELM1", {"", "", ".00", "(no Late Fee)", "500.00", ".00", "500.00"}},
        {"OAK2", {".00", ".00", ".00", "(no Late Fee)", "2323.45", "12.35", "2335.80"}}};
    EXPECT_EQ(decemberBills, decemberByHand);
    EXPECT_EQ(refusals, std::vector<std::string>{noTenantMessage("Vacant Lot")});

    std::vector<Entry> byHand = {
        {"ELM1", "01/12/2026", "Rent", 50000, 0, 0, ""},
        {"ELM1", "01/12/2026", kMarker, 0, 0, 0, ""},
        {"OAK2", "01/12/2026", "Rent", 220000, 0, 0, ""},
        {"OAK2", "01/12/2026", "Outgoings", 12345, 1235, 0, ""},
        {"OAK2", "01/12/2026", kMarker, 0, 0, 0, ""},
    };
    EXPECT_EQ(ledger(), byHand);

    // --- Receipts. ---------------------------------------------------------------------
    // OAK2 pays 2000.00 on the 3rd: it has no late fee; 335.80 stays owed. Typed by a user
    // whose locale writes 2.000,00: "2,000" could be 2.00 as well, and posts nothing.
    setTypingSeparators({',', '.'});
    {
        ReceiptRequest unclear;
        unclear.propertyCode = "OAK2";
        unclear.date = day("3/12/2026");
        unclear.amountText = "2,000";
        ScriptedPrompter prompter;
        EXPECT_FALSE(postReceipt(s, unclear, stored("3/12/2026"), prompter, &recent).posted);
        EXPECT_EQ(prompter.texts(),
                  std::vector<std::string>{ambiguousAmountMessage("Amount", "2,000", {',', '.'})});
        EXPECT_EQ(ledger(), byHand);
    }
    ReceiptSeen oak = receive("OAK2", "3/12/2026", "2.000,00", "TRF881");
    setTypingSeparators({});
    EXPECT_EQ(oak.offered, "2335.80");
    EXPECT_EQ(oak.printedAmount, "2000.00");
    EXPECT_EQ(oak.printedBalance, "335.80");
    // ELM1 pays part on the 10th, after the 5th: the 50.00 fee is offered with the rent.
    ReceiptSeen elm = receive("ELM1", "10/12/2026", "300.00", "CHQ100");
    EXPECT_EQ(elm.feeShown, "50.00");
    EXPECT_EQ(elm.offered, "550.00");
    EXPECT_EQ(elm.printedBalance, "250.00");
    // The rest on the 20th, late again: the fee was charged this month already.
    ReceiptSeen rest = receive("ELM1", "20/12/2026", "", "CHQ101");
    EXPECT_EQ(rest.offered, "250.00");
    EXPECT_EQ(rest.printedBalance, ".00");

    byHand.push_back({"OAK2", "03/12/2026", "Receipt", 0, 0, 200000, "TRF881"});
    byHand.push_back({"ELM1", "10/12/2026", "Late Fee", 5000, 0, 0, "CHQ100"});
    byHand.push_back({"ELM1", "10/12/2026", "Receipt", 0, 0, 30000, "CHQ100"});
    byHand.push_back({"ELM1", "20/12/2026", "Receipt", 0, 0, 25000, "CHQ101"});
    EXPECT_EQ(ledger(), byHand);

    // --- A copy of ELM1's first receipt (entry 8): the figures it was printed with. --------
    const auto copy = readCopyReceipt(dir.path(), 8);
    ASSERT_TRUE(copy.has_value());
    const CopyReceiptFigures figures = copyReceiptFigures(copy->amountDueCents, copy->entry);
    EXPECT_EQ(figures.amountDue, "550.00");
    EXPECT_EQ(figures.received, "300.00");
    EXPECT_EQ(figures.balance, "250.00");
    RecordingPrintDocument copyDoc;
    printCopyReceipt(copyDoc, settings, *copy);
    for (const char* shown : {"550.00", "300.00", "250.00", "CHQ100"}) {
        const auto texts = copyDoc.texts();
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const PrintItem& t) {
            return trim(t.text) == shown;
        })) << shown;
    }
    EXPECT_FALSE(readCopyReceipt(dir.path(), 7).has_value());  // the late fee is no receipt

    // --- ELM1's ledger from the 15th: 250.00 brought forward, then the last receipt. -------
    LedgerFilter period;
    period.property = "ELM1";
    period.from = day("15/12/2026");
    period.to = day("31/12/2026");
    const LedgerListing listing =
        listLedgerFile(dir.path() / files::kHistory, period, order, LedgerLineStyle::Ledger);
    ASSERT_EQ(listing.lines.size(), 3U);
    EXPECT_TRUE(listing.lines[0].broughtForward);
    EXPECT_EQ(lastFigure(listing.lines[0].text), "250.00") << listing.lines[0].text;
    EXPECT_EQ(listing.lines[1].entry, 9);
    EXPECT_EQ(lastFigure(listing.lines[1].text), ".00") << listing.lines[1].text;
    EXPECT_EQ(listing.received, Cents::count(25000));

    // --- Who owes what at the end of December. -----------------------------------------
    EXPECT_EQ(statusBalance("ELM1"), ".00");
    EXPECT_EQ(statusBalance("OAK2"), "335.80");
    EXPECT_EQ(statusBalance("VAC3"), ".00");

    // December's income: charged 500 + 50 + 2200 + 123.45 + 12.35 = 2885.80; received
    // 2000 + 300 + 250 = 2550.00.
    const TransactionsReport income = runTransactionsReport(dir.path(), december(), false);
    ASSERT_FALSE(income.months.empty());
    EXPECT_EQ(income.months.back().charges, Cents::count(288580));
    EXPECT_EQ(income.months.back().receipts, Cents::count(255000));

    // --- December's expenses, saved as the Expenses screen saves them: 180.25 + 1234.50 =
    // 1414.75. A third whose cost the file lost (not a number) is named and counts nothing.
    for (const auto& [code, date, what, cost] :
         {std::tuple{"OAK2", "15/12/2026", "Roof", 1234.5F},
          std::tuple{"ELM1", "4/12/2026", "Plumbing", 180.25F},
          std::tuple{"ELM1", "20/12/2026", "Gutters", 99.0F}})
        saveExpense(dir.path(), static_cast<std::int32_t>(readExpenses(dir.path()).size()) + 1,
                    {code, stored(date), what, cost, "Trades"}, order);
    std::vector<ExpenseRecord> expenses = readExpenses(dir.path());
    ASSERT_EQ(expenses.size(), 3U);
    expenses[2].Cost = std::numeric_limits<float>::quiet_NaN();
    TypedFile<ExpenseRecord>(dir.path(), files::kExpenses).rewriteAll(expenses);
    ReportChoices spent = december();
    spent.type = ReportType::Expenses;
    spent.charges = spent.receipts = false;
    const TransactionsReport costs = runTransactionsReport(dir.path(), spent, false);
    ASSERT_FALSE(costs.months.empty());
    EXPECT_EQ(costs.months.back().charges, Cents::count(141475));
    EXPECT_NE(costs.text.find("$ 1414.75"), std::string::npos) << costs.text;
    EXPECT_NE(costs.text.find("Expense 3 (ELM1, " + stored("20/12/2026") +
                              ", Gutters): its cost is not a valid amount; the totals leave it "
                              "out."),
              std::string::npos)
        << costs.text;

    // --- January's bills. ------------------------------------------------------------------
    refusals.clear();
    const auto januaryBills = billEach("1/01/2027", refusals);
    // ELM1: 500.00 before, 550.00 paid since, the 50.00 fee taken with the receipt, 500.00
    // rent: 500.00 due. OAK2: 2335.80 before, 2000.00 paid, 2335.80 charges: 2671.60.
    const std::map<std::string, InvoiceFigures> januaryByHand = {
        {"ELM1", {"500.00", "550.00", "-50.00", "50.00", "500.00", ".00", "500.00"}},
        {"OAK2", {"2335.80", "2000.00", "335.80", "(no Late Fee)", "2323.45", "12.35", "2671.60"}}};
    EXPECT_EQ(januaryBills, januaryByHand);
    EXPECT_EQ(statusBalance("ELM1"), "500.00");
    EXPECT_EQ(statusBalance("OAK2"), "2671.60");
    byHand.push_back({"ELM1", "01/01/2027", "Rent", 50000, 0, 0, ""});
    byHand.push_back({"ELM1", "01/01/2027", kMarker, 0, 0, 0, ""});
    byHand.push_back({"OAK2", "01/01/2027", "Rent", 220000, 0, 0, ""});
    byHand.push_back({"OAK2", "01/01/2027", "Outgoings", 12345, 1235, 0, ""});
    byHand.push_back({"OAK2", "01/01/2027", kMarker, 0, 0, 0, ""});
    EXPECT_EQ(ledger(), byHand);

    // --- Archive through December's last entry: the balances carried forward. -------------
    const TransactionsReport before = runTransactionsReport(dir.path(), december(), false);
    EXPECT_EQ(archiveLedger(dir.path(), 9).broughtForward, 1);  // ELM1 owes nothing
    const TransactionsReport after = runTransactionsReport(dir.path(), december(), false);
    EXPECT_EQ(after.text, before.text);
    EXPECT_EQ(after.months, before.months);
    EXPECT_EQ(statusBalance("ELM1"), "500.00");
    EXPECT_EQ(statusBalance("OAK2"), "2671.60");
    const std::vector<Entry> january(byHand.begin() + 9, byHand.end());
    const std::vector<Entry> ledgerAfter = ledger();
    ASSERT_EQ(ledgerAfter.size(), january.size() + 1);
    EXPECT_EQ(ledgerAfter[0].code, "OAK2");
    EXPECT_EQ(ledgerAfter[0].description, "Prev. Balance B/Fwd.");
    EXPECT_EQ(ledgerAfter[0].charged, 33580);
    EXPECT_EQ(std::vector<Entry>(ledgerAfter.begin() + 1, ledgerAfter.end()), january);
}

INSTANTIATE_TEST_SUITE_P(BothDateOrders, MonthScenario,
                         ::testing::Values(DateOrder::DayFirst, DateOrder::MonthFirst),
                         [](const ::testing::TestParamInfo<DateOrder>& param) {
                             return param.param == DateOrder::DayFirst ? "DayFirst" : "MonthFirst";
                         });

}  // namespace
}  // namespace rw
