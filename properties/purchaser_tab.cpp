/*
 * Builds the Purchaser tab and keeps it in step with session.CurrentPropertyNo. fill() loads the
 * current property, the money symbol and the property-code list, then shows either that property's
 * purchaser or blank boxes. Choosing or typing a code in the list moves the session to that
 * property, emits propertyChosen and shows the purchaser found for the code. save() gathers the
 * boxes into PurchaserFields for savePurchaser, and deletePurchaser() removes the purchaser of
 * m_shownCode and refills the tab. m_shownCode is shared state: showPurchaser, save and fill set
 * it, and only deletePurchaser reads it.
 */
#include "properties/purchaser_tab.h"

#include "properties/editing_lock.h"
#include "properties/purchaser.h"
#include "properties/register.h"
#include "properties/side_records.h"
#include "properties/side_tab_widgets.h"
#include "screens/keys.h"
#include "screens/typed_text.h"
#include "store/session.h"
#include "store/settings.h"
#include "store/text.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace rw {

using namespace sidetab;

namespace {

// An amount box with the money symbol before it.
QWidget* withSymbol(QLabel* symbol, QLineEdit* box, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    // With zero margins the symbol and its box line up with the other rows of the form. The
    // stretch keeps the box at its own width.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(symbol);
    layout->addWidget(box);
    layout->addStretch();
    return row;
}

}  // namespace

