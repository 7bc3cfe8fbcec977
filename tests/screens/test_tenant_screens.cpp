// The tenant screen, its User Defined and sort windows, and the export screen, driven
// through their controls on temporary data folders.

#include "backup/backup_entry.h"
#include "backup/export.h"
#include "backup/export_screen.h"
#include "ledger/ledger_book.h"
#include "platform/fixed_clock.h"
#include "platform/scripted_prompter.h"
#include "properties/register.h"
#include "store/codec.h"
#include "store/data_files.h"
#include "store/numbers.h"
#include "store/record_file.h"
#include "store/settings.h"
#include "store/text.h"
#include "tenants/tenant_frm.h"
#include "tenants/tenant_register.h"
#include "tenants/tenant_sort.h"
#include "tenants/tenant_sort_dialog.h"
#include "tenants/user_defined_frm.h"
#include "tests/screens/screen_driver.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

namespace fs = std::filesystem;

using namespace driver;

namespace {

// A fixed clock gives every screen the same current day on every run.
const rw::FixedClock kClock({2024, 6, 11});

// Builds a tenant with the given code and name and fixed address, suburb and contact fields. The
// address is the name plus " House", which the browsing and export checks expect.
rw::TenantRecord tenant(const std::string& code, const std::string& name)
{
    rw::TenantRecord t;
    t.TenantCode = code;
    t.TenantName = name;
    t.Address1 = name + " House";
    t.Suburb = "Town";
    t.Contact = "Al";
    return t;
}

// A data folder with the given tenants and properties, and the session over it.
struct Data {
    // Tenants and properties are appended in the order given, so record n of each file is the n-th
    // item. The session's folder is the temporary folder, so each test writes only there, and the
    // files go when Data is destroyed.
    explicit Data(const std::vector<rw::TenantRecord>& tenants = {},
                  const std::vector<rw::PropertyRecord>& properties = {})
    {
        session.folder = dir.path().toStdString();
        for (const auto& t : tenants)
            tenantFile().append(t);
        for (const auto& p : properties)
            rw::TypedFile<rw::PropertyRecord>(session.folder, rw::files::kProperty).append(p);
        session.PropertyCount = static_cast<std::int32_t>(properties.size());
    }
    rw::TypedFile<rw::TenantRecord> tenantFile() const
    {
        return rw::TypedFile<rw::TenantRecord>(session.folder, rw::files::kTenant);
    }
    // The whole tenant file as bytes, compared before and after an action to show that a refused
    // action wrote nothing.
    std::string tenantBytes() const { return fileBytes(session.folder / rw::files::kTenant); }

    QTemporaryDir dir;
    rw::Session session;
    rw::ScriptedPrompter prompter;
};

// Starts from a blank property record so that unset fields keep their blank values. An empty
// tenantCode links the property to no tenant.
rw::PropertyRecord propertyRecord(const std::string& code, const std::string& name,
                                  const std::string& tenantCode)
{
    rw::PropertyRecord p = rw::PropertyRecord::blank();
    p.PropertyCode = code;
    p.PropertyName = name;
    p.TenantCode = tenantCode;
    p.Address1 = name + " Road";
    p.Address3 = "Suburbia";
    return p;
}

}  // namespace

// Each private slot is one test. It drives the tenant or export screens through their named
// controls over a Data folder of its own.
class TestTenantScreens : public QObject {
    Q_OBJECT
private slots:
    void addingATenantAndSavingLocksTheCode();
    void aRefusedNewTenantKeepsWhatWasTyped();
    void anExistingCodeOrNameTypedWhileAddingMovesNowhere();
    void aBondThatIsNotAnAmountIsRefused();
    void charactersTheFileCannotHoldAndUnclearBondsAreRefusedFirst();
    void escapeWhileAddingAsksBeforeLeaving();
    void escapeWithoutSavingOrTypingCloses();
    void browsingShowsEachTenantAndItsProperty();
    void deleteWithYesRemovesTheTenant();
    void userDefinedWindowSavesTheEightPairs();
    void aNewTenantsPairsAreSavedWithIt();
    void unknownTenantCodeStartsAnAdd();
    void editingProtectionDisablesEditSaveAndDelete_data();
    void editingProtectionDisablesEditSaveAndDelete();
    void sortWindowClosedWithoutOkSortsNothing();
    void sortWindowOkSortsByTheChosenKey();
    void exportScreenWritesBothFiles();
    void exportScreenOffersCsvAndGuardsExistingFiles();
    void exportScreenOffersTheLedger();
};

