// The ledger's printed documents on the recording printer (one column = size x 12 twips,
// one line = size x 24 twips): the copy receipt's figures and blocks, the balance a receipt
// takes from the ledger in its own order, and the report's dates, lines, rules and totals.

#include <gtest/gtest.h>

#include "ledger/ledger_print.h"
#include "platform/recording_print_document.h"
#include "record_builders.h"
#include "store/data_files.h"
#include "store/record_file.h"
#include "store/text.h"
#include "temp_folder.h"

#include <algorithm>
#include <string>
#include <vector>

namespace rw {
namespace {

// Checks the ledger's printed output on a RecordingPrintDocument, which keeps each printed item
// with its text, column, position and font. Tests find items by exact text (findText) or by a part
// of it (printed) and check where and how they were placed. The copy receipt runs from
// balanceBeforeEntry, which works out the amount due from earlier ledger entries, through
// readCopyReceipt, which loads a receipt with its tenant and property by code, to
// copyReceiptFigures and printCopyReceipt. The report lists entries with listLedgerEntries and
// prints them with printLedgerReport under the letterhead built below.
HistoryRecord entry(const std::string& code, const std::string& date, const std::string& what,
                    float charged, float tax, float received)
{
    return test::ledgerEntry(code, "T1", date, what, charged, tax, received);
}

LandlordRecord letterhead()
{
    LandlordRecord s;
    s.HeadingLine1 = "  Harbour Lettings  ";
    s.HeadingFont1 = "Times New Roman";
    s.HeadingSize1 = 16;
    s.HeadingItalic1 = "True";
    s.HeadingLine2 = "12 Quay Street";
    s.HeadingFont2 = "Arial";
    s.HeadingSize2 = 10;
    s.HeadingItalic2 = "False";
    for (auto* line : {&s.HeadingLine3, &s.HeadingLine4, &s.HeadingLine5})
        *line = "";
    for (auto* font : {&s.HeadingFont3, &s.HeadingFont4, &s.HeadingFont5})
        *font = "Arial";
    s.HeadingSize3 = s.HeadingSize4 = s.HeadingSize5 = 10;
    s.BillTitleFont = "Arial";
    s.BillTitleSize = 18;
    s.BillTitleItalic = "False";
    s.MoneySymbol = "$";
    return s;
}

// Returns the first text item whose text is exactly the given string, or nullptr, so a test can
// ASSERT_TRUE on it before reading its column, y and font.
const PrintItem* findText(const RecordingPrintDocument& doc, const std::string& text)
{
    const auto& items = doc.items();
    const auto at = std::find_if(items.begin(), items.end(), [&](const PrintItem& i) {
        return i.kind == PrintItem::Kind::Text && i.text == text;
    });
    return at == items.end() ? nullptr : &*at;
}

// True if any printed text contains part; used where only the presence of the text matters, not
// its place.
bool printed(const RecordingPrintDocument& doc, const std::string& part)
{
    const auto texts = doc.texts();
    return std::any_of(texts.begin(), texts.end(),
                       [&](const PrintItem& i) { return i.text.find(part) != std::string::npos; });
}

// A tenant with code T1, the code the entry helper puts on every entry.
TenantRecord tenant(const std::string& name, const std::string& address1)
{
    TenantRecord t;
    t.TenantCode = "T1";
    t.TenantName = name;
    t.Address1 = address1;
    return t;
}

// Starts from PropertyRecord::blank() so unset fields hold their blank values, and uses code P1,
// the code most entries here carry.
PropertyRecord property(const std::string& name, const std::string& address1)
{
    PropertyRecord p = PropertyRecord::blank();
    p.PropertyCode = "P1";
    p.PropertyName = name;
    p.Address1 = address1;
    return p;
}

// copyReceiptFigures takes the amount due in cents and the receipt entry. It writes due, received
// and balance with two decimals and no leading zero below 1, so zero is ".00". The balance is due
// less received and goes negative when more was received than was due. For example, 5,000.00 -
// 2,335.80 gives 2664.20.
TEST(CopyReceipt, FiguresAsPrintedWithTwoDecimals)
{
    struct Case {
        std::int64_t dueCents;
        float received;
        const char* dueText;
        const char* receivedText;
        const char* balanceText;
    };
    const Case cases[] = {
        {55000, 150.0f, "550.00", "150.00", "400.00"},
        {0, 0.0f, ".00", ".00", ".00"},  // first entry of a property
        {55000, 150.5f, "550.00", "150.50", "399.50"},
        {10000, 250.0f, "100.00", "250.00", "-150.00"},  // a receipt beyond what was due
        {0, 10.004f, ".00", "10.00", "-10.00"},
        {500000, 2335.8f, "5000.00", "2335.80", "2664.20"},
    };
    for (const Case& c : cases) {
        const CopyReceiptFigures f =
            copyReceiptFigures(c.dueCents, entry("P1", "20/03/2004", "Receipt", 0, 0, c.received));
        EXPECT_EQ(f.amountDue, c.dueText) << c.dueCents;
        EXPECT_EQ(f.received, c.receivedText) << c.received;
        EXPECT_EQ(f.balance, c.balanceText) << c.dueCents << " " << c.received;
    }
}

// P1 owes a late fee of 20.00; its April bill is posted before the March receipt of 300.00 is
// entered: when the receipt was posted 570.00 was owed and 270.00 was left.
std::vector<HistoryRecord> billBeforeReceipt()
{
    // Entry 4 is P1's receipt with reference CHQ 55; entry 3 belongs to P2 and must not count
    // toward P1's balance.
    return {
        entry("P1", "15/03/2026", "Late Fee", 20, 0, 0),
        entry("P1", "01/04/2026", "Rent", 500, 50, 0),
        entry("P2", "02/03/2026", "Rent", 100, 0, 0),
        test::ledgerEntry("P1", "T1", "28/03/2026", "Receipt", 0, 0, 300, "CHQ 55"),
        entry("P1", "29/03/2026", "Rates", 100, 0, 0),
    };
}

// balanceBeforeEntry adds up the entries of the same property that come before the given one in
// file order, charges and tax less receipts. For entry 4 that is 20.00 + 550.00 = 570.00, although
// entry 2 is dated April. For entry 5 it is 570.00 - 300.00 = 270.00. Entry 3 is P2's first entry,
// so it gives 0, and numbers 0 and 9, outside the five entries, give 0.
TEST(CopyReceipt, AmountDueIsTheBalanceBeforeTheEntryInLedgerOrder)
{
    const auto ledger = billBeforeReceipt();
    struct Case {
        std::int32_t entry;
        std::int64_t dueCents;
    };
    for (const Case c : {Case{4, 57000}, Case{1, 0}, Case{2, 2000}, Case{3, 0}, Case{5, 27000},
                         Case{0, 0}, Case{9, 0}})
        EXPECT_EQ(balanceBeforeEntry(ledger, c.entry), c.dueCents) << c.entry;
}

// readCopyReceipt reads the entry by number from the history file and gives an amount due equal to
// balanceBeforeEntry's 570.00. It also looks up the property and tenant by the entry's codes. It
// gives nothing for an entry that is not a receipt, such as the late fee 1, the rent 2 and the
// rates 5, or for numbers 0 and 6, which are not in the five-entry file.
TEST(CopyReceipt, ReadOnlyForAReceiptWithTheFiguresOfTheLedgerOnFile)
{
    test::TempFolder dir;
    TypedFile<PropertyRecord>(dir.path(), files::kProperty).append(property("Hill Cottage", ""));
    TypedFile<TenantRecord>(dir.path(), files::kTenant).append(tenant("Ann Lee", ""));
    TypedFile<HistoryRecord>(dir.path(), files::kHistory).rewriteAll(billBeforeReceipt());

    const auto receipt = readCopyReceipt(dir.path(), 4);
    ASSERT_TRUE(receipt);
    EXPECT_EQ(receipt->amountDueCents, 57000);
    ASSERT_TRUE(receipt->property && receipt->tenant);
    // Compared after trim, so any padding in the stored field does not affect the check.
    EXPECT_EQ(trim(receipt->property->PropertyName), "Hill Cottage");
    EXPECT_EQ(trim(receipt->tenant->TenantName), "Ann Lee");
    const CopyReceiptFigures f = copyReceiptFigures(receipt->amountDueCents, receipt->entry);
    EXPECT_EQ(f.amountDue, "570.00");
    EXPECT_EQ(f.received, "300.00");
    EXPECT_EQ(f.balance, "270.00");

    // A charge, a late fee, and entries that do not exist have no copy receipt.
    for (const std::int32_t n : {1, 2, 5, 0, 6})
        EXPECT_FALSE(readCopyReceipt(dir.path(), n)) << n;
}

// The receipt's layout: the date at column 15, captions at column 20 with their values at column
// 30, and three figure rows with captions at 30 and figures at 60 in Arial 14 bold. The tenant and
// property names are padded to 40 characters. The reference is printed trimmed, without the spaces
// round " CHQ 0012 ".
TEST(CopyReceipt, PrintsTheEntryTenantPropertyAndFigures)
{
    RecordingPrintDocument doc;
    CopyReceipt r;
    r.entry = test::ledgerEntry("P1", "T1", "20/03/2004", "Receipt", 0, 0, 150, " CHQ 0012 ");
    r.tenant = tenant("Ann Lee", "4 Hill Road");
    r.property = property("Hill Cottage", "4 Hill Road");
    r.amountDueCents = 55000;
    printCopyReceipt(doc, letterhead(), r);

    ASSERT_TRUE(findText(doc, "Receipt"));  // the title
    const PrintItem* date = findText(doc, "20/03/2004");
    ASSERT_TRUE(date);
    EXPECT_EQ(date->column, 15);
    const PrintItem* from = findText(doc, "Received from");
    ASSERT_TRUE(from);
    EXPECT_EQ(from->column, 20);
    EXPECT_TRUE(from->font.bold);
    // Seven characters of name and 33 spaces: the name fills a 40-character field.
    const PrintItem* name = findText(doc, "Ann Lee" + std::string(33, ' '));
    ASSERT_TRUE(name);
    EXPECT_EQ(name->column, 30);
    EXPECT_EQ(name->font.size, 12);
    ASSERT_TRUE(findText(doc, "Property"));
    ASSERT_TRUE(findText(doc, "Hill Cottage" + std::string(28, ' ')));
    // The property's address starts a new line at column 30: the name passed it.
    const PrintItem* address = findText(doc, "4 Hill Road");
    ASSERT_TRUE(address);
    EXPECT_EQ(address->column, 30);

    struct Row {
        const char* caption;
        const char* figure;
    };
    // The figures come from amountDueCents 55000 and the received 150: 550.00 - 150.00 = 400.00,
    // each row's figure at or below its caption.
    for (const Row row : {Row{"Amount Due..", "550.00"}, Row{"Received with Thanks..", "150.00"},
                          Row{"Balance Owing..", "400.00"}}) {
        const PrintItem* caption = findText(doc, row.caption);
        const PrintItem* figure = findText(doc, row.figure);
        ASSERT_TRUE(caption && figure) << row.caption;
        EXPECT_EQ(caption->column, 30);
        EXPECT_EQ(figure->column, 60);
        EXPECT_GE(figure->y, caption->y) << row.caption;
        EXPECT_EQ(caption->font, (PrintFont{"Arial", 14, true}));
    }
    const auto texts = doc.texts();
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                            [](const PrintItem& i) { return i.text == "$    "; }),
              3);  // the money symbol, all 5 characters, at column 56 on each row
    // The reference under the figures, as the receipt's own lines are captioned.
    const PrintItem* caption = findText(doc, "Reference");
    const PrintItem* reference = findText(doc, "CHQ 0012");
    ASSERT_TRUE(caption && reference);
    EXPECT_EQ(caption->column, 20);
    EXPECT_EQ(reference->column, 30);
    EXPECT_GT(reference->y, findText(doc, "Balance Owing..")->y);
    EXPECT_EQ(doc.items().back().kind, PrintItem::Kind::EndDocument);
}

