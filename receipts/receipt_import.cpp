/*
 * Reads receipts from CSV text, turns the checked rows into ledger entries and import-log rows,
 * and appends both to the data folder as one unit. splitCsv cuts the text into records that
 * remember their starting line, and separatorOf picks the separator from the header line.
 * readReceiptCsv maps header names to columns and checks each row against the codes from
 * propertyCodes, stopping at the first fault. importedEntries and importRows turn the checked rows
 * into history records and log rows, which postImportedReceipts writes under one journal and rolls
 * back if either write throws.
 */
#include "receipts/receipt_import.h"

#include "receipts/receipt.h"
#include "store/data_files.h"
#include "store/journal.h"
#include "store/numbers.h"
#include "store/record_file.h"
#include "store/record_stream.h"
#include "store/text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <system_error>

namespace rw {
namespace {

// The largest finite float. An amount whose size is above it is refused as too large rather than
// stored as infinity.
constexpr double kLargestAmount = std::numeric_limits<float>::max();

// One CSV record: row is the file line it starts on, counting the header as 1, and fields are its
// cells in order.
struct CsvRecord {
    int row = 0;
    std::vector<std::string> fields;
};

// Splits the text into records of fields; a line break inside quotes stays in its field.
std::vector<CsvRecord> splitCsv(std::string_view text, char separator)
{
    // A quote begins a quoted run anywhere in a field, so ab"c,d" gives the one field abc,d.
    std::vector<CsvRecord> out;
    CsvRecord current{1, {}};
    std::string field;
    bool quoted = false;
    // Counts every line break, including those inside quotes, so a record after a multi-line field
    // still gets its true starting line.
    int line = 1;
    // Closes the current field and record. The next record starts at line, which each caller has
    // already moved past the break.
    const auto endRecord = [&] {
        current.fields.push_back(std::move(field));
        field.clear();
        out.push_back(std::move(current));
        current = CsvRecord{line, {}};
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // Two quotes inside a quoted run are one literal quote; a single quote ends the run.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                if (c == '\n')
                    ++line;
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == separator) {
            current.fields.push_back(std::move(field));
            field.clear();
        } else if (c == '\n') {
            ++line;
            endRecord();
        } else if (c != '\r') {
            field += c;
        }
    }
    // Keeps a last record that has no line break after it: "a,b\nc" gives [a,b] on row 1 and [c]
    // on row 2. Text ending in a line break adds nothing more here.
    if (!field.empty() || !current.fields.empty())
        endRecord();
    return out;
}

// True when every field trims to empty, and also for a record with no fields.
bool blank(const CsvRecord& r)
{
    for (const auto& f : r.fields)
        if (!trim(f).empty())
            return false;
    return true;
}

// The separator of the header line: the one of the two that occurs there, a comma when both
// or neither do (a one-column header cannot name the three needed columns anyway).
char separatorOf(std::string_view text)
{
    // Without a line break, find gives npos and the whole text is the header. Example:
    // "date;property;amount" gives ';', and "date,property;amount" gives ','.
    const std::string_view header = text.substr(0, text.find('\n'));
    const bool comma = header.find(',') != std::string_view::npos;
    const bool semicolon = header.find(';') != std::string_view::npos;
    return semicolon && !comma ? ';' : ',';
}

// Names the date order in the message shown for a date that does not parse.
std::string orderWords(DateOrder order)
{
    return order == DateOrder::DayFirst ? "day/month/year" : "month/day/year";
}

}  // namespace

ReceiptImport readReceiptCsv(std::string_view text, DateOrder order,
                             const std::set<std::string, std::less<>>& codes)
{
    ReceiptImport result;
    // The mark is removed before the header is read, so the first column name compares as "date"
    // and not with three extra bytes.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);  // a spreadsheet's byte order mark
    const auto records = splitCsv(text, separatorOf(text));
    // Empty only when nothing but carriage returns or empty quotes is left, because each line
    // break produces a record.
    if (records.empty()) {
        result.error = "the file is empty: it needs a header row naming date, property and amount";
        return result;
    }
    // Header name, trimmed and lower-cased, mapped to its column. try_emplace keeps the first of
    // two columns with the same name.
    std::map<std::string, std::size_t> column;
    for (std::size_t i = 0; i < records[0].fields.size(); ++i)
        column.try_emplace(toLowerAscii(trim(records[0].fields[i])), i);
    for (const char* needed : {"date", "property", "amount"}) {
        if (!column.contains(needed)) {
            result.error = std::string("the header row has no \"") + needed +
                           "\" column (it needs date, property and amount)";
            return result;
        }
    }
    // A row shorter than the header, or a column the header lacks (only "reference" can be
    // missing), reads as an empty string.
    const auto get = [&column](const CsvRecord& r, const char* name) -> std::string {
        const auto it = column.find(name);
        if (it == column.end() || it->second >= r.fields.size())
            return {};
        return trim(r.fields[it->second]);
    };
    // Data starts after the header record. Each fault sets the error and breaks, so only the first
    // bad row is reported.
    for (std::size_t i = 1; i < records.size(); ++i) {
        const CsvRecord& r = records[i];
        if (blank(r))
            continue;
        // Uses the record's starting line, so the number matches the line a spreadsheet or editor
        // shows.
        const auto fail = [&](const std::string& why) {
            result.error = "row " + std::to_string(r.row) + ": " + why;
        };
        ImportedReceipt receipt;
        receipt.row = r.row;
        const std::string dateText = get(r, "date");
        const auto date = parseDate(dateText, order);
        if (!date) {
            fail("\"" + dateText + "\" is not a date in the order " + orderWords(order));
            break;
        }
        if (receiptDateError(*date)) {
            fail("the date " + dateText + " is before the year 2000");
            break;
        }
        receipt.date = *date;
        receipt.property = get(r, "property");
        // The comparison is exact and case-sensitive, on the trimmed text of both sides.
        if (!codes.contains(receipt.property)) {
            fail("there is no property with the code \"" + receipt.property + "\"");
            break;
        }
        const std::string amountText = get(r, "amount");
        // A file is read in the program's own form, whatever the locale of the user.
        const auto typed = typedAmount(amountText, AmountSeparators{});
        if (!typed || typed->empty()) {
            fail("the amount \"" + amountText + "\" is not a number");
            break;
        }
        // Read whatever the locale's decimal point; a figure beyond a Single (as the ledger
        // stores it) would be posted as infinity.
        const auto read =
            std::from_chars(typed->data(), typed->data() + typed->size(), receipt.amount);
        if (read.ec != std::errc() || std::fabs(receipt.amount) > kLargestAmount) {
            fail("the amount " + amountText + " is too large");
            break;
        }
        if (!receiptAmountKept(receipt.amount)) {
            fail(amountNotKeptMessage("amount", amountText));
            break;
        }
        // Zero and negative amounts are refused here.
        if (receipt.amount <= 0) {
            fail("the amount " + amountText +
                 " is not above 0 (a refund is entered on the Receipts screen)");
            break;
        }
        // The reference is optional. Without that column it stays empty.
        receipt.reference = get(r, "reference");
        result.receipts.push_back(std::move(receipt));
    }
    // All or nothing: after any fault the caller gets the error and no receipts.
    if (result.error)
        result.receipts.clear();
    return result;
}

