/*
 * Builds the Charges tab's widgets and moves data between them and the charge rules. fill reads
 * the record into the boxes through display. save and checkChanged collect the boxes into fields,
 * pass them to the rules, and on success refill the one-time combos and redisplay the stored
 * fields. Each edit of an amount or percent box recomputes the totals through showTotals. m_shown
 * keeps the last displayed fields, so collect can carry over the code and names that no editable
 * box holds. fill, save and checkChanged run their work inside guarded.
 */
#include "properties/charges_tab.h"

#include "properties/descriptions.h"
#include "properties/editing_lock.h"
#include "screens/screen_helpers.h"
#include "screens/typed_text.h"
#include "store/records.h"
#include "store/settings.h"
#include "store/store_error.h"
#include "store/text.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace rw {

namespace {

std::string s(const QString& t) { return t.toStdString(); }

// A right-aligned box as wide as shownChars average characters plus 14 pixels; for example, 10
// gives ten average widths plus 14. A maxLength of 0 keeps QLineEdit's default limit.
QLineEdit* numberBox(QWidget* parent, const QString& name, int maxLength, int shownChars)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    e->setAlignment(Qt::AlignRight);
    e->setFixedWidth(e->fontMetrics().averageCharWidth() * shownChars + 14);
    return e;
}

