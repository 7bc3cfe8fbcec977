/*
 * The general tab: the bill title with its font, the period heading, the charging unit, the date
 * format, the money symbol and the tax name, two receipt ticks, and a password frame. fill copies
 * a ConfigurationForm into the controls and collect copies them back field by field. The password
 * tick and the change button only pass signals on to the owner, which uses passwordTicked,
 * showChangePasswords and hidePasswordSwitch to read and shape that frame.
 */
#include "settings/config_general_tab.h"

#include "settings/font_line_edit.h"
#include "store/records.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace rw {

namespace {

// Names the box, limits its length and fixes its width to `widthChars` average characters plus 16
// pixels: at 7 pixels a character, 22 characters give 170 pixels.
QLineEdit* shortBox(QLineEdit* box, const char* name, int maxLength, int widthChars)
{
    box->setObjectName(name);
    box->setMaxLength(maxLength);
    box->setFixedWidth(box->fontMetrics().averageCharWidth() * widthChars + 16);
    return box;
}

}  // namespace

ConfigGeneralTab::ConfigGeneralTab(QWidget* parent) : QWidget(parent)
{
    m_billTitle = new FontLineEdit(this);
    m_billTitle->setObjectName("txtBillDesc");
    // The length limit is the one the landlord record sets for the bill title.
    m_billTitle->setMaxLength(LandlordRecord::kBillTitle.maxLength());

    m_periodHeading = shortBox(new QLineEdit(this), "TxtBillingPeriod",
                               LandlordRecord::kPeriodHeading.maxLength(), 22);

    m_chargedBy = new QComboBox(this);
    m_chargedBy->setObjectName("cboPeriods");
    // Editable so that any text can stand in the box; Apply refuses what is not a unit.
    m_chargedBy->setEditable(true);
    // With no insertion and no completer, typed text is never added to the list or completed into
    // a unit, so collect gets exactly what was typed.
    m_chargedBy->setInsertPolicy(QComboBox::NoInsert);
    m_chargedBy->setCompleter(nullptr);
    m_chargedBy->addItems({"Month", "Week", "Day", "Year"});

    m_dateFormat = new QComboBox(this);
    m_dateFormat->setObjectName("DateFormatCbo");
    // Not editable: only these two formats can be chosen.
    m_dateFormat->addItems({kDateFormatDayFirst, kDateFormatMonthFirst});

    m_moneySymbol = shortBox(new QLineEdit(this), "TxtMoneySymbol",
                             LandlordRecord::kMoneySymbol.maxLength(), 6);
    // The tax name holds at most 5 characters, in a box 6 characters wide.
    m_taxName = shortBox(new QLineEdit(this), "TaxDescTxt", 5, 6);

    m_postNow = new QCheckBox("Enter Receipts immediately to Ledger", this);
    m_postNow->setObjectName("PostImmediateChk");
    m_printReceipts = new QCheckBox("Always Print Receipts", this);
    m_printReceipts->setObjectName("PrintReceiptChk");

    m_passwords = new QGroupBox("PassWords", this);
    m_passwords->setObjectName("fraPassWords");
    m_passwordOn = new QCheckBox("Activate Password Protection", m_passwords);
    m_passwordOn->setObjectName("cbPWord");
    m_change = new QPushButton("Set/Change Passwords", m_passwords);
    m_change->setObjectName("ChangeCb");
    m_change->setAutoDefault(false);
    auto* passwordRow = new QHBoxLayout(m_passwords);
    passwordRow->addWidget(m_passwordOn);
    passwordRow->addStretch();
    passwordRow->addWidget(m_change);

    auto* fields = new QFormLayout;
    fields->setLabelAlignment(Qt::AlignRight);
    fields->addRow("Bill Description", m_billTitle);
    fields->addRow("Bill Period Heading.", m_periodHeading);
    fields->addRow("Billing Charged by", m_chargedBy);
    fields->addRow("Date Format", m_dateFormat);
    fields->addRow("Money Symbol", m_moneySymbol);
    fields->addRow("Tax Description", m_taxName);
    // setFixedWidth made the heading box's maximum its fixed width, so the two lists line up with
    // it; this must follow that box's shortBox call.
    m_chargedBy->setFixedWidth(m_periodHeading->maximumWidth());
    m_dateFormat->setFixedWidth(m_periodHeading->maximumWidth());

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addSpacing(6);
    layout->addWidget(m_postNow);
    layout->addWidget(m_printReceipts);
    layout->addSpacing(6);
    layout->addWidget(m_passwords);
    layout->addStretch();

    // clicked, not toggled: only the user's click is passed on, not the setChecked in fill.
    connect(m_passwordOn, &QCheckBox::clicked, this, &ConfigGeneralTab::passwordClicked);
    connect(m_change, &QPushButton::clicked, this, &ConfigGeneralTab::changePasswordsRequested);
}

void ConfigGeneralTab::fill(const ConfigurationForm& form)
{
    m_billTitle->setText(QString::fromStdString(form.billTitle));
    m_billTitle->setChoice(form.billTitleFont, true);
    m_periodHeading->setText(QString::fromStdString(form.periodHeading));
    // No unit matches: the box stays empty.
    m_chargedBy->setCurrentIndex(m_chargedBy->findText(QString::fromStdString(form.chargedBy)));
    // On this non-editable box, a format not in the list leaves the current selection as it was.
    m_dateFormat->setCurrentText(QString::fromStdString(form.dateFormat));
    m_moneySymbol->setText(QString::fromStdString(form.moneySymbol));
    m_taxName->setText(QString::fromStdString(form.taxName));
    m_postNow->setChecked(form.postReceiptsNow);
    m_printReceipts->setChecked(form.alwaysPrintReceipts);
    m_passwordOn->setChecked(form.passwordOn);
}

void ConfigGeneralTab::collect(ConfigurationForm& form) const
{
    form.billTitle = m_billTitle->text().toStdString();
    form.billTitleFont = m_billTitle->choice();
    form.periodHeading = m_periodHeading->text().toStdString();
    // The editable box's current text: whatever stands in it, a unit or not.
    form.chargedBy = m_chargedBy->currentText().toStdString();
    form.dateFormat = m_dateFormat->currentText().toStdString();
    form.moneySymbol = m_moneySymbol->text().toStdString();
    form.taxName = m_taxName->text().toStdString();
    form.postReceiptsNow = m_postNow->isChecked();
    form.alwaysPrintReceipts = m_printReceipts->isChecked();
    form.passwordOn = m_passwordOn->isChecked();
}

bool ConfigGeneralTab::passwordTicked() const { return m_passwordOn->isChecked(); }

// Only the button's visibility changes; it stays enabled.
void ConfigGeneralTab::showChangePasswords(bool visible) { m_change->setVisible(visible); }

void ConfigGeneralTab::hidePasswordSwitch()
{
    // The whole frame goes, but the tick keeps its state, so collect still reports it.
    m_passwordOn->hide();
    m_change->hide();
    m_passwords->hide();
}

}  // namespace rw
