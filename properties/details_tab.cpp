/*
 * Builds the first property tab and moves a record's fields between its widgets and
 * FirstTabFields. The window fills it through setCodes, show, clearForAdding and the small
 * setters, and reads it back through fields. Each button, and each choice the user makes in the
 * code box, is only passed on as a signal, so the tab itself writes nothing. m_codes mirrors the
 * string list behind the code box so that setCodes can skip refilling it. m_picturePath and
 * m_hasPicture follow the picture on screen, and stored picture paths are resolved against the
 * folder given to setPictureFolder.
 */
#include "properties/details_tab.h"

#include "properties/picture.h"

#include "screens/keys.h"
#include "screens/screen_helpers.h"
#include "store/text.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringListModel>
#include <QVBoxLayout>

namespace rw {

namespace {

// A named line edit that accepts at most width characters.
QLineEdit* box(QWidget* parent, const char* name, int width)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(width);
    return e;
}

// A label with the red star of an essential field.
QLabel* essential(QWidget* parent)
{
    auto* star = new QLabel("<span style='color:#c00000'>*</span>", parent);
    star->setToolTip("Essential");
    return star;
}

// Sends the tenant code box's loss of focus on to the window.
class FocusWatcher : public QObject {
public:
    // The watcher is parented to the box, so it is destroyed with it.
    FocusWatcher(QLineEdit* box, DetailsTab* tab) : QObject(box), m_box(box), m_tab(tab) {}
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // Only the watched box losing focus counts. Its current text is sent even when it has not
        // changed.
        if (o == m_box && e->type() == QEvent::FocusOut)
            emit m_tab->tenantCodeLeft(m_box->text());
        // Returning false passes the event on, so the box still handles its own focus loss.
        return false;
    }

private:
    QLineEdit* m_box;
    DetailsTab* m_tab;
};

}  // namespace