// The property block is printed only when the tenant has an address. Here the tenant's first
// address line is empty, so the property's name is left out although the record is given.
TEST(CopyReceipt, PropertyBlockOnlyWithTheTenantsAddressAndNeverAnotherRecordsName)
{
    {
        RecordingPrintDocument doc;
        CopyReceipt r;
        r.entry = entry("P1", "20/03/2004", "Receipt", 0, 0, 150);
        r.tenant = tenant("Ann Lee", "");
        r.property = property("Hill Cottage", "4 Hill Road");
        printCopyReceipt(doc, letterhead(), r);
        EXPECT_TRUE(printed(doc, "Ann Lee"));
        EXPECT_FALSE(findText(doc, "Property"));
        EXPECT_FALSE(printed(doc, "Hill Cottage"));
    }
    {
        // Tenant and property not on file: a blank name line, no addresses. A reference
        // stored as "0" is none.
        RecordingPrintDocument doc;
        CopyReceipt r;
        // No tenant or property is set on the receipt, so the name line prints as 40 spaces below
        // "Received from" and the figures still follow.
        r.entry = test::ledgerEntry("GONE", "T1", "20/03/2004", "Receipt", 0, 0, 150, "0");
        printCopyReceipt(doc, letterhead(), r);
        const PrintItem* from = findText(doc, "Received from");
        ASSERT_TRUE(from);
        const PrintItem* blank = findText(doc, std::string(40, ' '));
        ASSERT_TRUE(blank);
        EXPECT_GT(blank->y, from->y);
        EXPECT_FALSE(findText(doc, "Property"));
        EXPECT_TRUE(findText(doc, "Amount Due.."));
        EXPECT_FALSE(findText(doc, "Reference"));
        // The "0" reference prints neither the Reference caption nor the text itself.
        EXPECT_FALSE(findText(doc, "0"));
    }
}