std::set<std::string, std::less<>> propertyCodes(const std::filesystem::path& folder)
{
    // A set, so two properties with the same trimmed code give one entry. Blank codes are left
    // out.
    std::set<std::string, std::less<>> codes;
    for (const auto& p : TypedFile<PropertyRecord>(folder, files::kProperty).readAll()) {
        std::string code = trim(p.PropertyCode);
        if (!code.empty())
            codes.insert(std::move(code));
    }
    return codes;
}

std::vector<HistoryRecord> importedEntries(
    const std::filesystem::path& folder, const std::vector<ImportedReceipt>& receipts,
    const std::function<std::string(const Date&)>& formatDate)
{
    // Keyed by trimmed code. When two properties share a code, try_emplace keeps the first record
    // read.
    std::map<std::string, PropertyRecord, std::less<>> properties;
    for (const auto& p : TypedFile<PropertyRecord>(folder, files::kProperty).readAll())
        properties.try_emplace(trim(p.PropertyCode), p);
    std::vector<HistoryRecord> entries;
    entries.reserve(receipts.size());
    for (const auto& r : receipts) {
        ReceiptRequest request;
        request.propertyCode = r.property;
        request.date = r.date;
        request.reference = r.reference;
        const auto it = properties.find(r.property);
        // A code missing from the file passes a null property to receiptEntries.
        const PropertyRecord* property = it == properties.end() ? nullptr : &it->second;
        // receiptEntries returns a list of entries. Only its last one is kept, giving one entry
        // for each receipt, in input order.
        auto one = receiptEntries(property, request, r.amount, formatDate(r.date));
        entries.push_back(std::move(one.back()));
    }
    return entries;
}

std::vector<ImportRow> importRows(const std::vector<ImportedReceipt>& receipts)
{
    std::vector<ImportRow> rows;
    rows.reserve(receipts.size());
    for (const auto& r : receipts)
        rows.push_back(
            {r.date, r.property, Cents::rounded(static_cast<float>(r.amount)), r.reference});
    return rows;
}

void postImportedReceipts(const std::filesystem::path& folder,
                          const std::vector<HistoryRecord>& entries, const ImportHeader& header,
                          const std::vector<ImportRow>& rows, const Notice& tell)
{
    // With no entries, neither file is touched and no journal is made.
    if (entries.empty())
        return;
    std::vector<std::string> bytes;
    bytes.reserve(entries.size());
    for (const auto& e : entries)
        bytes.push_back(e.encode());
    // The log's lines go with the entries: an import stopped before its end leaves neither,
    // one that ended leaves both, so a second run can tell it was posted.
    const std::string lines = importLogLines(header, rows);
    // Runs before the journal is made, so a partial record already at the end of History.dat is
    // set apart first.
    keepPartialTail(folder, files::kHistory, HistoryRecord::kLength, tell);
    // Each journal file is given its record length and the exact bytes it will gain: whole encoded
    // records for History.dat, the text lines for the log.
    JournalFile history(files::kHistory, JournalSave::Length, HistoryRecord::kLength,
                        bytes.size() * HistoryRecord::kLength);
    history.appends = RecordWriter::appendedBytes(bytes, HistoryRecord::kLength);
    JournalFile log(files::kImportLog, JournalSave::Length, 0, lines.size());
    log.appends = lines;
    // Made before either write, so a failure in the history append or in the log append can be
    // undone through it.
    Journal journal(folder, JournalKind::ReceiptImport, {history, log});
    try {
        {
            RecordWriter writer(folder, files::kHistory, HistoryRecord::kLength);
            writer.append(bytes);
        }
        appendToImportLog(folder, header, rows);
    } catch (const StoreError&) {
        // Undone now; should the disk be too full for that, its words are the ones to show.
        journal.rollback();
        // Rethrown after the rollback, so the caller sees the original StoreError. Commit is
        // reached only when both writes succeeded.
        throw;
    }
    journal.commit();
}

}  // namespace rw