PurchaserTab::PurchaserTab(Session& session, Prompter& prompter, QWidget* parent)
    : QWidget(parent), m_session(session), m_prompter(prompter)
{
    setObjectName("PurchaserTab");

    m_propertyName = readOnlyBox(this, "TxtDescription4", 30);
    // Four labels: index 0 stands before the occupational rent, and 1 to 3 stand before the net
    // price, the commission and the selling price.
    for (std::size_t i = 0; i < m_moneySymbols.size(); ++i) {
        m_moneySymbols[i] = new QLabel(this);
        m_moneySymbols[i]->setObjectName(QString("LblMoneySymbol7_%1").arg(i));
    }

    auto* purchaser = new QGroupBox("Purchaser", this);
    purchaser->setObjectName("FrmPurchaser");
    m_codes = new QComboBox(purchaser);
    m_codes->setObjectName("CboPurchasers7");
    // The list is editable but inserts nothing and completes nothing, so typing a code never adds
    // an item. Each keystroke reaches chooseCode through textEdited.
    m_codes->setEditable(true);
    markAsChoice(*m_codes);  // picks the purchaser shown
    m_codes->setInsertPolicy(QComboBox::NoInsert);
    m_codes->setCompleter(nullptr);
    // A code typed here can be no longer than the stored purchaser-code field.
    m_codes->lineEdit()->setMaxLength(PurchaserRecord::kPurchaserCode.maxLength());
    m_codes->setMinimumContentsLength(10);
    m_codes->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_purchaserCode =
        textBox(purchaser, "PropID7", PurchaserRecord::kPurchaserCode.maxLength(), 12);
    m_name =
        textBox(purchaser, "TxtPurchaserName", PurchaserRecord::kPurchaserName.maxLength(), 30);
    m_address1 =
        textBox(purchaser, "TxtPurchaserAddress1", PurchaserRecord::kAddress1.maxLength(), 30);
    m_address2 =
        textBox(purchaser, "TxtPurchaserAddress2", PurchaserRecord::kAddress2.maxLength(), 30);
    m_suburb = textBox(purchaser, "TxtPurchaserSuburb", PurchaserRecord::kSuburb.maxLength(), 20);
    m_contact =
        textBox(purchaser, "TxtPurchaserContact", PurchaserRecord::kContact.maxLength(), 20);
    m_phone = textBox(purchaser, "TxtPurchaserPhone", PurchaserRecord::kPhone.maxLength(), 20);
    m_fax = textBox(purchaser, "TxtPurchaserFax", PurchaserRecord::kFax.maxLength(), 20);
    m_occupancyDate =
        textBox(purchaser, "TxtOccupancyDate", PurchaserRecord::kOccupancyDate.maxLength(), 11);
    m_occupationalRent = textBox(purchaser, "TxtOccupationalRent", 0, 11);
    auto* rows = new QFormLayout(purchaser);
    rows->setLabelAlignment(Qt::AlignRight);
    rows->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    rows->addRow("Property Code", m_codes);
    rows->addRow("Purchaser Code", m_purchaserCode);
    rows->addRow("Name", m_name);
    rows->addRow("Address1", m_address1);
    rows->addRow("Address2", m_address2);
    rows->addRow("Suburb", m_suburb);
    rows->addRow("Contact", m_contact);
    rows->addRow("Phone", m_phone);
    rows->addRow("Fax/E-mail", m_fax);
    rows->addRow("Date of Occupancy", m_occupancyDate);
    rows->addRow("Occupational Rent", withSymbol(m_moneySymbols[0], m_occupationalRent, purchaser));

    m_priceFrame = new QGroupBox("Price", this);
    m_priceFrame->setObjectName("Frame3");
    m_priceBoxes = new QWidget(m_priceFrame);
    m_netPrice = textBox(m_priceBoxes, "TxtNetPrice7", 0, 11);
    m_commission = textBox(m_priceBoxes, "TxtCommission7", 0, 11);
    // The selling price cannot be typed. The two handlers below recompute it whenever the net
    // price or the commission changes.
    m_sellPrice = readOnlyBox(m_priceBoxes, "TxtSellPrice7", 11);
    m_saleDate = textBox(m_priceBoxes, "TxtSaleDate", PurchaserRecord::kSaleDate.maxLength(), 11);
    m_transferDate =
        textBox(m_priceBoxes, "TxtTransferDate", PurchaserRecord::kTransferDate.maxLength(), 11);
    auto* priceRows = new QGridLayout(m_priceBoxes);
    priceRows->setContentsMargins(0, 0, 0, 0);
    const std::array<std::pair<const char*, QLineEdit*>, 5> prices = {
        {{"Net Price", m_netPrice},
         {"Commission", m_commission},
         {"Selling Price", m_sellPrice},
         {"Sale Date", m_saleDate},
         {"Transfer Date", m_transferDate}}};
    for (std::size_t i = 0; i < prices.size(); ++i) {
        const int row = static_cast<int>(i);
        priceRows->addWidget(new QLabel(prices[i].first, m_priceBoxes), row, 0, Qt::AlignRight);
        // Only the first three rows are amounts, so the sale and transfer dates get no symbol.
        if (i < 3)  // the amounts, after the occupational rent's symbol
            priceRows->addWidget(m_moneySymbols[i + 1], row, 1, Qt::AlignRight);
        priceRows->addWidget(prices[i].second, row, 2);
    }
    auto* frameLayout = new QVBoxLayout(m_priceFrame);
    frameLayout->addWidget(m_priceBoxes);
    // The frame keeps its size while its boxes are hidden.
    QSizePolicy keep = m_priceBoxes->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_priceBoxes->setSizePolicy(keep);

    auto* top = new QHBoxLayout;
    top->addWidget(heading(this, "Purchasers Details"));
    top->addStretch();
    top->addWidget(m_propertyName);

    auto* price = new QVBoxLayout;
    price->addWidget(m_priceFrame);
    price->addStretch();
    auto* middle = new QHBoxLayout;
    middle->addWidget(purchaser);
    middle->addLayout(price);
    middle->addStretch();

    const FootButtons foot = footButtons(this, "&Save", "CmdSave7", "CmdCancel7", "CmdBack7");

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle);
    layout->addStretch();
    layout->addLayout(foot.row);

    // activated fires only on a user's pick and textEdited only on typing. Neither fires when
    // fillCodeList sets the list from code.
    connect(m_codes, &QComboBox::activated, this,
            [this](int index) { chooseCode(m_codes->itemText(index)); });
    connect(m_codes->lineEdit(), &QLineEdit::textEdited, this, &PurchaserTab::chooseCode);
    // A change to the net price shows the sum as a plain number, while a change to the commission
    // shows it through the mask. In showFields the commission is set after the net price, so the
    // masked form is the one left on screen.
    connect(m_netPrice, &QLineEdit::textChanged, this, [this] {
        m_sellPrice->setText(qs(purchaserSellingSum(text(m_netPrice), text(m_commission))));
    });
    connect(m_commission, &QLineEdit::textChanged, this, [this] {
        m_sellPrice->setText(qs(purchaserSellingPrice(text(m_netPrice), text(m_commission))));
    });
    connect(foot.save, &QPushButton::clicked, this, &PurchaserTab::save);
    // Cancel refills the tab from the files, dropping anything typed.
    connect(foot.cancel, &QPushButton::clicked, this, &PurchaserTab::fill);
    connect(foot.back, &QPushButton::clicked, this, &PurchaserTab::backRequested);
}

