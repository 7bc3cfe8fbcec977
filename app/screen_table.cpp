#include "app/screen_table.h"

#include "app/about_box.h"
#include "backup/backup_entry.h"
#include "billing/billing_entry.h"
#include "guidance/help_menu_entry.h"
#include "guidance/setup_wizard_frame.h"
#include "ledger/ledger_entry.h"
#include "properties/property_edit_frm.h"
#include "receipts/receipts_entry.h"
#include "settings/passwords.h"
#include "settings/settings_entry.h"
#include "tenants/tenants_entry.h"

namespace rw {

bool noGate(ScreenContext&) { return true; }

bool configurationGate(ScreenContext& context) { return configurationAllowed(context.session); }

bool billingGate(ScreenContext& context)
{
    return allowedOrTell(context.session, context.prompter, Protect::Billing);
}

bool ledgerGate(ScreenContext& context)
{
    return allowedOrTell(context.session, context.prompter, Protect::Ledger);
}

bool receiptsGate(ScreenContext& context)
{
    return allowedOrTell(context.session, context.prompter, Protect::Receipts);
}

std::span<const ScreenRow> screenTable()
{
    static constexpr ScreenRow rows[] = {
        {"BtnTenants", noGate, startTenants},
        {"mnuTenant", noGate, startTenants},
        {"BtnBilling", billingGate, startBilling},
        {"BtnReceipts", receiptsGate, startReceipts},
        {"BtnLedger", ledgerGate, startLedger},
        {"mnuLedger", ledgerGate, startLedger},
        {"mnuGlobalMessage", noGate, startGlobalMessage},
        {"mnuChangeMessage", noGate, startPropertyMessage},
        {"CmdChangeMessage", noGate, startPropertyMessage},
        {"mnuBackup", noGate, startBackup},
        {"mnuRestore", noGate, startRestore},
        {"mnuExport", noGate, startExport},
        {"mnuConfigure", configurationGate, startConfiguration},
        {"mnuHelpMenu", noGate, startHelpContents},
        {"mnuGetStarted", noGate, startGettingStarted},
        {"mnuSetupWizard", noGate, startSetupWizard},
        {"mnuAbout", noGate, startAbout},
    };
    return rows;
}

QStringList attachScreens(PropertyEditFrm& window, ScreenContext& context,
                          std::span<const ScreenRow> rows)
{
    context.parent = &window;
    context.dataChanged = [&window](DataChange what) {
        if (what == DataChange::AllFiles)
            window.reload();
        else
            window.refreshShown();
    };
    context.showFirstTab = [&window] { window.showFirstTab(); };
    QStringList missing;
    for (const ScreenRow& row : rows) {
        const bool found = window.setAction(QString::fromLatin1(row.action), [&context, row] {
            if (row.gate(context))
                row.entry(context);
        });
        if (!found)
            missing << QString::fromLatin1(row.action);
    }
    // The setup wizard leads to the tenant screen itself: no offer while its frame is shown.
    QObject::connect(&window, &PropertyEditFrm::unknownTenantTyped, &window,
                     [&context, &window](const QString& code) {
                         if (!setupWizardShown(window))
                             startTenantAdding(context, code);
                     });
    return missing;
}

}  // namespace rw
