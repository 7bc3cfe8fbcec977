#pragma once
// The report screen's choices, kept in "Rprtdata.lst" between uses: the screen reads them
// when it opens and its Ok writes them back, every other line of the file kept as it is.

#include "store/dates.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace rw {

enum class ReportType { Income, Expenses, Ledger };
enum class ReportBy { Property, Tenant, Description };

struct ReportChoices {
    ReportType type = ReportType::Income;
    ReportBy by = ReportBy::Property;
    bool charges = false;
    bool receipts = false;
    bool totalsOnly = false;
    Date start;
    Date end;
    // An income report asked for by description is shown by property: the screen's subtitle
    // then says "by Description" until a report runs.
    bool incomeByDescriptionAsked = false;
    friend bool operator==(const ReportChoices&, const ReportChoices&) = default;
};

// The choices of the file's lines, each line trimmed and its key matched case-sensitively
// on its leading characters, in file order: a later line overrides an earlier one. A date
// that is not a date in `order` (or a missing key) falls back to `defaultStart` or `today`.
ReportChoices parseReportChoices(const std::vector<std::string>& lines, DateOrder order,
                                 const Date& defaultStart, const Date& today);

// Reads "Rprtdata.lst" (missing: no lines); the default start is the ledger's first
// entry's date (today without a readable one). Errors throw StoreError.
ReportChoices readReportChoices(const std::filesystem::path& folder, DateOrder order,
                                const Date& today);

// The file's lines with the choices written into their keys' lines; every other line kept.
// Dates are written in the data's order (`systemPattern` as for every stored date).
std::vector<std::string> choicesWritten(const std::vector<std::string>& lines,
                                        const ReportChoices& choices, DateOrder order,
                                        std::string_view systemPattern);
// Rewrites "Rprtdata.lst" with the choices (through a temporary file renamed over it).
void writeReportChoices(const std::filesystem::path& folder, const ReportChoices& choices,
                        DateOrder order, std::string_view systemPattern);

}  // namespace rw
