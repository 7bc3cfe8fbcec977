#pragma once
// The start-up prompt "Request Password" and the "PassWords" screen.

#include <QDialog>

class QLineEdit;

namespace rw {

class Prompter;
struct Session;

// Asked at start-up when protection is on. accepted() when the entry opened a level. A wrong
// entry tells "Illegal Password": OK there lets the user try again, Cancel gives rejected()
// (the program then ends).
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

inline constexpr const char* kPasswordsDoNotMatch = "The passwords do not match";

// Sets the passwords of the two levels. Each password is typed twice; Save stores them when
// both typings agree, and otherwise says so and keeps what was typed. Cancel (and Escape)
// stores no password, after asking when something was typed.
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
    QLineEdit* m_level1Again;
    QLineEdit* m_level2Again;
};

}  // namespace rw
