/*
 * Builds the "Backup Data" dialog and runs a copy from it. The source frame shows the data folder
 * but is disabled; the destination frame has an editable folder, a drive list and a browse button.
 * The constructor lays out the widgets, wires the buttons and ends with loadFolders, which fills
 * both folder fields. The destination field and its drive list follow each other: every text
 * change reselects the shown drive through showDriveOf, and picking a drive writes its text into
 * the field. During a run, each progress line from runBackup goes to the status label and is
 * repainted at once.
 */
#include "backup/backup_screen.h"

#include "backup/backup.h"
#include "platform/qt_choosers.h"
#include "platform/qt_placement.h"
#include "screens/drive_list.h"
#include "screens/keys.h"
#include "store/store_error.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace rw {

namespace {

// Creates a button owned by `parent`, appends it to `layout` and returns it so the caller can
// connect its click.
QPushButton* addButton(QLayout* layout, const QString& caption, const QString& name,
                       QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // Enter in the folder field must never start a copy.
    button->setAutoDefault(false);
    layout->addWidget(button);
    return button;
}

// A titled frame with a Drive row and a Folder row. Without a browse button, the third row is
// still given 30 pixels, so the source frame keeps the row where the destination frame has its
// button.
QGroupBox* folderFrame(const QString& caption, QComboBox* drive, QLineEdit* folder,
                       QPushButton* browse, QWidget* parent)
{
    auto* frame = new QGroupBox(caption, parent);
    auto* grid = new QGridLayout(frame);
    grid->addWidget(new QLabel("Drive", frame), 0, 0);
    grid->addWidget(drive, 0, 1);
    grid->addWidget(new QLabel("Folder", frame), 1, 0);
    grid->addWidget(folder, 1, 1);
    if (browse)
        grid->addWidget(browse, 2, 1, Qt::AlignRight);
    else
        grid->setRowMinimumHeight(2, 30);
    // Only the field column grows when the frame widens; the captions keep their width.
    grid->setColumnStretch(1, 1);
    return frame;
}

}  // namespace

BackupScreen::BackupScreen(std::filesystem::path dataFolder, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_dataFolder(std::move(dataFolder)), m_prompter(prompter)
{
    setObjectName("BackupScreen");
    setWindowTitle("Backup Data");

    auto* heading = new QLabel("Backup Data", this);
    heading->setObjectName("lblHeading");
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.4);
    heading->setFont(bold);

    markAsChoice(*this);  // folders and names for one run: nothing here is stored
    m_sourceFolder = new QLineEdit(this);
    m_sourceFolder->setObjectName("SourceFolderFlb");
    m_sourceFolder->setReadOnly(true);
    m_sourceDrive = new QComboBox(this);
    m_sourceDrive->setObjectName("SourceDrive");
    auto* source = folderFrame("Source  Folder (backup from).....", m_sourceDrive, m_sourceFolder,
                               nullptr, this);
    source->setObjectName("fraSource");
    // The whole source frame is disabled: the data folder is only shown here and cannot be changed
    // from this screen.
    source->setEnabled(false);

    m_backupFolder = new QLineEdit(this);
    m_backupFolder->setObjectName("BackupFolder");
    m_backupDrive = new QComboBox(this);
    m_backupDrive->setObjectName("BackupDrive");
    auto* browseButton = new QPushButton("B&rowse...", this);
    browseButton->setObjectName("cmdBrowse");
    browseButton->setAutoDefault(false);
    auto* destination = folderFrame("Destination Folder (backup to).....", m_backupDrive,
                                    m_backupFolder, browseButton, this);
    destination->setObjectName("fraDestination");

    m_status = new QLabel(this);
    m_status->setObjectName("Text1");
    // Reserves one text line plus a margin, so the layout does not jump when the first status line
    // arrives.
    m_status->setMinimumHeight(m_status->fontMetrics().height() + 6);

    auto* frames = new QHBoxLayout;
    frames->addWidget(source, 1);
    frames->addWidget(destination, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* cancel = addButton(buttons, "&Cancel", "cmdCancel", this);
    auto* backupOnly = addButton(buttons, "Bac&kup", "cmdBackup2", this);
    auto* backupAndExit = addButton(buttons, "&Back Up and  Exit", "cmdBackUp", this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(frames);
    layout->addWidget(m_status);
    layout->addLayout(buttons);
    // Asks for 720 pixels of width at the height the layout needs.
    resizeWithin(*this, QSize(720, sizeHint().height()));

    connect(browseButton, &QPushButton::clicked, this, &BackupScreen::browse);
    connect(m_backupDrive, &QComboBox::activated, this, &BackupScreen::chooseDrive);
    // Every change of the destination text reselects the drive shown for the trimmed text, whether
    // it was typed, browsed or taken from the drive list.
    connect(m_backupFolder, &QLineEdit::textChanged, this,
            [this](const QString& folder) { showDriveOf(*m_backupDrive, folder.trimmed()); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(backupOnly, &QPushButton::clicked, this, [this] { backup(false); });
    connect(backupAndExit, &QPushButton::clicked, this, [this] { backup(true); });

    // Runs last: the fields it fills and the message it may show need every widget to be built
    // already.
    loadFolders();
}

// The destination comes from storedBackupFolder. If it is missing or not a directory, the user is
// told, but the path is kept in the field to be changed.
void BackupScreen::loadFolders()
{
    // Errors while opening are skipped: the screen still comes up.
    skippingFileErrors([&] { removeLeftoverCommentFiles(m_dataFolder); });
    const QString source = QString::fromStdString(m_dataFolder.string());
    m_sourceFolder->setText(source);
    showDriveOf(*m_sourceDrive, source);

    const std::string destination = storedBackupFolder(m_dataFolder);
    m_backupFolder->setText(QString::fromStdString(destination));
    std::error_code ec;
    if (!std::filesystem::is_directory(destination, ec))
        m_prompter.tell(kBackupFolderMissing);
}

void BackupScreen::browse()
{
    // The chooser starts at the typed folder. An empty result leaves the field as it was.
    const QString chosen =
        chooseFolder(this, "Destination Folder (backup to).....", m_backupFolder->text().trimmed());
    if (!chosen.isEmpty())
        m_backupFolder->setText(chosen);
}

// Picking a drive replaces the whole folder text with the drive's text. That text then passes
// through textChanged like any other edit.
void BackupScreen::chooseDrive() { m_backupFolder->setText(m_backupDrive->currentText()); }

void BackupScreen::setStatus(const std::string& text)
{
    m_status->setText(QString::fromStdString(text));
    // The run does not return to the event loop until the last file: repaint now.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// A blank destination is refused before any copy starts. StoreError and filesystem errors from
// runBackup are shown as critical and end the run with the dialog left open.
void BackupScreen::backup(bool exitAfter)
{
    const QString destination = m_backupFolder->text().trimmed();
    if (destination.isEmpty()) {
        m_prompter.tell(kBackupFolderMissing);
        return;
    }
    CopyReport report;
    try {
        report = runBackup(m_dataFolder, destination.toStdString(), m_prompter,
                           [this](const std::string& line) { setStatus(line); });
    } catch (const StoreError& e) {
        m_prompter.tell(e.what(), Icon::Critical);
        return;
    } catch (const std::filesystem::filesystem_error& e) {
        m_prompter.tell(e.what(), Icon::Critical);
        return;
    }
    // A backup that did not take every file leaves the program running: the user has been
    // told which ones and may choose another folder.
    if (exitAfter && !report.refusedSameFolder && report.failed.empty()) {
        emit exitProgramRequested();
        accept();
    }
}

}  // namespace rw
