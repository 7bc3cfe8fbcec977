// Ledger entries and balances: date keys, each reader's rounding, the size warnings and the
// one-pass portfolio figures against the per-property rescan.

#include <gtest/gtest.h>

#include "ledger/ledger.h"
#include "record_builders.h"
#include "store/data_files.h"
#include "store/record_file.h"
#include "temp_folder.h"

#include <random>
#include <set>
#include <string>
#include <vector>

namespace rw {

// Lets gtest print every field of a LedgerFigures when an EXPECT_EQ on two of them fails. It sits
// in namespace rw, outside the unnamed namespace, because argument-dependent lookup searches rw
// and does not follow the using-directive into an unnamed namespace.
void PrintTo(const LedgerFigures& f, std::ostream* os)
{
    *os << "{prev " << f.prevBalanceCents << ", since " << f.sincePaidCents << ", charged since "
        << f.chargedSinceCents << ", late fees since " << f.lateFeesSinceCents << ", marker "
        << f.lastMarker << ", balance " << f.balanceCents << ", entries " << f.entryCount
        << ", code '" << f.lastEntryCode << "'}";
}

namespace {

// Builds a ledger entry for tenant T1 dated 1/01/2026. Across these tests only the code, the
// description and the three amounts vary.
HistoryRecord entry(std::string code, std::string description, float charged, float tax,
                    float received)
{
    return test::ledgerEntry(std::move(code), "T1", "1/01/2026", std::move(description), charged,
                             tax, received);
}

TEST(LedgerDates, DateKeyOfEntryTextGrowsWithTheDate)
{
    struct Case {
        const char* text;
        DateOrder order;
        double key;
    };
    // The keys follow year*12 + month + day/100. For example, 15/03/2004 gives 2004*12 + 3 =
    // 24051, plus .15. Likewise 31/12/2003 gives 24048.31, and 1/01/2004 gives 24049.01, so keys
    // grow across a year end.
    const Case cases[] = {
        {"15/03/2004", DateOrder::DayFirst, 24051.15},
        {"03/15/2004", DateOrder::MonthFirst, 24051.15},
        {"1/4/2004", DateOrder::DayFirst, 24052.01},
        {"31/12/2003", DateOrder::DayFirst, 24048.31},
        {"1/01/2004", DateOrder::DayFirst, 24049.01},
    };
    for (const auto& c : cases) {
        const auto key = entryDateKey(c.text, c.order);
        ASSERT_TRUE(key.has_value()) << c.text;
        EXPECT_DOUBLE_EQ(*key, c.key) << c.text;
    }
    EXPECT_LT(*entryDateKey("31/12/2003", DateOrder::DayFirst),
              *entryDateKey("1/01/2004", DateOrder::DayFirst));
    // Read month first, 15 is not a month, so there is no key. An empty text gives none either.
    EXPECT_FALSE(entryDateKey("15/03/2004", DateOrder::MonthFirst).has_value());
    EXPECT_FALSE(entryDateKey("", DateOrder::DayFirst).has_value());

    const Date from{2004, 3, 1};
    const Date to{2004, 3, 31};
    // Both ends of the period count: the first and the last day are in it, and the days on either
    // side are not.
    EXPECT_TRUE(inPeriod(dateKey(from), from, to));
    EXPECT_TRUE(inPeriod(dateKey(to), from, to));
    EXPECT_FALSE(inPeriod(dateKey(Date{2004, 4, 1}), from, to));
    EXPECT_FALSE(inPeriod(dateKey(Date{2004, 2, 29}), from, to));
}

TEST(LedgerBalances, CodesMatchTrimmedAndExactCase)
{
    // Matching trims blanks from both sides but keeps case. So "  P1" and "P1    " are P1, while
    // "p1" belongs to another property.
    const std::vector<HistoryRecord> ledger = {
        entry("P1", "Rent", 500, 50, 0),
        entry("  P1", "Receipt", 0, 0, 100),
        entry("P1    ", std::string(kPrevBalanceBFwd), -20, 0, 0),
        entry("p1", "Rent", 1000, 0, 0),  // another property: case counts
        entry(" P2 ", "Receipt", 0, 0, 100),
    };
    // For P1, 500 rent + 50 tax - 100 received - 20 brought forward gives 430.00, so 43000 cents.
    EXPECT_EQ(statusBalanceCents(ledger, " P1 "), 43000);
    // The middle argument is how many entries from the start are read. Here all five are read.
    EXPECT_EQ(billBalanceCents(ledger, 5, "P1"), 43000);
    // The last argument is a 1-based position, and only entries before it count. With 6, all five
    // entries count; with 2 only the rent counts; with 1 none do.
    EXPECT_FLOAT_EQ(calcBalance(ledger, "P1", 6), 430.0f);
    EXPECT_EQ(statusBalanceCents(ledger, "P2"), -10000);  // only a receipt
    EXPECT_EQ(statusBalanceCents(ledger, "P3"), 0);

    // The brought-forward credit lowers the balance by 20.00.
    EXPECT_EQ(billBalanceCents(ledger, 3, "P1") - billBalanceCents(ledger, 2, "P1"), -2000);
    // CalcBalance counts only the entries before the one given.
    EXPECT_FLOAT_EQ(calcBalance(ledger, "P1", 2), 550.0f);
    EXPECT_FLOAT_EQ(calcBalance(ledger, "P1", 1), 0.0f);
}

TEST(LedgerBalances, EachReaderRoundsAtItsOwnPoints)
{
    // 0.006 + 0.006: each amount through its mask gives .01 + .01; the status report adds
    // first and rounds the sum (.012 -> .01); CalcBalance keeps the Single.
    const std::vector<HistoryRecord> small = {entry("P1", "Fee", 0.006f, 0.006f, 0)};
    EXPECT_EQ(billBalanceCents(small, 1, "P1"), 2);
    EXPECT_EQ(statusBalanceCents(small, "P1"), 1);
    EXPECT_FLOAT_EQ(calcBalance(small, "P1", 2), 0.012f);

    // CalcBalance sets a total under 0.005 in size to 0 after each step, so a small
    // remainder does not linger.
    const std::vector<HistoryRecord> tiny = {
        entry("P1", "Fee", 0.004f, 0, 0),
        entry("P1", "Fee", 0.004f, 0, 0),
    };
    // 0.004 is under 0.005, so the total is set to 0 after the first step. The second 0.004 gives
    // 0 again, never reaching 0.008.
    EXPECT_EQ(calcBalance(tiny, "P1", 3), 0.0f);
    const std::vector<HistoryRecord> settled = {
        entry("P1", "Rent", 33.33f, 3.33f, 0),
        entry("P1", "Receipt", 0, 0, 36.66f),
    };
    // 33.33 + 3.33 - 36.66 leaves a float remainder that the step-wise zeroing clears.
    EXPECT_EQ(calcBalance(settled, "P1", 3), 0.0f);

    // The status report rounds after every entry: three charges of .333 show .99, not 1.00.
    const std::vector<HistoryRecord> thirds = {
        entry("P1", "Fee", 0.333f, 0, 0),
        entry("P1", "Fee", 0.333f, 0, 0),
        entry("P1", "Fee", 0.334f, 0, 0),
    };
    // Rounding after each entry gives .33, then .66, then .66 + .334 = .994, which is .99.
    EXPECT_EQ(statusBalanceCents(thirds, "P1"), 99);
    EXPECT_EQ(billBalanceCents(thirds, 3, "P1"), 99);
}

TEST(LedgerBalances, BillMarkerIsTheFirstTwentyCharacters)
{
    // A description that begins with the marker text counts even with more after it. ".. Bill
    // Processed" and one led by a blank do not count.
    const std::vector<HistoryRecord> ledger = {
        entry("P1", std::string(kBillProcessed), 0, 0, 0),
        entry("P1", std::string(kBillProcessed) + " 2026", 0, 0, 0),
        entry("P1", ".. Bill Processed", 0, 0, 0),
        entry("P2", std::string(kBillProcessed), 0, 0, 0),
        entry("P1", " " + std::string(kBillProcessed), 0, 0, 0),
    };
    // The result is the 1-based position in the whole ledger of the last marker of that code among
    // the first n entries. The fifth entry is skipped because of its leading blank.
    EXPECT_EQ(lastBillMarker(ledger, 5, "P1"), 2);
    EXPECT_EQ(lastBillMarker(ledger, 1, "P1"), 1);
    EXPECT_EQ(lastBillMarker(ledger, 5, "P2"), 4);
    // P2's only marker is the fourth entry, outside the first three, so the result is 0 for none.
    EXPECT_EQ(lastBillMarker(ledger, 3, "P2"), 0);
}

TEST(LedgerSize, OnlyAboveFiveThousandFiveHundredEntriesIsALedgerLarge)
{
    // No limit: past the mark the screen suggests an archive, nothing more.
    const std::pair<std::int64_t, bool> cases[] = {
        {0, false}, {881, false}, {5500, false}, {5501, true}, {2'000'000, true}};
    for (const auto& [count, large] : cases)
        EXPECT_EQ(isLargeLedger(count), large) << count;
}

// A ledger of mixed properties, bills, markers, receipts, late fees and carried balances.
class GeneratedLedger {
public:
    // A fixed seed makes the generated ledger the same on every run.
    explicit GeneratedLedger(unsigned seed) : m_rng(seed) {}

