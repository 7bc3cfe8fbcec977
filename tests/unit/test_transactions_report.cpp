// The income and expense reports: the saved choices, the exact columns of each layout, the
// groups and totals, and what a damaged or unusual file does to them.

#include <gtest/gtest.h>

#include "ledger/ledger_book.h"
#include "platform/recording_print_document.h"
#include "record_builders.h"
#include "reports/report_choices.h"
#include "reports/report_print.h"
#include "reports/transactions_report.h"
#include "store/data_files.h"
#include "store/record_file.h"
#include "store/settings.h"
#include "store/text.h"
#include "store/text_file.h"
#include "temp_folder.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace rw {
namespace {

using Lines = std::vector<std::string>;

// Builds a Date from year, month and day in that order.
Date day(int y, int m, int d) { return Date{y, m, d}; }

// The report's text as lines (CR LF taken off).
Lines linesOf(const std::string& text)
{
    Lines out;
    std::size_t at = 0;
    // Each pass copies up to the next CR LF; when none is left, find returns npos and substr takes
    // the rest. A trailing CR LF ends the loop with at equal to the size, so "a\r\nb\r\n" gives
    // {"a","b"} and no empty last line, while "a\r\n\r\n" gives {"a",""}.
    while (at < text.size()) {
        const std::size_t end = text.find("\r\n", at);
        out.push_back(text.substr(at, end - at));
        if (end == std::string::npos)
            break;
        at = end + 2;
    }
    return out;
}

// Each test gets a fresh temporary folder. The dollar symbol, the tax name and day-first order set
// here shape every expected line below, such as dates written 10/03/2026 and totals written "$
// 550.00".
struct ReportFixture : ::testing::Test {
    test::TempFolder dir;
    ReportSources sources;

