/*
 * Builds the wizard's Qt side and routes its clicks to SetupWizard. The main frame sits in a
 * title-less dock at the bottom of the property window, and the charges frame is placed inside the
 * Charges tab. SetupWizardController implements WizardScreen by finding the window's controls by
 * object name. It keeps the lasting WizardState itself and builds a short-lived SetupWizard, dated
 * today, for each action. An application-wide event filter notices when the tenant screen is shown
 * or hidden: on showing, it adds a third frame and steps through the tenant texts; on hiding, it
 * resumes the main wizard.
 */
#include "guidance/setup_wizard_frame.h"

#include "platform/clock.h"
#include "properties/charges_tab.h"
#include "properties/property_edit_frm.h"
#include "properties/rental_tab.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDockWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace rw {

namespace {

const char* fieldName(WizardField field)
{
    switch (field) {
    case WizardField::PropertyCode: return "cboPropertyId";
    case WizardField::PropertyName: return "txtDescription";
    case WizardField::Address1: return "txtADDRESS1";
    case WizardField::Address2: return "txtADDRESS2";
    case WizardField::Address3: return "txtSUBURB";
    case WizardField::ChargeDescription1: return "txtPERM_CHARGES1";
    case WizardField::ChargeAmount1: return "txtCHARGES1";
    case WizardField::ChargeTax1: return "txtPercent1";
    case WizardField::ChargeDescription2: return "txtPERM_CHARGES2";
    case WizardField::ChargeAmount2: return "txtCHARGES2";
    case WizardField::ChargeTax2: return "txtPercent2";
    case WizardField::ChargeDescription3: return "txtPERM_CHARGES3";
    case WizardField::ChargeAmount3: return "txtCHARGES3";
    case WizardField::ChargeTax3: return "txtPercent3";
    }
    return "";
}

// Depends on the enumerator order: every field declared up to Address3 lies on the details tab.
// New fields must keep that order, or focus would skip switching tabs.
bool onDetailsTab(WizardField field) { return field <= WizardField::Address3; }

// The tenant screen's controls a tenant step puts the focus in (steps 2 to 6).
const char* tenantFieldName(int step)
{
    switch (step) {
    case 2: return "cboTenantName";
    case 3: return "txtAddr1";
    case 4: return "txtAddr2";
    case 5: return "txtSub";
    case 6: return "txtPOSTCODE";
    default: return nullptr;
    }
}

// A button that is not found is skipped silently, so a screen without that control just leaves
// that action undone.
void clickButton(QObject& parent, const char* name)
{
    if (auto* button = parent.findChild<QAbstractButton*>(name))
        button->click();
}

}  // namespace

WizardFrame::WizardFrame(const QString& suffix, QWidget* parent) : QFrame(parent)
{
    // The suffix ("", "b" or "c") keeps the object names of the main, charges and tenant frames
    // distinct.
    setObjectName("SWFrame" + suffix);
    setFrameShape(QFrame::Box);
    // Automatic fill is needed for the pale yellow window colour to be painted behind the frame's
    // children.
    setAutoFillBackground(true);
    QPalette yellow = palette();
    yellow.setColor(QPalette::Window, QColor(255, 255, 192));
    yellow.setColor(QPalette::WindowText, Qt::black);
    setPalette(yellow);

    auto* caption = new QLabel("Setup Wizard", this);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    auto* picture = new QLabel(this);
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    picture->setAlignment(Qt::AlignTop);
    m_text = new QLabel(this);
    m_text->setObjectName("Label7" + suffix);
    m_text->setWordWrap(true);
    // Reserves three lines of height so the frame does not change size as instructions of
    // different lengths are shown.
    m_text->setMinimumHeight(m_text->fontMetrics().lineSpacing() * 3);
    m_next = new QPushButton("Next", this);
    m_next->setObjectName("SWNextCmd" + suffix);
    // Auto-default is off so that, inside a dialog, these buttons do not become the default button
    // that Enter presses.
    m_next->setAutoDefault(false);
    m_cancel = new QPushButton("Cancel", this);
    m_cancel->setObjectName("SWCancelCmd" + suffix);
    m_cancel->setAutoDefault(false);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_next);
    buttons->addWidget(m_cancel);
    buttons->addStretch();
    auto* row = new QHBoxLayout;
    row->addWidget(picture);
    row->addWidget(m_text, 1);
    row->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addLayout(row);
}

