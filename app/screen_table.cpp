/*
 * Connects the main window's named actions to screens through a table. Each row has an action
 * name, a gate that may refuse, and an entry that opens the screen. attachScreens gives the
 * ScreenContext callbacks that reach back into the window, wires every row and returns the names
 * the window lacks. The details tab's reminder list is filled by showDueReminders: at start
 * through openReminders, and again when reminders or all files change or the tab switches.
 */
#include "app/screen_table.h"

#include "app/about_box.h"
#include "backup/backup_entry.h"
#include "billing/billing_entry.h"
#include "expenses/expenses_entry.h"
#include "guidance/help_menu_entry.h"
#include "guidance/setup_wizard_frame.h"
#include "ledger/ledger_entry.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "platform/qt_placement.h"
#include "properties/details_tab.h"
#include "properties/property_edit_frm.h"
#include "receipts/receipts_entry.h"
#include "reminders/reminder_book.h"
#include "reminders/reminders_entry.h"
#include "reports/reports_entry.h"
#include "screens/screen_helpers.h"
#include "settings/passwords.h"
#include "settings/settings_entry.h"
#include "store/session.h"
#include "tenants/tenants_entry.h"

#include <QCoreApplication>
#include <QListWidget>

namespace rw {

bool noGate(ScreenContext&) { return true; }

// Unlike the gates below, this one refuses without telling the user anything.
bool configurationGate(ScreenContext& context) { return configurationAllowed(context.session); }

bool wholeDataGate(ScreenContext& context)
{
    return wholeDataAllowedOrTell(context.session, context.prompter);
}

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

bool expensesGate(ScreenContext& context)
{
    return allowedOrTell(context.session, context.prompter, Protect::Expenses);
}

std::span<const ScreenRow> screenTable()
{
    // Some screens have more than one row, such as the tenant button and menu; each row carries
    // its own gate. The row order is the order in which actions are wired and in which missing
    // names are reported.
    static constexpr ScreenRow rows[] = {
        {"BtnTenants", noGate, startTenants},
        {"mnuTenant", noGate, startTenants},
        {"BtnBilling", billingGate, startBilling},
        {"BtnReceipts", receiptsGate, startReceipts},
        {"BtnExpenses", expensesGate, startExpenses},
        {"BtnLedger", ledgerGate, startLedger},
        {"BtnReports", noGate, startReports},
        {"mnuLedger", ledgerGate, startLedger},
        {"mnuGlobalMessage", noGate, startGlobalMessage},
        {"mnuChangeMessage", noGate, startPropertyMessage},
        {"CmdChangeMessage", noGate, startPropertyMessage},
        {"mnuBackup", noGate, startBackup},
        {"mnuRestore", wholeDataGate, startRestore},
        {"mnuExport", noGate, startExport},
        {"mnuConfigure", configurationGate, startConfiguration},
        {"mnuHelpMenu", noGate, startHelpContents},
        {"mnuGetStarted", noGate, startGettingStarted},
        {"mnuSetupWizard", noGate, startSetupWizard},
        {"mnuAbout", noGate, startAbout},
        {"BtnReminders", noGate, startReminders},
        {"mnuReminder", noGate, startReminders},
    };
    return rows;
}

void showDueReminders(PropertyEditFrm& window, const ScreenContext& context)
{
    // The list is cleared and hidden before filling and shown only if it has rows, so after an
    // error it shows just the rows added before it. Each row keeps its reminder's record number
    // under Qt::UserRole.
    QListWidget* list = window.detailsTab()->reminderList();
    list->clear();
    list->hide();
    showingErrors(context.prompter, [&] {
        for (const DueReminder& due :
             ReminderBook(context.session.folder).due(context.clock.today())) {
            auto* item = new QListWidgetItem(QString::fromStdString(due.line), list);
            item->setData(Qt::UserRole, due.recordNo);
        }
    });
    list->setVisible(list->count() > 0);
}

void openReminders(PropertyEditFrm& window, const ScreenContext& context)
{
    showingErrors(context.prompter, [&] {
        const ReminderBook book(context.session.folder, keptTailNotice(context.prompter));
        book.open();
        // Past dates are checked before the damaged messages are read. Those messages are joined
        // with newlines into a single warning.
        book.checkPastDates(context.clock.today());
        // A damaged reminder is never listed as due: the user hears of it once, at the start.
        std::string damaged;
        for (const std::string& message : book.damaged())
            damaged += (damaged.empty() ? "" : "\n") + message;
        if (!damaged.empty())
            context.prompter.tell(damaged, Icon::Warning);
    });
    // The due list is refreshed even if opening the reminders failed.
    showDueReminders(window, context);
}

QStringList attachScreens(PropertyEditFrm& window, ScreenContext& context,
                          std::span<const ScreenRow> rows)
{
    // Both the context and the window are captured by reference below, so both must outlive the
    // window's actions and connections.
    context.parent = &window;
    // The filter is installed on the application, so it sees events of every object, not only this
    // window's.
    QCoreApplication::instance()->installEventFilter(new CentreOverAnchor(window));
    // There are three cases: Reminders refreshes only the list; AllFiles reloads the window and
    // then the list; any other change refreshes what is shown and leaves the list alone.
    context.dataChanged = [&window, &context](DataChange what) {
        if (what == DataChange::Reminders) {
            showDueReminders(window, context);
            return;
        }
        if (what == DataChange::AllFiles) {
            window.reload();
            showDueReminders(window, context);
        } else {
            window.refreshShown();
        }
    };
    context.showFirstTab = [&window] { window.showFirstTab(); };
    context.mayLeaveTypedWork = [&window] { return window.mayLeaveTypedWork(); };
    context.typedWorkLeft = [&window] { window.dataFilesReplaced(); };
    QStringList missing;
    for (const ScreenRow& row : rows) {
        // setAction returns false when the window has no action by that name. The gate runs at
        // each trigger rather than now, so the session's current state decides. The row is copied
        // into the lambda.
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
                         // While the setup wizard's frame is shown, typing an unknown tenant code
                         // offers nothing.
                         if (!setupWizardShown(window))
                             startTenantAdding(context, code);
                     });
    QObject::connect(&window, &PropertyEditFrm::tabSwitched, &window,
                     [&window, &context] { showDueReminders(window, context); });
    // A line of the day's reminders opens the list screen on that reminder.
    QObject::connect(window.detailsTab()->reminderList(), &QListWidget::itemActivated, &window,
                     [&context](QListWidgetItem* item) {
                         // This reads the record number that showDueReminders stored on the row.
                         startRemindersAt(context, item->data(Qt::UserRole).toInt());
                     });
    return missing;
}

}  // namespace rw
