/*
 * A status report dialog: a fixed-font list of each property's balance, a switch between all and
 * unpaid, printing, and a late-fee panel for the chosen line. The caller constructs it, calls
 * openReport, and runs exec only when that returns true. openReport reads the rows once into
 * m_rows; every later listing, print and fee name comes from those rows, which are not reread
 * after a fee. showReport stores each line's record number in its item, and lineChosen and apply
 * read it back from the current item.
 */
#include "reports/status_report_frm.h"

#include "platform/clock.h"
#include "screens/screen_helpers.h"
#include "settings/passwords.h"
#include "store/session.h"
#include "store/settings.h"
#include "store/text.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

namespace rw {

namespace {

// The item data role that holds a line's property record number; 0 marks the two total lines.
constexpr int kRecordRole = Qt::UserRole;

}  // namespace

StatusReportFrm::StatusReportFrm(ScreenContext& context)
    : QDialog(context.parent), m_context(context)
{
    setObjectName("ViewStatusfrm");
    setWindowTitle("Property Status Report");
    buildControls();
}

void StatusReportFrm::buildControls()
{
    m_businessName = namedLabel(this, "lblBusName");
    QFont big = m_businessName->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    m_businessName->setFont(big);
    m_date = namedLabel(this, "lblDate");
    auto* heading1 = namedLabel(this, "lblHeading1", "Property/Tenant Report");
    heading1->setFont(big);

    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // The spaces place each caption over statusListing's columns in the same fixed font: "Name" at
    // 13 and "Prpty. Id." at 48.
    auto* heading2 = namedLabel(this, "lblHeading2",
                                "Code" + QString(9, ' ') + "Name" + QString(31, ' ') +
                                    "Prpty. Id." + QString(7, ' ') + "a/c Balance");
    heading2->setFont(fixed);
    m_list = new QListWidget(this);
    m_list->setObjectName("lboPropReport");
    m_list->setFont(fixed);
    // The width fits 80 of the widest character, more than the 73-character listing lines.
    m_list->setMinimumWidth(QFontMetrics(fixed).horizontalAdvance(QString(80, 'M')));
    m_list->setMinimumHeight(320);

    m_showAll = new QRadioButton("Show &All", this);
    m_showAll->setObjectName("ShowAllOpt");
    m_showAll->setChecked(true);
    m_showUnpaid = new QRadioButton("Show only &unpaid", this);
    m_showUnpaid->setObjectName("ShowUnpaidOpt");
    auto* printButton = namedButton(this, "cmdPrintReport", "&Print");
    auto* exitButton = namedButton(this, "cmdExit", "&Exit");

    auto* hint = namedLabel(this, "Label1", "Select a Name above to Apply a Late Fee Charge.");

    m_panel = new QGroupBox(this);
    m_panel->setObjectName("Frame2");
    m_fee = new QLineEdit(m_panel);
    m_fee->setObjectName("LateFee");
    m_fee->setToolTip("Enter the Late Fee charge.");
    m_fee->setAlignment(Qt::AlignRight);
    m_fee->setMinimumWidth(110);
    m_tax = new QLineEdit(m_panel);
    m_tax->setObjectName("TaxPercent");
    m_tax->setAlignment(Qt::AlignRight);
    m_tax->setMinimumWidth(110);
    m_apply = namedButton(m_panel, "ApplyCmd", "App&ly");
    auto* cancel = namedButton(m_panel, "CancelCmd", "&Cancel");
    auto* panel = new QGridLayout(m_panel);
    auto* amountLabel = namedLabel(m_panel, "Label2", "A&mount");
    amountLabel->setBuddy(m_fee);
    panel->addWidget(amountLabel, 0, 0);
    panel->addWidget(m_fee, 0, 1);
    panel->addWidget(namedLabel(m_panel, "Label3", "of Late Fee"), 0, 2);
    auto* taxLabel = namedLabel(m_panel, "Label4", "Ta&x %");
    taxLabel->setBuddy(m_tax);
    panel->addWidget(taxLabel, 1, 0);
    panel->addWidget(m_tax, 1, 1);
    panel->addWidget(m_apply, 0, 3);
    panel->addWidget(cancel, 1, 3);
    // The panel stays hidden until a property line is chosen.
    m_panel->hide();

    m_enteredFor =
        namedLabel(this, "Label5", "Late fee has been entered into Property Charges for");
    m_enteredName = namedLabel(this, "Label6");
    m_enteredName->setFont(big);
    m_enteredFor->hide();
    m_enteredName->hide();

    auto* head = new QHBoxLayout;
    head->addWidget(m_businessName);
    head->addStretch();
    head->addWidget(m_date);
    auto* options = new QHBoxLayout;
    options->addWidget(m_showAll);
    options->addWidget(m_showUnpaid);
    options->addStretch();
    options->addWidget(printButton);
    options->addWidget(exitButton);
    auto* fee = new QHBoxLayout;
    fee->addWidget(m_panel);
    auto* entered = new QVBoxLayout;
    entered->addWidget(m_enteredFor);
    entered->addWidget(m_enteredName);
    fee->addLayout(entered);
    fee->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(heading1);
    layout->addWidget(heading2);
    layout->addWidget(m_list, 1);
    layout->addLayout(options);
    layout->addWidget(hint);
    layout->addLayout(fee);

    // Each handler acts only for the button being turned on, so one switch rebuilds the list once,
    // not twice.
    connect(m_showAll, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            showReport();
    });
    connect(m_showUnpaid, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            showReport();
    });
    // This also fires when the list is cleared or set to row -1; with no current item, lineChosen
    // hides the panel.
    connect(m_list, &QListWidget::currentRowChanged, this, [this] { lineChosen(); });
    connect(m_apply, &QPushButton::clicked, this, [this] { apply(); });
    connect(cancel, &QPushButton::clicked, this, [this] { m_panel->hide(); });
    connect(printButton, &QPushButton::clicked, this, [this] { print(); });
    connect(exitButton, &QPushButton::clicked, this, &QDialog::reject);
}

