// The ledger's list lines, the filtered list with its running balance and entry numbers, and
// the single-entry edits.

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

HistoryRecord entry(std::string code, std::string date, std::string description, float charged,
                    float tax, float received, std::string reference = "")
{
    return test::ledgerEntry(std::move(code), "T1", std::move(date), std::move(description),
                             charged, tax, received, std::move(reference));
}

void writeLedger(const test::TempFolder& dir, const std::vector<HistoryRecord>& entries)
{
    TypedFile<HistoryRecord>(dir.path(), files::kHistory).rewriteAll(entries);
}

std::vector<HistoryRecord> readLedger(const test::TempFolder& dir)
{
    return TypedFile<HistoryRecord>(dir.path(), files::kHistory).readAll();
}

std::vector<std::int32_t> entryNumbers(const LedgerListing& listing)
{
    std::vector<std::int32_t> numbers;
    for (const auto& line : listing.lines)
        numbers.push_back(line.entry);
    return numbers;
}

// The balance column of a ledger line.
std::string balanceColumn(const LedgerLine& line) { return line.text.substr(89, 10); }

TEST(LedgerLines, EntryLinesFollowTheColumnTable)
{
    HistoryRecord longCode = entry("ABCDEFGHIJKLM", "31/03/2026", "Receipt", 0, 0, 150, "CHQ 1234");
    longCode.TenantCode = "T22";
    struct Case {
        HistoryRecord entry;
        double running;
        LedgerLineStyle style;
        std::string expected;
    };
    const Case cases[] = {
        {entry("P1", "1/03/2026", "Rent", 500, 50, 0), 550, LedgerLineStyle::Ledger,
         "P1         "
         "      T1  "
         " 1/03/2026"
         " "
         "Rent  ....................."
         "    500.00"
         "     50.00"
         "       .00"
         "    550.00"},
        // A code longer than the column is cut to 11; the reference sits in the description.
        {longCode, -150, LedgerLineStyle::Ledger,
         "ABCDEFGHIJK"
         "     T22  "
         "31/03/2026"
         " "
         "Receipt  ..CHQ 1234  ......"
         "       .00"
         "       .00"
         "    150.00"
         "   -150.00"},
        {entry(" P2 ", "5/01/2026", "Prev. Balance B/Fwd.", -20, 0, 0), -20,
         LedgerLineStyle::Ledger,
         "P2         "
         "      T1  "
         " 5/01/2026"
         " "
         "Prev. Balance B/Fwd.  ....."
         "    -20.00"
         "       .00"
         "       .00"
         "    -20.00"},
        // A long description is cut to 27; amounts round half away from zero; the running
        // total is shown through the mask.
        {entry("P3", "12/11/2025", "Water rates for the quarter ending", 1.005f, 0.125f, 0), 0.005,
         LedgerLineStyle::Ledger,
         "P3         "
         "      T1  "
         "12/11/2025"
         " "
         "Water rates for the quarter"
         "      1.01"
         "       .13"
         "       .00"
         "       .01"},
        // Only "Receipt" exactly shows the reference.
        {entry("P1", "1/03/2026", "Receipts", 0, 0, 5, "CHQ 9"), 5, LedgerLineStyle::Ledger,
         "P1         "
         "      T1  "
         " 1/03/2026"
         " "
         "Receipts  ................."
         "       .00"
         "       .00"
         "      5.00"
         "      5.00"},
        // The archive's line: the code right-aligned in 9, the tax column 9 wide.
        {entry("P1", "1/03/2026", "Rent", 500, 50, 0), 550, LedgerLineStyle::Archive,
         "      P1 "
         "      T1  "
         " 1/03/2026"
         " "
         "Rent  ....................."
         "    500.00"
         "    50.00"
         "       .00"
         "    550.00"},
    };
    for (const auto& c : cases) {
        const std::string line = ledgerEntryLine(c.entry, c.running, c.style);
        EXPECT_EQ(line, c.expected);
        EXPECT_EQ(line.size(), c.style == LedgerLineStyle::Ledger ? 99U : 96U) << line;
    }
}