// propertyWithCode trims the code it is given and matches the whole stored code. So " P1 " finds
// the second record, not P10, while "P" and an empty code find nothing. tenantWithCode finds T1
// and not T2.
TEST(CopyReceipt, RecordsAreFoundByTrimmedCodeOnly)
{
    test::TempFolder dir;
    const TypedFile<PropertyRecord> properties(dir.path(), files::kProperty);
    PropertyRecord first = property("First", "1 Road");
    first.PropertyCode = "P10";
    properties.append(first);
    properties.append(property("Second", "2 Road"));
    const TypedFile<TenantRecord> tenants(dir.path(), files::kTenant);
    tenants.append(tenant("Ann Lee", "4 Hill Road"));

    ASSERT_TRUE(propertyWithCode(dir.path(), " P1 "));
    EXPECT_EQ(propertyWithCode(dir.path(), " P1 ")->PropertyName, "Second");
    EXPECT_FALSE(propertyWithCode(dir.path(), "P"));
    EXPECT_FALSE(propertyWithCode(dir.path(), ""));
    ASSERT_TRUE(tenantWithCode(dir.path(), "T1"));
    EXPECT_FALSE(tenantWithCode(dir.path(), "T2"));
}

// --- The report -------------------------------------------------------------------

LedgerListing sampleListing(const std::vector<HistoryRecord>& entries)
{
    // Numbers the entries 1 to n and lists them all with no filter, so there is no period and no
    // brought-forward line.
    std::vector<std::int32_t> numbers;
    for (std::size_t i = 0; i < entries.size(); ++i)
        numbers.push_back(static_cast<std::int32_t>(i + 1));
    return listLedgerEntries(entries, numbers, LedgerFilter{}, DateOrder::DayFirst,
                             LedgerLineStyle::Ledger);
}

