#pragma once
// What the owner, agent, purchaser and user-defined tabs share: the property on screen
// and the key by which agents and user values find their property. Store failures are
// passed up as StoreError.

#include "store/records.h"
#include "store/session.h"

#include <string>
#include <string_view>

namespace rw {

// Record session.CurrentPropertyNo of Property.dat; a blank record when it is not on file.
PropertyRecord currentProperty(const Session& session);

// The key of agent.dat and user.dat: the first 10 characters of the trimmed name, without
// the blanks that end them (a stored key is compared trimmed, so a name whose 10th
// character is a blank must be keyed the same way to be found again).
std::string propertyKey(std::string_view propertyName);

}  // namespace rw
