/*
 * Runs the status and report subcommands, which only read the data and either write text to
 * standard output or print a PDF. Each one parses its words first and gives status 2 on any
 * mistake. It starts an offscreen QGuiApplication only when --pdf is given, then opens the folder
 * for reading. The status command builds the status rows. The report command parses its dates in
 * the data's order and runs the transactions report. printToPdf wraps the drawing between opening
 * and closing the PDF output. The report command returns 4 instead of 0 when some records could
 * not be counted.
 */
#include "app/batch_reports.h"

#include "app/batch_folder.h"
#include "platform/qt_clock.h"
#include "platform/qt_print_document.h"
#include "reports/report_print.h"
#include "reports/status_report.h"
#include "reports/transactions_report.h"
#include "store/session.h"

#include <QGuiApplication>

#include <iostream>
#include <optional>

namespace rw {

namespace {

constexpr const char* kStatusUsage =
    "  rentwick-batch status [--unpaid] [--pdf FILE]\n"
    "      Writes the ledger status report to standard output: every property with its\n"
    "      tenant and balance, and the total; --unpaid keeps only those that owe. With\n"
    "      --pdf the report is printed into FILE as the status screen prints it.\n";
constexpr const char* kReportUsage =
    "  rentwick-batch report income|expenses --by property|tenant|description --from D --to D\n"
    "                        [--charges] [--receipts] [--totals-only] [--pdf FILE]\n"
    "      Writes the income or expense report of the period (both ends included, dates in\n"
    "      the data's order) to standard output, as the Transactions screen builds it;\n"
    "      with --pdf it is printed into FILE instead. Income is reported by property or\n"
    "      tenant and needs --charges and/or --receipts; expenses by property or\n"
    "      description. The screen's saved choices are not changed. An expense whose cost is\n"
    "      not an amount or whose date is not a date is named on standard error and left\n"
    "      out of the totals; the report is still written, with exit status 4.\n";
constexpr const char* kNotes =
    "\n"
    "Runs on the data in the current folder, refused while the program has it open. When\n"
    "password protection is on, the Level 1 password is read from standard input. A PDF is\n"
    "written under a temporary name beside it and takes its name only when complete.\n"
    "Exit status: 0 done, 1 failed (the reason on standard error; a wrong password too),\n"
    "2 wrong usage.\n";

// Help is recognised only as the sole word.
bool wantsHelp(const std::vector<std::string>& args)
{
    return args.size() == 1 && (args[0] == "--help" || args[0] == "-h");
}

// Prints into a PDF file; the exit status.
template <class Draw>
int printToPdf(const std::string& file, Draw&& draw)
{
    PrinterChoice choice;
    choice.pdfFile = file;
    QtPrintDocument pdf(choice);
    // openOutput and closeOutput each give a reason only on failure; drawing happens between them,
    // and the confirmation goes to standard output only after the close succeeded.
    if (auto why = pdf.openOutput())
        return batchFail("the PDF file \"" + file + "\" cannot be written: " + *why);
    draw(pdf);
    if (auto why = pdf.closeOutput())
        return batchFail("the PDF file \"" + file + "\" was not written: " + *why);
    std::cout << "Printed to " << file << "\n";
    return 0;
}

// The application lives in the caller's optional, declared before the try, so it outlives every
// print document made in the try block; a platform already chosen in the environment is kept.
void startGuiless(int argc, char* argv[], std::optional<QGuiApplication>& app)
{
    // Printing needs fonts and a paint device, not a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    app.emplace(argc, argv);
}

// `from` and `to` stay text here because the date order is known only after the folder's settings
// are read; `pdf` is set only by --pdf.
struct ReportOptions {
    ReportChoices choices;
    std::string from, to;
    std::optional<std::string> pdf;
};

// Any usage mistake yields nothing. For example, "expenses --by tenant" is refused because tenant
// is for income only, and "income --by property --from A --to B" is refused because it has neither
// --charges nor --receipts.
std::optional<ReportOptions> parseReport(const std::vector<std::string>& args)
{
    if (args.empty() || (args[0] != "income" && args[0] != "expenses"))
        return std::nullopt;
    ReportOptions o;
    o.choices.type = args[0] == "income" ? ReportType::Income : ReportType::Expenses;
    std::optional<std::string> by;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--charges") {
            o.choices.charges = true;
        } else if (a == "--receipts") {
            o.choices.receipts = true;
        } else if (a == "--totals-only") {
            o.choices.totalsOnly = true;
        } else if ((a == "--by" || a == "--from" || a == "--to" || a == "--pdf") &&
                   i + 1 < args.size()) {
            const std::string& v = args[++i];
            if (a == "--by")
                by = v;
            else if (a == "--pdf")
                o.pdf = v;
            else if (a == "--from")
                o.from = v;
            else
                o.to = v;
        } else {
            return std::nullopt;
        }
    }
    // --by, --from and --to are all required, and "--pdf" followed by an empty word is refused.
    if (!by || o.from.empty() || o.to.empty() || (o.pdf && o.pdf->empty()))
        return std::nullopt;
    const bool income = o.choices.type == ReportType::Income;
    if (*by == "property")
        o.choices.by = ReportBy::Property;
    else if (*by == "tenant" && income)
        o.choices.by = ReportBy::Tenant;
    else if (*by == "description" && !income)
        o.choices.by = ReportBy::Description;
    else
        return std::nullopt;
    if (income && !o.choices.charges && !o.choices.receipts)
        return std::nullopt;
    if (!income && (o.choices.charges || o.choices.receipts))
        return std::nullopt;
    return o;
}

