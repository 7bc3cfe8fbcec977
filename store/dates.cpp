/*
 * Converts between calendar dates, day counts and text. Dates become days from 1 January 1970
 * through daysFromCivil and come back through civilFromDays; shifting by kSerialEpoch gives the
 * reminders' serial, and makeDate, addDays and weekday all pass through that serial, which is how
 * an out-of-range day rolls into the next month. Parsing reads digit runs with readNumber and
 * checks the result with isValidDate, while formatting walks a pattern one letter run at a time.
 * The day or month order is passed in explicitly to every parse and fixed format.
 */
#include "store/dates.h"

#include <array>
#include <cstddef>

#include "store/text.h"

namespace rw {
namespace {

constexpr std::array<const char*, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
constexpr std::array<const char*, 7> kWeekdayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                      "Thursday", "Friday", "Saturday"};

// Rounds toward negative infinity, not zero: floorDiv(-1, 12) is -1 where -1 / 12 is 0, so months
// and days before year 0 land in the right year.
long floorDiv(long a, long b) { return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0); }

// Days from 1 January 1970 of a proleptic Gregorian date with month 1-12.
long daysFromCivil(long y, long m, long d)
{
    // The year is counted from 1 March, so January and February belong to the year before and the
    // leap day falls last. Example 1 March 2000: yoe 0, doy 0, doe 0, so 5 x 146097 - 719468 =
    // 11017 days.
    y -= m <= 2 ? 1 : 0;
    const long era = floorDiv(y, 400);
    const long yoe = y - era * 400;
    const long doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

Date civilFromDays(long z)
{
    // Inverse of daysFromCivil: 719468 moves day 0 to 1 March of year 0, and yoe takes out the
    // leap days inside the 400-year era. Example 11017 -> 730485, era 5, doe 0, mp 0 -> 1 March
    // 2000.
    z += 719468;
    const long era = floorDiv(z, 146097);
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    const long d = doy - (153 * mp + 2) / 5 + 1;
    const long m = mp < 10 ? mp + 3 : mp - 9;
    const long y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    return Date{static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)};
}

// 30 December 1899, day 0 of the serial.
constexpr long kSerialEpoch = -25569;

// Serial of the first of a month given as months since year 0 (month index 0 = January).
long serialOfMonthStart(long monthIndex)
{
    // floorDiv keeps m in 1-12 for any index. Example: index 24313 -> year 2026, month 2.
    const long y = floorDiv(monthIndex, 12);
    const long m = monthIndex - y * 12 + 1;
    return daysFromCivil(y, m, 1) - kSerialEpoch;
}

// January of year 0 is 0; serialOfMonthStart takes this index back to a day.
long monthIndex(const Date& d) { return static_cast<long>(d.year) * 12 + (d.month - 1); }

bool isLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Reads the digits at i, at most maxDigits + 1 of them so that a run too long shows in
// `digits`, the count read.
int readNumber(std::string_view s, std::size_t& i, std::size_t maxDigits, std::size_t& digits)
{
    int value = 0;
    digits = 0;
    // The digits <= maxDigits test lets one digit beyond the limit be read, so "123/" reports 3
    // digits and the caller rejects it instead of stopping at "12".
    while (i < s.size() && s[i] >= '0' && s[i] <= '9' && digits <= maxDigits) {
        value = value * 10 + (s[i] - '0');
        ++i;
        ++digits;
    }
    return value;
}

std::string twoDigits(int n)
{
    std::string s = std::to_string(n);
    return s.size() < 2 ? "0" + s : s;
}

std::string fourDigits(int n)
{
    std::string s = std::to_string(n);
    return s.size() < 4 ? std::string(4 - s.size(), '0') + s : s;
}

}  // namespace

DateOrder dateOrderFromFormat(std::string_view dateFormat)
{
    // Exact comparison after trimming: "AUS" or "Aus" is month first.
    return trim(dateFormat) == "aus" ? DateOrder::DayFirst : DateOrder::MonthFirst;
}

