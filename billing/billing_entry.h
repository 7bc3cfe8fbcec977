#pragma once
// The ways into billing from the main window: the toolbar's "Billing" (the "Select Process"
// dialog and the run it chooses: every bill printed and perhaps posted, each bill viewed on
// the billing screen, or every bill posted), the global message and the property message.

#include "billing/billing_run.h"
#include "screens/screen_context.h"

#include <string>

namespace rw {

// RunChoice: the updating-ledger note unless hidden, then the run of `mode` for the period
// text. A batch run puts CurrentPropertyNo back as it found it. False when nothing ran
// (a question answered Cancel or No). File errors come up as StoreError.
bool runChoice(const ScreenContext& context, BillingMode mode, const std::string& period);

// Everything the "Billing" button does after its password gate, with the main window
// brought back to the front afterwards.
void startBilling(ScreenContext& context);
// Edit > Billing Message(Global).
void startGlobalMessage(ScreenContext& context);
// Edit > Property Message and Rental Details' "Change/Write Message".
void startPropertyMessage(ScreenContext& context);

}  // namespace rw
