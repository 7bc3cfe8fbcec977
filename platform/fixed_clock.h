#pragma once
// Test fake of Clock: a chosen day and short-date pattern.

#include "platform/clock.h"

#include <string>

namespace rw {

class FixedClock : public Clock {
public:
    explicit FixedClock(Date day, std::string pattern = "d/MM/yyyy")
        : m_day(day), m_pattern(std::move(pattern))
    {
    }
    Date today() const override { return m_day; }
    std::string shortDatePattern() const override { return m_pattern; }
    void setToday(Date d) { m_day = d; }

private:
    Date m_day;
    std::string m_pattern;
};

}  // namespace rw
