#pragma once
// The property register behind the main window's first tab: code lists, showing and
// browsing, adding, saving with the code and name checks, deleting and sorting.
// File errors come up as StoreError; refusals are told through the Prompter and reported
// in the return value.

#include "platform/prompter.h"
#include "properties/change_check.h"
#include "store/records.h"
#include "store/session.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace rw {

inline constexpr const char* kNoTenantCodeEntered =
    "No Tenant Code Entered. This can be done later, after Tenant info is entered....";
inline constexpr const char* kNoPropertyCode = "Can't Save without a Property ID Code";
inline constexpr const char* kNoPropertyName = "Can't Save without a Property Name";
inline constexpr const char* kCodeInUse = "This Property Code ALREADY IN USE. Select another code.";
inline constexpr const char* kCodeIsTenantCode =
    "Duplicate Property Code and Tenant Code. Select another code.";
inline constexpr const char* kNameInUse = "This Property Name ALREADY IN USE. Select another Name.";
inline constexpr const char* kCodeInTenantFile =
    "Illegal Code, already in use in Tenant File, or Blank. ";
inline constexpr const char* kTenantCodeNotEntered =
    "Tenant Code Not Entered. This may be done later, after Tenant info. is entered....";
inline constexpr const char* kPathTooLong =
    "Path\\filename is too long. Picture should be placed in same folder as program.";
inline constexpr const char* kDeletePropertyQuestion = "Delete this Property?";
inline constexpr const char* kUnknownTenant = "Tenant is not yet recorded. Please do so now.  ";

// What the first tab shows and edits.
struct FirstTabFields {
    std::string code;
    std::string tenantCode;
    std::string name;
    std::string address1;
    std::string address2;
    std::string address3;
    std::string description;
    std::string picturePath;
};

// The window state the register rules work on.
struct RegisterState {
    PropertyRecord buffer;  // the record last read
    bool addingNew = false;
    bool declinedSave = false;
};

// "   Record " + " n" + " of " + " count".
std::string positionText(std::int32_t current, std::int32_t count);

// The trimmed codes of records 1..count, in file order.
std::vector<std::string> propertyCodes(const Session& s);

// The number of records in Property.dat (the count rule of the record files).
std::int32_t countProperties(const Session& s);

// Stores a picture path (cut to its 50 characters; empty removes the picture) into the
// current property and the buffer.
void storePicturePath(const Session& s, RegisterState& st, const std::string& path);

// Record n of Property.dat, or a blank record when it cannot be read.
PropertyRecord readProperty(const Session& s, std::int32_t n);
FirstTabFields firstTabFields(const PropertyRecord& r);

// The name of the first tenant whose trimmed code equals the trimmed code; blank if none.
std::string tenantNameFor(const Session& s, const std::string& tenantCode);
bool tenantExists(const Session& s, const std::string& tenantCode);

// The first record (1..count) whose trimmed code equals the trimmed code.
std::optional<std::int32_t> findPropertyByCode(const Session& s, const std::string& code);

// A property name is stored as typed, punctuation included; a character that would break a
// file the name is written to is refused, naming it. Nothing when the name can be kept.
inline constexpr const char* kNameQuoteRefused =
    "A Property Name cannot hold the character \" (double quote): the exported property list "
    "encloses the name in double quotes. Please remove it or type ' instead.";
inline constexpr const char* kNameControlRefused =
    "A Property Name cannot hold a tab or line break. Please remove it.";
std::optional<std::string> propertyNameRefusal(const std::string& name);

// "Save Changes ?" for the first tab's code, tenant code, name and three address lines.
ChangeCheckResult checkIfFirstTabChanged(const PropertyRecord& stored, const FirstTabFields& shown,
                                         Prompter& prompter, const std::function<bool()>& save);

// A new property: the cleared buffer is written at once after the last saved record.
void addProperty(Session& s, RegisterState& st);

// Saves the first tab. False when a check refused.
bool saveFirstTab(Session& s, RegisterState& st, FirstTabFields& fields, Prompter& prompter);
// The full-check save after a picture is chosen.
bool saveNewProperty(Session& s, RegisterState& st, FirstTabFields& fields, Prompter& prompter);

// Cancel while adding: the adding state ends and the blank record written for the new
// property is taken out of the file again.
void cancelAdding(Session& s, RegisterState& st);

// Deletes the last record with this code after "Delete this Property?". False when the
// user said No or no record has the code. The file is rewritten whole or not at all.
bool deleteProperty(Session& s, RegisterState& st, const std::string& code, Prompter& prompter);

enum class SortKey { Code, Name, TenantCode };
// Sorts Property.dat by the full fixed-width key field, capitals before small letters,
// equal keys keeping their order; the unsorted file is kept as "Property.tmp".
// `progress(done, total)` is called as the work goes on.
void sortProperties(Session& s, SortKey key, const std::function<void(int, int)>& progress = {});

}  // namespace rw
