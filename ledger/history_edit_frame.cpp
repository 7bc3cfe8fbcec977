/*
 * Builds the group box used to view and change one ledger line. It is a stack whose first page
 * holds the entry fields and whose second is a grey cover, with a title, shown while covered. load
 * fills the fields from a HistoryRecord and clears m_modified, and any later edit by the user sets
 * it again. typedEntry reads the fields back into a copy of a record, checking each amount and
 * cutting each text to its stored width. The frame begins covered, with day-first dates.
 */
#include "ledger/history_edit_frame.h"

#include "ledger/ledger.h"
#include "screens/date_box.h"
#include "screens/screen_helpers.h"
#include "store/numbers.h"
#include "store/text.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace rw {

namespace {

QString amountText(float amount) { return qs(formatMask(amount, "#######.00")); }

QLabel* caption(const char* name, const char* text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

}  // namespace

HistoryEditFrame::HistoryEditFrame(QWidget* parent) : QGroupBox(parent)
{
    setObjectName("PropHistoryEditfrm");
    m_pages = new QStackedWidget(this);
    m_fields = new QWidget(m_pages);
    m_cover = new QLabel(m_pages);
    m_cover->setObjectName("txtHideEditHistory");
    m_cover->setAutoFillBackground(true);
    // The #txtHideEditHistory selector limits the grey background to this one label.
    m_cover->setStyleSheet("QLabel#txtHideEditHistory { background-color: #b0b0b0; }");
    m_pages->addWidget(m_fields);
    m_pages->addWidget(m_cover);

    m_propId = field("txtPropId", HistoryRecord::kPropertyCode.maxLength());
    m_tenantId = field("txtTenantId", HistoryRecord::kTenantCode.maxLength());
    m_date = new DateBox(m_fields);
    m_date->setObjectName("DTPicker1");
    // Any change of the date marks the frame modified; load clears the mark after setting its own
    // date.
    connect(m_date, &DateBox::dateChanged, this, [this] { m_modified = true; });
    m_description = field("txtDescription", HistoryRecord::kDescription.maxLength());
    // The three amount boxes accept up to 20 characters; what is typed is checked only in
    // typedEntry.
    m_charges = field("txtPermCharges", 20);
    m_tax = field("txtTax", 20);
    m_receipts = field("txtReceipts", 20);
    m_ref = field("txtRef", HistoryRecord::kReference.maxLength());
    m_lblPropId = caption("lblPropId", "Property ID", m_fields);
    m_lblTenantId = caption("lblTenantId", "Tenant ID", m_fields);
    m_lblTax = caption("lblTax", "Tax", m_fields);

    m_save = namedButton(m_fields, "cmdSave", "&Save");
    m_cancel = namedButton(m_fields, "cmdCancel", "&Cancel");
    m_delete = namedButton(m_fields, "cmdDelete", "&Delete");

    auto* grid = new QGridLayout(m_fields);
    // Each call lays out one grid row: a caption and its box in columns 0 and 1, and, when a
    // second pair is given, in columns 2 and 3. Each caption becomes the buddy of its box.
    const auto row = [grid](int r, QLabel* label, QWidget* box, QLabel* label2, QWidget* box2) {
        label->setBuddy(box);
        grid->addWidget(label, r, 0);
        grid->addWidget(box, r, 1);
        if (label2) {
            label2->setBuddy(box2);
            grid->addWidget(label2, r, 2);
            grid->addWidget(box2, r, 3);
        }
    };
    row(0, m_lblPropId, m_propId, m_lblTenantId, m_tenantId);
    row(1, caption("lblDate", "Date", m_fields), m_date, caption("lblRef", "Reference", m_fields),
        m_ref);
    grid->addWidget(caption("lblDescription", "Description", m_fields), 2, 0);
    // The description spans columns 1 to 3, taking the rest of its row.
    grid->addWidget(m_description, 2, 1, 1, 3);
    row(3, caption("lblCharges", "Charges", m_fields), m_charges, m_lblTax, m_tax);
    row(4, caption("lblReceipts", "Receipts", m_fields), m_receipts, nullptr, nullptr);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_save);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_delete);
    grid->addLayout(buttons, 5, 0, 1, 4);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    // Keyboard order: the fields as they read, then the buttons.
    QWidget::setTabOrder(m_propId, m_tenantId);
    QWidget::setTabOrder(m_tenantId, m_date);
    QWidget::setTabOrder(m_date, m_ref);
    QWidget::setTabOrder(m_ref, m_description);
    QWidget::setTabOrder(m_description, m_charges);
    QWidget::setTabOrder(m_charges, m_tax);
    QWidget::setTabOrder(m_tax, m_receipts);
    QWidget::setTabOrder(m_receipts, m_save);
    QWidget::setTabOrder(m_save, m_cancel);
    QWidget::setTabOrder(m_cancel, m_delete);
    setDateOrder(DateOrder::DayFirst);
    // Covering last leaves the frame disabled and titled from the start, before any line is
    // loaded.
    setCovered(true);
}