    ReportFixture()
    {
        sources.moneySymbol = "$";
        sources.taxName = "Tax";
        sources.order = DateOrder::DayFirst;
    }
    // Encodes the records back to back as History.dat, replacing any earlier ledger in the folder.
    void ledger(const std::vector<HistoryRecord>& entries) const
    {
        std::string bytes;
        for (const HistoryRecord& e : entries)
            bytes += e.encode();
        dir.write("History.dat", bytes);
    }
    // Builds the report from the fixture's sources and the History.dat in its folder.
    TransactionsReport report(ReportChoices c) const
    {
        return buildTransactionsReport(c, sources, dir / "History.dat");
    }
    // Income choices for March 2026, 1 to 31 inclusive, with charges and receipts chosen by the
    // caller.
    static ReportChoices income(bool charges, bool receipts, ReportBy by = ReportBy::Property)
    {
        ReportChoices c;
        c.type = ReportType::Income;
        c.by = by;
        c.charges = charges;
        c.receipts = receipts;
        c.start = day(2026, 3, 1);
        c.end = day(2026, 3, 31);
        return c;
    }
};

// Reading the choices file: the date lines are read day first, so 5/01/2026 is 5 January. receipts
// comes out true even though the [Income] section says Receipt=no, and incomeByDescriptionAsked is
// true although that section says Description=no.
TEST(ReportChoicesFile, NewInstallFormGroupsByPropertyWithBothIncluded)
{
    // The older form plus the lines a later upgrade appended.
    Lines lines = {";Rprtdata.lst",
                   "",
                   "[Income]",
                   "Tenant=no",
                   "Property=yes",
                   "Description=no",
                   "Charges=yes",
                   "Receipt=no",
                   "SortIncomeBy=Property ID",
                   "Totals=no",
                   "DateStart=5/01/2026",
                   "DateEnd=16/12/2026",
                   "",
                   "[Expenses]",
                   "DateStartExpenses=5/01/2026",
                   "DateEndExpenses=16/12/2026",
                   "ExpenseTotals=no",
                   "ReportExpensesBy=Description",
                   "",
                   "[Description]",
                   "DateStartDescription=5/01/2026",
                   "DateEndDescription=16/12/2026",
                   "TotalsDescription=no",
                   "     ",
                   "[Report]",
                   "LastReportBy=PropertyID",
                   "LastReportType=Income",
                   "IncludeCharges=yes",
                   "IncludeReceipts=yes"};
    const ReportChoices c =
        parseReportChoices(lines, DateOrder::DayFirst, day(2000, 1, 1), day(2026, 12, 16));
    EXPECT_EQ(c.type, ReportType::Income);
    EXPECT_EQ(c.by, ReportBy::Property);
    EXPECT_TRUE(c.incomeByDescriptionAsked);
    EXPECT_TRUE(c.charges);
    EXPECT_TRUE(c.receipts);
    EXPECT_FALSE(c.totalsOnly);
    EXPECT_EQ(c.start, day(2026, 1, 5));
    EXPECT_EQ(c.end, day(2026, 12, 16));

    // Ok writes the choices into their lines and keeps every other line as it was.
    ReportChoices chosen = c;
    chosen.type = ReportType::Expenses;
    chosen.by = ReportBy::Description;
    chosen.totalsOnly = true;
    chosen.start = day(2026, 3, 1);
    const Lines written = choicesWritten(lines, chosen, DateOrder::DayFirst, "d/MM/yyyy");
    ASSERT_EQ(written.size(), lines.size());
    EXPECT_EQ(written[9], "Totals=yes");
    EXPECT_EQ(written[10], "DateStart=1/03/2026");
    EXPECT_EQ(written[14], lines[14]);
    EXPECT_EQ(written[25], "LastReportBy=Description");
    EXPECT_EQ(written[26], "LastReportType=Expenses");
    EXPECT_EQ(written[6], "Charges=yes");
    // Reading the written lines back gives the new choices, so writing and reading agree.
    const ReportChoices back =
        parseReportChoices(written, DateOrder::DayFirst, day(2000, 1, 1), day(2026, 12, 16));
    EXPECT_EQ(back.type, ReportType::Expenses);
    EXPECT_EQ(back.by, ReportBy::Description);
    EXPECT_TRUE(back.totalsOnly);
    EXPECT_EQ(back.start, day(2026, 3, 1));
}

// 31/02/2026 is not a real date and "soon" is not a date, so start and end take the third and
// fourth arguments.
TEST(ReportChoicesFile, UnreadableDatesFallBackToTheDefaults)
{
    const Lines lines = {"DateStart=31/02/2026", "DateEnd=soon", "LastReportType=Expenses",
                         "LastReportBy=Tenant"};
    const ReportChoices c =
        parseReportChoices(lines, DateOrder::DayFirst, day(2025, 7, 1), day(2026, 12, 16));
    EXPECT_EQ(c.start, day(2025, 7, 1));
    EXPECT_EQ(c.end, day(2026, 12, 16));
    // Expenses are not reported by tenant.
    EXPECT_EQ(c.by, ReportBy::Property);
}

// The grouping comes out as Tenant. The date line ending in Description and the type line ending
// in Property choose nothing, and writing then reading the lines gives back equal choices.
TEST(ReportChoicesFile, ADamagedKeyLineEndingInAGroupingWordDoesNotChooseTheGrouping)
{
    // Ok rewrites these lines, so a grouping read from their endings would be lost on saving.
    const Lines lines = {"LastReportBy=Property", "Tenant", "DateStart=01/01/2025 Description",
                         "LastReportType=Income Property"};
    const ReportChoices c =
        parseReportChoices(lines, DateOrder::DayFirst, day(2025, 7, 1), day(2026, 12, 16));
    EXPECT_EQ(c.by, ReportBy::Tenant);
    EXPECT_FALSE(c.incomeByDescriptionAsked);
    const Lines written = choicesWritten(lines, c, DateOrder::DayFirst, "dd/MM/yyyy");
    EXPECT_EQ(parseReportChoices(written, DateOrder::DayFirst, day(2025, 7, 1), day(2026, 12, 16)),
              c);
}

// Goes through Rprtdata.lst in a folder instead of a line list; the choice of grouping and charges
// made after reading must survive writing and reading again.
TEST(ReportChoicesFile, WrittenThroughTheFileAndReadBack)
{
    test::TempFolder dir;
    writeLines(dir / "Rprtdata.lst",
               {"[Income]", "IncludeCharges=no", "IncludeReceipts=no", "DateStart=1/01/2026",
                "DateEnd=2/01/2026", "[Report]", "LastReportBy=Property", "LastReportType=Income"});
    ReportChoices c = readReportChoices(dir.path(), DateOrder::DayFirst, day(2026, 12, 16));
    c.by = ReportBy::Tenant;
    c.charges = true;
    writeReportChoices(dir.path(), c, DateOrder::DayFirst, "d/MM/yyyy");
    EXPECT_EQ(readReportChoices(dir.path(), DateOrder::DayFirst, day(2026, 12, 16)), c);
}

// E is the start of every entry line: six spaces, the date, two spaces and the code padded to 12.
// The description field is 30 wide and the amount sits in 10 more, so each line is 70 wide and its
// decimal point falls at index 67. The subtotal and its dotted rule end in that column as well.
// The heading's boldNames entry gives the offset and length of the property's name in r.text, with
// points 12; a tenant heading gets 10.
TEST_F(ReportFixture, ChargeAndTaxLinesAndTheSectionTotalStandAtTheirColumns)
{
    sources.properties = {RegisterLine{"A1", "Harbour View", {}}};
    ledger({test::ledgerEntry("A1", "T1", "10/03/2026", "Rent", 500, 50, 0)});
    const auto r = report(income(true, false));
    const std::string E = "      10/03/2026  A1          ";
    EXPECT_EQ(linesOf(r.text),
              (Lines{"      Harbour View", E + "Rent" + std::string(26, ' ') + "    500.00",
                     E + "Tax" + std::string(32, ' ') + "50.00", std::string(61, ' ') + " ........",
                     std::string(62, ' ') + "$ 550.00", "", std::string(65, ' '), "",
                     std::string(24, ' ') + "Total Charges    $ 550.00", "", ""}));
    // Both points stand in column 68.
    EXPECT_EQ(linesOf(r.text)[1].find('.'), 67u);
    EXPECT_EQ(linesOf(r.text)[2].find('.'), 67u);
    EXPECT_EQ(r.printSubtitle, "Report by Properties");
    EXPECT_EQ(r.subtitle, "by Properties");
    ASSERT_EQ(r.boldNames.size(), 1u);
    EXPECT_EQ(r.text.substr(r.boldNames[0].position, r.boldNames[0].length), "Harbour View");
    EXPECT_EQ(r.boldNames[0].points, 12);
}

// Each charge line ends in the amount as the general mask code lays it out, its point kept
// in column 68 until the figure is too wide; a code with a non-ASCII letter keeps its column.
TEST_F(ReportFixture, ChargeFiguresOfEverySizeAndSignMatchTheMask)
{
    sources.properties = {RegisterLine{"A1", "Harbour View", {}}};
    const std::vector<float> amounts = {0.05f,     0.07f,    -0.05f,     -12.5f,    1.5f,
                                        999999.0f, 12345.6f, -123456.0f, 7654321.0f};
    std::vector<HistoryRecord> entries;
    entries.reserve(amounts.size() + 1);
    for (const float a : amounts)
        entries.push_back(test::ledgerEntry("A1", "T1", "10/03/2026", "Rent", a, 0, 0));
    entries.push_back(test::ledgerEntry("A\u00e91", "T1", "10/03/2026", "Rent", 3, 0, 0));
    ledger(entries);
    const Lines lines = linesOf(report(income(true, false)).text);
    ASSERT_GE(lines.size(), amounts.size() + 1);
    for (std::size_t i = 0; i < amounts.size(); ++i) {
        const std::string figure = Cents::rounded(amounts[i]).format("######.00");
        const std::string& line = lines[i + 1];
        EXPECT_EQ(line.substr(line.size() - figure.size()), figure) << line;
        const auto point =
            static_cast<std::size_t>(std::max<long>(67, static_cast<long>(58 + figure.find('.'))));
        EXPECT_EQ(line.rfind('.'), point) << line;
    }
    // The code with é is not in the register, so it is found anywhere in the report rather than by
    // index; é takes two bytes but one column, so the code's padding is counted in characters.
    const auto accented = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("A\u00e91") != std::string::npos && l.find("Rent") != std::string::npos;
    });
    ASSERT_NE(accented, lines.end());
    const std::string expected =
        "      10/03/2026  A\u00e91         Rent ";  // 10 characters for the code
    EXPECT_EQ(accented->substr(0, expected.size()), expected);
}

