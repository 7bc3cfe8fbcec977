// The main window driven through its controls on a temporary register.

#include "app/data_folder_screens.h"
#include "platform/fixed_clock.h"
#include "platform/scripted_prompter.h"
#include "properties/property_edit_frm.h"
#include "properties/register.h"
#include "screens/keys.h"
#include "settings/passwords.h"
#include "store/codec.h"
#include "store/data_files.h"
#include "store/record_file.h"
#include "store/register_index.h"
#include "store/session.h"
#include "store/settings.h"
#include "store/text.h"
#include "tests/screens/screen_driver.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace driver;

namespace {

// Builds a register in a fresh temporary folder: settings are created, and then `count` property
// records are appended, coded P1, P2 and so on, named "Property 1" and upward, with addresses like
// "1 Long Road". The folder is removed when the struct is destroyed. Each window below is given
// this struct's session, its prompter (which records every question and plays back scripted
// answers) and its clock.
struct Register {
    explicit Register(int count)
    {
        // The folder must be set first, because the settings and the property file are both
        // created inside it.
        session.folder = dir.path().toStdString();
        rw::createSettings(session.folder);
        rw::applyCaptionWords(session.folder, true);
        rw::TypedFile<rw::PropertyRecord> file(session.folder, rw::files::kProperty);
        // Record i here is the one that `read(i)` returns later, so record 1 is P1, the first one
        // the window shows.
        for (int i = 1; i <= count; ++i) {
            rw::PropertyRecord p = rw::PropertyRecord::blank();
            p.PropertyCode = "P" + std::to_string(i);
            p.PropertyName = "Property " + std::to_string(i);
            p.Address1 = std::to_string(i) + " Long Road";
            file.append(p);
        }
    }
    // Reads the raw property file so that a check can prove nothing was written, by comparing the
    // bytes taken before and after an action.
    QByteArray bytes() const
    {
        QFile f(dir.filePath("Property.dat"));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    QTemporaryDir dir;
    rw::Session session;
    rw::ScriptedPrompter prompter;
    rw::FixedClock clock{{2026, 12, 16}};
};

}  // namespace

// Each slot builds its own Register, so no two cases share files, settings or prompter history.
class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void positionTextAndBrowseButtons();
    void browsingAfterAnEditAsksOnceAndNoWritesNothing();
    void aRefusedSaveKeepsTheUserWithWhatWasTyped();
    void aNameIsSavedAsTypedOrRefusedNamingWhatCannotBeKept();
    void cancelledAddLeavesNoBlankProperty();
    void duplicateCodeKeepsTheWindowAdding();
    void anExistingCodeTypedWhileAddingMovesNowhere();
    void level2EditingIsLockedWhenProtected();
    void emptyRegisterOpensAdding();
    void propertyMessageIsOfferedAgainAfterThePurchaserTab();
    void aLateFeeStaysOnWhileOtherPropertiesAreSaved();
    void leavingAsksAboutWhatWasTyped_data();
    void leavingAsksAboutWhatWasTyped();
    void anotherScreenKeepsWhatWasTyped_data();
    void anotherScreenKeepsWhatWasTyped();
    void backFromASideTabAsksAboutWhatWasTyped_data();
    void backFromASideTabAsksAboutWhatWasTyped();
};

// Two clicks of Next from record 1 reach record 3. The label keeps its leading spaces and padding
// exactly as compared.
void TestMainWindow::positionTextAndBrowseButtons()
{
    Register reg(12);
    rw::PropertyEditFrm window(reg.session, reg.prompter, reg.clock);
    window.show();
    click(window, "cmdNext");
    click(window, "cmdNext");
    QCOMPARE(child<QLabel>(window, "txtPAGE_NO")->text(), QString("   Record  3 of  12"));
    QVERIFY(child<QPushButton>(window, "cmdPrevious")->isEnabled());
    QVERIFY(child<QPushButton>(window, "cmdNext")->isEnabled());
    QCOMPARE(child<QLineEdit>(window, "txtDescription")->text(), QString("Property 3"));
    QCOMPARE(window.windowTitle(), QString("View Properties"));
    // Twelve clicks is more than the nine needed from record 3. The window must therefore stop at
    // the last record and disable Next, not wrap around or go past it.
    for (int i = 0; i < 12; ++i)
        click(window, "cmdNext");
    QCOMPARE(child<QLabel>(window, "txtPAGE_NO")->text(), QString("   Record  12 of  12"));
    QVERIFY(!child<QPushButton>(window, "cmdNext")->isEnabled());
    // Browsing without edits must never raise a question.
    QVERIFY(reg.prompter.asked.empty());
}

