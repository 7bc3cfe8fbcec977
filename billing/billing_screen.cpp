/*
 * Shows one property's bill at a time in a dialog, recomputed by computeBill from the session's
 * current property number, the ledger index read at opening and the landlord settings. The
 * previous and next buttons and the tenant box change m_session.CurrentPropertyNo and call
 * showBill, which recomputes m_shown; showShown then copies m_shown into the widgets. Print and
 * Update Ledger both work on m_shown, and m_postedHere keeps a property from being posted twice
 * while the screen is open. The constructor saves the main window's CurrentPropertyNo and done
 * puts it back once, and the handlers behind the buttons and the tenant box run through guarded.
 */
#include "billing/billing_screen.h"

#include "billing/billing_run.h"
#include "billing/billing_screen_rules.h"
#include "billing/charge_table_frame.h"
#include "billing/invoice.h"
#include "billing/late_fee_log.h"
#include "billing/late_fee_panel_frame.h"
#include "billing/letterhead_preview_frame.h"
#include "billing/messages.h"
#include "billing/posting.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "platform/qt_placement.h"
#include "screens/date_box.h"
#include "screens/keys.h"
#include "screens/screen_helpers.h"
#include "screens/window_fit.h"
#include "store/dates.h"
#include "store/numbers.h"
#include "store/session.h"
#include "store/settings.h"
#include "store/store_error.h"
#include "store/text.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTime>
#include <QVBoxLayout>

