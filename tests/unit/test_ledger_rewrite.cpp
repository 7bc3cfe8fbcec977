// The ledger's whole-file rewrites: the archive with its balances brought forward, the sort,
// and the CSV of the listed entries.

#include <gtest/gtest.h>

#include "ledger/ledger_book.h"
#include "record_builders.h"
#include "store/data_files.h"
#include "store/record_file.h"
#include "store/store_error.h"
#include "temp_folder.h"

#include <string>
#include <vector>

namespace rw {
namespace {

// Builds one ledger entry with the date and description placed ahead of the three amounts. The
// tenant defaults to "T1", which the CSV test's expected rows rely on.
HistoryRecord entry(std::string code, std::string date, std::string description, float charged,
                    float tax, float received, std::string tenant = "T1")
{
    return test::ledgerEntry(std::move(code), std::move(tenant), std::move(date),
                             std::move(description), charged, tax, received);
}

// Replaces the property file with one record per code, each named "House <code>". The order of the
// codes here is the order in which archived balances come forward and progress steps are reported.
void writeProperties(const test::TempFolder& dir, const std::vector<std::string>& codes)
{
    std::vector<PropertyRecord> properties;
    properties.reserve(codes.size());
    for (const auto& code : codes)
        properties.push_back(test::propertyRecord(code, "House " + code));
    // rewriteAll replaces the whole file, so each test starts from exactly these properties.
    TypedFile<PropertyRecord>(dir.path(), files::kProperty).rewriteAll(properties);
}

void writeLedger(const test::TempFolder& dir, const std::vector<HistoryRecord>& entries)
{
    // Rewrites the live ledger file wholesale. The archive lives in a separate file, read by
    // readArchive.
    TypedFile<HistoryRecord>(dir.path(), files::kHistory).rewriteAll(entries);
}

std::vector<HistoryRecord> readLedger(const test::TempFolder& dir)
{
    return TypedFile<HistoryRecord>(dir.path(), files::kHistory).readAll();
}

std::vector<HistoryRecord> readArchive(const test::TempFolder& dir)
{
    return TypedFile<HistoryRecord>(dir.path(), files::kHistoryOld).readAll();
}

// Joins code and description as "code/description", so one vector comparison checks both which
// entries remain and their order.
std::vector<std::string> descriptions(const std::vector<HistoryRecord>& entries)
{
    std::vector<std::string> out;
    out.reserve(entries.size());
    for (const auto& e : entries)
        out.push_back(e.PropertyCode + "/" + e.Description);
    return out;
}

// The balance of each code over a ledger, in cents.
std::int64_t balanceOf(const std::vector<HistoryRecord>& entries, const std::string& code)
{
    // Each Single amount is widened to double before it is summed, so the test's own total carries
    // no float rounding beyond what the stored amounts already hold. It is then rounded to whole
    // cents, the same unit the archive uses to decide whether a balance is zero.
    double sum = 0;
    for (const auto& e : entries) {
        if (e.PropertyCode == code)
            sum += static_cast<double>(e.Charged) + e.TaxCharged - e.Received;
    }
    return Cents::rounded(sum).value();
}

// P1: entries 1 (charge 500) and 3 (receipt 200); P2: entry 2 (charge 100); then more.
class LedgerArchiveRun : public ::testing::Test {
protected:
    // In this ledger P3 has no entries, so it should get no balance. The receipt's Reference, Memo
    // and Reserved1 are set to show which fields survive copying into the archive.
    void SetUp() override
    {
        writeProperties(dir, {"P1", "P2", "P3"});
        HistoryRecord receipt = entry("P1", "3/02/2026", "Receipt", 0, 0, 200);
        receipt.Reference = "CHQ 7";
        receipt.Memo = "0";
        receipt.Reserved1 = 5;
        writeLedger(dir, {
                             entry("P1", "1/02/2026", "Rent", 500, 0, 0, "T1"),
                             entry("P2", "2/02/2026", "Rent", 100, 0, 0, "T2"),
                             receipt,
                             entry("P1", "1/03/2026", "Rent", 500, 0, 0),
                             entry("P2", "2/03/2026", "Rent", 100, 0, 0, "T2"),
                         });
    }
    test::TempFolder dir;
};

// Archiving through entry 3 gives these balances: P1 is 500 - 200 = 300, P2 is 100, and P3 has
// nothing. So broughtForward is 2, and newCount is those 2 balances plus the 2 entries left after
// the range.
TEST_F(LedgerArchiveRun, BalancesComeForwardInPropertyOrderAndTheRangeGoesToTheArchive)
{
    std::vector<std::string> steps;
    const ArchiveResult result =
        archiveLedger(dir.path(), 3, [&](const std::string& s) { steps.push_back(s); });
    EXPECT_EQ(result.archived, 3);
    EXPECT_EQ(result.broughtForward, 2);
    EXPECT_EQ(result.newCount, 4);

    const auto archive = readArchive(dir);
    EXPECT_EQ(descriptions(archive),
              (std::vector<std::string>{"P1/Rent", "P2/Rent", "P1/Receipt"}));
    // The copies carry the eight fields only.
    EXPECT_EQ(archive[2].Reference, "CHQ 7");
    EXPECT_EQ(archive[2].Received, 200);
    EXPECT_EQ(archive[2].Memo, "");
    EXPECT_EQ(archive[2].Reserved1, 0);

    const auto ledger = readLedger(dir);
    ASSERT_EQ(ledger.size(), 4U);
    EXPECT_EQ(descriptions(ledger),
              (std::vector<std::string>{"P1/Prev. Balance B/Fwd.", "P2/Prev. Balance B/Fwd.",
                                        "P1/Rent", "P2/Rent"}));
    // Each balance is stored as a charge, with tax and received at zero, and it takes the date and
    // tenant of its property's entries.
    EXPECT_EQ(ledger[0].Charged, 300);
    EXPECT_EQ(ledger[0].EntryDate, "3/02/2026");  // the property's last archived entry
    EXPECT_EQ(ledger[1].Charged, 100);
    EXPECT_EQ(ledger[1].TenantCode, "T2");
    EXPECT_EQ(ledger[0].TaxCharged, 0);
    EXPECT_EQ(ledger[0].Received, 0);
    EXPECT_EQ(ledger[2].EntryDate, "1/03/2026");

    // One step is reported for every property in the property file, even P3 with no entries, and
    // the file step comes last.
    EXPECT_EQ(steps, (std::vector<std::string>{
                         "Calculating Balance B/Fwd. for P1", "Calculating Balance B/Fwd. for P2",
                         "Calculating Balance B/Fwd. for P3", "Processing Archive File."}));
}

// After the first run the ledger starts with the two balance rows. A second run through 3 covers
// those two rows plus P1's March rent.
TEST_F(LedgerArchiveRun, ArchivingTwiceAppendsAndAbsorbsTheEarlierBalance)
{
    archiveLedger(dir.path(), 3);
    // Now: B/Fwd P1 300, B/Fwd P2 100, P1 Rent 500, P2 Rent 100.
    const ArchiveResult second = archiveLedger(dir.path(), 3);
    // Only P1's March rent is appended to the archive. The old balance rows are folded into the
    // new ones: P1 becomes 300 + 500 = 800, and P2 stays at 100.
    EXPECT_EQ(second.archived, 1);  // the earlier balances are not archived again
    EXPECT_EQ(descriptions(readArchive(dir)),
              (std::vector<std::string>{"P1/Rent", "P2/Rent", "P1/Receipt", "P1/Rent"}));
    const auto ledger = readLedger(dir);
    EXPECT_EQ(descriptions(ledger),
              (std::vector<std::string>{"P1/Prev. Balance B/Fwd.", "P2/Prev. Balance B/Fwd.",
                                        "P2/Rent"}));
    EXPECT_EQ(ledger[0].Charged, 800);
    EXPECT_EQ(ledger[1].Charged, 100);
}

// Through entry 6, P2 nets to 100 - 100 = 0, so it gets no balance. GONE, OLD and " P1 " match no
// property, yet each still gets a balance. Only the last P1 rent stays as an ordinary entry.
TEST(LedgerArchive, ZeroSumGetsNoBalanceAndCodesOnNoPropertyKeepTheirMoney)
{
    const test::TempFolder dir;
    writeProperties(dir, {"P1", "P2"});
    const std::vector<HistoryRecord> before = {
        entry("GONE", "1/02/2026", "Rent", 70, 7, 0),
        entry("P2", "1/02/2026", "Rent", 100, 0, 0),
        entry(" P1 ", "1/02/2026", "Rent", 60, 0, 0),
        entry("P2", "2/02/2026", "Receipt", 0, 0, 100),
        entry("OLD", "2/02/2026", "Rent", -20, 0, 0),
        entry("GONE", "3/02/2026", "Receipt", 0, 0, 7),
        entry("P1", "4/02/2026", "Rent", 60, 0, 0),
    };
    writeLedger(dir, before);
    std::vector<std::string> steps;
    const ArchiveResult result =
        archiveLedger(dir.path(), 6, [&](const std::string& s) { steps.push_back(s); });
    EXPECT_EQ(result.broughtForward, 3);

    const auto ledger = readLedger(dir);
    // Unmatched codes come after the properties, in code order rather than the order they first
    // appear: " P1" sorts before "GONE" because a space sorts first. The stored code keeps its
    // leading space but not its trailing one.
    EXPECT_EQ(descriptions(ledger),
              (std::vector<std::string>{" P1/Prev. Balance B/Fwd.", "GONE/Prev. Balance B/Fwd.",
                                        "OLD/Prev. Balance B/Fwd.", "P1/Rent"}));
    // GONE's tax is folded into the charge: 70 + 7 - 7 = 70.
    EXPECT_EQ(ledger[1].Charged, 70);
    EXPECT_EQ(ledger[2].Charged, -20);
    // Bringing balances forward must not change any code's total, including P2, whose total is
    // zero both before and after.
    for (const char* code : {"GONE", "OLD", "P2"})
        EXPECT_EQ(balanceOf(ledger, code), balanceOf(before, code)) << code;
    EXPECT_EQ(steps.back(), "Processing Archive File.");
    // Five steps are expected for two properties, with the file step last.
    EXPECT_EQ(steps.size(), 5U);
}

// Amounts are Singles: thirds of 100 paid in full leave a sum that is not exactly 0 but is
// no cent; no ".00" balance is carried for it.
TEST(LedgerArchive, ASumBelowHalfACentCarriesNoBalance)
{
    // In Single arithmetic, 33.33 + 33.33 + 33.34 - 100 is not exactly zero, but it rounds to 0
    // cents. So no balance row is written and only the later rent remains.
    const test::TempFolder dir;
    writeProperties(dir, {"P1"});
    writeLedger(dir, {entry("P1", "1/02/2026", "Rent", 33.33f, 0, 0),
                      entry("P1", "1/02/2026", "Rent", 33.33f, 0, 0),
                      entry("P1", "1/02/2026", "Rent", 33.34f, 0, 0),
                      entry("P1", "2/02/2026", "Receipt", 0, 0, 100),
                      entry("P1", "3/02/2026", "Rent", 50, 0, 0)});
    EXPECT_EQ(archiveLedger(dir.path(), 4).broughtForward, 0);
    EXPECT_EQ(descriptions(readLedger(dir)), (std::vector<std::string>{"P1/Rent"}));
}

TEST_F(LedgerArchiveRun, ThroughOutsideTheLedgerIsRefusedAndChangesNothing)
{
    // The ledger holds 5 entries, so 0 and 6 are both out of range. Each must throw before either
    // file is touched: the ledger bytes are unchanged and no archive file appears.
    const std::string ledger = dir.read("History.dat");
    EXPECT_THROW(archiveLedger(dir.path(), 0), StoreError);
    EXPECT_THROW(archiveLedger(dir.path(), 6), StoreError);
    EXPECT_EQ(dir.read("History.dat"), ledger);
    EXPECT_FALSE(dir.exists("history.old"));

    // The whole ledger may go: only the balances stay.
    EXPECT_EQ(archiveLedger(dir.path(), 5).newCount, 2);
    EXPECT_EQ(readArchive(dir).size(), 5U);
}

// The sort returns 1-based positions and keeps input order among equal keys. Under DayFirst, "n/a"
// and "31/02/2026" are both unreadable, so they lead in their original order. After them come 12
// January, 1 March and 2 March.
TEST(LedgerSort, StableByEachKeyWithUnreadableDatesFirst)
{
    const std::vector<HistoryRecord> entries = {
        entry("B", "2/03/2026", "e1", 1, 0, 0, "T2"),
        entry("A", "12/01/2026", "e2", 2, 0, 0, "T1"),
        entry("B", "n/a", "e3", 3, 0, 0, "T1"),
        entry(" A", "1/03/2026", "e4", 4, 0, 0, "T2"),
        entry("a", "31/02/2026", "e5", 5, 0, 0, "T1"),
    };
    EXPECT_EQ(ledgerSortOrder(entries, LedgerSortKey::Date, DateOrder::DayFirst),
              (std::vector<std::int32_t>{3, 5, 2, 4, 1}));
    // By property, " A" sorts as equal to "A" and stays after it. Lowercase "a" sorts after "B".
    EXPECT_EQ(ledgerSortOrder(entries, LedgerSortKey::Property, DateOrder::DayFirst),
              (std::vector<std::int32_t>{2, 4, 1, 3, 5}));
    EXPECT_EQ(ledgerSortOrder(entries, LedgerSortKey::Tenant, DateOrder::DayFirst),
              (std::vector<std::int32_t>{2, 3, 5, 1, 4}));
    // Month first, "12/01/2026" is 1 December and "2/03/2026" 3 February.
    EXPECT_EQ(ledgerSortOrder(entries, LedgerSortKey::Date, DateOrder::MonthFirst),
              (std::vector<std::int32_t>{3, 5, 4, 1, 2}));
}

// Sorting rewrites every entry. The date is re-formatted with the given pattern: "05/01/2026"
// becomes "5/01/2026" and "1-3-2026" becomes "1/03/2026", while "never" is unreadable and sorts
// first. The leading space is dropped from " P2", amounts are rounded to cents, and the spare
// fields Reference, Memo and Reserved2 are cleared.
TEST(LedgerSort, RewritesTheFileWithDatesByTheDataRuleAndNoSpareFields)
{
    const test::TempFolder dir;
    HistoryRecord receipt = entry(" P2", "05/01/2026", "Receipt", 0, 0, 100.004f);
    receipt.Reference = "0";
    receipt.Memo = "0";
    receipt.Reserved2 = 3;
    writeLedger(dir, {
                         entry("P1", "1-3-2026", "Rent", 500, 50, 0),
                         receipt,
                         entry("P1", "never", "Rent", 10, 0, 0),
                     });
    sortLedger(dir.path(), LedgerSortKey::Date, DateOrder::DayFirst, "d/MM/yyyy");
    const auto ledger = readLedger(dir);
    ASSERT_EQ(ledger.size(), 3U);
    EXPECT_EQ(ledger[0].EntryDate, "never");
    EXPECT_EQ(ledger[1].EntryDate, "5/01/2026");
    EXPECT_EQ(ledger[1].PropertyCode, "P2");
    EXPECT_EQ(ledger[1].Received, 100);  // as the list shows it
    EXPECT_EQ(ledger[1].Reference, "");
    EXPECT_EQ(ledger[1].Memo, "");
    EXPECT_EQ(ledger[1].Reserved2, 0);
    EXPECT_EQ(ledger[2].EntryDate, "1/03/2026");
    EXPECT_EQ(ledger[2].Charged, 500);
    EXPECT_EQ(ledger[2].TaxCharged, 50);
}

// Using 1001 entries puts the ledger past a thousand entries, checking that the sort scales and
// stays stable.
TEST(LedgerSort, MoreThanAThousandEntriesSortStably)
{
    const test::TempFolder dir;
    std::vector<HistoryRecord> entries;
    for (int i = 0; i <= 1000; ++i) {
        // Dates falling, two entries on each day; codes in turn.
        const Date day = addDays(Date{2020, 1, 1}, (1000 - i) / 2);
        entries.push_back(entry(i % 3 == 0 ? "P1" : "P2",
                                formatDateFixed(day, DateOrder::MonthFirst), std::to_string(i), 1,
                                0, 0));
    }
    writeLedger(dir, entries);
    std::int32_t lastDone = 0;
    // The progress callback must always report the full count of 1001, and its last call must
    // report every entry done.
    sortLedger(dir.path(), LedgerSortKey::Date, DateOrder::MonthFirst, "M/d/yyyy",
               [&](std::int32_t done, std::int32_t count) {
                   EXPECT_EQ(count, 1001);
                   lastDone = done;
               });
    EXPECT_EQ(lastDone, 1001);
    auto keyOf = [](const HistoryRecord& e) {
        // The key dereferences parseDate directly, because every date here is written in the same
        // MonthFirst fixed form.
        return dateKey(*parseDate(e.EntryDate, DateOrder::MonthFirst));
    };
    const auto byDate = readLedger(dir);
    ASSERT_EQ(byDate.size(), 1001U);
    for (std::size_t i = 1; i < byDate.size(); ++i) {
        ASSERT_LE(keyOf(byDate[i - 1]), keyOf(byDate[i])) << i;
        // On equal dates the numeric descriptions must rise, which proves the sort was stable.
        if (keyOf(byDate[i - 1]) == keyOf(byDate[i])) {
            ASSERT_LT(std::stoi(byDate[i - 1].Description), std::stoi(byDate[i].Description));
        }
    }

    // By property, each property's entries stay in date order.
    sortLedger(dir.path(), LedgerSortKey::Property, DateOrder::MonthFirst, "M/d/yyyy");
    const auto byProperty = readLedger(dir);
    ASSERT_EQ(byProperty.size(), 1001U);
    EXPECT_EQ(byProperty.front().PropertyCode, "P1");
    EXPECT_EQ(byProperty.back().PropertyCode, "P2");
    for (std::size_t i = 1; i < byProperty.size(); ++i) {
        ASSERT_LE(byProperty[i - 1].PropertyCode, byProperty[i].PropertyCode);
        if (byProperty[i - 1].PropertyCode == byProperty[i].PropertyCode) {
            ASSERT_LE(keyOf(byProperty[i - 1]), keyOf(byProperty[i])) << i;
        }
    }
}

TEST(LedgerExport, WritesTheListedEntriesAsQuotedCsv)
{
    const test::TempFolder dir;
    HistoryRecord receipt = entry("P1", "31/03/2026", "Receipt", 0, 0, 150.5f);
    receipt.Reference = "CHQ \"12\"";
    writeLedger(dir, {
                         entry("P1", "28/02/2026", "Rent", 500, 50, 0),
                         entry("P1", "1/03/2026", "Rent, water", 500, 0.5f, 0),
                         entry("P2", "2/03/2026", "Rent", 40, 0, 0),
                         receipt,
                         entry("P1", "1/04/2026", "Rent", -20, 0, 0),
                     });
    // The from and to dates are both inclusive, so 31/03 is included. That leaves two P1 rows:
    // 28/02, 1/04 and the P2 entry all fall outside.
    LedgerFilter filter;
    filter.property = "P1";
    filter.from = Date{2026, 3, 1};
    filter.to = Date{2026, 3, 31};
    const auto out = dir / "out.csv";
    EXPECT_EQ(exportLedgerCsv(dir.path(), filter, DateOrder::DayFirst, out), 2);
    // The expected output quotes every field, including the header, and doubles any embedded
    // quotes. Commas stay inside quoted fields, amounts have two decimals, an empty Reference
    // becomes "", and lines end in CRLF.
    EXPECT_EQ(dir.read("out.csv"),
              "\"Date\",\"Property\",\"Tenant\",\"Description\",\"Charged\",\"Tax\","
              "\"Received\",\"Reference\"\r\n"
              "\"1/03/2026\",\"P1\",\"T1\",\"Rent, water\",\"500.00\",\"0.50\",\"0.00\",\"\"\r\n"
              "\"31/03/2026\",\"P1\",\"T1\",\"Receipt\",\"0.00\",\"0.00\",\"150.50\","
              "\"CHQ \"\"12\"\"\"\r\n");

    // Everything, as the listing of the same filter has it.
    EXPECT_EQ(exportLedgerCsv(dir.path(), LedgerFilter{}, DateOrder::DayFirst, out), 5);
    EXPECT_NE(dir.read("out.csv").find("\"-20.00\""), std::string::npos);
}

}  // namespace
}  // namespace rw
