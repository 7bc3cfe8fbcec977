#include "platform/qt_clock.h"

#include <QDate>
#include <QLocale>

#include <cstddef>

namespace rw {

namespace {

// The first run of `field` that is one or two letters long: longer runs are names
// ("ddd" a weekday, "MMM" a month name) and tell nothing about padding.
struct Field {
    std::size_t position = std::string::npos;
    bool padded = false;
};

Field findField(const std::string& pattern, char field)
{
    Field named;
    bool quoted = false;
    for (std::size_t i = 0; i < pattern.size();) {
        if (pattern[i] == '\'') {
            quoted = !quoted;
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        while (end < pattern.size() && pattern[end] == pattern[i])
            ++end;
        if (!quoted && pattern[i] == field) {
            const std::size_t length = end - i;
            if (length <= 2)
                return {i, length == 2};
            // A month given by name: keep its place, show it as two digits.
            if (field == 'M' && named.position == std::string::npos)
                named = {i, true};
        }
        i = end;
    }
    return named;
}

}  // namespace

std::string normaliseShortDatePattern(const std::string& localePattern)
{
    const Field day = findField(localePattern, 'd');
    const Field month = findField(localePattern, 'M');
    if (day.position == std::string::npos || month.position == std::string::npos)
        return "M/d/yyyy";
    const std::string d = day.padded ? "dd" : "d";
    const std::string m = month.padded ? "MM" : "M";
    return month.position < day.position ? m + "/" + d + "/yyyy" : d + "/" + m + "/yyyy";
}

Date SystemClock::today() const
{
    const QDate now = QDate::currentDate();
    return {now.year(), now.month(), now.day()};
}

std::string SystemClock::shortDatePattern() const
{
    return normaliseShortDatePattern(
        QLocale::system().dateFormat(QLocale::ShortFormat).toStdString());
}

}  // namespace rw