bool StatusReportFrm::openReport()
{
    bool read = false;
    // read is set only after statusRows returns, so a failed read ends in false and no dialog is
    // shown.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    showingErrors(m_context.prompter, [&] {
        m_rows = statusRows(m_context.session.folder);
        read = true;
    });
    QApplication::restoreOverrideCursor();
    if (!read)
        return false;
    // With no properties there is nothing to list: the user is told, and the dialog is not run.
    if (m_rows.empty()) {
        m_context.prompter.tell(std::string(kNoPropertiesRecorded));
        return false;
    }
    // A settings failure is reported but only leaves the business name blank; the report still
    // opens.
    showingErrors(m_context.prompter, [&] {
        const LandlordRecord settings = loadSettings(m_context.session.folder);
        m_businessName->setText(qs(trim(settings.HeadingLine1)));
    });
    m_date->setText(qs(formatDatePattern(m_context.clock.today(), "dd-mmmm-yyyy")));
    showReport();
    return true;
}

bool StatusReportFrm::unpaidOnly() const { return m_showUnpaid->isChecked(); }

void StatusReportFrm::showReport()
{
    // Rebuilt from m_rows each time, with the unpaid filter read from the radio buttons.
    m_list->clear();
    for (const StatusLine& line : statusListing(m_rows, unpaidOnly()).lines) {
        auto* item = new QListWidgetItem(qs(line.text), m_list);
        item->setData(kRecordRole, line.record);
    }
    // Nothing chosen until the user chooses: the late-fee panel stays hidden.
    m_list->setCurrentRow(-1);
    m_panel->hide();
}

