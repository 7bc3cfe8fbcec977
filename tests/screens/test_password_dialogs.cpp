// The start-up password prompt and the password screen, driven by their controls.

#include "platform/scripted_prompter.h"
#include "screens/keys.h"
#include "settings/password_dialogs.h"
#include "settings/passwords.h"
#include "store/session.h"
#include "store/settings.h"
#include "tests/screens/screen_driver.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <array>

using namespace driver;

namespace {

// Stores "boss" as the level 1 password and "clerk" as level 2, with PasswordOn set to -1 in the
// settings and true in the session.
struct Folder {
    Folder()
    {
        session.folder = dir.path().toStdString();
        rw::createSettings(session.folder);
        rw::updateSettings(session.folder, [](rw::LandlordRecord& r) {
            rw::setPasswords(r, "boss", "clerk");
            r.PasswordOn = -1;
        });
        session.PasswordOn = true;
    }
    QTemporaryDir dir;
    rw::Session session;
    rw::ScriptedPrompter prompter;
};

}  // namespace

class TestPasswordDialogs : public QObject {
    Q_OBJECT
private slots:
    void promptOpensTheLevelOfTheEntry_data();
    void promptOpensTheLevelOfTheEntry();
    void wrongPasswordRetypedOrEnded_data();
    void wrongPasswordRetypedOrEnded();
    void passwordScreenStoresOnlySave_data();
    void passwordScreenStoresOnlySave();
    void passwordTypedTwiceMustMatch();
};

void TestPasswordDialogs::promptOpensTheLevelOfTheEntry_data()
{
    // admin and level2 use the file's -1/0 convention and are turned into bools below with == -1.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("admin");
    QTest::addColumn<int>("level2");
    QTest::newRow("level 1") << "boss" << -1 << 0;
    QTest::newRow("level 2") << "clerk" << 0 << -1;
}

void TestPasswordDialogs::promptOpensTheLevelOfTheEntry()
{
    QFETCH(QString, typed);
    QFETCH(int, admin);
    QFETCH(int, level2);
    Folder f;
    rw::RequestPasswordDialog prompt(f.session, f.prompter);
    prompt.show();
    auto* box = child<QLineEdit>(prompt, "PassWordTxt");
    // The prompt takes at most 6 characters and shows none of them.
    QCOMPARE(box->maxLength(), 6);
    QCOMPARE(box->echoMode(), QLineEdit::Password);
    QTest::keyClicks(box, typed);
    QTest::keyClick(&prompt, Qt::Key_Escape);  // Escape does not get past the prompt
    QVERIFY(prompt.isVisible());
    QTest::mouseClick(child<QPushButton>(prompt, "cmdOk"), Qt::LeftButton);
    QCOMPARE(prompt.result(), int(QDialog::Accepted));
    QCOMPARE(f.session.AdminPasswordGiven, admin == -1);
    QCOMPARE(f.session.Level2PasswordGiven, level2 == -1);
    QVERIFY(f.prompter.asked.empty());
}

void TestPasswordDialogs::wrongPasswordRetypedOrEnded_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("tryAgain");
    QTest::newRow("OK: try again") << int(rw::Answer::Ok) << true;
    QTest::newRow("Cancel: end") << int(rw::Answer::Cancel) << false;
}

void TestPasswordDialogs::wrongPasswordRetypedOrEnded()
{
    QFETCH(int, answer);
    QFETCH(bool, tryAgain);
    Folder f;
    // The answer to the "Illegal Password" message is scripted before the prompt opens: Ok lets
    // the user retry, and Cancel ends the prompt as Rejected.
    f.prompter.script(rw::Answer(answer));
    rw::RequestPasswordDialog prompt(f.session, f.prompter);
    prompt.show();
    // The test waits until the prompt is the active window, so that the typed keys and the Return
    // below go to it.
    QVERIFY(QTest::qWaitForWindowActive(&prompt));
    auto* box = child<QLineEdit>(prompt, "PassWordTxt");
    QTest::keyClicks(box, "guess");
    QTest::mouseClick(child<QPushButton>(prompt, "cmdOk"), Qt::LeftButton);
    // A wrong entry asks exactly one question and grants neither level.
    QCOMPARE(f.prompter.texts().size(), 1u);
    QVERIFY(f.prompter.texts()[0].starts_with("Illegal Password"));
    QVERIFY(!f.session.AdminPasswordGiven);
    QVERIFY(!f.session.Level2PasswordGiven);
    QCOMPARE(prompt.isVisible(), tryAgain);
    if (!tryAgain) {
        QCOMPARE(prompt.result(), int(QDialog::Rejected));
        return;
    }
    // The wrong entry stays selected: typing replaces it.
    QCOMPARE(box->selectedText(), QString("guess"));
    QTest::keyClicks(box, "boss");
    // Return accepts the prompt just as cmdOk does, and the correct retry grants level 1 without a
    // second question.
    QTest::keyClick(box, Qt::Key_Return);
    QVERIFY(!prompt.isVisible());
    QCOMPARE(prompt.result(), int(QDialog::Accepted));
    QVERIFY(f.session.AdminPasswordGiven);
    QCOMPARE(f.prompter.asked.size(), std::size_t(1));
}

void TestPasswordDialogs::passwordScreenStoresOnlySave_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("stored");
    QTest::newRow("Save") << "cmdSave" << true;
    QTest::newRow("Cancel") << "cmdCancel" << false;
}

