// The start-up password prompt and the password screen, driven by their controls.

#include "platform/scripted_prompter.h"
#include "settings/password_dialogs.h"
#include "settings/passwords.h"
#include "store/session.h"
#include "store/settings.h"
#include "tests/screens/screen_driver.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace driver;

namespace {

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
    void promptEndsOnAWrongPassword();
    void passwordScreenStoresWhatWasTyped_data();
    void passwordScreenStoresWhatWasTyped();
};

void TestPasswordDialogs::promptOpensTheLevelOfTheEntry_data()
{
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

void TestPasswordDialogs::promptEndsOnAWrongPassword()
{
    Folder f;
    f.prompter.script(rw::Answer::Ok);
    rw::RequestPasswordDialog prompt(f.session, f.prompter);
    prompt.show();
    QTest::keyClicks(child<QLineEdit>(prompt, "PassWordTxt"), "guess");
    QTest::mouseClick(child<QPushButton>(prompt, "cmdOk"), Qt::LeftButton);
    QCOMPARE(prompt.result(), int(QDialog::Rejected));
    QCOMPARE(f.prompter.texts(), std::vector<std::string>{"Illegal Password"});
    QVERIFY(!f.session.AdminPasswordGiven);
    QVERIFY(!f.session.Level2PasswordGiven);
}

void TestPasswordDialogs::passwordScreenStoresWhatWasTyped_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("Save") << "cmdSave";
    QTest::newRow("Cancel") << "cmdCancel";
}

void TestPasswordDialogs::passwordScreenStoresWhatWasTyped()
{
    QFETCH(QString, button);
    Folder f;
    rw::PasswordsDialog screen(f.session, f.prompter);
    screen.show();
    QTest::keyClicks(child<QLineEdit>(screen, "TextLevel2"), "desk");
    QTest::mouseClick(child<QPushButton>(screen, button.toLatin1().constData()), Qt::LeftButton);
    QVERIFY(!screen.isVisible());
    const rw::LandlordRecord r = rw::loadSettings(f.session.folder);
    // Level 1 left empty keeps its password; Level 2 takes the new one.
    QCOMPARE(int(rw::matchPassword(r, "boss")), int(rw::PasswordLevel::Level1));
    QCOMPARE(int(rw::matchPassword(r, "desk")), int(rw::PasswordLevel::Level2));
    QCOMPARE(int(rw::matchPassword(r, "clerk")), int(rw::PasswordLevel::None));
    QCOMPARE(int(r.PasswordOn), -1);
}

QTEST_MAIN(TestPasswordDialogs)
#include "test_password_dialogs.moc"
