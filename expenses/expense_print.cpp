/*
 * Prints the expense listing. printExpenseReport selects the expenses with selectExpenses, then,
 * inside printPaged, prints the business heading, the view title with today's text, the selection
 * text, a dotted rule and the column headings. Next come one line per selected expense, the total,
 * and then one message line for each selected expense whose cost is damaged. The other functions
 * build these texts and the total's column. Damaged costs never enter the total.
 */
#include "expenses/expense_print.h"

#include "platform/paged_listing.h"
#include "store/numbers.h"
#include "store/text.h"

#include <algorithm>

namespace rw {

namespace {

constexpr const char* kCourier = "Courier New";
// Columns and lengths count characters of the fixed-pitch Courier font.
constexpr int kLineColumn = 10;
constexpr int kTotalEnd = 92;
// The label is moved further left when the total's figure starts close to this column.
constexpr int kTotalLabelColumn = 74;  // ends before the cost column
constexpr std::size_t kRuleLength = 82;

// `selected` holds 1-based numbers into `expenses`, hence the n - 1. Each cost is rounded to cents
// before it is added, so 12.5 and 3.25 sum to exactly 15.75.
Cents totalOf(const std::vector<ExpenseRecord>& expenses, const std::vector<std::int32_t>& selected)
{
    Cents total;
    for (const std::int32_t n : selected)
        if (const float cost = expenses[static_cast<std::size_t>(n - 1)].Cost;
            !expenseCostDamaged(cost))
            total += Cents::rounded(cost);
    return total;
}

std::string wordOrProperty(std::string_view propertyWord)
{
    // A blank or all-space word gives "Property".
    const std::string word = trim(propertyWord);
    return word.empty() ? "Property" : word;
}

// As the listing reads its filters.
bool isAll(std::string_view filter) { return trim(filter) == kAllFilter; }

}  // namespace

std::string expenseReportTitle(ExpenseView view)
{
    switch (view) {
    case ExpenseView::ByCode: return "Expenses by Code";
    case ExpenseView::ByDate: return "Expenses by Date";
    // ByProperty falls through to the final return, as would any value not matched above.
    case ExpenseView::ByProperty: break;
    }
    return "Expenses by Property";
}

std::string expenseReportSelection(const ExpenseFilter& filter, std::string_view propertyWord,
                                   DateOrder order, std::string_view systemPattern)
{
    std::vector<std::string> parts;
    // Only the date view prints a period. When only the end date is set, the text reads "To
    // <date>"; when both are set, it reads "From <date> To <date>".
    if (filter.view == ExpenseView::ByDate) {
        std::string period;
        if (filter.period.from)
            period = "From " + formatDataDate(*filter.period.from, order, systemPattern);
        if (filter.period.to)
            period += (period.empty() ? "To " : " To ") +
                      formatDataDate(*filter.period.to, order, systemPattern);
        if (!period.empty())
            parts.push_back(period);
    }
    // The property part shows in the property and date views, and the code part only in the code
    // view.
    if (filter.view != ExpenseView::ByCode && !isAll(filter.property))
        parts.push_back(wordOrProperty(propertyWord) + " " + trim(filter.property));
    if (filter.view == ExpenseView::ByCode && !isAll(filter.code))
        parts.push_back("Expense Code " + trim(filter.code));
    if (parts.empty())
        return "All expenses";
    std::string text = parts.front();
    // The parts are joined with three spaces between them.
    for (std::size_t i = 1; i < parts.size(); ++i)
        text += "   " + parts[i];
    return text;
}

std::string expensePrintHeading(std::string_view propertyWord)
{
    // Over the columns of expensePrintLine: the code and the date end where their texts end,
    // the cost where its figures end.
    const std::string word = wordOrProperty(propertyWord);
    return columnCaptions({{8, word, true},
                           {21, "Date", true},
                           {24, "Pay to"},
                           {46, "Expense  Description"},
                           {82, "Cost", true}});
}

std::string expenseReportTotal(const std::vector<ExpenseRecord>& expenses,
                               const std::vector<std::int32_t>& selected)
{
    return totalOf(expenses, selected).format("#####.00");
}

int expenseTotalColumn(const std::vector<ExpenseRecord>& expenses,
                       const std::vector<std::int32_t>& selected)
{
    // For example, if the total's plain text comes out as the six characters 123450, the total
    // starts at column 86.
    const float hundredTimes = totalOf(expenses, selected).toSingle() * 100.0f;
    return kTotalEnd - static_cast<int>(plainNumber(hundredTimes).size());
}

void printExpenseReport(PrintDocument& doc, const LandlordRecord& settings,
                        const std::vector<ExpenseRecord>& expenses, const ExpenseFilter& filter,
                        DateOrder order, const std::string& todayText,
                        std::string_view systemPattern)
{
    const std::vector<std::int32_t> selected = selectExpenses(expenses, filter, order);
    const std::string heading = expensePrintHeading(settings.PropertyWord);
    // printPaged runs these headings again at the top of each later page, each time switching to
    // bold Courier 10 before the line.
    const auto headings = [&heading](PrintDocument& d) {
        d.setFont(kCourier, 10, true);
        d.tab(kLineColumn);
        d.printLine(heading);
    };
    printPaged(doc, headings, [&](PagedListing& pages) {
        PrintDocument& d = pages.doc();
        d.printLine();
        d.printLine();
        d.setFont(kCourier, 18);
        d.printCentredLine(trim(settings.HeadingLine1));
        d.printLine();
        d.setFont(kCourier, 12);
        // Thirteen spaces separate the title from today's date on the centred line.
        d.printCentredLine(expenseReportTitle(filter.view) + spaces(13) + todayText);
        d.printCentredLine(
            expenseReportSelection(filter, settings.PropertyWord, order, systemPattern));
        d.setFontSize(10);
        d.printCentredLine(std::string(kRuleLength, '.'));
        d.printLine();
        // The first page's headings are printed here, after the title block.
        pages.headings();
        d.setFont(kCourier, 10);
        for (const std::int32_t n : selected) {
            // room() before each line lets a page break fall between lines and bring the headings
            // with it.
            pages.room();
            d.tab(kLineColumn);
            d.printLine(expensePrintLine(expenses[static_cast<std::size_t>(n - 1)]));
        }
        // The empty line and the total stay together.
        pages.room(2);
        d.printLine();
        const int totalColumn = expenseTotalColumn(expenses, selected);
        // "Total" sits six columns before the figure, but never right of column 74. A figure at
        // column 86 puts the label at 74; one at 78 puts it at 72.
        d.tab(std::min(kTotalLabelColumn, totalColumn - 6));
        d.print(kExpenseTotalLabel);
        d.tab(totalColumn);
        d.printLine(expenseReportTotal(expenses, selected));
        // A second pass names each damaged cost after the total, since the total left them out.
        for (const std::int32_t n : selected) {
            const ExpenseRecord& e = expenses[static_cast<std::size_t>(n - 1)];
            if (!expenseCostDamaged(e.Cost))
                continue;
            pages.room();
            d.tab(kLineColumn);
            d.printLine(damagedExpenseMessage(n, e.PropertyCode, e.ExpenseDate, e.ExpenseCode,
                                              kCostNotAmount));
        }
        // The document is ended here, inside the listing's callback.
        d.endDocument();
    });
}

}  // namespace rw
