/*
 * Stores the two level passwords as salted hashes in one settings field, matches an entry against
 * them, and gates each protected function on the session's levels. parse and format turn that
 * field into StoredHashes and back, and setPasswords and matchPassword work through them and
 * hashFor. A plain password in AdminPassword or Level2Password is honoured until setPasswords
 * hashes it and clears the field. checkStartupPassword sets the session's level flags,
 * savePasswordScreen writes the record and PasswordOn, and allowed and its wrappers weigh those
 * flags against the settings' protect flags.
 */
#include "settings/passwords.h"

#include "store/settings.h"
#include "store/text.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <stdexcept>
#include <vector>

namespace rw {

namespace {

constexpr const char* kTag = "P1";
constexpr std::size_t kSaltBytes = 8;
constexpr std::size_t kHashBytes = 16;

std::string base64(const unsigned char* data, std::size_t n)
{
    // Leaves room for the encoded text plus the terminating zero that EncodeBlock writes: 8 salt
    // bytes need 4*((8+2)/3)+1 = 13 characters, and 16 hash bytes need 25.
    std::string out(4 * ((n + 2) / 3) + 1, '\0');
    const int len =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data, static_cast<int>(n));
    out.resize(static_cast<std::size_t>(len));
    // Padding is dropped. 8 bytes encode to 12 characters ending in one '=', stored as 11; 16
    // bytes encode to 24 ending in "==", stored as 22.
    while (!out.empty() && out.back() == '=')
        out.pop_back();
    return out;
}

// The stored hashes, parsed. `valid` is false for a field that is not blank and not in
// the stored form: such a field matches no entry at all.
struct StoredHashes {
    bool valid = true;
    std::string salt;                 // base64
    std::array<std::string, 2> hash;  // base64, empty = no password
};

StoredHashes parse(const std::string& field)
{
    StoredHashes h;
    const std::string t = trim(field);
    if (t.empty())
        return h;
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Splits on every '$' and keeps empty parts: "P1$s$$" gives "P1", "s", "" and "", which is
    // four parts with both hashes empty.
    for (;;) {
        const auto pos = t.find('$', start);
        parts.push_back(
            t.substr(start, pos == std::string::npos ? std::string::npos : pos - start));
        if (pos == std::string::npos)
            break;
        start = pos + 1;
    }
    // There must be exactly four parts, with the tag first and a salt present. A hash part may be
    // empty, which means that level has no password.
    if (parts.size() != 4 || parts[0] != kTag || parts[1].empty()) {
        h.valid = false;
        return h;
    }
    h.salt = parts[1];
    h.hash = {parts[2], parts[3]};
    return h;
}

std::string format(const StoredHashes& h)
{
    // With neither hash, the field becomes empty and the salt is dropped too. The next
    // setPasswords then makes a new salt.
    if (h.hash[0].empty() && h.hash[1].empty())
        return {};
    return std::string(kTag) + "$" + h.salt + "$" + h.hash[0] + "$" + h.hash[1];
}

std::string hashFor(const std::string& password, const std::string& salt, int level)
{
    // The level digit, '1' or '2', is appended to the salt, so the same password gives different
    // hashes at the two levels.
    const std::string saltInput = salt + static_cast<char>('0' + level);
    std::array<unsigned char, kHashBytes> out{};
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                          reinterpret_cast<const unsigned char*>(saltInput.data()),
                          static_cast<int>(saltInput.size()), kPasswordIterations, EVP_sha256(),
                          static_cast<int>(out.size()), out.data()) != 1)
        throw std::runtime_error("The password could not be hashed.");
    return base64(out.data(), out.size());
}

std::string newSalt()
{
    std::array<unsigned char, kSaltBytes> salt{};
    if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1)
        throw std::runtime_error("No random data for the password salt.");
    return base64(salt.data(), salt.size());
}