// An edit followed by Next asks "Save Changes ?" exactly once. No leaves the file byte for byte as
// it was, but the window still moves on to record 2. Yes, on the next move, writes record 2 before
// moving back.
void TestMainWindow::browsingAfterAnEditAsksOnceAndNoWritesNothing()
{
    Register reg(3);
    const QByteArray before = reg.bytes();
    rw::PropertyEditFrm window(reg.session, reg.prompter, reg.clock);
    window.show();
    auto* name = child<QLineEdit>(window, "txtDescription");
    name->setText("Renamed");
    // The answer is queued before the click, because the question is raised inside the click's
    // handler.
    reg.prompter.script(rw::Answer::No);
    click(window, "cmdNext");
    QCOMPARE(reg.prompter.texts(), std::vector<std::string>{"Save Changes ?"});
    QCOMPARE(reg.bytes(), before);
    QCOMPARE(name->text(), QString("Property 2"));

    name->setText("Second, renamed");
    reg.prompter.script(rw::Answer::Yes);
    click(window, "cmdPrevious");
    // The record is read through a fresh file object, so the check sees what reached the disk
    // rather than what the window holds.
    const auto saved =
        rw::TypedFile<rw::PropertyRecord>(reg.session.folder, "Property.dat").read(2);
    QCOMPARE(QString::fromStdString(saved->PropertyName), QString("Second, renamed"));
}

void TestMainWindow::aNameIsSavedAsTypedOrRefusedNamingWhatCannotBeKept()
{
    Register reg(3);
    rw::PropertyEditFrm window(reg.session, reg.prompter, reg.clock);
    window.show();
    auto* name = child<QLineEdit>(window, "txtDescription");
    // The stored name is trimmed before comparison, so only the text the user typed is compared.
    const auto stored = [&] {
        return rw::trim(rw::TypedFile<rw::PropertyRecord>(reg.session.folder, rw::files::kProperty)
                            .read(1)
                            ->PropertyName);
    };
    // Commas, brackets, an ampersand, a hash, an apostrophe, a slash and a percent sign must all
    // round-trip unchanged.
    const QString punctuated = "Elm (Shop) & Co. #1, O'Neil/50%";
    name->setText(punctuated);
    click(window, "cmdSAVE1");
    QCOMPARE(stored(), punctuated.toStdString());
    QCOMPARE(name->text(), punctuated);

    // Refused, or No to the question: nothing written, the typed name stays in the box.
    const QByteArray before = reg.bytes();
    const QString quoted = "The \"Grand\"";
    name->setText(quoted);
    click(window, "cmdSAVE1");
    // A double quote is refused with a message, and the box keeps the typed text.
    QCOMPARE(reg.prompter.texts().back(), std::string(rw::kNameQuoteRefused));
    QCOMPARE(name->text(), quoted);
    const QString foreign = QString::fromUtf8("\xC5\x8Csaka Flats");
    name->setText(foreign);
    reg.prompter.script(rw::Answer::No);
    click(window, "cmdSAVE1");
    // A character the file cannot store raises a question that names that character, with No as
    // the default. No writes nothing.
    QCOMPARE(reg.prompter.asked.back().text, rw::unstorableQuestion({"\xC5\x8C"}));
    QCOMPARE(reg.prompter.asked.back().defaultAnswer, std::optional(rw::Answer::No));
    QCOMPARE(reg.bytes(), before);
    QCOMPARE(name->text(), foreign);
    reg.prompter.script(rw::Answer::Yes);
    click(window, "cmdSAVE1");
    // Yes stores the name with the unstorable character replaced by "?".
    QCOMPARE(stored(), std::string("?saka Flats"));
}

