/*
 * Builds the letterhead panel: five heading boxes laid out from kHeadingBoxes, a hidden
 * business-code box and the panel's own Exit. fill loads headings and code from the form,
 * fillHeadings loads only the headings, and collect writes both back. Focus entering a heading box
 * makes it the only editable one. The panel's Exit hides it and emits exitPressed for the screen
 * to show its tabs again.
 */
#include "settings/manager_info_panel.h"

#include "settings/font_line_edit.h"
#include "store/records.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace rw {

namespace {

struct HeadingBox {
    const char* name;
    const char* label;
    const char* tip;
    int width;  // the settings field's width
};

constexpr std::array<HeadingBox, 5> kHeadingBoxes = {{
    {"LandlordName", "Name", "Enter your Business Name", 40},
    {"LandlordAddr", "Address", nullptr, 60},
    {"LandlordOther1", "Other", "Enter other Heading Info.", 60},
    {"LandlordOther2", "Other", "Enter other Heading Info.", 60},
    {"LandlordOther3", "Other", "Enter other Heading Info.", 60},
}};

}  // namespace

ManagerInfoPanel::ManagerInfoPanel(QWidget* parent) : QGroupBox("Manager Info.", parent)
{
    setObjectName("Frame6");

    auto* note = new QLabel("Enter Headings which will appear on Bills.", this);
    note->setObjectName("lblHeadingsNote");

    auto* grid = new QGridLayout;
    for (std::size_t i = 0; i < kHeadingBoxes.size(); ++i) {
        const HeadingBox& spec = kHeadingBoxes[i];
        auto* box = new FontLineEdit(this);
        box->setObjectName(spec.name);
        // A box takes no more characters than its settings field holds: 40 for the name, 60 for
        // the other lines.
        box->setMaxLength(spec.width);
        // The address line has no tip.
        if (spec.tip)
            box->setToolTip(spec.tip);
        auto* label = new QLabel(spec.label, this);
        label->setBuddy(box);
        const int row = static_cast<int>(i);
        grid->addWidget(label, row, 0, Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(box, row, 1);
        // Capturing the box lets every line share unlockOnly.
        connect(box, &FontLineEdit::focusEntered, this, [this, box] { unlockOnly(box); });
        m_boxes[i] = box;
    }
    grid->setColumnStretch(1, 1);

    // The business code has no place on screen but travels with the letterhead.
    m_code = new QLineEdit(this);
    m_code->setObjectName("txtLL_CODE");
    // The limit comes from the record's own field description.
    m_code->setMaxLength(LandlordRecord::kBusinessCode.maxLength());
    m_code->hide();
    connect(m_code, &QLineEdit::textEdited, this, &ManagerInfoPanel::checkCodeKey);

    auto* exit = new QPushButton("&Exit", this);
    exit->setObjectName("ExitCmd");
    exit->setAutoDefault(false);
    connect(exit, &QPushButton::clicked, this, [this] {
        hide();
        emit exitPressed();
    });

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(exit);

    // The panel's Exit sits under the lines it closes, apart from the screen's own Exit.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(note);
    layout->addSpacing(4);
    layout->addLayout(grid);
    layout->addLayout(bottom);
    layout->addStretch();
}

void ManagerInfoPanel::fill(const ConfigurationForm& form)
{
    fillHeadings(form);
    // Only fill sets the code; openManagerPanel calls fillHeadings alone.
    m_code->setText(QString::fromStdString(form.businessCode));
}

void ManagerInfoPanel::fillHeadings(const ConfigurationForm& form)
{
    for (std::size_t i = 0; i < m_boxes.size(); ++i) {
        m_boxes[i]->setText(QString::fromStdString(form.headingLine[i]));
        m_boxes[i]->setChoice(form.headingFont[i]);
        // The cursor goes to the start so a long line shows from its first character.
        m_boxes[i]->setCursorPosition(0);
    }
}

void ManagerInfoPanel::collect(ConfigurationForm& form) const
{
    for (std::size_t i = 0; i < m_boxes.size(); ++i) {
        form.headingLine[i] = m_boxes[i]->text().toStdString();
        form.headingFont[i] = m_boxes[i]->choice();
    }
    form.businessCode = m_code->text().toStdString();
}

void ManagerInfoPanel::unlockOnly(FontLineEdit* box)
{
    // The Font menu works on one line at a time: only the line being edited is open.
    for (FontLineEdit* each : m_boxes)
        each->setReadOnly(each != box);
}

void ManagerInfoPanel::checkCodeKey(const QString& text)
{
    // An edit that empties the box needs no check.
    if (text.isEmpty())
        return;
    const char16_t last = text.back().unicode();
    // Only the last character is examined; a code below 48 or above 122 beeps and clears the whole
    // box, not just that character.
    if (last < 48 || last > 122) {
        QApplication::beep();
        m_code->clear();
    }
}

}  // namespace rw