namespace rw {

namespace {

// Both message boxes cut typed text at this many characters.
constexpr int kMessageMax = 100;

QLabel* label(QWidget* parent, const char* name, const QString& text = {})
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

// A centred line edit limited to kMessageMax characters, used for the property message and the
// global message.
QLineEdit* messageBox(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(kMessageMax);
    e->setAlignment(Qt::AlignCenter);
    return e;
}

}  // namespace

// m_now gives the current time in the system's short time format; lateFeeRecalculate puts it on
// each late-fee log line.
BillingScreen::BillingScreen(Session& session, Prompter& prompter, const Clock& clock,
                             ScreenPrinterFactory printers, QWidget* parent)
    : QDialog(parent),
      m_session(session),
      m_prompter(prompter),
      m_clock(clock),
      m_printers(std::move(printers)),
      m_now([] {
          return QTime::currentTime()
              .toString(QLocale::system().timeFormat(QLocale::ShortFormat))
              .toStdString();
      })
{
    setObjectName("BBillsPostfrm");
    setWindowTitle("   Billing Screen  ");
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    m_letterhead = new LetterheadPreviewFrame(this);
    m_table = new ChargeTableFrame(this);
    m_lateFee = new LateFeePanelFrame(this);
    // Starts hidden; showBill shows or hides it for each bill through lateFeePanelFor.
    m_lateFee->hide();
    // Shown for some tenants only: the charge table beside it stays where it is.
    keepRoomWhenHidden(m_lateFee);
    m_apply = new QCheckBox("&Apply Charges", this);
    m_apply->setObjectName("Check1");
    // Starts checked, so the first bill shown has its charges applied (request copies this box
    // into applyCharges).
    m_apply->setChecked(true);
    m_globalMessage = messageBox(this, "txtGlobalMessage");
    m_propertyMessage = messageBox(this, "txtPropertyMessage");
    auto* printButton = namedButton(this, "cmdPrint", "&Print", "Print this Invoice");
    m_post = namedButton(this, "cmdPost", "&Update Ledger", "Post this Invoice to Ledger.");
    auto* exitButton = namedButton(this, "cmdExit", "&Exit");
    // Tab in reading order: the property's message stands above the global one.
    setTabOrder(m_apply, m_propertyMessage);
    setTabOrder(m_propertyMessage, m_globalMessage);
    setTabOrder(m_globalMessage, printButton);

    auto* period = new QHBoxLayout;
    auto* periodHeading = label(this, "lblPeriodCommence");
    auto* periodText = label(this, "lblPeriodCommencing", qs(m_session.PeriodCommencing));
    QFont bold = periodHeading->font();
    bold.setBold(true);
    periodHeading->setFont(bold);
    periodText->setFont(bold);
    period->addStretch();
    period->addWidget(periodHeading);
    period->addWidget(periodText);
    period->addStretch();

    auto* lower = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(m_apply);
    left->addWidget(m_lateFee);
    left->addStretch();
    lower->addLayout(left);
    lower->addWidget(m_table, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(printButton);
    buttons->addWidget(m_post);
    buttons->addWidget(exitButton);

    // The invoice scrolls where the screen is too small for it; Print, Update Ledger and Exit
    // stay in sight under it.
    auto* invoice = new QWidget(this);
    auto* invoiceLayout = new QVBoxLayout(invoice);
    invoiceLayout->setContentsMargins(0, 0, 0, 0);
    invoiceLayout->addWidget(m_letterhead);
    invoiceLayout->addSpacing(8);
    invoiceLayout->addWidget(buildNavigation());
    invoiceLayout->addLayout(period);
    invoiceLayout->addWidget(buildAddressRow());
    invoiceLayout->addSpacing(6);
    invoiceLayout->addLayout(lower, 1);
    invoiceLayout->addSpacing(6);
    invoiceLayout->addWidget(m_propertyMessage);
    invoiceLayout->addWidget(m_globalMessage);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->addWidget(scrollingPart(invoice, this, "invoiceScroll"), 1);
    layout->addSpacing(6);
    layout->addLayout(buttons);

    // Every handler that reads files or computes a bill runs inside guarded; the Apply Charges
    // toggle below does not.
    connect(m_previous, &QPushButton::clicked, this, [this] { guarded([this] { step(-1); }); });
    connect(m_next, &QPushButton::clicked, this, [this] { guarded([this] { step(1); }); });
    connect(m_tenants, &QComboBox::activated, this,
            [this](int i) { guarded([this, i] { tenantChosen(i); }); });
    // Typing in the tenant box refreshes the Update Ledger button against the current property
    // number.
    connect(m_tenants->lineEdit(), &QLineEdit::textEdited, this, [this] { offerPosting(); });
    // Toggling applies or removes the charges on the shown bill in place and redraws without
    // recomputing it.
    connect(m_apply, &QCheckBox::toggled, this, [this](bool on) {
        applyCharges(m_shown.bill, on);
        showShown();
    });
    connect(m_lateFee, &LateFeePanelFrame::recalculate, this,
            [this] { guarded([this] { lateFeeRecalculate(); }); });
    connect(printButton, &QPushButton::clicked, this, [this] { guarded([this] { print(); }); });
    connect(m_post, &QPushButton::clicked, this, [this] { guarded([this] { post(); }); });
    connect(exitButton, &QPushButton::clicked, this, &QDialog::accept);
    leaveOnEscape(*this, m_prompter, [this] { accept(); });

    // Opening: remember the main window's position, count the files, show property 1.
    m_mainPosition = m_session.CurrentPropertyNo;
    m_session.CurrentPropertyNo = 1;
    guarded([this, periodHeading] {
        const BillingScreenFiles counted = billingScreenFiles(m_session);
        m_propertyCount = counted.properties;
        m_tenantCount = counted.tenants;
        // The ledger is read only once here; posting passes &m_ledger to postAndCleanUp, so the
        // posted-this-month check sees this screen's own postings.
        m_ledger = LedgerIndex::read(m_session.folder);
        m_settings = loadSettings(m_session.folder);
        periodHeading->setText(qs(m_settings.PeriodHeading));
        m_letterhead->showSettings(m_settings);
        m_table->setMoneySymbol(qs(trim(m_settings.MoneySymbol)));
        m_table->setTaxName(qs(trim(m_settings.TaxName)));
        m_table->setTaxColumnShown(m_settings.ShowTaxColumn != 0);
        findChild<QLabel*>("lblPropertyCode")->setText(qs(propertyCodeCaption(m_settings)));
        findChild<QLabel*>("lblPropertyAddress")->setText(qs(propertyNameCaption(m_settings)));
        m_codes = counted.tenantCodes;
        for (const auto& code : m_codes)
            m_tenants->addItem(qs(code));
        // With no tenant codes the editable box shows this text; showShown only touches the box
        // when it has items, so the text stays.
        if (m_codes.empty())
            m_tenants->setEditText("No Tenants on file");
        else
            m_tenants->setCurrentIndex(0);
        showBill(false);
    });
    fitToContents(*this, QSize(720, 0));
    centreOnScreen(*this);
}

QWidget* BillingScreen::buildNavigation()
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    m_previous = namedButton(row, "cmdPrevious", "<< ", "Previous Property");
    m_next = namedButton(row, "cmdNext", ">> ", "Next Property");
    m_tenants = new QComboBox(row);
    m_tenants->setObjectName("cboTenants");
    m_tenants->setEditable(true);
    m_tenants->setInsertPolicy(QComboBox::NoInsert);
    m_tenants->setMinimumWidth(140);
    m_date = new DateBox(row);
    m_date->setObjectName("DTPicker1");
    m_date->setPrompter(m_prompter);
    // Shown and typed in the data's order, whatever the system's locale.
    m_date->setDisplayFormat(qs(dataDatePattern(m_session.DateFormat, m_clock.shortDatePattern())));
    const Date today = m_clock.today();
    m_date->setDate(QDate(today.year, today.month, today.day));
    layout->addWidget(m_previous);
    layout->addWidget(m_next);
    layout->addWidget(m_tenants);
    layout->addStretch();
    layout->addWidget(label(row, "lblDate", "Date"));
    layout->addWidget(m_date);
    return row;
}

QWidget* BillingScreen::buildAddressRow()
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 4);

    auto* envelope = new QFrame(row);
    envelope->setFrameShape(QFrame::Box);
    auto* address = new QVBoxLayout(envelope);
    address->setSpacing(1);
    const char* names[] = {"lblTenantName", "lblTenantAddress1", "lblTenantAddress2",
                           "lblTenantSuburb"};
    for (int i = 0; i < 4; ++i) {
        m_addressee[i] = label(envelope, names[i]);
        address->addWidget(m_addressee[i]);
    }
    envelope->setMinimumWidth(280);

    auto* property = new QGridLayout;
    property->addWidget(label(row, "lblPropertyCode", "Property Code "), 0, 0, Qt::AlignRight);
    m_propertyId = label(row, "lblPropertyId");
    property->addWidget(m_propertyId, 0, 1);
    property->addWidget(label(row, "lblPropertyAddress", "Property Address "), 1, 0,
                        Qt::AlignRight);
    m_propertyName = label(row, "lblPropertyDescription");
    property->addWidget(m_propertyName, 1, 1);
    m_propertyAddress1 = label(row, "lblPropertyAddress1");
    property->addWidget(m_propertyAddress1, 2, 1);
    property->setColumnStretch(1, 1);
    property->setRowStretch(3, 1);

    layout->addWidget(envelope);
    layout->addSpacing(24);
    layout->addLayout(property, 1);
    return row;
}