// The report's lines as a terminal shows them.
void writeText(const std::string& text)
{
    // Drops every '\r' by writing the pieces between them, so "a\r\nb" comes out as "a\nb".
    std::string_view rest = text;
    for (std::size_t cr; (cr = rest.find('\r')) != std::string_view::npos;
         rest.remove_prefix(cr + 1))
        std::cout.write(rest.data(), static_cast<std::streamsize>(cr));
    std::cout.write(rest.data(), static_cast<std::streamsize>(rest.size()));
}

}  // namespace

int batchStatus(int argc, char* argv[], const std::vector<std::string>& args)
{
    if (wantsHelp(args)) {
        std::cout << "Usage:\n" << kStatusUsage << kNotes;
        return 0;
    }
    bool unpaid = false;
    std::optional<std::string> pdf;
    // --pdf must be followed by a non-empty word, otherwise the whole command is a usage error.
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--unpaid") {
            unpaid = true;
        } else if (args[i] == "--pdf" && i + 1 < args.size() && !args[i + 1].empty()) {
            pdf = args[++i];
        } else {
            std::cerr << "Usage:\n" << kStatusUsage;
            return 2;
        }
    }
    std::optional<QGuiApplication> app;
    if (pdf)
        startGuiless(argc, argv, app);
    try {
        int refused = 1;
        const auto opened = openBatchFolder(refused, FolderUse::Read);
        if (!opened)
            return refused;
        const auto rows = statusRows(opened->folder);
        // A ledger with no properties is a failure, not an empty listing.
        if (rows.empty())
            return batchFail(std::string(kNoPropertiesRecorded));
        if (pdf) {
            // Today's date is used only on the printed page; the text listing does not show it.
            const Date today = SystemClock().today();
            return printToPdf(*pdf, [&](PrintDocument& doc) {
                printStatusReport(doc, rows, unpaid, opened->settings.HeadingLine1, today);
            });
        }
        // The text path applies the same --unpaid filter through statusListing.
        for (const StatusLine& line : statusListing(rows, unpaid).lines)
            std::cout << line.text << "\n";
        return 0;
    } catch (const std::exception& e) {
        return batchFail(e.what());
    }
}

int batchReport(int argc, char* argv[], const std::vector<std::string>& args)
{
    if (wantsHelp(args)) {
        std::cout << "Usage:\n" << kReportUsage << kNotes;
        return 0;
    }
    // Not const: the period's start and end are filled in after the folder opens.
    auto options = parseReport(args);
    if (!options) {
        std::cerr << "Usage:\n" << kReportUsage;
        return 2;
    }
    std::optional<QGuiApplication> app;
    if (options->pdf)
        startGuiless(argc, argv, app);
    try {
        int refused = 1;
        const auto opened = openBatchFolder(refused, FolderUse::Read);
        if (!opened)
            return refused;
        const std::filesystem::path& folder = opened->folder;
        const DateOrder order = settingsDateOrder(opened->settings.DateFormat);
        const auto from = parseDate(options->from, order);
        const auto to = parseDate(options->to, order);
        // The message names the first bad date: when both fail, `from` is empty, so the --from
        // text is quoted.
        if (!from || !to)
            return batchFail(
                "\"" + (from ? options->to : options->from) + "\" is not a date in the order " +
                    (order == DateOrder::DayFirst ? "day/month/year" : "month/day/year"),
                2);
        options->choices.start = *from;
        options->choices.end = *to;
        const TransactionsReport report = runTransactionsReport(folder, options->choices, false);
        for (const std::string& message : report.damaged)
            std::cerr << message << "\n";
        // As print-bills: done, but some records could not be counted.
        const int done = report.damaged.empty() ? 0 : 4;
        if (options->pdf) {
            const int printed = printToPdf(*options->pdf, [&](PrintDocument& doc) {
                printTransactionsReport(
                    doc, report, options->choices.type,
                    {opened->settings.HeadingLine1, options->from, options->to});
            });
            // A PDF failure's status takes precedence over 4; a printed report keeps 4 when
            // records were damaged.
            return printed == 0 ? done : printed;
        }
        // Without --pdf the report text goes to standard output with its carriage returns removed.
        writeText(report.text);
        return done;
    } catch (const std::exception& e) {
        return batchFail(e.what());
    }
}

}  // namespace rw
