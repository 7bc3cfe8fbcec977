// Rentwick: the program chooses its data folder (app/data_folder.h), runs the start-up on
// it, opens its windows and ends through the closing window's Exit; File > Open Data
// Folder... closes everything and starts again on another folder.

#include "app/closing_window.h"
#include "app/data_folder.h"
#include "app/data_folder_screens.h"
#include "app/screen_table.h"
#include "app/startup.h"
#include "app/startup_window.h"
#include "backup/backup_screen.h"
#include "platform/qt_clock.h"
#include "platform/qt_prompter.h"
#include "properties/property_edit_frm.h"
#include "screens/typed_text.h"
#include "settings/password_dialogs.h"
#include "settings/settings_entry.h"
#include "store/folder_lock.h"
#include "store/session.h"

#include <QApplication>
#include <QDir>
#include <QIcon>

#include <filesystem>
#include <iostream>

namespace {

// exec()'s code when another data folder was chosen (or the same one is to be read again
// after a restore): the run ends and the next one starts.
constexpr int kSwitchFolder = 0x5157;

constexpr const char* kUsage =
    "Usage: rentwick [DIR]\n"
    "Starts Rentwick on the data in DIR. Without DIR: on the current folder when it holds\n"
    "Rentwick's data, otherwise on the data folder used last (the first start asks).\n";

// One run of the program on an opened (locked) data folder. `next` receives the folder to
// go on with when the user switched folders.
int runOnFolder(rw::QtPrompter& prompter, rw::OpenedFolder& opened,
                rw::RememberedFolders& remembered, std::optional<rw::OpenedFolder>& next)
{
    const std::filesystem::path folder = opened.folder;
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
        if (!mainWindow.close())
            return;  // the user stays with what they typed on the shown property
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
    // After a restore the run starts again on the same folder: start-up, password, windows.
    screens.reopenFolder = [&] {
        mainWindow.close();
        QApplication::exit(kSwitchFolder);
    };
    if (const QStringList missing = rw::attachScreens(mainWindow, screens); !missing.isEmpty()) {
        prompter.tell(
            "The main window has no entry named " + missing.join(", ").toStdString() + ".",
            rw::Icon::Critical);
        return 1;
    }

    rw::openReminders(mainWindow, screens);
    rw::attachDataFolderMenu(mainWindow, folder, remembered, rw::systemFolderChooser(),
                             [&](const std::filesystem::path& chosen) {
                                 std::error_code same;
                                 if (std::filesystem::equivalent(chosen, folder, same))
                                     return;
                                 rw::OpenedFolder other =
                                     rw::openDataFolder(std::filesystem::absolute(chosen));
                                 if (!other.ok()) {
                                     prompter.tell(other.refusal + "\n\nThe data folder \"" +
                                                       folder.string() + "\" stays open.",
                                                   rw::Icon::Warning);
                                     return;
                                 }
                                 if (!mainWindow.close())
                                     return;  // `other` lets its folder go
                                 next = std::move(other);
                                 QApplication::exit(kSwitchFolder);
                             });

    closingWindow.show();
    mainWindow.show();
    if (session.FirstRunMessage) {
        prompter.tell(rw::kFirstRunMessage);
        session.FirstRunMessage = false;
    }
    mainWindow.raise();
    mainWindow.activateWindow();
    const int code = QApplication::exec();
    prompter.setParent(nullptr);
    return code;
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName("Rentwick");
    QApplication::setApplicationName("Rentwick");
    QApplication::setApplicationVersion(QString::fromStdString(rw::versionText()));
    // The launcher entry's name ties the windows to it (Wayland's app id).
    QGuiApplication::setDesktopFileName("org.rentwick.Rentwick");
    QIcon icon;
    for (const char* size : {"32", "64", "256"})
        icon.addFile(QString(":/icons/rentwick-%1.png").arg(size));
    QApplication::setWindowIcon(icon);
    // The program ends through the closing window's Exit, not when a window closes.
    QApplication::setQuitOnLastWindowClosed(false);
    rw::useLocaleAmountSeparators();

    std::optional<std::filesystem::path> argument;
    const QStringList args = QApplication::arguments().mid(1);
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << kUsage;
        return 0;
    }
    if (args.size() == 1 && args[0] == "--version") {
        std::cout << "rentwick " << rw::versionText() << "\n";
        return 0;
    }
    if (args.size() > 1 || (args.size() == 1 && args[0].startsWith('-'))) {
        std::cerr << kUsage;
        return 2;
    }
    if (args.size() == 1)
        argument = args[0].toStdString();

    rw::QtPrompter prompter;
    rw::RememberedFolders remembered;
    std::error_code ec;
    const rw::StartFolder start = rw::chooseStartFolder(argument, std::filesystem::current_path(ec),
                                                        remembered.lastUsed().toStdString());

    rw::OpenedFolder opened;
    if (start.source == rw::FolderSource::FirstStart) {
        // Asked until a folder opens or the user cancels.
        for (;;) {
            rw::FirstStartDialog ask(QDir::homePath().toStdString(), start.folder, prompter,
                                     rw::systemFolderChooser());
            if (ask.exec() != QDialog::Accepted)
                return 0;
            opened = rw::openDataFolder(ask.folder());
            if (opened.ok())
                break;
            prompter.tell(opened.refusal, rw::Icon::Warning);
        }
    } else {
        opened = rw::openDataFolder(start.folder);
        if (!opened.ok()) {
            prompter.tell(opened.refusal, rw::Icon::Critical);
            return 1;
        }
    }

    for (;;) {
        remembered.remember(opened.folder);
        std::optional<rw::OpenedFolder> next;
        const int code = runOnFolder(prompter, opened, remembered, next);
        if (code != kSwitchFolder)
            return code;
        if (next)
            opened = std::move(*next);
    }
}