void TestTenantScreens::addingATenantAndSavingLocksTheCode()
{
    Data data;
    // The form's questions and messages all go to the scripted prompter, so its asked list shows
    // every one of them.
    rw::TenantFrm frm(data.session, data.prompter, kClock);
    // With no tenants, the record label reads 1 of 0 and both browse buttons are off.
    QCOMPARE(text(frm, "txtTENANT_NO"), QString("Record  1 of  0"));
    QVERIFY(!child<QPushButton>(frm, "cmdPreviousTenant")->isEnabled());
    QVERIFY(!child<QPushButton>(frm, "cmdNextTenant")->isEnabled());

    // Command2 starts a new tenant, and Exit stays disabled until that tenant is saved.
    click(frm, "Command2");
    QVERIFY(!child<QPushButton>(frm, "ExitCmd")->isEnabled());
    type(frm, "cboTenantCode", "newbie12345");
    // The code box keeps only its first eight characters, so newbie12345 becomes newbie12.
    QCOMPARE(text(frm, "cboTenantCode"), QString("newbie12"));  // eight characters
    type(frm, "cboTenantName", "Nina Newbie");
    type(frm, "txtAddr1", "3 Elm Street");
    type(frm, "txtSub", "Glebe");
    type(frm, "TxtPhone_0", "02 9555 0000");
    // The bond is typed with a thousands comma; the save stores and redisplays it as 1200.00.
    type(frm, "txtBOND", "1,200.00");
    child<QPlainTextEdit>(frm, "txtTenantComments")->setPlainText("Pays weekly, by card");
    click(frm, "cmdSaveTen");

    // No message was raised, so the save passed every check.
    QVERIFY(data.prompter.asked.empty());
    QCOMPARE(data.tenantFile().count(), 1);
    const rw::TenantRecord saved = *data.tenantFile().read(1);
    QCOMPARE(saved.TenantCode, std::string("newbie12"));
    QCOMPARE(saved.TenantName, std::string("Nina Newbie"));
    QCOMPARE(saved.Phone, std::string("02 9555 0000"));
    QCOMPARE(saved.Bond, std::string("1200.00"));
    QCOMPARE(text(frm, "txtBOND"), QString("1200.00"));
    // Comments go to their own file, not into the tenant record: the code on one line, then the
    // text in double quotes, each line ending in CRLF.
    QCOMPARE(fileBytes(data.session.folder / rw::files::kComments),
             std::string("newbie12\r\n\"Pays weekly, by card\"\r\n"));
    // Reloaded from that file, the comment comes back with a trailing newline.
    QCOMPARE(child<QPlainTextEdit>(frm, "txtTenantComments")->toPlainText(),
             QString("Pays weekly, by card\n"));
    QCOMPARE(text(frm, "txtTENANT_NO"), QString("Record  1 of  1"));
    QCOMPARE(items(frm, "cboTenantCode"), QStringList{"newbie12"});
    QCOMPARE(items(frm, "cboTenantName"), QStringList{"Nina Newbie"});
    QVERIFY(child<QPushButton>(frm, "ExitCmd")->isEnabled());

    // The saved code is locked: typing leaves it as it is.
    auto* code = child<QComboBox>(frm, "cboTenantCode");
    // After a save the code box is read-only, and its tooltip gives the reason.
    QVERIFY(code->lineEdit()->isReadOnly());
    QCOMPARE(code->toolTip(), QString(rw::kTenantCodeFixed));
    QTest::keyClicks(code->lineEdit(), "XY");
    QCOMPARE(code->currentText(), QString("newbie12"));
}

void TestTenantScreens::anExistingCodeOrNameTypedWhileAddingMovesNowhere()
{
    Data data({tenant("T1", "Tess One"), tenant("T2", "Tom Two")}, {});
    rw::TenantFrm frm(data.session, data.prompter, kClock);
    frm.show();
    // The window has to be active for the clicks below to move keyboard focus, which the hasFocus
    // check depends on.
    QVERIFY(QTest::qWaitForWindowActive(&frm));
    const std::string before = data.tenantBytes();
    click(frm, "Command2");
    auto* code = child<QComboBox>(frm, "cboTenantCode");
    auto* name = child<QComboBox>(frm, "cboTenantName");
    auto* address = child<QLineEdit>(frm, "txtAddr1");
    // Typed and left for the next box: the start of a name in use, then a whole one.
    QTest::mouseClick(code->lineEdit(), Qt::LeftButton);
    QTest::keyClicks(code->lineEdit(), "T3");
    // Neither the start of a tenant's name nor the whole name may switch the screen to that tenant
    // when focus leaves the name box.
    for (const QString typed : {"Te", "Tess One"}) {
        name->lineEdit()->selectAll();
        QTest::keyClicks(name->lineEdit(), typed);
        QTest::mouseClick(address, Qt::LeftButton);
        QVERIFY(address->hasFocus());
        QCOMPARE(name->currentText(), typed);
        QCOMPARE(code->currentText(), QString("T3"));
        QVERIFY(!child<QPushButton>(frm, "ExitCmd")->isEnabled());  // still adding
    }
    // Picking from a list while adding changes nothing either.
    emit code->activated(code->findText("T2"));
    emit name->activated(name->findText("Tom Two"));
    QCOMPARE(code->currentText(), QString("T3"));
    QCOMPARE(name->currentText(), QString("Tess One"));
    QVERIFY(!child<QPushButton>(frm, "ExitCmd")->isEnabled());

    // Saved, the name in use is refused and nobody's record is touched.
    type(frm, "txtAddr1", "1 Road");
    type(frm, "txtSub", "Town");
    click(frm, "cmdSaveTen");
    // Only the name is refused; the new code T3 passes, and the tenant file stays unchanged byte
    // for byte.
    QCOMPARE(data.prompter.texts(), std::vector<std::string>{rw::kTenantNameInUse});
    QCOMPARE(data.tenantBytes(), before);
    QCOMPARE(code->currentText(), QString("T3"));
}

