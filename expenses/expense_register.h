#pragma once
// The expense register "expenses.dat" and its two lists of reusable texts, "expcodes.dat"
// (expense codes) and "paytocodes.dat" (payees). The reports read the same files.
// Errors throw StoreError.

#include "store/records.h"

#include <filesystem>
#include <string>
#include <vector>

namespace rw {

// Items of the code lists are cut to this many characters when they are added.
inline constexpr std::size_t kExpenseListItemLength = 20;

// Every expense in file (date) order; a missing file reads as empty.
std::vector<ExpenseRecord> readExpenses(const std::filesystem::path& folder);

// The items of a code list as a comma-delimited reader takes them (a comma inside an item
// splits it), each trimmed; a missing file reads as empty.
std::vector<std::string> readExpenseList(const std::filesystem::path& listFile);

}  // namespace rw