// Read-only and out of the focus chain, for figures the tab computes rather than the user types.
QLineEdit* lockedBox(QWidget* parent, const QString& name)
{
    auto* e = numberBox(parent, name, 0, 10);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

QLabel* heading(QWidget* parent, const char* text)
{
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

}  // namespace

// Hands the step to showingErrors with this tab's prompter, so errors the step raises are dealt
// with there rather than in each caller.
template <class F>
void ChargesTab::guarded(F&& step)
{
    showingErrors(m_prompter, std::forward<F>(step));
}

ChargesTab::ChargesTab(Session& session, Prompter& prompter, const Clock& /*clock*/,
                       QWidget* parent)
    : QWidget(parent), m_session(session), m_prompter(prompter)
{
    // The code list stays hidden; display selects the shown property's code in it by text.
    m_propertyId = new QComboBox(this);
    m_propertyId->setObjectName("cboPropertyId3");
    m_propertyId->hide();

    m_propertyName = new QLabel(this);
    m_propertyName->setObjectName("lblPropertyName3");
    m_tenantName = new QLabel(this);
    m_tenantName->setObjectName("lblTenantName3");
    QFont bold = m_propertyName->font();
    bold.setBold(true);
    m_propertyName->setFont(bold);
    m_tenantName->setFont(bold);
    auto* names = new QHBoxLayout;
    names->addWidget(new QLabel("Property:", this));
    names->addWidget(m_propertyName);
    names->addSpacing(24);
    names->addWidget(new QLabel("Tenant:", this));
    names->addWidget(m_tenantName);
    names->addStretch();

    // The upgrade right-justifies the list's entries, so they line up only in a fixed pitch.
    QFont fixed = font();
    fixed.setFamily("Courier New");
    fixed.setStyleHint(QFont::TypeWriter);
    fixed.setFixedPitch(true);
    // Both kinds of description box get this width, 34 fixed-pitch characters plus 40 pixels, so
    // the permanent and one-time boxes line up.
    const int descriptionWidth = QFontMetrics(fixed).averageCharWidth() * 34 + 40;
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->addWidget(heading(this, "Permanant Charges"), 0, 0);
    grid->addWidget(heading(this, "Amount"), 0, 2, Qt::AlignRight);
    grid->addWidget(heading(this, "Tax %"), 0, 3, Qt::AlignRight);
    grid->addWidget(heading(this, "Total"), 0, 4, Qt::AlignRight);
    grid->addWidget(heading(this, "One Time Charges"), 4, 0);
    for (std::size_t i = 0; i < kChargeLines; ++i) {
        const int n = static_cast<int>(i) + 1;
        const int row = n <= 3 ? n : n + 1;
        if (i < 3) {
            auto* e = new QLineEdit(this);
            e->setObjectName(QString("txtPERM_CHARGES%1").arg(n));
            e->setMaxLength(30);
            e->setFixedWidth(descriptionWidth);
            m_permanent[i] = e;
            grid->addWidget(e, row, 0);
        } else {
            auto* c = new QComboBox(this);
            c->setObjectName(QString("OneTimeChargeCbox%1").arg(n - 3));
            c->setEditable(true);
            // The one-time boxes take their length limit from the record's description field.
            // NoInsert and a null completer keep typed text out of the entry list.
            c->lineEdit()->setMaxLength(PropertyRecord::kChargeDesc.maxLength());
            c->setInsertPolicy(QComboBox::NoInsert);
            c->setCompleter(nullptr);
            c->setFont(fixed);
            c->setFixedWidth(descriptionWidth);
            m_oneTime[i - 3] = c;
            grid->addWidget(c, row, 0);
        }
        m_amounts[i] = numberBox(this, QString("txtCHARGES%1").arg(n), 0, 10);
        // Percent boxes hold at most 5 characters; amount boxes keep the default limit.
        m_percents[i] = numberBox(this, QString("txtPercent%1").arg(n), 5, 6);
        m_totals[i] = lockedBox(this, QString("txtTOTAL%1").arg(n));
        grid->addWidget(m_amounts[i], row, 2);
        grid->addWidget(m_percents[i], row, 3, Qt::AlignRight);
        grid->addWidget(m_totals[i], row, 4);
        // Only user edits (textEdited) fire this; setText in display does not, so display calls
        // showTotals itself.
        connect(m_amounts[i], &QLineEdit::textEdited, this, &ChargesTab::showTotals);
        connect(m_percents[i], &QLineEdit::textEdited, this, &ChargesTab::showTotals);
    }
    m_moneySymbol = new QLabel(this);
    m_moneySymbol->setObjectName("lblMoneySymbol3");
    m_grossTotal = lockedBox(this, "txtGROSS_TOTAL");
    m_taxTotal = lockedBox(this, "txtTAX_TOTAL");
    m_netTotal = lockedBox(this, "txtNET_TOTAL");
    grid->addWidget(heading(this, "Totals "), 8, 0, Qt::AlignRight);
    grid->addWidget(m_moneySymbol, 8, 1, Qt::AlignRight);
    grid->addWidget(m_grossTotal, 8, 2);
    grid->addWidget(m_taxTotal, 8, 3);
    grid->addWidget(m_netTotal, 8, 4);
    grid->setRowMinimumHeight(4, 28);
    grid->setColumnStretch(5, 1);

    auto* saveButton = new QPushButton("&Update and Save", this);
    saveButton->setObjectName("cmdSAVE3");
    saveButton->setAutoDefault(false);
    auto* cancelButton = new QPushButton("&Cancel", this);
    cancelButton->setObjectName("Command5");
    cancelButton->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(saveButton);
    buttons->addWidget(cancelButton);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(names);
    layout->addSpacing(8);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(buttons);

    connect(saveButton, &QPushButton::clicked, this, &ChargesTab::save);
    // Cancel throws away typed values by reloading the record.
    connect(cancelButton, &QPushButton::clicked, this, &ChargesTab::fill);
}

void ChargesTab::fill()
{
    guarded([&] {
        // The combos are refilled before display, because refilling clears each combo and sets its
        // text to the first entry, which would overwrite the description display sets.
        fillOneTimeCombos();
        m_moneySymbol->setText(qs(trim(loadSettings(m_session.folder).MoneySymbol)));
        // No selected property or a missing record blanks every box through clear.
        if (const auto f = fillThirdTab(m_session, m_prompter))
            display(*f);
        else
            clear();
    });
}

bool ChargesTab::save()
{
    // The editing lock is checked before guarded runs, so a locked record is refused before any
    // box is read.
    if (!editingAllowedOrTell(m_session, m_prompter))
        return false;
    bool saved = false;
    guarded([&] {
        auto f = collect();
        // storable asks about descriptions that would lose characters, and a No stops the save
        // before the record is touched. After a save, f holds the fields refilled from the record.
        saved = storable(f) && saveChargesRecord(m_session, f, m_prompter);
        if (saved) {
            fillOneTimeCombos();
            display(f);
        }
    });
    return saved;
}

ChangeCheckResult ChargesTab::checkChanged()
{
    ChangeCheckResult result;
    guarded([&] {
        auto f = collect();
        // Inside the check, the save is gated by storable on the collected fields, so a No there
        // ends the check as refused, with nothing written.
        result = checkIfThirdTabChanged(m_session, f, m_prompter, [&] { return storable(f); });
        if (result.saved) {
            fillOneTimeCombos();
            display(f);
        }
    });
    return result;
}

void ChargesTab::fillOneTimeCombos()
{
    const auto entries = oneTimeChargeEntries(m_session);
    if (!entries)
        return;  // an empty list leaves the combos as they are
    for (auto* combo : m_oneTime) {
        combo->clear();
        for (const auto& e : *entries)
            combo->addItem(qs(e));
        // Index 0 puts the first entry into each combo's edit text; when fill or save calls this,
        // display then sets the real description.
        combo->setCurrentIndex(0);
    }
}

void ChargesTab::display(const ChargesFields& f)
{
    // m_shown is stored first so that collect, which showTotals calls below, starts from these
    // fields.
    m_shown = f;
    // findText gives -1 for a code not in the list, and setCurrentIndex(-1) leaves the list with
    // no selection.
    m_propertyId->setCurrentIndex(m_propertyId->findText(qs(f.propertyCode)));
    m_propertyName->setText(qs(f.propertyName));
    m_tenantName->setText(qs(f.tenantName));
    for (std::size_t i = 0; i < kChargeLines; ++i) {
        if (i < 3)
            m_permanent[i]->setText(qs(f.descriptions[i]));
        else
            m_oneTime[i - 3]->setEditText(qs(f.descriptions[i]));
        m_amounts[i]->setText(qs(f.amounts[i]));
        m_percents[i]->setText(qs(f.percents[i]));
    }
    showTotals();
}

void ChargesTab::clear() { display(ChargesFields{}); }

ChargesFields ChargesTab::collect() const
{
    // Code, property name and tenant name come from m_shown; only descriptions, amounts and
    // percents are read from the boxes. An editable combo's currentText is its typed text.
    ChargesFields f = m_shown;
    for (std::size_t i = 0; i < kChargeLines; ++i) {
        f.descriptions[i] = i < 3 ? s(m_permanent[i]->text()) : s(m_oneTime[i - 3]->currentText());
        f.amounts[i] = s(m_amounts[i]->text());
        f.percents[i] = s(m_percents[i]->text());
    }
    return f;
}

bool ChargesTab::storable(const ChargesFields& f)
{
    return storableOrAccepted(
        m_prompter, std::vector<std::string>(f.descriptions.begin(), f.descriptions.end()));
}

void ChargesTab::showTotals()
{
    // Totals are figured from the boxes as currently typed, not from the record, so they follow
    // every edit before a save.
    const ChargesTotals t = chargesTotals(collect());
    for (std::size_t i = 0; i < kChargeLines; ++i)
        m_totals[i]->setText(qs(t.lineTotals[i]));
    m_grossTotal->setText(qs(t.amountTotal));
    m_taxTotal->setText(qs(t.taxTotal));
    m_netTotal->setText(qs(t.netTotal));
}

}  // namespace rw