TEST_F(ReportFixture, DescriptionsAreListedAsReadWhateverTheirBytes)
{
    // Plain descriptions are copied from the file as they stand; one cut by a NUL or with a
    // letter outside ASCII goes through the text reader, and both land in the same column.
    sources.properties = {RegisterLine{"A1", "Harbour View", {}}};
    // The NUL case is built with an explicit length so the bytes after the NUL reach the file; the
    // report shows only what comes before the NUL. The 30-character description fills its field
    // exactly with no padding.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Rent", "Rent"},
        {std::string("Rent\0junk", 9), "Rent"},
        {"Caf\u00e9 hire", "Caf\u00e9 hire"},
        {std::string(30, 'x'), std::string(30, 'x')}};
    std::vector<HistoryRecord> entries;
    entries.reserve(cases.size());
    for (const auto& [stored, shown] : cases)
        entries.push_back(test::ledgerEntry("A1", "T1", "10/03/2026", stored, 0, 0, 25));
    ledger(entries);
    const Lines lines = linesOf(report(income(true, true)).text);
    ASSERT_GE(lines.size(), cases.size() + 1);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // padRight pads by characters, so the description with é lines up with the plain ones.
        const std::string expected = "      10/03/2026  A1          " +
                                     padRight(cases[i].second, 30) + std::string(17, ' ') + "25.00";
        EXPECT_EQ(lines[i + 1], expected);
    }
}

