#pragma once
// Today and now come from a Clock so that tests choose the day.

#include "store/dates.h"

namespace rw {

class Clock {
public:
    virtual ~Clock() = default;
    virtual Date today() const = 0;
    // The system's short-date pattern ("d/MM/yyyy", "M/d/yyyy", ...).
    virtual std::string shortDatePattern() const = 0;
};

// The order of a short-date pattern: month first when its first field is the month.
DateOrder shortDateOrder(std::string_view pattern);

}  // namespace rw