void TestTenantScreens::aRefusedNewTenantKeepsWhatWasTyped()
{
    // FLAT1 is a property's code, and a tenant may not use it as its code.
    Data data({tenant("T1", "Tess One")}, {propertyRecord("FLAT1", "Flat", "")});
    rw::TenantFrm frm(data.session, data.prompter, kClock);
    const std::string before = data.tenantBytes();

    // A property's code is refused and what was typed stays for correcting.
    click(frm, "Command2");
    type(frm, "cboTenantCode", "FLAT1");
    type(frm, "cboTenantName", "Fred Flat");
    type(frm, "txtAddr1", "1 Road");
    type(frm, "txtSub", "Town");
    click(frm, "cmdSaveTen");
    QCOMPARE(data.prompter.texts(), std::vector<std::string>{rw::kCodeIsPropertyCode});
    QCOMPARE(text(frm, "cboTenantName"), QString("Fred Flat"));

    // So are another tenant's code and name: the new tenant is still being added.
    type(frm, "cboTenantCode", "T1");
    click(frm, "cmdSaveTen");
    type(frm, "cboTenantCode", "T2");
    type(frm, "cboTenantName", "Tess One");
    click(frm, "cmdSaveTen");
    // Three saves give three messages in order: the property code, the tenant code T1, then the
    // name Tess One.
    QCOMPARE(data.prompter.texts(),
             (std::vector<std::string>{rw::kCodeIsPropertyCode, rw::kTenantCodeInUse,
                                       rw::kTenantNameInUse}));
    QCOMPARE(data.tenantBytes(), before);
    QCOMPARE(text(frm, "cboTenantCode"), QString("T2"));
    QCOMPARE(text(frm, "cboTenantName"), QString("Tess One"));
    QCOMPARE(text(frm, "txtAddr1"), QString("1 Road"));
    QCOMPARE(text(frm, "txtSub"), QString("Town"));
    // The code box is still editable and Exit still off, so the tenant is still being added.
    QVERIFY(!child<QComboBox>(frm, "cboTenantCode")->lineEdit()->isReadOnly());
    QVERIFY(!child<QPushButton>(frm, "ExitCmd")->isEnabled());

    // With a new name the save passes and no fourth message appears.
    type(frm, "cboTenantName", "Fred Flat");
    click(frm, "cmdSaveTen");
    QCOMPARE(data.prompter.asked.size(), std::size_t{3});
    QCOMPARE(rw::tenantCodes(data.session), (std::vector<std::string>{"T1", "T2"}));
    // Record 1 is unchanged. With a single record in the file, its raw bytes equal the whole file
    // read before.
    QCOMPARE(*data.tenantFile().readRaw(1), before);
    // The new tenant is appended as record 2, keeping the address typed before the refusals.
    QCOMPARE(data.tenantFile().read(2)->Address1, std::string("1 Road"));
    QVERIFY(child<QPushButton>(frm, "ExitCmd")->isEnabled());
}

void TestTenantScreens::aBondThatIsNotAnAmountIsRefused()
{
    Data data({tenant("T1", "Tess One")});
    rw::TenantFrm frm(data.session, data.prompter, kClock);
    const std::string before = data.tenantBytes();
    // 1,45 is not a valid amount, so the save is refused with a message that names the field and
    // gives an example.
    type(frm, "txtBOND", "1,45");
    type(frm, "txtSub", "Moved");
    click(frm, "cmdSaveTen");
    QCOMPARE(data.prompter.texts(),
             std::vector<std::string>{
                 "Bond/Deposit: \"1,45\" is not an amount. Type a number such as 1450.50."});
    QCOMPARE(data.tenantBytes(), before);
    // Both the bad bond and the other edit stay on screen for correcting.
    QCOMPARE(text(frm, "txtBOND"), QString("1,45"));
    QCOMPARE(text(frm, "txtSub"), QString("Moved"));

    // An empty bond is accepted: no second message appears, and the suburb edit is saved.
    type(frm, "txtBOND", "");
    click(frm, "cmdSaveTen");
    QCOMPARE(data.prompter.asked.size(), std::size_t{1});
    QCOMPARE(data.tenantFile().read(1)->Suburb, std::string("Moved"));
}

void TestTenantScreens::charactersTheFileCannotHoldAndUnclearBondsAreRefusedFirst()
{
    Data data({tenant("T1", "Tess One")});
    rw::TenantFrm frm(data.session, data.prompter, kClock);
    const std::string before = data.tenantBytes();
    // The suburb holds characters the tenant file can store and two that it cannot.
    const QString suburb = QString::fromUtf8("Z\xC3\xBCrich \xE2\x86\x92 \xC5\x8Cme");
    child<QLineEdit>(frm, "txtSub")->setText(suburb);
    // The question about unstorable characters is answered No, so nothing is saved and the text
    // stays as typed.
    data.prompter.script(rw::Answer::No);
    click(frm, "cmdSaveTen");
    QCOMPARE(data.prompter.asked.size(), std::size_t{1});
    // The question lists only the two characters the file cannot hold, in the order they appear,
    // and defaults to No.
    QCOMPARE(data.prompter.asked.back().text, rw::unstorableQuestion({"\xE2\x86\x92", "\xC5\x8C"}));
    QCOMPARE(data.prompter.asked.back().defaultAnswer, std::optional(rw::Answer::No));
    QCOMPARE(data.tenantBytes(), before);
    QCOMPARE(text(frm, "txtSub"), suburb);

    // A bond the user's locale reads two ways is refused, showing how to type it.
    rw::setTypingSeparators({',', '.'});
    type(frm, "txtBOND", "1,450");
    data.prompter.script(rw::Answer::Yes);
    click(frm, "cmdSaveTen");
    QCOMPARE(data.prompter.texts().back(),
             rw::ambiguousAmountMessage("Bond/Deposit", "1,450", {',', '.'}));
    QCOMPARE(data.tenantBytes(), before);
    // 1.450,00 uses both separators and so has only one reading. With Yes to the character
    // question, the save goes through.
    type(frm, "txtBOND", "1.450,00");
    data.prompter.script(rw::Answer::Yes);
    click(frm, "cmdSaveTen");
    // The separators are reset before the checks, so a failing check cannot leave them set for
    // later tests.
    rw::setTypingSeparators({});
    // Each character the file cannot hold is stored as a question mark.
    QCOMPARE(data.tenantFile().read(1)->Suburb, std::string("Z\xC3\xBCrich ? ?me"));
    // The stored bond is trimmed before comparing, so any padding in the field does not matter.
    QCOMPARE(rw::trim(data.tenantFile().read(1)->Bond), std::string("1450.00"));
}

