#pragma once
// The ways into the tenant register from the main window.

#include "screens/screen_context.h"

class QString;

namespace rw {

// The toolbar's "Tenants" and Edit > Tenant: the tenant screen, modal; the main window then
// shows the current property again (a tenant's name or rented property may have changed).
void startTenants(ScreenContext& context);
// A tenant code typed on Property Details that no tenant has: the tenant screen, modeless,
// adding a tenant with that code.
void startTenantAdding(ScreenContext& context, const QString& code);

}  // namespace rw
