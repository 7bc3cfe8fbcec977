/*
 * Turns a Prompter question into a modal QMessageBox over the stored parent window and turns the
 * button pressed back into an Answer. The title, text, icon, button set and optional default
 * button are all copied from the Question before the box runs. A box closed without any button
 * falls back to a fixed answer chosen by the button set.
 */
#include "platform/qt_prompter.h"

#include <QMessageBox>
#include <QString>

namespace rw {

Answer QtPrompter::present(const Question& q)
{
    const std::string& text = q.text;
    const Buttons buttons = q.buttons;
    const Icon icon = q.icon;
    const std::string& title = q.title;
    QMessageBox box(m_parent);
    box.setWindowTitle(QString::fromStdString(title));
    box.setText(QString::fromStdString(text));
    switch (icon) {
    case Icon::None: box.setIcon(QMessageBox::NoIcon); break;
    case Icon::Information: box.setIcon(QMessageBox::Information); break;
    case Icon::Warning: box.setIcon(QMessageBox::Warning); break;
    case Icon::Critical: box.setIcon(QMessageBox::Critical); break;
    case Icon::Question: box.setIcon(QMessageBox::Question); break;
    }
    switch (buttons) {
    case Buttons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case Buttons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case Buttons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case Buttons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    // With no default answer the default button is left to QMessageBox itself.
    if (q.defaultAnswer) {
        switch (*q.defaultAnswer) {
        case Answer::Ok: box.setDefaultButton(QMessageBox::Ok); break;
        case Answer::Cancel: box.setDefaultButton(QMessageBox::Cancel); break;
        case Answer::Yes: box.setDefaultButton(QMessageBox::Yes); break;
        case Answer::No: box.setDefaultButton(QMessageBox::No); break;
        }
    }
    // exec() blocks until the box closes and returns the standard button that closed it.
    switch (box.exec()) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Cancel: return Answer::Cancel;
    case QMessageBox::Ok: return Answer::Ok;
    default:
        // Closed by Escape or the title bar: the safe answer of each button set.
        return buttons == Buttons::Ok      ? Answer::Ok
               : buttons == Buttons::YesNo ? Answer::No
                                           : Answer::Cancel;
    }
}

}  // namespace rw
