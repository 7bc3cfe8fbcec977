/*
 * Tests the date library. parseDate reads text in day-first or month-first order, and
 * parseTypedDate also accepts eight bare digits. Dates can be written in a fixed padded form or
 * from a pattern, including the pattern used for data. The tests also cover the sortable
 * month-based key, calendar arithmetic that clamps or rolls over out-of-range parts, day serials
 * counted from 30 Dec 1899 with weekdays 1 (Sunday) to 7, month lengths and English names. Several
 * tests walk every day of long ranges to check that formatting parses back and that serials and
 * keys stay in step.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "store/dates.h"

namespace rw {
// Readable failure messages.
void PrintTo(const Date& d, std::ostream* os) { *os << d.year << '-' << d.month << '-' << d.day; }
}  // namespace rw

namespace {

using rw::Date;
using rw::DateOrder;

// Only "aus", with surrounding spaces trimmed, gives DayFirst. Case and length must match exactly,
// so "AUS", "au" and "ausx" all fall back to MonthFirst.
TEST(Dates, DateOrderFromFormatWord)
{
    struct Case {
        const char* word;
        DateOrder expected;
    };
    const std::vector<Case> cases = {
        {"aus", DateOrder::DayFirst},    {" aus  ", DateOrder::DayFirst},
        {"AUS", DateOrder::MonthFirst},  {"usa", DateOrder::MonthFirst},
        {"", DateOrder::MonthFirst},     {"au", DateOrder::MonthFirst},
        {"ausx", DateOrder::MonthFirst},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rw::dateOrderFromFormat(c.word), c.expected) << "'" << c.word << "'";
}

// Day and month take one or two digits, and the year four or two. One separator ('/', '-' or '.')
// must be used throughout, surrounding spaces are trimmed, and any other character rejects the
// text. Two-digit years 00..29 map to 2000s and 30..99 to 1900s, so "30" is 1930. Leap years
// follow the century rule: 2000 is leap and 1900 is not.
TEST(Dates, ParseDayFirstAndMonthFirst)
{
    constexpr auto D = DateOrder::DayFirst;
    constexpr auto M = DateOrder::MonthFirst;
    struct Case {
        const char* text;
        DateOrder order;
        std::optional<Date> expected;
    };
    const std::vector<Case> cases = {
        {"5/01/2026", D, Date{2026, 1, 5}},
        {"5/01/2026", M, Date{2026, 5, 1}},
        {"05/01/2026", D, Date{2026, 1, 5}},
        {"15/12/2026", D, Date{2026, 12, 15}},
        {"15/12/2026", M, std::nullopt},
        {"12/15/2026", M, Date{2026, 12, 15}},
        {"1/1/2026", D, Date{2026, 1, 1}},
        {" 5/1/2026  ", D, Date{2026, 1, 5}},
        {"5-1-2026", D, Date{2026, 1, 5}},
        {"5.1.2026", D, Date{2026, 1, 5}},
        // Calendar checks.
        {"31/02/2026", D, std::nullopt},
        {"29/02/2024", D, Date{2024, 2, 29}},
        {"29/02/2026", D, std::nullopt},
        {"29/02/2000", D, Date{2000, 2, 29}},
        {"29/02/1900", D, std::nullopt},
        {"31/04/2026", D, std::nullopt},
        {"0/1/2026", D, std::nullopt},
        {"5/0/2026", D, std::nullopt},
        {"5/13/2026", D, std::nullopt},
        {"1/1/0000", D, std::nullopt},
        // Two-digit years.
        {"5/1/26", D, Date{2026, 1, 5}},
        {"5/1/00", D, Date{2000, 1, 5}},
        {"5/1/29", D, Date{2029, 1, 5}},
        {"5/1/30", D, Date{1930, 1, 5}},
        {"5/1/99", D, Date{1999, 1, 5}},
        // Not dates.
        {"", D, std::nullopt},
        {"   ", D, std::nullopt},
        {"5/1/026", D, std::nullopt},
        {"5/1/6", D, std::nullopt},
        {"5/1/20266", D, std::nullopt},
        {"005/1/2026", D, std::nullopt},
        {"5/001/2026", D, std::nullopt},
        {"/1/2026", D, std::nullopt},
        {"5//2026", D, std::nullopt},
        {"5/1/", D, std::nullopt},
        {"5/1", D, std::nullopt},
        {"5/1-2026", D, std::nullopt},
        {"5 /1/2026", D, std::nullopt},
        {"5/1/2026x", D, std::nullopt},
        {"5/1/2026 10:00", D, std::nullopt},
        {"+5/1/2026", D, std::nullopt},
        {"5 January 2026", D, std::nullopt},
        {"2026-01-05", D, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rw::parseDate(c.text, c.order), c.expected)
            << "'" << c.text << "' " << (c.order == D ? "day first" : "month first");
}

// Beyond separated dates, exactly eight digits read as two-digit day and month plus a four-digit
// year, in the given order. "03122026" is 3 Dec day first and 12 Mar month first. Seven or nine
// digits, or an inner space, are rejected.
TEST(Dates, TypedDatesWithOrWithoutSeparatorsInTheDataOrder)
{
    constexpr auto D = DateOrder::DayFirst;
    constexpr auto M = DateOrder::MonthFirst;
    struct Case {
        const char* text;
        DateOrder order;
        std::optional<Date> expected;
    };
    const std::vector<Case> cases = {
        {"03/12/2026", D, Date{2026, 12, 3}},
        {"03/12/2026", M, Date{2026, 3, 12}},
        {"3/12/2026", D, Date{2026, 12, 3}},
        {"03-12-2026", D, Date{2026, 12, 3}},
        {"03.12.2026", M, Date{2026, 3, 12}},
        {"03122026", D, Date{2026, 12, 3}},
        {"03122026", M, Date{2026, 3, 12}},
        {" 31012026 ", D, Date{2026, 1, 31}},
        {"01312026", M, Date{2026, 1, 31}},
        {"31/02/2027", D, std::nullopt},
        {"31022027", D, std::nullopt},
        {"02312027", M, std::nullopt},
        {"13122026", M, std::nullopt},
        {"3122026", D, std::nullopt},
        {"031220266", D, std::nullopt},
        {"0312 2026", D, std::nullopt},
        {"", D, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rw::parseTypedDate(c.text, c.order), c.expected)
            << "'" << c.text << "' " << (c.order == D ? "day first" : "month first");
    // Dates read from data files keep their separators.
    EXPECT_EQ(rw::parseDate("03122026", D), std::nullopt);
}

// The fixed form always pads day and month to two digits and uses four year digits. Pattern
// letters give: d or dd for the day, ddd or dddd for weekday names, M or m for the month (MMM and
// MMMM for names), and y, yy or yyyy for the year. A single y drops padding, so 2005 gives "5",
// and yyyy pads 999 to "0999". Quoted text is copied literally.
TEST(Dates, Formatting)
{
    const Date jan5{2026, 1, 5};
    EXPECT_EQ(rw::formatDateFixed(jan5, DateOrder::DayFirst), "05/01/2026");
    EXPECT_EQ(rw::formatDateFixed(jan5, DateOrder::MonthFirst), "01/05/2026");
    EXPECT_EQ(rw::formatDateFixed(Date{1999, 12, 31}, DateOrder::DayFirst), "31/12/1999");

    struct Case {
        Date date;
        const char* pattern;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {jan5, "d/MM/yyyy", "5/01/2026"},
        {jan5, "M/d/yyyy", "1/5/2026"},
        {jan5, "dd/MM/yyyy", "05/01/2026"},
        {jan5, "yyyy-MM-dd", "2026-01-05"},
        {jan5, "M/d/yy", "1/5/26"},
        {jan5, "m/dd/yy", "1/05/26"},
        {jan5, "mm/dd/yyyy", "01/05/2026"},
        {jan5, "d-mmm-yyyy", "5-Jan-2026"},
        {jan5, "dd-mmmm-yyyy", "05-January-2026"},
        {jan5, "ddd", "Mon"},
        {jan5, "dddd d MMMM", "Monday 5 January"},
        {Date{2005, 3, 7}, "d.M.y", "7.3.5"},
        {Date{2005, 3, 7}, "'Day' d 'of' MMM", "Day 7 of Mar"},
        {Date{2026, 12, 15}, "dd/MM/yyyy", "15/12/2026"},
        {Date{999, 9, 9}, "yyyy", "0999"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rw::formatDatePattern(c.date, c.pattern), c.expected) << c.pattern;
}

TEST(Dates, FormattedDatesParseBack)
{
    // Every day from 1930 to 2030 must parse back from both forms. The two-digit check stops
    // before 2030, because "30" reads as 1930.
    for (Date d{1930, 1, 1}; d < Date{2031, 1, 1}; d = rw::addDays(d, 1)) {
        ASSERT_EQ(rw::parseDate(rw::formatDatePattern(d, "d/M/yyyy"), DateOrder::DayFirst), d);
        ASSERT_EQ(
            rw::parseDate(rw::formatDateFixed(d, DateOrder::MonthFirst), DateOrder::MonthFirst), d);
        if (d.year < 2030) {
            ASSERT_EQ(rw::parseDate(rw::formatDatePattern(d, "dd/MM/yy"), DateOrder::DayFirst), d);
        }
    }
}

// A date from the clock or a chooser is written in the data's order on a system of either
// order, keeping the system's padding only where the two orders agree.
TEST(Dates, DataDatesFollowTheDataOrderNotTheSystem)
{
    constexpr auto D = DateOrder::DayFirst;
    constexpr auto M = DateOrder::MonthFirst;
    struct Case {
        DateOrder data;
        const char* system;
        const char* pattern;
    };
    // A system pattern of day, month and four-digit year is kept only when its order matches the
    // data's. Otherwise the fixed padded form in the data's order is used, so month-first data on
    // a "d/MM/yyyy" system gives "MM/dd/yyyy".
    const std::vector<Case> cases = {
        {D, "d/MM/yyyy", "d/MM/yyyy"},
        {D, "dd/MM/yyyy", "dd/MM/yyyy"},
        {D, "M/d/yyyy", "dd/MM/yyyy"},
        {D, "MM/dd/yyyy", "dd/MM/yyyy"},
        {M, "M/d/yyyy", "M/d/yyyy"},
        {M, "MM/dd/yyyy", "MM/dd/yyyy"},
        {M, "d/MM/yyyy", "MM/dd/yyyy"},
        {M, "dd/MM/yyyy", "MM/dd/yyyy"},
        // Anything but day, month and a four-digit year gives the fixed form.
        {D, "yyyy-MM-dd", "dd/MM/yyyy"},
        {D, "d/MM/yy", "dd/MM/yyyy"},
        {M, "M-d-yyyy", "MM/dd/yyyy"},
        {M, "MMM/d/yyyy", "MM/dd/yyyy"},
        {D, "", "dd/MM/yyyy"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rw::dataDatePattern(c.data, c.system), c.pattern) << c.system;

    // Whatever the system, the text reads back as the same day in the data's order; a day
    // of 12 or less included.
    for (const char* system : {"d/MM/yyyy", "M/d/yyyy", "dd/MM/yyyy", "MM/dd/yyyy"}) {
        for (const DateOrder order : {D, M}) {
            for (const Date d : {Date{2027, 5, 13}, Date{2027, 3, 4}, Date{2026, 12, 1}}) {
                EXPECT_EQ(rw::parseDate(rw::formatDataDate(d, order, system), order), d) << system;
            }
        }
    }
    // 13 May 2027 as month-first data is "05/13/2027" even on a day-first system.
    EXPECT_EQ(rw::formatDataDate(Date{2027, 5, 13}, M, "d/MM/yyyy"), "05/13/2027");
    EXPECT_EQ(rw::formatDataDate(Date{2027, 5, 13}, D, "M/d/yyyy"), "13/05/2027");
}

// The key is year*12 + month + day/100. For 15 Mar 2004 that is 2004*12 = 24048, plus 3, plus
// 0.15, giving 24051.15. Dec 2003 gives 24048 and Jan 2004 gives 24049, so the whole part rises by
// one each month. With a day of at most 31, the fraction stays below 1, and the key rises
// strictly.
TEST(Dates, DateKey)
{
    EXPECT_DOUBLE_EQ(rw::dateKey(Date{2004, 3, 15}), 24051.15);
    EXPECT_DOUBLE_EQ(rw::dateKey(Date{2004, 4, 1}), 24052.01);
    EXPECT_DOUBLE_EQ(rw::dateKey(Date{2003, 12, 31}), 24048.31);
    EXPECT_DOUBLE_EQ(rw::dateKey(Date{2004, 1, 1}), 24049.01);
    // The key grows strictly with the date.
    Date previous{2003, 1, 1};
    for (Date d = rw::addDays(previous, 1); d < Date{2006, 1, 1}; d = rw::addDays(d, 1)) {
        ASSERT_LT(rw::dateKey(previous), rw::dateKey(d))
            << d.year << '-' << d.month << '-' << d.day;
        previous = d;
    }
}

// addMonths and addYears clamp the day to the target month's length, so 31 Jan plus one month is
// 28 Feb, or 29 in a leap year. makeDate instead rolls overflow forward or back. Month 13 becomes
// January of the next year and month 0 December of the year before. Day 0 becomes the last day of
// the previous month. Day 60 of January 2024 is 31 + 29 days on, which is 29 Feb.
TEST(Dates, CalendarArithmetic)
{
    struct Case {
        const char* what;
        Date actual;
        Date expected;
    };
    const std::vector<Case> cases = {
        {"31 Jan + 1 month", rw::addMonths({2026, 1, 31}, 1), {2026, 2, 28}},
        {"31 Jan + 1 month, leap", rw::addMonths({2024, 1, 31}, 1), {2024, 2, 29}},
        {"31 Mar - 1 month", rw::addMonths({2026, 3, 31}, -1), {2026, 2, 28}},
        {"31 May + 1 month", rw::addMonths({2026, 5, 31}, 1), {2026, 6, 30}},
        {"into next year", rw::addMonths({2026, 12, 15}, 1), {2027, 1, 15}},
        {"into last year", rw::addMonths({2026, 1, 15}, -1), {2025, 12, 15}},
        {"13 months", rw::addMonths({2026, 1, 31}, 13), {2027, 2, 28}},
        {"-25 months", rw::addMonths({2026, 1, 15}, -25), {2023, 12, 15}},
        {"no months", rw::addMonths({2026, 8, 31}, 0), {2026, 8, 31}},
        {"29 Feb + 1 year", rw::addYears({2024, 2, 29}, 1), {2025, 2, 28}},
        {"29 Feb + 4 years", rw::addYears({2024, 2, 29}, 4), {2028, 2, 29}},
        {"29 Feb - 100 years", rw::addYears({2000, 2, 29}, -100), {1900, 2, 28}},
        {"year end + 1 day", rw::addDays({2026, 12, 31}, 1), {2027, 1, 1}},
        {"28 Feb + 1 day, leap", rw::addDays({2024, 2, 28}, 1), {2024, 2, 29}},
        {"1 Mar - 1 day", rw::addDays({2026, 3, 1}, -1), {2026, 2, 28}},
        {"+ 365 days over a leap day", rw::addDays({2024, 1, 1}, 365), {2024, 12, 31}},
        {"31 Apr runs over", rw::makeDate(2026, 4, 31), {2026, 5, 1}},
        {"month 13", rw::makeDate(2026, 13, 1), {2027, 1, 1}},
        {"month 0", rw::makeDate(2026, 0, 1), {2025, 12, 1}},
        {"month -1", rw::makeDate(2026, -1, 1), {2025, 11, 1}},
        {"day 0", rw::makeDate(2026, 3, 0), {2026, 2, 28}},
        {"29 Feb of a common year", rw::makeDate(2026, 2, 29), {2026, 3, 1}},
        {"day 60 of January", rw::makeDate(2024, 1, 60), {2024, 2, 29}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.what;
}

// Serial 0 is 30 Dec 1899 and counts one per day, negative before it, with no 29 Feb 1900. So 1
// Mar 1900 is 2 + 31 + 28 = 61. Weekdays run from 1 (Sunday) to 7 (Saturday). A default Date
// equals serial 0.
TEST(Dates, DaySerialAndWeekday)
{
    struct Case {
        Date date;
        long serial;
        int weekday;
    };
    const std::vector<Case> cases = {
        {{1899, 12, 30}, 0, 7},    {{1899, 12, 31}, 1, 1},     {{1900, 1, 1}, 2, 2},
        {{1900, 3, 1}, 61, 5},     {{1970, 1, 1}, 25569, 5},   {{2000, 1, 1}, 36526, 7},
        {{2024, 2, 29}, 45351, 5}, {{2026, 1, 5}, 46027, 2},   {{2026, 12, 15}, 46371, 3},
        {{1800, 1, 1}, -36522, 4}, {{1600, 1, 1}, -109571, 7}, {{9999, 12, 31}, 2958465, 6},
        {{1, 1, 1}, -693593, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rw::daySerial(c.date), c.serial) << c.serial;
        EXPECT_EQ(rw::fromDaySerial(c.serial), c.date) << c.serial;
        EXPECT_EQ(rw::weekday(c.date), c.weekday) << c.serial;
    }
    EXPECT_EQ(Date{}, rw::fromDaySerial(0));
}

// Walks the calendar day by day with daysInMonth alone and checks the serial, the way back
// and the weekday on every day of eight centuries.
TEST(Dates, SerialFollowsTheCalendarDayByDay)
{
    // The serial and weekday start from 1 Jan 1600 and are then counted independently of
    // daySerial.
    long serial = rw::daySerial(Date{1600, 1, 1});
    int expectedWeekday = rw::weekday(Date{1600, 1, 1});
    for (int year = 1600; year <= 2400; ++year) {
        for (int month = 1; month <= 12; ++month) {
            for (int day = 1; day <= rw::daysInMonth(year, month); ++day) {
                const Date d{year, month, day};
                ASSERT_EQ(rw::daySerial(d), serial);
                ASSERT_EQ(rw::fromDaySerial(serial), d);
                ASSERT_EQ(rw::weekday(d), expectedWeekday);
                ++serial;
                // The weekday cycles 1..7, so 7 % 7 + 1 wraps to 1.
                expectedWeekday = expectedWeekday % 7 + 1;
            }
        }
    }
    EXPECT_EQ(serial - 1, rw::daySerial(Date{2400, 12, 31}));
    // 31 Dec 2400 must land on serial 182988 after the walk.
    EXPECT_EQ(serial - 1, 182988);
}

TEST(Dates, MonthLengthsAndValidity)
{
    struct Case {
        int year;
        int month;
        int days;
    };
    // Months outside 1..12 give 0 days, and 2100 is not a leap year.
    const std::vector<Case> cases = {
        {2026, 1, 31}, {2026, 2, 28}, {2024, 2, 29},  {1900, 2, 28}, {2000, 2, 29},
        {2100, 2, 28}, {2026, 4, 30}, {2026, 12, 31}, {2026, 0, 0},  {2026, 13, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rw::daysInMonth(c.year, c.month), c.days) << c.year << '-' << c.month;

    // Valid years run from 1 to 9999, and the day must fit the month, so 31 June and day 0 fail.
    EXPECT_TRUE(rw::isValidDate(9999, 12, 31));
    EXPECT_TRUE(rw::isValidDate(1, 1, 1));
    EXPECT_FALSE(rw::isValidDate(0, 1, 1));
    EXPECT_FALSE(rw::isValidDate(10000, 1, 1));
    EXPECT_FALSE(rw::isValidDate(2026, 6, 31));
    EXPECT_FALSE(rw::isValidDate(2026, 6, 0));
}

TEST(Dates, EnglishNames)
{
    // Month numbers run from 1 and weekdays from 1 for Sunday. Any number out of range gives an
    // empty string rather than failing.
    EXPECT_EQ(rw::monthName(1), "January");
    EXPECT_EQ(rw::monthName(12), "December");
    EXPECT_EQ(rw::monthNameShort(9), "Sep");
    EXPECT_EQ(rw::monthName(0), "");
    EXPECT_EQ(rw::monthNameShort(13), "");
    EXPECT_EQ(rw::weekdayName(1), "Sunday");
    EXPECT_EQ(rw::weekdayName(7), "Saturday");
    EXPECT_EQ(rw::weekdayNameShort(4), "Wed");
    EXPECT_EQ(rw::weekdayName(0), "");
    EXPECT_EQ(rw::weekdayNameShort(8), "");
    const std::vector<std::string> months = {"January",   "February", "March",    "April",
                                             "May",       "June",     "July",     "August",
                                             "September", "October",  "November", "December"};
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(rw::monthName(m), months[static_cast<std::size_t>(m - 1)]);
}

}  // namespace
