/*
 * The Qt widget for the Rental Details tab. It builds the boxes, the late-fee frame and the
 * buttons, and moves data between them and the rental_details rules. fill reads the current record
 * through fillSecondTab, and display puts it on screen while keeping a copy in m_shown. collect
 * starts from that copy and lays the typed values over it, so shown-only fields such as the bill
 * message pass through untouched. save and checkChanged check the editing lock and the storable
 * question before saveSecondTab writes, and every store step runs inside guarded.
 */
#include "properties/rental_tab.h"

#include "properties/comments.h"
#include "properties/editing_lock.h"
#include "screens/keys.h"
#include "screens/screen_helpers.h"
#include "screens/typed_text.h"
#include "screens/window_fit.h"
#include "store/dates.h"
#include "store/settings.h"
#include "store/store_error.h"
#include "store/text.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace rw {

namespace {

// Converts a box's text to std::string through toStdString, which yields UTF-8.
std::string s(const QString& t) { return t.toStdString(); }

// A line edit holding at most maxLength characters, fixed at shownChars average character widths
// plus 14 pixels. For example, 11 shown characters at an 8-pixel average give 102 pixels. The
// tooltip is set only when one is given.
QLineEdit* box(QWidget* parent, const char* name, int maxLength, int shownChars,
               const char* tip = nullptr)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(maxLength);
    e->setFixedWidth(e->fontMetrics().averageCharWidth() * shownChars + 14);
    if (tip)
        e->setToolTip(tip);
    return e;
}

}  // namespace

// Runs a store step inside showingErrors with the tab's prompter. A CommentRefused thrown by the
// step is caught inside and told as a warning, and the boxes are left as they are.
template <class F>
void RentalTab::guarded(F&& step)
{
    showingErrors(m_prompter, [&] {
        try {
            step();
        } catch (const CommentRefused& e) {
            // The comment box keeps what was typed, to be corrected and saved again.
            m_prompter.tell(e.what(), Icon::Warning);
        }
    });
}

