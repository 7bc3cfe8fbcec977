#include "properties/editing_lock.h"

#include "settings/passwords.h"
#include "store/settings.h"

namespace rw {

bool editingLocked(const Session& session)
{
    // Without protection, or with the Level 1 password, the settings need not be read.
    if (!session.PasswordOn || session.AdminPasswordGiven)
        return false;
    return !allowed(session, gateSettings(session.folder).settings, Protect::Editing);
}

bool editingAllowedOrTell(const Session& session, Prompter& prompter)
{
    if (!session.PasswordOn || session.AdminPasswordGiven)
        return true;
    const GateSettings gate = gateSettings(session.folder);
    if (allowed(session, gate.settings, Protect::Editing))
        return true;
    prompter.tell(accessDeniedText(gate));
    return false;
}

}  // namespace rw
