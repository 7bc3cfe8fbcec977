/*
 * Builds the export dialog: a choice of tenants, properties or ledger, a page of tick boxes for
 * the first two, a format choice, and a destination folder and file name. Clicking a radio calls
 * choose, which keeps m_source, the shown page, the session's ExportKind and the default file name
 * in step, while chooseFormat changes only the name's ending. A ledger click passes a permission
 * check first, while the public chooseLedger selects the ledger with a filter and no check.
 * exportNow collects the current source's ticks, hands everything to exportRecords or
 * exportLedgerEntries, and reports any std::exception through the prompter.
 */
#include "backup/export_screen.h"

#include "platform/qt_choosers.h"
#include "screens/drive_list.h"
#include "screens/keys.h"
#include "screens/screen_helpers.h"
#include "screens/window_fit.h"
#include "settings/passwords.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace rw {

namespace {

// Object names of the boxes, in export order (the property boxes have no Check15).
constexpr std::array<const char*, 11> kTenantBoxNames = {"Check1", "Check2",  "Check3", "Check4",
                                                         "Check5", "Check6",  "Check7", "Check8",
                                                         "Check9", "Check10", "Check11"};
// Default ticks, paired by index with kTenantBoxNames and the kTenantExportBoxes captions: the
// second through sixth boxes start ticked.
constexpr std::array<bool, 11> kTenantBoxTicked = {false, true,  true,  true,  true, true,
                                                   false, false, false, false, false};
// Paired by index with kPropertyExportBoxes, and boxFrame's std::array<..., N> parameters make a
// length mismatch fail to compile.
constexpr std::array<const char*, 4> kPropertyBoxNames = {"Check12", "Check13", "Check14",
                                                          "Check16"};
// Every property box but the first starts ticked.
constexpr std::array<bool, 4> kPropertyBoxTicked = {false, true, true, true};

// A frame of tick boxes in three columns, filled down the first column first (in two, the
// tenant boxes made the window too tall for a small screen).
template <std::size_t N>
QGroupBox* boxFrame(QWidget* parent, const char* title, const char* name,
                    const std::array<const char*, N>& captions,
                    const std::array<const char*, N>& names, const std::array<bool, N>& ticked,
                    std::array<QCheckBox*, N>& boxes)
{
    // The frame is owned by parent and each box by the frame, so none of these are deleted by
    // hand.
    auto* frame = new QGroupBox(title, parent);
    frame->setObjectName(name);
    auto* grid = new QGridLayout(frame);
    // Rows per column, rounded up: 11 tenant boxes give 13 / 3 = 4 rows and columns of 4, 4 and 3;
    // 4 property boxes give 2 rows and columns of 2 and 2, leaving the third empty.
    const std::size_t perColumn = (N + 2) / 3;
    for (std::size_t i = 0; i < N; ++i) {
        boxes[i] = new QCheckBox(captions[i], frame);
        boxes[i]->setObjectName(names[i]);
        boxes[i]->setChecked(ticked[i]);
        // Row is i % perColumn and column is i / perColumn, so with 4 rows box 5 lands in row 1 of
        // column 1.
        grid->addWidget(boxes[i], static_cast<int>(i % perColumn), static_cast<int>(i / perColumn));
    }
    // A stretching row after the last box keeps the boxes at the top when the page is given more
    // height than they need.
    grid->setRowStretch(static_cast<int>(perColumn), 1);
    return frame;
}

// Reads each box's checked state in array order, so the result lines up by index with the captions
// and names the boxes were built from.
template <std::size_t N>
std::vector<bool> tickedOf(const std::array<QCheckBox*, N>& boxes)
{
    std::vector<bool> out;
    out.reserve(N);
    for (const auto* b : boxes)
        out.push_back(b->isChecked());
    return out;
}

}  // namespace

