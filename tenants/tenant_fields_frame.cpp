/*
 * Builds the fields area of the tenant screen and moves one tenant's values between it and
 * TenantFields. The constructor creates several parts: editable lists for code and name, line
 * edits limited to each TenantRecord field's width, a comments box, and a framed property panel.
 * These are placed in a caption and field grid above the comments. setLists fills the lists with
 * signals blocked, so only activated, which comes from the user, emits codeChosen or nameChosen
 * for the owning screen to look up. showTenant and clear write every box, and fields reads them
 * back, leaving the user-defined pairs for the caller to add.
 */
#include "tenants/tenant_fields_frame.h"
#include "screens/keys.h"
#include "screens/screen_helpers.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace rw {

namespace {

// Qt's text as the std::string the store's field types hold.
std::string s(const QString& text) { return text.toStdString(); }

// The width is a character limit set on the box itself, so typing stops at the field's length
// instead of being cut later.
QLineEdit* box(QWidget* parent, const char* name, int width)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(width);
    return e;
}

// NoInsert keeps a typed code or name out of the list's entries; the list only ever holds what
// setLists put there.
QComboBox* list(QWidget* parent, const char* name, int width)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    // Completing a typed text to an entry on file would put another tenant's code or name
    // into a new tenant.
    c->setCompleter(nullptr);
    c->lineEdit()->setMaxLength(width);
    return c;
}

// A caption, with the red star of an essential field when `essential` is set.
QLabel* caption(QWidget* parent, const QString& text, bool essential = false)
{
    auto* label =
        new QLabel(essential ? text + " <span style='color:#c00000'>*</span>" : text, parent);
    if (essential)
        label->setToolTip("Essential");
    return label;
}

}  // namespace

TenantFieldsFrame::TenantFieldsFrame(QWidget* parent) : QWidget(parent)
{
    setObjectName("TenantFieldsFrame");
    // The code width comes from kTenantCodeLength, the same length cutTenantCode applies on save;
    // every other width comes from the record's own field definition.
    m_code = list(this, "cboTenantCode", static_cast<int>(kTenantCodeLength));
    m_name = list(this, "cboTenantName", TenantRecord::kTenantName.maxLength());
    m_address1 = box(this, "txtAddr1", TenantRecord::kAddress1.maxLength());
    m_address2 = box(this, "txtAddr2", TenantRecord::kAddress2.maxLength());
    m_suburb = box(this, "txtSub", TenantRecord::kSuburb.maxLength());
    m_postcode = box(this, "txtPOSTCODE", TenantRecord::kPostcode.maxLength());
    m_phone = box(this, "TxtPhone_0", TenantRecord::kPhone.maxLength());
    m_mobile = box(this, "txtMOBILE", TenantRecord::kMobile.maxLength());
    m_contact = box(this, "txtCONTACT", TenantRecord::kContact.maxLength());
    m_contactPhone = box(this, "TxtContactPhone", TenantRecord::kContactPhone.maxLength());
    m_fax = box(this, "TxtFax_1", TenantRecord::kFax.maxLength());
    m_bond = box(this, "txtBOND", TenantRecord::kBond.maxLength());
    m_bond->setToolTip("Amount held for Bond etc.");
    m_comments = new QPlainTextEdit(this);
    m_comments->setObjectName("txtTenantComments");
    // Tab moves focus out of the comments box instead of typing a tab character, so the form can
    // be tabbed through past it.
    m_comments->setTabChangesFocus(true);
    typeTabOnCtrlTab(*m_comments);

    auto* rented = new QGroupBox("Property", this);
    rented->setObjectName("fraRentedProperty");
    m_propertyCode = new QLabel(rented);
    m_propertyCode->setObjectName("lblPropertyId4");
    m_propertyName = new QLabel(rented);
    m_propertyName->setObjectName("Label1_13");
    // Both property labels are framed panels; a minimum height of one text line plus 6 pixels
    // keeps an empty panel, for a tenant who rents nothing, from collapsing.
    for (auto* label : {m_propertyCode, m_propertyName}) {
        label->setFrameShape(QFrame::StyledPanel);
        label->setMinimumHeight(label->fontMetrics().height() + 6);
    }
    auto* rentedLayout = new QGridLayout(rented);
    rentedLayout->addWidget(new QLabel("Code", rented), 0, 0);
    rentedLayout->addWidget(m_propertyCode, 0, 1);
    rentedLayout->addWidget(new QLabel("Name", rented), 1, 0);
    rentedLayout->addWidget(m_propertyName, 1, 1);
    rentedLayout->setColumnStretch(1, 1);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    // A logical column c puts its caption in grid column 2c and its field in 2c+1; for example
    // pair(3, 1, …) puts Phone's caption at (3, 2) and its box at (3, 3).
    auto pair = [&](int row, int column, QLabel* label, QWidget* field) {
        grid->addWidget(label, row, column * 2);
        grid->addWidget(field, row, column * 2 + 1);
    };
    pair(0, 0, caption(this, "Tenant Code", true), m_code);
    pair(1, 0, caption(this, "Tenant Name", true), m_name);
    pair(2, 0, caption(this, "Mail Address 1", true), m_address1);
    pair(3, 0, caption(this, "Mail Address 2"), m_address2);
    pair(4, 0, caption(this, "Address3", true), m_suburb);
    pair(5, 0, caption(this, "Zip Code"), m_postcode);
    // The property panel spans rows 0 to 2 in grid columns 2 and 3, which is why the right-hand
    // fields start at row 3.
    grid->addWidget(rented, 0, 2, 3, 2);
    pair(3, 1, caption(this, "Phone"), m_phone);
    pair(4, 1, caption(this, "Mobile (Cell)"), m_mobile);
    pair(5, 1, caption(this, "Contact"), m_contact);
    pair(6, 1, caption(this, "Contact Phone"), m_contactPhone);
    pair(6, 0, caption(this, "Fax"), m_fax);
    pair(7, 0, caption(this, "Bond/Deposit"), m_bond);
    auto* legend = new QLabel("<span style='color:#c00000'>*</span> Essential", this);
    // The legend sits at row 7 in the right field column, on the same row as Bond/Deposit on the
    // left.
    grid->addWidget(legend, 7, 3, Qt::AlignRight);
    // Spare width goes to the field columns 1 and 3 in the ratio 3:2; the caption columns keep
    // their natural width.
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(3, 2);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(grid);
    layout->addWidget(caption(this, "Comments"));
    // Stretch 1 gives the comments box all the height the grid leaves over.
    layout->addWidget(m_comments, 1);

    // activated is not emitted by setCurrentIndex or setEditText, so filling or showing a tenant
    // never starts a lookup; the item's text is sent, not the edit text.
    connect(m_code, qOverload<int>(&QComboBox::activated), this,
            [this](int i) { emit codeChosen(m_code->itemText(i)); });
    connect(m_name, qOverload<int>(&QComboBox::activated), this,
            [this](int i) { emit nameChosen(m_name->itemText(i)); });
}

