// The ledger status report: balances by property with their tenants, the unpaid filter and
// its total, the printed columns, and a late fee put into a free one-time charge.

#include <gtest/gtest.h>

#include "platform/recording_print_document.h"
#include "record_builders.h"
#include "reports/status_report.h"
#include "store/data_files.h"
#include "store/record_file.h"
#include "temp_folder.h"

#include <algorithm>
#include <string>
#include <vector>

namespace rw {
namespace {

// Each test gets its own temporary folder, and the helpers write the data files straight into it.
// properties replaces the whole property file, tenant appends one tenant record, ledger replaces
// "History.dat", and property reads one property record back by its record number.
struct StatusFixture : ::testing::Test {
    test::TempFolder dir;

    void properties(const std::vector<PropertyRecord>& list) const
    {
        // rewriteAll replaces whatever the file held, so a second call keeps only the second list;
        // the list order gives the record numbers, starting at 1.
        TypedFile<PropertyRecord>(dir.path(), files::kProperty).rewriteAll(list);
    }
    void tenant(const std::string& code, const std::string& name) const
    {
        TenantRecord t;
        t.TenantCode = code;
        t.TenantName = name;
        TypedFile<TenantRecord>(dir.path(), files::kTenant).append(t);
    }
    void ledger(const std::vector<HistoryRecord>& entries) const
    {
        // The history file is just the encoded entries placed end to end, and writing it replaces
        // any earlier ledger.
        std::string bytes;
        for (const HistoryRecord& e : entries)
            bytes += e.encode();
        dir.write("History.dat", bytes);
    }
    PropertyRecord property(std::int32_t n) const
    {
        // The optional from read is dereferenced, so n must name a record that exists: from 1 up
        // to the number of properties written.
        return *TypedFile<PropertyRecord>(dir.path(), files::kProperty).read(n);
    }
};

TEST_F(StatusFixture, BalancesTenantsAndTheUnpaidFilter)
{
    // Balances traced from the entries below: A1 is 500 + 50 - 150 = 400.00, B2 is 100 - 100100 =
    // -100000.00, D4 is 10 - 10 = 0, and C3 has no entries at all.
    properties({test::propertyRecord("A1", "Harbour View", "T1"),
                test::propertyRecord("B2", "Bay", "T2"), test::propertyRecord("C3", "Cove", ""),
                test::propertyRecord("D4", "Dune", "T4")});
    tenant("T1", "Ann Lee");
    tenant("T2", "Bob Ray");
    ledger({test::ledgerEntry("A1", "T1", "1/03/2026", "Rent", 500, 50, 0),
            test::ledgerEntry("A1", "T1", "5/03/2026", "Receipt", 0, 0, 150),
            test::ledgerEntry("B2", "T2", "1/03/2026", "Rent", 100, 0, 0),
            test::ledgerEntry("B2", "T2", "5/03/2026", "Receipt", 0, 0, 100100),
            test::ledgerEntry("D4", "T4", "1/03/2026", "Rent", 10, 0, 0),
            test::ledgerEntry("D4", "T4", "2/03/2026", "Receipt", 0, 0, 10)});
    const auto rows = statusRows(dir.path());

    const StatusListing all = statusListing(rows, false);
    // Six lines: one per property in file order (A1, B2, C3, D4), then a line with record 0, then
    // the total.
    ASSERT_EQ(all.lines.size(), 6u);
    // Each column is padded to its width and then followed by a gap: the code to 8 plus 5, the
    // name to 30 plus 5 ("Ann Lee" takes 7, so 23 pad), the property code to 10 plus 6, then the
    // balance in 9 characters.
    EXPECT_EQ(all.lines[0].text, "T1" + std::string(6 + 5, ' ') + "Ann Lee" +
                                     std::string(23 + 5, ' ') + "A1" + std::string(8 + 6, ' ') +
                                     "   400.00");
    // The record number is that of the property row, so A1, written first, is record 1.
    EXPECT_EQ(all.lines[0].record, 1);
    // A credit of 100,000.00 keeps its sign and all its digits.
    EXPECT_EQ(all.lines[1].text.substr(all.lines[1].text.size() - 10), "-100000.00");
    // A vacant property without entries: eight blanks for the tenant code, its own name and
    // code, and "0".
    EXPECT_EQ(all.lines[2].text, std::string(8 + 5, ' ') + "Cove" + std::string(26 + 5, ' ') +
                                     "C3" + std::string(8 + 6, ' ') + "0");
    // A tenant not on file: the property's name stands in the name column too.
    EXPECT_EQ(all.lines[3].text.substr(0, 17), "T4" + std::string(6 + 5, ' ') + "Dune");
    // The total counts every balance, the credit too: 40000 - 10000000 = -9960000 cents, which is
    // -99600.00.
    EXPECT_EQ(all.total, Cents::count(40000 - 10000000));
    EXPECT_EQ(all.lines[4].record, 0);
    // The total is right-aligned to end at column 73: 64 blanks plus the 9 characters of
    // "-99600.00".
    EXPECT_EQ(all.lines[5].text, std::string(73 - 9, ' ') + "-99600.00");

    // Unpaid: only what is owed; the credit and the zero balances are neither listed nor counted.
    const StatusListing unpaid = statusListing(rows, true);
    // Only A1 is owed, so there is its row, the dotted line and the total.
    ASSERT_EQ(unpaid.lines.size(), 3u);
    EXPECT_EQ(unpaid.lines[0].record, 1);
    EXPECT_EQ(unpaid.total, Cents::count(40000));
    // The dotted line starts at column 67 (73 - 6).
    EXPECT_EQ(unpaid.lines[1].text, std::string(73 - 6, ' ') + "........");
    // "400.00" has 6 characters, so 67 blanks put its end at column 73.
    EXPECT_EQ(unpaid.lines[2].text, std::string(73 - 6, ' ') + "400.00");
}

TEST_F(StatusFixture, NothingOwedGivesATotalOfZero)
{
    properties({test::propertyRecord("A1", "Harbour View", "T1")});
    // No ledger file is written, so A1's balance is 0 and the unpaid filter leaves no property
    // rows.
    const StatusListing unpaid = statusListing(statusRows(dir.path()), true);
    ASSERT_EQ(unpaid.lines.size(), 2u);
    // A zero total prints as a bare "0", right-aligned to column 73 after 72 blanks.
    EXPECT_EQ(unpaid.lines[1].text, std::string(72, ' ') + "0");
}

TEST_F(StatusFixture, PrintedColumnsAndTotal)
{
    properties(
        {test::propertyRecord("A1", "Harbour View", "T1"), test::propertyRecord("C3", "Cove", "")});
    tenant("T1", "Ann Lee");
    ledger({test::ledgerEntry("A1", "T1", "1/03/2026", "Rent", 550, 0, 0),
            test::ledgerEntry("A1", "T1", "5/03/2026", "Receipt", 0, 0, 150)});
    RecordingPrintDocument doc;
    // The company name is given with blanks around it and printed trimmed; the date prints as the
    // two-digit day, the month's full name and the year.
    printStatusReport(doc, statusRows(dir.path()), false, "  Harbour Lettings ", Date{2026, 1, 5});
    std::vector<std::pair<int, std::string>> cells;
    for (const PrintItem& t : doc.texts())
        cells.emplace_back(t.column, t.text);
    // Each property is one printed row, the vacant one too.
    const auto texts = doc.texts();
    // Gives the y of the first printed item with exactly this text, or -1 when none has it.
    const auto yOf = [&](const std::string& text) {
        const auto it = std::find_if(texts.begin(), texts.end(),
                                     [&](const PrintItem& t) { return t.text == text; });
        return it == texts.end() ? -1 : it->y;
    };
    // C3 is printed one line height of a size-10 font below A1.
    EXPECT_EQ(yOf("C3        "), yOf("A1        ") + RecordingPrintDocument::lineHeightOf(10));
    // Column and text of every printed item in print order: three heading items, four column
    // titles, four cells per property, and the total under a dashed line. The balance is 550 - 150
    // = 400.00.
    const std::vector<std::pair<int, std::string>> expected = {{10, "Harbour Lettings"},
                                                               {80, "05-January-2026"},
                                                               {25, "Ledger Status Report"},
                                                               {13, "Code"},
                                                               {35, "Name"},
                                                               {68, "Prpty. Id."},
                                                               {88, "a/c Balance"},
                                                               {8, "T1      "},
                                                               {18, "Ann Lee"},
                                                               {52, "A1        "},
                                                               {64, "   400.00"},
                                                               {8, "        "},
                                                               {18, "Cove"},
                                                               {52, "C3        "},
                                                               {64, "----------"},
                                                               {63, "    400.00"}};
    // Empty items are dropped from both lists, so the comparison looks only at visible text and
    // its column.
    std::vector<std::pair<int, std::string>> shown;
    for (const auto& c : cells)
        if (!c.second.empty())
            shown.push_back(c);
    std::vector<std::pair<int, std::string>> wanted;
    for (const auto& c : expected)
        if (!c.second.empty())
            wanted.push_back(c);
    EXPECT_EQ(shown, wanted);
}

TEST_F(StatusFixture, LateFeesFillTheFreeOneTimeSlotsOfTheChosenPropertyOnly)
{
    // Two properties of one tenant: the fee goes to the one chosen, the second.
    properties({test::propertyRecord("A1", "Harbour View", "T1"),
                test::propertyRecord("B2", "Bay", "T1")});
    // Each call to property 2 takes the next free one-time slot: 4, then 5, then 6. Only the slot
    // 5 call has a tax rate, "10".
    for (int slot : {4, 5, 6}) {
        const LateFeeResult r = applyLateFee(dir.path(), 2, "25", slot == 5 ? "10" : "");
        EXPECT_EQ(r.outcome, LateFeeOutcome::Applied);
        EXPECT_EQ(r.slot, slot);
    }
    const PropertyRecord before = property(2);
    // With slots 4 to 6 filled, a fourth fee finds no slot and leaves the record's bytes as they
    // were.
    EXPECT_EQ(applyLateFee(dir.path(), 2, "25", "").outcome, LateFeeOutcome::NoFreeSlot);
    EXPECT_EQ(property(2).encode(), before.encode());
    // The slot number returned indexes the charge arrays directly: slot 5 holds the "Late Fee" of
    // 25 at 10 percent.
    EXPECT_EQ(before.ChargeDesc[5], "Late Fee");
    EXPECT_FLOAT_EQ(before.ChargeAmount[5], 25);
    EXPECT_FLOAT_EQ(before.ChargeTaxPct[5], 10);
    // Property 1 belongs to the same tenant but was not chosen, so its slot 4 stays empty.
    EXPECT_FLOAT_EQ(property(1).ChargeAmount[4], 0);
}

TEST_F(StatusFixture, ALateFeeThatIsNotAnAmountWritesNothing)
{
    properties({test::propertyRecord("A1", "Harbour View", "T1")});
    // Every refused case is checked against these bytes, so no refusal may rewrite the property
    // file.
    const std::string bytes = dir.read("Property.dat");
    const struct {
        const char* fee;
        const char* tax;
        LateFeeOutcome outcome;
    } cases[] = {
        {"", "", LateFeeOutcome::NotAnAmount},      {"0", "", LateFeeOutcome::NotAnAmount},
        {"-5", "", LateFeeOutcome::NotAnAmount},    {"12abc", "", LateFeeOutcome::NotAnAmount},
        {"200000.01", "", LateFeeOutcome::NotKept}, {"12", "ten", LateFeeOutcome::NotATaxRate}};
    // An empty, zero, negative or trailing-text fee is not an amount. "200000.01" is read as an
    // amount but gives NotKept. A valid fee with the tax "ten" is refused for its tax.
    for (const auto& c : cases) {
        EXPECT_EQ(applyLateFee(dir.path(), 1, c.fee, c.tax).outcome, c.outcome)
            << c.fee << "/" << c.tax;
        EXPECT_EQ(dir.read("Property.dat"), bytes);
    }
    // With one property on file, both record 0 and record 2 are out of range, even with a valid
    // fee.
    EXPECT_EQ(applyLateFee(dir.path(), 0, "12", "").outcome, LateFeeOutcome::NoSuchProperty);
    EXPECT_EQ(applyLateFee(dir.path(), 2, "12", "").outcome, LateFeeOutcome::NoSuchProperty);
}

}  // namespace
}  // namespace rw
