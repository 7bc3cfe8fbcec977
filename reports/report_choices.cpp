/*
 * Reads the report screen's key=value choice lines into a ReportChoices and writes choices back
 * into the same lines. readReportChoices takes the default start date from the ledger's first
 * record, then hands the file's lines to parseReportChoices. writeReportChoices reads the current
 * lines, lets choicesWritten replace only the lines whose keys it knows, and writes them all back.
 * The parser also keeps type and grouping consistent: income is never grouped by description and
 * expenses never by tenant, and both fall back to property.
 */
#include "reports/report_choices.h"

#include "store/data_files.h"
#include "store/file_names.h"
#include "store/record_file.h"
#include "store/records.h"
#include "store/text.h"
#include "store/text_file.h"

namespace rw {

namespace {

bool startsWith(std::string_view s, std::string_view prefix) { return s.starts_with(prefix); }

// Property is returned after the switch, so a value outside the listed cases also gives "Property"
// instead of running off the end.
std::string_view byWord(ReportBy by)
{
    switch (by) {
    case ReportBy::Tenant: return "Tenant";
    case ReportBy::Description: return "Description";
    case ReportBy::Property: break;
    }
    return "Property";
}

// Every type other than Expenses, Ledger included, is written as "Income".
std::string_view typeWord(ReportType type)
{
    return type == ReportType::Expenses ? "Expenses" : "Income";
}

}  // namespace

ReportChoices parseReportChoices(const std::vector<std::string>& lines, DateOrder order,
                                 const Date& defaultStart, const Date& today)
{
    ReportChoices c;
    c.start = defaultStart;
    c.end = today;
    // keyLength counts the key with its '=' ("DateStart=" is 10, "DateEnd=" is 8). Text after it
    // that does not parse as a date in `order`, whether short, blank or damaged, gives the
    // fallback.
    const auto dateAfter = [order](std::string_view line, std::size_t keyLength, Date fallback) {
        return parseDate(midCut(line, keyLength + 1, 10), order).value_or(fallback);
    };
    for (const std::string& raw : lines) {
        // Lines are trimmed first, so indented keys still match.
        const std::string line = trim(raw);
        if (startsWith(line, "DateStart="))
            c.start = dateAfter(line, 10, defaultStart);
        else if (startsWith(line, "DateEnd="))
            c.end = dateAfter(line, 8, today);
        else if (startsWith(line, "IncludeCharges="))
            c.charges = startsWith(line, "IncludeCharges=yes");
        else if (startsWith(line, "IncludeReceipts="))
            c.receipts = startsWith(line, "IncludeReceipts=yes");
        else if (startsWith(line, "Totals="))
            c.totalsOnly = startsWith(line, "Totals=yes");
        else if (startsWith(line, "LastReportType=")) {
            // The type comes from the line's end; any other word, "Ledger" included, leaves the
            // type unchanged. A grouping read earlier is corrected here, and an
            // income-by-description request is remembered for the subtitle.
            if (line.ends_with("Income")) {
                c.type = ReportType::Income;
                if (c.by == ReportBy::Description) {
                    c.by = ReportBy::Property;
                    c.incomeByDescriptionAsked = true;
                }
            } else if (line.ends_with("Expenses")) {
                // Expenses has no tenant grouping, so an earlier Tenant becomes Property.
                c.type = ReportType::Expenses;
                if (c.by == ReportBy::Tenant)
                    c.by = ReportBy::Property;
            }
        }
        // Only lines Ok does not rewrite may set the grouping: a damaged date or type line
        // ending in a grouping word would otherwise choose it once and lose it on saving.
        else if (line.ends_with("operty"))
            c.by = ReportBy::Property;
        else if (line.ends_with("Tenant"))
            c.by = ReportBy::Tenant;
        else if (line.ends_with("iption"))
            c.by = ReportBy::Description;
    }
    // A grouping line after the type line can still ask for what the type does not offer.
    if (c.type == ReportType::Income && c.by == ReportBy::Description) {
        // For example, "LastReportType=Income" followed by "LastReportBy=Description" ends with by
        // Property and incomeByDescriptionAsked set, the same result as the reverse order.
        c.by = ReportBy::Property;
        c.incomeByDescriptionAsked = true;
    }
    if (c.type == ReportType::Expenses && c.by == ReportBy::Tenant)
        c.by = ReportBy::Property;
    return c;
}

ReportChoices readReportChoices(const std::filesystem::path& folder, DateOrder order,
                                const Date& today)
{
    // A missing or empty history file, or a first date that does not parse, leaves today as the
    // default start.
    Date firstDate = today;
    if (fileExists(folder, files::kHistory)) {
        if (auto first = TypedFile<HistoryRecord>(folder, files::kHistory).read(1)) {
            if (auto d = parseDate(first->EntryDate, order))
                firstDate = *d;
        }
    }
    // A missing file gives no lines, so the range runs from the ledger's first date to today, with
    // charges, receipts and totals all off.
    const auto lines = readLines(resolveFile(folder, files::kRprtdata));
    return parseReportChoices(lines.value_or(std::vector<std::string>{}), order, firstDate, today);
}

std::vector<std::string> choicesWritten(const std::vector<std::string>& lines,
                                        const ReportChoices& choices, DateOrder order,
                                        std::string_view systemPattern)
{
    const auto yesNo = [](bool on) { return std::string(on ? "yes" : "no"); };
    std::vector<std::string> out;
    out.reserve(lines.size());
    // Only lines already in the file are rewritten. A key absent from the file is not added, so a
    // file without "Totals=" never stores totalsOnly. Unknown lines are kept raw, untrimmed.
    for (const std::string& raw : lines) {
        const std::string line = trim(raw);
        if (startsWith(line, "DateStart="))
            out.push_back("DateStart=" + formatDataDate(choices.start, order, systemPattern));
        else if (startsWith(line, "DateEnd="))
            out.push_back("DateEnd=" + formatDataDate(choices.end, order, systemPattern));
        else if (startsWith(line, "IncludeCharges="))
            out.push_back("IncludeCharges=" + yesNo(choices.charges));
        else if (startsWith(line, "IncludeReceipts="))
            out.push_back("IncludeReceipts=" + yesNo(choices.receipts));
        else if (startsWith(line, "Totals="))
            out.push_back("Totals=" + yesNo(choices.totalsOnly));
        else if (startsWith(line, "LastReportType="))
            out.push_back("LastReportType=" + std::string(typeWord(choices.type)));
        else if (startsWith(line, "LastReportBy="))
            out.push_back("LastReportBy=" + std::string(byWord(choices.by)));
        else
            out.push_back(raw);
    }
    return out;
}

void writeReportChoices(const std::filesystem::path& folder, const ReportChoices& choices,
                        DateOrder order, std::string_view systemPattern)
{
    // The one resolved path is both read and written, so every line other than the choices
    // survives the rewrite.
    const auto path = resolveFile(folder, files::kRprtdata);
    const auto lines = readLines(path);
    writeLines(path, choicesWritten(lines.value_or(std::vector<std::string>{}), choices, order,
                                    systemPattern));
}

}  // namespace rw
