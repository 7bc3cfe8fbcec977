/*
 * Runs the configuration screen modally, then tells the main window either to end the program or
 * to read all its files again.
 */
#include "settings/settings_entry.h"

#include "settings/configuration_screen.h"

namespace rw {

bool showConfiguration(Session& session, Prompter& prompter, const Clock& clock)
{
    bool endProgram = false;
    ConfigurationScreen screen(session, prompter, clock);
    QObject::connect(&screen, &ConfigurationScreen::endProgramRequested,
                     [&endProgram] { endProgram = true; });
    screen.exec();
    return endProgram;
}

void startConfiguration(ScreenContext& context)
{
    if (showConfiguration(context.session, context.prompter, context.clock))
        context.end();
    else
        context.changed(DataChange::AllFiles);
}

}  // namespace rw
