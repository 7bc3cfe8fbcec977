#pragma once
// Small builders shared by the owner, agent, purchaser and user-defined tabs.

#include "platform/prompter.h"
#include "store/store_error.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <filesystem>
#include <string>

namespace rw::sidetab {

inline QString qs(const std::string& s) { return QString::fromStdString(s); }
inline std::string text(const QLineEdit* box) { return box->text().toStdString(); }

// A text box cut to its field width, about as wide as `shownChars` characters.
inline QLineEdit* textBox(QWidget* parent, const char* name, int maxLength, int shownChars)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    if (maxLength > 0)
        box->setMaxLength(maxLength);
    box->setMinimumWidth(box->fontMetrics().averageCharWidth() * shownChars + 12);
    return box;
}

inline QLineEdit* readOnlyBox(QWidget* parent, const char* name, int shownChars)
{
    auto* box = textBox(parent, name, 0, shownChars);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

inline QPushButton* button(QWidget* parent, const char* caption, const char* name)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // Enter in a box must not press a button.
    b->setAutoDefault(false);
    return b;
}

inline QLabel* heading(QWidget* parent, const char* caption)
{
    auto* label = new QLabel(caption, parent);
    QFont bold = label->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.25);
    label->setFont(bold);
    return label;
}

// Runs a slot's work; a file failure is shown through the Prompter instead of escaping
// into the event loop.
template <class F>
void guarded(Prompter& prompter, F&& work)
{
    try {
        work();
    } catch (const StoreError& e) {
        prompter.tell(e.what(), Icon::Critical);
    } catch (const std::filesystem::filesystem_error& e) {
        prompter.tell(e.what(), Icon::Critical);
    }
}

}  // namespace rw::sidetab
