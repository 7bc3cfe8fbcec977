#pragma once
// What every screen opened from the main window gets: the run's session, the prompter, the
// clock, the window it opens over, where it prints, and the notices it gives back to the main
// window. Each subsystem has one entry function taking this (startTenants, startBilling, ...).

#include "screens/screen_printer.h"

#include <functional>
#include <utility>

class QWidget;

namespace rw {

class Clock;
class Prompter;
struct Session;

// How much the main window re-reads after a screen wrote the data files.
enum class DataChange {
    CurrentProperty,  // the property shown (and the tab in front)
    AllFiles,         // the whole register, the words and the password gates
    Reminders,        // the reminders due, listed on the first tab
};

struct ScreenContext {
    ScreenContext(Session& session_, Prompter& prompter_, const Clock& clock_,
                  QWidget* parent_ = nullptr, ScreenPrinterFactory printers_ = makeQtScreenPrinter)
        : session(session_),
          prompter(prompter_),
          clock(clock_),
          parent(parent_),
          printers(std::move(printers_))
    {
    }

    Session& session;
    Prompter& prompter;
    const Clock& clock;
    QWidget* parent = nullptr;
    ScreenPrinterFactory printers = makeQtScreenPrinter;
    // Given when a screen that may have written the property file has closed.
    std::function<void(DataChange)> dataChanged;
    // A screen asked for the program to end (a backup with exit, the configuration's end).
    std::function<void()> endProgram;
    // The data files were replaced as a whole (a restore): the program opens the folder again
    // as at start. Without it, the main window reads all the files again.
    std::function<void()> reopenFolder;
    // A screen asked for the main window in front, on its first tab (the ledger's Exit).
    std::function<void()> showFirstTab;
    // Before the data files are replaced as a whole: asks about what was typed on the shown
    // property and not saved; false when the user keeps it (nothing is to be replaced then).
    std::function<bool()> mayLeaveTypedWork;
    // The data files were replaced under the main window: what was typed there is gone with
    // the old data, and the window closes without asking again.
    std::function<void()> typedWorkLeft;

    void changed(DataChange what) const
    {
        if (dataChanged)
            dataChanged(what);
    }
    void end() const
    {
        if (endProgram)
            endProgram();
    }
    void reopen() const
    {
        if (reopenFolder)
            reopenFolder();
        else
            changed(DataChange::AllFiles);
    }
    void firstTab() const
    {
        if (showFirstTab)
            showFirstTab();
    }
    bool typedWorkMayGo() const { return !mayLeaveTypedWork || mayLeaveTypedWork(); }
    void leftTypedWork() const
    {
        if (typedWorkLeft)
            typedWorkLeft();
    }
};

}  // namespace rw
