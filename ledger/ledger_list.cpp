// The ledger's list lines, the filter pass shared by the list and the export, and the CSV.

#include "ledger/ledger_book.h"
#include "ledger/ledger_pass.h"

#include "store/atomic_file.h"
#include "store/data_files.h"
#include "store/file_names.h"
#include "store/record_stream.h"
#include "store/text.h"

#include <algorithm>

namespace rw {

namespace {

// One mask for every figure on a list line, the running balance included, so that entries,
// balances and totals line up.
constexpr std::string_view kLineMask = "#######.00";

// The rightmost w characters of n spaces followed by the text.
std::string column(std::string_view text, std::size_t n, std::size_t w)
{
    // Example: text "AB" with n 10 and w 9 makes 12 characters, of which the rightmost 9 are 7
    // spaces then "AB"; a text longer than w loses its leading characters.
    return rightCut(spaces(n) + std::string(text), w);
}

// A figure's column: as column() while the figure leaves a space before it; a wider one
// widens the column instead of losing its leading digits or touching the figure before.
std::string figureColumn(std::string_view figure, std::size_t n, std::size_t w)
{
    // The test is strict: a figure exactly w wide would touch the column before it, so it takes
    // the branch below. Example: w 10 and "1234567.89" give " 1234567.89", eleven characters, and
    // the rest of the line moves one to the right.
    if (figure.size() < w)
        return column(figure, n, w);
    return " " + std::string(figure);
}

std::string balanceColumn(double balance)
{
    // The balance, right-aligned in ten characters at the end of the line.
    return figureColumn(formatMask(balance, kLineMask), 12, 10);
}

// Every column of an entry's line but the running balance.
std::string entryColumns(const HistoryRecord& entry, LedgerLineStyle style);

std::string descriptionColumn(const HistoryRecord& entry)
{
    const std::string description = trim(entry.Description);
    const std::string dots(30, '.');
    // A receipt shows its reference in place of the description text: the receipt word, two spaces
    // and two dots, then the trimmed reference filled out with dots to 16 characters.
    if (description == kReceipt)
        return std::string(kReceipt) + "  .." + leftCut(trim(entry.Reference) + "  " + dots, 16);
    // Any other description is filled out with dots to 27 characters; a longer one keeps only its
    // first 27.
    return leftCut(description + "  " + dots, 27);
}

// Adds the listed entries' lines with the running balance and the column totals. The
// balances are written at the end, once the balance brought forward is known (an entry
// dated before the period may come after listed ones in the ledger).
class ListBuilder {
public:
    ListBuilder(const LedgerFilter& filter, DateOrder order, LedgerLineStyle style)
        : m_style(style), m_periodOn(filter.periodOn())
    {
        if (m_periodOn) {
            m_forwardProperty = filter.allProperties() ? std::string() : filter.property;
            m_forwardDate = formatDataDate(*filter.from, order, filter.systemPattern);
            m_listing.lines.push_back({0, {}, true});
        }
    }

    void add(std::int32_t number, const HistoryRecord& entry)
    {
        // The running balance uses the unrounded amounts, while each total below adds the amount
        // rounded to cents, so the totals equal the sum of the figures as printed.
        m_changes.push_back(static_cast<double>(entry.Charged) +
                            static_cast<double>(entry.TaxCharged) -
                            static_cast<double>(entry.Received));
        m_listing.charged += Cents::rounded(entry.Charged);
        m_listing.tax += Cents::rounded(entry.TaxCharged);
        m_listing.received += Cents::rounded(entry.Received);
        // The line is stored without its balance column; finish() appends it.
        m_listing.lines.push_back({number, entryColumns(entry, m_style)});
    }

    // An entry dated before the period, in ledger order.
    void before(float charged, float tax, float received)
    {
        // Only the balance brought forward uses this; nothing is listed for these entries.
        m_forward +=
            static_cast<double>(charged) + static_cast<double>(tax) - static_cast<double>(received);
    }

