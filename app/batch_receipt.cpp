/*
 * Implements the "receipt" and "receipts" subcommands. Both read "--name value" pairs after the
 * command word through options, open the current folder for change, and work on a Session copy
 * with posting switched on. receipt posts one ReceiptRequest through postReceipt, prints the
 * receipt into a PDF first when --pdf is given, and reports the new balance. receipts reads a CSV
 * file, checks its rows against the import log, and either lists them (dry run) or posts them all.
 * Exit status is 0 done, 1 failed, 2 wrong usage and 3 refused.
 */
#include "app/batch_receipt.h"

#include "app/batch_folder.h"
#include "billing/bill_calc.h"
#include "platform/prompter.h"
#include "platform/qt_clock.h"
#include "platform/qt_print_document.h"
#include "receipts/receipt.h"
#include "receipts/receipt_import.h"
#include "receipts/receipt_print.h"
#include "store/data_files.h"
#include "store/numbers.h"
#include "store/record_file.h"
#include "store/session.h"
#include "store/store_error.h"
#include "store/text.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>

namespace rw {

namespace {

constexpr const char* kReceiptUsage =
    "Usage: rentwick-batch receipt --property CODE --amount X [--date D] [--reference TEXT]\n"
    "                              [--paid-to TEXT] [--pdf FILE] [--refund]\n";
constexpr const char* kReceiptsUsage =
    "Usage: rentwick-batch receipts --csv FILE [--dry-run] [--again]\n";

// Messages go to standard error; a question is answered Yes only when allowed beforehand.
class BatchPrompter final : public Prompter {
public:
    // m_yes is whether --refund was given.
    explicit BatchPrompter(bool yes) : m_yes(yes) {}
    // Set once a Yes/No question has been declined.
    bool refused = false;

protected:
    Answer present(const Question& q) override
    {
        std::cerr << "rentwick-batch: " << q.text;
        // A question with only Ok is a message: it is printed and acknowledged. Any other question
        // is answered Yes only when m_yes is set, and the answer is written on the same line as
        // the question.
        if (q.buttons == Buttons::Ok) {
            std::cerr << '\n';
            return Answer::Ok;
        }
        std::cerr << (m_yes ? " Yes (--refund)\n" : " No (add --refund to post it)\n");
        if (!m_yes)
            refused = true;
        return m_yes ? Answer::Yes : Answer::No;
    }

private:
    bool m_yes;
};

std::string orderWords(DateOrder order)
{
    return order == DateOrder::DayFirst ? "day/month/year" : "month/day/year";
}

// "--name value" pairs and plain flags; nothing when a name is unknown or lacks its value.
std::optional<std::map<std::string, std::string>> options(const std::vector<std::string>& args,
                                                          std::initializer_list<const char*> valued,
                                                          std::initializer_list<const char*> flags)
{
    std::map<std::string, std::string> out;
    // Starts at 1 to skip the command word. A valued name needs the following word and may appear
    // once; a flag maps to an empty string. A repeat, an unknown name or a missing value refuses
    // the line, so "receipt --amount" and "--refund --refund" both give nothing.
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        const auto is = [&a](const char* n) { return a == n; };
        if (std::any_of(valued.begin(), valued.end(), is) && i + 1 < args.size() &&
            !out.contains(a)) {
            out[a] = args[++i];
        } else if (std::any_of(flags.begin(), flags.end(), is) && !out.contains(a)) {
            out[a] = "";
        } else {
            return std::nullopt;
        }
    }
    return out;
}

Session batchSession(const BatchFolder& opened)
{
    // A copy keeps the opened folder's session untouched. PostToLedger is forced on so the receipt
    // is posted as the Receipts screen posts it with posting ticked.
    Session s = opened.session;
    s.PostToLedger = true;
    return s;
}

}  // namespace