// Widgets are built and connected before the folder text is set and Tenants chosen, so the
// folder's textChanged handler already runs for the starting folder and choose finds m_fileName in
// place.
ExportScreen::ExportScreen(Session& session, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_session(session), m_prompter(prompter)
{
    setObjectName("ExportScreen");
    setWindowTitle("Export Info");

    // The three radios share one parent group box, so Qt's auto-exclusivity lets only one be
    // checked.
    auto* kind = new QGroupBox("Export", this);
    kind->setObjectName("fraExport");
    m_tenants = new QRadioButton("All Tenants", kind);
    m_tenants->setObjectName("Option1_0");
    m_properties = new QRadioButton("All Properties", kind);
    m_properties->setObjectName("Option1_1");
    m_ledger = new QRadioButton("Ledger", kind);
    m_ledger->setObjectName("Option1_2");
    m_ledger->setToolTip("The ledger's entries as CSV.");
    auto* kindRow = new QHBoxLayout(kind);
    kindRow->addWidget(m_tenants);
    kindRow->addSpacing(12);
    kindRow->addWidget(new QLabel("or", kind));
    kindRow->addSpacing(12);
    kindRow->addWidget(m_properties);
    kindRow->addSpacing(12);
    kindRow->addWidget(new QLabel("or", kind));
    kindRow->addSpacing(12);
    kindRow->addWidget(m_ledger);
    kindRow->addStretch();

    // boxFrame fills m_tenantBoxes, which tickedOf reads at export time.
    m_tenantFrame = boxFrame(this, "Tenant Info. Required", "fraTenantInfo", kTenantExportBoxes,
                             kTenantBoxNames, kTenantBoxTicked, m_tenantBoxes);
    m_propertyFrame =
        boxFrame(this, "Property Info. Required", "fraPropertyInfo", kPropertyExportBoxes,
                 kPropertyBoxNames, kPropertyBoxTicked, m_propertyBoxes);

    auto* format = new QGroupBox("Format", this);
    format->setObjectName("fraFormat");
    m_formatFrame = format;
    m_quotedLines = new QRadioButton("One quoted line per record (.txt)", format);
    m_quotedLines->setObjectName("optQuotedLines");
    m_quotedLines->setToolTip("For programs that read the export, such as a mail merge.");
    m_csv = new QRadioButton("CSV for spreadsheets (.csv)", format);
    m_csv->setObjectName("optCsv");
    m_csv->setToolTip("A header row and one column per ticked box.");
    auto* formatRow = new QHBoxLayout(format);
    formatRow->addWidget(m_quotedLines);
    formatRow->addWidget(m_csv);
    formatRow->addStretch();
    // Matches m_format's starting value of QuotedLines.
    m_quotedLines->setChecked(true);

    auto* destination = new QGroupBox("Destination", this);
    destination->setObjectName("fraDestination");
    m_drive = new QComboBox(destination);
    m_drive->setObjectName("DriveSelected");
    markAsChoice(*this);  // folders and names for one run: nothing here is stored
    m_folder = new QLineEdit(destination);
    m_folder->setObjectName("DirSelected");
    auto* browseButton = namedButton(destination, "cmdBrowse", "&Browse...");
    m_fileName = new QLineEdit(destination);
    m_fileName->setObjectName("FileNameTxt");
    auto* grid = new QGridLayout(destination);
    grid->addWidget(new QLabel("Save in:", destination), 0, 0);
    grid->addWidget(m_drive, 0, 1);
    grid->addWidget(m_folder, 1, 1);
    grid->addWidget(browseButton, 1, 2);
    grid->addWidget(new QLabel("File name:", destination), 2, 0);
    grid->addWidget(m_fileName, 2, 1);
    grid->setColumnStretch(1, 1);

    auto* cancel = namedButton(this, "cmdCancel", "&Cancel");
    auto* exportButton = namedButton(this, "cmdExport", "&Export");
    auto* exitButton = namedButton(this, "cmdExit", "E&xit");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(exportButton);
    buttons->addWidget(exitButton);

    // The tenant boxes, the property boxes and the ledger's nothing take turns in one place of
    // one size, so switching moves none of the controls under them.
    m_boxPages = new QStackedWidget(this);
    // Page order matters: choose shows index 0 for tenants, 1 for properties and 2 for the ledger
    // note.
    m_boxPages->addWidget(m_tenantFrame);
    m_boxPages->addWidget(m_propertyFrame);
    // The ledger has no boxes to tick: its page says what goes out instead.
    auto* ledgerNote = namedLabel(m_boxPages, "lblLedgerExport",
                                  "The ledger's entries go out as CSV, one line each.");
    ledgerNote->setAlignment(Qt::AlignCenter);
    m_boxPages->addWidget(ledgerNote);
    keepRoomWhenHidden(m_formatFrame);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(kind);
    layout->addWidget(m_boxPages);
    layout->addWidget(format);
    layout->addWidget(destination);
    layout->addStretch();
    layout->addLayout(buttons);

    // clicked fires only on user action, not on setChecked, so the setChecked calls in the
    // constructor, chooseLedger and chooseLedgerFromMenu never re-enter these handlers.
    connect(m_tenants, &QRadioButton::clicked, this, [this] { choose(ExportSource::Tenants); });
    connect(m_properties, &QRadioButton::clicked, this,
            [this] { choose(ExportSource::Properties); });
    // The ledger radio goes through the permission check, and m_ledgerFilter stays as it was
    // unless chooseLedger set it.
    connect(m_ledger, &QRadioButton::clicked, this, &ExportScreen::chooseLedgerFromMenu);
    connect(m_quotedLines, &QRadioButton::clicked, this,
            [this] { chooseFormat(ExportFormat::QuotedLines); });
    connect(m_csv, &QRadioButton::clicked, this, [this] { chooseFormat(ExportFormat::Csv); });
    connect(browseButton, &QPushButton::clicked, this, &ExportScreen::browse);
    connect(m_drive, &QComboBox::activated, this, &ExportScreen::chooseDrive);
    // Runs for typed edits and for every setText from browse, chooseDrive and the constructor,
    // keeping the drive list on the folder's drive.
    connect(m_folder, &QLineEdit::textChanged, this,
            [this](const QString& folder) { showDriveOf(*m_drive, folder.trimmed()); });
    // Cancel and Exit both close the dialog with reject.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(exitButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(exportButton, &QPushButton::clicked, this, &ExportScreen::exportNow);

    // The destination starts at the session's data folder.
    m_folder->setText(QString::fromStdString(m_session.folder.string()));
    // setChecked sends no clicked signal, so choose is called explicitly.
    m_tenants->setChecked(true);
    choose(ExportSource::Tenants);
    fitToContents(*this, QSize(520, 0));
}

// Example: Properties is neither Ledger nor Tenants, so page 1 is shown, the format frame stays
// visible, ExportKind becomes kPropertyExportKind and the file name becomes the properties default
// for the current format.
void ExportScreen::choose(ExportSource source)
{
    m_source = source;
    const bool ledger = source == ExportSource::Ledger;
    m_boxPages->setCurrentIndex(ledger ? 2 : source == ExportSource::Tenants ? 0 : 1);
    m_formatFrame->setVisible(!ledger);  // the ledger goes out as CSV only
    m_session.ExportKind = ledger                            ? kLedgerExportKind
                           : source == ExportSource::Tenants ? kTenantExportKind
                                                             : kPropertyExportKind;
    // Overwrites any typed file name with the default for the new source.
    m_fileName->setText(QString::fromStdString(defaultExportFileName(source, m_format)));
}

// Stores the filter before choose so the export uses it; no permission check is made here.
void ExportScreen::chooseLedger(const LedgerFilter& filter)
{
    m_ledgerFilter = filter;
    m_ledger->setChecked(true);
    choose(ExportSource::Ledger);
}

void ExportScreen::chooseLedgerFromMenu()
{
    // The ledger's entries are the ledger's data: the ledger's own gate decides.
    if (!allowedOrTell(m_session, m_prompter, Protect::Ledger)) {
        (m_source == ExportSource::Tenants ? m_tenants : m_properties)->setChecked(true);
        return;
    }
    choose(ExportSource::Ledger);
}

void ExportScreen::chooseFormat(ExportFormat format)
{
    // Only the file name's ending changes: the page, source and typed name stay.
    m_format = format;
    // A typed name keeps its own ending unless it is the other format's.
    m_fileName->setText(
        QString::fromStdString(withExportExtension(m_fileName->text().toStdString(), format)));
}

void ExportScreen::browse()
{
    const QString chosen = chooseFolder(this, "Save in:", m_folder->text().trimmed());
    // An empty result leaves the folder as it was.
    if (!chosen.isEmpty())
        m_folder->setText(chosen);
}

// The drive's text becomes the folder, and the folder's textChanged handler then updates the drive
// list.
void ExportScreen::chooseDrive() { m_folder->setText(m_drive->currentText()); }

void ExportScreen::exportNow()
{
    const std::vector<bool> ticked =
        m_source == ExportSource::Tenants ? tickedOf(m_tenantBoxes) : tickedOf(m_propertyBoxes);
    try {
        if (m_source == ExportSource::Ledger) {
            // The folder is trimmed before use but the file name is passed as typed.
            exportLedgerEntries(m_session, m_ledgerFilter, m_folder->text().trimmed().toStdString(),
                                m_fileName->text().toStdString(), m_prompter);
            return;
        }
        exportRecords(m_session, m_source, ticked, m_folder->text().trimmed().toStdString(),
                      m_fileName->text().toStdString(), m_prompter, m_format);
    } catch (const std::exception& e) {
        // The error is shown as critical and the dialog stays open for another try.
        m_prompter.tell(e.what(), Icon::Critical);
    }
}

}  // namespace rw
