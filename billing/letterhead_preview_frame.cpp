/*
 * Shows the letterhead preview. The constructor stacks four centred heading labels and a title
 * beside a boxed logo note, which starts hidden. showSettings fills these from a landlord record,
 * giving each line its trimmed text and a font built from the record's name, size and italic
 * fields.
 */
#include "billing/letterhead_preview_frame.h"

#include "platform/qt_print_document.h"
#include "settings/configuration.h"
#include "store/records.h"
#include "store/text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace rw {

namespace {

// Points into the LandlordRecord, so the four numbered groups of heading fields can be walked in
// one loop. The pointers are valid only while that record lives, which covers the whole of
// showSettings.
struct Heading {
    const std::string* text;
    const std::string* font;
    float size;
    const std::string* italic;
};

QFont previewFont(const std::string& name, float size, bool italic)
{
    PrintFont f;
    // A blank font name falls back to Arial and a size of zero or less falls back to 10, so a
    // heading saved with size 0 previews at 10 points.
    f.name = trim(name).empty() ? "Arial" : trim(name);
    f.size = size > 0 ? size : 10;
    f.italic = italic;
    return QtPrintDocument::qtFont(f);
}

}  // namespace

LetterheadPreviewFrame::LetterheadPreviewFrame(QWidget* parent) : QFrame(parent)
{
    setObjectName("LetterheadPreview");
    auto* heading = new QVBoxLayout;
    heading->setSpacing(0);
    const char* names[] = {"lblManagerName", "lblManagerAddress1", "lblManagerAddress2",
                           "lblManagerAddress3"};
    for (int i = 0; i < 4; ++i) {
        m_lines[i] = new QLabel(this);
        m_lines[i]->setObjectName(names[i]);
        m_lines[i]->setAlignment(Qt::AlignCenter);
        heading->addWidget(m_lines[i]);
    }
    m_title = new QLabel(this);
    m_title->setObjectName("lblInvoice");
    m_title->setAlignment(Qt::AlignCenter);
    heading->addSpacing(6);
    heading->addWidget(m_title);

    m_logoNote = new QLabel("Company Logo\nwill appear on the Printed \nCopy.", this);
    m_logoNote->setObjectName("LogoMessageTxt");
    m_logoNote->setAlignment(Qt::AlignCenter);
    m_logoNote->setFrameShape(QFrame::Box);
    m_logoNote->setFixedWidth(170);
    m_logoNote->hide();

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The note sits top-aligned to the left of the headings; while it is hidden, the headings take
    // the whole width.
    layout->addWidget(m_logoNote, 0, Qt::AlignTop);
    layout->addLayout(heading, 1);
}

void LetterheadPreviewFrame::showSettings(const LandlordRecord& s)
{
    const Heading headings[] = {
        {&s.HeadingLine1, &s.HeadingFont1, s.HeadingSize1, &s.HeadingItalic1},
        {&s.HeadingLine2, &s.HeadingFont2, s.HeadingSize2, &s.HeadingItalic2},
        {&s.HeadingLine3, &s.HeadingFont3, s.HeadingSize3, &s.HeadingItalic3},
        {&s.HeadingLine4, &s.HeadingFont4, s.HeadingSize4, &s.HeadingItalic4},
    };
    for (int i = 0; i < 4; ++i) {
        const Heading& h = headings[i];
        m_lines[i]->setText(QString::fromStdString(trim(*h.text)));
        m_lines[i]->setFont(previewFont(*h.font, h.size, italicFlag(*h.italic)));
    }
    m_title->setText(QString::fromStdString(trim(s.BillTitle)));
    m_title->setFont(previewFont(s.BillTitleFont, s.BillTitleSize, italicFlag(s.BillTitleItalic)));
    // Only -1 shows the note; every other ShowLogo value hides it.
    m_logoNote->setVisible(s.ShowLogo == -1);
}

}  // namespace rw