    HistoryRecord next()
    {
        // The same property is stored in several ways: with blanks before or after, in lower case,
        // or with no blanks. "c3" stays a different property from "C3".
        static const char* const codes[] = {"A1", "  A1", "A1      ", " B2 ", "B2",
                                            "C3", "c3",   "D4",       "E5"};
        const std::string code = codes[pick(std::size(codes))];
        // Of eight picks, one is a marker, two are receipts, one is a late fee, one is a
        // brought-forward balance and three are rent.
        switch (pick(8)) {
        case 0: return entry(code, std::string(kBillProcessed), 0, 0, 0);
        case 1:
        case 2:
            // Receipts are stored as typed: not always whole cents.
            return entry(code, std::string(kReceipt), 0, 0, amount(true));
        case 3: return entry(code, std::string(kLateFee), amount(false), amount(false) / 10, 0);
        // amount(false) - 300 can go below zero, which gives credits as well as debts.
        case 4: return entry(code, std::string(kPrevBalanceBFwd), amount(false) - 300, 0, 0);
        default: return entry(code, "Rent", amount(false), amount(false) / 10, 0);
        }
    }

private:
    std::size_t pick(std::size_t n)
    {
        // The range is inclusive, so the result runs from 0 to n - 1. An n of 0 is never passed.
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(m_rng);
    }
    float amount(bool typed)
    {
        // Amounts run from 0.00 to 999.99. For typed receipts, a pick of 0 in 3 divides by 1000
        // instead, giving three decimals up to 99.999.
        const auto cents = std::uniform_int_distribution<int>(0, 99999)(m_rng);
        if (typed && pick(3) == 0)
            return static_cast<float>(cents) / 1000.0f;  // three decimals
        return static_cast<float>(cents) / 100.0f;
    }
    std::mt19937 m_rng;
};

TEST(LedgerIndex, EqualsThePerPropertyRescanWhileEntriesAreAppended)
{
    const test::TempFolder dir;
    const TypedFile<HistoryRecord> file(dir.path(), files::kHistory);
    GeneratedLedger gen(20260105u);
    // " B2" is trimmed to B2. "F6" never appears in the ledger, and its figures are checked at the
    // end.
    const std::vector<std::string> codes = {"A1", " B2", "C3", "c3", "D4", "E5", "F6"};

    std::vector<HistoryRecord> first;
    first.reserve(300);
    for (int i = 0; i < 300; ++i)
        first.push_back(gen.next());
    file.rewriteAll(first);

    LedgerIndex index = LedgerIndex::read(dir.path());
    int withMarkerAndPayments = 0;
    const auto compareAll = [&](const char* when) {
        const auto ledger = file.readAll();
        ASSERT_EQ(index.count(), static_cast<std::int32_t>(ledger.size())) << when;
        for (const auto& code : codes) {
            const LedgerFigures rescan = rescanFigures(ledger, code);
            EXPECT_EQ(index.figures(code), rescan) << when << " " << code;
            // This counts properties with a marker and payments after it, so the test can show
            // that the case was exercised.
            if (rescan.lastMarker > 0 && rescan.sincePaidCents != 0)
                ++withMarkerAndPayments;
        }
    };
    compareAll("after reading");

    // The file and the index are appended to in step. Every tenth append (i = 9, 19, ...) rescans
    // the file to check that the index has not drifted.
    for (int i = 0; i < 150; ++i) {
        const HistoryRecord e = gen.next();
        file.append(e);
        index.append(e);
        if (i % 10 == 9)
            compareAll("after appending");
    }
    compareAll("at the end");

    // The generated ledger did exercise markers followed by payments.
    EXPECT_GT(withMarkerAndPayments, 0);
    // A code that is absent gives default figures. A folder with no ledger gives a count of 0.
    EXPECT_EQ(index.figures("F6"), LedgerFigures{});
    EXPECT_EQ(LedgerIndex::read(dir.path() / "missing").count(), 0);
}

TEST(LedgerIndex, ManyPropertiesInRunsAndScatteredEqualTheRescan)
{
    // Enough codes for the index's table to grow several times; entries both in runs of
    // one property (as a bill posts them) and scattered.
    std::vector<HistoryRecord> ledger;
    std::mt19937 rng(7u);
    // Every third code has a leading blank: i = 3 gives " P3" and i = 4 gives "P4". P300 is never
    // made.
    const auto code = [](int i) { return (i % 3 == 0 ? " P" : "P") + std::to_string(i); };
    for (int i = 0; i < 300; ++i) {
        ledger.push_back(entry(code(i), "Rent", 100.0f + static_cast<float>(i), 10, 0));
        ledger.push_back(entry(code(i), std::string(kBillProcessed), 0, 0, 0));
    }
    for (int k = 0; k < 600; ++k) {
        const int i = static_cast<int>(rng() % 300);
        ledger.push_back(entry(code(i), "Receipt", 0, 0, static_cast<float>(k % 50) + 0.25f));
    }
    const LedgerIndex index(ledger);
    ASSERT_EQ(index.count(), static_cast<std::int32_t>(ledger.size()));
    for (int i = 0; i < 300; ++i)
        EXPECT_EQ(index.figures(code(i)), rescanFigures(ledger, code(i))) << code(i);
    EXPECT_EQ(index.figures("P300"), LedgerFigures{});
}

// The reader finds most codes by their stored bytes; the same code stored with a blank in
// front, padded with NUL, or outside ASCII must still give the rescan's figures after every
// entry (the last entry's code as stored included).
TEST(LedgerIndex, ReadGivesTheRescanFiguresWhateverBytesACodeIsStoredIn)
{
    const test::TempFolder dir;
    // The code field is ten bytes, as the " P1       " at the end of this file shows. nulPadded
    // replaces the blanks after "P1" with NUL.
    const std::string plain = entry("P1", "Rent", 100, 10, 0).encode();
    std::string nulPadded = entry("P1", "Receipt", 0, 0, 30).encode();
    std::fill(nulPadded.begin() + 2, nulPadded.begin() + 10, '\0');
    const std::vector<std::string> stored = {
        plain,
        entry(" P1", "Receipt", 0, 0, 25).encode(),
        plain,
        nulPadded,
        entry("P1", std::string(kBillProcessed), 0, 0, 0).encode(),
        entry(" P1", "Rent", 100, 10, 0).encode(),
        entry("Ç3", "Rent", 50, 0, 0).encode(),
        entry(" Ç3", "Receipt", 0, 0, 20).encode(),
        entry("Ç3", "Receipt", 0, 0, 5).encode(),
        nulPadded,
    };
    std::string bytes;
    // The file is rewritten after each entry, so the index read from disk is checked at every
    // prefix of the stored list.
    for (const auto& e : stored) {
        bytes += e;
        dir.write("History.dat", bytes);
        const auto ledger = TypedFile<HistoryRecord>(dir.path(), files::kHistory).readAll();
        const LedgerIndex index = LedgerIndex::read(dir.path());
        for (const std::string code : {"P1", "Ç3"})
            EXPECT_EQ(index.figures(code), rescanFigures(ledger, code))
                << code << " after " << ledger.size() << " entries";
    }
}

TEST(LedgerIndex, ReadFromAFileWithAPartialTailEqualsTheRescanAndAnswersTheMonth)
{
    const test::TempFolder dir;
    GeneratedLedger gen(20261216u);
    const char* const dates[] = {"3/02/2026", "28/02/2026", "01/11/2026",
                                 "12/1/2026", "not a date", ""};
    std::string bytes;
    for (int i = 0; i < 400; ++i) {
        HistoryRecord e = gen.next();
        // The entries cycle through six dates, two of them unreadable.
        e.EntryDate = dates[static_cast<std::size_t>(i) % std::size(dates)];
        // A code outside ASCII, stored in 1252.
        if (i % 5 == 0)
            e.PropertyCode = i % 10 == 0 ? "Ç3" : " é4  ";
        // A month only other entries are dated in: not a posted month.
        if (!isBillMarker(e) && i % 7 == 0)
            e.EntryDate = "15/03/2026";
        bytes += e.encode();
    }
    const std::vector<std::string> codes = {"A1", "B2", "C3", "c3", "D4", "E5", "F6", "Ç3", "é4"};
    // Only the year and month of each date are compared, so the day given here does not matter.
    const std::vector<Date> months = {
        {2026, 2, 1}, {2026, 11, 9}, {2026, 12, 1}, {2026, 1, 12}, {2026, 3, 1}};
    // Under half a record (not counted) and over half (counted, padded with NUL).
    for (const std::size_t tail : {40u, 120u}) {
        // The tail is copied from the start of the first record. It is 40 bytes, under half a
        // record, or 120 bytes, over half.
        dir.write("History.dat", bytes + bytes.substr(0, tail));
        const auto ledger = TypedFile<HistoryRecord>(dir.path(), files::kHistory).readAll();
        const LedgerIndex index = LedgerIndex::read(dir.path());
        // The index and readAll must agree on whether the tail is an entry. After that, the
        // expected figures are computed by plain loops over readAll's entries.
        ASSERT_EQ(index.count(), static_cast<std::int32_t>(ledger.size())) << tail;
        for (const auto& code : codes)
            EXPECT_EQ(index.figures(code), rescanFigures(ledger, code)) << tail << " " << code;
        for (const DateOrder order : {DateOrder::DayFirst, DateOrder::MonthFirst}) {
            for (const Date& month : months) {
                bool marked = false;
                for (const auto& h : ledger) {
                    const auto d = parseDate(h.EntryDate, order);
                    marked = marked || (isBillMarker(h) && d && d->year == month.year &&
                                        d->month == month.month);
                }
                EXPECT_EQ(index.billMarkedInMonthOf(month, order), marked)
                    << month.month << "/" << month.year;
                // And one property's: any of its markers, not only its last.
                for (const auto& code : codes) {
                    bool own = false;
                    for (const auto& h : ledger) {
                        const auto d = parseDate(h.EntryDate, order);
                        own = own || (isBillMarker(h) && belongsTo(h, code) && d &&
                                      d->year == month.year && d->month == month.month);
                    }
                    // Per property, a month is marked if any of that property's markers falls in
                    // it, not only its last.
                    EXPECT_EQ(index.billMarkedInMonthOf(code, month, order), own)
                        << code << " " << month.month << "/" << month.year;
                }
            }
        }
    }
}

TEST(LedgerIndex, MarkerSplitsPreviousBalanceFromPaymentsSince)
{
    std::vector<HistoryRecord> ledger;
    ledger.push_back(entry("P1", "Rent", 250, 0, 0));
    ledger.push_back(entry("P2", "Rent", 999, 0, 0));
    ledger.push_back(entry("P1", std::string(kBillProcessed), 0, 0, 0));
    ledger.push_back(entry(" P1", "Receipt", 0, 0, 100));
    ledger.push_back(entry("P2", "Receipt", 0, 0, 999));

    const LedgerIndex index(ledger);
    // The trailing blank in "P1 " is trimmed, as with stored codes.
    const LedgerFigures p1 = index.figures("P1 ");
    // The marker is the third entry of the whole ledger. Rent before it gives a previous balance
    // of 250.00, the receipt after it gives 100.00 paid since, and the balance is 250 - 100 =
    // 150.00.
    EXPECT_EQ(p1.lastMarker, 3);
    EXPECT_EQ(p1.prevBalanceCents, 25000);
    EXPECT_EQ(p1.sincePaidCents, 10000);
    EXPECT_EQ(p1.balanceCents, 15000);
    EXPECT_EQ(p1.entryCount, 3);
    // The code is given as stored in P1's last entry, leading blank and padding included.
    EXPECT_EQ(p1.lastEntryCode, " P1       ");

    // Without a marker the previous balance runs to the end and nothing counts as since.
    const LedgerFigures p2 = index.figures("P2");
    EXPECT_EQ(p2.lastMarker, 0);
    EXPECT_EQ(p2.prevBalanceCents, 0);
    EXPECT_EQ(p2.sincePaidCents, 0);
}

}  // namespace
}  // namespace rw