    LedgerListing finish(const LedgerPassResult& pass)
    {
        double running = 0;
        std::size_t line = 0;
        if (m_periodOn) {
            running = m_forward;
            m_listing.lines[0].text = broughtForwardLine(m_forwardProperty, m_forwardDate, running);
            line = 1;
        }
        for (const double change : m_changes) {
            running += change;
            // Relies on each add() having pushed exactly one line and one change in the same
            // order, starting after the brought-forward line when there is one.
            m_listing.lines[line++].text += balanceColumn(running);
        }
        // The totals line has entry 0, so lastEntry() and the report's printing pass over it.
        m_listing.lines.push_back(
            {0, ledgerTotalsLine(m_listing.charged, m_listing.tax, m_listing.received, m_style)});
        m_listing.entryCount = pass.count;
        m_listing.earliest = pass.earliest;
        m_listing.listedFrom = pass.listedFrom;
        m_listing.listedTo = pass.listedTo;
        return std::move(m_listing);
    }

private:
    LedgerLineStyle m_style;
    bool m_periodOn;
    std::string m_forwardProperty;
    std::string m_forwardDate;
    double m_forward = 0;
    std::vector<double> m_changes;  // each listed entry's charged + tax - received
    LedgerListing m_listing;
};

}  // namespace

std::string ledgerHeading(std::string_view taxName)
{
    // Fixed caption spacing; a tax name longer or shorter than the gap it was laid out for moves
    // "Receipts" and "Balance" along with it.
    return "   Property             Tenant             Date                       Description"
           "                                        Charges                " +
           trim(taxName) + "            Receipts          Balance";
}

std::int32_t LedgerListing::lastEntry() const
{
    // Searches from the end, skipping the totals and brought-forward lines, which both carry entry
    // 0.
    const auto last = std::find_if(lines.rbegin(), lines.rend(),
                                   [](const LedgerLine& line) { return line.entry != 0; });
    return last == lines.rend() ? 0 : last->entry;
}

namespace {

std::string entryColumns(const HistoryRecord& entry, LedgerLineStyle style)
{
    const bool archive = style == LedgerLineStyle::Archive;
    const std::string code = trim(entry.PropertyCode);
    // The archive style right-aligns the code in 9 characters (keeping its rightmost characters),
    // the viewer left-aligns it in 11; with the tax column one narrower below, that gives the
    // archive lines their three fewer characters.
    std::string line = archive ? column(code + " ", 10, 9) : leftCut(code + spaces(10), 11);
    // The two trailing spaces end the tenant text two before the column's edge; a code over eight
    // characters loses its leading characters, e.g. "ABCDEFGHIJ" shows as "CDEFGHIJ".
    line += column(trim(entry.TenantCode) + "  ", 10, 10);
    line += column(trim(entry.EntryDate), 10, 10);
    line += ' ';
    line += descriptionColumn(entry);
    line += figureColumn(formatMask(entry.Charged, kLineMask), 7, 10);
    line += archive ? figureColumn(formatMask(entry.TaxCharged, kLineMask), 8, 9)
                    : figureColumn(formatMask(entry.TaxCharged, kLineMask), 8, 10);
    line += figureColumn(formatMask(entry.Received, kLineMask), 10, 10);
    return line;
}

}  // namespace

std::string ledgerEntryLine(const HistoryRecord& entry, double runningBalance,
                            LedgerLineStyle style)
{
    return entryColumns(entry, style) + balanceColumn(runningBalance);
}

std::string ledgerTotalsLine(Cents charged, Cents tax, Cents received, LedgerLineStyle style)
{
    // The leading spaces cover the code, tenant, date and description columns, two fewer in the
    // archive style to match its narrower code column.
    std::string line = spaces(style == LedgerLineStyle::Archive ? 55 : 57);
    line += figureColumn(charged.format(kLineMask), 9, 10);
    line += figureColumn(tax.format(kLineMask), 6, 10);
    line += figureColumn(received.format(kLineMask), 7, 10);
    return line;
}

std::string broughtForwardLine(std::string_view property, std::string_view dateText, double balance)
{
    // Laid out like an entry line: the code in the viewer's 11 characters, blanks for the tenant,
    // the date column, the padded caption in the description's 27 characters, and 30 spaces for
    // the three amount columns.
    std::string line = padRight(property, 11);
    line += spaces(10);
    line += column(dateText, 10, 10);
    line += ' ';
    line += leftCut(std::string(kBalanceBroughtForward) + "  " + std::string(30, '.'), 27);
    line += spaces(30);
    return line + balanceColumn(balance);
}

// --- The filter ------------------------------------------------------------------------

LedgerSieve::LedgerSieve(const LedgerFilter& filter, DateOrder order)
    : m_property(trim(filter.property)),
      m_all(filter.allProperties()),
      m_periodOn(filter.periodOn()),
      m_order(order)
{
    // The period's ends are turned into keys once here, so each entry is a single number
    // comparison.
    if (m_periodOn) {
        m_fromKey = dateKey(*filter.from);
        m_toKey = dateKey(*filter.to);
    }
}

const std::optional<Date>& LedgerSieve::dateOf(std::string_view dateText)
{
    // Only a changed text is parsed again; the earliest date is updated here, so it covers every
    // entry the pass reads, whatever its property.
    if (!m_haveLast || dateText != m_lastText) {
        m_lastText.assign(dateText);
        m_lastDate = parseDate(dateText, m_order);
        m_haveLast = true;
        if (m_lastDate && (!m_earliest || dateKey(*m_lastDate) < dateKey(*m_earliest)))
            m_earliest = m_lastDate;
    }
    return m_lastDate;
}

LedgerSieve::Place LedgerSieve::place(std::string_view trimmedCode, std::string_view dateText)
{
    // The date is read before the property test so that earliest counts entries of other
    // properties too.
    const std::optional<Date>& date = dateOf(dateText);
    // An entry of another property is Other even when dated before the period, so the balance
    // brought forward holds only the chosen property.
    if (!m_all && trimmedCode != m_property)
        return Place::Other;
    // With no period every entry of the property is listed, an unreadable date too; only readable
    // dates widen listedFrom and listedTo.
    if (!m_periodOn) {
        if (date) {
            if (!m_listedFrom || *date < *m_listedFrom)
                m_listedFrom = date;
            if (!m_listedTo || *date > *m_listedTo)
                m_listedTo = date;
        }
        return Place::Listed;
    }
    if (!date)
        return Place::Other;  // a text that is not a date lies in no period
    const double key = dateKey(*date);
    if (key < m_fromKey)
        return Place::Before;
    // Both ends are included. Example: keys from 10 to 20 place 9 Before, 10 and 20 Listed, 21
    // Other.
    return key <= m_toKey ? Place::Listed : Place::Other;
}

LedgerPassResult forEachListedEntry(
    const std::filesystem::path& file, const LedgerFilter& filter, DateOrder order,
    const std::function<void(std::int32_t number, const HistoryRecord& entry)>& listed,
    const LedgerProgress& progress, const std::function<void(const HistoryView& entry)>& before)
{
    // Entries are numbered by their 1-based position in the file as it is streamed.
    RecordStream stream(file, HistoryRecord::kLength);
    LedgerSieve sieve(filter, order);
    const std::int32_t count = stream.count();
    std::int32_t number = 0;
    std::string codeCopy;
    // Kept outside the loop so their buffers are reused; the views into them last only for the
    // entry at hand, and the sieve copies the date text it keeps.
    std::string dateCopy;
    while (const auto bytes = stream.next()) {
        ++number;
        const HistoryView view(*bytes);
        // Plain ASCII fields are looked at in place; others are decoded first.
        std::string_view code;
        if (const auto ascii = view.asciiPropertyCode()) {
            code = trimmedView(*ascii);
        } else {
            codeCopy = trim(view.PropertyCode());
            code = codeCopy;
        }
        std::string_view date;
        if (const auto ascii = view.asciiEntryDate()) {
            date = *ascii;
        } else {
            dateCopy = view.EntryDate();
            date = dateCopy;
        }
        switch (sieve.place(code, date)) {
        // Only a listed entry is decoded whole; the others are judged from the view's two fields.
        case LedgerSieve::Place::Listed: listed(number, view.decode()); break;
        case LedgerSieve::Place::Before:
            if (before)
                before(view);
            break;
        case LedgerSieve::Place::Other: break;
        }
        // Example: 10000 entries report at 4096, 8192 and 10000; an empty file reports nothing.
        if (progress && (number % kLedgerProgressStep == 0 || number == count))
            progress(number, count);
    }
    // The count is the stream's entry count, not the number of entries read.
    return sieve.result(count);
}

// --- The list --------------------------------------------------------------------------

LedgerListing listLedgerFile(const std::filesystem::path& file, const LedgerFilter& filter,
                             DateOrder order, LedgerLineStyle style, const LedgerProgress& progress)
{
    ListBuilder builder(filter, order, style);
    const LedgerPassResult pass = forEachListedEntry(
        file, filter, order,
        [&](std::int32_t number, const HistoryRecord& entry) { builder.add(number, entry); },
        progress,
        [&](const HistoryView& entry) {
            // The before-period amounts are read straight from the view, with no full decode.
            builder.before(entry.Charged(), entry.TaxCharged(), entry.Received());
        });
    return builder.finish(pass);
}

LedgerListing listLedgerEntries(std::span<const HistoryRecord> entries,
                                std::span<const std::int32_t> numbers, const LedgerFilter& filter,
                                DateOrder order, LedgerLineStyle style)
{
    // A sieve of its own, with the same rules as the file pass; the brought-forward balance is
    // added up in the span's order.
    ListBuilder builder(filter, order, style);
    LedgerSieve sieve(filter, order);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const HistoryRecord& entry = entries[i];
        // An entry without a number of its own keeps its position's.
        const std::int32_t number =
            i < numbers.size() ? numbers[i] : static_cast<std::int32_t>(i + 1);
        // As in the file pass, the code is trimmed and the date text is given as stored.
        switch (sieve.place(trimmedView(entry.PropertyCode), entry.EntryDate)) {
        case LedgerSieve::Place::Listed: builder.add(number, entry); break;
        case LedgerSieve::Place::Before:
            builder.before(entry.Charged, entry.TaxCharged, entry.Received);
            break;
        case LedgerSieve::Place::Other: break;
        }
    }
    return builder.finish(sieve.result(static_cast<std::int32_t>(entries.size())));
}

