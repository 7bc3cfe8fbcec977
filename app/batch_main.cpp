// rentwick-batch: the billing runs for scheduled jobs and scripts, in the current folder
// like the program, under the same folder lock and password protection.

#include "app/batch_archive.h"
#include "app/batch_folder.h"
#include "app/batch_ledger_report.h"
#include "app/batch_receipt.h"
#include "app/batch_recover.h"
#include "app/batch_reminders.h"
#include "app/batch_reports.h"
#include "app/startup.h"
#include "billing/billing_run.h"
#include "platform/qt_clock.h"
#include "platform/qt_print_document.h"
#include "settings/passwords.h"
#include "store/folder_lock.h"
#include "store/session.h"
#include "store/settings.h"
#include "store/store_error.h"
#include "store/text.h"

#include <QGuiApplication>

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

// Printed to standard output for --help (exit 0) and to standard error for any line that cannot be
// parsed (exit 2).
constexpr const char* kUsage =
    "Usage:\n"
    "  rentwick-batch post-bills [--date D] [--period TEXT] [--again]\n"
    "      Posts the bill of every let property to the ledger, without printing.\n"
    "  rentwick-batch print-bills --pdf FILE [--post] [--date D] [--period TEXT] [--again]\n"
    "      Prints every bill into one PDF file, one invoice per page; with --post the\n"
    "      bills are posted to the ledger too. --again posts even when bills were already\n"
    "      posted in the month of the bill date.\n"
    "  rentwick-batch archive --through N\n"
    "      Moves ledger entries 1 to N into the archive (history.old); each property's\n"
    "      balance over them stays in the ledger as a \"Prev. Balance B/Fwd.\" entry.\n"
    "  rentwick-batch ledger-report --pdf FILE [--property CODE] [--from D] [--to D]\n"
    "      Prints the ledger report into a PDF file as the ledger screen prints it: the\n"
    "      entries of one property (default all) and, with --from and/or --to, only those\n"
    "      dated in that period (a missing end is the earliest entry date or today).\n"
    "  rentwick-batch receipt --property CODE --amount X [--date D] [--reference TEXT]\n"
    "                         [--paid-to TEXT] [--pdf FILE] [--refund]\n"
    "      Posts one receipt as the Receipts screen does with posting ticked (no late\n"
    "      fee); with --pdf its receipt is printed into FILE, with the balance after it.\n"
    "      A negative amount (a refund) is posted only with --refund.\n"
    "  rentwick-batch receipts --csv FILE [--dry-run] [--again]\n"
    "      Posts a receipt for every row of a CSV file whose header row names its columns\n"
    "      date, property, amount and, if wanted, reference (any order; other columns\n"
    "      ignored; comma or semicolon separated; quoted fields allowed). Every row is\n"
    "      checked first (a known property code, an amount above 0, a date in the data's\n"
    "      order): one bad row stops the import with its row number (the header is row 1)\n"
    "      and the reason, and nothing is posted. --dry-run lists what would be posted.\n"
    "      Rows an earlier import posted (Imports.log) refuse the import; --again posts\n"
    "      them anyway.\n"
    "  rentwick-batch reminders [--date D]\n"
    "      Prints the reminders due on that day (default today), one line each as the\n"
    "      main window lists them. Reads only.\n"
    "  rentwick-batch status [--unpaid] [--pdf FILE]\n"
    "      Writes the ledger status report (every property's tenant and balance, and the\n"
    "      total; --unpaid only those that owe) to standard output, or prints it to FILE.\n"
    "  rentwick-batch report income|expenses --by property|tenant|description --from D\n"
    "                        --to D [--charges] [--receipts] [--totals-only] [--pdf FILE]\n"
    "      Writes the income or expense report of the period to standard output, or\n"
    "      prints it to FILE, as the Transactions screen builds it (its saved choices\n"
    "      stay as they are). \"rentwick-batch report --help\" tells more.\n"
    "  rentwick-batch recover --discard-journal\n"
    "      For a folder refused because the record of an interrupted operation is damaged\n"
    "      or no longer matches the data: keeps that record beside the data and opens the\n"
    "      folder again, the data as they are. \"rentwick-batch recover --help\" tells more.\n"
    "\n"
    "Runs on the data in the current folder. --date is the bill date in the data's date\n"
    "order, whatever the system's: day/month/year when the data's date format is \"aus\",\n"
    "month/day/year otherwise (default today); the bills are dated in that order too.\n"
    "--period is the billing period printed on the bills (default the period the billing\n"
    "screen proposes). When password protection is on, the Level 1 password is read from\n"
    "standard input. The PDF file is written whole before any bill is posted: when it cannot\n"
    "be written, nothing is posted. A property with a charge that cannot be billed to the cent\n"
    "(an amount or tax rate that is not a number, or an amount no box keeps to the cent) gets\n"
    "no bill; the run goes on with the others and names it at the end.\n"
    "The folder is opened as Rentwick opens it: an interrupted operation is undone, data of\n"
    "an earlier release is upgraded first (said on standard error), and data too old to be\n"
    "upgraded is refused (exit status 3) and left as it was. A folder without Rentwick's\n"
    "data is refused (exit status 1) with nothing written in it.\n"
    "Exit status: 0 done, 1 failed (the reason on standard error), 2 wrong usage, 3 refused\n"
    "(bills already posted in the month of the bill date: add --again to post them once\n"
    "more; for archive, N outside the ledger's entries; for receipt and receipts, a\n"
    "receipt or a row that cannot be posted: nothing was posted), 4 done for post-bills and\n"
    "print-bills, but some properties were not billed (each named on standard error and in\n"
    "the closing words); for report expenses, some expenses were left out of the totals\n"
    "(each named on standard error and at the end of the report).\n";

