/*
 * Builds the Owner tab and connects it to the owner functions. fill rereads the current property
 * and the money symbol, shows the record through ownerFieldsOf and works out the selling price
 * again. Cancel simply calls fill, so typed changes are dropped. save checks the editing lock
 * first. It then gathers the boxes into OwnerFields, has storableOrAccepted check the texts, and
 * passes the fields to SaveOwnerRecord inside guarded. The price frame shows only while For Sale
 * is ticked, and the selling price follows every change to either price.
 */
#include "properties/owner_tab.h"

#include "properties/editing_lock.h"
#include "properties/owner.h"
#include "properties/side_records.h"
#include "properties/side_tab_widgets.h"
#include "screens/keys.h"
#include "screens/typed_text.h"
#include "store/session.h"
#include "store/settings.h"
#include "store/text.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace rw {

using namespace sidetab;

OwnerTab::OwnerTab(Session& session, Prompter& prompter, QWidget* parent)
    : QWidget(parent), m_session(session), m_prompter(prompter)
{
    setObjectName("OwnerTab");

    m_propertyName = readOnlyBox(this, "txtDescription2", 30);
    m_propertyCode = new QLabel(this);
    m_propertyCode->setObjectName("Label534");

    auto* owner = new QGroupBox("Owner", this);
    owner->setObjectName("FrmOwner");
    m_name = textBox(owner, "TxtOwnerName", PropertyRecord::kOwnerName.maxLength(), 30);
    m_address1 = textBox(owner, "TxtOwnerAddress1", PropertyRecord::kOwnerAddress1.maxLength(), 30);
    m_address2 = textBox(owner, "TxtOwnerAddress2", PropertyRecord::kOwnerAddress2.maxLength(), 30);
    m_suburb = textBox(owner, "TxtOwnerAddress3", PropertyRecord::kOwnerSuburb.maxLength(), 20);
    m_contact = textBox(owner, "TxtOwnerContact", PropertyRecord::kOwnerContact.maxLength(), 20);
    m_phone = textBox(owner, "TxtPhone2", PropertyRecord::kOwnerPhone.maxLength(), 12);
    m_fax = textBox(owner, "TxtFax2", PropertyRecord::kOwnerFax.maxLength(), 12);
    auto* ownerRows = new QFormLayout(owner);
    ownerRows->setLabelAlignment(Qt::AlignRight);
    ownerRows->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    ownerRows->addRow("Name", m_name);
    ownerRows->addRow("Address1", m_address1);
    ownerRows->addRow("Address2", m_address2);
    ownerRows->addRow("Suburb", m_suburb);
    ownerRows->addRow("Contact", m_contact);
    ownerRows->addRow("Phone", m_phone);
    ownerRows->addRow("Fax/E-mail", m_fax);

    m_forSale = new QCheckBox("For Sale", this);
    m_forSale->setObjectName("ChkForSale");
    m_sold = new QCheckBox("Sold", this);
    m_sold->setObjectName("ChkSold");

    m_priceFrame = new QGroupBox("Price", this);
    m_priceFrame->setObjectName("FrmPrice");
    // Room for thousands separators: a save stores the price without them in its 10
    // characters and refuses one that does not fit.
    m_netPrice = textBox(m_priceFrame, "OwnerNetPricetxt", 13, 11);
    // The same 13-character typing limit as the net price, for the same reason.
    m_commission = textBox(m_priceFrame, "OwnerCommissionTxt", 13, 11);
    // This box is never typed into; showSellingPrice writes it.
    m_sellPrice = readOnlyBox(m_priceFrame, "OwnerSellPriceTxt", 11);
    auto* priceRows = new QGridLayout(m_priceFrame);
    const std::array<std::pair<const char*, QLineEdit*>, 3> prices = {
        {{"Net Price", m_netPrice}, {"Commission", m_commission}, {"Selling Price", m_sellPrice}}};
    for (int row = 0; row < 3; ++row) {
        auto* symbol = new QLabel(m_priceFrame);
        symbol->setObjectName(QString("LblMoneySymbol5_%1").arg(row));
        // The three symbol labels are kept so that fill can set the money symbol on each.
        m_moneySymbols[static_cast<std::size_t>(row)] = symbol;
        priceRows->addWidget(new QLabel(prices[row].first, m_priceFrame), row, 0, Qt::AlignRight);
        priceRows->addWidget(symbol, row, 1, Qt::AlignRight);
        priceRows->addWidget(prices[row].second, row, 2);
    }

    auto* top = new QHBoxLayout;
    top->addWidget(heading(this, "Owners Details"));
    top->addStretch();
    top->addWidget(m_propertyName);
    top->addWidget(m_propertyCode);

    auto* flags = new QHBoxLayout;
    flags->addWidget(m_forSale);
    flags->addWidget(m_sold);
    flags->addStretch();
    auto* sale = new QVBoxLayout;
    sale->addLayout(flags);
    sale->addWidget(m_priceFrame);
    sale->addStretch();

    auto* middle = new QHBoxLayout;
    middle->addWidget(owner, 1);
    middle->addLayout(sale);

    const FootButtons foot = footButtons(this, "&Save", "CmdSave5", "CmdCancel5", "CmdBack5");

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle);
    layout->addStretch();
    layout->addLayout(foot.row);

    // The frame keeps its place while hidden, so ticking For Sale does not shift the tab.
    QSizePolicy keep = m_priceFrame->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_priceFrame->setSizePolicy(keep);
    m_priceFrame->setVisible(false);

    // Hiding the frame does not clear the prices, and save still reads and stores them.
    connect(m_forSale, &QCheckBox::toggled, m_priceFrame, &QWidget::setVisible);
    // The selling price is worked out again on each keystroke. For example, a net price of 1000
    // and a commission of 50 give 1050 before masking.
    connect(m_netPrice, &QLineEdit::textChanged, this, &OwnerTab::showSellingPrice);
    connect(m_commission, &QLineEdit::textChanged, this, &OwnerTab::showSellingPrice);
    connect(m_netPrice, &QLineEdit::editingFinished, this, &OwnerTab::showSellingPrice);
    connect(m_commission, &QLineEdit::editingFinished, this, &OwnerTab::showSellingPrice);
    connect(foot.save, &QPushButton::clicked, this, &OwnerTab::save);
    // Cancel reloads the stored record, dropping whatever was typed.
    connect(foot.cancel, &QPushButton::clicked, this, &OwnerTab::fill);
    connect(foot.back, &QPushButton::clicked, this, &OwnerTab::backRequested);
}