TEST(LedgerLines, TotalsLineAndHeading)
{
    const std::string ledgerPad(57, ' ');
    const std::string archivePad(55, ' ');
    struct Case {
        std::int64_t charged, tax, received;
        LedgerLineStyle style;
        std::string expected;
    };
    const Case cases[] = {
        {50000, 5000, 15000, LedgerLineStyle::Ledger,
         ledgerPad + "    500.00" + "     50.00" + "    150.00"},
        // A total tax below 1 takes only 9 characters.
        {50000, 50, 15000, LedgerLineStyle::Ledger,
         ledgerPad + "    500.00" + "      .50" + "    150.00"},
        {0, 0, 0, LedgerLineStyle::Ledger, ledgerPad + "       .00" + "      .00" + "       .00"},
        {-2000, 100, 123456789, LedgerLineStyle::Archive,
         archivePad + "    -20.00" + "      1.00" + "1234567.89"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ledgerTotalsLine(Cents::count(c.charged), Cents::count(c.tax),
                                   Cents::count(c.received), c.style),
                  c.expected);
    }
    EXPECT_EQ(ledgerHeading(" GST "),
              "   Property             Tenant             Date                       Description"
              "                                        Charges                GST            "
              "Receipts          Balance");
}

TEST(LedgerList, RunningBalanceIsOverAllPropertiesOrOverTheChosenOne)
{
    const test::TempFolder dir;
    writeLedger(dir, {
                         entry("P1", "1/03/2026", "Rent", 100, 10, 0),
                         entry("P2", "2/03/2026", "Rent", 40, 0, 0),
                         entry(" P1", "3/03/2026", "Receipt", 0, 0, 30.004f, "7"),
                         entry("P2", "4/03/2026", "Receipt", 0, 0, 10),
                     });
    const auto file = dir / "History.dat";

    const LedgerListing all =
        listLedgerFile(file, LedgerFilter{}, DateOrder::DayFirst, LedgerLineStyle::Ledger);
    EXPECT_EQ(entryNumbers(all), (std::vector<std::int32_t>{1, 2, 3, 4, 0}));
    EXPECT_EQ(balanceColumn(all.lines[0]), "    110.00");
    EXPECT_EQ(balanceColumn(all.lines[1]), "    150.00");
    EXPECT_EQ(balanceColumn(all.lines[2]), "    120.00");
    EXPECT_EQ(balanceColumn(all.lines[3]), "    110.00");
    EXPECT_EQ(all.entryCount, 4);
    EXPECT_EQ(all.lastEntry(), 4);
    // The totals add the amounts as shown (30.004 as 30.00).
    EXPECT_EQ(all.charged, Cents::count(14000));
    EXPECT_EQ(all.tax, Cents::count(1000));
    EXPECT_EQ(all.received, Cents::count(4000));
    EXPECT_EQ(all.lines.back().text,
              ledgerTotalsLine(all.charged, all.tax, all.received, LedgerLineStyle::Ledger));

    LedgerFilter p1;
    p1.property = "P1";
    const LedgerListing one =
        listLedgerFile(file, p1, DateOrder::DayFirst, LedgerLineStyle::Ledger);
    EXPECT_EQ(entryNumbers(one), (std::vector<std::int32_t>{1, 3, 0}));
    EXPECT_EQ(balanceColumn(one.lines[0]), "    110.00");
    EXPECT_EQ(balanceColumn(one.lines[1]), "     80.00");
    EXPECT_EQ(one.lastEntry(), 3);
    EXPECT_EQ(one.entryCount, 4);
    EXPECT_EQ(one.received, Cents::count(3000));

    LedgerFilter none;
    none.property = "P9";
    const LedgerListing empty =
        listLedgerFile(file, none, DateOrder::DayFirst, LedgerLineStyle::Ledger);
    EXPECT_EQ(entryNumbers(empty), (std::vector<std::int32_t>{0}));
    EXPECT_EQ(empty.lastEntry(), 0);
}