// The chosen date formatted in the session's DateFormat, the text that bills carry and post with.
std::string BillingScreen::billDate() const
{
    const QDate d = m_date->date();
    return formatDataDate(Date{d.year(), d.month(), d.day()}, m_session.DateFormat,
                          m_clock.shortDatePattern());
}

BillRequest BillingScreen::request(bool keepLine7) const
{
    BillRequest r;
    r.folder = m_session.folder;
    r.propertyNo = m_session.CurrentPropertyNo;
    r.tenantCount = m_tenantCount;
    r.ledger = &m_ledger;
    r.billDate = billDate();
    r.globalMessage = readGlobalMessage(m_session.folder);
    if (keepLine7)
        r.keep(m_shown.bill);
    r.applyCharges = m_apply->isChecked();
    return r;
}

// Recomputes m_shown and only then sets the buttons and the late-fee panel, since both depend on
// the new bill and property number.
void BillingScreen::showBill(bool keepLine7)
{
    m_shown = computeBill(request(keepLine7));
    // With 5 properties, Previous is off at property 1 and Next is off at property 5.
    m_previous->setEnabled(m_session.CurrentPropertyNo > 1);
    m_next->setEnabled(m_session.CurrentPropertyNo < m_propertyCount);
    offerPosting();
    // Keep leaves the panel as it already was.
    switch (lateFeePanelFor(m_shown)) {
    case LateFeePanel::Show: m_lateFee->show(); break;
    case LateFeePanel::Hide: m_lateFee->hide(); break;
    case LateFeePanel::Keep: break;
    }
    showShown();
}

