#pragma once
// The income and expense reports of the "Transactions" screen: one block of fixed-width
// text built from the ledger or the expense register over a date range, with the names to
// set in bold, the titles the report chose and the month totals the chart draws.

#include "reports/register_lines.h"
#include "reports/report_choices.h"
#include "store/numbers.h"
#include "store/records.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace rw {

inline constexpr std::string_view kPropertyNameNotOnFile = "Property name not on file";

// A group name to set in bold, found in the text (a character range of `text`).
struct BoldName {
    std::size_t position = 0;  // bytes from the start of the text
    std::size_t length = 0;
    double points = 12;
    friend bool operator==(const BoldName&, const BoldName&) = default;
};

// One month of the chart: charges and receipts for income, costs for expenses.
struct MonthTotals {
    int year = 0;
    int month = 0;
    Cents charges;   // income: charge + tax; expenses: cost
    Cents receipts;  // income only
    friend bool operator==(const MonthTotals&, const MonthTotals&) = default;
};

struct TransactionsReport {
    std::string text;  // lines end in CR LF
    std::vector<BoldName> boldNames;
    // The labels of the last layout used: the screen's title and subtitle, the printed one.
    std::string title;                // "Income Report", "Expenses Report"
    std::string printSubtitle;        // "Report by Properties", ...
    std::string subtitle;             // "by Properties", ...
    std::vector<MonthTotals> months;  // every month of the range, in order
    // Expenses the report could not count (a cost that is not an amount, a date that is not
    // a date), one message each naming the record; the text ends with them too.
    std::vector<std::string> damaged;
};

// What a report is built from: the files' records in file order and the settings' words.
struct ReportSources {
    std::vector<RegisterLine> properties;
    std::vector<RegisterLine> tenants;
    std::vector<ExpenseLine> expenses;
    std::string moneySymbol;  // trimmed
    std::string taxName;      // trimmed
    DateOrder order = DateOrder::MonthFirst;
};

// The ledger is read from `ledgerFile` in one pass (a missing file is an empty ledger).
// A balance brought forward by the archive ("Prev. Balance B/Fwd.") is never income.
TransactionsReport buildTransactionsReport(const ReportChoices& choices,
                                           const ReportSources& sources,
                                           const std::filesystem::path& ledgerFile);
// The same over several files read one after the other as one ledger (the archive, then
// History.dat).
TransactionsReport buildTransactionsReport(const ReportChoices& choices,
                                           const ReportSources& sources,
                                           std::span<const std::filesystem::path> ledgerFiles);

// The report of a data folder: its files read, the report built and, when
// `writeWorkingList`, "DescTotals.lst" written for the layouts that keep it (the expense
// totals by description and by property). The command line leaves the folder as it is.
// The income report reads the archive "history.old" before History.dat, so that archiving
// changes no period's figures.
TransactionsReport runTransactionsReport(const std::filesystem::path& folder,
                                         const ReportChoices& choices, bool writeWorkingList);

// Reads the settings of a data folder and those of its properties, tenants and expenses
// that the chosen report shows.
ReportSources readReportSources(const std::filesystem::path& folder, const ReportChoices& choices);

// The lines of "DescTotals.lst" for an expense report: for every expense code, every
// expense in range with that code ("code","property code as stored",amount).
std::vector<std::string> descTotalsLines(const ReportChoices& choices,
                                         const ReportSources& sources);

}  // namespace rw
