// Reminders: the next day each repeat kind falls on, the due test, the lines shown, and the
// file's opening, past-date removal, delete, save and sort.

#include "reminders/reminder_book.h"
#include "store/data_files.h"
#include "store/dates.h"
#include "store/records.h"
#include "store/text.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using rw::Date;
using rw::ReminderBook;
using rw::ReminderRecord;

// Builds a record through setReminderDate, so tests that need a date the helper cannot express
// (NaN, infinity, huge or negative serials) overwrite ReminderDate after the call. In these tests
// kind 0 is yearly, 1 is monthly and 2 is one-off.
ReminderRecord reminder(Date d, std::int16_t kind, std::int16_t daysAhead = 5,
                        const std::string& message = "Inspect", const std::string& code = "A1")
{
    ReminderRecord r;
    rw::setReminderDate(r, d);
    r.RepeatKind = kind;
    r.DaysAhead = daysAhead;
    r.ReminderMessage = message;
    r.ReminderProperty = code;
    return r;
}

// Trimmed messages in file order: the tests use them to check which records a delete, sort or
// past-date removal left, and in what order.
std::vector<std::string> messages(const ReminderBook& book)
{
    std::vector<std::string> out;
    for (const auto& r : book.readAll())
        out.push_back(rw::trim(r.ReminderMessage));
    return out;
}

