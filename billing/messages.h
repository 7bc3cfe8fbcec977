#pragma once
// The two messages a bill carries: the global one in "Global.dat" (one quoted line, or
// an empty file) and the property's own BillMessage with its kind (1 once, 2 always).
// File errors come up as StoreError; refusals are told through the Prompter.

#include "platform/prompter.h"
#include "store/session.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace rw {

inline constexpr std::size_t kGlobalMessageMax = 80;
inline constexpr std::size_t kPropertyMessageMax = 80;
inline constexpr const char* kGlobalAnnouncement =
    "This Global message is scheduled to be printed on all Bills.";
inline constexpr const char* kQuoteInMessage =
    "The message cannot hold a double quotation mark (\"): the message file keeps the "
    "message between two of them. Remove it, then save again.";

// The first field of Global.dat as a comma-delimited reader takes it; empty when the file
// is missing or empty.
std::string readGlobalMessage(const std::filesystem::path& folder);
// Creates an empty Global.dat when there is none.
void ensureGlobalMessageFile(const std::filesystem::path& folder);
// Writes the message as one quoted line. A message holding a double quotation mark is
// refused (it could not be read back whole); line breaks become spaces. False when refused.
bool saveGlobalMessage(const std::filesystem::path& folder, const std::string& message,
                       Prompter& prompter);
// Stores the empty quoted string.
void deleteGlobalMessage(const std::filesystem::path& folder);

struct PropertyMessage {
    std::string code;     // trimmed property code
    std::string message;  // trimmed BillMessage
    std::int16_t kind = 1;
};

// The message of property record n (1-based); nothing when it cannot be read.
std::optional<PropertyMessage> propertyMessageAt(const Session& s, std::int32_t n);
// The message of the first property whose trimmed code equals the code.
std::optional<PropertyMessage> propertyMessageFor(const Session& s, const std::string& code);
// Stores the message and kind into the first property with this code. False when no
// property has it (nothing is written).
bool savePropertyMessage(const Session& s, const std::string& code, const std::string& message,
                         std::int16_t kind);

}  // namespace rw