void TestTenantScreens::escapeWhileAddingAsksBeforeLeaving()
{
    Data data({tenant("T1", "Tess One")});
    rw::TenantFrm frm(data.session, data.prompter, kClock);
    frm.show();
    click(frm, "Command2");
    type(frm, "cboTenantName", "Nina Newbie");

    // Cancel stays, with what was typed.
    data.prompter.script(rw::Answer::Cancel);
    QTest::keyClick(&frm, Qt::Key_Escape);
    QVERIFY(frm.isVisible());
    QCOMPARE(data.prompter.texts(), std::vector<std::string>{"Save Changes ?"});
    QCOMPARE(data.prompter.asked[0].buttons, rw::Buttons::YesNoCancel);
    QCOMPARE(data.prompter.asked[0].defaultAnswer, std::optional(rw::Answer::Cancel));
    QCOMPARE(text(frm, "cboTenantName"), QString("Nina Newbie"));

    // Yes with a refused save stays too.
    data.prompter.script(rw::Answer::Yes);
    QTest::keyClick(&frm, Qt::Key_Escape);
    QVERIFY(frm.isVisible());
    // The save is refused for the missing code, since only a name was typed.
    QCOMPARE(data.prompter.texts().back(), std::string(rw::kNoTenantCode));
    QCOMPARE(text(frm, "cboTenantName"), QString("Nina Newbie"));

    // Yes with a full tenant saves it and leaves.
    type(frm, "cboTenantCode", "NINA");
    type(frm, "txtAddr1", "3 Elm Street");
    type(frm, "txtSub", "Glebe");
    data.prompter.script(rw::Answer::Yes);
    frm.close();  // the window's close button goes the same way
    QVERIFY(!frm.isVisible());
    QCOMPARE(rw::tenantCodes(data.session), (std::vector<std::string>{"T1", "NINA"}));
    // There are four prompts in all: Save Changes for the first Escape, Save Changes and the
    // missing-code message for the second, and Save Changes on closing.
    QCOMPARE(data.prompter.asked.size(), std::size_t{4});
}

void TestTenantScreens::escapeWithoutSavingOrTypingCloses()
{
    Data data({tenant("T1", "Tess One")});
    // Both windows share one data folder and one prompter, so the prompt count carries over from
    // the first block into the second.
    const std::string before = data.tenantBytes();
    {
        // No drops the new tenant and leaves.
        rw::TenantFrm frm(data.session, data.prompter, kClock);
        frm.show();
        click(frm, "Command2");
        // Typing only an address is enough to make Escape ask.
        type(frm, "txtAddr1", "Nowhere");
        data.prompter.script(rw::Answer::No);
        QTest::keyClick(&frm, Qt::Key_Escape);
        QVERIFY(!frm.isVisible());
        QCOMPARE(data.prompter.texts(), std::vector<std::string>{"Save Changes ?"});
    }
    {
        // A new tenant with nothing typed is left without a question.
        rw::TenantFrm frm(data.session, data.prompter, kClock);
        frm.show();
        click(frm, "Command2");
        QTest::keyClick(&frm, Qt::Key_Escape);
        QVERIFY(!frm.isVisible());
        // The count is still one: the only prompt is the one from the first block.
        QCOMPARE(data.prompter.asked.size(), std::size_t{1});
    }
    // Neither block wrote to the tenant file.
    QCOMPARE(data.tenantBytes(), before);
}

void TestTenantScreens::browsingShowsEachTenantAndItsProperty()
{
    // P1 is linked to no tenant and P2 to T2, so only T2 shows a property.
    Data data({tenant("T1", "Tess One"), tenant("T2", "Tom Two"), tenant("T3", "Tia Three")},
              {propertyRecord("P1", "Vacant", ""), propertyRecord("P2", "Second Street", "T2")});
    rw::TenantFrm frm(data.session, data.prompter, kClock);
    auto* previous = child<QPushButton>(frm, "cmdPreviousTenant");
    auto* next = child<QPushButton>(frm, "cmdNextTenant");
    QCOMPARE(text(frm, "cboTenantName"), QString("Tess One"));
    // T1 has no property, so the property code label is empty.
    QCOMPARE(text(frm, "lblPropertyId4"), QString());
    QVERIFY(!previous->isEnabled());
    QVERIFY(next->isEnabled());

    click(frm, "cmdNextTenant");
    QCOMPARE(text(frm, "cboTenantCode"), QString("T2"));
    QCOMPARE(text(frm, "txtAddr1"), QString("Tom Two House"));
    QCOMPARE(text(frm, "txtCONTACT"), QString("Al"));
    QCOMPARE(text(frm, "lblPropertyId4"), QString("P2"));
    QCOMPARE(text(frm, "Label1_13"), QString("Second Street"));
    QCOMPARE(text(frm, "txtTENANT_NO"), QString("Record  2 of  3"));
    // The session's current tenant follows the screen, counting from 1.
    QCOMPARE(data.session.CurrentTenantNo, 2);
    QVERIFY(previous->isEnabled() && next->isEnabled());

    click(frm, "cmdNextTenant");
    QCOMPARE(text(frm, "cboTenantName"), QString("Tia Three"));
    QVERIFY(!next->isEnabled());

    // Choosing a name in the list shows that tenant.
    emit child<QComboBox>(frm, "cboTenantName")->activated(0);
    QCOMPARE(text(frm, "cboTenantCode"), QString("T1"));
    QCOMPARE(data.session.CurrentTenantNo, 1);
    QVERIFY(data.prompter.asked.empty());
}