void TestPasswordDialogs::passwordScreenStoresOnlySave()
{
    QFETCH(QString, button);
    QFETCH(bool, stored);
    Folder f;
    if (!stored)
        f.prompter.script(rw::Answer::Yes);  // leave what was typed
    rw::PasswordsDialog screen(f.session, f.prompter);
    screen.show();
    QTest::keyClicks(child<QLineEdit>(screen, "TextLevel2"), "desk");
    QTest::keyClicks(child<QLineEdit>(screen, "TextLevel2Again"), "desk");
    // The button's object name comes from the test data and is converted to Latin-1 for the child
    // lookup.
    QTest::mouseClick(child<QPushButton>(screen, button.toLatin1().constData()), Qt::LeftButton);
    QVERIFY(!screen.isVisible());
    QCOMPARE(f.prompter.texts(), stored ? std::vector<std::string>{}
                                        : std::vector<std::string>{rw::kLeaveTypedQuestion});
    const rw::LandlordRecord r = rw::loadSettings(f.session.folder);
    // Level 1 left empty keeps its password; Level 2 takes the new one only on Save.
    QCOMPARE(int(rw::matchPassword(r, "boss")), int(rw::PasswordLevel::Level1));
    QCOMPARE(int(rw::matchPassword(r, "desk")),
             int(stored ? rw::PasswordLevel::Level2 : rw::PasswordLevel::None));
    QCOMPARE(int(rw::matchPassword(r, "clerk")),
             int(stored ? rw::PasswordLevel::None : rw::PasswordLevel::Level2));
    QCOMPARE(int(r.PasswordOn), -1);
}

void TestPasswordDialogs::passwordTypedTwiceMustMatch()
{
    Folder f;
    // The stored hashes are kept so that each refused save can be shown to change nothing.
    const std::string before = rw::loadSettings(f.session.folder).PasswordHashes;
    rw::PasswordsDialog screen(f.session, f.prompter);
    screen.show();
    QVERIFY(QTest::qWaitForWindowActive(&screen));
    auto* level1 = child<QLineEdit>(screen, "TextLevel1");
    auto* again1 = child<QLineEdit>(screen, "TextLevel1Again");
    auto* level2 = child<QLineEdit>(screen, "TextLevel2");
    auto* again2 = child<QLineEdit>(screen, "TextLevel2Again");
    const std::array<QLineEdit*, 4> boxes = {level1, again1, level2, again2};
    for (QLineEdit* box : boxes) {
        QCOMPARE(box->maxLength(), 6);
        QCOMPARE(box->echoMode(), QLineEdit::Password);
    }
    // Typed as shown: each password, then its repeat, the keyboard alone.
    level1->setFocus();
    // Starting from the level 1 box, each Tab moves the focus to the next box in the array, so the
    // four boxes can be filled from the keyboard alone.
    for (std::size_t i = 0; i + 1 < boxes.size(); ++i) {
        QCOMPARE(QApplication::focusWidget(), boxes[i]);
        QTest::keyClick(boxes[i], Qt::Key_Tab);
    }
    QCOMPARE(QApplication::focusWidget(), again2);
    // The four boxes as typed, and the box that takes the focus to be retyped.
    struct Refused {
        std::array<const char*, 4> typed;
        QLineEdit* retype;
    };
    // Each refused case gives the four boxes' contents, in array order, and the box that should
    // take the focus afterwards.
    const Refused refused[] = {
        {{"chief", "chef", "", ""}, again1},           // Level 1 mistyped the second time
        {{"chief", "chief", "desk", "dusk"}, again2},  // Level 1 agrees, Level 2 does not
        {{"", "", "desk", ""}, again2},                // typed once only
    };
    // Each case clears the prompter log, fills the boxes and saves. It then expects the mismatch
    // message, no change to the hashes, every box unchanged, and the focus on the box to retype.
    for (const auto& [typed, retype] : refused) {
        f.prompter.asked.clear();
        for (std::size_t i = 0; i < boxes.size(); ++i)
            boxes[i]->setText(typed[i]);
        QTest::mouseClick(child<QPushButton>(screen, "cmdSave"), Qt::LeftButton);
        QCOMPARE(f.prompter.texts(), std::vector<std::string>{"The passwords do not match"});
        QVERIFY(screen.isVisible());
        QCOMPARE(rw::loadSettings(f.session.folder).PasswordHashes, before);
        for (std::size_t i = 0; i < boxes.size(); ++i)
            QCOMPARE(boxes[i]->text(), QString(typed[i]));
        QCOMPARE(QApplication::focusWidget(), retype);
    }
    // Retyped alike (spaces at the ends do not count), they are stored.
    again2->setText("desk ");
    f.prompter.asked.clear();
    QTest::mouseClick(child<QPushButton>(screen, "cmdSave"), Qt::LeftButton);
    QVERIFY(f.prompter.asked.empty());
    QVERIFY(!screen.isVisible());
    const rw::LandlordRecord r = rw::loadSettings(f.session.folder);
    QCOMPARE(int(rw::matchPassword(r, "desk")), int(rw::PasswordLevel::Level2));
    QCOMPARE(int(rw::matchPassword(r, "boss")), int(rw::PasswordLevel::Level1));
}

QTEST_MAIN(TestPasswordDialogs)
#include "test_password_dialogs.moc"