void TestMainWindow::aRefusedSaveKeepsTheUserWithWhatWasTyped()
{
    Register reg(3);
    const QByteArray before = reg.bytes();
    rw::PropertyEditFrm window(reg.session, reg.prompter, reg.clock);
    window.show();

    // Browsing away with Yes to "Save Changes ?", the save refused: the property stays.
    auto* name = child<QLineEdit>(window, "txtDescription");
    // An empty name passes the "Save Changes ?" question with Yes but is then refused. The window
    // stays on record 1 with the empty box, and the file is unchanged.
    name->clear();
    reg.prompter.script(rw::Answer::Yes);
    click(window, "cmdNext");
    QCOMPARE(reg.prompter.texts().front(), std::string("Save Changes ?"));
    QCOMPARE(reg.prompter.texts().back(), std::string("Can't Save without a Property Name"));
    QCOMPARE(child<QLabel>(window, "txtPAGE_NO")->text(), QString("   Record  1 of  3"));
    QCOMPARE(name->text(), QString());
    QCOMPARE(reg.bytes(), before);

    // Leaving a tab whose save is refused: the tab stays, with what was typed.
    name->setText("Property 1");
    auto* tabs = child<QTabWidget>(window, "SSTab1");
    // Tab 2 holds the charges, so leaving it later triggers that tab's save.
    tabs->setCurrentIndex(2);
    QCOMPARE(tabs->currentIndex(), 2);
    auto* rent = child<QLineEdit>(window, "txtCHARGES1");
    rent->setText("1,45");
    // Cleared here, so only the messages raised by leaving the tab are compared.
    reg.prompter.asked.clear();
    // The tab is changed directly rather than by a click, so the window itself must undo the
    // switch when the save is refused.
    tabs->setCurrentIndex(0);
    QCOMPARE(reg.prompter.texts(),
             std::vector<std::string>{
                 "Charge 1: \"1,45\" is not an amount. Type a number such as 1450.50."});
    QCOMPARE(tabs->currentIndex(), 2);
    QCOMPARE(rent->text(), QString("1,45"));
    QCOMPARE(reg.bytes(), before);
}

// Adding appends a blank record straight away, so the file grows before anything is typed. Cancel
// must restore the exact original bytes.
void TestMainWindow::cancelledAddLeavesNoBlankProperty()
{
    Register reg(2);
    const QByteArray before = reg.bytes();
    {
        rw::PropertyEditFrm window(reg.session, reg.prompter, reg.clock);
        window.show();
        click(window, "AddPropertyCmd");
        // 1144 is the same size the one-record file reaches in `emptyRegisterOpensAdding`.
        QCOMPARE(reg.bytes().size(), before.size() + 1144);
        click(window, "CmdCancel");
        QCOMPARE(reg.bytes(), before);

        // Closing the window while adding drops the blank record too.
        click(window, "AddPropertyCmd");
        window.close();
        QCOMPARE(reg.bytes(), before);
    }
}

// A code already in use is refused with a message and the count stays at 2. The window is still
// adding, so changing the code to a free one and saving again succeeds. The new record becomes 3
// of 3 and the code list grows to three.
void TestMainWindow::duplicateCodeKeepsTheWindowAdding()
{
    Register reg(2);
    rw::PropertyEditFrm window(reg.session, reg.prompter, reg.clock);
    window.show();
    click(window, "AddPropertyCmd");
    child<QComboBox>(window, "cboPropertyId")->setEditText("P2");
    child<QLineEdit>(window, "txtTenCode_Tab1")->setText("T1");
    child<QLineEdit>(window, "txtDescription")->setText("Another");
    click(window, "cmdSAVE1");
    QCOMPARE(reg.prompter.texts().back(),
             std::string("This Property Code ALREADY IN USE. Select another code."));
    QCOMPARE(reg.session.PropertyCount, 2);
    child<QComboBox>(window, "cboPropertyId")->setEditText("P9");
    click(window, "cmdSAVE1");
    QCOMPARE(reg.session.PropertyCount, 3);
    QCOMPARE(child<QLabel>(window, "txtPAGE_NO")->text(), QString("   Record  3 of  3"));
    QCOMPARE(child<QComboBox>(window, "cboPropertyId")->count(), 3);
}

