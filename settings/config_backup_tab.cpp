/*
 * The backup tab: a drive list and a folder box for where backups go, a Don't Backup tick, and an
 * Auto/Ask pair for exit. fill loads a ConfigurationForm into the controls and collect reads them
 * back. The drive list follows whatever the folder box holds, and picking a readable drive puts
 * that drive in the folder box. The Auto and Ask options are enabled only while Don't Backup is
 * unticked.
 */
#include "settings/config_backup_tab.h"

#include "platform/prompter.h"
#include "platform/qt_choosers.h"
#include "screens/drive_list.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace rw {

namespace {
// Told when a drive picked from the list cannot be read.
constexpr const char* kBackupDriveError =
    "Error 68. The Backup Folder does not exist or No Disk present!!  ";
}  // namespace

ConfigBackupTab::ConfigBackupTab(Prompter& prompter, QWidget* parent)
    : QWidget(parent), m_prompter(prompter)
{
    auto* frame = new QGroupBox("Backup to", this);
    frame->setObjectName("fraBackupTo");
    m_drive = new QComboBox(frame);
    m_drive->setObjectName("DriveListBox1");
    m_folder = new QLineEdit(frame);
    m_folder->setObjectName("DirListBox1");
    auto* browse = new QPushButton("&Browse...", frame);
    browse->setObjectName("cmdBackupBrowse");
    // In a dialog, this button does not become the default button for Enter when it takes the
    // focus.
    browse->setAutoDefault(false);

    auto* grid = new QGridLayout(frame);
    grid->addWidget(new QLabel("Drive", frame), 0, 0);
    grid->addWidget(m_drive, 0, 1, Qt::AlignLeft);
    grid->addWidget(new QLabel("Folder", frame), 1, 0);
    grid->addWidget(m_folder, 1, 1);
    grid->addWidget(browse, 1, 2);
    grid->setColumnStretch(1, 1);
    m_drive->setMinimumWidth(120);

    m_dontBackup = new QCheckBox("Don't Backup on Exit", this);
    m_dontBackup->setObjectName("DontBackupChk");
    m_auto = new QRadioButton("Auto Backup on Exit", this);
    m_auto->setObjectName("AutoBackupOpt0");
    m_ask = new QRadioButton("Ask to Backup on Exit", this);
    m_ask->setObjectName("AutoBackupOpt1");
    // The group makes Auto and Ask one choice: checking one unchecks the other.
    auto* options = new QButtonGroup(this);
    options->addButton(m_auto);
    options->addButton(m_ask);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addSpacing(8);
    layout->addWidget(m_dontBackup);
    layout->addWidget(m_auto);
    layout->addWidget(m_ask);
    layout->addStretch();

    connect(browse, &QPushButton::clicked, this, &ConfigBackupTab::browse);
    connect(m_drive, &QComboBox::activated, this, &ConfigBackupTab::chooseDrive);
    // Every change to the folder, typed or set by fill or chooseDrive, points the drive list at
    // the folder's drive; spaces around the path are ignored.
    connect(m_folder, &QLineEdit::textChanged, this,
            [this](const QString& folder) { showDriveOf(*m_drive, folder.trimmed()); });
    connect(m_dontBackup, &QCheckBox::toggled, this, &ConfigBackupTab::enableOptions);
}

void ConfigBackupTab::fill(const ConfigurationForm& form)
{
    m_folder->setText(QString::fromStdString(form.backupFolder));
    // Called here as well because setText emits no textChanged when the text is already the same.
    showDriveOf(*m_drive, m_folder->text());
    m_dontBackup->setChecked(form.dontBackupOnExit);
    (form.autoBackupOnExit ? m_auto : m_ask)->setChecked(true);
    // Called by hand because setChecked emits toggled only when the state changes.
    enableOptions();
}

void ConfigBackupTab::collect(ConfigurationForm& form) const
{
    form.backupFolder = m_folder->text().trimmed().toStdString();
    form.dontBackupOnExit = m_dontBackup->isChecked();
    // Only Auto is read: Ask checked means false. Both are stored even while Don't Backup has them
    // disabled.
    form.autoBackupOnExit = m_auto->isChecked();
}

void ConfigBackupTab::browse()
{
    // An empty result (the chooser cancelled) leaves the folder as it was.
    const QString chosen = chooseFolder(this, "Backup to", m_folder->text().trimmed());
    if (!chosen.isEmpty())
        m_folder->setText(chosen);
}

void ConfigBackupTab::chooseDrive()
{
    const QString drive = m_drive->currentText();
    // An unreadable drive (say, a slot with no disk) is told, and the list is put back on the
    // folder's drive, so the list and the folder agree again.
    if (!QDir(drive).isReadable()) {
        m_prompter.tell(kBackupDriveError);
        showDriveOf(*m_drive, m_folder->text().trimmed());
        return;
    }
    m_folder->setText(drive);
}

void ConfigBackupTab::enableOptions()
{
    // True means the exit options apply, which is when backups are not switched off.
    const bool ask = !m_dontBackup->isChecked();
    m_auto->setEnabled(ask);
    m_ask->setEnabled(ask);
}

}  // namespace rw
