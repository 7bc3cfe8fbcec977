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

// Checks the ledger's text lines and listings by writing entries to the history file, listing them
// from the file or from memory, and comparing line text, entry numbers, running balances and cent
// totals against hand-built strings. The helpers below put tenant T1 on each entry, replace the
// whole file with a given list, read it back, collect each line's entry number and slice out the
// balance column. Every listing ends with a totals line numbered 0, and a period adds a
// brought-forward line, also numbered 0, at the start. The single-entry tests read, overwrite,
// append and delete entries by their 1-based number.
HistoryRecord entry(std::string code, std::string date, std::string description, float charged,
                    float tax, float received, std::string reference = "")
{
    return test::ledgerEntry(std::move(code), "T1", std::move(date), std::move(description),
                             charged, tax, received, std::move(reference));
}

// Rewrites the whole history file, so the entry numbers a listing shows are the 1-based positions
// in this vector.
void writeLedger(const test::TempFolder& dir, const std::vector<HistoryRecord>& entries)
{
    TypedFile<HistoryRecord>(dir.path(), files::kHistory).rewriteAll(entries);
}

std::vector<HistoryRecord> readLedger(const test::TempFolder& dir)
{
    // Reads every stored entry back so a test can check the fields as written, such as a
    // description cut to its field width.
    return TypedFile<HistoryRecord>(dir.path(), files::kHistory).readAll();
}

// Collects each line's entry number in order; the totals line and a brought-forward line carry 0,
// so {1, 2, 3, 4, 0} means four entries and then the totals.
std::vector<std::int32_t> entryNumbers(const LedgerListing& listing)
{
    std::vector<std::int32_t> numbers;
    for (const auto& line : listing.lines)
        numbers.push_back(line.entry);
    return numbers;
}

// The balance column of a ledger line.
std::string balanceColumn(const LedgerLine& line) { return line.text.substr(89, 10); }

// Checks ledgerEntryLine column by column. In the Ledger style the widths are code 11, tenant 10,
// date 10, one space, description 27 and four figures of 10, which is 99 characters in all. The
// Archive style narrows the code and the tax to 9 each, which gives 96. The running balance is
// passed in by the caller and not worked out from the entry, so each case states it.
TEST(LedgerLines, EntryLinesFollowTheColumnTable)
{
    // Thirteen characters show the cut to 11, and the three-character tenant code shows the tenant
    // right-aligned to end at the 8th of its 10 characters.
    HistoryRecord longCode = entry("ABCDEFGHIJKLM", "31/03/2026", "Receipt", 0, 0, 150, "CHQ 1234");
    longCode.TenantCode = "T22";
    struct Case {
        HistoryRecord entry;
        double running;
        LedgerLineStyle style;
        std::string expected;
    };
    // The cases cover a plain charge, a receipt whose reference sits inside the description after
    // two dots, a code with spaces round it trimmed to P2, rounding of the amounts and of the
    // running total, a description that is nearly Receipt, and the Archive layout.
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
    // The length check fails on its own when a column is one character off, and it streams the
    // line so that the failure shows it.
    for (const auto& c : cases) {
        const std::string line = ledgerEntryLine(c.entry, c.running, c.style);
        EXPECT_EQ(line, c.expected);
        EXPECT_EQ(line.size(), c.style == LedgerLineStyle::Ledger ? 99U : 96U) << line;
    }
}

// A figure column is 10 characters wide. Once a formatted figure reaches 10 characters, the line
// puts one space before it and lets the column grow, so no digit is lost and no two figures run
// together. For example, 1234567 formats as 1234567.00, which is ten characters, and appears as "
// 1234567.00". The figure 999999.50 has nine characters and keeps its plain right-aligned column.
TEST(LedgerLines, WideFiguresKeepEveryCharacterAndNeverTouch)
{
    const struct {
        float charged, tax, received;
        double running;
        std::string figures;  // the four figure columns
    } cases[] = {
        // Normal sizes stay as they were.
        {999999.5f, 99999.5f, 0, 999999.99, " 999999.50  99999.50       .00 999999.99"},
        // Ten characters fill a column: a space keeps them apart.
        {1234567, 0, 1000000, -123456.78, " 1234567.00       .00 1000000.00 -123456.78"},
        // Wider: the column grows, nothing is cut.
        {12345678, 1234567.5f, 0, 13580245.5, " 12345678.00 1234567.50       .00 13580245.50"},
        {-12345678, 0, 87654320, -99999999.99, " -12345678.00       .00 87654320.00 -99999999.99"},
    };
    // Everything before the figures is the same in each case, so only the four figure columns vary
    // with the amounts.
    const std::string front = "P1         "
                              "      T1  "
                              " 1/03/2026"
                              " "
                              "Rent  .....................";
    for (const auto& c : cases) {
        const HistoryRecord e = entry("P1", "1/03/2026", "Rent", c.charged, c.tax, c.received);
        EXPECT_EQ(ledgerEntryLine(e, c.running, LedgerLineStyle::Ledger), front + c.figures);
    }
}