// Charges are off, so the Late Fee entry appears nowhere, and only the receipt line and the
// receipts total are written.
TEST_F(ReportFixture, ReceiptsOnlyListsReceiptsAndNotLateFees)
{
    sources.properties = {RegisterLine{"A1", "Harbour View", {}}};
    ledger({test::ledgerEntry("A1", "T1", "10/03/2026", "Late Fee", 20, 0, 0),
            test::ledgerEntry("A1", "T1", "11/03/2026", "Receipt", 0, 0, 200)});
    const Lines lines = linesOf(report(income(false, true)).text);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1], "      11/03/2026  A1          Receipt" + std::string(40, ' ') + "200.00");
    for (const std::string& line : lines)
        EXPECT_EQ(line.find("Late Fee"), std::string::npos) << line;
    EXPECT_NE(report(income(false, true)).text.find("Total Receipts    $ 200.00"),
              std::string::npos);
}

// The headings follow code order (A1, B2, then Z9, which is not on file), not the register's
// order, in which B2 comes first. Z9 appears under the heading for names not on file.
TEST_F(ReportFixture, GroupsComeSortedAndAPropertyOutsideTheRangeShowsItsHeadingAlone)
{
    sources.properties = {RegisterLine{"B2", "Bay Cottage", {}},
                          RegisterLine{"A1", "Harbour View", {}}};
    ledger({test::ledgerEntry("B2", "T2", "10/04/2026", "Rent", 300, 0, 0),
            test::ledgerEntry("A1", "T1", "10/03/2026", "Rent", 500, 0, 0),
            test::ledgerEntry("Z9", "T9", "12/03/2026", "Rent", 100, 0, 0)});
    const Lines lines = linesOf(report(income(true, false)).text);
    const Lines headings = {"      Harbour View", "      Bay Cottage",
                            "      Property name not on file"};
    std::vector<std::size_t> at;
    for (const std::string& h : headings) {
        const auto it = std::find(lines.begin(), lines.end(), h);
        ASSERT_NE(it, lines.end()) << h;
        at.push_back(static_cast<std::size_t>(it - lines.begin()));
    }
    EXPECT_LT(at[0], at[1]);
    EXPECT_LT(at[1], at[2]);
    // Bay Cottage (April only) is followed directly by the next heading.
    EXPECT_EQ(at[2], at[1] + 1);
}

// One entry is outside the range and one has no readable date, so nothing is listed and the text
// is empty: with no entries in range, even A1's heading is left out.
TEST_F(ReportFixture, NothingInRangeLeavesTheReportEmpty)
{
    sources.properties = {RegisterLine{"A1", "Harbour View", {}}};
    ledger({test::ledgerEntry("A1", "T1", "10/05/2026", "Rent", 500, 0, 0),
            test::ledgerEntry("A1", "T1", "not a date", "Rent", 500, 0, 0)});
    EXPECT_EQ(report(income(true, true)).text, "");
}

// T1 is in the tenant register and shows its name; T7 is not, so its heading shows the code. The
// charges total is 500 + 80 = 580.00. With tenant grouping the total labels start one column
// further right (25 spaces) than in the property layout (24).
TEST_F(ReportFixture, ByTenantBothWithTotalsAndTenantNames)
{
    sources.tenants = {{"T1", "Ann Lee", {}}};
    ledger({test::ledgerEntry("A1", "T1", "10/03/2026", "Rent", 500, 0, 0),
            test::ledgerEntry("A1", "T1", "12/03/2026", "Receipt", 0, 0, 450),
            test::ledgerEntry("B2", "T7", "12/03/2026", "Rent", 80, 0, 0)});
    const auto r = report(income(true, true, ReportBy::Tenant));
    const Lines lines = linesOf(r.text);
    EXPECT_EQ(lines[0], "      Ann Lee");
    EXPECT_EQ(lines[2],
              "      12/03/2026  A1          Receipt" + std::string(23 + 15, ' ') + "450.00");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "      T7"), lines.end());
    EXPECT_NE(
        std::find(lines.begin(), lines.end(), std::string(25, ' ') + "Total Charges     $ 580.00"),
        lines.end());
    EXPECT_NE(
        std::find(lines.begin(), lines.end(), std::string(25, ' ') + "Total Receipts    $ 450.00"),
        lines.end());
    ASSERT_FALSE(r.boldNames.empty());
    EXPECT_EQ(r.boldNames[0].points, 10);
    EXPECT_EQ(r.printSubtitle, "Report by Tenants");
}

