#pragma once
// The eight user-defined label/value pairs every tenant carries in its own record
// (slots 0-7 of UserFieldLabel and UserFieldValue; slots 8-10 are never touched).
// File errors come up as StoreError.

#include "store/records.h"
#include "store/session.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace rw {

inline constexpr std::size_t kUserPairCount = 8;
inline constexpr std::size_t kUserLabelWidth = TenantRecord::kUserFieldLabel.width;
inline constexpr std::size_t kUserValueWidth = TenantRecord::kUserFieldValue.width;

struct UserPair {
    std::string label;
    std::string value;
    bool operator==(const UserPair&) const = default;
};
using UserPairs = std::array<UserPair, kUserPairCount>;

// The pairs of a record, trimmed.
UserPairs userPairsOf(const TenantRecord& r);
// Puts the pairs into a record, labels cut to 25 characters and values to 40. A slot whose
// trimmed text is unchanged keeps its bytes.
void putUserPairs(TenantRecord& r, const UserPairs& pairs);

// The pairs of tenant n; blank pairs when there is no such record.
UserPairs readUserPairs(const Session& s, std::int32_t n);
// "Save" of the User Defined window: rereads tenant n, puts the pairs into it and writes it
// back; its other fields keep their bytes. False when there is no record n.
bool saveUserPairs(const Session& s, std::int32_t n, const UserPairs& pairs);

}  // namespace rw