int batchReceipt(const std::vector<std::string>& args)
{
    const auto o =
        options(args, {"--property", "--amount", "--date", "--reference", "--paid-to", "--pdf"},
                {"--refund"});
    // --property and --amount are required; every other option may be left out.
    if (!o || !o->contains("--property") || !o->contains("--amount")) {
        std::cerr << kReceiptUsage;
        return 2;
    }
    // A missing option reads as an empty string, so the reference and paid-to text default to
    // empty.
    const auto value = [&o](const char* name) {
        const auto it = o->find(name);
        return it == o->end() ? std::string() : it->second;
    };
    try {
        int refused = 1;
        const auto opened = openBatchFolder(refused);
        if (!opened)
            return refused;
        Session session = batchSession(*opened);
        SystemClock clock;
        ReceiptRequest request;
        // The code is trimmed, while the amount is passed on as typed for postReceipt to check.
        request.propertyCode = trim(value("--property"));
        request.amountText = value("--amount");
        request.reference = value("--reference");
        request.date = clock.today();
        // The date defaults to today; a --date that does not parse in the data's order exits 2.
        if (o->contains("--date")) {
            const auto d = parseDate(value("--date"), session.DateFormat);
            if (!d)
                return batchFail("--date \"" + value("--date") + "\" is not a date in the order " +
                                     orderWords(session.DateFormat),
                                 2);
            request.date = *d;
        }
        // An unknown code is refused with 3 before the PDF is opened, so nothing is written or
        // posted.
        if (!findPropertyByCode(session.folder, request.propertyCode))
            return batchFail("there is no property with the code \"" + request.propertyCode +
                                 "\"; nothing was posted",
                             3);
        // The PDF file is opened first, and the receipt printed into it whole before the
        // posting: when it cannot be written, nothing is posted.
        std::optional<QtPrintDocument> pdf;
        if (o->contains("--pdf")) {
            PrinterChoice choice;
            choice.pdfFile = value("--pdf");
            pdf.emplace(choice);
            // A PDF that cannot be opened stops the run with 1 before postReceipt is reached.
            if (const auto why = pdf->openOutput())
                return batchFail("the receipt cannot be printed to " + choice.pdfFile + ": " +
                                 *why + "; nothing was posted");
        }
        BatchPrompter prompter(o->contains("--refund"));
        const std::string entryDate =
            formatDataDate(request.date, session.DateFormat, clock.shortDatePattern());
        std::optional<std::string> printFailure;
        // Passed to postReceipt with the entries it is about to post. Without --pdf it returns
        // true at once. Otherwise it prints the receipt, with the balance after those entries,
        // closes the PDF, and returns false when the close fails.
        const auto printFirst = [&](const std::vector<HistoryRecord>& entries) {
            if (!pdf)
                return true;
            const auto property = findPropertyByCode(session.folder, request.propertyCode);
            const std::int32_t tenants =
                RecordFile(session.folder, files::kTenant, TenantRecord::kLength).count();
            // The tenant may be absent, and receiptForm then receives a null pointer.
            const auto tenant = findRightTenant(session.folder, tenants, property->TenantCode);
            printReceipt(
                *pdf,
                receiptForm(opened->settings, tenant ? &*tenant : nullptr, entryDate,
                            request.amountText, request.reference, value("--paid-to"),
                            balanceAfterCents(session.folder, request.propertyCode, entries)));
            // The close failure is kept outside the callback so it can be reported after
            // postReceipt returns.
            printFailure = pdf->closeOutput();
            return !printFailure;
        };
        const PostedReceipt posted =
            postReceipt(session, request, entryDate, prompter, nullptr, printFirst);
        // A print failure is reported before the posted flag is looked at, with status 1.
        if (printFailure)
            return batchFail("the receipt could not be printed to " + value("--pdf") + ": " +
                             *printFailure + "; nothing was posted");
        // A receipt that was not posted, such as a refund without --refund, exits 3 with no
        // further message.
        if (!posted.posted)
            return 3;
        // The balance is read again after posting, so it includes the new receipt.
        const std::int64_t balance = propertyBalanceCents(session.folder, request.propertyCode);
        std::cout << "Posted a receipt of "
                  << formatMask(posted.entries.back().Received, "#####.00") << " for "
                  << request.propertyCode << " dated " << entryDate << "; the balance is "
                  << receiptBalanceText(balance) << ".\n";
        if (pdf)
            std::cout << "Printed the receipt to " << value("--pdf") << ".\n";
        return 0;
    } catch (const std::exception& e) {
        return batchFail(e.what());
    }
}

