/*
 * Keeps the expense register as fixed-length records in the expenses file. It reads the records,
 * reports damaged costs, unreadable dates and a partial record at the end, and rewrites the whole
 * file after a save or a delete. saveExpense and deleteExpense read every record, change the list
 * in memory, move any partial tail aside with keepPartialTail, then replace the file atomically; a
 * save also reorders the records by date. The file also builds the screen and print lines, the
 * list heading, the filter selection, the date order and the sorted, comma-separated pay-to list
 * kept in a text file.
 */
#include "expenses/expense_register.h"

#include "ledger/ledger.h"
#include "store/atomic_file.h"
#include "store/data_files.h"
#include "store/file_names.h"
#include "store/numbers.h"
#include "store/record_stream.h"
#include "store/store_error.h"
#include "store/text.h"
#include "store/text_file.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace rw {

namespace {

// The screen and print lines differ only in the pay-to width and in the gap between columns.
constexpr std::size_t kScreenPayToWidth = 18;
constexpr std::size_t kPrintPayToWidth = 20;
constexpr std::size_t kCodeWidth = 27;
constexpr std::size_t kCostWidth = 8;

std::filesystem::path expensesPath(const std::filesystem::path& folder)
{
    return resolveFile(folder, files::kExpenses);
}

// The five data fields of `from` written over `to`; `to` keeps its spare area.
void carryDataFields(ExpenseRecord& to, const ExpenseRecord& from)
{
    to.PropertyCode = std::string(from.PropertyCode);
    to.ExpenseDate = std::string(from.ExpenseDate);
    to.ExpenseCode = std::string(from.ExpenseCode);
    // Only these five fields are written, so the spare area of `to` is never touched.
    to.Cost = from.Cost;
    to.PayTo = std::string(from.PayTo);
}

// A copy with the data fields only (the spare area blank).
ExpenseRecord dataCopy(const ExpenseRecord& from)
{
    // Used by deleteExpense, so the records a delete keeps are written back with a blank spare
    // area.
    ExpenseRecord copy;
    carryDataFields(copy, from);
    return copy;
}

std::string encodeAll(const std::vector<ExpenseRecord>& expenses)
{
    std::string bytes;
    bytes.reserve(expenses.size() * ExpenseRecord::kLength);
    for (const ExpenseRecord& e : expenses)
        bytes += e.encode();
    return bytes;
}

// The rewrites write whole records only: a part of one too short to count goes to a file of
// its own first. Left at the end, a part of exactly half a record would be counted as an
// expense once the count before it changes from even to odd.
void keepTail(const std::filesystem::path& folder, const Notice& tell)
{
    keepPartialTail(folder, files::kExpenses, ExpenseRecord::kLength, tell);
}

std::string outOfRange(std::int32_t n, std::size_t count)
{
    // For example, number 7 in a register of 1 reads "Expense 7 does not exist: the register holds
    // 1 expense."
    return "Expense " + std::to_string(n) + " does not exist: the register holds " +
           std::to_string(count) + (count == 1 ? " expense." : " expenses.");
}

// The text followed by two spaces and dots, cut to `width`.
std::string dotted(std::string_view text, std::size_t dots, std::size_t width)
{
    // The dots are added before the cut: "Rates" with 20 dots cut to 18 keeps "Rates", two spaces
    // and 11 dots.
    return leftCut(trim(text) + "  " + std::string(dots, '.'), width);
}

// The cost right-aligned in its column; a wider figure keeps every digit.
std::string costColumn(float cost)
{
    // A damaged cost has no figure to show: any would be wrong.
    const std::string amount =
        expenseCostDamaged(cost) ? std::string(kDamagedCost) : formatMask(cost, "####.00");
    // A figure wider than 8 characters is kept whole, which pushes out the end of that line.
    return charCount(amount) > kCostWidth ? amount : alignRight(amount, kCostWidth);
}

std::string expenseLine(const ExpenseRecord& e, std::size_t gap, std::size_t payToWidth)
{
    const std::string between = spaces(gap);
    // The property code gets a trailing space and is right-aligned in 9 columns. The gap is 3
    // spaces on screen and 2 in print.
    return alignRight(trim(e.PropertyCode) + " ", 9) + between +
           alignRight(trim(e.ExpenseDate), 10) + between + dotted(e.PayTo, 20, payToWidth) +
           between + dotted(e.ExpenseCode, 30, kCodeWidth) + between + costColumn(e.Cost);
}

bool isAll(std::string_view filter) { return trim(filter) == kAllFilter; }

}  // namespace