// --- Export ----------------------------------------------------------------------------

namespace {

std::string csvValue(std::string_view value)
{
    // Example: a"b becomes "a""b", with the outer quotes added.
    std::string out = "\"";
    for (const char c : value) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
    return out;
}

// Amounts as a spreadsheet reads them: two decimals with the zero before the point.
std::string csvAmount(float amount) { return Cents::rounded(amount).format("0.00"); }

}  // namespace

std::int32_t exportLedgerCsv(const std::filesystem::path& folder, const LedgerFilter& filter,
                             DateOrder order, const std::filesystem::path& out)
{
    const auto row = [](std::initializer_list<std::string_view> values) {
        std::string line;
        for (const std::string_view v : values) {
            if (!line.empty())
                line += ',';
            line += csvValue(v);
        }
        return line + "\r\n";
    };
    // The header row uses the same quoting as every data row.
    std::string csv = row(
        {"Date", "Property", "Tenant", "Description", "Charged", "Tax", "Received", "Reference"});
    std::int32_t written = 0;
    // No before callback is given: the export, like the list, leaves out entries dated before the
    // period, and their balance with them.
    forEachListedEntry(
        resolveFile(folder, files::kHistory), filter, order,
        [&](std::int32_t, const HistoryRecord& e) {
            const std::string reference = trim(e.Reference);
            csv += row({trim(e.EntryDate), trim(e.PropertyCode), trim(e.TenantCode),
                        trim(e.Description), csvAmount(e.Charged), csvAmount(e.TaxCharged),
                        csvAmount(e.Received), reference == "0" ? std::string() : reference});
            ++written;
        });
    // The whole text is built in memory first, so a failure during the pass leaves any earlier
    // export as it was.
    replaceFileAtomically(out, csv);
    return written;
}

}  // namespace rw
