/*
 * Builds the main window's frame: a title and record count using the stored property word, and
 * File, Edit and Help menus. Most actions re-emit as this class's signals, while Exit only closes
 * the window. Settings are read once here, so a later change to the word shows only in a newly
 * built frame.
 */
#include "app/main_frame.h"

#include "platform/prompter.h"
#include "settings/passwords.h"
#include "store/session.h"
#include "store/settings.h"
#include "store/store_error.h"
#include "store/text.h"

#include <QLabel>
#include <QMenuBar>
#include <QVBoxLayout>

namespace rw {

MainFrame::MainFrame(Session& session, Prompter& prompter, QWidget* parent)
    : QMainWindow(parent), m_session(session), m_prompter(prompter)
{
    // Other code finds the window by this object name.
    setObjectName("PropertyEditFrm");
    std::string word = "Property";
    // A file error is skipped, and a blank stored word also leaves "Property".
    skippingFileErrors([&] {
        const std::string stored = trim(loadSettings(session.folder).PropertyWord);
        if (!stored.empty())
            word = stored;
    });
    setWindowTitle(QString::fromStdString(word + " Details"));

    auto* file = menuBar()->addMenu(tr("&File"));
    file->setObjectName("mnuFile");
    auto* backup = file->addAction(tr("&Backup"));
    backup->setObjectName("mnuBackup");
    auto* restore = file->addAction(tr("&Restore"));
    restore->setObjectName("mnuRestore");
    file->addSeparator();
    auto* exit = file->addAction(tr("E&xit"));
    exit->setObjectName("mnuExit");
    auto* edit = menuBar()->addMenu(tr("&Edit"));
    edit->setObjectName("mnuEdit");
    auto* configure = edit->addAction(tr("&Configure"));
    configure->setObjectName("mnuConfigure");
    // Set once as the window loads: the level of a run does not change.
    configure->setEnabled(configurationAllowed(session));
    auto* help = menuBar()->addMenu(tr("&Help"));
    help->setObjectName("mnuHelp");
    auto* about = help->addAction(tr("&About"));
    about->setObjectName("mnuAbout");

    connect(backup, &QAction::triggered, this, &MainFrame::backupRequested);
    connect(restore, &QAction::triggered, this, &MainFrame::restoreRequested);
    connect(about, &QAction::triggered, this, &MainFrame::aboutRequested);
    connect(configure, &QAction::triggered, this, &MainFrame::configureRequested);
    // Exit closes this window only; it does not end the application by itself.
    connect(exit, &QAction::triggered, this, &QWidget::close);

    auto* centre = new QWidget(this);
    auto* layout = new QVBoxLayout(centre);
    auto* info = new QLabel(centre);
    info->setObjectName("lblRecordPosition");
    // The count is taken from the session once, when the frame is built. Example: the word "Unit"
    // with 12 records gives "Unit records on file: 12".
    info->setText(QString::fromStdString(word + " records on file: " +
                                         std::to_string(session.PropertyCount)));
    layout->addWidget(info);
    layout->addStretch();
    setCentralWidget(centre);
    resize(760, 520);
}

}  // namespace rw
