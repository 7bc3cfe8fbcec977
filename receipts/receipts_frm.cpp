/*
 * The receipt entry dialog: pick a property and a date, and the screen shows the tenant, the
 * balance and any late fee, and offers an amount. The chosen property, its tenant, its standing
 * and the late-fee frame are kept in members and refreshed by propertyChosen and displayNewData.
 * offerAmount depends on the late-fee frame that displayNewData set. m_redrawing stops the signal
 * handlers from reacting to changes the code makes itself. m_amountTyped stops a date or fee
 * change from replacing an amount the user typed. enter posts the receipt, printing it first when
 * asked, or only prints it.
 */
#include "receipts/receipts_frm.h"

#include "billing/bill_calc.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "platform/qt_placement.h"
#include "receipts/receipt_preview_frame.h"
#include "screens/date_box.h"
#include "screens/keys.h"
#include "screens/screen_helpers.h"
#include "store/data_files.h"
#include "store/numbers.h"
#include "store/record_file.h"
#include "store/session.h"
#include "store/settings.h"
#include "store/text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace rw {
namespace {

constexpr int kTextBoxLength = 30;

QLabel* label(QWidget* parent, const char* name, const QString& text = {})
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

QLineEdit* box(QWidget* parent, const char* name, const char* toolTip = nullptr)
{
    auto* b = new QLineEdit(parent);
    b->setObjectName(name);
    if (toolTip)
        b->setToolTip(toolTip);
    return b;
}

}  // namespace

ReceiptsFrm::ReceiptsFrm(Session& session, Prompter& prompter, const Clock& clock,
                         ScreenPrinterFactory printers, QWidget* parent)
    : QDialog(parent),
      m_session(session),
      m_prompter(prompter),
      m_clock(clock),
      m_printers(std::move(printers))
{
    setObjectName("ReceiptsFrm");
    setWindowTitle("Receipts");
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    buildControls();
    // Run through guarded, so a failure while loading data is shown through the prompter and the
    // dialog still opens.
    guarded([this] { fillOnOpening(); });
    // 9420 x 7245 twips.
    resizeWithin(*this, sizeHint().expandedTo(QSize(628, 483)));
    centreOnScreen(*this);
}