RentalTab::RentalTab(Session& session, Prompter& prompter, const Clock& clock, QWidget* parent)
    : QWidget(parent), m_session(session), m_prompter(prompter), m_clock(clock)
{
    // Each money-symbol label is numbered by its place in m_moneySymbols: the first is
    // lblMoneySymbol1 and the third lblMoneySymbol3. setMoneySymbol later writes the same symbol
    // into every one of them.
    auto money = [this](QWidget* owner) {
        auto* l = new QLabel(owner);
        l->setObjectName(QString("lblMoneySymbol%1").arg(m_moneySymbols.size() + 1));
        m_moneySymbols.append(l);
        return l;
    };

    m_propertyName = new QLabel(this);
    m_propertyName->setObjectName("lblPropertyName2");
    // The bold font is copied from the label's own font and used for both name labels.
    QFont bold = m_propertyName->font();
    bold.setBold(true);
    m_propertyName->setFont(bold);
    m_tenantName = new QLabel(this);
    m_tenantName->setObjectName("lblTenantName2");
    m_tenantName->setFont(bold);
    auto* names = new QHBoxLayout;
    names->addWidget(new QLabel("Property:", this));
    names->addWidget(m_propertyName);
    names->addSpacing(24);
    names->addWidget(new QLabel("Tenant:", this));
    names->addWidget(m_tenantName);
    names->addStretch();

    // The three date boxes take 10 characters, the same width saveSecondTab keeps with leftCut.
    // The payment-due box takes 17 characters, under the 20 the save keeps.
    m_start = box(this, "txtSTART", 10, 11, "Enter the Occupancy or Lease Start Date.");
    m_end = box(this, "txtEND", 10, 11, "Enter the Occupancy or Lease End Date.");
    m_review = box(this, "txtREVIEW", 10, 11, "Enter Date of Rent Review.");
    m_due = box(this, "txtDueDate", 17, 18);
    // The money boxes leave room for thousands separators: a save stores the number without
    // them (10 and 6 characters) and refuses one that does not fit.
    m_commence = box(this, "txtCommenceRental", 13, 11, "Enter the Rent at Start of Occupency.");
    auto* dates = new QGridLayout;
    dates->addWidget(new QLabel("Lease Start", this), 0, 0);
    dates->addWidget(m_start, 0, 2);
    dates->addWidget(new QLabel("Lease End", this), 1, 0);
    dates->addWidget(m_end, 1, 2);
    dates->addWidget(new QLabel("Rent Review", this), 2, 0);
    dates->addWidget(m_review, 2, 2);
    dates->addWidget(new QLabel("Payment Due", this), 3, 0);
    dates->addWidget(m_due, 3, 2);
    dates->addWidget(new QLabel("Commencing Rent", this), 4, 0);
    dates->addWidget(money(this), 4, 1, Qt::AlignRight);
    dates->addWidget(m_commence, 4, 2);
    dates->setColumnStretch(3, 1);
    dates->setRowStretch(5, 1);

    m_comments = new QPlainTextEdit(this);
    m_comments->setObjectName("txtRentalComments");
    m_comments->setTabChangesFocus(true);
    typeTabOnCtrlTab(*m_comments);
    auto* insertDateButton = namedButton(this, "cmdDate", "&Insert Date");
    auto* commentBox = new QVBoxLayout;
    commentBox->addWidget(new QLabel("Comments", this));
    commentBox->addWidget(m_comments, 1);
    commentBox->addWidget(insertDateButton, 0, Qt::AlignRight);

    auto* top = new QHBoxLayout;
    top->addLayout(dates);
    top->addSpacing(12);
    top->addLayout(commentBox, 1);

    m_message = new QPlainTextEdit(this);
    m_message->setObjectName("txtPropertyMessage");
    m_message->setTabChangesFocus(true);
    m_message->setReadOnly(true);
    // The message box is read-only and sized to three text lines plus 12 pixels. A save never
    // writes this text back; the message is changed only through Change/Write Message.
    m_message->setFixedHeight(m_message->fontMetrics().lineSpacing() * 3 + 12);
    auto* changeMessageButton = namedButton(this, "CmdChangeMessage", "Change/Write &Message");
    auto* messageRow = new QHBoxLayout;
    messageRow->addWidget(m_message, 1);
    messageRow->addWidget(changeMessageButton, 0, Qt::AlignTop);

    m_lateFeeFrame = new QGroupBox("Late Fee", this);
    m_lateFeeFrame->setObjectName("LateFeeFrm");
    m_lateFee = new QCheckBox("I want a Late Fee to Apply.", m_lateFeeFrame);
    m_lateFee->setObjectName("ChkLateFee");
    m_lateFee->setToolTip("Tick Box if you want a late fee to apply to this property.");
    m_lateFeeControls = new QWidget(m_lateFeeFrame);
    // Unticking hides the late-fee boxes in room kept for them: nothing under them moves.
    keepRoomWhenHidden(m_lateFeeControls);
    auto* c = m_lateFeeControls;
    m_byPeriod = new QRadioButton("Charge", c);
    m_byPeriod->setObjectName("OptionGroupCharge1");
    m_byDay = new QRadioButton("Charge", c);
    m_byDay->setObjectName("OptionGroupCharge2");
    // The group is owned by the tab and makes the two Charge buttons exclusive. display turns that
    // off for a moment to clear both.
    auto* forms = new QButtonGroup(this);
    forms->addButton(m_byPeriod);
    forms->addButton(m_byDay);
    m_periodAmount = box(c, "LateFeeAmountTxt", 8, 7, "Amount per period.");
    m_periodDays =
        box(c, "LateFeePeriodTxt", 3, 4, "Number of late days used to calculate late fee.");
    m_dayAmount = box(c, "LateFeeAmount2Txt", 8, 7);
    m_day = new QComboBox(c);
    m_day->setObjectName("LateFeeDateCb");
    // The combo holds exactly the lateFeeDayTexts list, "1st." to "31st.", with "10th." selected
    // at the start.
    for (const auto& day : lateFeeDayTexts())
        m_day->addItem(qs(day));
    m_day->setCurrentText(kDefaultLateFeeDay);
    auto* lateGrid = new QGridLayout(c);
    lateGrid->setContentsMargins(0, 0, 0, 0);
    lateGrid->addWidget(m_byPeriod, 0, 0);
    lateGrid->addWidget(money(c), 0, 2, Qt::AlignRight);
    lateGrid->addWidget(m_periodAmount, 0, 3);
    lateGrid->addWidget(new QLabel("Every", c), 0, 4, Qt::AlignRight);
    lateGrid->addWidget(m_periodDays, 0, 5);
    lateGrid->addWidget(new QLabel("Days Late", c), 0, 6);
    lateGrid->addWidget(new QLabel("or", c), 1, 0, Qt::AlignCenter);
    lateGrid->addWidget(m_byDay, 2, 0);
    lateGrid->addWidget(new QLabel("Amount", c), 2, 1);
    lateGrid->addWidget(money(c), 2, 2, Qt::AlignRight);
    lateGrid->addWidget(m_dayAmount, 2, 3);
    lateGrid->addWidget(new QLabel("if not paid by", c), 2, 4, Qt::AlignRight);
    lateGrid->addWidget(m_day, 2, 5);
    lateGrid->addWidget(new QLabel("of the month.", c), 2, 6);
    lateGrid->setColumnStretch(7, 1);
    auto* frameLayout = new QVBoxLayout(m_lateFeeFrame);
    frameLayout->addWidget(m_lateFee);
    frameLayout->addWidget(m_lateFeeControls);

    m_previous = namedButton(this, "CmdPrevious2", "<<");
    m_next = namedButton(this, "CmdNext2", ">>");
    auto* saveButton = namedButton(this, "CmdSave2", "&Save");
    auto* cancelButton = namedButton(this, "Command2", "&Cancel");
    auto* advancedButton = namedButton(this, "CmdAdvanced2", "A&dvanced >>");
    auto* moreButton = namedButton(this, "CmdMore", "M&ore.......");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_previous);
    buttons->addWidget(m_next);
    buttons->addSpacing(12);
    buttons->addWidget(saveButton);
    buttons->addWidget(cancelButton);
    buttons->addStretch();
    buttons->addWidget(advancedButton);
    buttons->addWidget(moreButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(names);
    layout->addLayout(top, 1);
    layout->addWidget(new QLabel("Special Message to be printed on this Tenants Next Bill.", this));
    layout->addLayout(messageRow);
    layout->addWidget(m_lateFeeFrame);
    layout->addLayout(buttons);

    // clicked fires only on a user's click, not on setChecked. So display never sets off
    // lateFeeClicked or formClicked, and never writes the showing rule.
    connect(m_lateFee, &QCheckBox::clicked, this, &RentalTab::lateFeeClicked);
    connect(m_byPeriod, &QRadioButton::clicked, this, &RentalTab::formClicked);
    connect(m_byDay, &QRadioButton::clicked, this, &RentalTab::formClicked);
    connect(insertDateButton, &QPushButton::clicked, this, &RentalTab::insertDate);
    connect(changeMessageButton, &QPushButton::clicked, this, &RentalTab::changeMessage);
    // The bool that save returns is dropped here; changeMessage is the caller that uses it.
    connect(saveButton, &QPushButton::clicked, this, [this] { save(); });
    // Cancel re-reads the current record, so everything typed since the last fill is thrown away.
    connect(cancelButton, &QPushButton::clicked, this, &RentalTab::fill);
    connect(m_previous, &QPushButton::clicked, this, &RentalTab::previousRequested);
    connect(m_next, &QPushButton::clicked, this, &RentalTab::nextRequested);
    connect(advancedButton, &QPushButton::clicked, this, &RentalTab::advancedRequested);
    connect(moreButton, &QPushButton::clicked, this, &RentalTab::moreRequested);
}

