#pragma once
// rentwick-batch reminders [--date D]: the reminders due on a day, as the main window lists
// them, for a login script or a daily mail job. Reads only.

#include <string>
#include <vector>

namespace rw {

// `args` are the command line after "reminders". Returns the exit status: 0 done (none due
// included), 1 failed, 2 wrong usage.
int batchReminders(const std::vector<std::string>& args);

}  // namespace rw
