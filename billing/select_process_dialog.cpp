/*
 * Offers the ways to run a billing period as radio buttons built from kOptions, with one of them
 * hidden. It also offers a period line filled in from the settings' charging basis and today's
 * date, and Ok and Cancel buttons. m_mode follows whichever option is ticked and starts at
 * ViewEach; Ok only accepts, so the caller reads mode() and periodText() afterwards. The settings
 * and the global message file are handled best-effort: a failure is logged and the dialog still
 * opens. After the first show, a queued call opens the global message notice when Global.dat holds
 * text.
 */
#include "billing/select_process_dialog.h"

#include "billing/global_message_dialog.h"
#include "billing/messages.h"
#include "platform/clock.h"
#include "platform/qt_placement.h"
#include "screens/keys.h"
#include "store/settings.h"
#include "store/store_error.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>

namespace rw {

namespace {

// One row of the option table: the button's object name, its caption, its tooltip and the mode
// that ticking it selects.
struct Option {
    const char* name;
    const char* caption;
    const char* toolTip;
    BillingMode mode;
};

// The order of the rows is the order of the buttons in the frame.
constexpr Option kOptions[] = {
    {"optGroup1", "Print ALL Bills with Option to Update Ledger.",
     "This selection is ideal for Printing a sample copy all the Bills without Posting data to "
     "the Ledger.",
     BillingMode::PrintAll},
    {"optGroup2", "View each Bill with Option to Print and Update Ledger.",
     "This selection will allow you to view each Bill separately with the ability to Print "
     "and/or Post to Ledger.",
     BillingMode::ViewEach},
    {"optGroup3", "Update Ledger without Printing.",
     "This selection will Post all Bills to the Ledger without Printing a copy.",
     BillingMode::PostOnly},
    {"optGroup4", "Process Multiple Periods",
     "If a tenant is being billed for more than 1 period. (eg: if a daily rate applies and "
     "tenant is to be billed for more than 1 day).",
     BillingMode::MultiplePeriods},
};

}  // namespace

SelectProcessDialog::SelectProcessDialog(const Session& session, Prompter& prompter,
                                         const Clock& clock, QWidget* parent)
    : QDialog(parent), m_session(session), m_prompter(prompter)
{
    setObjectName("SelectProcessFrm");
    setWindowTitle("Select Process");
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);

    // If loading fails, a default-constructed record stands, so the heading and the default period
    // come from its blank fields.
    LandlordRecord settings;
    try {
        settings = loadSettings(session.folder);
    } catch (const StoreError& e) {
        // An unreadable settings record gives the blank defaults; the run reports it later.
        qWarning("Select Process: settings unreadable, defaults shown: %s", e.what());
    }

    auto* frame = new QGroupBox("Select Required Option", this);
    frame->setObjectName("frmPrintBills");
    auto* options = new QVBoxLayout(frame);
    for (const Option& o : kOptions) {
        auto* radio = new QRadioButton(o.caption, frame);
        radio->setObjectName(o.name);
        radio->setToolTip(o.toolTip);
        // Copied out of the row so that each button's lambda holds its own mode.
        const BillingMode mode = o.mode;
        // The mode is the option shown selected: focus alone (the first option takes it
        // when the dialog opens) must not choose a different run than the one ticked.
        connect(radio, &QRadioButton::toggled, this, [this, mode](bool on) {
            if (on)
                m_mode = mode;
        });
        // The handler is already connected, so this tick also runs it and sets m_mode to ViewEach,
        // matching the member's initial value.
        if (mode == BillingMode::ViewEach)
            radio->setChecked(true);
        // A hidden button takes no room in the layout and cannot be ticked by the user, so
        // MultiplePeriods is not chosen from this dialog.
        if (mode == BillingMode::MultiplePeriods)
            radio->hide();  // never offered
        options->addWidget(radio);
    }

    auto* heading = new QLabel(QString::fromStdString(settings.PeriodHeading), this);
    heading->setObjectName("lblBillingPeriod");
    m_period = new QLineEdit(this);
    markAsChoice(*m_period);  // the run's period, not stored data
    m_period->setObjectName("txtBillingPeriod");
    // The period text is limited to 23 characters.
    m_period->setMaxLength(23);
    // The default text is worked out from the settings' ChargedBy and the clock's today.
    m_period->setText(QString::fromStdString(defaultPeriodText(settings.ChargedBy, clock.today())));
    auto* hint = new QLabel("<--- Change as Required.", this);
    hint->setObjectName("Label1");

    auto* ok = new QPushButton("&Ok", this);
    ok->setObjectName("cmdProceed");
    // Ok is the default button, so Enter accepts the dialog.
    ok->setDefault(true);
    auto* cancel = new QPushButton("&Cancel", this);
    cancel->setObjectName("cmdExit");
    // Cancel never becomes the default button through focus, so Enter still means Ok while Cancel
    // has focus.
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* periodRow = new QHBoxLayout;
    periodRow->addWidget(heading);
    periodRow->addWidget(m_period, 1);
    periodRow->addWidget(hint);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addSpacing(6);
    layout->addLayout(periodRow);
    layout->addSpacing(6);
    layout->addLayout(buttons);
    // Fixed at the layout's natural size, but at least 400 pixels wide.
    setFixedSize(sizeHint().expandedTo(QSize(400, 0)));
    centreOnScreen(*this);

    try {
        // Made here, before the first show, so that showGlobalMessage has a file to read.
        ensureGlobalMessageFile(session.folder);
    } catch (const StoreError& e) {
        // No Global.dat can be made: the bills carry no global message.
        qWarning("Select Process: no global message file: %s", e.what());
    }
}

QString SelectProcessDialog::periodText() const { return m_period->text(); }

void SelectProcessDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The flag keeps the notice to the first showing if the dialog is hidden and shown again.
    if (!m_noticeShown) {
        m_noticeShown = true;
        // A zero-delay timer runs after the show event is done, so the notice opens over a dialog
        // that is already on screen.
        QTimer::singleShot(0, this, &SelectProcessDialog::showGlobalMessage);
    }
}

void SelectProcessDialog::showGlobalMessage()
{
    try {
        // An empty message shows no notice; a read error is only logged.
        if (readGlobalMessage(m_session.folder).empty())
            return;
    } catch (const StoreError& e) {
        qWarning("Select Process: global message unreadable, not shown: %s", e.what());
        return;
    }
    GlobalMessageNotice notice(m_session.folder, m_prompter, this);
    // The notice runs its own modal loop and returns when the user closes it.
    notice.exec();
}

}  // namespace rw