DetailsTab::DetailsTab(QWidget* parent) : QWidget(parent)
{
    setObjectName("DetailsTab");
    m_code = new QComboBox(this);
    m_code->setObjectName("cboPropertyId");
    m_code->setEditable(true);
    // Typing never adds an item, so the list changes only through setCodes.
    m_code->setInsertPolicy(QComboBox::NoInsert);
    // No completion: a new code typed here is kept as typed, not grown into an existing one.
    m_code->setCompleter(nullptr);
    // A plain list of texts: thousands of codes are set in one step, without an item each.
    m_code->setModel(new QStringListModel(m_code));
    // The typed code is limited to the record's code width.
    m_code->lineEdit()->setMaxLength(PropertyRecord::kPropertyCode.maxLength());
    // Sized by the code's width, not by measuring every code on file (slow at thousands).
    m_code->setMinimumContentsLength(PropertyRecord::kPropertyCode.maxLength());
    m_code->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_code->setToolTip("The Property ID can be any code as long as it commences with a letter. "
                       "It is used only for internal sorting.");
    // The tenant code box takes at most 8 characters.
    m_tenantCode = box(this, "txtTenCode_Tab1", 8);
    m_tenantCode->setToolTip(
        "The Tenant Code entered here MUST match the Tenant Code entered in the Tenant Screen.");
    m_tenantCode->installEventFilter(new FocusWatcher(m_tenantCode, this));
    m_tenantName = new QLabel(this);
    m_tenantName->setObjectName("lblTenantName");
    m_name = box(this, "txtDescription", PropertyRecord::kPropertyName.maxLength());
    m_address1 = box(this, "txtADDRESS1", PropertyRecord::kAddress1.maxLength());
    m_address2 = box(this, "txtADDRESS2", PropertyRecord::kAddress2.maxLength());
    m_address3 = box(this, "txtSUBURB", PropertyRecord::kAddress3.maxLength());
    m_description = new QPlainTextEdit(this);
    m_description->setObjectName("TxtPropDescription");
    // The Tab key moves focus instead of inserting a tab character.
    m_description->setTabChangesFocus(true);
    // The description takes the height the tabs beside it leave, not an empty band under it.
    m_description->setMinimumHeight(54);
    m_position = new QLabel(this);
    m_position->setObjectName("txtPAGE_NO");

    m_codeLabel = new QLabel(this);
    m_tenantLabel = new QLabel(this);
    m_nameLabel = new QLabel(this);
    m_address1Label = new QLabel(this);
    m_address2Label = new QLabel(this);
    m_address3Label = new QLabel(this);
    m_descriptionLabel = new QLabel(this);

    m_previous = namedButton(this, "cmdPrevious", "<<");
    m_next = namedButton(this, "cmdNext", ">>");
    auto* add = namedButton(this, "AddPropertyCmd", "+", "Add a New Property");
    auto* del = namedButton(this, "DelPropertyCmd", "-", "Delete this Property");
    m_save = namedButton(this, "cmdSAVE1", "&Save");
    m_cancel = namedButton(this, "CmdCancel", "&Cancel");
    auto* advanced = namedButton(this, "CmdAdvanced", "A&dvanced >>");
    auto* picture = namedButton(this, "CmdInsertPicture", "Insert/Remove &Picture");
    for (auto* b : {m_previous, m_next, add, del})
        b->setFixedWidth(40);

    m_image = new QLabel(this);
    m_image->setObjectName("Image1");
    m_image->setFrameShape(QFrame::Box);
    m_image->setAlignment(Qt::AlignCenter);
    // The frame's fixed size is what showPicture scales images into.
    m_image->setFixedSize(220, 165);

    auto* reminderFrame = new QGroupBox("Reminders", this);
    reminderFrame->setObjectName("fraReminders");
    m_reminders = new QListWidget(reminderFrame);
    m_reminders->setObjectName("ReminderLst");
    (new QVBoxLayout(reminderFrame))->addWidget(m_reminders);

    auto* fields = new QGridLayout;
    int row = 0;
    // Each row puts the label in column 0, a star in column 1 for essential fields only, and the
    // field in column 2. row is captured by reference and moves down one row per call.
    auto addRow = [&](QLabel* label, QWidget* field, bool star) {
        fields->addWidget(label, row, 0);
        if (star)
            fields->addWidget(essential(this), row, 1);
        fields->addWidget(field, row, 2);
        ++row;
    };
    addRow(m_codeLabel, m_code, true);
    // The tenant code and the tenant's name share one cell, and the name takes the spare width.
    auto* tenantRow = new QHBoxLayout;
    tenantRow->addWidget(m_tenantCode);
    tenantRow->addWidget(m_tenantName, 1);
    auto* tenantBox = new QWidget(this);
    tenantBox->setLayout(tenantRow);
    // Zero margins keep the code box in line with the boxes in the other rows.
    tenantRow->setContentsMargins(0, 0, 0, 0);
    addRow(m_tenantLabel, tenantBox, false);
    addRow(m_nameLabel, m_name, true);
    addRow(m_address1Label, m_address1, true);
    addRow(m_address2Label, m_address2, false);
    addRow(m_address3Label, m_address3, true);
    addRow(m_descriptionLabel, m_description, false);
    // row - 1 is the description row, the last one added, so it alone takes spare height.
    fields->setRowStretch(row - 1, 1);
    fields->setAlignment(m_descriptionLabel, Qt::AlignLeft | Qt::AlignTop);
    auto* legend = new QLabel("<span style='color:#c00000'>*</span> Essential", this);
    // The legend goes under the field column, in the row after the description.
    fields->addWidget(legend, row, 2);

    auto* browse = new QHBoxLayout;
    browse->addWidget(m_previous);
    browse->addWidget(m_position);
    browse->addWidget(m_next);
    browse->addStretch();
    browse->addWidget(add);
    browse->addWidget(del);

    auto* right = new QVBoxLayout;
    right->addWidget(m_image);
    right->addWidget(picture);
    right->addWidget(reminderFrame, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_save);
    buttons->addWidget(m_cancel);
    buttons->addStretch();
    buttons->addWidget(advanced);

    auto* left = new QVBoxLayout;
    left->addLayout(fields, 1);
    left->addLayout(browse);
    left->addSpacing(12);
    left->addLayout(buttons);

    auto* layout = new QHBoxLayout(this);
    // The fields and buttons get three parts of the width and the picture column gets two.
    layout->addLayout(left, 3);
    layout->addLayout(right, 2);

    // activated fires only when the user chooses an item, so setCodes selecting a code does not
    // emit codeChosen.
    connect(m_code, qOverload<int>(&QComboBox::activated), this,
            [this](int i) { emit codeChosen(m_code->itemText(i)); });
    connect(m_previous, &QPushButton::clicked, this, &DetailsTab::previousRequested);
    connect(m_next, &QPushButton::clicked, this, &DetailsTab::nextRequested);
    connect(add, &QPushButton::clicked, this, &DetailsTab::addRequested);
    connect(del, &QPushButton::clicked, this, &DetailsTab::deleteRequested);
    connect(m_save, &QPushButton::clicked, this, &DetailsTab::saveRequested);
    connect(m_cancel, &QPushButton::clicked, this, &DetailsTab::cancelRequested);
    connect(advanced, &QPushButton::clicked, this, &DetailsTab::advancedRequested);
    connect(picture, &QPushButton::clicked, this, &DetailsTab::pictureRequested);
    // These captions stay until the window calls setWords with the settings' words.
    setWords("Property", "Tenant");
}

void DetailsTab::setWords(const std::string& propertyWord, const std::string& tenantWord)
{
    const QString word = qs(propertyWord);
    m_codeLabel->setText(word + " Code");
    m_nameLabel->setText(word + " Name");
    m_tenantLabel->setText(qs(tenantWord) + " Code");
    // Only "Property" or "Properties" gives the address captions. Another word, such as "Unit",
    // labels all three address rows "Other" and gives the caption "Unit Description".
    const bool property = propertyWord == "Properties" || propertyWord == "Property";
    m_address1Label->setText(property ? "Address1" : "Other");
    m_address2Label->setText(property ? "Address2" : "Other");
    m_address3Label->setText(property ? "Address 3" : "Other");
    m_descriptionLabel->setText(property ? "Description" : word + " Description");
}