// The dates line is six spaces, "Report Dates:", three spaces, then the two dates joined by " to
// ". The data's date order decides which part comes first. A pattern in the other order does not
// turn it round: the third case still prints 1 March as 03/01/2004.
TEST(LedgerReport, DatesLineInTheDataOrder)
{
    const Date from{2004, 3, 1};
    const Date to{2004, 3, 31};
    EXPECT_EQ(reportDatesLine({from, to, DateOrder::DayFirst, "dd/MM/yyyy"}),
              "      Report Dates:   01/03/2004 to 31/03/2004");
    EXPECT_EQ(reportDatesLine({from, to, DateOrder::MonthFirst, "M/d/yyyy"}),
              "      Report Dates:   3/1/2004 to 3/31/2004");
    // A system pattern of the other order does not turn the data's order round.
    EXPECT_EQ(reportDatesLine({from, to, DateOrder::MonthFirst, "d/MM/yyyy"}),
              "      Report Dates:   03/01/2004 to 03/31/2004");
}

// The report's dates: the period's when one is given; otherwise those of the entries listed,
// not the pickers' defaults (the earliest entry, today).
TEST(LedgerReport, DatesLineShowsTheListedEntriesWithoutAPeriod)
{
    // P2's entry 2 has the earliest date and entry 4 the latest; entry 3 has no date, and P1's
    // dates are out of order, with 02/03 written last.
    const std::vector<HistoryRecord> entries = {
        entry("P1", "05/03/2004", "Rent", 500, 0, 0),
        entry("P2", "01/02/2004", "Rent", 100, 0, 0),
        entry("P1", "not a date", "Rent", 10, 0, 0),
        entry("P1", "20/04/2004", "Receipt", 0, 0, 200),
        entry("P1", "02/03/2004", "Rent", 500, 0, 0),
    };
    const std::vector<std::int32_t> numbers = {1, 2, 3, 4, 5};
    const ReportDates given{{2004, 1, 1}, {2004, 6, 30}, DateOrder::DayFirst, "dd/MM/yyyy"};
    struct Case {
        const char* what;
        LedgerFilter filter;
        const char* line;
    };
    LedgerFilter p1;
    p1.property = "P1";
    LedgerFilter period;
    period.from = Date{2004, 3, 1};
    period.to = Date{2004, 3, 31};
    LedgerFilter none;
    none.property = "P9";
    const Case cases[] = {
        {"all, earliest and latest", LedgerFilter{}, "01/02/2004 to 20/04/2004"},
        {"one property, out of date order", p1, "02/03/2004 to 20/04/2004"},
        {"a period keeps its dates", period, "01/03/2004 to 31/03/2004"},
        {"nothing listed keeps the given dates", none, "01/01/2004 to 30/06/2004"},
    };
    for (const Case& c : cases) {
        ReportDates dates = given;
        // The test passes the period's own dates whenever the filter has a period. Otherwise the
        // given 1 January to 30 June stand, and the report shows the listed entries' earliest and
        // latest instead when any entries are listed.
        if (c.filter.periodOn()) {
            dates.from = *c.filter.from;
            dates.to = *c.filter.to;
        }
        const LedgerListing listing = listLedgerEntries(
            entries, numbers, c.filter, DateOrder::DayFirst, LedgerLineStyle::Ledger);
        RecordingPrintDocument doc;
        printLedgerReport(doc, letterhead(), dates, listing);
        EXPECT_TRUE(findText(doc, std::string("      Report Dates:   ") + c.line)) << c.what;
    }
}

