#pragma once
// The Help menu's ways out of the program: Contents starts the help viewer Guidepane as a
// program of its own; Getting Started opens the illustrated guide shipped with the program in
// the desktop's browser.

#include "screens/screen_context.h"

#include <QString>

namespace rw {

class Prompter;

inline constexpr const char* kHelpViewerName = "guidepane";

// Starts the help viewer found in `programFolder` with no arguments; when it is missing or
// cannot start, says so naming it. True when it started.
bool startHelpViewer(Prompter& prompter, const QString& programFolder);

// Opens Getting Started (found beside the program or in its installed data folder) through
// the desktop; a clear message when the page is missing or nothing can open it.
bool openGettingStarted(Prompter& prompter, const QString& programFolder);

// Help > Contents and Help > Getting Started from the main window.
void startHelpContents(ScreenContext& context);
void startGettingStarted(ScreenContext& context);

}  // namespace rw
