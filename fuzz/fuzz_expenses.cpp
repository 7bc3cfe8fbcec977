// "expenses.dat", read from any bytes under both date orders: the date keys, the sort by
// date, the selections and the list and print lines.
// Promises: no exception; the sort is a permutation that puts the keys in order; selections
// name records of the register; list lines have their width (wider only for a wide cost).

#include "expenses/expense_register.h"
#include "fuzz/fuzz_support.h"
#include "store/data_files.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto& folder = rw::fuzz::freshFolder();
    rw::fuzz::writeFile(folder / rw::files::kExpenses, rw::fuzz::asText(data, size));
    const auto expenses = rw::readExpenses(folder);

    for (const auto order : {rw::DateOrder::DayFirst, rw::DateOrder::MonthFirst}) {
        const auto keys = rw::expenseDateKeys(expenses, order);
        RW_FUZZ_CHECK(keys.size() == expenses.size());
        std::vector<std::size_t> moved;
        const auto sorted = rw::sortedByDate(expenses, order, &moved);
        RW_FUZZ_CHECK(sorted.size() == expenses.size() && moved.size() == expenses.size());
        auto places = moved;
        std::ranges::sort(places);
        std::vector<std::size_t> all(expenses.size());
        std::iota(all.begin(), all.end(), std::size_t{0});
        RW_FUZZ_CHECK(places == all);
        for (std::size_t i = 0; i < sorted.size(); ++i) {
            RW_FUZZ_CHECK(sorted[i].ExpenseDate == expenses[moved[i]].ExpenseDate);
            RW_FUZZ_CHECK(i == 0 || !(keys[moved[i]] < keys[moved[i - 1]]));
        }
        (void)rw::earliestExpenseDate(expenses, order);

        rw::ExpenseFilter filter;
        filter.view = rw::ExpenseView::ByDate;
        filter.period = rw::expensePeriod("1/1/2020", "31/12/2026", order);
        for (const auto view :
             {rw::ExpenseView::ByProperty, rw::ExpenseView::ByCode, rw::ExpenseView::ByDate}) {
            filter.view = view;
            for (const std::int32_t n : rw::selectExpenses(expenses, filter, order)) {
                RW_FUZZ_CHECK(n >= 1 && n <= static_cast<std::int32_t>(expenses.size()));
            }
        }
    }
    for (const auto& e : expenses) {
        RW_FUZZ_CHECK(rw::expenseListLine(e).size() >= 84);
        RW_FUZZ_CHECK(rw::expensePrintLine(e).size() >= 82);
    }
    return 0;
}
