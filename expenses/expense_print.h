#pragma once
// The printed expense listing, drawn on a PrintDocument: the business name, the title of the
// view with today's date, a rule of dots, one line per expense the screen's filters select
// and the total cost. Plain drawing: the screen chooses the printer. Nothing here throws.

#include "expenses/expense_register.h"
#include "platform/print_document.h"

#include <string>
#include <vector>

namespace rw {

// "Expenses by Property", "Expenses by Code" or "Expenses by Date".
std::string expenseReportTitle(ExpenseView view);

// The total as printed: each cost through "####.00" added, the sum kept to cents.
std::string expenseReportTotal(const std::vector<ExpenseRecord>& expenses,
                               const std::vector<std::int32_t>& selected);
// The column the total starts at: 92 less the length of the plain number text of 100 times
// the total (a Single), so the figure's last digit stays near the cost column's end.
int expenseTotalColumn(const std::vector<ExpenseRecord>& expenses,
                       const std::vector<std::int32_t>& selected);

// The whole listing of the expenses `filter` selects (as the screen lists them), ending the
// document. `todayText` is today's date as the data writes dates.
void printExpenseReport(PrintDocument& doc, const LandlordRecord& settings,
                        const std::vector<ExpenseRecord>& expenses, const ExpenseFilter& filter,
                        DateOrder order, const std::string& todayText);

}  // namespace rw