int batchReceipts(const std::vector<std::string>& args)
{
    const auto o = options(args, {"--csv"}, {"--dry-run", "--again"});
    if (!o || !o->contains("--csv")) {
        std::cerr << kReceiptsUsage;
        return 2;
    }
    // at() cannot throw here, because --csv was checked just above.
    const std::string file = o->at("--csv");
    try {
        int refused = 1;
        const auto opened = openBatchFolder(refused);
        if (!opened)
            return refused;
        const Session session = batchSession(*opened);
        // Binary mode keeps the bytes as they are in the file, so the parse and fileHash see the
        // same text.
        std::ifstream in(file, std::ios::binary);
        if (!in)
            return batchFail("cannot read " + file + "; nothing was posted");
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        // Every row is checked against the known property codes and the data's date order. One
        // error refuses the whole import with 3 before anything is posted.
        const ReceiptImport read =
            readReceiptCsv(text, session.DateFormat, propertyCodes(session.folder));
        if (read.error)
            return batchFail(file + ", " + *read.error + "; nothing was posted", 3);
        // With no tenant records on file the import is refused with 3.
        if (RecordFile(session.folder, files::kTenant, TenantRecord::kLength).count() <= 0)
            return batchFail(std::string(kNothingToPost) + ": there are no tenants on file", 3);
        SystemClock clock;
        const auto entries = importedEntries(session.folder, read.receipts, [&](const Date& d) {
            return formatDataDate(d, session.DateFormat, clock.shortDatePattern());
        });
        // Rows an earlier import posted are refused unless asked for again; a log that cannot
        // be read refuses the import, as nothing could be told then.
        ImportLog log;
        // Only a StoreError from reading the log is caught here, and it gets the "Nothing was
        // posted." ending. Any other exception reaches the outer handler.
        try {
            log = readImportLog(session.folder);
        } catch (const StoreError& e) {
            return batchFail(std::string(e.what()) + " Nothing was posted.");
        }
        // The log entry holds today's date, the file's name without its folder, and a hash of the
        // whole text; alreadyPosted matches that hash and the rows against earlier imports.
        const ImportHeader header{clock.today(), std::filesystem::path(file).filename().string(),
                                  fileHash(text)};
        const std::vector<ImportRow> rows = importRows(read.receipts);
        const std::vector<AlreadyPosted> earlier = alreadyPosted(log, header.fileHash, rows);
        std::vector<int> earlierRows;
        earlierRows.reserve(earlier.size());
        // earlier[].row indexes the parsed receipts; the file row numbers used in the message come
        // from those receipts. Receipt 0 read from file row 2 (the header is row 1) gives 2.
        for (const auto& e : earlier)
            earlierRows.push_back(read.receipts[e.row].row);
        const bool dry = o->contains("--dry-run");
        const bool again = o->contains("--again");
        // Only a real posting without --again is refused; a dry run still lists every row.
        if (!dry && !again && !earlier.empty())
            return batchFail(alreadyPostedText(log, earlier, earlierRows) +
                                 "; nothing was posted. Add --again to post them anyway.",
                             3);
        if (!dry)
            postImportedReceipts(
                session.folder, entries, header, rows,
                [](const std::string& kept) { std::cerr << "rentwick-batch: " << kept << '\n'; });
        // next moves through earlier alongside i, so rows posted before are noted only if earlier
        // is in ascending row order.
        std::size_t next = 0;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const auto& e = entries[i];
            std::cout << (dry ? "Would post: " : "Posted: ") << trim(e.EntryDate) << "  "
                      << trim(e.PropertyCode) << "  " << formatMask(e.Received, "#####.00")
                      << (trim(e.Reference).empty() ? "" : "  " + trim(e.Reference));
            if (next < earlier.size() && earlier[next].row == i) {
                const ImportHeader& h = log.imports[earlier[next++].import];
                // Each such row is followed by the date of the earlier import as yyyy-MM-dd and
                // that file's name.
                std::cout << "  (posted before: " << formatDatePattern(h.on, "yyyy-MM-dd") << ", "
                          << h.fileName << ")";
            }
            std::cout << '\n';
        }
        // In a dry run with three rows the line reads "Nothing posted (--dry-run); 3 receipts
        // would be posted."
        std::cout << (dry ? "Nothing posted (--dry-run); " : "") << entries.size()
                  << (dry ? " receipts would be posted.\n" : " receipts posted.\n");
        // After a dry run, this warns that the real run would be refused unless --again is added.
        if (dry && !again && !earlier.empty())
            std::cout << alreadyPostedText(log, earlier, earlierRows)
                      << ": without --again the import posts nothing.\n";
        return 0;
    } catch (const std::exception& e) {
        return batchFail(e.what());
    }
}

}  // namespace rw