// Three entries with no period: the letterhead, title and dates at the top, then the entry lines,
// the rules and the totals.
TEST(LedgerReport, LetterheadLinesRulesAndTotals)
{
    const std::vector<HistoryRecord> entries = {
        entry("P1", "01/03/2004", "Rent", 500, 50, 0),
        entry("P2", "02/03/2004", "Rent", 100, 0, 0),
        entry("P1", "20/03/2004", "Receipt", 0, 0, 200),
    };
    const LedgerListing listing = sampleListing(entries);
    RecordingPrintDocument doc;
    printLedgerReport(doc, letterhead(), {{2004, 3, 1}, {2004, 3, 31}, DateOrder::DayFirst, ""},
                      listing);

    // Letterhead line 1 trimmed and centred in its own font.
    const PrintItem* head = findText(doc, "Harbour Lettings");
    ASSERT_TRUE(head);
    EXPECT_EQ(head->font, (PrintFont{"Times New Roman", 16, false, true}));
    // "Harbour Lettings" has 16 characters after trimming, each charWidth(16) wide, so the line is
    // centred on the printable width.
    const int width = 16 * RecordingPrintDocument::charWidth(16);
    EXPECT_EQ(head->x, (doc.printableWidth() - width) / 2);
    const PrintItem* title = findText(doc, "Ledger");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->font.size, 18);
    EXPECT_GT(title->y, head->y);

    // No period: the dates of the entries listed.
    const PrintItem* dates = findText(doc, "      Report Dates:   01/03/2004 to 20/03/2004");
    // The given dates run to 31 March, but with no period the line shows the listed entries' 01/03
    // to 20/03. The empty pattern still gives a two-digit day and month.
    ASSERT_TRUE(dates);
    EXPECT_EQ(dates->font, (PrintFont{"Courier New", 12}));

    // Every entry line, in order, in Courier New 8, then the rules and the totals.
    int lastY = dates->y;
    // The line numbered 0 here is the totals line, printed separately below the rules, so it is
    // skipped in this order check.
    for (const LedgerLine& line : listing.lines) {
        if (line.entry == 0)
            continue;
        const PrintItem* printedLine = findText(doc, line.text);
        ASSERT_TRUE(printedLine) << line.text;
        EXPECT_EQ(printedLine->font, (PrintFont{"Courier New", 8}));
        EXPECT_GT(printedLine->y, lastY);
        lastY = printedLine->y;
    }
    // findText matches whole text, so the six-dot rule over the tax column is found apart from the
    // seven-dot ones. The third rule has the same text as the first, so it is found below by its
    // column 81.
    const PrintItem* rule1 = findText(doc, ".......");
    const PrintItem* rule2 = findText(doc, "......");
    ASSERT_TRUE(rule1 && rule2);
    EXPECT_EQ(rule1->column, 61);
    EXPECT_EQ(rule2->column, 72);
    EXPECT_EQ(rule2->y, rule1->y);
    const auto texts = doc.texts();
    const auto third = std::find_if(texts.begin(), texts.end(), [&](const PrintItem& i) {
        return i.text == "......." && i.column == 81;
    });
    ASSERT_NE(third, texts.end());
    EXPECT_EQ(third->y, rule1->y);
    // One empty line between the last entry and the rules.
    EXPECT_EQ(rule1->y, lastY + 2 * RecordingPrintDocument::lineHeightOf(8));

    // Charges 500 + 100 = 600.00, tax 50.00 and received 200.00, given in cents.
    const std::string totals = ledgerTotalsLine(Cents::count(60000), Cents::count(5000),
                                                Cents::count(20000), LedgerLineStyle::Ledger);
    EXPECT_EQ(totals, std::string(57, ' ') + "    600.00" + "     50.00" + "    200.00");
    const PrintItem* total = findText(doc, totals);
    ASSERT_TRUE(total);
    EXPECT_GT(total->y, rule1->y);
    EXPECT_EQ(doc.items().back().kind, PrintItem::Kind::EndDocument);
}