// Holds only the options of post-bills and print-bills. The date and period stay raw text here,
// because the date order is known only after the folder is opened.
struct Options {
    std::string command;
    std::optional<std::string> date;
    std::optional<std::string> period;
    std::optional<std::string> pdf;
    bool post = false;
    bool again = false;
};

// Words may come in any order, but exactly one command word is allowed: a second command word
// falls to the refusing branch because command is already set. --date, --period and --pdf each
// take the next word, and a repeat overwrites the earlier value.
std::optional<Options> parse(const std::vector<std::string>& args)
{
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size())
                return std::nullopt;
            return args[++i];
        };
        if (a == "--date" || a == "--period" || a == "--pdf") {
            auto v = value();
            if (!v)
                return std::nullopt;
            (a == "--date" ? o.date : a == "--period" ? o.period : o.pdf) = *v;
        } else if (a == "--post") {
            o.post = true;
        } else if (a == "--again") {
            o.again = true;
        } else if (o.command.empty() && (a == "post-bills" || a == "print-bills")) {
            o.command = a;
        } else {
            return std::nullopt;
        }
    }
    // print-bills needs --pdf and post-bills must not have it: "print-bills" alone and "post-bills
    // --pdf x.pdf" are both refused.
    if (o.command.empty() || (o.command == "print-bills") != o.pdf.has_value())
        return std::nullopt;
    // post-bills always posts, so --post with it is refused.
    if (o.command == "post-bills" && o.post)
        return std::nullopt;
    return o;
}

}  // namespace