void WizardFrame::setText(const QString& text) { m_text->setText(text); }

SetupWizardController::SetupWizardController(PropertyEditFrm& window, ScreenContext& context)
    : QObject(&window), m_window(window), m_context(context)
{
    // Parented to the window so it is deleted with it. The object name is how setupWizardShown and
    // startSetupWizard find it again.
    setObjectName("SetupWizard");
    auto* dock = new QDockWidget(&window);
    dock->setObjectName("SWDock");
    // No dock features and an empty title widget: the dock cannot be moved, floated or closed, and
    // shows no title bar.
    dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    dock->setTitleBarWidget(new QWidget(dock));
    m_main = new WizardFrame("", dock);
    dock->setWidget(m_main);
    window.addDockWidget(Qt::BottomDockWidgetArea, dock);
    dock->hide();

    m_charges = new WizardFrame("b");
    if (auto* tab = window.findChild<ChargesTab*>()) {
        // Inserted at position 3 in the Charges tab's vertical layout. A tab with a different
        // layout just becomes the frame's parent.
        if (auto* layout = qobject_cast<QVBoxLayout*>(tab->layout()))
            layout->insertWidget(3, m_charges);
        else
            m_charges->setParent(tab);
    }
    m_charges->hide();

    for (WizardFrame* frame : {m_main, m_charges}) {
        // Both frames share the same Next and Cancel handling. Each click builds its own
        // SetupWizard over the shared state.
        connect(frame->nextButton(), &QPushButton::clicked, this, [this] { wizard().next(*this); });
        connect(frame->cancelButton(), &QPushButton::clicked, this,
                [this] { wizard().cancel(*this); });
    }
    // Watching every object in the application is how the tenant screen is noticed when it
    // appears. The destructor removes the filter again.
    qApp->installEventFilter(this);
}

SetupWizardController::~SetupWizardController() { qApp->removeEventFilter(this); }

SetupWizard SetupWizardController::wizard()
{
    // Today's date is read from the clock on each action, so the backup folder name matches the
    // day the data is cleared.
    return SetupWizard(m_context.session, m_context.prompter, m_state, m_context.clock.today());
}

void SetupWizardController::start() { wizard().start(*this); }

void SetupWizardController::setMainText(const std::string& text)
{
    m_main->setText(QString::fromStdString(text));
}

void SetupWizardController::setChargesText(const std::string& text)
{
    m_charges->setText(QString::fromStdString(text));
}

// The main frame is shown or hidden through its dock, so no empty dock area remains while it is
// hidden.
void SetupWizardController::showMainFrame(bool shown) { m_main->parentWidget()->setVisible(shown); }

void SetupWizardController::showChargesFrame(bool shown) { m_charges->setVisible(shown); }

void SetupWizardController::focus(WizardField field)
{
    // Switches to the first tab before focusing a details field, since a control on a hidden tab
    // cannot take focus.
    if (onDetailsTab(field)) {
        if (auto* tabs = m_window.findChild<QTabWidget*>("SSTab1"))
            tabs->setCurrentIndex(0);
    }
    if (auto* w = m_window.findChild<QWidget*>(fieldName(field)))
        w->setFocus();
}

void SetupWizardController::clear(WizardField field)
{
    // Only line edits are cleared. A field of another type, or one that cannot be found, is left
    // as it is.
    if (auto* box = m_window.findChild<QLineEdit*>(fieldName(field)))
        box->clear();
}

void SetupWizardController::saveFirstProperty()
{
    // The details are saved first. Then the payment-due box is filled and the Rental tab saves it.
    clickButton(m_window, "cmdSAVE1");
    if (auto* due = m_window.findChild<QLineEdit*>("txtDueDate"))
        due->setText(kWizardPaymentDue);
    if (auto* rental = m_window.findChild<RentalTab*>())
        rental->save();
}