TEST(LedgerList, PeriodIncludesBothEndsUnderEitherDateOrder)
{
    struct Case {
        DateOrder order;
        std::vector<std::string> dates;  // 28 Feb, 1 Mar, 31 Mar, 1 Apr, not a date
    };
    const Case cases[] = {
        {DateOrder::DayFirst, {"28/02/2026", "1/03/2026", "31/03/2026", "1/04/2026", "soon"}},
        {DateOrder::MonthFirst, {"02/28/2026", "3/1/2026", "03/31/2026", "4/01/2026", "soon"}},
    };
    for (const auto& c : cases) {
        const test::TempFolder dir;
        std::vector<HistoryRecord> entries;
        for (const auto& d : c.dates)
            entries.push_back(entry("P1", d, "Rent", 10, 0, 0));
        entries.push_back(entry("P2", c.dates[1], "Rent", 10, 0, 0));
        writeLedger(dir, entries);

        LedgerFilter march;
        march.from = Date{2026, 3, 1};
        march.to = Date{2026, 3, 31};
        const LedgerListing listed =
            listLedgerFile(dir / "History.dat", march, c.order, LedgerLineStyle::Ledger);
        EXPECT_EQ(entryNumbers(listed), (std::vector<std::int32_t>{2, 3, 6, 0}));
        EXPECT_EQ(listed.earliest, (Date{2026, 2, 28}));

        march.property = "P2";
        EXPECT_EQ(entryNumbers(
                      listLedgerFile(dir / "History.dat", march, c.order, LedgerLineStyle::Ledger)),
                  (std::vector<std::int32_t>{6, 0}));

        // Without the period the entry without a date is listed too.
        const LedgerListing all =
            listLedgerFile(dir / "History.dat", LedgerFilter{}, c.order, LedgerLineStyle::Ledger);
        EXPECT_EQ(all.lastEntry(), 6);
        EXPECT_EQ(all.lines.size(), 7U);
    }
}

TEST(LedgerList, EntriesInMemoryKeepTheirOwnNumbersAndMatchTheFile)
{
    const std::vector<HistoryRecord> entries = {
        entry("P1", "2/03/2026", "Rent", 100, 10, 0),
        entry("P2", "1/03/2026", "Rent", 40, 0, 0),
        entry("P1", "3/03/2026", "Receipt", 0, 0, 30, "A1"),
    };
    LedgerFilter p1;
    p1.property = "P1";
    const std::vector<std::int32_t> numbers = {7, 3, 9};
    const LedgerListing listed =
        listLedgerEntries(entries, numbers, p1, DateOrder::DayFirst, LedgerLineStyle::Archive);
    EXPECT_EQ(entryNumbers(listed), (std::vector<std::int32_t>{7, 9, 0}));
    EXPECT_EQ(listed.earliest, (Date{2026, 3, 1}));

    const test::TempFolder dir;
    writeLedger(dir, entries);
    const LedgerListing fromFile =
        listLedgerFile(dir / "History.dat", p1, DateOrder::DayFirst, LedgerLineStyle::Archive);
    ASSERT_EQ(fromFile.lines.size(), listed.lines.size());
    for (std::size_t i = 0; i < listed.lines.size(); ++i)
        EXPECT_EQ(fromFile.lines[i].text, listed.lines[i].text);
}

TEST(LedgerList, MissingFileListsOnlyTheTotalsAndLongPassesReportProgress)
{
    const test::TempFolder dir;
    const LedgerListing missing = listLedgerFile(dir / "history.old", LedgerFilter{},
                                                 DateOrder::DayFirst, LedgerLineStyle::Archive);
    EXPECT_EQ(missing.entryCount, 0);
    EXPECT_EQ(entryNumbers(missing), (std::vector<std::int32_t>{0}));
    EXPECT_FALSE(missing.earliest.has_value());

    writeLedger(dir, std::vector<HistoryRecord>(9000, entry("P1", "1/03/2026", "Rent", 1, 0, 0)));
    std::vector<std::pair<std::int32_t, std::int32_t>> calls;
    const LedgerListing listed = listLedgerFile(
        dir / "History.dat", LedgerFilter{}, DateOrder::DayFirst, LedgerLineStyle::Ledger,
        [&](std::int32_t done, std::int32_t count) { calls.emplace_back(done, count); });
    EXPECT_EQ(listed.lastEntry(), 9000);
    ASSERT_GE(calls.size(), 2U);
    EXPECT_EQ(calls.back(), std::make_pair(9000, 9000));
    for (std::size_t i = 1; i < calls.size(); ++i)
        EXPECT_LT(calls[i - 1].first, calls[i].first);
}