// ledgerTotalsLine takes whole cents. It pads 57 spaces before the charges in the Ledger style and
// 55 in the Archive style, then writes the charges, tax and received totals. ledgerHeading puts
// the given tax caption into the column headings.
TEST(LedgerLines, TotalsLineAndHeading)
{
    const std::string ledgerPad(57, ' ');
    const std::string archivePad(55, ' ');
    struct Case {
        std::int64_t charged, tax, received;
        LedgerLineStyle style;
        std::string expected;
    };
    // Cents are hundredths, so 50000 is 500.00 and 5000 is 50.00. The last cases push figures past
    // their column width, including a negative tax of -123456789.00, to show that each figure is
    // printed whole with a space before it.
    const Case cases[] = {
        {50000, 5000, 15000, LedgerLineStyle::Ledger,
         ledgerPad + "    500.00" + "     50.00" + "    150.00"},
        // A total tax below 1 takes only 9 characters.
        {50000, 50, 15000, LedgerLineStyle::Ledger,
         ledgerPad + "    500.00" + "      .50" + "    150.00"},
        {0, 0, 0, LedgerLineStyle::Ledger, ledgerPad + "       .00" + "      .00" + "       .00"},
        // A figure that fills its column gets a space before it, never touching the one
        // before; a wider one widens its column and keeps every digit.
        {-2000, 100, 123456789, LedgerLineStyle::Archive,
         archivePad + "    -20.00" + "      1.00" + " 1234567.89"},
        {582679300, 291667000, 582545900, LedgerLineStyle::Ledger,
         ledgerPad + " 5826793.00" + " 2916670.00" + " 5825459.00"},
        {1234567890, -12345678900, 5, LedgerLineStyle::Ledger,
         ledgerPad + " 12345678.90" + " -123456789.00" + "       .05"},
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

// Four entries alternate between P1 and P2. With no filter the balance runs over all of them: 100
// + 10 tax = 110.00, + 40 = 150.00, - 30.00 = 120.00, - 10 = 110.00. The receipt of 30.004 counts
// as 30.00 in both the balance and the received total. Its code " P1" still matches the P1 filter
// below.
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
    // lastEntry is the number of the last entry listed, leaving out the totals line's 0;
    // entryCount is the number of entries in the file, whatever the filter keeps.
    EXPECT_EQ(all.lastEntry(), 4);
    // The totals add the amounts as shown (30.004 as 30.00).
    EXPECT_EQ(all.charged, Cents::count(14000));
    EXPECT_EQ(all.tax, Cents::count(1000));
    EXPECT_EQ(all.received, Cents::count(4000));
    EXPECT_EQ(all.lines.back().text,
              ledgerTotalsLine(all.charged, all.tax, all.received, LedgerLineStyle::Ledger));

    // Filtering on P1 keeps the file numbers 1 and 3 and runs the balance over P1's entries alone:
    // 110.00, then 110.00 - 30.00 = 80.00. entryCount stays 4, and the received total holds only
    // P1's 30.00.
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

    // A property with no entries lists just the totals line, and lastEntry falls to 0.
    LedgerFilter none;
    none.property = "P9";
    const LedgerListing empty =
        listLedgerFile(file, none, DateOrder::DayFirst, LedgerLineStyle::Ledger);
    EXPECT_EQ(entryNumbers(empty), (std::vector<std::int32_t>{0}));
    EXPECT_EQ(empty.lastEntry(), 0);
}

// Entries 1 to 5 are P1 on 28 Feb, 1 Mar, 31 Mar and 1 Apr, then one with a text that is not a
// date; entry 6 is P2 on 1 Mar. The March period keeps entries 2, 3 and 6, so both 1 Mar and 31
// Mar are inside under day-first and month-first dates alike. earliest is 28 Feb although that
// entry is not listed, so it comes from every entry read, not only the listed lines.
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
        // The first line is the balance brought forward.
        EXPECT_EQ(entryNumbers(listed), (std::vector<std::int32_t>{0, 2, 3, 6, 0}));
        EXPECT_EQ(listed.earliest, (Date{2026, 2, 28}));

        march.property = "P2";
        EXPECT_EQ(entryNumbers(
                      listLedgerFile(dir / "History.dat", march, c.order, LedgerLineStyle::Ledger)),
                  (std::vector<std::int32_t>{0, 6, 0}));

        // Without the period the entry without a date is listed too.
        const LedgerListing all =
            listLedgerFile(dir / "History.dat", LedgerFilter{}, c.order, LedgerLineStyle::Ledger);
        // With no period there is no brought-forward line: six entries, including the one whose
        // date does not parse, plus the totals make seven lines.
        EXPECT_EQ(all.lastEntry(), 6);
        EXPECT_EQ(all.lines.size(), 7U);
    }
}

