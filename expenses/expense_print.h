#pragma once
// The printed expense listing, drawn on a PrintDocument: the business name, the title of the
// view with the day it is printed, what the listing holds (its period and filter), a rule of
// dots, the column headings, one line per expense the screen's filters select and the
// labelled total cost. Every page is numbered and a later page repeats the column headings.
// Plain drawing: the screen chooses the printer. Nothing here throws.

#include "expenses/expense_register.h"
#include "platform/print_document.h"

#include <string>
#include <string_view>
#include <vector>

namespace rw {

// "Expenses by Property", "Expenses by Code" or "Expenses by Date".
std::string expenseReportTitle(ExpenseView view);

// What a listing holds, under its title: the period ("From <date> To <date>", either side
// alone when only one is given, dates in the data's order) and the chosen property or expense
// code, or "All expenses" when nothing is left out. `propertyWord` names a property (blank:
// "Property").
std::string expenseReportSelection(const ExpenseFilter& filter, std::string_view propertyWord,
                                   DateOrder order, std::string_view systemPattern);

// The captions over the printed lines' columns, for the same fixed-pitch font.
std::string expensePrintHeading(std::string_view propertyWord);

inline constexpr const char* kExpenseTotalLabel = "Total";

// The total as printed: each cost through "####.00" added, the sum kept to cents. A damaged
// cost (expenseCostDamaged) is left out; the listing names it below the total.
std::string expenseReportTotal(const std::vector<ExpenseRecord>& expenses,
                               const std::vector<std::int32_t>& selected);
// The column the total starts at: 92 less the length of the plain number text of 100 times
// the total (a Single), so the figure's last digit stays near the cost column's end.
int expenseTotalColumn(const std::vector<ExpenseRecord>& expenses,
                       const std::vector<std::int32_t>& selected);

// The whole listing of the expenses `filter` selects (as the screen lists them), ending the
// document. `todayText` is today's date as the data writes dates; `systemPattern` the system's
// short-date pattern, for the period's dates (formatDataDate).
void printExpenseReport(PrintDocument& doc, const LandlordRecord& settings,
                        const std::vector<ExpenseRecord>& expenses, const ExpenseFilter& filter,
                        DateOrder order, const std::string& todayText,
                        std::string_view systemPattern = {});

}  // namespace rw