void TestTenantScreens::deleteWithYesRemovesTheTenant()
{
    Data data({tenant("T1", "Tess One"), tenant("T2", "Tom Two")});
    rw::TenantFrm frm(data.session, data.prompter, kClock);
    // Yes is scripted before Command3 so that the delete question gets its answer.
    data.prompter.script(rw::Answer::Yes);
    click(frm, "Command3");
    QCOMPARE(data.prompter.texts(), std::vector<std::string>{rw::kDeleteTenantQuestion});
    // The first tenant, shown on opening, is removed, and T2 becomes record 1 and is shown.
    QCOMPARE(rw::tenantCodes(data.session), std::vector<std::string>{"T2"});
    QCOMPARE(items(frm, "cboTenantCode"), QStringList{"T2"});
    QCOMPARE(text(frm, "cboTenantName"), QString("Tom Two"));
    QCOMPARE(text(frm, "txtTENANT_NO"), QString("Record  1 of  1"));

    // The tenant now shown is edited and saved as itself.
    QVERIFY(child<QComboBox>(frm, "cboTenantCode")->lineEdit()->isReadOnly());
    type(frm, "txtSub", "Moved");
    // The save rewrites T2 in place without a new prompt, leaving one record.
    click(frm, "cmdSaveTen");
    QCOMPARE(data.prompter.texts(), std::vector<std::string>{rw::kDeleteTenantQuestion});
    QCOMPARE(data.tenantFile().count(), 1);
    QCOMPARE(data.tenantFile().read(1)->Suburb, std::string("Moved"));
    QCOMPARE(text(frm, "txtSub"), QString("Moved"));

    // The last one: nothing left, and the screen waits for a new tenant.
    data.prompter.script(rw::Answer::Yes);
    click(frm, "Command3");
    // Deleting the last tenant empties the file and the session's count, clears both boxes,
    // unlocks the code and disables browsing and delete.
    QCOMPARE(data.tenantFile().count(), 0);
    QCOMPARE(data.session.TenantCount, 0);
    QCOMPARE(text(frm, "cboTenantCode"), QString());
    QCOMPARE(text(frm, "cboTenantName"), QString());
    QVERIFY(!child<QComboBox>(frm, "cboTenantCode")->lineEdit()->isReadOnly());
    QVERIFY(!child<QPushButton>(frm, "cmdPreviousTenant")->isEnabled());
    QVERIFY(!child<QPushButton>(frm, "cmdNextTenant")->isEnabled());
    QVERIFY(!child<QPushButton>(frm, "Command3")->isEnabled());
}

void TestTenantScreens::userDefinedWindowSavesTheEightPairs()
{
    Data data({tenant("T1", "Tess One"), tenant("T2", "Tom Two")});
    // T1's raw record is kept to show that the window writes only to the tenant being shown.
    const std::string first = *data.tenantFile().readRaw(1);
    rw::TenantFrm frm(data.session, data.prompter, kClock);
    click(frm, "cmdNextTenant");
    // The handler is set up before the click on Command1, which opens the window. It fills all
    // eight pairs, saves, then exits.
    whenShown<rw::UserDefinedFrm>([](rw::UserDefinedFrm& window) {
        QCOMPARE(window.windowTitle(), QString("User Defined"));
        for (int i = 0; i < 8; ++i) {
            const QString n = QString::number(i);
            // Each label is 37 characters, "Label n" plus 30 x's, longer than the record keeps.
            type(window, "DescriptionTxt_" + n, "Label " + n + QString(30, 'x'));
            type(window, "DataTxt_" + n, "Value " + n);
        }
        click(window, "SaveCmd");
        click(window, "ExitCmd");
    });
    click(frm, "Command1");

    QCOMPARE(*data.tenantFile().readRaw(1), first);
    const rw::TenantRecord second = *data.tenantFile().read(2);
    for (std::size_t i = 0; i < 8; ++i) {
        // Labels are cut to their first 25 characters; the values are short and are stored whole.
        QCOMPARE(second.UserFieldLabel[i],
                 rw::leftCut("Label " + std::to_string(i) + std::string(30, 'x'), 25));
        QCOMPARE(second.UserFieldValue[i], "Value " + std::to_string(i));
    }
    // The rest of the record, such as the name, is kept.
    QCOMPARE(second.TenantName, std::string("Tom Two"));

    // Saving the tenant afterwards keeps the pairs the window saved.
    type(frm, "txtSub", "Moved");
    click(frm, "cmdSaveTen");
    // The tenant screen's own save keeps the pairs the window wrote, along with the new suburb.
    QCOMPARE(data.tenantFile().read(2)->UserFieldValue[7], std::string("Value 7"));
    QCOMPARE(data.tenantFile().read(2)->Suburb, std::string("Moved"));
}

void TestTenantScreens::aNewTenantsPairsAreSavedWithIt()
{
    Data data({tenant("T1", "Tess One")});
    // T2, which is shown when Command2 is clicked, has a pair in slot 0 that the new tenant must
    // not get.
    rw::TenantRecord withPairs = tenant("T2", "Tom Two");
    withPairs.UserFieldLabel[0] = "Car";
    withPairs.UserFieldValue[0] = "ABC 123";
    data.tenantFile().append(withPairs);
    rw::TenantFrm frm(data.session, data.prompter, kClock);
    click(frm, "cmdNextTenant");
    const std::string shown = *data.tenantFile().readRaw(2);

    click(frm, "Command2");
    whenShown<rw::UserDefinedFrm>([](rw::UserDefinedFrm& window) {
        // A tenant being added starts with eight empty pairs.
        for (int i = 0; i < 8; ++i) {
            const QString n = QString::number(i);
            QCOMPARE(text(window, "DescriptionTxt_" + n), QString());
            QCOMPARE(text(window, "DataTxt_" + n), QString());
        }
        type(window, "DescriptionTxt_2", "Pet");
        type(window, "DataTxt_2", "Dog");
        click(window, "SaveCmd");
        click(window, "ExitCmd");
    });
    click(frm, "Command1");
    QCOMPARE(*data.tenantFile().readRaw(2), shown);  // not written into the tenant on show

    type(frm, "cboTenantCode", "T3");
    type(frm, "cboTenantName", "Tara Three");
    type(frm, "txtAddr1", "3 Road");
    type(frm, "txtSub", "Town");
    click(frm, "cmdSaveTen");
    QVERIFY(data.prompter.asked.empty());
    // The new tenant is appended as the third record and becomes the current one. Only slot 2
    // holds a pair, and T2's slot 0 is not copied.
    const rw::TenantRecord added = *data.tenantFile().read(3);
    QCOMPARE(added.UserFieldLabel[2], std::string("Pet"));
    QCOMPARE(added.UserFieldValue[2], std::string("Dog"));
    QCOMPARE(added.UserFieldLabel[0], std::string());
    QCOMPARE(data.session.CurrentTenantNo, 3);
}

