#pragma once
// Opens the reports: "Transactions", and from it the "Property Status Report".

#include "screens/screen_context.h"

namespace rw {

void startReports(ScreenContext& context);
void startStatusReport(ScreenContext& context);

}  // namespace rw
