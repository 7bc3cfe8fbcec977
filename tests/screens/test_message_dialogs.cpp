// The global message windows and the property message window, driven by their controls.

#include "billing/global_message_dialog.h"
#include "billing/messages.h"
#include "billing/property_message_dialog.h"
#include "platform/scripted_prompter.h"
#include "store/data_files.h"
#include "store/record_file.h"
#include "store/records.h"
#include "store/session.h"
#include "tests/screens/lost_characters.h"
#include "tests/screens/screen_driver.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

using namespace driver;

namespace {

}  // namespace

class TestMessageDialogs : public QObject {
    Q_OBJECT
private slots:
    void editorSavesAndNoticeDeletes();
    void propertyWindowStoresTheChosenPropertysMessage();
    void charactersTheFilesCannotHoldAreNamedBeforeSaving();
};

// The editor exists only inside this block, so the folder is read back after its window has been
// destroyed.
void TestMessageDialogs::editorSavesAndNoticeDeletes()
{
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    rw::ScriptedPrompter prompter;
    {
        rw::GlobalMessageDialog editor(folder, prompter);
        auto* text = child<QPlainTextEdit>(editor, "GlobalMessageTxt");
        // A 100-character text is set, and the box holds only 80 of them, so longer text is cut
        // rather than refused.
        text->setPlainText(QString(100, 'x'));
        QCOMPARE(text->toPlainText().size(), 80);  // a bill line holds 80 characters
        text->setPlainText("Office closed 24 Dec, back 2 Jan");
        click(editor, "cmdSave");
    }
    // Save writes the message as typed, with no padding, so it reads back equal to the typed text.
    QCOMPARE(rw::readGlobalMessage(folder), std::string("Office closed 24 Dec, back 2 Jan"));

    rw::GlobalMessageNotice notice(folder, prompter);
    QCOMPARE(child<QLabel>(notice, "AnnounceLbl")->text(),
             QString("This Global message is scheduled to be printed on all Bills."));
    QCOMPARE(child<QLabel>(notice, "GlobalMessageTxt")->text(),
             QString("Office closed 24 Dec, back 2 Jan"));
    // Delete empties both the shown label and the stored message, and the empty prompter log shows
    // that no confirmation was asked.
    click(notice, "DeleteCmd");
    QCOMPARE(child<QLabel>(notice, "GlobalMessageTxt")->text(), QString());
    QCOMPARE(rw::readGlobalMessage(folder), std::string());
    QVERIFY(prompter.asked.empty());
}

// Two properties are stored, each with its own message, and the session points at property 1, so
// the dialog opens on "note A1".
void TestMessageDialogs::propertyWindowStoresTheChosenPropertysMessage()
{
    QTemporaryDir dir;
    rw::Session s;
    s.folder = dir.path().toStdString();
    rw::TypedFile<rw::PropertyRecord> file(s.folder, rw::files::kProperty);
    for (const char* code : {"A1", "B2"}) {
        rw::PropertyRecord p = rw::PropertyRecord::blank();
        p.PropertyCode = code;
        p.BillMessage = std::string("note ") + code;
        file.append(p);
    }
    s.PropertyCount = 2;
    s.CurrentPropertyNo = 1;
    rw::ScriptedPrompter prompter;
    rw::PropertyMessageDialog dialog(s, prompter);
    QCOMPARE(child<QLineEdit>(dialog, "txtMessage")->text(), QString("note A1"));
    QVERIFY(child<QRadioButton>(dialog, "Option1_0")->isChecked());

    auto* codes = child<QComboBox>(dialog, "cboProperty");
    codes->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, so the signal is emitted by hand to make the dialog
    // load the chosen property's message.
    emit codes->activated(1);
    QCOMPARE(child<QLineEdit>(dialog, "txtMessage")->text(), QString("note B2"));
    child<QLineEdit>(dialog, "txtMessage")->setText("Every bill");
    child<QRadioButton>(dialog, "Option1_1")->setChecked(true);
    click(dialog, "cmdSave3");
    // Save writes only the chosen record (2), and the second radio button stores kind 2, while
    // record 1 keeps its message.
    QCOMPARE(file.read(2)->BillMessage, std::string("Every bill"));
    QCOMPARE(int(file.read(2)->BillMessageKind), 2);
    QCOMPARE(file.read(1)->BillMessage, std::string("note A1"));
}

// Both dialogs share one folder and one prompter and hold the same partly storable text, so each
// round asks the lost-characters question twice, once per save.
void TestMessageDialogs::charactersTheFilesCannotHoldAreNamedBeforeSaving()
{
    QTemporaryDir dir;
    rw::Session s;
    s.folder = dir.path().toStdString();
    rw::TypedFile<rw::PropertyRecord> file(s.folder, rw::files::kProperty);
    rw::PropertyRecord p = rw::PropertyRecord::blank();
    p.PropertyCode = "A1";
    file.append(p);
    s.PropertyCount = 1;
    s.CurrentPropertyNo = 1;
    rw::ScriptedPrompter prompter;
    rw::GlobalMessageDialog global(s.folder, prompter);
    rw::PropertyMessageDialog property(s, prompter);
    auto* globalText = child<QPlainTextEdit>(global, "GlobalMessageTxt");
    auto* propertyText = child<QLineEdit>(property, "txtMessage");
    globalText->insertPlainText(kPartlyStorable);
    propertyText->insert(kPartlyStorable);

    const std::string before = folderBytes(dir.path());
    // The rounds run No first and then Yes, so the final checks see what Yes wrote over a folder
    // that No left untouched.
    for (const rw::Answer answer : {rw::Answer::No, rw::Answer::Yes}) {
        prompter.asked.clear();
        // Two answers are scripted per round because each of the two saves asks once.
        prompter.script(answer);
        prompter.script(answer);
        click(global, "cmdSave");
        click(property, "cmdSave3");
        QCOMPARE(prompter.texts(), std::vector<std::string>(2, lostCharactersQuestion()));
        QCOMPARE(prompter.asked[1].defaultAnswer, std::optional(rw::Answer::No));
        if (answer == rw::Answer::No) {
            // On No, the folder is byte-for-byte unchanged and both boxes keep the unstorable
            // text, so the user can still edit it.
            QCOMPARE(folderBytes(dir.path()), before);
            QCOMPARE(globalText->toPlainText(), kPartlyStorable);
            QCOMPARE(propertyText->text(), kPartlyStorable);
        }
    }
    QCOMPARE(QString::fromStdString(rw::readGlobalMessage(s.folder)), kStoredForIt);
    QCOMPARE(QString::fromStdString(file.read(1)->BillMessage), kStoredForIt);
}

QTEST_MAIN(TestMessageDialogs)
#include "test_message_dialogs.moc"
