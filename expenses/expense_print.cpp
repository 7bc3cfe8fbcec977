#include "expenses/expense_print.h"

#include "store/numbers.h"
#include "store/text.h"

#include <algorithm>

namespace rw {

namespace {

constexpr const char* kCourier = "Courier New";
constexpr int kLineColumn = 10;
constexpr int kTotalEnd = 92;
constexpr std::size_t kRuleLength = 82;

Cents totalOf(const std::vector<ExpenseRecord>& expenses, const std::vector<std::int32_t>& selected)
{
    Cents total;
    for (const std::int32_t n : selected)
        total += Cents::rounded(expenses[static_cast<std::size_t>(n - 1)].Cost);
    return total;
}

}  // namespace

std::string expenseReportTitle(ExpenseView view)
{
    switch (view) {
    case ExpenseView::ByCode: return "Expenses by Code";
    case ExpenseView::ByDate: return "Expenses by Date";
    case ExpenseView::ByProperty: break;
    }
    return "Expenses by Property";
}

std::string expenseReportTotal(const std::vector<ExpenseRecord>& expenses,
                               const std::vector<std::int32_t>& selected)
{
    return totalOf(expenses, selected).format("#####.00");
}

int expenseTotalColumn(const std::vector<ExpenseRecord>& expenses,
                       const std::vector<std::int32_t>& selected)
{
    const float hundredTimes = totalOf(expenses, selected).toSingle() * 100.0f;
    return kTotalEnd - static_cast<int>(plainNumber(hundredTimes).size());
}

void printExpenseReport(PrintDocument& doc, const LandlordRecord& settings,
                        const std::vector<ExpenseRecord>& expenses, const ExpenseFilter& filter,
                        DateOrder order, const std::string& todayText)
{
    const std::vector<std::int32_t> selected = selectExpenses(expenses, filter, order);
    doc.printLine();
    doc.printLine();
    doc.setFont(kCourier, 18);
    doc.printCentredLine(trim(settings.HeadingLine1));
    doc.printLine();
    doc.setFont(kCourier, 12);
    doc.printCentredLine(expenseReportTitle(filter.view) + spaces(13) + todayText);
    doc.setFontSize(10);
    doc.printCentredLine(std::string(kRuleLength, '.'));
    doc.printLine();
    doc.setFont(kCourier, 10);
    for (const std::int32_t n : selected) {
        doc.tab(kLineColumn);
        doc.printLine(expensePrintLine(expenses[static_cast<std::size_t>(n - 1)]));
    }
    doc.printLine();
    doc.tab(expenseTotalColumn(expenses, selected));
    doc.printLine(expenseReportTotal(expenses, selected));
    doc.endDocument();
}

}  // namespace rw
