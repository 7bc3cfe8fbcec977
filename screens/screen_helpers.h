#pragma once
// Small pieces every screen uses: text from the operations, a named push button, and a slot
// guard that shows an error through the Prompter instead of letting it escape into the
// event loop.

#include "platform/prompter.h"
#include "store/dates.h"
#include "store/partial_tail.h"

#include <QAction>
#include <QDate>
#include <QFont>
#include <QFontDatabase>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QString>
#include <QStyle>

#include <exception>
#include <string>

namespace rw {

inline QString qs(const std::string& s) { return QString::fromStdString(s); }

inline QDate qdate(const Date& d) { return {d.year, d.month, d.day}; }
inline Date rwdate(const QDate& d) { return {d.year(), d.month(), d.day()}; }

// The fixed-width font of the register lists (expenses, ledger), and the small proportional
// font of their headings, whose spacing was made for it.
inline QFont registerListFont()
{
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setFamilies({"Liberation Mono", "Courier New", fixed.family()});
    fixed.setPointSizeF(8.25);
    return fixed;
}
inline QFont registerHeadingFont()
{
    QFont font("Arial");
    font.setFamilies({"Arial", "Liberation Sans"});
    font.setPointSizeF(8.25);
    return font;
}

// Starts a heading's text where the text of the list under it starts (past the list's frame
// and the item margin), so captions written for the list's fixed-pitch columns stand over them.
inline void alignHeadingOverList(QLabel& heading, const QFrame& list)
{
    const int margin = list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1;
    heading.setIndent(list.frameWidth() + margin);
    heading.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

// A label with its object name.
inline QLabel* namedLabel(QWidget* parent, const char* name, const QString& text = {})
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

// A menu entry with its object name.
inline QAction* namedAction(QMenu* menu, const char* name, const char* caption)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    return a;
}

// A button with its object name; Enter in a text box does not press it.
inline QPushButton* namedButton(QWidget* parent, const char* name, const char* caption,
                                const char* toolTip = nullptr)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    if (toolTip)
        b->setToolTip(toolTip);
    return b;
}

// Tells the user where an operation kept a part of a record that a write would have gone over.
inline Notice keptTailNotice(Prompter& prompter)
{
    return [&prompter](const std::string& kept) { prompter.tell(kept, Icon::Warning); };
}

template <class F>
void showingErrors(Prompter& prompter, F&& work)
{
    try {
        work();
    } catch (const std::exception& e) {
        prompter.tell(e.what(), Icon::Critical);
    }
}

}  // namespace rw
