// The printed expense listing on the recording printer (one column = size x 12 twips).

#include <gtest/gtest.h>

#include "expenses/expense_print.h"
#include "platform/recording_print_document.h"
#include "record_builders.h"

#include <limits>
#include <string>
#include <vector>

namespace rw {
namespace {

// Dates in the sample records and periods are read day first, so "01/03/2026" is 1 March.
constexpr DateOrder kDayFirst = DateOrder::DayFirst;

// The first heading line has spaces at both ends; the report prints it trimmed, as texts[1]
// expects.
LandlordRecord settings()
{
    LandlordRecord s;
    s.HeadingLine1 = "  Harbour Lettings  ";
    return s;
}

// Prints on a fresh recording printer of the default width with the print date fixed, so the title
// line is known, checks the job was closed, and hands back only the text items in drawing order.
std::vector<PrintItem> printReport(const std::vector<ExpenseRecord>& expenses,
                                   const ExpenseFilter& filter)
{
    RecordingPrintDocument doc;
    printExpenseReport(doc, settings(), expenses, filter, kDayFirst, "16/12/2026");
    EXPECT_EQ(doc.items().back().kind, PrintItem::Kind::EndDocument);
    return doc.texts();
}

TEST(ExpenseReport, HeadingLinesAndTotalInTheirPlaces)
{
    const std::vector<ExpenseRecord> expenses = {
        test::expense("A1", "01/03/2026", "Repairs", 100, "Plumber"),
        test::expense("B2", "15/03/2026", "Roof", 25.5f, "Tiler"),
    };
    const auto texts = printReport(expenses, {});
    // Ten texts for two expenses: page number, heading, title with date, selection, dotted rule,
    // column heading, one line per expense, then "Total" and its figure.
    ASSERT_EQ(texts.size(), 10u);
    EXPECT_EQ(texts[0].text, "Page 1 of 1");
    EXPECT_EQ(texts[1].text, "Harbour Lettings");
    EXPECT_EQ(texts[1].font.size, 18);
    // Centred by the one-column rule: 16 characters at 18 points are 16 x 18 x 12 = 3456 twips
    // wide, and the text starts half the spare width in.
    EXPECT_EQ(texts[1].x, (RecordingPrintDocument::kDefaultWidth - 16 * 18 * 12) / 2);
    EXPECT_EQ(texts[2].text, "Expenses by Property             16/12/2026");
    EXPECT_EQ(texts[2].font.size, 12);
    // What the listing holds, centred under its title.
    EXPECT_EQ(texts[3].text, "All expenses");
    EXPECT_EQ(texts[3].font.size, 12);
    // "All expenses" is 12 characters at 12 points, so 1728 twips wide.
    EXPECT_EQ(texts[3].x, (RecordingPrintDocument::kDefaultWidth - 12 * 12 * 12) / 2);
    EXPECT_EQ(texts[4].text, std::string(82, '.'));
    EXPECT_EQ(texts[4].font.size, 10);
    EXPECT_EQ(texts[5].text, expensePrintHeading("Property"));
    // The heading and every expense line start at column 10, so their captions and fields stay
    // under each other.
    EXPECT_EQ(texts[5].column, 10);
    EXPECT_EQ(texts[6].text, expensePrintLine(expenses[0]));
    EXPECT_EQ(texts[7].text, expensePrintLine(expenses[1]));
    for (const std::size_t i : {6u, 7u}) {
        EXPECT_EQ(texts[i].column, 10);
        EXPECT_EQ(texts[i].font, (PrintFont{"Courier New", 10}));
    }
    // The total, labelled on its own line after an empty one.
    EXPECT_EQ(texts[8].text, "Total");
    // The label and the figure share one line, the label ending before the figure starts.
    EXPECT_EQ(texts[8].y, texts[9].y);
    EXPECT_LT(texts[8].lastColumn, texts[9].column);
    EXPECT_EQ(texts[9].text, "125.50");
    EXPECT_EQ(texts[9].column, 86);                               // 92 less the length of " 12550"
    EXPECT_GT(texts[9].y, texts[7].y + texts[7].font.size * 24);  // after an empty line
}

TEST(ExpenseReport, AnEmptyRegisterPrintsTheHeadingAndANoughtTotal)
{
    // A date view with no period and no records keeps the heading parts and the total, with no
    // expense lines between, so eight texts.
    const auto texts = printReport({}, {ExpenseView::ByDate, "All", "All", {}});
    ASSERT_EQ(texts.size(), 8u);
    EXPECT_EQ(texts[2].text, "Expenses by Date             16/12/2026");
    EXPECT_EQ(texts[6].text, "Total");
    EXPECT_EQ(texts[7].text, ".00");
    // A zero total's number text is " 0", two characters, so the figure starts at 92 - 2 = 90.
    EXPECT_EQ(texts[7].column, 90);
}

TEST(ExpenseReport, TheHeadingSaysWhatIsListed)
{
    // One row per filter: the date order its period was read in, the word given for the property
    // caption, and the selection text expected.
    struct Case {
        ExpenseFilter filter;
        DateOrder order;
        const char* word;
        const char* selection;
    };
    const auto period = [](const char* from, const char* to, DateOrder order) {
        return expensePeriod(from, to, order);
    };
    const DateOrder us = DateOrder::MonthFirst;
    // Spaces round a property are trimmed, and a blank word falls back to "Property"; "All" in
    // either filter means all expenses; dates get two-digit day and month; a one-ended period
    // gives only "From" or "To"; a chosen property follows the period after three spaces.
    const Case cases[] = {
        {{ExpenseView::ByProperty, "All", "All", {}}, kDayFirst, "Property", "All expenses"},
        {{ExpenseView::ByProperty, " A1 ", "All", {}}, kDayFirst, "Unit", "Unit A1"},
        {{ExpenseView::ByProperty, "A1", "All", {}}, kDayFirst, "  ", "Property A1"},
        {{ExpenseView::ByCode, "All", "Repairs", {}},
         kDayFirst,
         "Property",
         "Expense Code Repairs"},
        {{ExpenseView::ByCode, "All", "All", {}}, kDayFirst, "Property", "All expenses"},
        {{ExpenseView::ByDate, "All", "All", period("1/3/2026", "31/3/2026", kDayFirst)},
         kDayFirst,
         "Property",
         "From 01/03/2026 To 31/03/2026"},
        {{ExpenseView::ByDate, "All", "All", period("3/1/2026", "3/31/2026", us)},
         us,
         "Property",
         "From 03/01/2026 To 03/31/2026"},
        {{ExpenseView::ByDate, "B2", "All", period("1/3/2026", "", kDayFirst)},
         kDayFirst,
         "Property",
         "From 01/03/2026   Property B2"},
        {{ExpenseView::ByDate, "All", "All", period("", "31/3/2026", kDayFirst)},
         kDayFirst,
         "Property",
         "To 31/03/2026"},
        {{ExpenseView::ByDate, "All", "All", period("", "", kDayFirst)},
         kDayFirst,
         "Property",
         "All expenses"},
    };
    // An empty date pattern leaves each date in the two-digit form the rows expect.
    for (const Case& c : cases)
        EXPECT_EQ(expenseReportSelection(c.filter, c.word, c.order, ""), c.selection);

    // Printed under the title, the dates in the system's pattern when it keeps the data's order.
    RecordingPrintDocument doc;
    // With the pattern "d/MM/yyyy" the from date prints as "1/03/2026", without the day's leading
    // zero.
    printExpenseReport(
        doc, settings(), {},
        {ExpenseView::ByDate, "A1", "All", period("1/3/2026", "31/3/2026", kDayFirst)}, kDayFirst,
        "16/12/2026", "d/MM/yyyy");
    const auto texts = doc.texts();
    ASSERT_GT(texts.size(), 3u);
    EXPECT_EQ(texts[3].text, "From 1/03/2026 To 31/03/2026   Property A1");
}

TEST(ExpenseReport, TheTotalColumnFollowsTheSinglePrecisionNumberText)
{
    // Each row gives the costs, the column where the total starts and its text; the column is 92
    // less the length of the cents' number text, so " 30" gives 89 and "-500" gives 88.
    struct Case {
        std::vector<float> costs;
        int column;
        const char* total;
    };
    const Case cases[] = {
        {{0.1f, 0.2f}, 89, ".30"},  // " 30": a double product would be far longer
        {{-5}, 88, "-5.00"},        // "-500"
        {{99999.99f}, 84, "99999.99"},
        {{2.675f, 2.675f}, 88, "5.36"},  // each cost rounded before it is added
        // A damaged cost is left out (the listing names it below the total).
        {{100, std::numeric_limits<float>::quiet_NaN()}, 86, "100.00"},
        {{100, 3e38f}, 86, "100.00"},
        {{-std::numeric_limits<float>::infinity(), 25.5f}, 87, "25.50"},
    };
    for (const Case& c : cases) {
        std::vector<ExpenseRecord> expenses;
        std::vector<std::int32_t> all;
        for (const float cost : c.costs) {
            expenses.push_back(test::expense("A", "1/1/2026", "x", cost));
            // Record numbers count from 1, so the list names every expense in the register.
            all.push_back(static_cast<std::int32_t>(expenses.size()));
        }
        EXPECT_EQ(expenseTotalColumn(expenses, all), c.column) << c.total;
        EXPECT_EQ(expenseReportTotal(expenses, all), c.total);
    }
}

TEST(ExpenseReport, ADamagedCostIsNamedBelowTheTotalItLeavesOut)
{
    const std::vector<ExpenseRecord> expenses = {
        test::expense("A1", "01/03/2026", "Repairs", 100, "Plumber"),
        test::expense("B2", "15/03/2026", "Roof", 3e38f, "Tiler"),
    };
    const auto texts = printReport(expenses, {});
    // The ten texts of a sound two-line report plus the notice naming the damaged record.
    ASSERT_EQ(texts.size(), 11u);
    // The damaged record keeps its line, ending in the word "damaged" where the figure would be.
    EXPECT_TRUE(texts[7].text.ends_with(" damaged")) << texts[7].text;
    EXPECT_EQ(texts[9].text, "100.00");
    EXPECT_EQ(texts[10].text, "Expense 2 (B2, 15/03/2026, Roof): its cost is not a valid "
                              "amount; the totals leave it out.");
    EXPECT_GT(texts[10].y, texts[9].y);
}

TEST(ExpenseReport, ThePrintedPeriodKeepsTheChosenProperty)
{
    const std::vector<ExpenseRecord> expenses = {
        test::expense("A1", "01/03/2026", "Roof", 10),
        test::expense("B2", "02/03/2026", "Roof", 20),
        test::expense("A1", "02/04/2026", "Roof", 40),
    };
    // March for A1 picks only the first record: the second is B2's and the third is in April.
    const ExpenseFilter filter{ExpenseView::ByDate, "A1", "All",
                               expensePeriod("1/3/2026", "31/3/2026", kDayFirst)};
    const auto texts = printReport(expenses, filter);
    // Nine texts: the heading parts, one expense line, and the total.
    ASSERT_EQ(texts.size(), 9u);
    EXPECT_EQ(texts[6].text, expensePrintLine(expenses[0]));
    EXPECT_EQ(texts[8].text, "10.00");
}

}  // namespace
}  // namespace rw
