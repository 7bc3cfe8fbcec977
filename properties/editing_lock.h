#pragma once
// The Level 2 editing lock of the property screens. With "Editing Functions" protected and
// the Level 1 password not given, nothing of the property register is written: not
// Property.dat and not a property's side files (rental comments, charge descriptions,
// agents, purchasers, user fields and their labels, the tenant comment clean-up).
//
// One rule for every way in: a save the user asks for (a Save button, "+", "-", Sort, the
// picture, a message) is refused with "Access Denied - PassWord Protected", shown once;
// the saves that come with moving about (leaving a tab, browsing, the late-fee box) are
// simply not made, and "Save Changes ?" is not asked. The settings are reread each time.

#include "platform/prompter.h"
#include "store/session.h"

namespace rw {

// True while the lock holds. Settings that cannot be read count as protecting editing.
bool editingLocked(const Session& session);

// A save the user asked for: true when it may go ahead; under the lock the access message
// is shown and false returned.
bool editingAllowedOrTell(const Session& session, Prompter& prompter);

}  // namespace rw
