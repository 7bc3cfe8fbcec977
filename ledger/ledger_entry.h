#pragma once
// The way into the ledger from the main window (toolbar "Ledger", Edit > Ledger).

#include "screens/screen_context.h"

namespace rw {

// The ledger screen, modal, over the property shown on the main window; checked against the
// ledger's password protection as it opens. A sort closes it and opens it again. On leaving,
// the main window comes to the front on its first tab.
void startLedger(ScreenContext& context);

}  // namespace rw
