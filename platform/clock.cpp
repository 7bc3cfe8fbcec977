/*
 * Picks a short-date pattern's order from whichever of 'M' and 'd' comes first.
 */
#include "platform/clock.h"

namespace rw {

DateOrder shortDateOrder(std::string_view pattern)
{
    const auto month = pattern.find('M');
    const auto day = pattern.find('d');
    // A pattern with no 'M' is day first.
    if (month != std::string_view::npos && (day == std::string_view::npos || month < day))
        return DateOrder::MonthFirst;
    return DateOrder::DayFirst;
}

}  // namespace rw