void TestMainWindow::anExistingCodeTypedWhileAddingMovesNowhere()
{
    Register reg(3);
    rw::PropertyEditFrm window(reg.session, reg.prompter, reg.clock);
    window.show();
    // The focus checks below only hold once the window is active.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto* tabs = child<QTabWidget>(window, "SSTab1");
    // The charges tab is visited and left before adding, so the adding starts after a tab change.
    tabs->setCurrentIndex(2);
    tabs->setCurrentIndex(0);
    click(window, "AddPropertyCmd");
    auto* code = child<QComboBox>(window, "cboPropertyId");
    auto* name = child<QLineEdit>(window, "txtDescription");
    // Typed codes, each left for the name box: the start of existing codes, then one in use.
    for (const QString typed : {"P", "P2"}) {
        // Selecting everything first makes each typed code replace the previous one.
        code->lineEdit()->selectAll();
        QTest::keyClicks(code->lineEdit(), typed);
        // Clicking the name box takes focus from the code box. That is when a typed code could
        // otherwise pull in an existing record.
        QTest::mouseClick(name, Qt::LeftButton);
        QVERIFY(name->hasFocus());
        QCOMPARE(code->currentText(), typed);
        // "4 of 3" shows the unsaved new record after the three stored ones; it must not jump to
        // P2's position.
        QCOMPARE(child<QLabel>(window, "txtPAGE_NO")->text(), QString("   Record  4 of  3"));
    }
    // Choosing the code from the list while adding moves nowhere either.
    emit code->activated(code->findText("P1"));
    code->setEditText("P2");
    QCOMPARE(code->currentText(), QString("P2"));
    QCOMPARE(name->text(), QString());
    QCOMPARE(child<QLabel>(window, "txtPAGE_NO")->text(), QString("   Record  4 of  3"));
    QCOMPARE(window.windowTitle(), QString("Edit Rental Properties"));

    QTest::keyClicks(name, "Overwriter");
    child<QLineEdit>(window, "txtADDRESS1")->setText("9 Other Road");
    // Cleared so that `back()` below is the message from this save.
    reg.prompter.asked.clear();
    click(window, "cmdSAVE1");
    QCOMPARE(reg.prompter.texts().back(),
             std::string("This Property Code ALREADY IN USE. Select another code."));
    // Record 2 keeps its own name and address, so the refused save did not write over it.
    rw::TypedFile<rw::PropertyRecord> file(reg.session.folder, rw::files::kProperty);
    QCOMPARE(QString::fromStdString(file.read(2)->PropertyName), QString("Property 2"));
    QCOMPARE(QString::fromStdString(file.read(2)->Address1), QString("2 Long Road"));
    // The refusal keeps what was typed, and the window is still adding.
    QCOMPARE(code->currentText(), QString("P2"));
    QCOMPARE(name->text(), QString("Overwriter"));
    // A code typed on the purchaser tab does not take the new property's place either.
    click(window, "CmdAdvanced");
    child<QTabWidget>(window, "SSTab2")->setCurrentIndex(2);
    auto* purchaserCodes = child<QComboBox>(window, "CboPurchasers7");
    purchaserCodes->lineEdit()->clear();
    QTest::keyClicks(purchaserCodes->lineEdit(), "P1");
    click(window, "CmdBack7");
    tabs->setCurrentIndex(0);
    QCOMPARE(name->text(), QString("Overwriter"));
    // P4 is free, so this save adds record 4, and records 1 and 2 stay as they were.
    code->setEditText("P4");
    click(window, "cmdSAVE1");
    QCOMPARE(reg.session.PropertyCount, 4);
    QCOMPARE(QString::fromStdString(file.read(4)->PropertyName), QString("Overwriter"));
    QCOMPARE(QString::fromStdString(file.read(2)->PropertyName), QString("Property 2"));
    QCOMPARE(QString::fromStdString(file.read(1)->PropertyName), QString("Property 1"));
}

void TestMainWindow::level2EditingIsLockedWhenProtected()
{
    Register reg(2);
    // Protection is switched on in the stored settings. The session says the level 2 password was
    // given but the admin password was not.
    rw::updateSettings(reg.session.folder, [](rw::LandlordRecord& r) {
        r.ProtectEditing3 = -1;
        r.PasswordOn = -1;
    });
    reg.session.PasswordOn = true;
    reg.session.Level2PasswordGiven = true;
    const QByteArray before = reg.bytes();
    rw::PropertyEditFrm window(reg.session, reg.prompter, reg.clock);
    window.show();
    // Both edit menus are off for a level 2 user, and a save is refused with a single message
    // while writing nothing.
    QVERIFY(!window.findChild<QMenu*>("mnuEdit")->isEnabled());
    QVERIFY(!window.findChild<QAction*>("mnuConfigure")->isEnabled());
    child<QLineEdit>(window, "txtDescription")->setText("Changed");
    click(window, "cmdSAVE1");
    QCOMPARE(reg.prompter.texts(), std::vector<std::string>{"Access Denied - PassWord Protected"});
    QCOMPARE(reg.bytes(), before);

    reg.session.AdminPasswordGiven = true;
    // The admin window is checked without being shown, so the menus must be enabled when the
    // window is built.
    rw::PropertyEditFrm admin(reg.session, reg.prompter, reg.clock);
    QVERIFY(admin.findChild<QMenu*>("mnuEdit")->isEnabled());
    QVERIFY(admin.findChild<QAction*>("mnuConfigure")->isEnabled());
}