void BillingScreen::showShown()
{
    const Bill& b = m_shown.bill;
    for (int i = 0; i < 4; ++i)
        m_addressee[i]->setText(qs(b.Addressee[static_cast<std::size_t>(i)]));
    m_propertyId->setText(qs(b.PropertyCode));
    if (m_tenants->count() > 0) {
        // The tenant box follows the property shown, whichever way it was reached.
        const QSignalBlocker block(m_tenants);
        const int at = m_tenants->findText(qs(b.TenantCode));
        if (at >= 0)
            m_tenants->setCurrentIndex(at);
        else
            m_tenants->setEditText(qs(b.TenantCode));
    }
    m_propertyName->setText(qs(b.PropertyName));
    m_propertyAddress1->setText(qs(b.PropertyAddress1));
    m_table->showBill(b);
    // Every recomputation puts the stored messages back over any edit.
    m_globalMessage->setText(qs(b.GlobalMessage));
    m_propertyMessage->setText(qs(b.PropertyMessage));
}

// Going back from property 1 beeps and warns, while going forward from the last property does
// nothing. The panel is hidden first and its boxes are cleared after the new bill is shown.
void BillingScreen::step(int delta)
{
    m_lateFee->hide();
    if (delta < 0 && m_session.CurrentPropertyNo <= 1) {
        QApplication::beep();
        m_prompter.tell("Beginning of File!", Icon::Warning);
        return;
    }
    if (delta > 0 && m_session.CurrentPropertyNo >= m_propertyCount)
        return;
    m_session.CurrentPropertyNo += delta;
    showBill(false);
    m_lateFee->clearBoxes();
}

// The button stays off for any property posted from this screen, whichever way it was reached
// again.
void BillingScreen::offerPosting()
{
    m_post->setEnabled(!m_postedHere.contains(m_session.CurrentPropertyNo));
}

// Moves to the property that propertyForTenantCode gives for the chosen code, passing it the code
// list and the current number.
void BillingScreen::tenantChosen(int index)
{
    m_session.CurrentPropertyNo = propertyForTenantCode(
        m_codes, m_tenants->itemText(index).toStdString(), m_session.CurrentPropertyNo);
    showBill(false);
    m_lateFee->clearBoxes();
}

void BillingScreen::lateFeeRecalculate()
{
    const std::string typedRate = m_lateFee->taxRate();
    const auto rate = lateFeeTaxRate(typedRate);
    if (!rate) {
        m_prompter.tell(notAnAmountMessage(kLateFeeTaxRateBox, typedRate), Icon::Warning);
        return;
    }
    const auto failure =
        recalculateLateFee(request(true), m_shown, typedNumber(m_lateFee->daysLate()), *rate);
    if (failure) {
        const std::string date = formatDatePattern(m_clock.today(), m_clock.shortDatePattern());
        appendLateFeeLog(m_session.folder,
                         lateFeeLogLine(m_now(), date, failure->number, failure->description));
    }
    showShown();
}

