// The date parser, under day-first and month-first orders, and the date patterns.
// Promises: a parsed date is a calendar date; its fixed form parses back to it; its day
// serial leads back to it; a pattern of any text formats without fault.

#include "fuzz/fuzz_support.h"
#include "store/dates.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = rw::fuzz::asText(data, size);
    for (const auto order : {rw::DateOrder::DayFirst, rw::DateOrder::MonthFirst}) {
        const auto date = rw::parseDate(text, order);
        if (!date)
            continue;
        RW_FUZZ_CHECK(rw::isValidDate(date->year, date->month, date->day));
        RW_FUZZ_CHECK(rw::parseDate(rw::formatDateFixed(*date, order), order) == date);
        RW_FUZZ_CHECK(rw::fromDaySerial(rw::daySerial(*date)) == *date);
        // The text as a pattern for the date it gave (any letters and quotes).
        (void)rw::formatDatePattern(*date, text);
        const auto stored = rw::formatDataDate(*date, order, text);
        RW_FUZZ_CHECK(rw::parseDate(stored, order) == date);
    }
    return 0;
}
