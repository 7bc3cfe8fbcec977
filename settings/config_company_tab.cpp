/*
 * The company tab: a button that only emits managerRequested, and a logo frame with a show tick,
 * three position options, and choosers for the logo's drive, folder and file with a preview. fill
 * loads the form and lists the picture files of the folder; each change to the folder box moves
 * the drive list, and the files are listed again when editing ends. Picking a file names it and
 * previews it. collect writes back the tick, the checked position, the trimmed folder and the name
 * shown.
 */
#include "settings/config_company_tab.h"

#include "platform/prompter.h"
#include "platform/qt_choosers.h"
#include "screens/drive_list.h"
#include "screens/window_fit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace rw {

namespace {

constexpr const char* kDriveError = "Drive error!";
// The preview box's size; the picture is scaled to 4 pixels less each way so it stays inside the
// frame.
constexpr QSize kPreviewSize(180, 120);

// Caption i belongs to LogoPosition i: collect casts the checked index to it, and fill indexes by
// the cast value.
constexpr std::array<const char*, 3> kPositionCaptions = {
    "Display Logo on the Left", "Display Logo in the Center", "Display Logo on the Right"};

}  // namespace

ConfigCompanyTab::ConfigCompanyTab(Prompter& prompter, QWidget* parent)
    : QWidget(parent), m_prompter(prompter)
{
    auto* manager = new QPushButton("&Edit Manager/Company Details", this);
    manager->setObjectName("ManagerCmd");
    manager->setAutoDefault(false);

    auto* frame = new QGroupBox("Logo", this);
    frame->setObjectName("fraLogo");
    m_show = new QCheckBox("Show Company Logo on Bills", frame);
    m_show->setObjectName("LogoShowChk");

    auto* positions = new QButtonGroup(this);
    auto* positionColumn = new QVBoxLayout;
    for (std::size_t i = 0; i < m_position.size(); ++i) {
        m_position[i] = new QRadioButton(kPositionCaptions[i], frame);
        // Named LogoDisplay0 to LogoDisplay2, by the same index.
        m_position[i]->setObjectName(QStringLiteral("LogoDisplay%1").arg(i));
        positions->addButton(m_position[i]);
        positionColumn->addWidget(m_position[i]);
    }
    positionColumn->addStretch();

    m_choosers = new QWidget(frame);
    m_choosers->setObjectName("fraLogoChoosers");
    // Ticking the logo on shows the choosers in room kept for them.
    keepRoomWhenHidden(m_choosers);
    m_drive = new QComboBox(m_choosers);
    m_drive->setObjectName("DrvDrive");
    m_drive->setMinimumWidth(120);
    m_folder = new QLineEdit(m_choosers);
    m_folder->setObjectName("DirDirectory");
    auto* browse = new QPushButton("&Browse...", m_choosers);
    browse->setObjectName("cmdLogoBrowse");
    browse->setAutoDefault(false);
    m_files = new QListWidget(m_choosers);
    m_files->setObjectName("FilFiles");
    m_fileName = new QLabel(m_choosers);
    m_fileName->setObjectName("LogoNameLbl");
    m_fileName->setFrameShape(QFrame::StyledPanel);
    m_fileName->setMinimumWidth(kPreviewSize.width());
    m_preview = new QLabel(m_choosers);
    m_preview->setObjectName("imgLogoPreview");
    m_preview->setFixedSize(kPreviewSize);
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setFrameShape(QFrame::StyledPanel);

    auto* grid = new QGridLayout(m_choosers);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(new QLabel("Drive", m_choosers), 0, 0);
    // The drive list spans columns 1 and 2 but stays on the left, at least 120 pixels wide.
    grid->addWidget(m_drive, 0, 1, 1, 2, Qt::AlignLeft);
    grid->addWidget(new QLabel("Folders", m_choosers), 1, 0);
    grid->addWidget(m_folder, 1, 1);
    grid->addWidget(browse, 1, 2);
    grid->addWidget(new QLabel("Graphic Files", m_choosers), 2, 0, Qt::AlignTop);
    // The file list spans rows 2 and 3; row 3 takes the extra height, so the list grows while the
    // preview stays at the top.
    grid->addWidget(m_files, 2, 1, 2, 2);
    grid->addWidget(new QLabel("Logo", m_choosers), 0, 3);
    grid->addWidget(m_fileName, 1, 3);
    grid->addWidget(m_preview, 2, 3, Qt::AlignTop);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(3, 1);

    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(m_show);
    frameLayout->addLayout(positionColumn);
    frameLayout->addWidget(m_choosers, 1);

    auto* managerRow = new QHBoxLayout;
    managerRow->addWidget(manager);
    managerRow->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(managerRow);
    layout->addWidget(frame, 1);

    connect(manager, &QPushButton::clicked, this, &ConfigCompanyTab::managerRequested);
    connect(m_show, &QCheckBox::toggled, this, &ConfigCompanyTab::showChoosers);
    connect(browse, &QPushButton::clicked, this, &ConfigCompanyTab::browse);
    connect(m_drive, &QComboBox::activated, this, &ConfigCompanyTab::chooseDrive);
    // Typing only moves the drive list; the files are listed again once editing ends (Enter or
    // leaving the box), not on every key.
    connect(m_folder, &QLineEdit::editingFinished, this, &ConfigCompanyTab::listFiles);
    connect(m_folder, &QLineEdit::textChanged, this,
            [this](const QString& folder) { showDriveOf(*m_drive, folder.trimmed()); });
    // An empty current text is ignored by chooseFile, so the chosen name survives a list with no
    // current row.
    connect(m_files, &QListWidget::currentTextChanged, this, &ConfigCompanyTab::chooseFile);
}

