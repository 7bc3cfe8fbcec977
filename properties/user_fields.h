#pragma once
// The ten user-defined fields of a property: values in user.dat under the property's key,
// labels common to all properties in the settings (PropertyFieldLabel slots 1-10).
// Store failures are passed up as StoreError.

#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace rw {

inline constexpr std::size_t kUserFieldCount = 10;

// Index 0 here is slot 1 of the record and of the labels.
struct UserFields {
    std::array<std::string, kUserFieldCount> labels;
    std::array<std::string, kUserFieldCount> values;
};

// The values of the last user.dat record whose trimmed key is this property's key
// (propertyKey; blank when none) and the labels, all trimmed. Creates user.dat when it
// is missing.
UserFields loadUserFields(const std::filesystem::path& folder, std::string_view propertyName);

// Writes the values at that last record, or appends one, keyed by this property; then the
// trimmed labels into the settings, where they apply to every property.
void saveUserFields(const std::filesystem::path& folder, std::string_view propertyName,
                    const UserFields& fields);

}  // namespace rw
