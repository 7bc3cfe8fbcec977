#pragma once
// The system clock and the system's short-date form, read through Qt.

#include "platform/clock.h"

#include <string>

namespace rw {

// Brings a locale's short-date pattern to the program's form: day and month in the
// locale's order and padding, "/" between the fields, a four-digit year last. A pattern
// that starts with the year keeps its month/day order ("yyyy-MM-dd" -> "MM/dd/yyyy").
std::string normaliseShortDatePattern(const std::string& localePattern);

class SystemClock : public Clock {
public:
    Date today() const override;
    std::string shortDatePattern() const override;
};

}  // namespace rw
