#pragma once
// Export to text: every tenant or every property as one line of a text file, with the
// fields the user ticked, for mail merge and spreadsheets; or the ledger's entries as CSV. Two
// forms: the quoted line per record that other programs read (the default), and CSV, which a
// spreadsheet splits into columns. Reads Tenant.dat and Property.dat itself. Refusals, the question
// before replacing a file and a file that cannot be written go through the Prompter and are
// reported in the return value; nothing else is shown. A record file that cannot be read
// throws StoreError, before anything is written.

#include "ledger/ledger_book.h"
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

enum class ExportSource { Tenants, Properties, Ledger };
enum class ExportFormat {
    QuotedLines,  // a double quote, the values joined by commas, a double quote (Windows-1252)
    Csv,          // a header row, every value quoted with quotes doubled (UTF-8)
};

// The tick boxes of each kind, in export order.
inline constexpr std::array<const char*, 11> kTenantExportBoxes = {
    "Tenant Code", "Tenant Name", "Address 1", "Address2",      "Suburb", "Zip Code",
    "Phone",       "Fax",         "Contact",   "Contact Phone", "Mobile"};
inline constexpr std::array<const char*, 4> kPropertyExportBoxes = {
    "Property Code", "Property Description", "Address 1", "Suburb"};

inline constexpr const char* kTenantExportFile = "Tenant.txt";
inline constexpr const char* kPropertyExportFile = "Property.txt";
inline constexpr const char* kQuotedLinesExtension = ".txt";
inline constexpr const char* kCsvExtension = ".csv";
// Session::ExportKind of each source.
inline constexpr const char* kTenantExportKind = "TenantDat";
inline constexpr const char* kPropertyExportKind = "PropertyDat";

inline constexpr const char* kNothingTicked = "Nothing to export: tick at least one of the boxes.";
inline constexpr const char* kNoExportFileName = "Type a file name for the export.";
inline constexpr const char* kExportNameHasSlash =
    "The file name may not contain \"/\". Choose the folder under \"Save in:\".";
inline constexpr const char* kExportNotCreated = "The export file could not be created:";
inline constexpr const char* kExportTitle = "Export Info";

// The refusal of a name that is one of the program's data files in the data folder.
std::string exportIsDataFileMessage(const std::string& fileName);
// The question before an existing file is replaced (Yes/No, No by default).
std::string replaceExportQuestion(const std::string& fileName);

// One line: a double quote, the ticked values in box order joined by commas, a double
// quote, CR LF. "Contact", "Contact Phone" and "Mobile" are written in their full 20
// characters, every other value trimmed. `ticked[i]` belongs to box i; missing entries
// count as not ticked.
std::string tenantExportLine(const TenantRecord& r, const std::vector<bool>& ticked);
std::string propertyExportLine(const PropertyRecord& r, const std::vector<bool>& ticked);

// CSV rows (CR LF ended, UTF-8): the captions of the ticked boxes, and the ticked values of
// a record, every value trimmed and between double quotes, a double quote in it doubled.
std::string csvHeader(ExportSource source, const std::vector<bool>& ticked);
std::string tenantCsvRow(const TenantRecord& r, const std::vector<bool>& ticked);
std::string propertyCsvRow(const PropertyRecord& r, const std::vector<bool>& ticked);

// The file name the screen offers: "Tenant.txt" or "Property.txt", ".csv" for CSV; the
// ledger is CSV only: "History.csv".
std::string defaultExportFileName(ExportSource source, ExportFormat format);
// The typed name with its ".txt" or ".csv" ending (any case) changed to the format's;
// any other name is kept as it is.
std::string withExportExtension(const std::string& fileName, ExportFormat format);

// One of the program's own files (the data files and the folder's lock), any letter case.
bool isProgramFileName(const std::string& fileName);

// The export file in the folder. Refused (told) when the name is blank, is "." or "..",
// or holds a "/", so that the typed text cannot lead out of the chosen folder, and when
// the folder is the data folder and the name is one of the program's own files.
std::optional<std::filesystem::path> exportPath(const std::filesystem::path& folder,
                                                const std::string& fileName,
                                                const std::filesystem::path& dataFolder,
                                                Prompter& prompter);

// "&Export": creates the file with a line per record in record order: every tenant
// (TenantCount is recounted) or properties 1..PropertyCount; CSV adds a header row first.
// An existing file is replaced only after a Yes to replaceExportQuestion. Returns the
// number of records written; nothing when refused, not replaced or the file could not be
// made. The ledger takes no boxes and exports every entry (exportLedgerEntries, no filter).
std::optional<std::int32_t> exportRecords(Session& s, ExportSource source,
                                          const std::vector<bool>& ticked,
                                          const std::filesystem::path& folder,
                                          const std::string& fileName, Prompter& prompter,
                                          ExportFormat format = ExportFormat::QuotedLines);

// The ledger's entries that the ledger viewer lists under `filter`, as CSV (exportLedgerCsv),
// with the refusals, the question before replacing and the report of a failed write of
// exportRecords. Returns the number of entries written.
std::optional<std::int32_t> exportLedgerEntries(Session& s, const LedgerFilter& filter,
                                                const std::filesystem::path& folder,
                                                const std::string& fileName, Prompter& prompter);

}  // namespace rw
