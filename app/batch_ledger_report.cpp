/*
 * Implements "rentwick-batch ledger-report". It parses the words into ReportOptions and opens the
 * current folder for reading only. It checks --from and --to in the data's date order, lists the
 * history file through listLedgerFile with the property and period filter, and prints that listing
 * into a PDF through printLedgerReport. A QGuiApplication on the offscreen platform exists before
 * any printing. Exit status is 0, 1 or 2 as the notes text says.
 */
#include "app/batch_ledger_report.h"

#include "app/batch_folder.h"
#include "ledger/ledger_print.h"
#include "platform/qt_clock.h"
#include "platform/qt_print_document.h"
#include "store/data_files.h"
#include "store/record_file.h"
#include "store/session.h"
#include "store/settings.h"
#include "store/text.h"

#include <QGuiApplication>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>

namespace rw {

namespace {

constexpr const char* kLedgerReportUsage =
    "  rentwick-batch ledger-report --pdf FILE [--property CODE] [--from D] [--to D]\n"
    "      Prints the ledger report into a PDF file, as the ledger screen's \"Print Report\"\n"
    "      does: the entries of one property (default all) and, with --from and/or --to,\n"
    "      only those dated in that period (both ends included; a missing end is the\n"
    "      earliest entry date or today). Dates are in the data's date order.\n";
constexpr const char* kLedgerReportNotes =
    "\n"
    "Runs on the data in the current folder, refused while the program has it open. When\n"
    "password protection is on, the Level 1 password is read from standard input. The PDF\n"
    "is written under a temporary name beside it and takes its name only when complete.\n"
    "Exit status: 0 done, 1 failed (the reason on standard error; a wrong password too),\n"
    "2 wrong usage.\n";

struct ReportOptions {
    std::string pdf;
    // Without --property the report covers every property.
    std::string property = std::string(kAllProperties);
    std::optional<std::string> from;
    std::optional<std::string> to;
};

std::optional<ReportOptions> parseReport(const std::vector<std::string>& args)
{
    ReportOptions o;
    bool pdf = false;
    // Every option takes a value, so each name consumes the next word. A trailing name without
    // one, or any unknown name, refuses the whole line. A repeated option keeps its last value.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (i + 1 >= args.size())
            return std::nullopt;
        const std::string& v = args[++i];
        if (a == "--pdf") {
            o.pdf = v;
            pdf = true;
        } else if (a == "--property") {
            // A blank or all-space code falls back to all properties; any other code is kept
            // trimmed.
            o.property = trim(v).empty() ? std::string(kAllProperties) : trim(v);
        } else if (a == "--from") {
            o.from = v;
        } else if (a == "--to") {
            o.to = v;
        } else {
            return std::nullopt;
        }
    }
    // --pdf is the one required option, and its value must not be empty.
    if (!pdf || o.pdf.empty())
        return std::nullopt;
    return o;
}

std::string orderWords(DateOrder order)
{
    return order == DateOrder::DayFirst ? "day/month/year" : "month/day/year";
}

}  // namespace

int batchLedgerReport(int argc, char* argv[], const std::vector<std::string>& args)
{
    // Help is recognised only as the sole word, so "--pdf x --help" is wrong usage.
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << "Usage:\n" << kLedgerReportUsage << kLedgerReportNotes;
        return 0;
    }
    const auto options = parseReport(args);
    if (!options) {
        std::cerr << "Usage:\n" << kLedgerReportUsage;
        return 2;
    }
    // A platform the caller has set is kept; otherwise offscreen lets the command run without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    try {
        int refused = 1;
        // FolderUse::Read, so a folder that cannot be written is still accepted for this read-only
        // report.
        const auto opened = openBatchFolder(refused, FolderUse::Read);
        if (!opened)
            return refused;
        const std::filesystem::path& folder = opened->folder;
        const LandlordRecord& settings = opened->settings;
        const DateOrder order = settingsDateOrder(settings.DateFormat);
        const auto readDate = [order](const std::optional<std::string>& text) {
            return text ? parseDate(*text, order) : std::nullopt;
        };
        // Both given dates are checked before anything is listed; a bad one exits 2 and names the
        // order expected.
        for (const auto* text : {&options->from, &options->to})
            if (*text && !readDate(*text))
                return batchFail(
                    "\"" + **text + "\" is not a date in the order " + orderWords(order), 2);

        SystemClock clock;
        const Date today = clock.today();
        const auto ledger = RecordFile(folder, files::kHistory, HistoryRecord::kLength).path();
        // The earliest date the screen offers as the period's start: today or earlier.
        Date earliest = today;
        // Only when --from is missing, a first unfiltered listing finds the earliest entry date.
        // The period then starts there if that is before today, else today.
        if (!options->from) {
            const LedgerListing all =
                listLedgerFile(ledger, LedgerFilter{}, order, LedgerLineStyle::Ledger);
            if (all.earliest && dateKey(*all.earliest) < dateKey(earliest))
                earliest = *all.earliest;
        }
        LedgerFilter filter;
        filter.property = options->property;
        // The dates are always built, since the printed report receives them even when no period
        // was asked for.
        ReportDates dates{readDate(options->from).value_or(earliest),
                          readDate(options->to).value_or(today), order, clock.shortDatePattern()};
        // The listing is cut to the period only when at least one end was given; otherwise every
        // dated entry stays in.
        if (options->from || options->to) {
            filter.from = dates.from;
            filter.to = dates.to;
            filter.systemPattern = dates.systemPattern;
        }
        const LedgerListing listing =
            listLedgerFile(ledger, filter, order, LedgerLineStyle::Ledger);

        PrinterChoice choice;
        choice.pdfFile = options->pdf;
        QtPrintDocument pdf(choice);
        // openOutput returns a reason on failure, and then the command stops with status 1 before
        // anything is printed.
        if (auto why = pdf.openOutput())
            return batchFail("the PDF file \"" + options->pdf + "\" cannot be written: " + *why);
        printLedgerReport(pdf, settings, dates, listing);
        // Closing can still fail after printing, and that also exits 1.
        if (auto why = pdf.closeOutput())
            return batchFail("the PDF file \"" + options->pdf + "\" was not written: " + *why);
        // Only lines with a nonzero entry are counted in the closing message.
        const auto entries = std::count_if(listing.lines.begin(), listing.lines.end(),
                                           [](const LedgerLine& line) { return line.entry != 0; });
        std::cout << "Ledger report of " << entries << " entries printed to " << options->pdf
                  << "\n";
        return 0;
    } catch (const std::exception& e) {
        return batchFail(e.what());
    }
}

}  // namespace rw
