#pragma once
// The way into the reminder list screen from the main window: its toolbar "Reminders",
// Edit > Reminders and a double-click on a line of its reminder list.

#include "screens/screen_context.h"

#include <cstdint>

namespace rw {

// Opens the list screen modally with no line chosen; afterwards the main window is told
// to rebuild its reminder list.
void startReminders(ScreenContext& context);
// The same, with the reminder of record `selected` chosen.
void startRemindersAt(ScreenContext& context, std::int32_t selected);

}  // namespace rw