int main(int argc, char* argv[])
{
    // The program name is dropped; args[0] is the subcommand word.
    std::vector<std::string> args(argv + 1, argv + argc);
    // ledger-report, status and report are dispatched before the --help check, so "report --help"
    // reaches its own command. They receive argc and argv because they build their own
    // QGuiApplication.
    if (!args.empty() && args[0] == "ledger-report")
        return rw::batchLedgerReport(argc, argv, {args.begin() + 1, args.end()});
    if (!args.empty() && args[0] == "status")
        return rw::batchStatus(argc, argv, {args.begin() + 1, args.end()});
    if (!args.empty() && args[0] == "report")
        return rw::batchReport(argc, argv, {args.begin() + 1, args.end()});
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << kUsage;
        return 0;
    }
    // archive receives the whole line, its own word first, while reminders and recover get only
    // the words after theirs.
    if (!args.empty() && args[0] == "archive")
        return rw::batchArchive(args);
    if (!args.empty() && args[0] == "reminders")
        return rw::batchReminders({args.begin() + 1, args.end()});
    if (!args.empty() && args[0] == "recover")
        return rw::batchRecover({args.begin() + 1, args.end()});
    // receipt and receipts always fail parse, because their words are unknown to it; this flag
    // lets them past the usage check.
    const bool receipt = !args.empty() && (args[0] == "receipt" || args[0] == "receipts");
    const auto options = parse(args);
    if (!options && !receipt) {
        std::cerr << kUsage;
        return 2;
    }

    // Printing needs fonts and a paint device, not a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // They are dispatched only after the application exists, since both may print into a PDF.
    if (receipt)
        return args[0] == "receipt" ? rw::batchReceipt(args) : rw::batchReceipts(args);

    try {
        // Replaced by openBatchFolder with 3 or 1 when the folder is refused.
        int refused = 1;
        auto opened = rw::openBatchFolder(refused);
        if (!opened)
            return refused;
        const rw::LandlordRecord& settings = opened->settings;
        rw::Session& session = opened->session;

        rw::SystemClock clock;
        const rw::Date today = clock.today();
        // The date order comes from the session, so --date is read the same way whatever the
        // system's order is.
        const rw::DateOrder order = session.DateFormat;
        rw::BatchRun run;
        // post-bills posts without printing. print-bills prints every bill, and posts them too
        // only with --post.
        run.mode = options->command == "post-bills" ? rw::BillingMode::PostOnly
                                                    : rw::BillingMode::PrintAll;
        run.post = run.mode == rw::BillingMode::PostOnly || options->post;
        run.today = today;
        run.periodCommencing =
            options->period ? *options->period : rw::defaultPeriodText(settings.ChargedBy, today);
        rw::Date billDay = today;
        if (options->date) {
            // A date that does not parse in the data's order exits 2 and names the order expected.
            const auto d = rw::parseDate(*options->date, order);
            if (!d)
                return rw::batchFail(
                    "--date \"" + *options->date + "\" is not a date in the order " +
                        (order == rw::DateOrder::DayFirst ? "day/month/year" : "month/day/year"),
                    2);
            billDay = *d;
        }
        // Written in the data's order: the system's may be the other one.
        run.billDate = rw::formatDataDate(billDay, order, clock.shortDatePattern());
        // One read of the ledger answers the question and serves the run.
        rw::LedgerIndex ledger = rw::LedgerIndex::read(session.folder);
        // The check runs only when the run will post and --again is absent. It comes before the
        // PDF is set up, so a refusal writes nothing and exits 3.
        if (run.post && !options->again && ledger.billMarkedInMonthOf(billDay, order))
            // The screen asks "Post again?"; a script cannot answer, so it is told how to.
            return rw::batchFail("Bills have already been posted in the month of " + run.billDate +
                                     "; nothing was posted. Use --again to post them again.",
                                 3);

        // Constructed only for print-bills; runBatch gets a null document otherwise.
        std::optional<rw::QtPrintDocument> pdf;
        if (options->pdf) {
            rw::PrinterChoice choice;
            choice.pdfFile = *options->pdf;
            pdf.emplace(choice);
        }
        const auto result = rw::runBatch(
            session, run, ledger, pdf ? &*pdf : nullptr, [&](const std::string& message) {
                // The closing words go to standard output: messages that start with
                // kSentToPrinter, kLedgerUpdated or "No bills were made". Every other message goes
                // to standard error.
                const bool closing = message.starts_with(rw::kSentToPrinter) ||
                                     message.starts_with(rw::kLedgerUpdated) ||
                                     message.starts_with("No bills were made");
                (closing ? std::cout : std::cerr) << message << "\n";
            });
        // The run has told why on standard error.
        if (!result.printFailure.empty() || result.properties == 0)
            return 1;
        // Done, but not every property was billed: the closing words name them.
        return result.notBilled.empty() ? 0 : 4;
    } catch (const std::exception& e) {
        // Any exception ends the run with status 1 and its message on standard error.
        return rw::batchFail(e.what());
    }
}