QLineEdit* HistoryEditFrame::field(const char* name, int maxLength)
{
    auto* box = new QLineEdit(m_fields);
    box->setObjectName(name);
    box->setMaxLength(maxLength);
    // textEdited fires only for the user's typing, not for setText, so load's own filling does not
    // mark the frame modified.
    connect(box, &QLineEdit::textEdited, this, [this] { m_modified = true; });
    return box;
}

void HistoryEditFrame::setWords(const std::string& propertyWord, const std::string& tenantWord,
                                const std::string& taxName)
{
    m_lblPropId->setText(qs(propertyWord + " ID"));
    m_lblTenantId->setText(qs(tenantWord + " ID"));
    m_lblTax->setText(qs(taxName));
    // An empty tax name leaves the caption empty, but error messages still call the field "Tax".
    m_taxName = taxName.empty() ? "Tax" : taxName;
}

void HistoryEditFrame::setDateOrder(DateOrder order)
{
    m_date->setDisplayFormat(order == DateOrder::DayFirst ? "dd/MM/yyyy" : "MM/dd/yyyy");
}

void HistoryEditFrame::setCovered(bool covered)
{
    // The fields page is disabled as well as hidden, which keeps its boxes from taking focus while
    // covered.
    m_pages->setCurrentWidget(covered ? static_cast<QWidget*>(m_cover) : m_fields);
    m_fields->setEnabled(!covered);
    setTitle(covered ? kEditInstruction : "");
}

void HistoryEditFrame::setPrompter(Prompter& prompter) { m_date->setPrompter(prompter); }

bool HistoryEditFrame::covered() const { return m_pages->currentWidget() == m_cover; }

void HistoryEditFrame::load(const HistoryRecord& e, const Date& date)
{
    m_propId->setText(qs(trim(e.PropertyCode)));
    m_tenantId->setText(qs(trim(e.TenantCode)));
    m_date->setDate(QDate(date.year, date.month, date.day));
    m_description->setText(qs(trim(e.Description)));
    // A bill marker's description is what billing looks for: it cannot be changed.
    m_description->setReadOnly(isBillMarker(e));
    m_charges->setText(amountText(e.Charged));
    m_tax->setText(amountText(e.TaxCharged));
    m_receipts->setText(amountText(e.Received));
    const std::string ref = trim(e.Reference);
    // A stored reference of "0" shows as an empty box.
    m_ref->setText(ref == "0" ? QString() : qs(ref));
    // This comes after every field is set, so the date set above cannot leave the frame marked
    // modified.
    m_modified = false;
}

std::optional<HistoryRecord> HistoryEditFrame::typedEntry(const HistoryRecord& base,
                                                          DateOrder order,
                                                          const std::string& systemPattern,
                                                          std::string& error) const
{
    // The record starts as a copy of base, so every field not on the form keeps base's value.
    HistoryRecord e = base;
    const struct {
        QLineEdit* box;
        std::string caption;
        float* into;
    } amounts[] = {{m_charges, "Charges", &e.Charged},
                   {m_tax, m_taxName, &e.TaxCharged},
                   {m_receipts, "Receipts", &e.Received}};
    // The amounts are checked in screen order: charges, tax, receipts. The first one that fails
    // sets `error`, takes the focus and stops the read, so the text fields are not read at all.
    for (const auto& a : amounts) {
        const std::string typed = a.box->text().toStdString();
        const auto amount = typedAmount(typed);
        if (!amount) {
            error = notAnAmountMessage(a.caption, typed);
            a.box->setFocus();
            return std::nullopt;
        }
        // The typed value is rounded to whole cents. The amount is refused when singleKeepsCents
        // rejects those cents for the float field.
        const Cents cents = Cents::rounded(leadingNumber(*amount));
        if (!singleKeepsCents(cents)) {
            error = amountNotKeptMessage(a.caption, trim(typed));
            a.box->setFocus();
            return std::nullopt;
        }
        *a.into = cents.toSingle();
    }
    // Text fields are trimmed and cut to 10, 10, 30 and 16 characters. These cuts, not the boxes'
    // maxLength, bound what is written.
    e.PropertyCode.assign(leftCut(trim(m_propId->text().toStdString()), 10));
    e.TenantCode.assign(leftCut(trim(m_tenantId->text().toStdString()), 10));
    const QDate d = m_date->date();
    // The date is stored in the record's text form for the given order and system pattern, not in
    // the box's display format.
    e.EntryDate.assign(formatDataDate(Date{d.year(), d.month(), d.day()}, order, systemPattern));
    e.Description.assign(leftCut(trim(m_description->text().toStdString()), 30));
    e.Reference.assign(leftCut(trim(m_ref->text().toStdString()), 16));
    return e;
}

QDate HistoryEditFrame::date() const { return m_date->date(); }

bool HistoryEditFrame::takeTypedDate() { return m_date->takeTyped(); }

void HistoryEditFrame::focusFirstField() { m_propId->setFocus(); }

}  // namespace rw
