#pragma once
// Many receipts from one CSV file (a month of bank payments, say): a header row naming the
// columns "date", "property" and "amount", and "reference" when wanted, in any order and
// any letter case, other columns ignored; fields separated by commas or semicolons, quoted
// with double quotes where they hold one ("" inside a quoted field is a quote). Every row is
// checked before anything is posted: one bad row refuses the whole file.

#include "receipts/import_log.h"
#include "store/dates.h"
#include "store/partial_tail.h"
#include "store/records.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace rw {

struct ImportedReceipt {
    int row = 0;  // row of the file, the header being row 1
    Date date;
    std::string property;  // trimmed code
    double amount = 0;
    std::string reference;
};

struct ReceiptImport {
    std::vector<ImportedReceipt> receipts;
    // The first fault: "row 4: ..." or a fault of the header; nothing when every row is sound.
    std::optional<std::string> error;
};

// Reads and checks the file's text: a date in `order` from the year 2000 on, a property code
// among `codes` (trimmed), an amount that is a number above 0. Blank rows are skipped.
ReceiptImport readReceiptCsv(std::string_view text, DateOrder order,
                             const std::set<std::string, std::less<>>& codes);

// The trimmed codes of every property in Property.dat.
std::set<std::string, std::less<>> propertyCodes(const std::filesystem::path& folder);

// The receipt entries of checked rows, in file order: one each, no late fee, dated with
// `formatDate`. Posted together through postImportedReceipts.
std::vector<HistoryRecord> importedEntries(
    const std::filesystem::path& folder, const std::vector<ImportedReceipt>& receipts,
    const std::function<std::string(const Date&)>& formatDate);

// The rows the import log keeps of checked rows: the amount as the ledger's Single holds it.
std::vector<ImportRow> importRows(const std::vector<ImportedReceipt>& receipts);

// Appends the entries to History.dat and the import's lines to the import log, both under
// one journal: either both are there afterwards or neither. Nothing for no entries. A
// failure throws StoreError, with nothing posted. A part of an entry at the ledger's end is
// first kept in a file of its own, told through `tell`.
void postImportedReceipts(const std::filesystem::path& folder,
                          const std::vector<HistoryRecord>& entries, const ImportHeader& header,
                          const std::vector<ImportRow>& rows, const Notice& tell = {});

}  // namespace rw
