#pragma once
// The list of one-time charge descriptions ("descriptions.dat", one entry per line) that the
// Charges tab offers in its one-time combos.
// Errors: StoreError from the store is passed up.

#include "store/session.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace rw {

// Characters of an entry the combos show (the rightmost ones).
inline constexpr std::size_t kOneTimeComboWidth = 33;

// The entries in file order (DescriptionArray); none when the file is missing.
std::vector<std::string> descriptionArray(const std::filesystem::path& folder);

// Creates the file empty when it is missing (its lines are kept otherwise) and returns its
// number of lines, the session's DescriptionCount.
std::int32_t ensureDescriptions(const std::filesystem::path& folder);

// What each one-time combo is filled with (FillOneTimeCharge1..3): the rightmost 33
// characters of every entry in list order. Empty optional when DescriptionCount is 0: the
// combos are then left as they are.
std::optional<std::vector<std::string>> oneTimeChargeEntries(const Session& session);

// Ascending by character code of the stored (Windows-1252) text; equal entries keep their
// order, as the exchange passes leave them.
void sortDescriptions(std::vector<std::string>& entries);

// SaveDescriptions: each combo text that equals no entry exactly becomes a new entry (an
// empty text too, once); the list is sorted and the file rewritten. Updates
// session.DescriptionCount and returns the sorted list.
std::vector<std::string> saveDescriptions(Session& session,
                                          const std::array<std::string, 3>& comboTexts);

}  // namespace rw