TEST(LedgerReport, APeriodReportStartsFromTheBalanceBroughtForward)
{
    // P1's February rent of 1,490.00 comes forward into March. The March rent takes the balance to
    // 2,980.00, and the receipt of 2,980.00 clears it.
    const std::vector<HistoryRecord> entries = {
        entry("P1", "01/02/2004", "Rent", 1490, 0, 0),
        entry("P1", "01/03/2004", "Rent", 1490, 0, 0),
        entry("P1", "02/03/2004", "Receipt", 0, 0, 2980),
    };
    LedgerFilter march;
    march.property = "P1";
    march.from = Date{2004, 3, 1};
    march.to = Date{2004, 3, 31};
    march.systemPattern = "dd/MM/yyyy";
    const LedgerListing listing =
        listLedgerEntries(entries, {}, march, DateOrder::DayFirst, LedgerLineStyle::Ledger);
    RecordingPrintDocument doc;
    printLedgerReport(doc, letterhead(), {{2004, 3, 1}, {2004, 3, 31}, DateOrder::DayFirst, ""},
                      listing);
    // The brought-forward line, then the period's entries: the tenant owes nothing at the end.
    std::vector<std::string> lines;
    // Keeps only Courier New 8 lines that start with P1, which leaves out the totals line. Each is
    // cut to the code (11), the date with the description (38) and the balance from column 89.
    for (const PrintItem& t : doc.texts())
        if (t.font == PrintFont{"Courier New", 8} && t.text.rfind("P1", 0) == 0)
            lines.push_back(t.text.substr(0, 11) + t.text.substr(21, 38) + t.text.substr(89));
    const std::string code = "P1         ";
    EXPECT_EQ(lines, (std::vector<std::string>{
                         code + "01/03/2004 Balance B/Fwd.  " + std::string(11, '.') + "   1490.00",
                         code + "01/03/2004 Rent  " + std::string(21, '.') + "   2980.00",
                         code + "02/03/2004 Receipt  ..  " + std::string(14, '.') + "       .00"}));
}

