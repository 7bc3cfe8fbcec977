#pragma once
// The expense register "expenses.dat" and its two lists of reusable texts, "expcodes.dat"
// (expense codes) and "paytocodes.dat" (payees). The reports read the same files.
// Errors throw StoreError.

#include "store/dates.h"
#include "store/partial_tail.h"
#include "store/records.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rw {

// Items of the code lists are cut to this many characters when they are added.
inline constexpr std::size_t kExpenseListItemLength = 20;

// Every expense in file (date) order; a missing file reads as empty.
std::vector<ExpenseRecord> readExpenses(const std::filesystem::path& folder);

// The items of a code list as a comma-delimited reader takes them (a comma inside an item
// splits it), each trimmed; a missing file reads as empty.
std::vector<std::string> readExpenseList(const std::filesystem::path& listFile);

// --- Damaged records ------------------------------------------------------------------

// A cost that is not an amount: not a finite number, beyond any payment (more than
// kWidestExpenseCents), or one a Single does not keep to the cent (singleKeepsCents). Listings
// and reports name such an expense and leave it out of their totals.
inline constexpr std::int64_t kWidestExpenseCents = 10'000'000'000'000;
bool expenseCostDamaged(float cost);

// The warning naming one damaged expense by its record number, property, date and code:
// Expense 3 (A1, 05/03/2026, Plumbing): its cost is not a valid amount; the totals leave it out.
std::string damagedExpenseMessage(std::int32_t number, std::string_view propertyCode,
                                  std::string_view date, std::string_view expenseCode,
                                  std::string_view what);
inline constexpr std::string_view kCostNotAmount =
    "its cost is not a valid amount; the totals leave it out.";
inline constexpr std::string_view kDateNotDate =
    "its date is not a date; no period or report holds it.";

// One message per damaged record of the register, in file order: a cost that is not an
// amount, a date that is not a date, and a part of a record at the end of the file (its bytes
// are kept on a save). Nothing for a sound register.
std::vector<std::string> damagedExpenses(const std::vector<ExpenseRecord>& expenses,
                                         DateOrder order, std::uintmax_t fileLength);
std::vector<std::string> damagedExpenses(const std::filesystem::path& folder, DateOrder order);

// --- Keys and order -------------------------------------------------------------------

// The date key of every expense, in file order. A date that cannot be read takes the key of
// the expense before it (0 for the first), so a sort leaves it beside its neighbour.
std::vector<double> expenseDateKeys(const std::vector<ExpenseRecord>& expenses, DateOrder order);

// The register in date order: a stable sort by the keys above, so expenses of one date keep
// their order. `moved[i]` is the 0-based place in `expenses` of the record now at place i.
// The five data fields travel with the sort; the spare area stays at its place in the file.
std::vector<ExpenseRecord> sortedByDate(const std::vector<ExpenseRecord>& expenses, DateOrder order,
                                        std::vector<std::size_t>* moved = nullptr);

// The earliest readable date of the register; none when no date can be read.
std::optional<Date> earliestExpenseDate(const std::vector<ExpenseRecord>& expenses,
                                        DateOrder order);

// --- Saving and deleting --------------------------------------------------------------

// What the edit fields hold, ready to be written.
struct ExpenseFields {
    std::string propertyCode;
    std::string date;  // date text in the data's order
    std::string expenseCode;
    float cost = 0;
    std::string payTo;
};

inline constexpr const char* kNoCostMessage =
    "Can't Save without a Cost. Type the amount paid (0 when nothing was paid).";
// The typed cost as stored: a blank cost is refused (kNoCostMessage); a number (thousands
// separators allowed) is rounded to cents; anything else, or a cost a Single cannot keep to the
// cent, is refused with the message to show (nothing is written then).
struct CostResult {
    std::optional<float> cost;
    std::string refusal;
};
CostResult expenseCost(std::string_view typed);

// Writes the fields into record `number` (1-based; one past the last adds a record) and
// puts the register in date order, as one rewrite of the file (temporary file renamed over
// it), so a failure leaves the old file whole. Returns the saved record's number after the
// sort. StoreError when `number` is out of range or the file cannot be read or written.
// A part of a record at the end of the file is first kept in a file of its own
// (keepPartialTail), which `tell` names; the same for deleteExpense.
std::int32_t saveExpense(const std::filesystem::path& folder, std::int32_t number,
                         const ExpenseFields& fields, DateOrder order, const Notice& tell = {});

// Removes record `number` (1-based): the others, in order, replace "expenses.dat" by a
// rename over it. Their spare areas are not carried. StoreError when out of range.
void deleteExpense(const std::filesystem::path& folder, std::int32_t number,
                   const Notice& tell = {});

// --- The code lists -------------------------------------------------------------------

// Adds `text` (trimmed, cut to 20 characters) to a code list unless it is blank or the list
// already holds it, then writes the list back sorted by character code, one item per line
// (duplicates and blank items dropped). Returns the items as written.
std::vector<std::string> updateExpenseList(const std::filesystem::path& listFile,
                                           std::string_view text);

// --- Listing --------------------------------------------------------------------------

inline constexpr std::string_view kAllFilter = "All";

enum class ExpenseView { ByProperty, ByCode, ByDate };

// The period typed into "From" and "To": a text that is not a date leaves that side open.
struct ExpensePeriod {
    std::optional<double> fromKey;
    std::optional<double> toKey;
    std::optional<Date> from;  // the dates of the keys, for a printed heading
    std::optional<Date> to;
    bool inForce() const { return fromKey || toKey; }
};
ExpensePeriod expensePeriod(std::string_view fromText, std::string_view toText, DateOrder order);

struct ExpenseFilter {
    ExpenseView view = ExpenseView::ByProperty;
    std::string property = std::string(kAllFilter);  // a property code or "All"
    std::string code = std::string(kAllFilter);      // an expense code or "All"
    ExpensePeriod period;                            // by date only

    // Editing is allowed only when everything is listed.
    bool everything() const;
};

// The records (1-based numbers, in file order) the filter selects: by property the chosen
// property (or all); by code the expenses whose trimmed code equals the chosen one exactly,
// letter case included (or all); by date those in the period, both ends included, of the
// chosen property. A date that cannot be read is outside every period.
std::vector<std::int32_t> selectExpenses(const std::vector<ExpenseRecord>& expenses,
                                         const ExpenseFilter& filter, DateOrder order);

// What the cost column shows for a damaged cost.
inline constexpr std::string_view kDamagedCost = "damaged";
// The screen's list line, 84 characters (longer only when the cost does not fit its column).
std::string expenseListLine(const ExpenseRecord& e);
// The printed line, 82 characters (the same rule for a wide cost).
std::string expensePrintLine(const ExpenseRecord& e);

// The list heading above the lines, each caption over its column in a fixed-pitch font, with
// the property word in place of "Property".
std::string expenseListHeading(std::string_view propertyWord);

}  // namespace rw