// Entries 1, 3 and 5 are P1's entries before March by date, even though entry 5 is written after
// March's rent (entry 4). So P1 brings forward 1,100.00 - 1,100.00 + 25.00 = 25.00; rent 4 then
// makes 1,125.00 and receipt 6 makes .00. With all properties, P2's 500.00 from entry 2 adds on,
// giving 525.00, 1,625.00 and 500.00. April's rent and the undated entry are left out.
TEST(LedgerList, APeriodStartsFromTheBalanceBroughtForward)
{
    // P1 owes 1,100.00 for February and pays it; a late fee dated February is written after
    // March's rent; March is billed and paid in full; April and an entry without a date lie
    // outside the period.
    struct Case {
        DateOrder order;
        // Passed to the filter as systemPattern; it decides how the brought-forward line writes
        // the period's start date.
        std::string pattern;
        std::vector<std::string> dates;  // 1 Feb, 20 Feb, 1 Mar, 28 Feb, 5 Mar, 1 Apr
        std::string start;               // 1 March as the data writes it
    };
    const Case cases[] = {
        {DateOrder::DayFirst,
         "d/MM/yyyy",
         {"1/02/2026", "20/02/2026", "1/03/2026", "28/02/2026", "5/03/2026", "1/04/2026"},
         " 1/03/2026"},
        {DateOrder::MonthFirst,
         "M/d/yyyy",
         {"2/1/2026", "2/20/2026", "3/1/2026", "2/28/2026", "3/5/2026", "4/1/2026"},
         "  3/1/2026"},
    };
    // The brought-forward description is 16 characters of text and spaces followed by 11 dots, 27
    // in all like any other description.
    const std::string dots = "Balance B/Fwd.  " + std::string(11, '.');
    for (const auto& c : cases) {
        const std::vector<HistoryRecord> entries = {
            entry("P1", c.dates[0], "Rent", 1000, 100, 0),
            entry("P2", c.dates[0], "Rent", 500, 0, 0),
            entry("P1", c.dates[1], "Receipt", 0, 0, 1100),
            entry("P1", c.dates[2], "Rent", 1000, 100, 0),
            entry("P1", c.dates[3], "Late Fee", 25, 0, 0),
            entry("P1", c.dates[4], "Receipt", 0, 0, 1125),
            entry("P1", c.dates[5], "Rent", 1000, 100, 0),
            entry("P1", "soon", "Rent", 7, 0, 0),
        };
        const test::TempFolder dir;
        writeLedger(dir, entries);
        LedgerFilter march;
        march.from = Date{2026, 3, 1};
        march.to = Date{2026, 3, 31};
        march.systemPattern = c.pattern;
        // The forward line leaves the tenant column blank, and for All the code column too (21
        // spaces); the three blank figure columns take 30 spaces before the balance.
        const struct {
            std::string property;
            std::string forward;  // the first line
            std::vector<std::string> balances;
        } filters[] = {
            // 1,100.00 - 1,100.00 + 25.00 brought forward; the tenant ends owing nothing.
            {"P1",
             "P1         " + std::string(10, ' ') + c.start + " " + dots + std::string(30, ' ') +
                 "     25.00",
             {"   1125.00", "       .00"}},
            // All: P2's 500.00 comes forward too.
            {"All",
             std::string(21, ' ') + c.start + " " + dots + std::string(30, ' ') + "    525.00",
             {"   1625.00", "    500.00"}},
        };
        for (const auto& f : filters) {
            march.property = f.property;
            const LedgerListing fromFile =
                listLedgerFile(dir / "History.dat", march, c.order, LedgerLineStyle::Ledger);
            // An empty number list makes listLedgerEntries number the entries by position from 1,
            // which is why its result matches the file listing line for line.
            const LedgerListing inMemory =
                listLedgerEntries(entries, {}, march, c.order, LedgerLineStyle::Ledger);
            for (const LedgerListing* listed : {&fromFile, &inMemory}) {
                EXPECT_EQ(entryNumbers(*listed), (std::vector<std::int32_t>{0, 4, 6, 0}));
                ASSERT_EQ(listed->lines.size(), 4U);
                EXPECT_EQ(listed->lines[0].text, f.forward);
                EXPECT_EQ(balanceColumn(listed->lines[1]), f.balances[0]) << f.property;
                EXPECT_EQ(balanceColumn(listed->lines[2]), f.balances[1]) << f.property;
                // The column totals are the period's entries alone.
                EXPECT_EQ(listed->charged, Cents::count(100000));
                EXPECT_EQ(listed->received, Cents::count(112500));
            }
        }
    }
}