void TestMainWindow::emptyRegisterOpensAdding()
{
    // With no records, the window opens in adding mode: the title is the editing one and the label
    // reads "(new)". Both browse buttons stay off.
    Register reg(0);
    rw::PropertyEditFrm window(reg.session, reg.prompter, reg.clock);
    window.show();
    QCOMPARE(window.windowTitle(), QString("Edit Rental Properties"));
    // Nothing to browse to, and no "of 0".
    QCOMPARE(child<QLabel>(window, "txtPAGE_NO")->text(), QString("   Record  1 (new)"));
    QVERIFY(!child<QPushButton>(window, "cmdNext")->isEnabled());
    QVERIFY(!child<QPushButton>(window, "cmdPrevious")->isEnabled());
    child<QComboBox>(window, "cboPropertyId")->setEditText("FIRST");
    child<QLineEdit>(window, "txtTenCode_Tab1")->setText("T1");
    child<QLineEdit>(window, "txtDescription")->setText("First One");
    click(window, "cmdSAVE1");
    QCOMPARE(reg.session.PropertyCount, 1);
    // The first save writes exactly one record's worth of bytes.
    QCOMPARE(reg.bytes().size(), 1144);
}

void TestMainWindow::propertyMessageIsOfferedAgainAfterThePurchaserTab()
{
    Register reg(2);
    rw::PropertyEditFrm window(reg.session, reg.prompter, reg.clock);
    int opened = 0;
    // `setAction` must find the action by name and wire the counter to it, so triggering it can be
    // counted.
    QVERIFY(window.setAction("mnuChangeMessage", [&opened] { ++opened; }));
    window.show();
    auto* message = window.findChild<QAction*>("mnuChangeMessage");
    auto* advanced = child<QTabWidget>(window, "SSTab2");
    // Left by the Back button, and by another tab of the window.
    for (const bool byBack : {true, false}) {
        click(window, "CmdAdvanced");
        advanced->setCurrentIndex(2);
        QVERIFY(!message->isEnabled());
        advanced->setCurrentIndex(0);
        QVERIFY(message->isEnabled());
        advanced->setCurrentIndex(2);
        if (byBack)
            click(window, "CmdBack7");
        else
            child<QTabWidget>(window, "SSTab1")->setCurrentIndex(0);
        QVERIFY(message->isEnabled());
    }
    // One trigger must reach the wired handler exactly once.
    message->trigger();
    QCOMPARE(opened, 1);

    // Never wired (no billing): it stays off throughout.
    rw::PropertyEditFrm bare(reg.session, reg.prompter, reg.clock);
    bare.show();
    click(bare, "CmdAdvanced");
    child<QTabWidget>(bare, "SSTab2")->setCurrentIndex(2);
    click(bare, "CmdBack7");
    QVERIFY(!bare.findChild<QAction*>("mnuChangeMessage")->isEnabled());
}

void TestMainWindow::aLateFeeStaysOnWhileOtherPropertiesAreSaved()
{
    Register reg(2);
    rw::PropertyEditFrm window(reg.session, reg.prompter, reg.clock);
    window.show();
    auto* tabs = child<QTabWidget>(window, "SSTab1");
    tabs->setCurrentIndex(1);
    // Tab 1 holds the rental details. The tick, the second charge option, an amount of 50 and a
    // day are set and saved together.
    click(window, "ChkLateFee");
    click(window, "OptionGroupCharge2");
    type(window, "LateFeeAmount2Txt", "50");
    child<QComboBox>(window, "LateFeeDateCb")->setCurrentText("5th.");
    click(window, "CmdSave2");
    const rw::TypedFile<rw::PropertyRecord> file(reg.session.folder, rw::files::kProperty);
    const auto ticked = file.read(1);
    // The tick is stored twice, as -1 in the flag and as "yes" in the text field, and both are
    // checked.
    QCOMPARE(ticked->LateFeeOn, std::int16_t(-1));
    QCOMPARE(ticked->LateFeeYesNo, std::string("yes"));
    // Record 1 is at the start of the file, so its first `kLength` bytes are record 1 alone.
    const auto first = reg.bytes().left(rw::PropertyRecord::kLength);

    // The other property's details saved, then its charges saved unchanged.
    tabs->setCurrentIndex(0);
    // Record 2's details and charges are then saved. Neither save may change record 1's bytes.
    click(window, "cmdNext");
    QCOMPARE(child<QLineEdit>(window, "txtDescription")->text(), QString("Property 2"));
    click(window, "cmdSAVE1");
    tabs->setCurrentIndex(2);
    click(window, "cmdSAVE3");
    QCOMPARE(reg.bytes().left(rw::PropertyRecord::kLength), first);

    // Back on the first property the tick and both forms of the switch still agree.
    tabs->setCurrentIndex(0);
    click(window, "cmdPrevious");
    tabs->setCurrentIndex(1);
    // Returning to record 1, the box is still ticked and the text form is still "yes", so the two
    // forms have not drifted apart.
    QVERIFY(child<QCheckBox>(window, "ChkLateFee")->isChecked());
    QCOMPARE(file.read(1)->LateFeeYesNo, std::string("yes"));
}

