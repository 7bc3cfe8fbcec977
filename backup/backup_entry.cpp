#include "backup/backup_entry.h"

#include "backup/backup_screen.h"
#include "backup/export_screen.h"
#include "backup/restore_screen.h"
#include "store/session.h"

#include <QWidget>

namespace rw {

namespace {

// The backup screen open over the main window, if any.
BackupScreen* openBackupScreen(const ScreenContext& context)
{
    if (!context.parent)
        return nullptr;
    return context.parent->findChild<BackupScreen*>(QString(), Qt::FindDirectChildrenOnly);
}

}  // namespace

void startBackup(ScreenContext& context)
{
    BackupScreen* screen = openBackupScreen(context);
    if (!screen) {
        screen = new BackupScreen(context.session.folder, context.prompter, context.parent);
        screen->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(screen, &BackupScreen::exitProgramRequested,
                         [&context] { context.end(); });
    }
    screen->show();
    screen->raise();
}

void startRestore(ScreenContext& context)
{
    // A restore replaces the files under the shown property: what was typed on it is asked
    // about first, not once the data is gone already.
    if (!context.typedWorkMayGo())
        return;
    RestoreScreen screen(context.session.folder, context.prompter, context.clock, context.parent);
    QObject::connect(&screen, &RestoreScreen::closeBackupRequested, [&context] {
        if (BackupScreen* backup = openBackupScreen(context))
            backup->close();
    });
    screen.exec();
    // The restored settings may ask another password, another date order or an upgrade:
    // the folder is opened again as at start.
    if (screen.restored()) {
        context.leftTypedWork();
        context.reopen();
    }
}

void startExport(ScreenContext& context)
{
    auto* screen = new ExportScreen(context.session, context.prompter, context.parent);
    screen->setAttribute(Qt::WA_DeleteOnClose);
    screen->show();
}

void startLedgerExport(ScreenContext& context, const LedgerFilter& filter)
{
    ExportScreen screen(context.session, context.prompter, context.parent);
    screen.chooseLedger(filter);
    screen.exec();
}

}  // namespace rw
