#pragma once
// The ledger status report: each property's balance with its tenant, for all properties or
// those that owe, and a late fee put into a property's free one-time charge.

#include "platform/print_document.h"
#include "store/dates.h"
#include "store/numbers.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rw {

inline constexpr std::string_view kNoPropertiesRecorded = "No Properties recorded...";
inline constexpr std::string_view kDataSentToPrinter = "Data Sent to Printer !";
inline constexpr std::string_view kChargesLimitExceeded =
    "One Time Charges limit Exceeded. Late Fee not Entered.";
inline constexpr std::string_view kChargesLimitTitle = "Charges limit Exceeded";
inline constexpr std::string_view kLateFeeDescription = "Late Fee";

// One property of the report.
struct StatusRow {
    std::int32_t record = 0;    // its number in "Property.dat"
    std::string tenantCode;     // the property's tenant code as stored (trimmed on the right)
    std::string tenantName;     // trimmed; blank without such a tenant
    std::string propertyCode;   // the property's own code as stored
    std::string propertyName;   // as stored, trimmed on the right
    std::string lastEntryCode;  // the code of its last ledger entry, 10 wide; blank without
    bool hasEntries = false;
    Cents balance;
};

// Every property in file order with its balance, from one pass over the ledger.
std::vector<StatusRow> statusRows(
    const std::filesystem::path& folder,
    const std::function<void(std::int32_t, std::int32_t)>& progress = {});

// The name a line shows: the tenant's, or the property's own when no tenant is found (a
// vacant property), so that no line stands without a name.
std::string statusRowName(const StatusRow& row);

// A listed property counts when it owes (balance above zero) or when all are asked for.
bool statusRowListed(const StatusRow& row, bool unpaidOnly);

// A line of the screen's list; `record` is 0 for the two total lines.
struct StatusLine {
    std::string text;
    std::int32_t record = 0;
};
struct StatusListing {
    std::vector<StatusLine> lines;
    Cents total;
};
StatusListing statusListing(const std::vector<StatusRow>& rows, bool unpaidOnly);

// The printed report, the business name and date at its head.
void printStatusReport(PrintDocument& doc, const std::vector<StatusRow>& rows, bool unpaidOnly,
                       std::string_view businessName, const Date& today);

enum class LateFeeOutcome {
    Applied,
    NoFreeSlot,
    NotAnAmount,
    NotKept,  // a Single cannot keep the amount to the cent (amountNotKeptMessage)
    NotATaxRate,
    NoSuchProperty
};
struct LateFeeResult {
    LateFeeOutcome outcome = LateFeeOutcome::NoSuchProperty;
    int slot = 0;  // the one-time charge slot written (4-6)
};
// Writes "Late Fee" with the amount and tax rate into the first one-time charge slot of the
// property whose amount is 0. The amount must be a number above zero; a blank tax rate is 0.
// Nothing is written unless the outcome is Applied. Errors throw StoreError.
LateFeeResult applyLateFee(const std::filesystem::path& folder, std::int32_t record,
                           std::string_view amount, std::string_view taxPercent);

}  // namespace rw