// 700 distinct property codes each charged 1.00 must give a total of 700.00, so every group is
// counted.
TEST_F(ReportFixture, MoreThanSixHundredGroupsAreAllReported)
{
    std::vector<HistoryRecord> entries;
    entries.reserve(700);
    for (int i = 0; i < 700; ++i)
        entries.push_back(
            test::ledgerEntry("P" + std::to_string(1000 + i), "T", "10/03/2026", "Rent", 1, 0, 0));
    ledger(entries);
    EXPECT_NE(report(income(true, false)).text.find("Total Charges    $ 700.00"),
              std::string::npos);
}

// The heading shows the code, not the register name. Each line is the date, the description padded
// to 30, two spaces and the supplier padded to 20, then a 10-wide amount, 80 characters in all.
// The April expense is outside the range and not listed, so A1's subtotal is 100 + 100000 =
// 100100.00.
TEST_F(ReportFixture, ExpensesByPropertyInDetail)
{
    sources.properties = {RegisterLine{"A1", "Harbour View", {}}, RegisterLine{"B2", "Bay", {}}};
    sources.expenses = {test::expense("A1", "05/03/2026", "Plumbing", 100, "J Pipe"),
                        test::expense("A1", "06/04/2026", "Roof", 999, "Outside range"),
                        test::expense("A1", "07/03/2026", "Roof", 100000, "Big job")};
    ReportChoices c = income(false, false);
    c.type = ReportType::Expenses;
    const Lines lines = linesOf(report(c).text);
    EXPECT_EQ(lines[0], "      A1");
    EXPECT_EQ(lines[1], "      05/03/2026  Plumbing" + std::string(22, ' ') + "  J Pipe" +
                            std::string(14, ' ') + "    100.00");
    // A six-figure cost pushes its line right instead of failing.
    EXPECT_EQ(lines[2], "      07/03/2026  Roof" + std::string(26, ' ') + "  Big job" +
                            std::string(13, ' ') + " 100000.00");
    EXPECT_EQ(lines[4], std::string(69, ' ') + "$ 100100.00");
    // B2 has nothing in range: its heading alone.
    EXPECT_EQ(lines[6], "      B2");
    EXPECT_EQ(lines[8], "      Total Expenses" + std::string(49, ' ') + "$ 100100.00");
    EXPECT_EQ(lines.size(), 10u);
}

// GONE is first in the expense list but comes after A1, which is on file. Detail lines show the
// code padded to 8 before the amount. With totals only, each description gets one line with its
// total. descTotalsLines writes quoted CSV rows, the code padded to 10 and the amount with no
// decimals, in the order the expenses were given, not the report's order.
TEST_F(ReportFixture, ExpensesByDescriptionListUnknownPropertiesAfterThoseOnFile)
{
    sources.properties = {RegisterLine{"A1", "Harbour View", {}}};
    sources.expenses = {test::expense("GONE", "05/03/2026", "Plumbing", 40),
                        test::expense("A1", "06/03/2026", "Plumbing", 60)};
    ReportChoices c = income(false, false);
    c.type = ReportType::Expenses;
    c.by = ReportBy::Description;
    const Lines detail = linesOf(report(c).text);
    EXPECT_EQ(
        detail,
        (Lines{"", "      Plumbing", std::string(15, ' ') + "A1      " + "    " + "       $ 60.00",
               std::string(15, ' ') + "GONE    " + "    " + "       $ 40.00",
               std::string(43, ' ') + "........", std::string(38 + 6, ' ') + "$ 100.00", "",
               "      Total Expenses" + std::string(24, ' ') + "$ 100.00", "", ""}));
    c.totalsOnly = true;
    const auto totals = report(c);
    EXPECT_EQ(linesOf(totals.text)[1], "      Plumbing" + std::string(32 + 6, ' ') + "$ 100.00");
    EXPECT_EQ(totals.subtitle, "by Descriptions");
    EXPECT_EQ(descTotalsLines(c, sources),
              (Lines{"\"Plumbing\",\"GONE      \",40", "\"Plumbing\",\"A1        \",60"}));
}