// Two charges of 6,172,839.50 plus 617,284.00 tax give a balance of 12,962,963.00, and less
// 10,000,000.00 leaves 2,962,963.00. Figures of 10 characters or more get a space before them both
// on the entry lines and on the totals line, where the charges total 12,345,679.00.
TEST(LedgerReport, WideFiguresArePrintedWhole)
{
    // Two charges of 6,172,839.50 and a receipt of 10,000,000.00 (amounts a Single keeps).
    const std::vector<HistoryRecord> entries = {
        entry("P1", "01/03/2004", "Rent", 6172839.5f, 0, 0),
        entry("P1", "02/03/2004", "Rent", 6172839.5f, 617284, 0),
        entry("P1", "03/03/2004", "Receipt", 0, 0, 10000000),
    };
    RecordingPrintDocument doc;
    printLedgerReport(doc, letterhead(), {{2004, 3, 1}, {2004, 3, 31}, DateOrder::DayFirst, ""},
                      sampleListing(entries));
    for (const char* line : {" 6172839.50       .00       .00 6172839.50",
                             " 6172839.50 617284.00       .00 12962963.00",
                             "       .00       .00 10000000.00 2962963.00"})
        EXPECT_TRUE(printed(doc, line)) << line;
    EXPECT_TRUE(findText(doc, std::string(57, ' ') + " 12345679.00 617284.00 10000000.00"));
}

TEST(LedgerReport, LongLedgerBreaksPagesWithTheLetterheadOnlyOnTheFirst)
{
    // Four hundred entries run past one page. The report starts at least one new page and prints
    // the letterhead only once. It prints all 400 entry lines and totals the charges at 400 x
    // 10.00 = 4,000.00.
    std::vector<HistoryRecord> entries(400, entry("P1", "01/03/2004", "Rent", 10, 0, 0));
    const LedgerListing listing = sampleListing(entries);
    RecordingPrintDocument doc;
    printLedgerReport(doc, letterhead(), {{2004, 3, 1}, {2004, 3, 31}, DateOrder::DayFirst, ""},
                      listing);
    const auto& items = doc.items();
    const auto pages = std::count_if(items.begin(), items.end(), [](const PrintItem& i) {
        return i.kind == PrintItem::Kind::NewPage;
    });
    EXPECT_GE(pages, 2);
    const auto texts = doc.texts();
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                            [](const PrintItem& i) { return i.text == "Harbour Lettings"; }),
              1);
    const std::size_t entryLines =
        static_cast<std::size_t>(std::count_if(texts.begin(), texts.end(), [](const PrintItem& i) {
            return i.text.rfind("P1 ", 0) == 0;
        }));
    EXPECT_EQ(entryLines, entries.size());
    EXPECT_TRUE(printed(doc, "   4000.00"));  // the charges total
}

}  // namespace
}  // namespace rw