// Warns with invalidChargeMessage's text and returns true when the shown bill has a damaged
// charge.
bool BillingScreen::refusedAsDamaged()
{
    const auto damaged = invalidChargeMessage(m_shown);
    if (damaged)
        m_prompter.tell(*damaged, Icon::Warning);
    return damaged.has_value();
}

// Refuses only a property that exists but has no tenant; a missing property record is not refused
// here.
bool BillingScreen::refusedAsVacant()
{
    if (!m_shown.property || m_shown.bill.TenantFound)
        return false;
    m_prompter.tell(noTenantMessage(m_shown.property->PropertyName), Icon::Warning);
    return true;
}

// Asks only when this property's code already has a bill marker in the month of the chooser's
// date; the default answer is No, and only Yes goes on to post.
bool BillingScreen::confirmedPostingAgain()
{
    const QDate d = m_date->date();
    if (!m_ledger.billMarkedInMonthOf(m_shown.bill.PropertyCode, Date{d.year(), d.month(), d.day()},
                                      m_session.DateFormat))
        return true;
    return m_prompter.ask(kPostedThisMonth, Buttons::YesNo, Icon::Question, kProgramTitle,
                          Answer::No) == Answer::Yes;
}

// takeTyped comes first so that a date still being typed is taken, or the print stops. The printer
// is chosen on the first print only and reused until the screen closes. The settings are reloaded
// from the folder, not taken from m_settings.
void BillingScreen::print()
{
    if (!m_date->takeTyped() || refusedAsVacant() || refusedAsDamaged())
        return;
    const std::string title = printTitle("Invoice " + m_shown.bill.PropertyCode, m_clock.today());
    if (!m_printer) {
        m_printer = m_printers();
        m_printer->choose(this, title);
    }
    // The invoice carries the messages as they stand in the boxes.
    Bill bill = m_shown.bill;
    bill.BillDate = billDate();
    bill.GlobalMessage = m_globalMessage->text().toStdString();
    bill.PropertyMessage = m_propertyMessage->text().toStdString();
    const LandlordRecord settings = loadSettings(m_session.folder);
    if (!printJob(*m_printer, m_prompter, "bill", title, [&](PrintDocument& doc) {
            printInvoice(doc, settings, bill, m_session.PeriodCommencing);
        }))
        return;
    m_prompter.tell("Bill Sent to Printer ");
    m_lateFee->hide();
}

// Checks run in order: the typed date, already posted here, vacant, damaged, then the
// posted-this-month question. This means the question is asked only about a bill that could be
// posted.
void BillingScreen::post()
{
    if (!m_date->takeTyped() || m_postedHere.contains(m_session.CurrentPropertyNo) ||
        refusedAsVacant() || refusedAsDamaged() || !confirmedPostingAgain())
        return;
    // The date in the chooser now, though it changed after the bill was shown.
    m_shown.bill.BillDate = billDate();
    // Set so that postAndCleanUp posts, since batch runs may leave it off.
    m_session.PostToLedger = true;
    // A property counts as posted here only when at least one ledger entry was appended; otherwise
    // Update Ledger stays available for it.
    if (postAndCleanUp(m_session, m_shown, m_session.CurrentPropertyNo, m_clock.today(), &m_ledger,
                       nullptr, keptTailNotice(m_prompter)) > 0)
        m_postedHere.insert(m_session.CurrentPropertyNo);
    offerPosting();
}

// m_restored makes the restore happen once even if done is called again. It releases the printer
// and gives the main window back its property number.
void BillingScreen::done(int result)
{
    if (!m_restored) {
        m_restored = true;
        m_printer.reset();
        m_session.CurrentPropertyNo = m_mainPosition;
    }
    QDialog::done(result);
}

// Hands each action to showingErrors with this screen's prompter.
void BillingScreen::guarded(const std::function<void()>& work) { showingErrors(m_prompter, work); }

}  // namespace rw
