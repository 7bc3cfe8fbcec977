// Rentwick: the program starts in its data folder (the current folder), runs the
// start-up, opens its windows and ends through the closing window's Exit.

#include "app/about_box.h"
#include "app/closing_window.h"
#include "app/startup.h"
#include "app/startup_window.h"
#include "backup/backup_screen.h"
#include "backup/restore_screen.h"
#include "billing/billing_start_dialog.h"
#include "billing/global_message_dialog.h"
#include "billing/property_message_dialog.h"
#include "backup/export_screen.h"
#include "properties/main_window.h"
#include "tenants/tenant_window.h"
#include "platform/qt_clock.h"
#include "platform/qt_prompter.h"
#include "store/folder_lock.h"
#include "settings/configuration_screen.h"
#include "settings/password_dialogs.h"
#include "settings/passwords.h"
#include "store/session.h"

#include <QApplication>
#include <QPointer>

#include <filesystem>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Rentwick");
    // The program ends through the closing window's Exit, not when a window closes.
    QApplication::setQuitOnLastWindowClosed(false);

    rw::QtPrompter prompter;
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::current_path(ec);

    auto lock = rw::FolderLock::acquire(folder);
    if (!lock) {
        prompter.tell("Rentwick is already running on the data in \"" + folder.string() +
                          "\" (or that folder cannot be written).\n\nOnly one copy of the "
                          "program may work on the same data at a time.",
                      rw::Icon::Critical);
        return 1;
    }
    if (auto damaged = rw::damagedSettingsMessage(folder)) {
        prompter.tell(*damaged, rw::Icon::Critical);
        return 1;
    }

    rw::SystemClock clock;
    rw::Session session;
    session.folder = folder;

    rw::StartupWindow startupWindow;
    rw::ClosingWindow closingWindow;
    rw::StartUpHooks hooks;
    hooks.showClosingWindow = [&] { closingWindow.show(); };
    hooks.reportSkipped = [](const std::string& reason) {
        qWarning("Start-up skipped a step: %s", reason.c_str());
    };
    hooks.askPassword = [&] {
        rw::RequestPasswordDialog prompt(session, prompter);
        return prompt.exec() == QDialog::Accepted;
    };
    bool endAfterConfiguration = false;
    hooks.showConfiguration = [&] {
        rw::ConfigurationScreen screen(session, prompter, clock);
        QObject::connect(&screen, &rw::ConfigurationScreen::endProgramRequested,
                         [&] { endAfterConfiguration = true; });
        screen.exec();
    };

    // A first run creates the files (and shows the configuration) before the usual start.
    if (rw::isFirstRun(folder)) {
        startupWindow.show();
        if (rw::startUp(session, prompter, clock, hooks) == rw::StartResult::EndProgram ||
            endAfterConfiguration)
            return 0;
        startupWindow.hide();
    }
    rw::writeDataFolder(folder);
    startupWindow.show();
    if (rw::startUp(session, prompter, clock, hooks) == rw::StartResult::EndProgram)
        return 0;
    closingWindow.hide();

    rw::PropertyEditFrm mainWindow(session, prompter, clock);
    prompter.setParent(&mainWindow);
    QPointer<rw::BackupScreen> backupScreen;

    auto endProgram = [&] { QApplication::exit(0); };
    QObject::connect(&closingWindow, &rw::ClosingWindow::exitRequested, [&] {
        mainWindow.close();
        prompter.setParent(&closingWindow);
        if (rw::shutdownDecision(folder, prompter) == rw::ExitAction::End) {
            endProgram();
            return;
        }
        rw::BackupScreen screen(folder, prompter, &closingWindow);
        QObject::connect(&screen, &rw::BackupScreen::exitProgramRequested, endProgram);
        screen.exec();
        endProgram();
    });
    QObject::connect(&mainWindow, &rw::PropertyEditFrm::backupRequested, [&] {
        if (!backupScreen) {
            backupScreen = new rw::BackupScreen(folder, prompter, &mainWindow);
            backupScreen->setAttribute(Qt::WA_DeleteOnClose);
            QObject::connect(backupScreen, &rw::BackupScreen::exitProgramRequested, endProgram);
        }
        backupScreen->show();
        backupScreen->raise();
    });
    QObject::connect(&mainWindow, &rw::PropertyEditFrm::restoreRequested, [&] {
        rw::RestoreScreen screen(folder, prompter, &mainWindow);
        QObject::connect(&screen, &rw::RestoreScreen::closeBackupRequested, [&] {
            if (backupScreen)
                backupScreen->close();
        });
        screen.exec();
    });
    QObject::connect(&mainWindow, &rw::PropertyEditFrm::configureRequested, [&] {
        if (!rw::configurationAllowed(session))
            return;
        hooks.showConfiguration();
        if (endAfterConfiguration)
            endProgram();
        else
            mainWindow.reload();
    });
    auto tenants = [&] {
        rw::TenantFrm screen(session, prompter, clock, &mainWindow);
        screen.exec();
        mainWindow.refreshShown();
        mainWindow.raise();
        mainWindow.activateWindow();
    };
    mainWindow.setAction("BtnTenants", tenants);
    mainWindow.setAction("mnuTenant", tenants);
    QObject::connect(&mainWindow, &rw::PropertyEditFrm::unknownTenantTyped, [&](const QString& code) {
        auto* screen = new rw::TenantFrm(session, prompter, clock, &mainWindow);
        screen->setAttribute(Qt::WA_DeleteOnClose);
        screen->show();
        screen->startAddingWithCode(code);
    });
    mainWindow.setAction("mnuExport", [&] {
        auto* screen = new rw::ExportScreen(session, prompter, &mainWindow);
        screen->setAttribute(Qt::WA_DeleteOnClose);
        screen->show();
    });
    mainWindow.setAction("BtnBilling", [&] { rw::startBilling(session, prompter, clock, mainWindow); });
    mainWindow.setAction("mnuGlobalMessage", [&] {
        rw::GlobalMessageEditor editor(folder, prompter, &mainWindow);
        editor.exec();
    });
    auto propertyMessage = [&] {
        rw::PropertyMessageDialog dialog(session, prompter, &mainWindow);
        dialog.exec();
        mainWindow.refreshShown();
    };
    mainWindow.setAction("mnuChangeMessage", propertyMessage);
    mainWindow.setAction("CmdChangeMessage", propertyMessage);
    QObject::connect(&mainWindow, &rw::PropertyEditFrm::aboutRequested, [&] {
        auto* about = new rw::AboutBox(&mainWindow);
        about->setAttribute(Qt::WA_DeleteOnClose);
        about->show();
    });

    closingWindow.show();
    mainWindow.show();
    if (session.FirstRunMessage == "yes") {
        prompter.tell(rw::kFirstRunMessage);
        session.FirstRunMessage = "no";
    }
    mainWindow.raise();
    mainWindow.activateWindow();
    return QApplication::exec();
}