// The grand total is 100 + 250.5 + 40 = 390.50; the April expense is outside the range. spaces
// gives the gap before the money symbol in each layout.
TEST_F(ReportFixture, EveryExpenseLayoutEndsWithItsGrandTotal)
{
    sources.properties = {RegisterLine{"A1", "Harbour View", {}}, RegisterLine{"B2", "Bay", {}}};
    sources.expenses = {test::expense("A1", "05/03/2026", "Plumbing", 100),
                        test::expense("B2", "06/03/2026", "Roof", 250.5f),
                        test::expense("A1", "07/03/2026", "Roof", 40),
                        test::expense("B2", "07/04/2026", "Roof", 999)};
    ReportChoices c = income(false, false);
    c.type = ReportType::Expenses;
    const struct {
        ReportBy by;
        bool totalsOnly;
        int spaces;  // between the words and the money symbol
    } layouts[] = {{ReportBy::Description, true, 32},
                   {ReportBy::Description, false, 24},
                   {ReportBy::Property, false, 52},
                   {ReportBy::Property, true, 35}};
    for (const auto& l : layouts) {
        c.by = l.by;
        c.totalsOnly = l.totalsOnly;
        const Lines lines = linesOf(report(c).text);
        const auto grand = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
            return line.find("Total Expenses") != std::string::npos;
        });
        ASSERT_NE(grand, lines.end()) << static_cast<int>(l.by) << l.totalsOnly;
        EXPECT_EQ(*grand, "      Total Expenses" + std::string(l.spaces, ' ') + "$ 390.50");
        // Its point stands under the groups' totals' points.
        const auto group = std::find_if(
            std::make_reverse_iterator(grand), lines.rend(),
            [](const std::string& line) { return line.find("$ ") != std::string::npos; });
        ASSERT_NE(group, lines.rend());
        EXPECT_EQ(group->rfind('.'), grand->rfind('.')) << *group;
    }
}

// An expense whose cost is not an amount (or whose date is not a date) is named at the end of
// every layout and left out of its totals and the chart, never shown as a figure.
TEST_F(ReportFixture, DamagedExpensesAreNamedAndLeftOutOfEveryTotal)
{
    const float inf = std::numeric_limits<float>::infinity();
    const std::string costNamed =
        "      Expense 2 (A1, 06/03/2026, Roof): its cost is not a valid amount; the totals "
        "leave it out.";
    const struct {
        float cost;
        const char* date;
        const char* grand;  // the grand total's figure
        std::string named;  // the line naming expense 2; empty when it is sound
    } cases[] = {
        {std::numeric_limits<float>::quiet_NaN(), "06/03/2026", "$ 350.50", costNamed},
        {inf, "06/03/2026", "$ 350.50", costNamed},
        {-inf, "06/03/2026", "$ 350.50", costNamed},
        {3e38f, "06/03/2026", "$ 350.50", costNamed},
        {-2e15f, "06/03/2026", "$ 350.50", costNamed},
        {40, "06/03/2026", "$ 390.50", ""},
        {131072.5f, "06/03/2026", "$ 131423.00", ""},
        {40, "31/02/2026", "$ 350.50",
         "      Expense 2 (A1, 31/02/2026, Roof): its date is not a date; no period or report "
         "holds it."},
    };
    sources.properties = {RegisterLine{"A1", "Harbour View", {}}, RegisterLine{"B2", "Bay", {}}};
    ReportChoices c = income(false, false);
    c.type = ReportType::Expenses;
    // 3e38 and -2e15 are finite but are still named as invalid, like NaN and the infinities.
    // 131072.5 is held exactly by a float, so 100 + 131072.5 + 250.5 gives exactly 131423.00. Each
    // sound or damaged case is run through all four layouts.
    for (const auto& k : cases) {
        sources.expenses = {test::expense("A1", "05/03/2026", "Plumbing", 100),
                            test::expense("A1", k.date, "Roof", k.cost),
                            test::expense("B2", "07/03/2026", "Roof", 250.5f)};
        for (const ReportBy by : {ReportBy::Property, ReportBy::Description})
            for (const bool totalsOnly : {false, true}) {
                c.by = by;
                c.totalsOnly = totalsOnly;
                const TransactionsReport r = report(c);
                const Lines lines = linesOf(r.text);
                const auto grand = std::find_if(lines.begin(), lines.end(), [](const auto& l) {
                    return l.find("Total Expenses") != std::string::npos;
                });
                ASSERT_NE(grand, lines.end()) << k.cost;
                EXPECT_TRUE(grand->ends_with(k.grand)) << k.cost << " " << *grand;
                EXPECT_EQ(r.text.find("92233720368547758"), std::string::npos) << k.cost;
                // The naming line is searched for only from the grand total onwards, so it must
                // come after the totals.
                const bool named =
                    std::find(grand, lines.end(), k.named) != lines.end() && !k.named.empty();
                EXPECT_EQ(named, !k.named.empty()) << k.cost << "\n" << r.text;
                EXPECT_EQ(r.text.find("Expense 2 (") != std::string::npos, !k.named.empty());
                ASSERT_EQ(r.months.size(), 1U);
                // All three expenses fall in March, so one month is charted, and its charges equal
                // the grand total without the "$ " prefix.
                EXPECT_EQ(r.months[0].charges.format("#####.00"), std::string(k.grand).substr(2));
            }
    }
}

