/*
 * Six tick boxes in a "Prohibit Access" frame, each bound through kAccessBoxes to one bool of
 * ConfigurationForm. fill sets the ticks from a form and collect writes them back, both walking
 * the same table, so a box and its flag always share an index.
 */
#include "settings/config_access_tab.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace rw {

namespace {

// `name` is the box's object name, `caption` its text, and `flag` the form member it stands for.
struct AccessBox {
    const char* name;
    const char* caption;
    bool ConfigurationForm::*flag;
};

// The order here is the order on screen; entry i belongs to m_boxes[i], and the count must match
// that array's size of 6.
constexpr std::array<AccessBox, 6> kAccessBoxes = {{
    {"BillingCb", "Billing", &ConfigurationForm::protectBilling},
    {"ReceiptsCb", "Receipts", &ConfigurationForm::protectReceipts},
    {"LedgerCb", "Ledger", &ConfigurationForm::protectLedger},
    {"ExpensesCb", "Expenses", &ConfigurationForm::protectExpenses},
    {"ManagerCb", "Manager", &ConfigurationForm::protectManager},
    {"PropertiesCb", "Editing Functions", &ConfigurationForm::protectEditing},
}};

}  // namespace

ConfigAccessTab::ConfigAccessTab(QWidget* parent) : QWidget(parent)
{
    auto* frame = new QGroupBox("Prohibit Access", this);
    frame->setObjectName("fraProhibitAccess");
    auto* boxes = new QVBoxLayout(frame);
    for (std::size_t i = 0; i < kAccessBoxes.size(); ++i) {
        m_boxes[i] = new QCheckBox(kAccessBoxes[i].caption, frame);
        m_boxes[i]->setObjectName(kAccessBoxes[i].name);
        boxes->addWidget(m_boxes[i]);
    }

    auto* note = new QLabel("Select Items for Password Protection at Level 2", this);
    note->setObjectName("lblAccessNote");
    note->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addWidget(note);
    layout->addStretch();
}

void ConfigAccessTab::fill(const ConfigurationForm& form)
{
    // `form.*flag` reaches the member the pointer names: for the first entry, form.protectBilling.
    for (std::size_t i = 0; i < kAccessBoxes.size(); ++i)
        m_boxes[i]->setChecked(form.*kAccessBoxes[i].flag);
}

void ConfigAccessTab::collect(ConfigurationForm& form) const
{
    for (std::size_t i = 0; i < kAccessBoxes.size(); ++i)
        form.*kAccessBoxes[i].flag = m_boxes[i]->isChecked();
}

}  // namespace rw