bool sameText(const std::string& a, const std::string& b)
{
    // CRYPTO_memcmp takes the same time wherever the bytes differ; only the length check can
    // return early.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

int index(PasswordLevel level) { return level == PasswordLevel::Level1 ? 0 : 1; }

const std::string& plainField(const LandlordRecord& r, PasswordLevel level)
{
    return level == PasswordLevel::Level1 ? r.AdminPassword : r.Level2Password;
}

std::string& plainField(LandlordRecord& r, PasswordLevel level)
{
    return level == PasswordLevel::Level1 ? r.AdminPassword : r.Level2Password;
}

bool matchesLevel(const LandlordRecord& r, const StoredHashes& h, PasswordLevel level,
                  const std::string& entry)
{
    const std::string plain = trim(plainField(r, level));
    if (!plain.empty())
        return sameText(entry, plain);
    // An unreadable field matches no entry, not even an empty one, so it cannot pass for a field
    // that has no passwords.
    if (!h.valid)
        return false;
    const std::string& stored = h.hash[static_cast<std::size_t>(index(level))];
    if (stored.empty())
        return entry.empty();
    return sameText(hashFor(entry, h.salt, index(level) + 1), stored);
}

}  // namespace

std::string passwordEntry(const std::string& typed)
{
    return trim(leftCut(typed, kPasswordMaxLength));
}

bool levelHasPassword(const LandlordRecord& r, PasswordLevel level)
{
    if (!trim(plainField(r, level)).empty())
        return true;
    const StoredHashes h = parse(r.PasswordHashes);
    // An unreadable field counts as a password on both levels, so damage to the field does not
    // switch protection off.
    return !h.valid || !h.hash[static_cast<std::size_t>(index(level))].empty();
}

PasswordLevel matchPassword(const LandlordRecord& r, const std::string& typed)
{
    const std::string entry = passwordEntry(typed);
    const StoredHashes h = parse(r.PasswordHashes);
    // Level 1 is tried first. When neither level has a password, the empty entry opens Level 1,
    // and an entry that matches both levels also opens Level 1.
    if (matchesLevel(r, h, PasswordLevel::Level1, entry))
        return PasswordLevel::Level1;
    if (matchesLevel(r, h, PasswordLevel::Level2, entry))
        return PasswordLevel::Level2;
    return PasswordLevel::None;
}

void setPasswords(LandlordRecord& r, const std::string& level1, const std::string& level2)
{
    StoredHashes h = parse(r.PasswordHashes);
    if (!h.valid)
        h = StoredHashes{};  // unreadable: only what is typed now is kept
    // An existing salt is kept because a level that is not retyped keeps a hash made with that
    // salt. A new salt would make that hash impossible to match.
    if (h.salt.empty())
        h.salt = newSalt();
    const std::array<std::string, 2> typed = {passwordEntry(level1), passwordEntry(level2)};
    for (PasswordLevel level : {PasswordLevel::Level1, PasswordLevel::Level2}) {
        const int i = index(level);
        const std::string plain = trim(plainField(r, level));
        const std::string& entry = typed[static_cast<std::size_t>(i)];
        // Example: "abc" is typed for level 1 and nothing for level 2, whose plain field holds
        // "xy". Hash 1 is made from "abc", hash 2 from "xy", and both plain fields end up empty.
        // With neither an entry nor a plain password, the old hash stays.
        if (!entry.empty())
            h.hash[static_cast<std::size_t>(i)] = hashFor(entry, h.salt, i + 1);
        else if (!plain.empty())
            h.hash[static_cast<std::size_t>(i)] = hashFor(plain, h.salt, i + 1);
        plainField(r, level).clear();
    }
    r.PasswordHashes = format(h);
}

void clearPasswords(LandlordRecord& r)
{
    r.PasswordHashes.clear();
    r.AdminPassword.clear();
    r.Level2Password.clear();
}