void RentalTab::setDescriptionSource(std::function<std::string()> source)
{
    m_descriptionSource = std::move(source);
}

// Does nothing when there are no properties. The arrow buttons follow the record bounds: record 1
// of 3 disables only <<, and record 3 of 3 disables only >>. When fillSecondTab finds no record,
// the boxes keep what they showed before.
void RentalTab::fill()
{
    if (m_session.PropertyCount <= 0)
        return;
    guarded([&] {
        m_previous->setEnabled(m_session.CurrentPropertyNo > 1);
        m_next->setEnabled(m_session.CurrentPropertyNo < m_session.PropertyCount);
        m_lateFeeFrame->show();
        setMoneySymbol();
        if (const auto f = fillSecondTab(m_session, m_prompter))
            display(*f);
    });
}

// The editing lock is checked before anything is collected, and under the lock nothing is written.
// The comments then go through storableOrAccepted, and saveSecondTab runs only if that passes.
// After a save, display shows what saveSecondTab left: the unsaved form's boxes blanked and the
// comments stripped at the end.
bool RentalTab::save()
{
    if (!editingAllowedOrTell(m_session, m_prompter))
        return false;
    bool saved = false;
    guarded([&] {
        auto f = collect();
        // The description is asked about where it is typed, on the first tab.
        saved = storableOrAccepted(m_prompter, std::vector<std::string>{f.comments}) &&
                saveSecondTab(m_session, f, m_prompter);
        if (saved)
            display(f);
    });
    return saved;
}

