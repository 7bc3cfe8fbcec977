#pragma once
// The way into receipts from the main window's toolbar "Receipts".

#include "screens/screen_context.h"

namespace rw {

// "No Properties on file" when Property.dat holds none; otherwise the receipt screen.
void startReceipts(ScreenContext& context);

}  // namespace rw
