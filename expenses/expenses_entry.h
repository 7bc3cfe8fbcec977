#pragma once
// The way into the expense register from the main window's toolbar "Expenses".

#include "screens/screen_context.h"

namespace rw {

// The "Expenses" screen, modal over the main window.
void startExpenses(ScreenContext& context);

}  // namespace rw
