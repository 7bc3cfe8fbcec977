#pragma once
// The main window's one way to every other screen: a table of {action, password gate, entry
// function}. A row names the toolbar button, menu entry or button (its objectName) that
// opens the screen, the gate checked first, and the subsystem's entry function. Adding a
// subsystem means adding its rows here, nothing in main().

#include "screens/screen_context.h"

#include <QString>
#include <QStringList>

#include <span>

namespace rw {

class PropertyEditFrm;

// The gate an entry passes before its screen opens. A closed gate says why itself (or the
// entry stays silent, as Configure does).
using ScreenGate = bool (*)(ScreenContext&);
using ScreenEntry = void (*)(ScreenContext&);

struct ScreenRow {
    const char* action;
    ScreenGate gate;
    ScreenEntry entry;
};

// Gates: none; Edit > Configure's (protection on and Level 1 not given); replacing all the
// data (Level 1 only, with the access message); each protect flag's (with the message).
bool noGate(ScreenContext& context);
bool configurationGate(ScreenContext& context);
bool wholeDataGate(ScreenContext& context);
bool billingGate(ScreenContext& context);
bool ledgerGate(ScreenContext& context);
bool receiptsGate(ScreenContext& context);
bool expensesGate(ScreenContext& context);

// The rows of every screen the main window opens.
std::span<const ScreenRow> screenTable();

// Rebuilds the main window's list of the reminders due today or within their days ahead
// (hidden when none is); each line keeps its record number.
void showDueReminders(PropertyEditFrm& window, const ScreenContext& context);
// The main window's opening: "reminder.dat" made sure of, past one-off reminders dropped,
// then the list shown.
void openReminders(PropertyEditFrm& window, const ScreenContext& context);

// Points the context at the window (its parent and its data-changed notice), attaches every
// row to the window and the unknown-tenant entry to its signal. Returns the action names the
// window does not have: the program must not start with any.
QStringList attachScreens(PropertyEditFrm& window, ScreenContext& context,
                          std::span<const ScreenRow> rows = screenTable());

}  // namespace rw
