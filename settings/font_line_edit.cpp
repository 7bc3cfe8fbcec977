/*
 * Keeps a letterhead box's stored font (name, size, italic) beside the font it displays, and
 * reports focus entering the box through focusEntered.
 */
#include "settings/font_line_edit.h"

#include <QFocusEvent>

namespace rw {

FontLineEdit::FontLineEdit(QWidget* parent) : QLineEdit(parent) {}

void FontLineEdit::setChoice(const FontChoice& choice, bool bold)
{
    m_choice = choice;
    QFont shown = font();
    // An empty name keeps the box's current family.
    if (!choice.name.empty())
        shown.setFamily(QString::fromStdString(choice.name));
    // An unwritten record holds size 0: keep the box readable.
    if (choice.size > 0)
        shown.setPointSizeF(choice.size);
    shown.setItalic(choice.italic);
    shown.setBold(bold);
    setFont(shown);
}

void FontLineEdit::takeFont(const QFont& chosen)
{
    setFont(chosen);
    m_choice.name = chosen.family().toStdString();
    // A chooser font with no point size, which Qt reports as -1, keeps the stored size.
    if (chosen.pointSizeF() > 0)
        m_choice.size = static_cast<float>(chosen.pointSizeF());
    m_choice.italic = chosen.italic();
}

void FontLineEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    emit focusEntered();
}

}  // namespace rw