void ConfigCompanyTab::fill(const ConfigurationForm& form, const QString& startFolder)
{
    m_show->setChecked(form.showLogo);
    // Called directly because toggled does not fire when the stored value equals the tick's
    // current state.
    showChoosers(form.showLogo);
    // The name is set before the folder, so listFiles can select it in the list and preview it.
    m_fileName->setText(QString::fromStdString(form.logoFile));
    // logoPosition indexes m_position directly, so it must be 0, 1 or 2.
    m_position[static_cast<std::size_t>(form.logoPosition)]->setChecked(true);
    // An empty stored folder starts the choosers in `startFolder`.
    setFolder(form.logoFolder.empty() ? startFolder : QString::fromStdString(form.logoFolder));
}

void ConfigCompanyTab::collect(ConfigurationForm& form) const
{
    form.showLogo = m_show->isChecked();
    // Only a checked option writes; with none checked, logoPosition keeps what the form held.
    for (std::size_t i = 0; i < m_position.size(); ++i) {
        if (m_position[i]->isChecked())
            form.logoPosition = static_cast<LogoPosition>(i);
    }
    form.logoFolder = m_folder->text().trimmed().toStdString();
    // The name comes from the label, which keeps the stored name even when the folder no longer
    // holds that file.
    form.logoFile = m_fileName->text().toStdString();
}

void ConfigCompanyTab::showChoosers(bool on)
{
    for (QRadioButton* option : m_position)
        option->setEnabled(on);
    // The positions are disabled, not hidden, while the logo is off.
    m_choosers->setVisible(on);
}

void ConfigCompanyTab::setFolder(const QString& folder)
{
    m_folder->setText(folder);
    listFiles();
}

void ConfigCompanyTab::listFiles()
{
    // kLogoFilter holds name patterns separated by ';', each a QDir name filter.
    QStringList patterns = QString(kLogoFilter).split(';');
    QDir folder(m_folder->text().trimmed());
    folder.setNameFilters(patterns);
    // No CaseSensitive flag: "LOGO.JPG" is offered as well.
    folder.setFilter(QDir::Files | QDir::Readable);
    // Sorted by name without regard to case: "b.png" comes before "C.JPG".
    folder.setSorting(QDir::Name | QDir::IgnoreCase);
    {
        // Signals are blocked while refilling, so clearing and reselecting do not reach
        // chooseFile; the preview is shown once below instead.
        const QSignalBlocker quiet(m_files);
        m_files->clear();
        m_files->addItems(folder.entryList());
        // The stored name is selected only when the folder holds it exactly, case included;
        // otherwise no row is current and the label keeps its text.
        const auto same = m_files->findItems(m_fileName->text(), Qt::MatchExactly);
        if (!same.isEmpty())
            m_files->setCurrentItem(same.front());
    }
    // Outside the blocker, and driven by the name label rather than the selection.
    showPreview();
}

void ConfigCompanyTab::browse()
{
    const QString chosen = chooseFolder(this, "Folders", m_folder->text().trimmed());
    if (!chosen.isEmpty())
        setFolder(chosen);
}

void ConfigCompanyTab::chooseDrive()
{
    const QString drive = m_drive->currentText();
    // For an unreadable drive, the drive list is set back to the folder's drive, and the folder
    // and its files stay as they were.
    if (!QDir(drive).isReadable()) {
        m_prompter.tell(kDriveError, Icon::Warning, "Error");
        showDriveOf(*m_drive, m_folder->text().trimmed());
        return;
    }
    // A readable drive becomes the folder, and its files are listed.
    setFolder(drive);
}

void ConfigCompanyTab::chooseFile(const QString& name)
{
    // An empty text, as when the list has no current row, keeps the name chosen before.
    if (name.isEmpty())
        return;
    m_fileName->setText(name);
    showPreview();
}

void ConfigCompanyTab::showPreview()
{
    const QString name = m_fileName->text();
    // A missing or unreadable picture simply shows nothing.
    QPixmap picture;
    // With no name nothing is loaded, so the null picture clears the preview.
    if (!name.isEmpty())
        picture.load(QDir(m_folder->text().trimmed()).filePath(name));
    if (picture.isNull()) {
        m_preview->clear();
        return;
    }
    m_preview->setPixmap(
        picture.scaled(kPreviewSize - QSize(4, 4), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

}  // namespace rw
