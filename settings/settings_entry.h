#pragma once
// The way into the configuration from the main window, and the configuration the start-up
// shows on a first run.

#include "screens/screen_context.h"

namespace rw {

class Clock;
class Prompter;
struct Session;

// The configuration screen, modal. True when it asked for the program to end (Exit after
// switching password protection on).
bool showConfiguration(Session& session, Prompter& prompter, const Clock& clock);

// Edit > Configure: the configuration screen; then the program ends when it asked so, or
// the main window reads the files again (the words, the gates and the register).
void startConfiguration(ScreenContext& context);

}  // namespace rw
