#pragma once
// The two password levels: how a password is stored, how an entry is matched, the
// start-up check and the gate every protected function calls.
//
// Stored form, in the settings' PasswordHashes (60 characters):
//   "P1$" + salt + "$" + level 1 hash + "$" + level 2 hash
// salt: 8 random bytes; each hash: the first 16 bytes of PBKDF2-HMAC-SHA256 over the
// trimmed password, salted with salt + the level digit, kPasswordIterations rounds; all
// three in unpadded base64 (11, 22 and 22 characters). An empty hash means the level has
// no password. Entries are compared in constant time.

#include "platform/prompter.h"
#include "store/records.h"
#include "store/session.h"

#include <filesystem>
#include <optional>
#include <string>

namespace rw {

inline constexpr int kPasswordIterations = 20000;
inline constexpr std::size_t kPasswordMaxLength = 6;
inline constexpr const char* kPassWordMessage = "Access Denied - PassWord Protected";
inline constexpr const char* kIllegalPassword = "Illegal Password";
inline constexpr const char* kIllegalPasswordChoice =
    "Click OK to type the password again, or Cancel to end Rentwick.";
inline constexpr const char* kPasswordMessageTitle = "Password Message";

enum class PasswordLevel { None, Level1, Level2 };

// The entry cut to 6 characters and trimmed, as the boxes take it.
std::string passwordEntry(const std::string& typed);

// Whether a level has a password (a hash, or a plain one from earlier data).
bool levelHasPassword(const LandlordRecord& r, PasswordLevel level);

// The level an entry opens: Level 1 first, then Level 2; None when it opens neither.
// A level without a password is matched by an empty entry.
PasswordLevel matchPassword(const LandlordRecord& r, const std::string& typed);

// Stores the hash of each non-empty entry for its level (blanking that level's plain
// field); an empty entry keeps the level's stored password. The other level's stored
// password is carried over (a plain one is hashed on the way).
void setPasswords(LandlordRecord& r, const std::string& level1, const std::string& level2);
// Removes both passwords.
void clearPasswords(LandlordRecord& r);

// What the start-up prompt does after its Ok.
enum class PasswordCheck {
    Opened,    // the entry opened a level
    TryAgain,  // a wrong entry, and the user chose OK: the prompt stays for another try
    End,       // a wrong entry, and the user chose Cancel: the program ends
};

// The start-up prompt's Ok: sets the session's levels from the entry, rereading the
// settings. A wrong entry shows "Illegal Password": OK lets the user type again, Cancel
// (the default) ends the program.
PasswordCheck checkStartupPassword(Session& session, Prompter& prompter, const std::string& typed);

// The password screen's Save (and Cancel): stores the passwords, sets PasswordOn in the
// record and the session, writes record 1. Errors throw StoreError.
void savePasswordScreen(Session& session, const std::string& level1, const std::string& level2);

enum class Protect { Billing, Receipts, Ledger, Expenses, Manager, Editing };

// The gate: false exactly when protection is on, the Level 1 password was not given
// and the settings protect the function.
bool allowed(const Session& session, const LandlordRecord& settings, Protect what);
// The settings the gate goes by, read now. Settings that cannot be read protect everything a
// Level 2 user could be refused; `unreadable` then says why, so it is not lost.
struct GateSettings {
    LandlordRecord settings;
    std::string unreadable;  // empty when the settings were read
};
GateSettings gateSettings(const std::filesystem::path& folder);
// The access message of a refusal; with unreadable settings it also gives the reason, since
// the refusal then comes from the damaged file rather than from the password.
std::string accessDeniedText(const GateSettings& gate);
// The same as allowed() with the settings reread now; a refusal shows the access message.
bool allowedOrTell(const Session& session, Prompter& prompter, Protect what);
// Edit > Configure: disabled whenever protection is on and Level 1 was not given.
bool configurationAllowed(const Session& session);
// Replacing or clearing all the data (File > Restore, the setup wizard's clearing step):
// for Level 1 only, whatever the protect flags; a refusal shows the access message.
bool wholeDataAllowedOrTell(const Session& session, Prompter& prompter);

}  // namespace rw
