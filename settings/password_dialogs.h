#pragma once
// The start-up prompt "Request Password" and the "PassWords" screen.

#include <QDialog>

class QLineEdit;

namespace rw {

class Prompter;
struct Session;

// Asked at start-up when protection is on. accepted() when the entry opened a level;
// rejected() after "Illegal Password" (the program then ends).
class RequestPasswordDialog : public QDialog {
    Q_OBJECT
public:
    RequestPasswordDialog(Session& session, Prompter& prompter, QWidget* parent = nullptr);

private:
    void ok();
    void reject() override;

    Session& m_session;
    Prompter& m_prompter;
    QLineEdit* m_entry;
};

// Sets the passwords of the two levels. Save and Cancel both store what was typed.
class PasswordsDialog : public QDialog {
    Q_OBJECT
public:
    PasswordsDialog(Session& session, Prompter& prompter, QWidget* parent = nullptr);

private:
    void save();
    void reject() override;

    Session& m_session;
    Prompter& m_prompter;
    QLineEdit* m_level1;
    QLineEdit* m_level2;
};

}  // namespace rw