void ReceiptsFrm::buildControls()
{
    auto* title = label(this, "Label7", "Receipts");
    QFont big = title->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    title->setFont(big);
    m_landlordName = label(this, "LandlordNameLbl");
    QFont bold = m_landlordName->font();
    bold.setBold(true);
    m_landlordName->setFont(bold);

    // Its text is replaced with the settings' property word when the screen opens.
    m_selectCaption = label(this, "Label1", "Select ");
    m_properties = new QComboBox(this);
    m_properties->setObjectName("cboProperty");
    m_properties->setToolTip("Property Id.");
    m_properties->setEditable(false);
    m_properties->setMinimumWidth(140);

    m_date = new DateBox(this);
    m_date->setObjectName("DTPicker1");
    m_date->setPrompter(m_prompter);
    // Shown and typed in the data's order, whatever the system's locale.
    m_date->setDisplayFormat(qs(dataDatePattern(m_session.DateFormat, m_clock.shortDatePattern())));

    m_tenantName = label(this, "Label6");
    m_tenantName->setFont(bold);
    m_propertyName = label(this, "Label3");

    const char* symbolNames[] = {"Label8", "Label11", "Label5"};
    for (int i = 0; i < 3; ++i)
        m_symbols[i] = label(this, symbolNames[i]);
    m_amount = box(this, "RecAmountTxt", "Receipt amount");
    m_amount->setAlignment(Qt::AlignRight);
    m_reference = box(this, "txtReference");
    m_reference->setMaxLength(static_cast<int>(kReferenceStored));  // what the ledger keeps
    m_paidTo = box(this, "PaidToTxt", "Enter the \"Paid to\" Date if desired.");
    m_paidTo->setMaxLength(kTextBoxLength);
    m_balance = box(this, "AccntBalTxt");
    m_balance->setReadOnly(true);
    m_balance->setFocusPolicy(Qt::NoFocus);
    m_balance->setAlignment(Qt::AlignRight);
    // Hidden box that holds the current property code. request, enter and printForm read the code
    // from here rather than from the combo box.
    m_propertyCode = box(this, "txtPropertyCode");
    m_propertyCode->hide();
    m_description = box(this, "txtDescription");
    m_description->setText("Receipt");
    m_description->hide();

    m_lateFee = new QGroupBox("Late Fee", this);
    m_lateFee->setObjectName("LateFeeFrm");
    m_daysLateCaption = label(m_lateFee, "DaysLateLbl");
    m_days = box(m_lateFee, "DaysLateTxt");
    m_days->setMaximumWidth(60);
    m_taxCaption = label(m_lateFee, "lblTax", "Tax %");
    m_tax = box(m_lateFee, "TaxTxt");
    m_tax->setMaximumWidth(60);
    // The third symbol label is moved into the late-fee box to sit beside the fee.
    m_symbols[2]->setParent(m_lateFee);
    m_fee = label(m_lateFee, "Label2");
    m_feeNote = label(m_lateFee, "Label4", "Late Fee will be Charged.");
    auto* fee = new QGridLayout(m_lateFee);
    fee->addWidget(m_daysLateCaption, 0, 0);
    fee->addWidget(m_days, 0, 1);
    fee->addWidget(m_taxCaption, 1, 0);
    fee->addWidget(m_tax, 1, 1);
    auto* feeRow = new QHBoxLayout;
    feeRow->addWidget(m_symbols[2]);
    feeRow->addWidget(m_fee);
    feeRow->addStretch();
    fee->addLayout(feeRow, 2, 0, 1, 2);
    fee->addWidget(m_feeNote, 3, 0, 1, 2);
    m_lateFee->hide();

    m_print = new QCheckBox("Print Receipt/s", this);
    m_print->setObjectName("PrintChk");
    m_post = new QCheckBox("Update Ledger on \"Ok\"", this);
    m_post->setObjectName("PostChk");
    auto* enterButton = namedButton(this, "cmdProcess", "E&nter",
                                    "Click to process Receipt and calculate Balance.");
    auto* cancelButton = namedButton(this, "CancelCmd", "&Cancel");
    auto* exitButton = namedButton(this, "cmdCancel", "&Exit");
    auto* previewButton =
        namedButton(this, "PreviewCmd", "Pre&view", "Show the receipt as it prints.");

    auto* form = new QGridLayout;
    int row = 0;
    form->addWidget(m_selectCaption, row, 0, Qt::AlignRight);
    form->addWidget(m_properties, row, 1);
    form->addWidget(label(this, "lblDate", "  Date"), row, 2, Qt::AlignRight);
    form->addWidget(m_date, row, 3);
    ++row;
    form->addWidget(label(this, "Label9", "Received from "), row, 0, Qt::AlignRight);
    form->addWidget(m_tenantName, row, 1, 1, 3);
    ++row;
    form->addWidget(m_propertyName, row, 1, 1, 3);
    ++row;
    auto* amountRow = new QHBoxLayout;
    amountRow->addWidget(m_symbols[0]);
    amountRow->addWidget(m_amount);
    form->addWidget(label(this, "lblAmount", "Amount "), row, 0, Qt::AlignRight);
    form->addLayout(amountRow, row, 1);
    ++row;
    form->addWidget(label(this, "lblReference", "Reference"), row, 0, Qt::AlignRight);
    form->addWidget(m_reference, row, 1);
    ++row;
    form->addWidget(label(this, "Label12", "Paid to (date)"), row, 0, Qt::AlignRight);
    form->addWidget(m_paidTo, row, 1);
    ++row;
    auto* balanceRow = new QHBoxLayout;
    balanceRow->addWidget(m_symbols[1]);
    balanceRow->addWidget(m_balance);
    form->addWidget(label(this, "Label10", "Account Balance "), row, 0, Qt::AlignRight);
    form->addLayout(balanceRow, row, 1);
    // The late-fee box spans rows 3 to 6 of columns 2 and 3, beside the amount, reference, paid-to
    // and balance rows.
    form->addWidget(m_lateFee, 3, 2, 4, 2, Qt::AlignTop);
    form->setColumnStretch(1, 1);
    form->setColumnStretch(3, 1);

    auto* checks = new QHBoxLayout;
    checks->addWidget(m_print);
    checks->addSpacing(24);
    checks->addWidget(m_post);
    checks->addStretch();

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(previewButton);
    buttons->addStretch();
    buttons->addWidget(enterButton);
    buttons->addWidget(cancelButton);
    buttons->addWidget(exitButton);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->addWidget(title, 0, Qt::AlignHCenter);
    layout->addWidget(m_landlordName, 0, Qt::AlignHCenter);
    layout->addSpacing(10);
    layout->addLayout(form);
    layout->addStretch();
    layout->addLayout(checks);
    layout->addSpacing(6);
    layout->addLayout(buttons);

    // Changes made by code while m_redrawing is set, such as filling the list or offering an
    // amount, do not start a new lookup.
    connect(m_properties, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_redrawing)
            guarded([this] { propertyChosen(); });
    });
    // textChanged fires for both typed and programmatic changes. Each one refreshes the display,
    // which also clears the days and tax boxes.
    connect(m_amount, &QLineEdit::textChanged, this, [this] {
        if (!m_redrawing)
            displayNewData();
    });
    // textEdited fires only for user typing, which marks the amount as the user's own so later
    // offers leave it alone.
    connect(m_amount, &QLineEdit::textEdited, this, [this] { m_amountTyped = true; });
    connect(m_date, &DateBox::dateChanged, this, [this] {
        if (m_redrawing)
            return;
        displayNewData();
        followOffer();
    });
    // Days and tax edits come only from the user. They recompute the fee, then re-offer the amount
    // unless the user typed one.
    connect(m_days, &QLineEdit::textEdited, this, [this] {
        daysChanged();
        followOffer();
    });
    connect(m_tax, &QLineEdit::textEdited, this, [this] {
        taxChanged();
        followOffer();
    });
    connect(enterButton, &QPushButton::clicked, this, [this] { guarded([this] { enter(); }); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { clearEntry(); });
    connect(exitButton, &QPushButton::clicked, this, &QDialog::accept);
    leaveOnEscape(*this, m_prompter, [this] { accept(); });
    connect(previewButton, &QPushButton::clicked, this, [this] { preview(); });
}