// The storable question is passed as mayStore, so it is asked only once the user has answered Yes
// to a difference. A refusal there writes nothing. The boxes are redisplayed only when the result
// reports a save.
ChangeCheckResult RentalTab::checkChanged()
{
    ChangeCheckResult result;
    guarded([&] {
        auto f = collect();
        result = checkIfSecondTabChanged(m_session, f, m_prompter, [&] {
            return storableOrAccepted(m_prompter, std::vector<std::string>{f.comments});
        });
        if (result.saved)
            display(f);
    });
    return result;
}

// The day combo goes back to the default first. The showing rule is written before fill, so fill
// reads the corrected record. Under the editing lock this step is skipped and nothing is written.
void RentalTab::showing()
{
    m_day->setCurrentText(kDefaultLateFeeDay);
    if (m_session.PropertyCount > 0 && !editingLocked(m_session))
        guarded([&] { storeLateFeeShowingRule(m_session); });
    fill();
}

// m_shown is replaced first because collect starts from it. The shown-only fields, such as the
// names and the bill message, reach a save only through this copy.
void RentalTab::display(const RentalDetailsFields& f)
{
    m_shown = f;
    m_propertyName->setText(qs(f.propertyName));
    m_tenantName->setText(qs(f.tenantName));
    m_start->setText(qs(f.leaseStart));
    m_end->setText(qs(f.leaseEnd));
    m_review->setText(qs(f.rentReview));
    m_due->setText(qs(f.paymentDue));
    m_commence->setText(qs(f.commencingRent));
    m_message->setPlainText(qs(f.billMessage));
    m_comments->setPlainText(qs(f.comments));
    m_lateFee->setChecked(f.lateFeeOn);
    // An exclusive group will not let its checked button be unchecked, so exclusivity is switched
    // off while both buttons are cleared.
    if (f.form == LateFeeForm::None) {
        m_byPeriod->group()->setExclusive(false);
        m_byPeriod->setChecked(false);
        m_byDay->setChecked(false);
        m_byPeriod->group()->setExclusive(true);
    } else {
        (f.form == LateFeeForm::ByPeriod ? m_byPeriod : m_byDay)->setChecked(true);
    }
    m_periodAmount->setText(qs(f.periodAmount));
    m_periodDays->setText(qs(f.periodDays));
    m_dayAmount->setText(qs(f.dayAmount));
    // A dayOfMonth that is not in the list, such as the empty one the period form leaves, makes
    // findText return -1. That leaves the combo with nothing selected.
    m_day->setCurrentIndex(m_day->findText(qs(f.dayOfMonth)));
    applyLateFeeView(lateFeeView(f));
}

