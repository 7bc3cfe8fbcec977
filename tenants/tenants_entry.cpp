/*
 * Opens the tenant screen from the main window in one of two ways: modal with a refresh
 * afterwards, or modeless and adding a tenant.
 */
#include "tenants/tenants_entry.h"

#include "tenants/tenant_frm.h"

namespace rw {

void startTenants(ScreenContext& context)
{
    TenantFrm screen(context.session, context.prompter, context.clock, context.parent);
    screen.exec();
    context.changed(DataChange::CurrentProperty);
    if (QWidget* window = context.parent) {
        window->raise();
        window->activateWindow();
    }
}

void startTenantAdding(ScreenContext& context, const QString& code)
{
    auto* screen = new TenantFrm(context.session, context.prompter, context.clock, context.parent);
    // Nothing keeps this modeless screen, so it deletes itself when closed.
    screen->setAttribute(Qt::WA_DeleteOnClose);
    screen->show();
    screen->startAddingWithCode(code);
}

}  // namespace rw