void PurchaserTab::fill()
{
    guarded(m_prompter, [&] {
        const PropertyRecord property = currentProperty(m_session);
        const std::string code = trim(property.PropertyCode);
        const std::string name = trim(property.PropertyName);
        // The symbol is read from the settings on every fill, so a change made on another screen
        // shows the next time the tab is filled.
        const QString symbol = qs(trim(loadSettings(m_session.folder).MoneySymbol));
        for (QLabel* label : m_moneySymbols)
            label->setText(symbol);
        m_propertyName->setText(qs(name));
        fillCodeList(code);
        // Any nonzero Sold counts as sold.
        const bool sold = property.Sold != 0;
        showPriceBoxes(sold);
        if (sold) {
            showPurchaser(code);
        } else {
            // Nothing is looked up; the boxes are cleared so that no other property's
            // purchaser stays on screen to be saved under this code.
            showFields(PurchaserFields{});
            // For an unsold property, the Purchaser Code box is given the property's name.
            m_purchaserCode->setText(qs(name));
            // With no purchaser shown, deletePurchaser has no code and removes nothing.
            m_shownCode.clear();
        }
    });
}

void PurchaserTab::fillCodeList(const std::string& selected)
{
    // Blocking the list's signals keeps clear, addItem and setCurrentIndex from reaching
    // chooseCode while the list is rebuilt.
    const QSignalBlocker block(m_codes);
    m_codes->clear();
    for (const std::string& code : propertyCodes(m_session))
        m_codes->addItem(qs(code));
    // A code missing from the list leaves the index as it is, but setEditText still shows it.
    const int at = m_codes->findText(qs(selected));
    if (at >= 0)
        m_codes->setCurrentIndex(at);
    m_codes->setEditText(qs(selected));
}

void PurchaserTab::showPriceBoxes(bool sold)
{
    // The frame is disabled and its boxes hidden together. The boxes keep their space, so the
    // layout does not shift between sold and unsold properties.
    m_priceFrame->setEnabled(sold);
    m_priceBoxes->setVisible(sold);
}

void PurchaserTab::showPurchaser(const std::string& propertyCode)
{
    const auto found = FindRightPurchaser(m_session.folder, propertyCode);
    // A code with no purchaser shows blank boxes and zero amounts, but m_shownCode is cleared, so
    // Delete then removes nothing.
    showFields(found.value_or(noPurchaser(propertyCode)));
    m_shownCode = found ? trim(propertyCode) : std::string();
}