PasswordCheck checkStartupPassword(Session& session, Prompter& prompter, const std::string& typed)
{
    // Both flags are cleared first, so a wrong entry, or a loadSettings that throws, leaves no
    // level open.
    session.AdminPasswordGiven = false;
    session.Level2PasswordGiven = false;
    const LandlordRecord r = loadSettings(session.folder);
    switch (matchPassword(r, typed)) {
    case PasswordLevel::Level1: session.AdminPasswordGiven = true; return PasswordCheck::Opened;
    case PasswordLevel::Level2: session.Level2PasswordGiven = true; return PasswordCheck::Opened;
    case PasswordLevel::None: break;
    }
    // A mistyped password is no reason to end the program: OK retypes, Cancel ends.
    // Enter after a slip of the finger types again rather than ends the program.
    const Answer answer =
        prompter.ask(std::string(kIllegalPassword) + "\n\n" + kIllegalPasswordChoice,
                     Buttons::OkCancel, Icon::Critical, kPasswordMessageTitle, Answer::Ok);
    return answer == Answer::Ok ? PasswordCheck::TryAgain : PasswordCheck::End;
}

void savePasswordScreen(Session& session, const std::string& level1, const std::string& level2)
{
    updateSettings(session.folder, [&](LandlordRecord& r) {
        setPasswords(r, level1, level2);
        const bool any = levelHasPassword(r, PasswordLevel::Level1) ||
                         levelHasPassword(r, PasswordLevel::Level2);
        // -1 means on and 0 means off, the same -1 that allowed reads as "protected" in the
        // protect flags.
        r.PasswordOn = any ? -1 : 0;
        session.PasswordOn = r.PasswordOn;
    });
}

bool allowed(const Session& session, const LandlordRecord& s, Protect what)
{
    // When protection is off or Level 1 was given, everything passes; otherwise the flag for the
    // function decides.
    if (!session.PasswordOn || session.AdminPasswordGiven)
        return true;
    std::int16_t flag = 0;
    switch (what) {
    case Protect::Billing: flag = s.ProtectBilling; break;
    case Protect::Receipts: flag = s.ProtectReceipts; break;
    case Protect::Ledger: flag = s.ProtectLedger; break;
    case Protect::Expenses: flag = s.ProtectExpenses; break;
    case Protect::Manager: flag = s.ProtectManager; break;
    case Protect::Editing: flag = s.ProtectEditing3; break;
    }
    return flag != -1;
}

GateSettings gateSettings(const std::filesystem::path& folder)
{
    GateSettings gate;
    try {
        gate.settings = loadSettings(folder);
    } catch (const std::exception& e) {
        LandlordRecord& s = gate.settings;
        // Every protect flag is set to -1, so a session without Level 1 is refused each function.
        // Protection off or Level 1 still passes through allowed.
        s.ProtectBilling = s.ProtectReceipts = s.ProtectLedger = s.ProtectExpenses =
            s.ProtectManager = s.ProtectEditing3 = -1;
        gate.unreadable = e.what();
    }
    return gate;
}

std::string accessDeniedText(const GateSettings& gate)
{
    if (gate.unreadable.empty())
        return kPassWordMessage;
    return std::string(kPassWordMessage) + "\n\nThe settings could not be read: " + gate.unreadable;
}

bool allowedOrTell(const Session& session, Prompter& prompter, Protect what)
{
    // The settings are read on every call, so a change to the protect flags takes effect at once.
    const GateSettings gate = gateSettings(session.folder);
    if (allowed(session, gate.settings, what))
        return true;
    prompter.tell(accessDeniedText(gate));
    return false;
}

bool configurationAllowed(const Session& session)
{
    return !session.PasswordOn || session.AdminPasswordGiven;
}

bool wholeDataAllowedOrTell(const Session& session, Prompter& prompter)
{
    // Unlike allowedOrTell, this reads no protect flag: only protection off or Level 1 passes.
    if (configurationAllowed(session))
        return true;
    prompter.tell(kPassWordMessage);
    return false;
}

}  // namespace rw