void TestMainWindow::leavingAsksAboutWhatWasTyped_data()
{
    // How the shown property is left; the tab (3: the owner tab, behind Advanced) and box
    // typed into ("" for none); whether the tab's Save was clicked after; the answer.
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<int>("answer");
    // The answers are kept as ints so that -1 can mean no question is expected.
    const int no = int(rw::Answer::No);
    const int yes = int(rw::Answer::Yes);
    const int none = -1;
    // On File > Exit with No, the window stays open, still on the details tab, with the name that
    // was typed.
    QTest::newRow("File > Exit, details, No") << "mnuEXIT" << 0 << "txtDescription" << false << no;
    QTest::newRow("File > Exit, charges, Yes") << "mnuEXIT" << 2 << "txtCHARGES1" << false << yes;
    QTest::newRow("close box, rental, No") << "close" << 1 << "txtSTART" << false << no;
    QTest::newRow("close box, charges, Yes") << "close" << 2 << "txtCHARGES1" << false << yes;
    QTest::newRow("close box, owner, No") << "close" << 3 << "TxtOwnerName" << false << no;
    QTest::newRow("close box, nothing typed") << "close" << 2 << "" << false << none;
    QTest::newRow("other folder, charges, No")
        << "mnuOpenDataFolder" << 2 << "txtCHARGES1" << false << no;
    QTest::newRow("other folder, details, Yes")
        << "mnuOpenDataFolder" << 0 << "txtADDRESS1" << false << yes;
    QTest::newRow("recent folder, rental, No")
        << "mnuRecentFolder1" << 1 << "txtREVIEW" << false << no;
    QTest::newRow("other folder, nothing typed") << "mnuOpenDataFolder" << 0 << "" << false << none;
    // What a Save stored is not asked about.
    QTest::newRow("details saved") << "mnuEXIT" << 0 << "txtADDRESS1" << true << none;
    QTest::newRow("rental saved") << "close" << 1 << "txtREVIEW" << true << none;
    QTest::newRow("charges saved") << "mnuOpenDataFolder" << 2 << "txtCHARGES1" << true << none;
    QTest::newRow("owner saved") << "close" << 3 << "TxtOwnerName" << true << none;
}