void PurchaserTab::showFields(const PurchaserFields& f)
{
    m_purchaserCode->setText(qs(f.purchaserCode));
    m_name->setText(qs(f.name));
    m_address1->setText(qs(f.address1));
    m_address2->setText(qs(f.address2));
    m_suburb->setText(qs(f.suburb));
    m_contact->setText(qs(f.contact));
    m_phone->setText(qs(f.phone));
    m_fax->setText(qs(f.fax));
    m_occupancyDate->setText(qs(f.occupancyDate));
    m_occupationalRent->setText(qs(f.occupationalRent));
    m_netPrice->setText(qs(f.netPrice));
    m_commission->setText(qs(f.commission));
    // Shown through the mask even when the commission text did not change.
    m_sellPrice->setText(qs(purchaserSellingPrice(f.netPrice, f.commission)));
    m_saleDate->setText(qs(f.saleDate));
    m_transferDate->setText(qs(f.transferDate));
}

void PurchaserTab::chooseCode(const QString& code)
{
    guarded(m_prompter, [&] {
        const std::string chosen = trim(code.toStdString());
        // Only a code that matches a property moves the session and emits propertyChosen. A
        // partial or unknown code leaves the session and price frame as they were, and only the
        // purchaser boxes change.
        if (const auto recordNo = findPropertyByCode(m_session, chosen)) {
            m_session.CurrentPropertyNo = *recordNo;
            const PropertyRecord property = currentProperty(m_session);
            m_propertyName->setText(qs(trim(property.PropertyName)));
            showPriceBoxes(property.Sold != 0);
            emit propertyChosen(*recordNo);
        }
        showPurchaser(chosen);
    });
}

void PurchaserTab::save()
{
    // The editing lock is checked before anything is read from the boxes.
    if (!editingAllowedOrTell(m_session, m_prompter))
        return;
    PurchaserFields f;
    // The record is saved under the code in the list's text, which the user may have typed, not
    // under m_shownCode.
    f.propertyCode = m_codes->currentText().toStdString();
    f.purchaserCode = text(m_purchaserCode);
    f.name = text(m_name);
    f.address1 = text(m_address1);
    f.address2 = text(m_address2);
    f.suburb = text(m_suburb);
    f.contact = text(m_contact);
    f.phone = text(m_phone);
    f.fax = text(m_fax);
    f.occupancyDate = text(m_occupancyDate);
    f.occupationalRent = text(m_occupationalRent);
    f.netPrice = text(m_netPrice);
    f.commission = text(m_commission);
    f.saleDate = text(m_saleDate);
    f.transferDate = text(m_transferDate);
    // Only the free-text boxes are checked here. The amounts are checked in savePurchaser, and the
    // property code is left to its blank check there.
    if (!storableOrAccepted(
            m_prompter, std::vector<std::string>{f.purchaserCode, f.name, f.address1, f.address2,
                                                 f.suburb, f.contact, f.phone, f.fax,
                                                 f.occupancyDate, f.saleDate, f.transferDate}))
        return;
    guarded(m_prompter, [&] {
        if (!savePurchaser(m_session.folder, f, m_prompter))
            return;
        // The typed work is marked as kept only after savePurchaser succeeds. A refused save
        // leaves the boxes and m_shownCode untouched.
        typedWorkKept(*this);
        m_shownCode = trim(f.propertyCode);
        // The list is rebuilt with the saved code selected, and m_shownCode now names a purchaser
        // that is on file.
        fillCodeList(m_shownCode);
    });
}

void PurchaserTab::deletePurchaser()
{
    if (!editingAllowedOrTell(m_session, m_prompter))
        return;
    guarded(m_prompter, [&] {
        // m_shownCode, not the list's text, picks the record, so a code typed but never shown
        // cannot be deleted.
        const PurchaserDeletion done = DeletePurchaser(m_session.folder, m_shownCode, m_prompter);
        // On No the boxes keep whatever was typed and focus returns to the code list.
        if (!done.confirmed) {
            m_codes->setFocus();
            return;
        }
        // After a Yes the tab is refilled from the files, whether or not a record was found to
        // remove.
        fill();
    });
}

}  // namespace rw