// The window runs from DaysAhead days before the date to the date itself. Example: stored 10
// March, 5 days ahead; on 5 March it gives 5, on 9 March 1, on 10 March 0, and on the 4th or the
// 11th it gives nothing. Across the new year, 30 December to 2 January is 3 days.
TEST(ReminderDueDays, EachKindOnTheDaysAroundItsDate)
{
    struct Case {
        const char* what;
        ReminderRecord r;
        Date today;
        // An empty optional means not due on that day.
        std::optional<int> due;
    };
    const Case cases[] = {
        {"yearly, a day before the days ahead", reminder({2001, 3, 10}, 0), {2026, 3, 4}, {}},
        {"yearly, first day ahead", reminder({2001, 3, 10}, 0), {2026, 3, 5}, 5},
        {"yearly, last day ahead", reminder({2001, 3, 10}, 0), {2026, 3, 9}, 1},
        {"yearly, its day", reminder({2001, 3, 10}, 0), {2026, 3, 10}, 0},
        {"yearly, the day after", reminder({2001, 3, 10}, 0), {2026, 3, 11}, {}},
        {"yearly, across the new year", reminder({2001, 1, 2}, 0), {2025, 12, 30}, 3},
        {"0 days ahead, the day before", reminder({2001, 3, 10}, 0, 0), {2026, 3, 9}, {}},
        {"0 days ahead, its day", reminder({2001, 3, 10}, 0, 0), {2026, 3, 10}, 0},
        {"one-off yesterday", reminder({2026, 3, 9}, 2), {2026, 3, 10}, {}},
        {"one-off today", reminder({2026, 3, 10}, 2), {2026, 3, 10}, 0},
        {"one-off in 2 days", reminder({2026, 3, 12}, 2), {2026, 3, 10}, 2},
        {"monthly on the 31st, 31 March", reminder({2026, 1, 31}, 1), {2026, 3, 31}, 0},
        {"monthly on the 31st, 28 March", reminder({2026, 1, 31}, 1), {2026, 3, 28}, 3},
        {"monthly in the future", reminder({2026, 6, 5}, 1), {2026, 6, 1}, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rw::dueInDays(c.r, c.today), c.due) << c.what;

    // A Suppressed mark of -1 hides a reminder, even on its own day.
    ReminderRecord suppressed = reminder({2026, 3, 10}, 2);
    suppressed.Suppressed = -1;
    EXPECT_EQ(rw::dueInDays(suppressed, {2026, 3, 10}), std::nullopt);
}

// A monthly reminder keeps the stored day and not the shortened one: a 31st gives 30 April when
// checked on 15 April, but 31 May when checked on 1 May. A past yearly date rolls forward to its
// next anniversary, a future one stays as it is, and a one-off keeps its date even when that date
// is past. A yearly 29 February checked on 1 March 2027 is expected on 28 February 2028, even
// though 2028 has a 29th.
TEST(ReminderNextOccurrence, MonthlyKeepsItsDayAndYearlyKeepsTheChainedRule)
{
    struct Case {
        const char* what;
        ReminderRecord r;
        Date today;
        Date next;
    };
    const Case cases[] = {
        {"31st checked on 15 April", reminder({2026, 1, 31}, 1), {2026, 4, 15}, {2026, 4, 30}},
        {"31st checked on 31 March", reminder({2026, 1, 31}, 1), {2026, 3, 31}, {2026, 3, 31}},
        {"31st in February takes its last day",
         reminder({2026, 1, 31}, 1),
         {2026, 2, 2},
         {2026, 2, 28}},
        {"31st on 1 May, back on the 31st",
         reminder({2026, 1, 31}, 1),
         {2026, 5, 1},
         {2026, 5, 31}},
        {"15th from years ago", reminder({1990, 7, 15}, 1), {2026, 12, 16}, {2027, 1, 15}},
        {"yearly from 1905", reminder({1905, 8, 20}, 0), {2026, 8, 21}, {2027, 8, 20}},
        {"yearly in the future stays", reminder({2030, 1, 1}, 0), {2026, 8, 21}, {2030, 1, 1}},
        {"29 February goes to the 28th", reminder({2024, 2, 29}, 0), {2027, 3, 1}, {2028, 2, 28}},
        {"29 February on its own day", reminder({2024, 2, 29}, 0), {2024, 2, 29}, {2024, 2, 29}},
        {"one-off keeps its past date", reminder({2020, 5, 5}, 2), {2026, 1, 1}, {2020, 5, 5}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rw::nextOccurrence(c.r, c.today), std::optional<Date>(c.next)) << c.what;
}

// Checked on the first of each month, a monthly reminder falls once in every month: on its
// stored day, or on the last day of a month that lacks it.
TEST(ReminderNextOccurrence, MonthlyFallsOnceInEveryMonthOfTheYear)
{
    // days holds the expected day in each month of year, from January to December.
    struct Case {
        const char* what;
        Date stored;
        int year;
        int days[12];
    };
    const Case cases[] = {
        {"31st, common year",
         {2026, 1, 31},
         2026,
         {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}},
        {"31st, leap year", {2027, 12, 31}, 2028, {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}},
        {"30th, common year",
         {2025, 11, 30},
         2026,
         {30, 28, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30}},
        {"30th, leap year", {2027, 4, 30}, 2028, {30, 29, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30}},
        {"29th, common year",
         {2025, 1, 29},
         2027,
         {29, 28, 29, 29, 29, 29, 29, 29, 29, 29, 29, 29}},
        {"29th, leap year", {2024, 2, 29}, 2028, {29, 29, 29, 29, 29, 29, 29, 29, 29, 29, 29, 29}},
    };
    for (const Case& c : cases) {
        for (int month = 1; month <= 12; ++month) {
            // Only the stored day matters, not its year. For example, 31 December 2027 is checked
            // through every month of 2028.
            const Date first{c.year, month, 1};
            EXPECT_EQ(rw::nextOccurrence(reminder(c.stored, 1), first),
                      std::optional<Date>(Date{c.year, month, c.days[month - 1]}))
                << c.what << ", month " << month;
            // On the day after it, the next one is in the following month.
            const Date after = rw::addDays(Date{c.year, month, c.days[month - 1]}, 1);
            const auto next = rw::nextOccurrence(reminder(c.stored, 1), after);
            ASSERT_TRUE(next.has_value()) << c.what;
            // month % 12 + 1 wraps December to January, so a December occurrence must be followed
            // by one in January of the next year.
            EXPECT_EQ(next->month, month % 12 + 1) << c.what << ", after month " << month;
        }
    }
}

// Five kinds of damage are covered: repeat kinds 3 and -1, and dates that are NaN, 1e300 or
// -700000. Each is reported as damaged, and both date queries return nothing for it, so no caller
// can act on it.
TEST(ReminderNextOccurrence, DamagedRecordsHaveNone)
{
    const Date today{2026, 3, 10};
    ReminderRecord kind = reminder(today, 3);
    ReminderRecord negative = reminder(today, -1);
    ReminderRecord nan = reminder(today, 0);
    nan.ReminderDate = std::numeric_limits<double>::quiet_NaN();
    ReminderRecord huge = reminder(today, 1);
    huge.ReminderDate = 1e300;
    ReminderRecord before = reminder(today, 0);
    before.ReminderDate = -700000;
    for (const auto* r : {&kind, &negative, &nan, &huge, &before}) {
        EXPECT_TRUE(rw::reminderDamaged(*r));
        EXPECT_EQ(rw::nextOccurrence(*r, today), std::nullopt);
        EXPECT_EQ(rw::dueInDays(*r, today), std::nullopt);
    }
    // A time of day does not make a date damaged.
    ReminderRecord timed = reminder(today, 2);
    // 0.75 is added to the serial. Only the whole-day part decides the day, so the reminder is
    // still due today (0).
    timed.ReminderDate += 0.75;
    EXPECT_EQ(rw::dueInDays(timed, today), 0);
}

// The third argument is the days left. 1 gives the singular "Day", 3 gives "Days", and 0 gives
// "Today is". The weekday in parentheses is that of the date passed. The message is padded to 30
// characters: "Inspect" (7) plus 23 spaces.
TEST(ReminderLines, MainWindowLines)
{
    // 14 January 2026 is a Wednesday.
    const ReminderRecord r = reminder({2026, 1, 15}, 2, 5, "Inspect", "A1");
    EXPECT_EQ(rw::dueLine(r, {2026, 1, 15}, 1), "A1  -  1 Day (Thu) to Inspect" + rw::spaces(23));
    EXPECT_EQ(rw::dueLine(r, {2026, 1, 17}, 3), "A1  -  3 Days (Sat) to Inspect" + rw::spaces(23));
    EXPECT_EQ(rw::dueLine(r, {2026, 1, 14}, 0), "A1  -  Today is Inspect" + rw::spaces(23));
    // Leading spaces are trimmed and the message is cut to 30 characters, ending at "block". An
    // empty property code leaves the line starting with "  -  ".
    const ReminderRecord longer =
        reminder({2026, 1, 15}, 0, 5, "  Rent review of the whole block and the garages  ", "");
    EXPECT_EQ(rw::dueLine(longer, {2026, 1, 14}, 0),
              "  -  Today is Rent review of the whole block");
}

TEST(ReminderLines, ListScreenLineInEitherDateOrder)
{
    ReminderRecord r = reminder({2026, 3, 5}, 1, 7, "Gas safety check", "FLAT-0012345");
    // The fields are fixed-width: date 15, property code 10 (so "FLAT-0012345" is cut to
    // "FLAT-00123"), message 30, days right-aligned in 3, and status 22. That makes 15 + 10 + 30 +
    // 3 + 22 = 80.
    const std::string day = rw::reminderListLine(r, rw::DateOrder::DayFirst, "d/MM/yyyy");
    EXPECT_EQ(day, " 5/03/2026     "
                   "FLAT-00123"
                   "Gas safety check              "
                   "  7"
                   "    Repeat Monthly    ");
    EXPECT_EQ(rw::charCount(day), 80U);
    // Each caption of the heading stands over its column (the days' ends with it).
    const std::string heading = rw::reminderListHeading();
    EXPECT_EQ(heading.find("Date"), day.find("5/03"));
    EXPECT_EQ(heading.find("Property"), day.find("FLAT"));
    EXPECT_EQ(heading.find("Message"), day.find("Gas"));
    // The days number is right-aligned, so its caption is matched at its end: the end of "Days"
    // meets the end of "  7".
    EXPECT_EQ(heading.find("Days") + 4, day.find("  7") + 3);
    EXPECT_EQ(heading.find("Status"), day.find("Repeat"));
    // A system pattern of the other order is not used for the data's dates.
    EXPECT_EQ(rw::reminderListLine(r, rw::DateOrder::MonthFirst, "d/MM/yyyy").substr(0, 15),
              " 03/05/2026    ");

    r.Suppressed = -1;
    r.DaysAhead = 120;
    r.RepeatKind = 2;
    // Position 55 is where the days field starts (15 + 10 + 30). Three digits fill that field,
    // kind 2 reads "Delete if Past", and a suppressed record ends in "-s".
    EXPECT_EQ(rw::reminderListLine(r, rw::DateOrder::DayFirst, "dd/MM/yyyy").substr(55),
              "120    Delete if Past  -s");
    r.RepeatKind = 9;
    r.ReminderDate = std::nan("");
    const std::string damaged = rw::reminderListLine(r, rw::DateOrder::DayFirst, "d/MM/yyyy");
    EXPECT_EQ(damaged.substr(0, 15), rw::spaces(15));
    // An unreadable date leaves the date field blank, and an unknown kind leaves the status blank.
    // Only the "-s" suppressed mark remains at the end of the line.
    EXPECT_EQ(damaged.substr(62), rw::spaces(16) + "-s");
}

// Each test gets a book in its own temporary folder. fill opens the book and then saves every
// record with number 0, which appends it.
class ReminderFile : public ::testing::Test {
protected:
    rw::test::TempFolder dir;
    ReminderBook book{dir.path()};

    void fill(const std::vector<ReminderRecord>& records)
    {
        book.open();
        for (const auto& r : records)
            book.save(0, r);
    }
};

TEST_F(ReminderFile, OpeningCreatesOrRestoresFromTheCopy)
{
    // open returns the record count. On an empty folder it creates the file and returns 0.
    EXPECT_EQ(book.open(), 0);
    EXPECT_TRUE(std::filesystem::exists(dir / rw::files::kReminder));

    fill({reminder({2026, 1, 1}, 0, 5, "one"), reminder({2026, 1, 2}, 0, 5, "two")});
    // Renaming the file to the temporary copy's name leaves only that copy behind. open must
    // restore both records from it.
    std::filesystem::rename(dir / rw::files::kReminder, dir / rw::kReminderTmp);
    EXPECT_EQ(book.open(), 2);
    EXPECT_EQ(messages(book), (std::vector<std::string>{"one", "two"}));
    // A rewrite leaves no stale copy behind.
    book.sort(ReminderBook::SortKey::YearMonth);
    EXPECT_FALSE(std::filesystem::exists(dir / rw::kReminderTmp));
}

TEST_F(ReminderFile, CheckPastDatesDropsOnlyPastOneOffs)
{
    const Date today{2026, 3, 10};
    ReminderRecord damaged = reminder({2020, 1, 1}, 2, 5, "damaged");
    damaged.ReminderDate = std::nan("");
    fill({reminder({2026, 3, 9}, 2, 5, "yesterday"), reminder({2026, 3, 10}, 2, 5, "today"),
          reminder({2020, 3, 9}, 0, 5, "yearly"), reminder({2026, 2, 1}, 1, 5, "monthly"), damaged,
          reminder({2019, 1, 1}, 2, 5, "old")});
    // Only kind-2 records dated before today are removed: "yesterday" and "old". The one-off due
    // today stays, and so do past yearly and monthly records and the damaged one. The call returns
    // the number removed.
    EXPECT_EQ(book.checkPastDates(today), 2);
    EXPECT_EQ(messages(book), (std::vector<std::string>{"today", "yearly", "monthly", "damaged"}));
    EXPECT_EQ(book.count(), 4);
    // Only "today", now record 1, is due. The monthly on the 1st next falls on 1 April, outside
    // its 5 days; the yearly 9 March has passed for this year; the damaged record is never due.
    // Record numbers start at 1.
    const auto due = book.due(today);
    ASSERT_EQ(due.size(), 1U);
    EXPECT_EQ(due[0].recordNo, 1);
    EXPECT_EQ(due[0].line, "A1  -  Today is today" + rw::spaces(25));

    // Nothing past: the file is left as it is.
    const std::string before = dir.read(rw::files::kReminder);
    // When nothing is removed the file is not rewritten, so its bytes stay identical.
    EXPECT_EQ(book.checkPastDates(today), 0);
    EXPECT_EQ(dir.read(rw::files::kReminder), before);
}

TEST_F(ReminderFile, DeleteKeepsTheOthersInOrder)
{
    fill({reminder({2026, 1, 1}, 0, 5, "1"), reminder({2026, 1, 2}, 0, 5, "2"),
          reminder({2026, 1, 3}, 0, 5, "3"), reminder({2026, 1, 4}, 0, 5, "4"),
          reminder({2026, 1, 5}, 0, 5, "5")});
    // Record numbers are 1-based. After removing record 3, the remaining records close up in their
    // original order.
    EXPECT_TRUE(book.remove(3));
    EXPECT_EQ(messages(book), (std::vector<std::string>{"1", "2", "4", "5"}));
    EXPECT_EQ(book.count(), 4);
    // Number 0 is refused, and so is 5 once only four records remain. Neither call changes the
    // count.
    EXPECT_FALSE(book.remove(0));
    EXPECT_FALSE(book.remove(5));
    EXPECT_EQ(book.count(), 4);
}

TEST_F(ReminderFile, SaveReplacesInPlaceOrAppends)
{
    fill({reminder({2026, 1, 1}, 0, 5, "a"), reminder({2026, 1, 2}, 0, 5, "b")});
    // A number above 0 replaces that record in place and returns the same number. A 0 appends and
    // returns the new record's number, here 3.
    EXPECT_EQ(book.save(1, reminder({2026, 1, 1}, 1, 3, "a2")), 1);
    EXPECT_EQ(book.save(0, reminder({2026, 1, 3}, 0, 5, "c")), 3);
    EXPECT_EQ(messages(book), (std::vector<std::string>{"a2", "b", "c"}));
    EXPECT_EQ(book.read(1)->RepeatKind, 1);
}

TEST_F(ReminderFile, SortsStablyOnEitherKey)
{
    ReminderRecord damaged = reminder({2026, 1, 1}, 0, 5, "damaged");
    damaged.ReminderDate = std::numeric_limits<double>::infinity();
    fill({damaged, reminder({2005, 2, 3}, 0, 5, "3 Feb 2005"),
          reminder({2010, 1, 2}, 0, 5, "2 Jan 2010"), reminder({2005, 2, 3}, 1, 5, "same date"),
          reminder({2001, 12, 25}, 0, 5, "25 Dec 2001")});
    // MonthDay ignores the year, so 2 January 2010 comes first. "same date" stays after "3 Feb
    // 2005" under both keys, which shows the sort keeps the order of equal keys. The infinite-date
    // record sorts last.
    book.sort(ReminderBook::SortKey::MonthDay);
    EXPECT_EQ(messages(book), (std::vector<std::string>{"2 Jan 2010", "3 Feb 2005", "same date",
                                                        "25 Dec 2001", "damaged"}));
    book.sort(ReminderBook::SortKey::YearMonth);
    EXPECT_EQ(messages(book), (std::vector<std::string>{"25 Dec 2001", "3 Feb 2005", "same date",
                                                        "2 Jan 2010", "damaged"}));
}

TEST_F(ReminderFile, DamagedFileIsListedWithoutHarm)
{
    ReminderRecord good = reminder({2026, 3, 10}, 0, 5, "good");
    // The file is assembled from raw bytes: one sound record, one with repeat kind 300, one whose
    // first 8 bytes are all 0xff, and a 70-byte tail.
    std::string bytes = good.encode();
    ReminderRecord badKind = reminder({2026, 3, 10}, 0, 5, "bad kind");
    badKind.RepeatKind = 300;
    bytes += badKind.encode();
    // Not a date: every byte of the serial set.
    std::string garbage = good.encode();
    for (std::size_t i = 0; i < 8; ++i)
        garbage[i] = '\xff';
    bytes += garbage;
    bytes += std::string(70, 'x');  // a torn last record
    dir.write(rw::files::kReminder, bytes);

    // For this file, the count and the list both come to 4. Every list line, damaged or not, keeps
    // the 80-character width.
    EXPECT_EQ(book.open(), 4);
    const auto due = book.due({2026, 3, 10});
    ASSERT_EQ(due.size(), 1U);
    EXPECT_EQ(due[0].recordNo, 1);
    const auto lines = book.listLines(rw::DateOrder::DayFirst, "d/MM/yyyy");
    ASSERT_EQ(lines.size(), 4U);
    for (const auto& line : lines)
        EXPECT_EQ(rw::charCount(line), 80U) << line;
    // The sound record is yearly, so there is no past one-off to drop, and the damaged records are
    // left alone.
    EXPECT_EQ(book.checkPastDates({2026, 3, 10}), 0);
    book.sort(ReminderBook::SortKey::MonthDay);
    EXPECT_EQ(rw::trim(book.read(1)->ReminderMessage), "good");
}

// Each reminder that cannot be read as one is named with what is wrong; the sound ones are not.
TEST_F(ReminderFile, DamagedRemindersAreNamed)
{
    // The damage report names each bad record by number, property code and message. A record
    // hidden with Suppressed -1 is sound and is not named.
    EXPECT_TRUE(book.damaged().empty());  // no file yet
    ReminderRecord noDate = reminder({2026, 3, 10}, 0, 5, "no date", "B2");
    noDate.ReminderDate = std::nan("");
    ReminderRecord farDate = reminder({2026, 3, 10}, 0, 5, "far", "C3");
    farDate.ReminderDate = 1e12;
    ReminderRecord badKind = reminder({2026, 3, 10}, 0, 5, "bad kind", "D4");
    badKind.RepeatKind = 300;
    ReminderRecord badMark = reminder({2026, 3, 10}, 1, 5, "bad mark", "");
    badMark.Suppressed = 7;
    ReminderRecord hidden = reminder({2026, 3, 10}, 2, 5, "hidden");
    hidden.Suppressed = -1;
    fill({reminder({2026, 3, 10}, 0), noDate, farDate, badKind, badMark, hidden});
    // Eight extra bytes are written straight onto the file, bypassing the book, to make a torn
    // end.
    dir.write(rw::files::kReminder, dir.read(rw::files::kReminder) + "torn end");
    const std::string never = "; it is kept but never listed as due.";
    const std::string taken = "; it is taken as suppressed.";
    const std::string kept = ": it is not listed, and its bytes are kept.";
    EXPECT_EQ(
        book.damaged(),
        (std::vector<std::string>{
            "Reminder 2 (B2, \"no date\"): its date is not a date" + never,
            "Reminder 3 (C3, \"far\"): its date is not a date" + never,
            "Reminder 4 (D4, \"bad kind\"): its repeat kind (300) is none of 0, 1 and 2" + never,
            "Reminder 5 (, \"bad mark\"): its suppressed mark (7) is neither -1 nor 0" + taken,
            "\"reminder.dat\" ends in a part of a record (8 of 110 bytes)" + kept}));
}

// A part of a record too short to count goes to a file of its own, named to the user, before
// an append or a rewrite goes over it; "reminder.dat" then holds whole reminders. Kept at the
// end instead, a part of exactly half a record turned into a reminder once the count before
// it became odd.
TEST_F(ReminderFile, APartOfARecordAtTheEndIsKeptInAFileOfItsOwn)
{
    // Each case is one kind of first write made after the tail is added: an append, a delete or a
    // sort. reminders is the whole-record count expected once that write is done.
    struct FirstWrite {
        const char* name;
        std::function<void(const ReminderBook&)> run;
        std::size_t reminders;  // in the file afterwards
    };
    const FirstWrite writes[] = {
        {"append",
         [](const ReminderBook& b) {
             b.save(0, reminder({2026, 1, 3}, 0, 5, "c"));
         },
         3},
        {"delete", [](const ReminderBook& b) { b.remove(1); }, 1},
        {"sort", [](const ReminderBook& b) { b.sort(ReminderBook::SortKey::MonthDay); }, 2},
    };
    // Each write is tried with two tails: the 8-byte "torn end", and exactly half a record.
    const std::string half(ReminderRecord::kLength / 2, 'h');
    for (const FirstWrite& write : writes) {
        for (const std::string& tail : {std::string("torn end"), half}) {
            SCOPED_TRACE(std::string(write.name) + " " + std::to_string(tail.size()));
            rw::test::TempFolder folder;
            std::vector<std::string> told;
            // The callback collects every message the book gives the user. The book is const, so
            // save, remove and sort must all be callable on a const ReminderBook.
            const ReminderBook own(folder.path(), [&](const std::string& m) { told.push_back(m); });
            own.open();
            own.save(0, reminder({2026, 1, 2}, 0, 5, "b"));
            own.save(0, reminder({2026, 1, 1}, 2, 5, "a"));
            folder.write(rw::files::kReminder, folder.read(rw::files::kReminder) + tail);

            // The first write must move the tail aside before touching the file.
            write.run(own);
            std::vector<std::string> side;
            for (const auto& e : std::filesystem::directory_iterator(folder.path())) {
                if (e.path().filename().string().starts_with("reminder.dat.tail-"))
                    side.push_back(e.path().filename().string());
            }
            // Exactly one side file must exist, named with the "reminder.dat.tail-" prefix, and it
            // must hold the tail bytes unchanged.
            ASSERT_EQ(side.size(), 1U);
            EXPECT_EQ(folder.read(side.front()), tail);
            EXPECT_EQ(told, std::vector<std::string>{"reminder.dat ended in " +
                                                     std::to_string(tail.size()) +
                                                     " bytes that are not a whole record; they "
                                                     "have been kept in \"" +
                                                     side.front() + "\"."});
            // Afterwards the main file's size is a whole multiple of kLength. The count matches
            // it, and nothing is reported as damaged.
            EXPECT_EQ(folder.read(rw::files::kReminder).size(),
                      write.reminders * ReminderRecord::kLength);
            EXPECT_EQ(own.count(), static_cast<std::int32_t>(write.reminders));
            EXPECT_TRUE(own.damaged().empty());
            // The file ends whole now: a rewrite after it has nothing more to keep.
            own.sort(ReminderBook::SortKey::YearMonth);
            // The second rewrite finds no tail, so no new message is added and only the first one
            // remains.
            EXPECT_EQ(told.size(), 1U);
        }
    }
}

}  // namespace
