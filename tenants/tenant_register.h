#pragma once
// The tenant register behind the tenant screen: code and name lists, showing a tenant and
// the property it rents, saving with the code and name checks, and deleting.
// File errors come up as StoreError; refusals are told through the Prompter and reported
// in the return value. Every operation takes Tenant.dat as it is on disk and keeps
// Session::TenantCount equal to its record count.

#include "platform/prompter.h"
#include "store/records.h"
#include "store/session.h"
#include "tenants/user_defined.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rw {

inline constexpr const char* kNoTenantCode = "Can't Save without a Tenant Code";
inline constexpr const char* kTenantCodeNotALetter =
    "ERROR !   Tenant Code MUST Start with a Letter";
inline constexpr const char* kNoTenantName = "Can't Save without a Tenant Name";
inline constexpr const char* kNoMailAddress = "Can't Save without a Mail Address";
inline constexpr const char* kNoSuburb = "Can't Save without a Suburb";
inline constexpr const char* kTenantCodeInUse = "Illegal Tenant Code, already in use or Blank. ";
inline constexpr const char* kTenantNameInUse = "Illegal Tenant Name, already in use or Blank.";
inline constexpr const char* kCodeIsPropertyCode =
    "Illegal Code - ALREADY IN USE as Property Code. Select another code.";
inline constexpr const char* kDeleteTenantQuestion = "Delete this Tenant?";
inline constexpr const char* kTenantCodeFixed =
    "Tenant Code cannot be changed. Delete this Tenant or Add a new Tenant.";
inline constexpr const char* kBondCaption = "Bond/Deposit";

// Characters of a tenant code that are kept (the record field holds 20).
inline constexpr std::size_t kTenantCodeLength = 8;

// What the tenant screen shows and edits.
struct TenantFields {
    std::string code;
    std::string name;
    std::string address1;
    std::string address2;
    std::string suburb;
    std::string postcode;
    std::string phone;
    std::string fax;
    std::string contact;
    std::string contactPhone;
    std::string mobile;
    std::string bond;
    UserPairs pairs;
    std::string comments;  // the comment box, stored apart in "comments.dat"
};

// The window state the register rules work on.
struct TenantState {
    bool adding = false;  // a new tenant is being entered
};

// Nothing typed: every field, the comments and every user-defined pair blank.
bool isBlank(const TenantFields& f);

// "Record " + " n" + " of " + " count".
std::string tenantPositionText(std::int32_t current, std::int32_t count);

// Sets Session::TenantCount from the length of Tenant.dat and returns it.
std::int32_t recountTenants(Session& s);

// The trimmed codes and names of every tenant, in file order.
std::vector<std::string> tenantCodes(const Session& s);
std::vector<std::string> tenantNames(const Session& s);

// Tenant n, or a blank record when there is none.
TenantRecord readTenant(const Session& s, std::int32_t n);
// The fields of a record as the screen shows them: trimmed.
TenantFields tenantFields(const TenantRecord& r);

// The first tenant whose trimmed code (name) equals the trimmed text.
std::optional<std::int32_t> findTenantByCode(const Session& s, const std::string& code);
std::optional<std::int32_t> findTenantByName(const Session& s, const std::string& name);

struct RentedProperty {
    std::string code;
    std::string name;
};
// The first property whose trimmed tenant code equals the trimmed code; blank when none.
RentedProperty findRentedProperty(const Session& s, const std::string& tenantCode);

// The first 8 characters of a typed code.
std::string cutTenantCode(std::string_view typed);
// The first character's code lies between 65 ("A") and 122 ("z").
bool startsWithLetter(std::string_view code);

enum class SaveOutcome {
    Saved,
    Refused,  // a check failed; nothing is written and the screen keeps what was typed
};

// "&Save". `fields.code` comes back cut to 8 characters. While adding, the new tenant is
// appended and becomes current; otherwise tenant CurrentTenantNo is rewritten and its code
// is kept as stored, since a saved code cannot change. Fields are cut to their widths
// before the checks, so the checks see what would be stored. The bond must be an amount
// (thousands separators allowed, stored without them) or blank, and the comments must be
// storable (properties/comments.h); the comments themselves are saved by the caller.
// A refusal leaves the adding state as it was.
SaveOutcome saveTenant(Session& s, TenantState& st, TenantFields& fields, Prompter& prompter);

// Deletes tenant CurrentTenantNo after "Delete this Tenant?", with the comment file of
// earlier versions ("<code>.cmt"). Tenant.dat is rewritten whole or not at all. Afterwards
// the tenant that took its place (or the new last one) is current and is edited, not
// added: the screen is adding only when no tenant is left. False when the user said No or
// there is no tenant.
bool deleteTenant(Session& s, TenantState& st, Prompter& prompter);

}  // namespace rw
