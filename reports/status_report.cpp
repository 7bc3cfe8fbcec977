/*
 * Builds the status report's rows from the property and tenant registers and the ledger, then
 * formats them for the screen or the printer, and writes late fees. statusRows is the only data
 * read. statusListing and printStatusReport format its rows with the same statusRowListed filter
 * and statusRowName. applyLateFee takes a row's record number, rereads that property record, and
 * writes it back under a journal.
 */
#include "reports/status_report.h"

#include "ledger/ledger.h"
#include "reports/register_lines.h"
#include "store/data_files.h"
#include "store/file_names.h"
#include "store/journal.h"
#include "store/record_file.h"
#include "store/records.h"
#include "store/text.h"

#include <unordered_map>

namespace rw {

namespace {

// The balance as the list shows it: right-aligned in 9, never cut.
std::string balanceText(Cents balance)
{
    const std::string t = balance.format("#####.00");
    return alignRightWhole(t, 9);
}

}  // namespace

std::vector<StatusRow> statusRows(const std::filesystem::path& folder,
                                  const std::function<void(std::int32_t, std::int32_t)>& progress)
{
    const std::vector<RegisterLine> properties = readPropertyLines(folder);
    // Codes are trimmed on both sides here and at the lookup below, so padded codes in the
    // property register still find their tenant.
    std::unordered_map<std::string, std::string> tenantNames;  // the first of each code
    for (const RegisterLine& t : readTenantLines(folder))
        tenantNames.try_emplace(trim(t.code), trim(t.name));
    // The ledger is read once; each property's figures are then looked up by its trimmed code.
    const LedgerIndex ledger = LedgerIndex::read(folder);

    std::vector<StatusRow> rows;
    rows.reserve(properties.size());
    const auto count = static_cast<std::int32_t>(properties.size());
    // progress gets (done, total) after each row, e.g. (3, 10) after the third of ten properties.
    for (std::int32_t i = 0; i < count; ++i) {
        const RegisterLine& p = properties[static_cast<std::size_t>(i)];
        const LedgerFigures f = ledger.figures(trim(p.code));
        StatusRow row;
        // record is the row's 1-based position in file order. applyLateFee uses it as the property
        // record number, and the screen uses it as m_rows[record - 1].
        row.record = i + 1;
        row.tenantCode = p.tenantCode;
        const auto name = tenantNames.find(trim(p.tenantCode));
        if (name != tenantNames.end())
            row.tenantName = name->second;
        row.propertyCode = p.code;
        row.propertyName = p.name;
        row.hasEntries = f.entryCount > 0;
        if (row.hasEntries)
            row.lastEntryCode = f.lastEntryCode;
        row.balance = Cents::count(f.balanceCents);
        rows.push_back(std::move(row));
        if (progress)
            progress(i + 1, count);
    }
    return rows;
}

std::string statusRowName(const StatusRow& row)
{
    return row.tenantName.empty() ? trim(row.propertyName) : row.tenantName;
}

bool statusRowListed(const StatusRow& row, bool unpaidOnly)
{
    // Only a balance strictly above zero counts as unpaid; zero and credit balances are left out.
    return !unpaidOnly || row.balance > Cents();
}

StatusListing statusListing(const std::vector<StatusRow>& rows, bool unpaidOnly)
{
    StatusListing out;
    bool added = false;
    for (const StatusRow& row : rows) {
        if (!statusRowListed(row, unpaidOnly))
            continue;
        // A property without entries shows "0" instead of a formatted balance, but its balance is
        // still added to the total.
        const std::string balance = row.hasEntries ? balanceText(row.balance) : "0";
        // A property without entries shows its own code.
        const std::string& code = row.hasEntries ? row.lastEntryCode : row.propertyCode;
        // When the fields fit their widths, the columns run 8+5+30+5+10+6 = 64 characters before
        // the 9-wide balance, so lines end at column 73.
        out.lines.push_back({padRight(row.tenantCode, 8) + spaces(5) +
                                 padRight(statusRowName(row), 30) + spaces(5) + padRight(code, 10) +
                                 spaces(6) + balance,
                             row.record});
        out.total += row.balance;
        added = true;
    }
    const std::string total = added ? out.total.format("#######.00") : "0";
    // lead right-aligns the total to column 73, under the balances. Example: "1234.50" has 7
    // characters, so lead is 66.
    const int lead = 73 - static_cast<int>(charCount(total));
    // Both total lines carry record 0, so choosing them hides the late-fee panel.
    out.lines.push_back({spacesUpTo(lead) + "........", 0});
    out.lines.push_back({spacesUpTo(lead) + total, 0});
    return out;
}

void printStatusReport(PrintDocument& doc, const std::vector<StatusRow>& rows, bool unpaidOnly,
                       std::string_view businessName, const Date& today)
{
    doc.printLine();
    doc.printLine();
    doc.setFont("Arial", 10);
    doc.tab(10);
    doc.print(trim(businessName));
    doc.tab(80);
    doc.printLine(formatDatePattern(today, "dd-mmmm-yyyy"));
    doc.setFont("Arial", 16);
    doc.setUnderline(true);
    doc.tab(25);
    doc.printLine("Ledger Status Report");
    doc.printLine();
    doc.printLine();
    doc.setUnderline(false);
    doc.setFont("Arial", 10);
    doc.tab(13);
    doc.print("Code");
    doc.tab(35);
    doc.print("Name");
    doc.tab(68);
    doc.print("Prpty. Id.");
    doc.tab(88);
    doc.printLine("a/c Balance");

    Cents total;
    for (const StatusRow& row : rows) {
        if (!statusRowListed(row, unpaidOnly))
            continue;
        doc.setFont("Courier New", 10);
        doc.tab(8);
        doc.print(padRight(row.tenantCode, 8));
        doc.tab(18);
        doc.print(leftCut(statusRowName(row), 30));
        doc.tab(52);
        doc.print(padRight(row.propertyCode, 10));
        doc.tab(64);
        // A property without entries prints a blank balance, where the screen shows "0".
        doc.printLine(row.hasEntries ? balanceText(row.balance) : std::string());
        total += row.balance;
    }
    doc.printLine();
    doc.tab(64);
    doc.printLine("----------");
    doc.tab(63);
    // Tab 63 plus width 10 ends the total at column 73, the same column where the 9-wide balances
    // at tab 64 end.
    const std::string t = total.format("######.00");
    doc.printLine(alignRightWhole(t, 10));
    doc.endDocument();
}

LateFeeResult applyLateFee(const std::filesystem::path& folder, std::int32_t record,
                           std::string_view amount, std::string_view taxPercent)
{
    // Checks run in order: amount, cents kept, tax, then the property. The file is read only after
    // both texts pass.
    const auto fee = typedAmount(amount);
    if (!fee || leadingNumber(*fee) <= 0)
        return {LateFeeOutcome::NotAnAmount};
    if (!singleKeepsCents(Cents::fromText(*fee)))
        return {LateFeeOutcome::NotKept};
    const auto tax = typedAmount(taxPercent);
    if (!tax)
        return {LateFeeOutcome::NotATaxRate};
    const TypedFile<PropertyRecord> file(folder, files::kProperty);
    // A record number of 0 or below is not read and counts as no such property.
    auto property = record > 0 ? file.read(record) : std::nullopt;
    if (!property)
        return {LateFeeOutcome::NoSuchProperty};
    // Slots 4 to 6 are the one-time charges, and the first one whose amount is 0 is used. Example:
    // slot 4 holds 25.00 and slot 5 is 0, so slot 5 is written and returned.
    for (int slot = 4; slot <= 6; ++slot) {
        const auto at = static_cast<std::size_t>(slot);
        if (property->ChargeAmount[at] != 0)
            continue;
        property->ChargeDesc[at] = std::string(kLateFeeDescription);
        property->ChargeAmount[at] = Cents::fromText(*fee).toSingle();
        property->ChargeTaxPct[at] = static_cast<float>(leadingNumber(*tax));
        // The journal gets the rewritten record bytes before the write, and it is committed only
        // once the write returns.
        Journal journal(
            folder, JournalKind::LateFeeApply,
            {JournalFile(files::kProperty, JournalSave::Copy, 0, std::nullopt,
                         recordRewritten(record, PropertyRecord::kLength, property->encode()))});
        file.write(record, *property);
        journal.commit();
        return {LateFeeOutcome::Applied, slot};
    }
    // All three one-time slots are in use, so nothing is written.
    return {LateFeeOutcome::NoFreeSlot};
}

}  // namespace rw