int daysInMonth(int year, int month)
{
    static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && isLeap(year) ? 29 : kDays[static_cast<std::size_t>(month - 1)];
}

bool isValidDate(int year, int month, int day)
{
    // A month outside 1-12 fails here too, because daysInMonth gives 0 and no day is at most 0.
    return year >= 1 && year <= 9999 && day >= 1 && day <= daysInMonth(year, month);
}

std::optional<Date> parseDate(std::string_view text, DateOrder order)
{
    const std::string t = trim(text);
    std::size_t i = 0;
    std::size_t digits = 0;
    // Example day first, "5/1/26": first 5, separator '/', second 1, year 26 of two digits -> 5
    // January 2026. "5/1/026" (3 digits) and "5/1/20261" (5 digits) are rejected.
    const int first = readNumber(t, i, 2, digits);
    if (digits < 1 || digits > 2 || i >= t.size())
        return std::nullopt;
    const char separator = t[i++];
    if (separator != '/' && separator != '-' && separator != '.')
        return std::nullopt;
    const int second = readNumber(t, i, 2, digits);
    if (digits < 1 || digits > 2 || i >= t.size() || t[i++] != separator)
        return std::nullopt;
    int year = readNumber(t, i, 4, digits);
    if ((digits != 2 && digits != 4) || i != t.size())
        return std::nullopt;
    // Pivot: 29 -> 2029, 30 -> 1930.
    if (digits == 2)
        year += year < 30 ? 2000 : 1900;
    const int day = order == DateOrder::DayFirst ? first : second;
    const int month = order == DateOrder::DayFirst ? second : first;
    if (!isValidDate(year, month, day))
        return std::nullopt;
    return Date{year, month, day};
}

std::optional<Date> parseTypedDate(std::string_view text, DateOrder order)
{
    const std::string t = trim(text);
    // Only exactly eight digits are split as 2+2+4 ("03122026" -> "03/12/2026"); any other input
    // goes to parseDate as it is.
    const bool digitsOnly = t.size() == 8 && t.find_first_not_of("0123456789") == std::string::npos;
    if (!digitsOnly)
        return parseDate(t, order);
    return parseDate(t.substr(0, 2) + '/' + t.substr(2, 2) + '/' + t.substr(4), order);
}

std::string formatDateFixed(const Date& d, DateOrder order)
{
    return formatDatePattern(d, order == DateOrder::DayFirst ? "dd/MM/yyyy" : "MM/dd/yyyy");
}

std::string formatDatePattern(const Date& d, std::string_view pattern)
{
    std::string out;
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        // The text between quotes is copied unchanged; an unclosed quote copies the rest of the
        // pattern, and "''" adds nothing.
        if (c == '\'') {
            const std::size_t close = pattern.find('\'', i + 1);
            const std::size_t end = close == std::string_view::npos ? pattern.size() : close;
            out += pattern.substr(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        if (c != 'd' && c != 'M' && c != 'm' && c != 'y') {
            out += c;
            ++i;
            continue;
        }
        // A run is only the same letter repeated, so "Mm" is two one-letter month runs, not one
        // run of two.
        std::size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c)
            ++run;
        i += run;
        if (c == 'd') {
            if (run == 1)
                out += std::to_string(d.day);
            else if (run == 2)
                out += twoDigits(d.day);
            else if (run == 3)
                out += weekdayNameShort(weekday(d));
            else
                out += weekdayName(weekday(d));
        } else if (c == 'y') {
            // Kept in 0-99 even for a negative year.
            const int inCentury = ((d.year % 100) + 100) % 100;
            if (run == 1)
                out += std::to_string(inCentury);
            else if (run == 2)
                out += twoDigits(inCentury);
            else
                out += fourDigits(d.year);
        } else {
            if (run == 1)
                out += std::to_string(d.month);
            else if (run == 2)
                out += twoDigits(d.month);
            else if (run == 3)
                out += monthNameShort(d.month);
            else
                out += monthName(d.month);
        }
    }
    return out;
}