void SetupWizardController::saveDetails() { clickButton(m_window, "cmdSAVE1"); }

void SetupWizardController::saveCharges()
{
    if (auto* tab = m_window.findChild<ChargesTab*>())
        tab->save();
}

void SetupWizardController::reopen() { m_window.reload(); }

bool SetupWizardController::eventFilter(QObject* watched, QEvent* event)
{
    // Only the first showing of the tenant screen while its part is armed starts the part. Showing
    // it again while one is open is ignored.
    if (event->type() == QEvent::Show && watched->objectName() == "TenantFrm" &&
        m_state.tenantWizard && !m_tenantScreen) {
        if (auto* screen = qobject_cast<QWidget*>(watched))
            tenantScreenOpened(*screen);
    } else if (event->type() == QEvent::Hide && m_tenantScreen && watched == m_tenantScreen) {
        tenantScreenClosed();
    }
    // Events are never consumed: each one still reaches its target.
    return QObject::eventFilter(watched, event);
}

void SetupWizardController::tenantScreenOpened(QWidget& screen)
{
    m_tenantScreen = &screen;
    // The tenant counter restarts at 0, so the call to tenantNext at the end shows step 1.
    m_state.tenantStep = 0;
    auto* frame = new WizardFrame("c", &screen);
    m_tenantFrame = frame;
    frame->cancelButton()->hide();
    if (auto* layout = qobject_cast<QVBoxLayout*>(screen.layout()))
        layout->insertWidget(0, frame);
    connect(frame->nextButton(), &QPushButton::clicked, this, [this] { tenantNext(); });
    // Cancelling the tenant part clears both flags before rejecting the dialog, so the Hide that
    // follows does not resume the main wizard.
    connect(frame->cancelButton(), &QPushButton::clicked, this, [this] {
        m_state.active = false;
        m_state.tenantWizard = false;
        if (auto* dialog = qobject_cast<QDialog*>(m_tenantScreen.data()))
            dialog->reject();
    });
    frame->show();
    tenantNext();
}

void SetupWizardController::tenantNext()
{
    if (!m_tenantScreen || !m_tenantFrame)
        return;
    // The step is raised before its text is looked up. Past step 7 the text is empty, and nothing
    // more happens.
    const int step = ++m_state.tenantStep;
    const std::string text = tenantWizardText(step);
    if (text.empty())
        return;
    if (step == 1) {
        // A new tenant after the ones on file: tenant 1 is never written over.
        wizard().tenantPartStarted();
        // The tenant count is recorded before the new-tenant button is pressed, so the tenant
        // about to be entered is the first one counted after it.
        clickButton(*m_tenantScreen, "Command2");
    } else if (const char* name = tenantFieldName(step)) {
        if (auto* w = m_tenantScreen->findChild<QWidget*>(name))
            w->setFocus();
    } else if (step == 7) {
        // At step 7 Next is hidden and the part is disarmed, so reopening the tenant screen does
        // not start the tenant steps again.
        m_tenantFrame->nextButton()->hide();
        m_state.tenantWizard = false;
    }
    m_tenantFrame->setText(QString::fromStdString(text));
}

void SetupWizardController::tenantScreenClosed()
{
    m_tenantScreen = nullptr;
    m_tenantFrame = nullptr;
    // Clears the pointers before resuming, so the link step runs without any tenant screen
    // attached.
    m_state.tenantWizard = false;
    // Back on the main window: the wizard goes on at the link step.
    if (m_state.active)
        wizard().resume(*this);
}

bool setupWizardShown(const QWidget& window)
{
    // While the charges frame leads, the main frame is hidden: the wizard still runs.
    const auto* controller = window.findChild<const SetupWizardController*>("SetupWizard");
    return controller && controller->state().running;
}

void startSetupWizard(ScreenContext& context)
{
    auto* window = qobject_cast<PropertyEditFrm*>(context.parent);
    if (!window)
        return;
    // An existing controller is reused, so its state carries over. start then resets that state.
    auto* controller = window->findChild<SetupWizardController*>("SetupWizard");
    if (!controller)
        controller = new SetupWizardController(*window, context);
    controller->start();
}

}  // namespace rw