void StatusReportFrm::lineChosen()
{
    const QListWidgetItem* item = m_list->currentItem();
    // No current item, or a total line, hides the panel.
    if (!item || item->data(kRecordRole).toInt() == 0) {
        m_panel->hide();
        return;
    }
    m_panel->show();
    // Choosing a line clears the previous "entered" notice and re-enables Apply, which a
    // successful apply disables.
    m_enteredFor->hide();
    m_enteredName->hide();
    m_apply->setEnabled(true);
}

void StatusReportFrm::apply()
{
    const QListWidgetItem* item = m_list->currentItem();
    const std::int32_t record = item ? item->data(kRecordRole).toInt() : 0;
    if (record == 0)
        return;
    // Editing permission is checked on each Apply, before the texts are read or anything is
    // written.
    const GateSettings gate = gateSettings(m_context.session.folder);
    if (!allowed(m_context.session, gate.settings, Protect::Editing)) {
        m_context.prompter.tell(accessDeniedText(gate), Icon::Critical);
        return;
    }
    const std::string fee = m_fee->text().toStdString();
    const std::string tax = m_tax->text().toStdString();
    showingErrors(m_context.prompter, [&] {
        // The texts go in untrimmed; applyLateFee does all the checking and reports why it wrote
        // nothing.
        const LateFeeResult r = applyLateFee(m_context.session.folder, record, fee, tax);
        switch (r.outcome) {
        case LateFeeOutcome::Applied: {
            m_changed = true;
            // m_rows is in file order, and record is 1-based, hence record - 1.
            const auto& row = m_rows[static_cast<std::size_t>(record - 1)];
            m_enteredName->setText(qs(statusRowName(row)));
            m_enteredFor->show();
            m_enteredName->show();
            // Apply stays disabled after success, so a second click cannot put a second fee into
            // the next free slot; choosing a line enables it again.
            m_apply->setEnabled(false);
            return;
        }
        case LateFeeOutcome::NoFreeSlot:
            // The answer is not used; the question only shows the limit message.
            m_context.prompter.ask(std::string(kChargesLimitExceeded), Buttons::OkCancel,
                                   Icon::Critical, std::string(kChargesLimitTitle), Answer::Cancel);
            return;
        case LateFeeOutcome::NotAnAmount:
            // If the text is a typed amount, NotAnAmount means it was not above zero; otherwise
            // the text is not a number at all.
            m_context.prompter.tell(typedAmount(fee)
                                        ? "Enter the Late Fee charge: an amount above zero."
                                        : notAnAmountMessage("Amount", fee),
                                    Icon::Warning);
            m_fee->setFocus();
            return;
        case LateFeeOutcome::NotKept:
            m_context.prompter.tell(amountNotKeptMessage("Amount", trim(fee)), Icon::Warning);
            m_fee->setFocus();
            return;
        case LateFeeOutcome::NotATaxRate:
            m_context.prompter.tell(notAnAmountMessage("Tax %", tax), Icon::Warning);
            m_tax->setFocus();
            return;
        case LateFeeOutcome::NoSuchProperty:
            m_context.prompter.tell("This property is no longer on file.", Icon::Warning);
            return;
        }
    });
}

void StatusReportFrm::print()
{
    // The printer is chosen first, and a cancel there ends printing with nothing read.
    const std::string title = printTitle("Status Report", m_context.clock.today());
    auto printer = m_context.printers();
    if (!printer->chooseOrCancel(this, title))
        return;
    showingErrors(m_context.prompter, [&] {
        const LandlordRecord settings = loadSettings(m_context.session.folder);
        // Prints m_rows with the current radio choice, so the paper matches the screen. A job that
        // does not print shows no message.
        const bool printed =
            printJob(*printer, m_context.prompter, "report", title, [&](PrintDocument& doc) {
                printStatusReport(doc, m_rows, unpaidOnly(), settings.HeadingLine1,
                                  m_context.clock.today());
            });
        if (!printed)
            return;
        m_context.prompter.tell(std::string(kDataSentToPrinter));
    });
}

}  // namespace rw