void ReceiptsFrm::fillOnOpening()
{
    const Date today = m_clock.today();
    // Suppressed so the date handler does not run before the settings and properties are loaded.
    m_redrawing = true;
    m_date->setDate(QDate(today.year, today.month, today.day));
    m_redrawing = false;
    m_settings = loadSettings(m_session.folder);
    const QString symbol = qs(trim(m_settings.MoneySymbol));
    for (QLabel* s : m_symbols)
        s->setText(symbol);
    m_landlordName->setText(qs(trim(m_settings.HeadingLine1)));
    m_selectCaption->setText(qs("Select " + trim(m_settings.PropertyWord)));
    m_print->setChecked(settingsYes(m_settings.AlwaysPrintReceipts));
    m_post->setChecked(m_session.PostToLedger);

    // hasData needs this count, so it is read before the first property is chosen.
    m_tenantCount = RecordFile(m_session.folder, files::kTenant, TenantRecord::kLength).count();
    std::vector<std::string> codes;
    for (const auto& p : TypedFile<PropertyRecord>(m_session.folder, files::kProperty).readAll()) {
        std::string code = trim(p.PropertyCode);
        if (!code.empty())
            codes.push_back(std::move(code));
    }
    // Sorted with duplicates removed, so the list shows each non-blank code once.
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    // While the combo box fills, each index change is ignored. propertyChosen then runs once for
    // the first code.
    m_redrawing = true;
    for (const auto& c : codes)
        m_properties->addItem(qs(c));
    m_properties->setCurrentIndex(codes.empty() ? -1 : 0);
    m_redrawing = false;
    // With no codes, hasData is false, so displayNewData only clears the boxes and hides the late
    // fee.
    if (codes.empty()) {
        m_properties->setPlaceholderText(qs(std::string(kNoReceiptProperties)));
        displayNewData();
        return;
    }
    propertyChosen();
}

// Needs at least one property in the list and at least one tenant record.
bool ReceiptsFrm::hasData() const { return m_properties->count() > 0 && m_tenantCount > 0; }

void ReceiptsFrm::propertyChosen()
{
    const std::string code = m_properties->currentText().toStdString();
    m_property = findPropertyByCode(m_session.folder, code);
    m_tenant.reset();
    // The tenant is looked up only for a property that was found. The standing is computed from
    // the code either way.
    if (m_property)
        m_tenant = findRightTenant(m_session.folder, m_tenantCount, m_property->TenantCode);
    m_standing = propertyStanding(m_session.folder, code, m_session.DateFormat);
    // This order matters: displayNewData sets the late-fee frame that request, and so offerAmount,
    // reads.
    displayNewData();
    offerAmount();
}