TEST(LedgerEntries, ReadWriteInPlaceAndAppend)
{
    const test::TempFolder dir;
    writeLedger(dir, {entry("P1", "1/03/2026", "Rent", 100, 0, 0),
                      entry("P2", "2/03/2026", "Rent", 40, 0, 0)});

    HistoryRecord changed = readLedgerEntry(dir.path(), 2);
    EXPECT_EQ(changed.PropertyCode, "P2");
    changed.Description = "Rates for the whole of the year 2026";  // longer than its field
    changed.Charged = 45;
    writeLedgerEntry(dir.path(), 2, changed);
    writeLedgerEntry(dir.path(), 3, entry("P3", "3/03/2026", "Receipt", 0, 0, 5, "X"));

    const auto ledger = readLedger(dir);
    ASSERT_EQ(ledger.size(), 3U);
    EXPECT_EQ(ledger[0].Charged, 100);
    EXPECT_EQ(ledger[1].Description, "Rates for the whole of the yea");
    EXPECT_EQ(ledger[1].Charged, 45);
    EXPECT_EQ(ledger[2].PropertyCode, "P3");

    EXPECT_THROW(readLedgerEntry(dir.path(), 0), StoreError);
    EXPECT_THROW(readLedgerEntry(dir.path(), 4), StoreError);
    EXPECT_THROW(writeLedgerEntry(dir.path(), 5, changed), StoreError);
    EXPECT_THROW(writeLedgerEntry(dir.path(), 0, changed), StoreError);
    EXPECT_EQ(readLedger(dir).size(), 3U);
}

TEST(LedgerEntries, DeleteMovesTheLaterEntriesUpAndDropsTheSpareFields)
{
    const test::TempFolder dir;
    std::vector<HistoryRecord> entries;
    for (int i = 1; i <= 5; ++i) {
        HistoryRecord e = entry("P1", "1/03/2026", "E" + std::to_string(i), static_cast<float>(i),
                                0, 0, "R" + std::to_string(i));
        e.Reserved1 = 9;
        e.Reserved2 = 8;
        e.Memo = "0";
        entries.push_back(e);
    }
    writeLedger(dir, entries);

    EXPECT_EQ(deleteLedgerEntry(dir.path(), 3), 4);
    const auto ledger = readLedger(dir);
    ASSERT_EQ(ledger.size(), 4U);
    const char* const left[] = {"E1", "E2", "E4", "E5"};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(ledger[i].Description, left[i]);
        EXPECT_EQ(ledger[i].Reference, std::string("R") + left[i][1]);
        EXPECT_EQ(ledger[i].Reserved1, 0);
        EXPECT_EQ(ledger[i].Reserved2, 0);
        EXPECT_EQ(ledger[i].Memo, "");
    }
    EXPECT_EQ(ledger[2].Charged, 4);
    EXPECT_TRUE(dir.exists("TmpHistory.dat"));

    EXPECT_THROW(deleteLedgerEntry(dir.path(), 5), StoreError);
    EXPECT_EQ(readLedger(dir).size(), 4U);

    const test::TempFolder single;
    writeLedger(single, {entries[0]});
    EXPECT_EQ(deleteLedgerEntry(single.path(), 1), 0);
    EXPECT_TRUE(single.exists("History.dat"));
    EXPECT_EQ(single.read("History.dat"), "");
}

}  // namespace
}  // namespace rw