// When listLedgerEntries is given numbers, it puts them on the lines as they are, so P1's entries
// at positions 1 and 3 come out as 7 and 9. earliest is 1 Mar, from the P2 entry that the filter
// leaves out.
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
    // Read from the file, the same entries are numbered 1 and 3, yet every line's text matches, so
    // the entry number is not part of a line's text.
    const LedgerListing fromFile =
        listLedgerFile(dir / "History.dat", p1, DateOrder::DayFirst, LedgerLineStyle::Archive);
    // Asserting the sizes first keeps the index loop below within both vectors.
    ASSERT_EQ(fromFile.lines.size(), listed.lines.size());
    for (std::size_t i = 0; i < listed.lines.size(); ++i)
        EXPECT_EQ(fromFile.lines[i].text, listed.lines[i].text);
}

// A history file that does not exist lists as empty: no entries, only the totals line, and no
// earliest date.
TEST(LedgerList, MissingFileListsOnlyTheTotalsAndLongPassesReportProgress)
{
    const test::TempFolder dir;
    const LedgerListing missing = listLedgerFile(dir / "history.old", LedgerFilter{},
                                                 DateOrder::DayFirst, LedgerLineStyle::Archive);
    EXPECT_EQ(missing.entryCount, 0);
    EXPECT_EQ(entryNumbers(missing), (std::vector<std::int32_t>{0}));
    EXPECT_FALSE(missing.earliest.has_value());

    // Nine thousand entries. The callback gets (entries done, entry count) at least twice, with
    // the done count rising on every call and ending at (9000, 9000).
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

// Entry numbers start at 1. Writing to an existing number replaces that entry, and writing to the
// number one past the last appends. A description longer than its field is stored cut to 30
// characters. Reading number 0 or one past the end throws StoreError. Writing number 0 or more
// than one past the end also throws, and the file keeps its three entries.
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

// Deleting entry 3 of 5 returns the 4 entries left and moves E4 and E5 up one place, each with its
// own reference and charge. Every entry left, including those before the deleted one, comes back
// with Reserved1 and Reserved2 at 0 and an empty Memo. The delete leaves a TmpHistory.dat file in
// the folder.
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
        // left[i][1] is the digit in the description, so E4 must still carry R4.
        EXPECT_EQ(ledger[i].Reference, std::string("R") + left[i][1]);
        EXPECT_EQ(ledger[i].Reserved1, 0);
        EXPECT_EQ(ledger[i].Reserved2, 0);
        EXPECT_EQ(ledger[i].Memo, "");
    }
    EXPECT_EQ(ledger[2].Charged, 4);
    EXPECT_TRUE(dir.exists("TmpHistory.dat"));

    // Only four entries remain, so entry 5 is past the end; the call throws and nothing is
    // removed.
    EXPECT_THROW(deleteLedgerEntry(dir.path(), 5), StoreError);
    EXPECT_EQ(readLedger(dir).size(), 4U);

    // Deleting the only entry returns 0 and leaves History.dat in place, but empty.
    const test::TempFolder single;
    writeLedger(single, {entries[0]});
    EXPECT_EQ(deleteLedgerEntry(single.path(), 1), 0);
    EXPECT_TRUE(single.exists("History.dat"));
    EXPECT_EQ(single.read("History.dat"), "");
}

}  // namespace
}  // namespace rw
