#pragma once
// Small builders shared by the owner, agent, purchaser and user-defined tabs.

#include "platform/prompter.h"
#include "screens/screen_helpers.h"
#include "store/store_error.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <filesystem>
#include <string>

namespace rw::sidetab {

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
    return namedButton(parent, name, caption);
}

// The Save, Cancel and Back buttons at the foot of each of these tabs.
struct FootButtons {
    QPushButton* save;
    QPushButton* cancel;
    QPushButton* back;
    QHBoxLayout* row;
};

inline FootButtons footButtons(QWidget* parent, const char* saveCaption, const char* saveName,
                               const char* cancelName, const char* backName)
{
    FootButtons f{button(parent, saveCaption, saveName), button(parent, "&Cancel", cancelName),
                  button(parent, "&Back", backName), new QHBoxLayout};
    f.row->addStretch();
    f.row->addWidget(f.save);
    f.row->addWidget(f.cancel);
    f.row->addWidget(f.back);
    return f;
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

// Runs a slot's work; a failure is shown through the Prompter instead of escaping into
// the event loop.
template <class F>
void guarded(Prompter& prompter, F&& work)
{
    showingErrors(prompter, std::forward<F>(work));
}

}  // namespace rw::sidetab