void TestMainWindow::leavingAsksAboutWhatWasTyped()
{
    QFETCH(QString, path);
    QFETCH(int, tab);
    QFETCH(QString, box);
    QFETCH(bool, saved);
    QFETCH(int, answer);
    Register reg(2);
    // The second folder is remembered, so the recent folders menu gets the `mnuRecentFolder1`
    // entry used by one of the rows.
    QTemporaryDir other;
    rw::RememberedFolders remembered;
    remembered.remember(other.path().toStdString());
    rw::PropertyEditFrm window(reg.session, reg.prompter, reg.clock);
    std::vector<std::string> opened;
    // The chooser always returns the second folder. The opener records which folder it was given
    // and closes the window, so only the two folder paths can add to `opened`.
    rw::attachDataFolderMenu(
        window, reg.session.folder, remembered,
        [&](QWidget*, const QString&) { return other.path(); },
        [&](const std::filesystem::path& f) {
            opened.push_back(f.string());
            window.close();  // as the program does once the other folder is open
        });
    showActive(window);
    auto* tabs = child<QTabWidget>(window, "SSTab1");
    if (tab == 3)
        click(window, "CmdAdvanced");
    else
        tabs->setCurrentIndex(tab);  // leaving a tab saves it
    // The charges box takes an amount, so it gets "120". Every other box gets address-like text.
    const QString typed = box == "txtCHARGES1" ? "120" : "12 Typed Lane";
    if (!box.isEmpty())
        type(window, box, typed);
    if (saved) {
        const char* save[] = {"cmdSAVE1", "CmdSave2", "cmdSAVE3", "CmdSave5"};
        // The save button is picked by tab: 0 details, 1 rental, 2 charges, 3 owner.
        click(window, save[tab]);
    }
    reg.prompter.asked.clear();
    // Captured after any save, so the comparison below covers leaving alone.
    const QByteArray before = reg.bytes();
    if (answer >= 0)
        reg.prompter.script(rw::Answer(answer));

    if (path == "close")
        window.close();
    else if (path == "mnuRecentFolder1")
        child<QMenu>(window, "mnuRecentFolders")->findChild<QAction*>(path)->trigger();
    else
        trigger(window, path);

    // The window leaves when the answer is Yes or when no question is asked (-1). Only No keeps
    // it.
    const bool leaves = answer != int(rw::Answer::No);
    if (answer < 0) {
        QVERIFY(reg.prompter.asked.empty());
    } else {
        QCOMPARE(reg.prompter.texts(), std::vector<std::string>{rw::kLeaveTypedQuestion});
        QCOMPARE(reg.prompter.asked[0].defaultAnswer, rw::Answer::No);
        QCOMPARE(reg.prompter.asked[0].buttons, rw::Buttons::YesNo);
    }
    QCOMPARE(window.isVisible(), !leaves);
    // A folder is opened only when the window leaves by one of the two folder paths. Exit and the
    // close box open nothing.
    QCOMPARE(opened.size(), std::size_t(leaves && path != "mnuEXIT" && path != "close"));
    // Even Yes discards what was typed; it is never written.
    QCOMPARE(reg.bytes(), before);  // leaving saves nothing
    if (!leaves) {
        // No: the window stays where it was with everything typed.
        QCOMPARE(tabs->currentIndex(), tab == 3 ? 1 : tab);
        QVERIFY(child<QLineEdit>(window, box)->isVisible());
        // The text is compared up to the box's length limit. For example, a limit of 10 would
        // leave "12 Typed L" out of "12 Typed Lane".
        QCOMPARE(text(window, box), typed.left(child<QLineEdit>(window, box)->maxLength()));
    }
}

void TestMainWindow::anotherScreenKeepsWhatWasTyped_data()
{
    // What the other screen wrote, how much the main window reads again after it, and the
    // answer to the question (-1: none asked).
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("allFiles");
    QTest::addColumn<int>("answer");
    QTest::newRow("nothing written") << "none" << false << -1;
    QTest::newRow("another property written") << "other" << false << -1;
    QTest::newRow("whole register read, nothing written") << "none" << true << -1;
    QTest::newRow("shown property written, No") << "shown" << false << int(rw::Answer::No);
    QTest::newRow("shown property written, Yes") << "shown" << false << int(rw::Answer::Yes);
    QTest::newRow("whole register, shown written, No") << "shown" << true << int(rw::Answer::No);
    QTest::newRow("whole register, shown written, Yes") << "shown" << true << int(rw::Answer::Yes);
}

// While "120" is typed on the charges tab, another screen may change a property. The window then
// rereads either the shown record or every file. Only a change to the shown property raises the
// question: Yes rereads and shows 95, and No keeps 120.
void TestMainWindow::anotherScreenKeepsWhatWasTyped()
{
    QFETCH(QString, written);
    QFETCH(bool, allFiles);
    QFETCH(int, answer);
    Register reg(2);
    rw::PropertyEditFrm window(reg.session, reg.prompter, reg.clock);
    // A toolbar screen, say the reports: it may write a property, then the main window reads
    // the files again as the screen table has it do.
    window.setAction("BtnReports", [&] {
        if (written != "none") {
            // The window opens on record 1, so n = 1 is the shown property and n = 2 is the other.
            const int n = written == "shown" ? 1 : 2;
            rw::PropertyRecord r = rw::readProperty(reg.session, n);
            r.ChargeAmount[1] = 95;
            rw::writeProperty(reg.session, n, r);
        }
        if (allFiles)
            window.reload();
        else
            window.refreshShown();
    });
    showActive(window);
    child<QTabWidget>(window, "SSTab1")->setCurrentIndex(2);
    reg.prompter.asked.clear();
    type(window, "txtCHARGES1", "120");
    if (answer >= 0)
        reg.prompter.script(rw::Answer(answer));
    trigger(window, "BtnReports");

    if (answer < 0)
        QVERIFY(reg.prompter.asked.empty());
    else
        QCOMPARE(reg.prompter.texts(), std::vector<std::string>{rw::kLeaveTypedQuestion});
    const bool reread = answer == int(rw::Answer::Yes);
    // Only a full reread after Yes sends the window back to the first tab.
    QCOMPARE(child<QTabWidget>(window, "SSTab1")->currentIndex(), reread && allFiles ? 0 : 2);
    if (reread) {
        child<QTabWidget>(window, "SSTab1")->setCurrentIndex(2);
        // Matched with `contains`, since the box may format 95. On failure, the box's text is
        // printed.
        QVERIFY2(text(window, "txtCHARGES1").contains("95"),
                 qPrintable(text(window, "txtCHARGES1")));
    } else {
        QCOMPARE(text(window, "txtCHARGES1"), QString("120"));
    }
    // What was kept is still the user's to save or leave: closing asks.
    reg.prompter.asked.clear();
    // A kept "120" is still unsaved, so closing asks once and No keeps the window open. After a
    // Yes reread, nothing typed remains, so the window closes without asking.
    reg.prompter.script(rw::Answer::No);
    window.close();
    QCOMPARE(window.isVisible(), !reread);
    QCOMPARE(reg.prompter.asked.size(), std::size_t(reread ? 0 : 1));
}

