#include "properties/editing_lock.h"

#include "settings/passwords.h"
#include "store/settings.h"

namespace rw {

bool editingLocked(const Session& session)
{
    // Without protection, or with the Level 1 password, the settings need not be read.
    if (!session.PasswordOn || session.AdminPasswordGiven)
        return false;
    LandlordRecord settings;
    try {
        settings = loadSettings(session.folder);
    } catch (const std::exception&) {
        settings.ProtectEditing3 = -1;
    }
    return !allowed(session, settings, Protect::Editing);
}

bool editingAllowedOrTell(const Session& session, Prompter& prompter)
{
    if (!editingLocked(session))
        return true;
    prompter.tell(kPassWordMessage);
    return false;
}

}  // namespace rw