void ReceiptsFrm::offerAmount()
{
    // The fee comes from request, which carries late-fee fields only while the late-fee box is
    // visible.
    const auto fee = m_property ? lateFeeCharge(&*m_property, request()) : std::nullopt;
    // Suppressed so setting the offer does not run displayNewData again and clear the days and tax
    // boxes. The amount then counts as untyped again.
    m_redrawing = true;
    m_amount->setText(qs(offeredAmount(m_standing.balanceCents, fee)));
    m_redrawing = false;
    m_amountTyped = false;
}

void ReceiptsFrm::followOffer()
{
    if (!m_amountTyped && hasData())
        offerAmount();
}

void ReceiptsFrm::displayNewData()
{
    m_tenantName->clear();
    m_propertyName->clear();
    m_days->clear();
    m_tax->clear();
    m_fee->clear();
    // Without data the balance, the hidden code and the late-fee box are cleared, so request sees
    // no code and no fee.
    if (!hasData()) {
        m_balance->clear();
        m_propertyCode->clear();
        m_lateFee->hide();
        return;
    }
    m_propertyCode->setText(m_properties->currentText());
    m_balance->setText(qs(receiptBalanceText(m_standing.balanceCents)));
    m_description->setText("Receipt");
    if (m_property)
        m_propertyName->setText(qs(trim(m_property->PropertyName)));
    if (m_tenant)
        m_tenantName->setText(qs(trim(m_tenant->TenantName)));
    showLateFeeFrame();
}

void ReceiptsFrm::showLateFeeFrame()
{
    // Kept in m_frame, because taxChanged and request use its kind after this.
    m_frame = m_property ? lateFeeFrame(*m_property, m_standing, receiptDate()) : LateFeeFrame{};
    if (m_frame.kind == LateFeeKind::None) {
        m_lateFee->hide();
        return;
    }
    m_daysLateCaption->setText(qs(m_frame.daysLateCaption));
    m_days->setVisible(m_frame.daysBoxShown);
    m_taxCaption->setText(qs(m_frame.taxCaption));
    m_tax->setVisible(m_frame.taxShown);
    showFee(m_frame.fee);
    m_lateFee->show();
}

void ReceiptsFrm::showFee(const std::string& fee)
{
    m_fee->setText(qs(fee));
    // A fee of 0 (not yet due, or charged this month already) is not charged on Enter.
    m_feeNote->setText(lateFeeWillBeCharged(fee) ? "Late Fee will be Charged." : "");
}

void ReceiptsFrm::daysChanged()
{
    // Without a found property, the shown fee stays as it was.
    if (m_property)
        showFee(feeAfterDaysChange(*m_property, m_days->text().toStdString(),
                                   m_tax->text().toStdString()));
}

void ReceiptsFrm::taxChanged()
{
    if (m_property)
        showFee(feeAfterTaxChange(*m_property, m_frame.kind, m_days->text().toStdString(),
                                  m_tax->text().toStdString()));
}

Date ReceiptsFrm::receiptDate() const
{
    const QDate d = m_date->date();
    return Date{d.year(), d.month(), d.day()};
}

std::string ReceiptsFrm::entryDate() const
{
    // The date as the data files write it, in the session's date format.
    return formatDataDate(receiptDate(), m_session.DateFormat, m_clock.shortDatePattern());
}

ReceiptRequest ReceiptsFrm::request() const
{
    ReceiptRequest r;
    r.propertyCode = m_propertyCode->text().toStdString();
    r.date = receiptDate();
    r.amountText = m_amount->text().toStdString();
    r.reference = m_reference->text().toStdString();
    // While the late-fee box is hidden, the fee fields keep their defaults, so the request carries
    // no fee.
    if (!m_lateFee->isHidden()) {
        r.lateFeeKind = m_frame.kind;
        r.shownFee = m_fee->text().toStdString();
        r.daysText = m_days->text().toStdString();
        r.taxText = m_tax->text().toStdString();
    }
    return r;
}