void TestTenantScreens::unknownTenantCodeStartsAnAdd()
{
    Data data({tenant("T1", "Tess One")});
    rw::TenantFrm frm(data.session, data.prompter, kClock);
    frm.show();
    data.prompter.script(rw::Answer::Cancel);  // the answer is not used
    // The code is trimmed of surrounding spaces before use, so "  ZED " becomes ZED.
    frm.startAddingWithCode("  ZED ");
    // The unknown code is reported once, with a critical OK/Cancel message, and the screen then
    // starts adding with that code.
    QCOMPARE(data.prompter.texts(), std::vector<std::string>{rw::kUnknownTenant});
    QCOMPARE(data.prompter.asked[0].buttons, rw::Buttons::OkCancel);
    QCOMPARE(data.prompter.asked[0].icon, rw::Icon::Critical);
    QCOMPARE(text(frm, "cboTenantCode"), QString("ZED"));
    QCOMPARE(text(frm, "cboTenantName"), QString());
    // The pending-add flag is cleared, while the pending code keeps the trimmed code.
    QVERIFY(!data.session.AddTenantPending);
    QCOMPARE(data.session.PendingTenantCode, std::string("ZED"));
    QVERIFY(!child<QPushButton>(frm, "ExitCmd")->isEnabled());

    type(frm, "cboTenantName", "Zed Zee");
    type(frm, "txtAddr1", "9 Road");
    type(frm, "txtSub", "Town");
    click(frm, "cmdSaveTen");
    QCOMPARE(rw::tenantCodes(data.session), (std::vector<std::string>{"T1", "ZED"}));
}

void TestTenantScreens::editingProtectionDisablesEditSaveAndDelete_data()
{
    QTest::addColumn<int>("adminGiven");
    QTest::addColumn<bool>("enabled");
    // The edit menu, save and delete stay enabled only when the admin password was given.
    QTest::newRow("level 2 password") << 0 << false;
    QTest::newRow("level 1 password") << -1 << true;
}

void TestTenantScreens::editingProtectionDisablesEditSaveAndDelete()
{
    QFETCH(int, adminGiven);
    QFETCH(bool, enabled);
    Data data({tenant("T1", "Tess One")});
    rw::createSettings(data.session.folder);
    // Editing protection is switched on in the settings before the screen is built and reads them.
    rw::updateSettings(data.session.folder, [](rw::LandlordRecord& r) { r.ProtectEditing3 = -1; });
    data.session.PasswordOn = true;
    // A row value of -1 means the admin password was given.
    data.session.AdminPasswordGiven = adminGiven == -1;
    rw::TenantFrm frm(data.session, data.prompter, kClock);
    QCOMPARE(child<QMenu>(frm, "mnuEdit")->isEnabled(), enabled);
    QCOMPARE(child<QPushButton>(frm, "cmdSaveTen")->isEnabled(), enabled);
    QCOMPARE(child<QPushButton>(frm, "Command3")->isEnabled(), enabled);
    // With one tenant there is no next record, whatever the password.
    QVERIFY(child<QPushButton>(frm, "cmdNextTenant")->isEnabled() == false);
    QVERIFY(data.prompter.asked.empty());
}

void TestTenantScreens::sortWindowClosedWithoutOkSortsNothing()
{
    // Tenants are written B then A, out of order, so any sort would show.
    Data data({tenant("B", "Bee"), tenant("A", "Ay")});
    const std::string before = data.tenantBytes();
    rw::TenantFrm frm(data.session, data.prompter, kClock);
    // Rejecting closes the sort window without OK.
    whenShown<rw::TenantSortDialog>([](rw::TenantSortDialog& window) { window.reject(); });
    child<QAction>(frm, "mnuSort")->trigger();
    QCOMPARE(data.tenantBytes(), before);
    // The user is told nothing was sorted, the progress bar is hidden again, and the list keeps
    // file order.
    QCOMPARE(data.prompter.texts(), std::vector<std::string>{rw::kTenantsNotSorted});
    QVERIFY(child<QProgressBar>(frm, "ProgressBar1")->isHidden());
    QCOMPARE(items(frm, "cboTenantCode"), (QStringList{"B", "A"}));
}

void TestTenantScreens::sortWindowOkSortsByTheChosenKey()
{
    Data data({tenant("C1", "zed"), tenant("C2", "Bee"), tenant("C3", "Ay")});
    rw::TenantFrm frm(data.session, data.prompter, kClock);
    whenShown<rw::TenantSortDialog>([](rw::TenantSortDialog& window) {
        // The first option is checked on opening; choosing the second sorts by name.
        QVERIFY(child<QRadioButton>(window, "Option1_0")->isChecked());
        child<QRadioButton>(window, "Option1_1")->setChecked(true);
        click(window, "cmdOk");
    });
    child<QAction>(frm, "mnuSort")->trigger();
    QCOMPARE(data.session.TenantSortBy, rw::TenantSortKey::Name);
    // The names are sorted in the file as well as in the list, and the first name is shown.
    QCOMPARE(rw::tenantNames(data.session), (std::vector<std::string>{"Ay", "Bee", "zed"}));
    QCOMPARE(items(frm, "cboTenantName"), (QStringList{"Ay", "Bee", "zed"}));
    QCOMPARE(text(frm, "cboTenantName"), QString("Ay"));
    QVERIFY(child<QProgressBar>(frm, "ProgressBar1")->isHidden());
    QVERIFY(data.prompter.asked.empty());
}