RentalDetailsFields RentalTab::collect() const
{
    RentalDetailsFields f = m_shown;
    // With no description source, description stays empty and saveSecondTab leaves
    // PropertyDescription in the record as it is.
    f.description = m_descriptionSource ? std::optional(m_descriptionSource()) : std::nullopt;
    f.leaseStart = s(m_start->text());
    f.leaseEnd = s(m_end->text());
    f.rentReview = s(m_review->text());
    f.paymentDue = s(m_due->text());
    f.commencingRent = s(m_commence->text());
    f.lateFeeOn = m_lateFee->isChecked();
    f.form = m_byPeriod->isChecked() ? LateFeeForm::ByPeriod
             : m_byDay->isChecked()  ? LateFeeForm::ByDay
                                     : LateFeeForm::None;
    f.periodAmount = s(m_periodAmount->text());
    f.periodDays = s(m_periodDays->text());
    f.dayAmount = s(m_dayAmount->text());
    f.dayOfMonth = s(m_day->currentText());
    f.comments = s(m_comments->toPlainText());
    return f;
}

void RentalTab::applyLateFeeView(const LateFeeView& v)
{
    m_lateFeeControls->setVisible(v.controlsVisible);
    m_periodAmount->setEnabled(v.periodBoxesEnabled);
    m_periodDays->setEnabled(v.periodBoxesEnabled);
    m_dayAmount->setEnabled(v.dayBoxesEnabled);
    m_day->setEnabled(v.dayBoxesEnabled);
}

void RentalTab::setMoneySymbol()
{
    // The settings are read again on every fill, so a changed money symbol shows the next time the
    // tab is filled. The symbol is trimmed before it is shown.
    const QString symbol = qs(trim(loadSettings(m_session.folder).MoneySymbol));
    for (auto* l : m_moneySymbols)
        l->setText(symbol);
}

// The boxes are rewritten with what lateFeeBoxClicked left: ticking keeps only the selected form's
// boxes, and unticking blanks all four. Unticking also writes the showing rule to the stored
// record unless editing is locked. That rule clears the stored LateFeeOn only when the stored
// amount reads 0 or less, and it brings LateFeeYesNo in step with LateFeeOn.
void RentalTab::lateFeeClicked()
{
    auto f = collect();
    lateFeeBoxClicked(f);
    m_periodAmount->setText(qs(f.periodAmount));
    m_periodDays->setText(qs(f.periodDays));
    m_dayAmount->setText(qs(f.dayAmount));
    m_day->setCurrentIndex(m_day->findText(qs(f.dayOfMonth)));
    applyLateFeeView(lateFeeView(f));
    if (!f.lateFeeOn && !editingLocked(m_session))
        guarded([&] { storeLateFeeShowingRule(m_session); });
}

// Choosing a form only changes which boxes are enabled; nothing is blanked or written.
void RentalTab::formClicked() { applyLateFeeView(lateFeeView(collect())); }

// The date is always appended at the very end of the comments, wherever the cursor was, with no
// space or line break added before it.
void RentalTab::insertDate()
{
    // In the data's order, as every date the program writes.
    const std::string today =
        formatDataDate(m_clock.today(), m_session.DateFormat, m_clock.shortDatePattern());
    m_comments->moveCursor(QTextCursor::End);
    m_comments->insertPlainText(qs(today));
}

void RentalTab::changeMessage()
{
    // The tab is saved first; under the editing lock, or when a box is refused, the message
    // screen stays shut.
    if (save())
        emit changeMessageRequested();
}

}  // namespace rw
