#pragma once
// Export to text: every tenant or every property as one line of a text file, with the
// fields the user ticked, for mail merge and spreadsheets. Reads Tenant.dat and
// Property.dat itself. Refusals and a file that cannot be written are told through the
// Prompter and reported in the return value; nothing else is shown. A record file that
// cannot be read throws StoreError, before anything is written.

#include "platform/prompter.h"
#include "store/records.h"
#include "store/session.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace rw {

enum class ExportSource { Tenants, Properties };

// The tick boxes of each kind, in export order.
inline constexpr std::array<const char*, 11> kTenantExportBoxes = {
    "Tenant Code", "Tenant Name", "Address 1", "Address2",      "Suburb", "Zip Code",
    "Phone",       "Fax",         "Contact",   "Contact Phone", "Mobile"};
inline constexpr std::array<const char*, 4> kPropertyExportBoxes = {
    "Property Code", "Property Description", "Address 1", "Suburb"};

inline constexpr const char* kTenantExportFile = "Tenant.txt";
inline constexpr const char* kPropertyExportFile = "Property.txt";
// Session::ExportKind of each source.
inline constexpr const char* kTenantExportKind = "TenantDat";
inline constexpr const char* kPropertyExportKind = "PropertyDat";

inline constexpr const char* kNothingTicked =
    "Nothing to export: tick at least one of the boxes.";
inline constexpr const char* kNoExportFileName = "Type a file name for the export.";
inline constexpr const char* kExportNameHasSlash =
    "The file name may not contain \"/\". Choose the folder under \"Save in:\".";
inline constexpr const char* kExportNotCreated = "The export file could not be created:";

// One line: a double quote, the ticked values in box order joined by commas, a double
// quote, CR LF. "Contact", "Contact Phone" and "Mobile" are written in their full 20
// characters, every other value trimmed. `ticked[i]` belongs to box i; missing entries
// count as not ticked.
std::string tenantExportLine(const TenantRecord& r, const std::vector<bool>& ticked);
std::string propertyExportLine(const PropertyRecord& r, const std::vector<bool>& ticked);

// The export file in the folder. Refused (told) when the name is blank, is "." or "..",
// or holds a "/", so that the typed text cannot lead out of the chosen folder.
std::optional<std::filesystem::path> exportPath(const std::filesystem::path& folder,
                                                const std::string& fileName,
                                                Prompter& prompter);

// "&Export": creates the file (replacing one of the same name) with a line per record in
// record order: every tenant (TenantCount is recounted) or properties 1..PropertyCount.
// Returns the number of lines written; nothing when refused or the file could not be made.
std::optional<std::int32_t> exportRecords(Session& s, ExportSource source,
                                          const std::vector<bool>& ticked,
                                          const std::filesystem::path& folder,
                                          const std::string& fileName, Prompter& prompter);

}  // namespace rw