void TestMainWindow::backFromASideTabAsksAboutWhatWasTyped_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("back");
    QTest::addColumn<int>("answer");  // -1: nothing may be asked
    const int no = int(rw::Answer::No);
    const int yes = int(rw::Answer::Yes);
    // Each row gives a side tab of `SSTab2`, a box on it and that tab's own Back button.
    QTest::newRow("owner, No") << 0 << "TxtOwnerName"
                               << "CmdBack5" << no;
    QTest::newRow("owner, Yes") << 0 << "TxtOwnerName"
                                << "CmdBack5" << yes;
    QTest::newRow("agent, No") << 1 << "TxtAgentContact"
                               << "CmdBackAgent" << no;
    QTest::newRow("purchaser, Yes") << 2 << "TxtPurchaserName"
                                    << "CmdBack7" << yes;
    QTest::newRow("user defined, No") << 3 << "UserTxt2"
                                      << "CmdBack8" << no;
    QTest::newRow("user defined, Yes") << 3 << "UserTxt2"
                                       << "CmdBack8" << yes;
    QTest::newRow("owner, nothing typed") << 0 << ""
                                          << "CmdBack5" << -1;
    QTest::newRow("agent, nothing typed") << 1 << ""
                                          << "CmdBackAgent" << -1;
}

// Back from a side tab with typed text asks the leave question, with No as the default. No keeps
// the side tab, its Back button and the typed text on screen. Yes, or nothing typed, returns to
// the main tabs. Either way, the file is left unwritten.
void TestMainWindow::backFromASideTabAsksAboutWhatWasTyped()
{
    QFETCH(int, tab);
    QFETCH(QString, box);
    QFETCH(QString, back);
    QFETCH(int, answer);
    Register reg(2);
    rw::PropertyEditFrm window(reg.session, reg.prompter, reg.clock);
    showActive(window);
    click(window, "CmdAdvanced");
    child<QTabWidget>(window, "SSTab2")->setCurrentIndex(tab);
    if (!box.isEmpty())
        type(window, box, "Typed Here");
    const QByteArray before = reg.bytes();
    reg.prompter.asked.clear();
    if (answer >= 0)
        reg.prompter.script(rw::Answer(answer));
    click(window, back);

    const bool leaves = answer != int(rw::Answer::No);
    if (answer < 0) {
        QVERIFY(reg.prompter.asked.empty());
    } else {
        QCOMPARE(reg.prompter.texts(), std::vector<std::string>{rw::kLeaveTypedQuestion});
        QCOMPARE(reg.prompter.asked[0].defaultAnswer, std::optional(rw::Answer::No));
    }
    // Leaving is seen as the main tabs showing and the side tab's Back button hidden.
    QCOMPARE(child<QTabWidget>(window, "SSTab1")->isVisible(), leaves);
    QCOMPARE(child<QPushButton>(window, back)->isVisible(), !leaves);
    QCOMPARE(reg.bytes(), before);
    if (!leaves)
        QCOMPARE(text(window, box), QString("Typed Here"));
}

// Builds the application and runs every private slot. The moc include is needed because the
// `Q_OBJECT` class is declared in this .cpp.
QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