void OwnerTab::fill()
{
    guarded(m_prompter, [&] {
        const PropertyRecord property = currentProperty(m_session);
        // The settings are read on each fill, so a changed money symbol shows the next time the
        // tab is filled.
        const std::string symbol = trim(loadSettings(m_session.folder).MoneySymbol);
        const OwnerFields f = ownerFieldsOf(property);
        m_propertyName->setText(qs(trim(property.PropertyName)));
        m_propertyCode->setText(qs(trim(property.PropertyCode)));
        for (QLabel* label : m_moneySymbols)
            label->setText(qs(symbol));
        m_name->setText(qs(f.name));
        m_address1->setText(qs(f.address1));
        m_address2->setText(qs(f.address2));
        m_suburb->setText(qs(f.suburb));
        m_contact->setText(qs(f.contact));
        m_phone->setText(qs(f.phone));
        m_fax->setText(qs(f.fax));
        m_netPrice->setText(qs(f.netPrice));
        m_commission->setText(qs(f.commission));
        m_forSale->setChecked(f.forSale);
        m_sold->setChecked(f.sold);
        // setChecked emits toggled only when the state changes, so the frame's visibility is set
        // here as well.
        m_priceFrame->setVisible(f.forSale);
        // setText emits textChanged only when the text differs, so the selling price is worked out
        // here as well.
        showSellingPrice();
    });
}

void OwnerTab::showSellingPrice()
{
    m_sellPrice->setText(qs(ownerSellingPrice(text(m_netPrice), text(m_commission))));
}

void OwnerTab::save()
{
    // Under the editing lock, the access message has already been shown and nothing is gathered.
    if (!editingAllowedOrTell(m_session, m_prompter))
        return;
    OwnerFields f;
    f.name = text(m_name);
    f.address1 = text(m_address1);
    f.address2 = text(m_address2);
    f.suburb = text(m_suburb);
    f.contact = text(m_contact);
    f.phone = text(m_phone);
    f.fax = text(m_fax);
    f.netPrice = text(m_netPrice);
    f.commission = text(m_commission);
    f.forSale = m_forSale->isChecked();
    f.sold = m_sold->isChecked();
    // Only the seven text fields are checked here; SaveOwnerRecord checks the two prices. A
    // refusal writes nothing.
    if (!storableOrAccepted(m_prompter,
                            std::vector<std::string>{f.name, f.address1, f.address2, f.suburb,
                                                     f.contact, f.phone, f.fax}))
        return;
    guarded(m_prompter, [&] {
        // The typed work is marked as kept only when the record was written, not after a refused
        // price.
        if (SaveOwnerRecord(m_session, f, m_prompter))
            typedWorkKept(*this);
    });
}

}  // namespace rw