ReceiptForm ReceiptsFrm::currentForm() const
{
    // The balance is the standing before this receipt. enter replaces it when it prints a receipt
    // it is posting.
    return receiptForm(m_settings, m_tenant ? &*m_tenant : nullptr, entryDate(),
                       m_amount->text().toStdString(), m_reference->text().toStdString(),
                       m_paidTo->text().toStdString(), m_standing.balanceCents);
}

void ReceiptsFrm::enter()
{
    // When takeTyped returns false, nothing is posted, printed or remembered.
    if (!m_date->takeTyped())
        return;
    const bool print = m_print->isChecked();
    const bool post = m_post->isChecked();
    ReceiptForm form = currentForm();
    bool posted = false;
    if (post) {
        if (!hasData()) {
            m_prompter.tell(std::string(kNothingToPost));
        } else {
            // Printed whole, with the balance the posting leaves, before anything is posted: a
            // receipt the printer or file would not take is not posted. Cancelling the print
            // is the user's choice and posts it unprinted.
            const std::string code = m_propertyCode->text().toStdString();
            // Handed to postReceipt. It returns true without printing, or true only when printForm
            // did not fail. The printed balance is computed from the entries about to be posted.
            const auto printFirst = [&](const std::vector<HistoryRecord>& entries) {
                if (!print)
                    return true;
                form.balance =
                    receiptBalanceText(balanceAfterCents(m_session.folder, code, entries));
                return printForm(form, true) != Printing::Failed;
            };
            posted =
                postReceipt(m_session, request(), entryDate(), m_prompter, &m_recent, printFirst)
                    .posted;
        }
    }
    // Saved whether or not anything was posted.
    rememberReceiptChoices(m_session, print, post);
    if (posted) {
        // Refreshed from the file itself after posting, along with the property's standing.
        m_session.HistoryCount =
            RecordFile(m_session.folder, files::kHistory, HistoryRecord::kLength).count();
        m_standing = propertyStanding(m_session.folder, m_propertyCode->text().toStdString(),
                                      m_session.DateFormat);
        // Nothing of this receipt stays to be posted again by a second Enter, nor to pass to
        // the next tenant: the new balance is offered.
        m_reference->clear();
        m_paidTo->clear();
        displayNewData();
        offerAmount();
    }
    // A receipt to be posted was printed above, before its posting; one that was refused is
    // never printed.
    if (print && !post)
        printForm(form, false);
    // Done after every Enter, even when displayNewData above has just shown the box again.
    m_lateFee->hide();
    m_days->clear();
    m_tax->clear();
}

ReceiptsFrm::Printing ReceiptsFrm::printForm(const ReceiptForm& form, bool posting)
{
    const std::string title =
        printTitle("Receipt " + trim(m_propertyCode->text().toStdString()), m_clock.today());
    auto printer = m_printers();
    // Cancelling the printer choice counts as not printed, not as a failure.
    if (!printer->chooseOrCancel(this, title))
        return Printing::NotPrinted;
    const auto job = printer->startJob(title);
    const auto opening = job->openOutput();
    // The receipt is drawn only when the output opened. A closing error is checked only after a
    // successful opening.
    if (!opening)
        printReceipt(*job, form);
    const auto why = opening ? opening : job->closeOutput();
    if (why) {
        m_prompter.tell(std::string("The receipt ") + (opening ? "cannot" : "could not") +
                            " be printed: " + *why + (posting ? "; nothing was posted" : ""),
                        Icon::Critical);
        return Printing::Failed;
    }
    // A job that opened and closed without error can still report that it was declined, which
    // counts as not printed.
    return job->declined() ? Printing::NotPrinted : Printing::Printed;
}

void ReceiptsFrm::clearEntry()
{
    // Cleared under m_redrawing, so no refresh runs before the other boxes are cleared.
    m_redrawing = true;
    m_amount->clear();
    m_redrawing = false;
    m_amountTyped = true;  // cleared on purpose: a change of date leaves it blank
    // displayNewData puts the code back from the list whenever hasData is true.
    m_propertyCode->clear();
    m_reference->clear();
    m_days->clear();
    m_tax->clear();
    displayNewData();
}

void ReceiptsFrm::preview()
{
    // Previews with the balance before this receipt, as currentForm builds it.
    ReceiptPreviewDialog dialog(currentForm(), this);
    dialog.exec();
}

void ReceiptsFrm::guarded(const std::function<void()>& work) { showingErrors(m_prompter, work); }

}  // namespace rw