void TenantFieldsFrame::setLists(const std::vector<std::string>& codes,
                                 const std::vector<std::string>& names)
{
    // The blockers last to the end of the function, covering both the clears and the first-entry
    // selections below.
    const QSignalBlocker quietCodes(m_code);
    const QSignalBlocker quietNames(m_name);
    m_code->clear();
    for (const auto& c : codes)
        m_code->addItem(qs(c));
    m_name->clear();
    for (const auto& n : names)
        m_name->addItem(qs(n));
    // Selecting entry 0 of an editable list also puts its text in the edit box.
    if (m_code->count() > 0)
        m_code->setCurrentIndex(0);
    if (m_name->count() > 0)
        m_name->setCurrentIndex(0);
}

void TenantFieldsFrame::showTenant(const TenantFields& f, const RentedProperty& rented,
                                   const std::string& comments)
{
    // On an editable list this sets the box's text without changing the selected entry.
    m_code->setEditText(qs(f.code));
    m_name->setEditText(qs(f.name));
    m_address1->setText(qs(f.address1));
    m_address2->setText(qs(f.address2));
    m_suburb->setText(qs(f.suburb));
    m_postcode->setText(qs(f.postcode));
    m_phone->setText(qs(f.phone));
    m_mobile->setText(qs(f.mobile));
    m_contact->setText(qs(f.contact));
    m_contactPhone->setText(qs(f.contactPhone));
    m_fax->setText(qs(f.fax));
    m_bond->setText(qs(f.bond));
    m_propertyCode->setText(qs(rented.code));
    m_propertyName->setText(qs(rented.name));
    m_comments->setPlainText(qs(comments));
}

void TenantFieldsFrame::clear(bool keepCode)
{
    // Read before the blank showTenant call wipes it, so clear(true) can put the typed code back.
    const QString code = m_code->currentText();
    showTenant({}, {}, {});
    if (keepCode)
        m_code->setEditText(code);
}

TenantFields TenantFieldsFrame::fields() const
{
    TenantFields f;
    // currentText of an editable list is the typed text, so a code that is on no list comes back
    // exactly as typed, untrimmed.
    f.code = s(m_code->currentText());
    f.name = s(m_name->currentText());
    f.address1 = s(m_address1->text());
    f.address2 = s(m_address2->text());
    f.suburb = s(m_suburb->text());
    f.postcode = s(m_postcode->text());
    f.phone = s(m_phone->text());
    f.fax = s(m_fax->text());
    f.contact = s(m_contact->text());
    f.contactPhone = s(m_contactPhone->text());
    f.mobile = s(m_mobile->text());
    f.bond = s(m_bond->text());
    f.comments = comments();
    return f;
}

std::string TenantFieldsFrame::comments() const { return s(m_comments->toPlainText()); }

void TenantFieldsFrame::setCode(const std::string& code) { m_code->setEditText(qs(code)); }

void TenantFieldsFrame::setCodeLocked(bool locked)
{
    // Only the typed text is locked; choosing another code from the drop-down still works and is
    // how a different tenant is brought up.
    m_code->lineEdit()->setReadOnly(locked);
    m_code->setToolTip(locked ? QString(kTenantCodeFixed) : QString());
}

void TenantFieldsFrame::focusCode() { m_code->setFocus(); }
void TenantFieldsFrame::focusName() { m_name->setFocus(); }

}  // namespace rw
