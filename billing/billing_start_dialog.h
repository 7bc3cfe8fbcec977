#pragma once
// The toolbar's "Billing": the password gate, the "Select Process" dialog and the run it
// chooses (every bill printed and perhaps posted, each bill viewed on the billing screen,
// or every bill posted), with the main window brought back to the front afterwards.

#include "billing/billing_printer_dialog.h"
#include "billing/billing_run.h"

#include <string>

class QWidget;

namespace rw {

class Clock;
class Prompter;
class PropertyEditFrm;
struct Session;

struct BillingRunContext {
    Session& session;
    Prompter& prompter;
    const Clock& clock;
    QWidget* parent = nullptr;
    BillingPrinterFactory printers = makeQtBillingPrinter;
};

// RunChoice: the updating-ledger note unless hidden, then the run of `mode` for the period
// text. A batch run puts CurrentPropertyNo back as it found it. False when nothing ran
// (a question answered Cancel or No). File errors come up as StoreError.
bool runChoice(const BillingRunContext& context, BillingMode mode, const std::string& period);

// Everything the "Billing" button does.
void startBilling(Session& session, Prompter& prompter, const Clock& clock,
                  PropertyEditFrm& mainWindow);

}  // namespace rw
