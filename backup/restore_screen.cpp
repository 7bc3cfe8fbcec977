/*
 * Builds the restore dialog: a drive list, a source folder field with a browse button, a status
 * line and Restore, Cancel and Exit buttons. The field starts at the stored backup folder; browse,
 * the drive list and finished edits all pass through sourceChanged, which trims the folder and
 * shows its drive without storing it. restore checks that the folder exists, calls runRestore with
 * today's date and setStatus as its progress callback, and records a success in m_restored.
 * exitScreen hides the dialog, asks for a backup screen to close, and shows kRestartAfterRestore
 * only when no restore succeeded.
 */
#include "backup/restore_screen.h"

#include "backup/backup.h"
#include "platform/clock.h"
#include "platform/qt_choosers.h"
#include "platform/qt_placement.h"
#include "screens/drive_list.h"
#include "screens/keys.h"
#include "store/store_error.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace rw {

namespace {

QPushButton* addButton(QLayout* layout, const QString& caption, const QString& name,
                       QWidget* parent)
{
    // The parent owns the button.
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // Enter in the folder field must never start a restore.
    button->setAutoDefault(false);
    layout->addWidget(button);
    return button;
}

}  // namespace

RestoreScreen::RestoreScreen(std::filesystem::path dataFolder, Prompter& prompter,
                             const Clock& clock, QWidget* parent)
    : QDialog(parent), m_dataFolder(std::move(dataFolder)), m_prompter(prompter), m_clock(clock)
{
    setObjectName("RestoreScreen");
    setWindowTitle("Restore Data");

    auto* heading = new QLabel("Restore Data from", this);
    heading->setObjectName("lblHeading");
    QFont bold = heading->font();
    bold.setBold(true);
    // The heading is bold at 1.4 times the label's normal point size.
    bold.setPointSizeF(bold.pointSizeF() * 1.4);
    heading->setFont(bold);

    m_sourceDrive = new QComboBox(this);
    m_sourceDrive->setObjectName("BackupDriveDlb");
    markAsChoice(*this);  // folders and names for one run: nothing here is stored
    m_sourceFolder = new QLineEdit(this);
    m_sourceFolder->setObjectName("BackupFolderFlb");
    auto* browseButton = new QPushButton("&Browse...", this);
    browseButton->setObjectName("cmdBrowse");
    browseButton->setAutoDefault(false);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("Drive", this), 0, 0);
    grid->addWidget(m_sourceDrive, 0, 1);
    grid->addWidget(new QLabel("Folder", this), 1, 0);
    grid->addWidget(m_sourceFolder, 1, 1);
    grid->addWidget(browseButton, 1, 2);
    grid->setColumnStretch(1, 1);

    m_status = new QLabel(this);
    m_status->setObjectName("Text1");
    // One line of text plus 6 px, so the layout keeps its height when the status text is empty.
    m_status->setMinimumHeight(m_status->fontMetrics().height() + 6);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* restoreButton = addButton(buttons, "&Restore", "cmdRestoreUp", this);
    addButton(buttons, "&Cancel", "cmdCancel", this);  // does nothing, as it always has
    auto* exitButton = addButton(buttons, "&Exit", "cmdExit", this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(grid);
    layout->addWidget(m_status);
    layout->addLayout(buttons);
    // 560 wide, with the height the layout asks for once all widgets are in place.
    resizeWithin(*this, QSize(560, sizeHint().height()));

    // Set before the connections, and setText does not send editingFinished, so sourceChanged is
    // not called for the starting folder.
    const QString stored = QString::fromStdString(storedBackupFolder(m_dataFolder));
    m_sourceFolder->setText(stored);
    showDriveOf(*m_sourceDrive, stored);
    // Shows the data folder's restore status until a restore writes its own progress lines.
    m_status->setText(QString::fromStdString(restoreTargetStatus(m_dataFolder.string())));

    connect(browseButton, &QPushButton::clicked, this, &RestoreScreen::browse);
    connect(m_sourceDrive, &QComboBox::activated, this, &RestoreScreen::chooseDrive);
    // editingFinished comes on Enter or loss of focus, and since no button is auto-default, Enter
    // here never clicks Restore.
    connect(m_sourceFolder, &QLineEdit::editingFinished, this,
            [this] { sourceChanged(m_sourceFolder->text()); });
    connect(restoreButton, &QPushButton::clicked, this, &RestoreScreen::restore);
    connect(exitButton, &QPushButton::clicked, this, &RestoreScreen::exitScreen);
}

void RestoreScreen::browse()
{
    const QString chosen =
        chooseFolder(this, "Restore Data from", m_sourceFolder->text().trimmed());
    if (!chosen.isEmpty())
        sourceChanged(chosen);
}

void RestoreScreen::chooseDrive() { sourceChanged(m_sourceDrive->currentText()); }

void RestoreScreen::sourceChanged(const QString& folder)
{
    const QString trimmed = folder.trimmed();
    // Skips setText when the text is already trimmed, leaving the cursor where it is.
    if (m_sourceFolder->text() != trimmed)
        m_sourceFolder->setText(trimmed);
    // The source is chosen for this restore only: the folder backups go to stays as it is.
    showDriveOf(*m_sourceDrive, trimmed);
}

void RestoreScreen::setStatus(const std::string& text)
{
    m_status->setText(QString::fromStdString(text));
    // Repaints the status during a long restore while keeping clicks and keys queued until it
    // ends.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void RestoreScreen::restore()
{
    const std::filesystem::path source = m_sourceFolder->text().trimmed().toStdString();
    std::error_code ec;
    // An empty field or anything that is not a directory, including a failed check that sets ec,
    // shows kBackupFolderMissing and starts nothing.
    if (source.empty() || !std::filesystem::is_directory(source, ec)) {
        m_prompter.tell(kBackupFolderMissing);
        return;
    }
    try {
        // m_restored is only ever set to true, so a later failed restore does not clear an earlier
        // success.
        if (runRestore(source, m_dataFolder, m_clock.today(), m_prompter,
                       [this](const std::string& line) { setStatus(line); })
                .restored)
            m_restored = true;
    } catch (const StoreError& e) {
        // Only StoreError and filesystem_error are caught here; any other exception leaves this
        // slot.
        m_prompter.tell(e.what(), Icon::Critical);
    } catch (const std::filesystem::filesystem_error& e) {
        m_prompter.tell(e.what(), Icon::Critical);
    }
}

void RestoreScreen::exitScreen()
{
    hide();
    emit closeBackupRequested();
    // After a restore the program opens the folder again itself.
    if (!m_restored)
        m_prompter.tell(kRestartAfterRestore);
}

}  // namespace rw
