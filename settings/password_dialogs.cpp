/*
 * Builds the start-up password prompt and the screen that sets both level passwords, and passes
 * each button to the password functions: Ok goes to checkStartupPassword, and Save and Cancel go
 * to savePasswordScreen. Both dialogs hold the session and prompter by reference, so they must not
 * outlive them. Neither dialog has a close box, and each overrides reject so that Escape follows
 * the same rules as the buttons.
 */
#include "settings/password_dialogs.h"

#include "screens/keys.h"
#include "settings/passwords.h"
#include "store/session.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace rw {

namespace {

// Every password box shows dots and takes at most kPasswordMaxLength characters, the same limit
// passwordEntry cuts to, so a box never holds more than is stored.
QLineEdit* passwordBox(const char* name, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setEchoMode(QLineEdit::Password);
    box->setMaxLength(static_cast<int>(kPasswordMaxLength));
    return box;
}

// No close box: the dialog is left only through its buttons.
constexpr Qt::WindowFlags kNoCloseBox = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

}  // namespace

RequestPasswordDialog::RequestPasswordDialog(Session& session, Prompter& prompter, QWidget* parent)
    : QDialog(parent, kNoCloseBox), m_session(session), m_prompter(prompter)
{
    setObjectName("RequestPasswordFrm");
    setWindowTitle("Request Password");
    auto* frame = new QGroupBox("Request Password", this);
    auto* label = new QLabel("Enter Password", frame);
    m_entry = passwordBox("PassWordTxt", frame);
    label->setBuddy(m_entry);
    auto* ok = new QPushButton("Ok", this);
    ok->setObjectName("cmdOk");
    ok->setDefault(true);

    auto* inner = new QHBoxLayout(frame);
    inner->addWidget(label);
    inner->addWidget(m_entry);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addWidget(ok, 0, Qt::AlignRight);
    connect(ok, &QPushButton::clicked, this, &RequestPasswordDialog::ok);
    // The height is what the layout asks for. Only the width is raised, to at least 320 pixels,
    // before the size is fixed.
    setFixedSize(sizeHint().expandedTo(QSize(320, 0)));
}

void RequestPasswordDialog::ok()
{
    const std::string typed = m_entry->text().toStdString();
    // Starts at End, so a check that throws (for instance when the settings cannot be read)
    // reports the error and then closes the prompt as rejected instead of opening a level.
    PasswordCheck result = PasswordCheck::End;
    try {
        result = checkStartupPassword(m_session, m_prompter, typed);
    } catch (const std::exception& e) {
        m_prompter.tell(e.what(), Icon::Critical);
    }
    switch (result) {
    case PasswordCheck::Opened:
        m_entry->clear();
        accept();
        break;
    case PasswordCheck::TryAgain:
        // What was typed stays, selected, so the next typing replaces it.
        m_entry->setFocus();
        m_entry->selectAll();
        break;
    case PasswordCheck::End:
        m_entry->clear();
        // Calls the base reject directly, because this class's own reject does nothing and would
        // leave the prompt open.
        QDialog::reject();
        break;
    }
}

// Escape does not get past the prompt.
void RequestPasswordDialog::reject() {}

PasswordsDialog::PasswordsDialog(Session& session, Prompter& prompter, QWidget* parent)
    : QDialog(parent, kNoCloseBox), m_session(session), m_prompter(prompter)
{
    setObjectName("PassWordEnterFrm");
    setWindowTitle("PassWords");
    auto* frame = new QGroupBox("PassWords", this);
    // Made in the order shown, which is the order Tab takes them in.
    m_level1 = passwordBox("TextLevel1", frame);
    m_level1Again = passwordBox("TextLevel1Again", frame);
    m_level2 = passwordBox("TextLevel2", frame);
    m_level2Again = passwordBox("TextLevel2Again", frame);
    auto* note = new QLabel("Administrator has total access.", frame);
    auto* save = new QPushButton("&Save", this);
    save->setObjectName("cmdSave");
    save->setDefault(true);
    auto* cancel = new QPushButton("&Cancel", this);
    cancel->setObjectName("cmdCancel");

    auto* grid = new QVBoxLayout(frame);
    grid->addWidget(new QLabel("Password for Level 1 (Administrator)", frame));
    grid->addWidget(m_level1);
    grid->addWidget(new QLabel("Type it again", frame));
    grid->addWidget(m_level1Again);
    grid->addWidget(note);
    grid->addSpacing(8);
    grid->addWidget(new QLabel("Password for Level 2", frame));
    grid->addWidget(m_level2);
    grid->addWidget(new QLabel("Type it again", frame));
    grid->addWidget(m_level2Again);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    connect(save, &QPushButton::clicked, this, &PasswordsDialog::save);
    connect(cancel, &QPushButton::clicked, this, &PasswordsDialog::reject);
    setFixedSize(sizeHint().expandedTo(QSize(340, 0)));
}

void PasswordsDialog::save()
{
    // A password typed once could hold a slip nobody sees behind the dots: it must be typed
    // the same twice before it locks anyone out.
    for (auto [box, again] :
         {std::pair{m_level1, m_level1Again}, std::pair{m_level2, m_level2Again}}) {
        // Both typings are compared as passwordEntry gives them, which is the form that is stored.
        // Level 1 is checked before level 2, so the cursor lands in the second box of the first
        // pair that differs.
        if (passwordEntry(box->text().toStdString()) !=
            passwordEntry(again->text().toStdString())) {
            m_prompter.tell(kPasswordsDoNotMatch, Icon::Warning, kPasswordMessageTitle);
            again->setFocus();
            again->selectAll();
            return;
        }
    }
    try {
        savePasswordScreen(m_session, m_level1->text().toStdString(),
                           m_level2->text().toStdString());
    } catch (const std::exception& e) {
        // Nothing was stored; the screen still closes, so it cannot trap the user.
        m_prompter.tell(e.what(), Icon::Critical);
        // Uses the base reject, not this class's, so no question about typed work is asked and no
        // second store is tried after the failure.
        QDialog::reject();
        return;
    }
    // The boxes are emptied before the dialog closes, so the passwords are not still in them if
    // the dialog is shown again.
    for (QLineEdit* box : {m_level1, m_level2, m_level1Again, m_level2Again})
        box->clear();
    accept();
}

// Cancel and Escape store no password; protection follows the passwords already stored.
void PasswordsDialog::reject()
{
    // When the user chooses to stay with what was typed, the dialog stays open and nothing is
    // stored.
    if (!mayLeaveTypedWork(*this, m_prompter))
        return;
    try {
        // Empty entries keep each level's stored password. The call still hashes any plain
        // password left from earlier data and sets PasswordOn from what is now stored.
        savePasswordScreen(m_session, {}, {});
    } catch (const std::exception& e) {
        m_prompter.tell(e.what(), Icon::Critical);
    }
    for (QLineEdit* box : {m_level1, m_level2, m_level1Again, m_level2Again})
        box->clear();
    QDialog::reject();
}

}  // namespace rw
