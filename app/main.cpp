// Rentwick: the program starts in its data folder (the current folder), runs the
// start-up, opens its windows and ends through the closing window's Exit.

#include "app/closing_window.h"
#include "app/screen_table.h"
#include "app/startup.h"
#include "app/startup_window.h"
#include "backup/backup_screen.h"
#include "platform/qt_clock.h"
#include "platform/qt_prompter.h"
#include "properties/property_edit_frm.h"
#include "settings/password_dialogs.h"
#include "settings/settings_entry.h"
#include "store/folder_lock.h"
#include "store/session.h"

#include <QApplication>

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
        if (rw::showConfiguration(session, prompter, clock))
            endAfterConfiguration = true;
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

    // Declared before the main window: the window's entries use it until the window is gone.
    rw::ScreenContext screens{session, prompter, clock};
    rw::PropertyEditFrm mainWindow(session, prompter, clock);
    prompter.setParent(&mainWindow);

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
    // Every other screen opens from the main window through the one table of entries.
    screens.endProgram = endProgram;
    if (const QStringList missing = rw::attachScreens(mainWindow, screens); !missing.isEmpty()) {
        prompter.tell(
            "The main window has no entry named " + missing.join(", ").toStdString() + ".",
            rw::Icon::Critical);
        return 1;
    }

    rw::openReminders(mainWindow, screens);

    closingWindow.show();
    mainWindow.show();
    if (session.FirstRunMessage) {
        prompter.tell(rw::kFirstRunMessage);
        session.FirstRunMessage = false;
    }
    mainWindow.raise();
    mainWindow.activateWindow();
    return QApplication::exec();
}
