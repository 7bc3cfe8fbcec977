#pragma once
// Calendar dates as the program stores and compares them.

#include <optional>
#include <string>
#include <string_view>
#include <tuple>

namespace rw {

enum class DateOrder { DayFirst, MonthFirst };

// The settings' date format word: "aus" (any case is not accepted: exactly "aus" after
// trimming) is day first; anything else, blank included, is month first.
DateOrder dateOrderFromFormat(std::string_view dateFormat);

struct Date {
    int year = 1899;
    int month = 12;
    int day = 30;
    friend bool operator==(const Date&, const Date&) = default;
    // Earlier dates are smaller: year, then month, then day.
    friend bool operator<(const Date& a, const Date& b)
    {
        return std::tie(a.year, a.month, a.day) < std::tie(b.year, b.month, b.day);
    }
    friend bool operator>(const Date& a, const Date& b) { return b < a; }
    friend bool operator<=(const Date& a, const Date& b) { return !(b < a); }
    friend bool operator>=(const Date& a, const Date& b) { return !(a < b); }
};

// Years 1-9999 of the proleptic Gregorian calendar.
bool isValidDate(int year, int month, int day);
int daysInMonth(int year, int month);  // 0 for a month outside 1-12

// Parses "d/m/yyyy" (day first) or "m/d/yyyy" (month first); day and month of one or two
// digits, the year of four (two-digit years are taken as 1930-2029); "-" and "." are
// accepted as separators too (the same one twice). Surrounding spaces ignored. Anything
// else, an impossible calendar day included (31/02/2026), is not a date.
std::optional<Date> parseDate(std::string_view text, DateOrder order);

// A date as typed into a date box: what parseDate takes, or eight digits with no separator
// in the same order ("03122026"). Never read into a data file's dates: a stored date always
// has its separators.
std::optional<Date> parseTypedDate(std::string_view text, DateOrder order);

// Day and month with leading zeros: "05/01/2026" (day first) or "01/05/2026".
std::string formatDateFixed(const Date& d, DateOrder order);
// A short-date pattern of the system: "d", "dd", "M", "MM", "yy", "yyyy" and literal
// separators, for example "d/MM/yyyy" -> "5/01/2026". Also "ddd"/"dddd" (weekday name,
// short or full), "MMM"/"MMMM" (month name), "y" (year in the century without a leading
// zero) and quoted literal text ('de'). A lower-case "m" is the month as well (there are no
// minutes in a date), so the written forms "d-mmm-yyyy" and "dd-mmmm-yyyy" work as they are.
std::string formatDatePattern(const Date& d, std::string_view pattern);

// The pattern a date taken from the clock or a date chooser is written with into a data
// file: always in the data's order, whatever the system's. The system's short-date pattern
// ("d/MM/yyyy", "M/d/yyyy", ...) is kept when it is day, month and four-digit year in that
// order; any other gives the fixed form of the order ("dd/MM/yyyy" or "MM/dd/yyyy").
std::string dataDatePattern(DateOrder order, std::string_view systemPattern);
std::string formatDataDate(const Date& d, DateOrder order, std::string_view systemPattern);

// year x 12 + month + day / 100: the number by which ledger and expense dates compare.
double dateKey(const Date& d);

// The date of year, month and day, either of them allowed out of range: a month outside
// 1-12 moves into the years around it and a day past the month's end runs into the next
// month (2026, 4, 31 -> 1 May 2026; 2026, 13, 1 -> 1 January 2027; day 0 -> the last day
// of the month before).
Date makeDate(int year, int month, int day);

// Adds months (years x 12); a day past the end of the new month becomes its last day.
Date addMonths(const Date& d, int months);
Date addYears(const Date& d, int years);
Date addDays(const Date& d, long days);

// Days since 30 December 1899 (the reminders' day serial), and back. A day past the end of
// the month counts on as makeDate does.
long daySerial(const Date& d);
Date fromDaySerial(long serial);

// 1 = Sunday ... 7 = Saturday.
int weekday(const Date& d);
// English names; "" for a number out of range.
std::string monthName(int month);           // "January"
std::string monthNameShort(int month);      // "Jan"
std::string weekdayName(int weekday);       // 1 -> "Sunday"
std::string weekdayNameShort(int weekday);  // 1 -> "Sun"

}  // namespace rw
