#pragma once
// Keys the screens share. Escape in a window does what its Exit or Cancel does; where text
// typed into the window's boxes is not stored yet, a question comes first, and No (the
// default) keeps the window with the text. Ctrl+Tab types a tab into a comment box, whose
// plain Tab moves on.

#include <functional>

class QPlainTextEdit;
class QWidget;

namespace rw {

class Prompter;

inline constexpr const char* kLeaveTypedQuestion = "Leave without saving what you typed?";

// Text typed into a box of `window` that the program has neither stored nor shown anew since.
// Boxes marked as choices (a period to list, a folder to use) hold no work.
bool typedWorkPending(const QWidget& window);

// A box whose text chooses what the window shows or does, not data it stores.
void markAsChoice(QWidget& box);

// What the boxes of `window` show is stored now: no question until the user types again.
void typedWorkKept(QWidget& window);

// True when nothing typed would be lost, or the user chose to leave it.
bool mayLeaveTypedWork(const QWidget& window, Prompter& prompter);
// The question itself, for a window that knows by other means that work would be lost:
// true when the user chose to leave it (No is the default).
bool userLeavesTypedWork(Prompter& prompter);

// Escape in `window`, wherever in it the focus is, runs `onEscape` instead of the dialog's own
// plain reject.
void onEscape(QWidget& window, std::function<void()> onEscape);

// Escape in `window` runs `leave` (the window's own Exit or Cancel) once mayLeaveTypedWork
// allows it.
void leaveOnEscape(QWidget& window, Prompter& prompter, std::function<void()> leave);

// Ctrl+Tab in `box` types a tab character (Tab itself moves to the next control).
void typeTabOnCtrlTab(QPlainTextEdit& box);

}  // namespace rw