std::vector<ExpenseRecord> readExpenses(const std::filesystem::path& folder)
{
    RecordStream stream(expensesPath(folder), ExpenseRecord::kLength);
    std::vector<ExpenseRecord> out;
    // The stream's record count sizes the vector; each record's bytes are decoded in file order.
    out.reserve(static_cast<std::size_t>(stream.count()));
    while (const auto bytes = stream.next())
        out.push_back(ExpenseRecord::decode(*bytes));
    return out;
}

bool expenseCostDamaged(float cost)
{
    // NaN and infinities count as damaged before any rounding.
    if (!std::isfinite(cost))
        return true;
    const Cents cents = Cents::rounded(cost);
    // Also damaged when the rounded cents lie outside plus or minus kWidestExpenseCents, or when a
    // Single cannot hold those cents exactly.
    return cents.value() > kWidestExpenseCents || cents.value() < -kWidestExpenseCents ||
           !singleKeepsCents(cents);
}

std::string damagedExpenseMessage(std::int32_t number, std::string_view propertyCode,
                                  std::string_view date, std::string_view expenseCode,
                                  std::string_view what)
{
    return "Expense " + std::to_string(number) + " (" + trim(propertyCode) + ", " + trim(date) +
           ", " + trim(expenseCode) + "): " + std::string(what);
}

std::vector<std::string> damagedExpenses(const std::vector<ExpenseRecord>& expenses,
                                         DateOrder order, std::uintmax_t fileLength)
{
    std::vector<std::string> out;
    for (std::size_t i = 0; i < expenses.size(); ++i) {
        const ExpenseRecord& e = expenses[i];
        const auto n = static_cast<std::int32_t>(i + 1);
        if (expenseCostDamaged(e.Cost))
            out.push_back(damagedExpenseMessage(n, e.PropertyCode, e.ExpenseDate, e.ExpenseCode,
                                                kCostNotAmount));
        if (!parseDate(e.ExpenseDate, order))
            out.push_back(damagedExpenseMessage(n, e.PropertyCode, e.ExpenseDate, e.ExpenseCode,
                                                kDateNotDate));
    }
    // The tail counts as listed when more expenses were read than whole records fit in the length.
    // For example, three whole records plus a few bytes, read as four expenses, makes the fourth
    // expense the part.
    if (const std::uintmax_t tail = fileLength % ExpenseRecord::kLength; tail != 0) {
        const bool listed = expenses.size() > fileLength / ExpenseRecord::kLength;
        out.push_back("\"expenses.dat\" ends in a part of a record (" + std::to_string(tail) +
                      " of " + std::to_string(ExpenseRecord::kLength) + " bytes): " +
                      (listed ? "it is listed as expense " + std::to_string(expenses.size()) +
                                    ", the missing bytes read as blank."
                              : std::string("it is not listed, and a save keeps its bytes.")));
    }
    return out;
}

std::vector<std::string> damagedExpenses(const std::filesystem::path& folder, DateOrder order)
{
    const std::filesystem::path file = expensesPath(folder);
    std::error_code ec;
    // When the size cannot be read, a length of 0 is passed, so no tail message is added.
    const std::uintmax_t length = std::filesystem::file_size(file, ec);
    return damagedExpenses(readExpenses(folder), order, ec ? 0 : length);
}

std::vector<std::string> readExpenseList(const std::filesystem::path& listFile)
{
    // A missing or unreadable list file gives an empty list. Otherwise the lines are joined with
    // newlines and split as comma-delimited values.
    const auto lines = readLines(listFile);
    if (!lines)
        return {};
    std::string text;
    for (const std::string& line : *lines) {
        text += line;
        text += '\n';
    }
    std::vector<std::string> items = readDelimitedValues(text);
    for (std::string& item : items)
        item = trim(item);
    return items;
}

std::vector<double> expenseDateKeys(const std::vector<ExpenseRecord>& expenses, DateOrder order)
{
    std::vector<double> keys;
    keys.reserve(expenses.size());
    double previous = 0;
    for (const ExpenseRecord& e : expenses) {
        // An unreadable date takes the key of the record before it, or 0 before any readable one,
        // so that record sorts next to its neighbour: readable, unreadable, readable keys 5, none,
        // 3 give 5, 5, 3.
        if (const auto key = entryDateKey(e.ExpenseDate, order))
            previous = *key;
        keys.push_back(previous);
    }
    return keys;
}