std::string dataDatePattern(DateOrder order, std::string_view systemPattern)
{
    const char first = order == DateOrder::DayFirst ? 'd' : 'M';
    const char second = order == DateOrder::DayFirst ? 'M' : 'd';
    // A run of one or two `field` letters from position i, then `after`.
    const auto field = [&](std::size_t& i, char letter, char after) {
        // At most three letters are taken, so a run of three ("ddd", "MMM") fails the check and
        // the fixed form is used.
        std::size_t run = 0;
        while (i < systemPattern.size() && systemPattern[i] == letter && run < 3) {
            ++i;
            ++run;
        }
        if (run < 1 || run > 2 || i >= systemPattern.size() || systemPattern[i] != after)
            return false;
        ++i;
        return true;
    };
    std::size_t i = 0;
    // Only '/' separators and exactly "yyyy" after them are kept: "d/MM/yyyy" (day first) is
    // returned as it is, "yyyy-MM-dd" becomes "dd/MM/yyyy".
    if (field(i, first, '/') && field(i, second, '/') && systemPattern.substr(i) == "yyyy")
        return std::string(systemPattern);
    return order == DateOrder::DayFirst ? "dd/MM/yyyy" : "MM/dd/yyyy";
}

std::string formatDataDate(const Date& d, DateOrder order, std::string_view systemPattern)
{
    return formatDatePattern(d, dataDatePattern(order, systemPattern));
}

// The day goes in the fraction (at most 0.31), so it never outweighs a month step. Example: 5
// January 2026 -> 24312 + 1 + 0.05 = 24313.05.
double dateKey(const Date& d) { return d.year * 12.0 + d.month + d.day / 100.0; }

Date makeDate(int year, int month, int day)
{
    // The month index is normalised by serialOfMonthStart and the day is simply added to its
    // serial. Example 2026, 4, 31: 1 April plus 30 days -> 1 May 2026.
    const long start = serialOfMonthStart(static_cast<long>(year) * 12 + (month - 1L));
    return fromDaySerial(start + (day - 1L));
}

Date addMonths(const Date& d, int months)
{
    const long index = monthIndex(d) + months;
    const long y = floorDiv(index, 12);
    const auto year = static_cast<int>(y);
    const auto month = static_cast<int>(index - y * 12 + 1);
    const int last = daysInMonth(year, month);
    // Example: 31 January 2026 plus one month -> February 2026, last day 28 -> 28 February 2026.
    return Date{year, month, d.day > last ? last : d.day};
}

Date addYears(const Date& d, int years) { return addMonths(d, years * 12); }

Date addDays(const Date& d, long days) { return fromDaySerial(daySerial(d) + days); }

// The day is not checked against the month, so 31 April counts on as 1 May.
long daySerial(const Date& d) { return serialOfMonthStart(monthIndex(d)) + (d.day - 1L); }

Date fromDaySerial(long serial) { return civilFromDays(serial + kSerialEpoch); }

int weekday(const Date& d)
{
    // Serial 0 was a Saturday.
    const long s = daySerial(d) + 6;
    // Subtracting floorDiv x 7 keeps the remainder in 0-6 for negative serials too. Serial 0 -> s
    // 6 -> 7 (Saturday); serial 1 -> s 7 -> 1 (Sunday).
    return static_cast<int>(s - floorDiv(s, 7) * 7) + 1;
}

std::string monthName(int month)
{
    if (month < 1 || month > 12)
        return {};
    return kMonthNames[static_cast<std::size_t>(month - 1)];
}

// An out-of-range month stays "" because substr of an empty string is empty.
std::string monthNameShort(int month) { return monthName(month).substr(0, 3); }

std::string weekdayName(int weekday)
{
    if (weekday < 1 || weekday > 7)
        return {};
    return kWeekdayNames[static_cast<std::size_t>(weekday - 1)];
}

std::string weekdayNameShort(int weekday) { return weekdayName(weekday).substr(0, 3); }

}  // namespace rw