void TestTenantScreens::exportScreenWritesBothFiles()
{
    Data data({tenant("T1", "Tess One"), tenant("T2", "Tom Two")},
              {propertyRecord("P1", "Harbour View", "T1")});
    QTemporaryDir out;
    data.session.ExportKind = "HistoryDat";  // the ledger's choice is replaced on opening
    rw::ExportScreen screen(data.session, data.prompter);
    screen.show();
    QCOMPARE(screen.windowTitle(), QString("Export Info"));
    QCOMPARE(data.session.ExportKind, std::string(rw::kTenantExportKind));
    // The folder offered first is the data folder, with the tenant file name and only the tenant
    // field box shown.
    QCOMPARE(text(screen, "DirSelected"), data.dir.path());
    QCOMPARE(text(screen, "FileNameTxt"), QString("Tenant.txt"));
    QVERIFY(child<QGroupBox>(screen, "fraTenantInfo")->isVisible());
    QVERIFY(!child<QGroupBox>(screen, "fraPropertyInfo")->isVisible());

    type(screen, "DirSelected", out.path());
    child<QCheckBox>(screen, "Check9")->click();  // Contact
    click(screen, "cmdExport");
    const fs::path folder = out.path().toStdString();
    // Contact is padded with spaces to 20 characters: Al plus 18 spaces.
    const std::string contact = "Al" + std::string(18, ' ');
    // Each tenant becomes one quoted line of its ticked fields separated by commas and ending in
    // CRLF, and empty fields stay as empty places between commas.
    QCOMPARE(fileBytes(folder / "Tenant.txt"), "\"Tess One,Tess One House,,Town,," + contact +
                                                   "\"\r\n" + "\"Tom Two,Tom Two House,,Town,," +
                                                   contact + "\"\r\n");

    // Choosing the second kind switches to properties, with their own kind, file name and field
    // box.
    QTest::mouseClick(child<QRadioButton>(screen, "Option1_1"), Qt::LeftButton);
    QCOMPARE(data.session.ExportKind, std::string(rw::kPropertyExportKind));
    QCOMPARE(text(screen, "FileNameTxt"), QString("Property.txt"));
    QVERIFY(!child<QGroupBox>(screen, "fraTenantInfo")->isVisible());
    QVERIFY(child<QGroupBox>(screen, "fraPropertyInfo")->isVisible());
    click(screen, "cmdExport");
    QCOMPARE(fileBytes(folder / "Property.txt"),
             std::string("\"Harbour View,Harbour View Road,Suburbia\"\r\n"));
    QVERIFY(data.prompter.asked.empty());

    // With nothing ticked nothing is written, and the user is told why.
    for (const char* box : {"Check13", "Check14", "Check16"})
        child<QCheckBox>(screen, box)->click();
    type(screen, "FileNameTxt", "empty.txt");
    click(screen, "cmdExport");
    QCOMPARE(data.prompter.texts(), std::vector<std::string>{rw::kNothingTicked});
    // No file is created when the export is refused.
    QVERIFY(!fs::exists(folder / "empty.txt"));
}

void TestTenantScreens::exportScreenOffersCsvAndGuardsExistingFiles()
{
    // The name holds a comma and quotes, so it shows how each format deals with them.
    Data data({tenant("T1", "Tess, \"One\"")});
    const std::string tenantsBefore = data.tenantBytes();
    QTemporaryDir out;
    rw::ExportScreen screen(data.session, data.prompter);
    screen.show();
    // Quoted lines is the format selected on opening.
    QVERIFY(child<QRadioButton>(screen, "optQuotedLines")->isChecked());

    // The format sets the ending of the offered name; so does the kind, in that format.
    QTest::mouseClick(child<QRadioButton>(screen, "optCsv"), Qt::LeftButton);
    QCOMPARE(text(screen, "FileNameTxt"), QString("Tenant.csv"));
    QTest::mouseClick(child<QRadioButton>(screen, "Option1_1"), Qt::LeftButton);
    QCOMPARE(text(screen, "FileNameTxt"), QString("Property.csv"));
    QTest::mouseClick(child<QRadioButton>(screen, "Option1_0"), Qt::LeftButton);
    QCOMPARE(text(screen, "FileNameTxt"), QString("Tenant.csv"));

    // A data file of the data folder, in any case, is refused.
    type(screen, "FileNameTxt", "tenant.DAT");
    // The name matches the tenant data file in the data folder despite its different case, so the
    // export is refused and that file is untouched.
    click(screen, "cmdExport");
    QCOMPARE(data.prompter.texts(),
             std::vector<std::string>{rw::exportIsDataFileMessage("tenant.DAT")});
    QCOMPARE(data.tenantBytes(), tenantsBefore);

    // CSV: a header row and quoted values.
    type(screen, "DirSelected", out.path());
    type(screen, "FileNameTxt", "Tenant.csv");
    click(screen, "cmdExport");
    const fs::path file = fs::path(out.path().toStdString()) / "Tenant.csv";
    // CSV quotes every value and doubles each inner quote, so "One" is written with each of its
    // quotes doubled.
    const std::string csv =
        "\"Tenant Name\",\"Address 1\",\"Address2\",\"Suburb\",\"Zip Code\"\r\n"
        "\"Tess, \"\"One\"\"\",\"Tess, \"\"One\"\" House\",\"\",\"Town\",\"\"\r\n";
    QCOMPARE(fileBytes(file), csv);

    // An existing file is replaced only after a Yes; No is the default.
    QTest::mouseClick(child<QRadioButton>(screen, "optQuotedLines"), Qt::LeftButton);
    QCOMPARE(text(screen, "FileNameTxt"), QString("Tenant.txt"));
    type(screen, "FileNameTxt", "Tenant.csv");
    // No, which is the default, leaves the CSV as it was.
    data.prompter.script(rw::Answer::No);
    click(screen, "cmdExport");
    QCOMPARE(data.prompter.texts().back(), rw::replaceExportQuestion("Tenant.csv"));
    QCOMPARE(data.prompter.asked.back().defaultAnswer, std::optional(rw::Answer::No));
    QCOMPARE(fileBytes(file), csv);
    data.prompter.script(rw::Answer::Yes);
    click(screen, "cmdExport");
    // Yes rewrites the file in the quoted-lines form chosen above: the whole line inside one pair
    // of quotes, with inner quotes not doubled.
    QCOMPARE(fileBytes(file), std::string("\"Tess, \"One\",Tess, \"One\" House,,Town,\"\r\n"));
}