TEST(TransactionsReportRun, ArchivingChangesNoPeriodsIncome)
{
    test::TempFolder dir;
    createSettings(dir.path());
    updateSettings(dir.path(), [](LandlordRecord& r) {
        r.DateFormat = "aus";
        r.MoneySymbol = "$";
    });
    TypedFile<PropertyRecord>(dir.path(), files::kProperty)
        .rewriteAll({test::propertyRecord("A1", "Harbour View", "T1"),
                     test::propertyRecord("B2", "Bay", "T2")});
    // Each bill is a Rent entry with a tenth of the rent as tax, followed by a Bill Processed
    // entry with no amounts.
    const auto bill = [](const char* code, const char* tenant, const char* date, float rent) {
        return std::vector<HistoryRecord>{
            test::ledgerEntry(code, tenant, date, "Rent", rent, rent / 10, 0),
            test::ledgerEntry(code, tenant, date, "..    Bill Processed", 0, 0, 0)};
    };
    std::vector<HistoryRecord> ledger;
    for (const auto& part : {bill("A1", "T1", "1/11/2026", 500),
                             bill("B2", "T2", "1/11/2026", 400),
                             {test::ledgerEntry("A1", "T1", "10/11/2026", "Receipt", 0, 0, 550)},
                             bill("A1", "T1", "1/12/2026", 500),
                             bill("B2", "T2", "1/12/2026", 400),
                             {test::ledgerEntry("A1", "T1", "20/12/2026", "Receipt", 0, 0, 300)},
                             bill("A1", "T1", "1/01/2027", 500)})
        ledger.insert(ledger.end(), part.begin(), part.end());
    TypedFile<HistoryRecord>(dir.path(), files::kHistory).rewriteAll(ledger);

    std::vector<ReportChoices> asked;
    for (const ReportBy by : {ReportBy::Property, ReportBy::Tenant})
        for (const bool totalsOnly : {false, true}) {
            ReportChoices c;
            c.type = ReportType::Income;
            c.by = by;
            c.charges = c.receipts = true;
            c.totalsOnly = totalsOnly;
            c.start = day(2026, 12, 1);
            c.end = day(2026, 12, 31);
            asked.push_back(c);
        }
    // The fifth set of choices is the first set without receipts, so charges alone are checked.
    asked.push_back(asked.front());
    asked.back().receipts = false;
    std::vector<TransactionsReport> before;
    for (const ReportChoices& c : asked) {
        before.push_back(runTransactionsReport(dir.path(), c, false));
        ASSERT_NE(before.back().text, "");
    }

    // Through December's bills and receipt: A1 brings 250.00 forward and B2 880.00, both dated
    // in December.
    ASSERT_EQ(archiveLedger(dir.path(), 10).broughtForward, 2);
    // After archiving, each report must match its earlier text and month totals exactly, and no
    // B/Fwd entry may show.
    for (std::size_t i = 0; i < asked.size(); ++i) {
        const TransactionsReport after = runTransactionsReport(dir.path(), asked[i], false);
        EXPECT_EQ(after.text, before[i].text) << i;
        EXPECT_EQ(after.months, before[i].months) << i;
        EXPECT_EQ(after.text.find("B/Fwd"), std::string::npos);
    }
    // December's charges: 550.00 and 440.00, with their tax lines.
    EXPECT_NE(before.back().text.find("Total Charges    $ 990.00"), std::string::npos)
        << before.back().text;
}