QAbstractItemModel* DetailsTab::codeList() const { return m_code->model(); }

void DetailsTab::setCodes(const std::vector<std::string>& codes, const std::string& select)
{
    // A list of thousands of codes is filled again only when it changed.
    if (codes != m_codes || m_code->count() != static_cast<int>(codes.size())) {
        QStringList items;
        items.reserve(static_cast<qsizetype>(codes.size()));
        for (const auto& c : codes)
            items << qs(c);
        // The model is the QStringListModel set in the constructor. setStringList replaces all
        // rows in one step.
        static_cast<QStringListModel*>(m_code->model())->setStringList(items);
        m_codes = codes;
    }
    // The last code equal to select is chosen, so ["A","B","A"] with select "A" gives index 2. If
    // nothing matches, index 0, the first code, is chosen.
    int index = 0;
    for (std::size_t i = 0; i < m_codes.size(); ++i) {
        if (m_codes[i] == select)
            index = static_cast<int>(i);  // the last entry equal to it
    }
    // With an empty list, the current index and the edit text are left as they were.
    if (m_code->count() > 0) {
        m_code->setCurrentIndex(index);
        m_code->setEditText(m_code->itemText(index));
    }
}

void DetailsTab::show(const FirstTabFields& f, const std::string& tenantName)
{
    // Only the edit text is set; the list's current index is not moved to this code.
    m_code->setEditText(qs(f.code));
    m_tenantCode->setText(qs(f.tenantCode));
    m_tenantName->setText(qs(tenantName));
    m_name->setText(qs(f.name));
    m_address1->setText(qs(f.address1));
    m_address2->setText(qs(f.address2));
    m_address3->setText(qs(f.address3));
    m_description->setPlainText(qs(f.description));
    // The path is stored before the picture is read, so fields returns it even when showPicture
    // cannot read the file.
    m_picturePath = f.picturePath;
    if (f.picturePath.empty())
        clearPicture();
    else
        showPicture(f.picturePath);
}

void DetailsTab::clearForAdding()
{
    m_code->setEditText({});
    m_tenantCode->clear();
    m_tenantName->clear();
    m_name->clear();
    m_address1->clear();
    m_address2->clear();
    m_address3->clear();
    m_description->clear();
    clearPicture();
    // (none)
    typedWorkKept(*this);  // clearing is no typing: leaving asks nothing until the user types
    m_code->setFocus();
}

FirstTabFields DetailsTab::fields() const
{
    FirstTabFields f;
    // For an editable combo this is the line edit's text, so a newly typed code comes back exactly
    // as typed.
    f.code = m_code->currentText().toStdString();
    f.tenantCode = m_tenantCode->text().toStdString();
    f.name = m_name->text().toStdString();
    f.address1 = m_address1->text().toStdString();
    f.address2 = m_address2->text().toStdString();
    f.address3 = m_address3->text().toStdString();
    // The edit accepts any length of text; only what leftCut keeps of it, at most 80, goes into
    // the fields.
    f.description = leftCut(m_description->toPlainText().toStdString(), 80);
    f.picturePath = m_picturePath;
    return f;
}

void DetailsTab::setName(const std::string& name) { m_name->setText(qs(name)); }
void DetailsTab::setTenantName(const std::string& name) { m_tenantName->setText(qs(name)); }
void DetailsTab::setPosition(const std::string& text) { m_position->setText(qs(text)); }

void DetailsTab::setBrowseEnabled(bool previous, bool next)
{
    m_previous->setEnabled(previous);
    m_next->setEnabled(next);
}

void DetailsTab::showPicture(const std::string& path)
{
    // The stored path is resolved against m_pictureFolder. Auto-transform applies any orientation
    // stored in the image file.
    QImageReader reader(qs(picturePathOnDisk(m_pictureFolder, path).string()));
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    // An unreadable file leaves the shown image, m_picturePath and m_hasPicture unchanged.
    if (image.isNull())
        return;
    // The image is scaled to fit inside the frame, keeping its proportions. A 1000x500 image fits
    // a 216x161 area (220x165 minus 4) as 216x108.
    m_image->setPixmap(QPixmap::fromImage(image).scaled(
        m_image->size() - QSize(4, 4), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    m_picturePath = path;
    m_hasPicture = true;
}

void DetailsTab::clearPicture()
{
    m_image->clear();
    m_hasPicture = false;
    m_picturePath.clear();
}

bool DetailsTab::hasPicture() const { return m_hasPicture; }

void DetailsTab::setSorting(bool sorting)
{
    m_save->setEnabled(!sorting);
    m_cancel->setEnabled(!sorting);
    // Next stays enabled only if it already was. setSorting(false) does not enable it again;
    // setBrowseEnabled has to.
    m_next->setEnabled(!sorting && m_next->isEnabled());
}

}  // namespace rw