void TestTenantScreens::exportScreenOffersTheLedger()
{
    Data data;
    data.session.DateFormat = rw::DateOrder::DayFirst;
    // Builds a rent charge for tenant T1. Tax and received are left as they are and export as
    // 0.00.
    const auto ledgerEntry = [](const char* code, const char* date, float charged) {
        rw::HistoryRecord e;
        e.PropertyCode = code;
        e.TenantCode = "T1";
        e.EntryDate = date;
        e.Description = "Rent";
        e.Charged = charged;
        return e;
    };
    // The ledger file holds three entries, two for P1 and one for P2.
    rw::TypedFile<rw::HistoryRecord>(data.session.folder, rw::files::kHistory)
        .rewriteAll({ledgerEntry("P1", "1/03/2026", 500), ledgerEntry("P2", "2/03/2026", 40),
                     ledgerEntry("P1", "1/04/2026", 500)});
    QTemporaryDir out;
    const fs::path file = fs::path(out.path().toStdString()) / "History.csv";
    const std::string header = "\"Date\",\"Property\",\"Tenant\",\"Description\",\"Charged\","
                               "\"Tax\",\"Received\",\"Reference\"\r\n";
    const std::string march1 =
        "\"1/03/2026\",\"P1\",\"T1\",\"Rent\",\"500.00\",\"0.00\",\"0.00\",\"\"\r\n";

    // From the main window: the ledger choice exports every entry.
    {
        rw::ExportScreen screen(data.session, data.prompter);
        screen.show();
        // The height is kept to check that the ledger kind, which hides both field boxes, does not
        // resize the window.
        const int tenantsHeight = screen.height();
        QTest::mouseClick(child<QRadioButton>(screen, "Option1_2"), Qt::LeftButton);
        QCOMPARE(screen.height(), tenantsHeight);  // the window keeps its size: nothing jumps
        QCOMPARE(data.session.ExportKind, std::string(rw::kLedgerExportKind));
        QCOMPARE(text(screen, "FileNameTxt"), QString("History.csv"));
        QVERIFY(!child<QGroupBox>(screen, "fraTenantInfo")->isVisible());
        QVERIFY(!child<QGroupBox>(screen, "fraPropertyInfo")->isVisible());
        type(screen, "DirSelected", out.path());
        click(screen, "cmdExport");
        const std::string all = fileBytes(file);
        QVERIFY(all.starts_with(header + march1));
        // Four line ends: one for the header and one for each of the three entries.
        QCOMPARE(std::count(all.begin(), all.end(), '\n'), 4L);

        // Back to the tenants: their boxes come back.
        QTest::mouseClick(child<QRadioButton>(screen, "Option1_0"), Qt::LeftButton);
        QCOMPARE(data.session.ExportKind, std::string(rw::kTenantExportKind));
        QVERIFY(child<QGroupBox>(screen, "fraTenantInfo")->isVisible());
        QCOMPARE(screen.height(), tenantsHeight);
    }

    // From the ledger, modally: its filter decides; the file is replaced after a Yes only; the
    // ledger file itself is refused as a name in the data folder.
    rw::ScreenContext context(data.session, data.prompter, kClock);
    // The filter passes only the first P1 entry. P2's entry fails the property test, and the later
    // P1 entry falls after the end of the range.
    rw::LedgerFilter filter;
    filter.property = "P1";
    filter.from = rw::Date{2026, 3, 1};
    filter.to = rw::Date{2026, 3, 31};
    bool shown = false;
    whenShown<rw::ExportScreen>([&](rw::ExportScreen& screen) {
        shown = true;
        QVERIFY(child<QRadioButton>(screen, "Option1_2")->isChecked());
        QCOMPARE(text(screen, "FileNameTxt"), QString("History.csv"));
        type(screen, "DirSelected", out.path());
        // History.csv already exists from the export above, so Yes is scripted to replace it.
        data.prompter.script(rw::Answer::Yes);
        click(screen, "cmdExport");
        // Next, history.DAT in the data folder is tried, and it is refused as a data file.
        type(screen, "DirSelected", data.dir.path());
        type(screen, "FileNameTxt", "history.DAT");
        click(screen, "cmdExport");
        click(screen, "cmdExit");
    });
    // startLedgerExport opens the screen modally with the ledger kind chosen, and the handler runs
    // while the screen is shown.
    rw::startLedgerExport(context, filter);
    QVERIFY(shown);
    // The session keeps the ledger kind after the screen closes.
    QCOMPARE(data.session.ExportKind, std::string(rw::kLedgerExportKind));
    QCOMPARE(data.prompter.texts(),
             (std::vector<std::string>{rw::replaceExportQuestion("History.csv"),
                                       rw::exportIsDataFileMessage("history.DAT")}));
    // After the replace, the file holds only the header and the one filtered entry.
    QCOMPARE(fileBytes(file), header + march1);
    // The ledger data file still holds its three entries.
    QCOMPARE(rw::TypedFile<rw::HistoryRecord>(data.session.folder, rw::files::kHistory).count(), 3);
}

QTEST_MAIN(TestTenantScreens)
#include "test_tenant_screens.moc"