// The range ends on 2 May, so May is still a month of its own: three months. March's charges are
// 500 + 50 = 550.00, counted as 55000 cents.
TEST_F(ReportFixture, MonthTotalsCoverTheRange)
{
    ledger({test::ledgerEntry("A1", "T1", "10/03/2026", "Rent", 500, 50, 0),
            test::ledgerEntry("A1", "T1", "11/04/2026", "Receipt", 0, 0, 200)});
    ReportChoices c = income(true, true);
    c.end = day(2026, 5, 2);
    const auto r = report(c);
    ASSERT_EQ(r.months.size(), 3u);
    EXPECT_EQ(r.months[0].charges, Cents::count(55000));
    EXPECT_EQ(r.months[1].receipts, Cents::count(20000));
    EXPECT_EQ(r.months[2].month, 5);
}

// Each case first removes DescTotals.lst, so a file left by the previous case cannot pass the
// check. The file is written only when writing is asked for and the layout is descriptions in
// detail or properties with totals only.
TEST(TransactionsReportRun, TheWorkingListIsWrittenOnlyForTheExpenseTotalsThatKeepIt)
{
    test::TempFolder dir;
    dir.write("expenses.dat", test::expense("A1", "05/03/2026", "Plumbing", 40).encode());
    ReportChoices c;
    c.type = ReportType::Expenses;
    c.start = day(2026, 3, 1);
    c.end = day(2026, 3, 31);
    const struct {
        ReportBy by;
        bool totalsOnly;
        bool write;
        bool written;
    } cases[] = {{ReportBy::Description, false, true, true},
                 {ReportBy::Property, true, true, true},
                 {ReportBy::Description, true, true, false},
                 {ReportBy::Property, false, true, false},
                 {ReportBy::Description, false, false, false}};
    for (const auto& k : cases) {
        std::filesystem::remove(dir / "DescTotals.lst");
        c.by = k.by;
        c.totalsOnly = k.totalsOnly;
        runTransactionsReport(dir.path(), c, k.write);
        EXPECT_EQ(std::filesystem::exists(dir / "DescTotals.lst"), k.written)
            << static_cast<int>(k.by) << k.totalsOnly << k.write;
    }
}

// Two page heights are tried because the chart height is the smaller of three fifths of the
// printable width and the page height less two lines; the 5000 page lets the width rule decide.
// The name's surrounding spaces are trimmed, the blank line in the text prints no item, and a
// single space starts the chart's page.
TEST(TransactionsReportPrint, HeadingTextAndTheChartFullWidthOnAPageOfItsOwn)
{
    TransactionsReport r;
    r.printSubtitle = "Report by Properties";
    r.text = "      Flat A\r\n\r\n      total\r\n";
    const ReportPrintHeading heading{" Acme Lettings ", "1/03/2026", "31/03/2026"};
    for (const int pageHeight : {RecordingPrintDocument::kDefaultHeight, 5000}) {
        RecordingPrintDocument doc(RecordingPrintDocument::kDefaultWidth, pageHeight);
        const PictureSize size = reportChartSize(doc);
        EXPECT_EQ(size.width, doc.printableWidth());
        EXPECT_EQ(size.height, std::min(size.width * 3 / 5, pageHeight - 2 * doc.lineHeight()));
        doc.addPicture("chart.png", size);
        printTransactionsReport(doc, r, ReportType::Income, heading, "chart.png");
        std::vector<std::string> texts;
        for (const PrintItem& t : doc.texts())
            texts.push_back(t.text);
        const std::vector<std::string> expected = {
            "Acme Lettings",          "Income Report",      "Report by Properties",
            "1/03/2026 - 31/03/2026", "Charges   Receipts", std::string(80, '.') + "     ",
            "      Flat A",           "      total",        " "};  // what starts the chart's page
        EXPECT_EQ(texts, expected) << pageHeight;
        const auto& items = doc.items();
        const auto newPage = std::find_if(items.begin(), items.end(), [](const PrintItem& i) {
            return i.kind == PrintItem::Kind::NewPage;
        });
        const auto picture = std::find_if(items.begin(), items.end(), [](const PrintItem& i) {
            return i.kind == PrintItem::Kind::Picture;
        });
        ASSERT_NE(picture, items.end());
        // The page break must come before the picture, which spans the full printable width from x
        // 0 and fits within the page.
        EXPECT_LT(newPage, picture);
        EXPECT_EQ(picture->x, 0);
        EXPECT_EQ(picture->width, doc.printableWidth());
        EXPECT_LE(picture->y + picture->height, pageHeight);
        EXPECT_EQ(items.back().kind, PrintItem::Kind::EndDocument);
    }
}

}  // namespace
}  // namespace rw