std::vector<ExpenseRecord> sortedByDate(const std::vector<ExpenseRecord>& expenses, DateOrder order,
                                        std::vector<std::size_t>* moved)
{
    const std::vector<double> keys = expenseDateKeys(expenses, order);
    std::vector<std::size_t> places(expenses.size());
    std::iota(places.begin(), places.end(), std::size_t{0});
    // A stable sort keeps records with equal keys in their file order.
    std::stable_sort(places.begin(), places.end(),
                     [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    // Each slot starts as a copy and keeps its own spare area; only the data fields move. After
    // the sort, places[i] is the old index of the record that now sits at slot i.
    std::vector<ExpenseRecord> out = expenses;
    for (std::size_t i = 0; i < places.size(); ++i)
        if (places[i] != i)
            carryDataFields(out[i], expenses[places[i]]);
    if (moved)
        *moved = std::move(places);
    return out;
}

std::optional<Date> earliestExpenseDate(const std::vector<ExpenseRecord>& expenses, DateOrder order)
{
    std::optional<Date> earliest;
    for (const ExpenseRecord& e : expenses)
        if (const auto d = parseDate(e.ExpenseDate, order);
            d && (!earliest || dateKey(*d) < dateKey(*earliest)))
            earliest = d;
    return earliest;
}

CostResult expenseCost(std::string_view typed)
{
    // The checks run in order: blank text, text that is not an amount, then cents a Single cannot
    // keep. Each failure returns no cost and its message.
    if (trim(typed).empty())
        return {std::nullopt, kNoCostMessage};
    const auto plain = typedAmount(typed);
    if (!plain)
        return {std::nullopt, notAnAmountMessage("Cost", trim(typed))};
    const Cents cost = Cents::fromText(*plain);
    if (!singleKeepsCents(cost))
        return {std::nullopt, amountNotKeptMessage("Cost", trim(typed))};
    return {cost.toSingle(), {}};
}

std::int32_t saveExpense(const std::filesystem::path& folder, std::int32_t number,
                         const ExpenseFields& fields, DateOrder order, const Notice& tell)
{
    std::vector<ExpenseRecord> expenses = readExpenses(folder);
    // The number may be one past the last expense, which adds an expense; anything else out of
    // range throws before any write.
    if (number < 1 || static_cast<std::size_t>(number) > expenses.size() + 1)
        throw StoreError(outOfRange(number, expenses.size()));
    const std::size_t added = static_cast<std::size_t>(number) == expenses.size() + 1 ? 1 : 0;
    if (added != 0)
        expenses.emplace_back();
    ExpenseRecord& e = expenses[static_cast<std::size_t>(number - 1)];
    // Every field is trimmed except PayTo, which is only cut to the list item length.
    e.PropertyCode = trim(fields.propertyCode);
    e.ExpenseDate = trim(fields.date);
    e.ExpenseCode = trim(fields.expenseCode);
    // The cost is stored already rounded to cents.
    e.Cost = Cents::rounded(fields.cost).toSingle();
    e.PayTo = leftCut(fields.payTo, kExpenseListItemLength);

    std::vector<std::size_t> moved;
    const std::vector<ExpenseRecord> sorted = sortedByDate(expenses, order, &moved);
    // The tail is moved aside before the rewrite, so its bytes are not lost when the file is
    // replaced by whole records only.
    keepTail(folder, tell);
    replaceFileAtomically(expensesPath(folder), encodeAll(sorted));
    // Returns the 1-based place of the saved expense after the sort: a new fifth expense with the
    // earliest date has moved[0] = 4, so it returns 1.
    const auto at = std::find(moved.begin(), moved.end(), static_cast<std::size_t>(number - 1));
    return static_cast<std::int32_t>(at - moved.begin()) + 1;
}

void deleteExpense(const std::filesystem::path& folder, std::int32_t number, const Notice& tell)
{
    const std::vector<ExpenseRecord> expenses = readExpenses(folder);
    // The range check guarantees at least one expense, so the size - 1 below cannot wrap.
    if (number < 1 || static_cast<std::size_t>(number) > expenses.size())
        throw StoreError(outOfRange(number, expenses.size()));
    std::vector<ExpenseRecord> kept;
    kept.reserve(expenses.size() - 1);
    for (std::size_t i = 0; i < expenses.size(); ++i)
        if (i != static_cast<std::size_t>(number - 1))
            kept.push_back(dataCopy(expenses[i]));
    keepTail(folder, tell);
    replaceFileAtomically(expensesPath(folder), encodeAll(kept));
}

std::vector<std::string> updateExpenseList(const std::filesystem::path& listFile,
                                           std::string_view text)
{
    std::vector<std::string> items = readExpenseList(listFile);
    // The new item goes in as it will read back: a comma in it makes two items.
    const std::string item = trim(leftCut(trim(text), kExpenseListItemLength));
    for (const std::string& part : readDelimitedValues(item))
        items.push_back(trim(part));
    std::erase_if(items, [](const std::string& s) { return s.empty(); });
    // Blanks are dropped, then std::sort orders by bytes, so case matters; std::unique removes
    // exact duplicates only.
    std::sort(items.begin(), items.end());
    items.erase(std::unique(items.begin(), items.end()), items.end());
    // The file is rewritten with the whole merged list, which is also returned.
    writeLines(listFile, items);
    return items;
}

ExpensePeriod expensePeriod(std::string_view fromText, std::string_view toText, DateOrder order)
{
    ExpensePeriod period;
    // Text that does not parse leaves that side of the period open, with no key.
    period.from = parseDate(fromText, order);
    period.to = parseDate(toText, order);
    if (period.from)
        period.fromKey = dateKey(*period.from);
    if (period.to)
        period.toKey = dateKey(*period.to);
    return period;
}

bool ExpenseFilter::everything() const
{
    // Only the date view applies the period, so a period in force in another view still counts as
    // everything.
    return isAll(property) && isAll(code) && !(view == ExpenseView::ByDate && period.inForce());
}

std::vector<std::int32_t> selectExpenses(const std::vector<ExpenseRecord>& expenses,
                                         const ExpenseFilter& filter, DateOrder order)
{
    // Returns the 1-based numbers of the expenses the view lists, in file order.
    const std::string property = trim(filter.property);
    const std::string code = trim(filter.code);
    const bool anyProperty = isAll(property);
    const bool anyCode = isAll(code);
    std::vector<std::int32_t> out;
    for (std::size_t i = 0; i < expenses.size(); ++i) {
        const ExpenseRecord& e = expenses[i];
        bool listed = false;
        switch (filter.view) {
        case ExpenseView::ByProperty:
            listed = anyProperty || trim(e.PropertyCode) == property;
            break;
        case ExpenseView::ByCode: listed = anyCode || trim(e.ExpenseCode) == code; break;
        case ExpenseView::ByDate:
            listed = anyProperty || trim(e.PropertyCode) == property;
            if (listed && filter.period.inForce()) {
                const auto key = entryDateKey(e.ExpenseDate, order);
                // Both bounds are inclusive. With a period in force, an expense whose date gives
                // no key is left out.
                listed = key && (!filter.period.fromKey || *filter.period.fromKey <= *key) &&
                         (!filter.period.toKey || *key <= *filter.period.toKey);
            }
            break;
        }
        if (listed)
            out.push_back(static_cast<std::int32_t>(i + 1));
    }
    return out;
}

std::string expenseListLine(const ExpenseRecord& e) { return expenseLine(e, 3, kScreenPayToWidth); }

std::string expensePrintLine(const ExpenseRecord& e) { return expenseLine(e, 2, kPrintPayToWidth); }

std::string expenseListHeading(std::string_view propertyWord)
{
    // Over the columns of expenseListLine, for the list's fixed-pitch font.
    const std::string word = trim(propertyWord).empty() ? "Property" : trim(propertyWord);
    std::string heading = word + " ID";
    const auto at = [&heading](std::size_t column, std::string_view text) {
        // Pads the heading to the column, or adds one space when the heading has already reached
        // it. "Property ID" is 11 characters, so "Date" starts at column 12 after one space.
        heading += spaces(heading.size() < column ? column - heading.size() : 1);
        heading += text;
    };
    at(12, "Date");
    at(25, "Pay to");
    at(46, "Expense  Description");
    at(80, "Cost");
    return heading;
}

}  // namespace rw
