/*
 * Converts the settings record's stored words to session values and back: a trimmed "yes" is on,
 * any nonzero flag is on and is saved as -1, and day-first order is saved as "aus".
 */
#include "store/session.h"

#include "store/text.h"

namespace rw {

bool settingsYes(std::string_view stored) { return trim(stored) == "yes"; }

std::string settingsYesText(bool on) { return on ? "yes" : "no"; }

bool settingsFlag(std::int16_t stored) { return stored != 0; }

std::int16_t settingsFlagValue(bool on) { return on ? -1 : 0; }

DateOrder settingsDateOrder(std::string_view stored) { return dateOrderFromFormat(stored); }

std::string settingsDateFormatText(DateOrder order)
{
    return order == DateOrder::DayFirst ? "aus" : "usa";
}

}  // namespace rw
