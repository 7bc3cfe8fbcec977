// The configuration screen driven through its controls on a temporary data folder.

#include "platform/fixed_clock.h"
#include "platform/scripted_prompter.h"
#include "screens/keys.h"
#include "settings/configuration.h"
#include "settings/configuration_screen.h"
#include "settings/passwords.h"
#include "store/session.h"
#include "store/settings.h"
#include "store/text.h"
#include "tests/screens/lost_characters.h"
#include "tests/screens/screen_driver.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>

namespace fs = std::filesystem;
using Change = std::function<void(rw::LandlordRecord&)>;

// Registering the callback type lets the data tables hold a record edit per row, which
// QTest::addColumn<Change> and QFETCH(Change, ...) need in order to store and fetch it.
Q_DECLARE_METATYPE(Change)

using namespace driver;

namespace {

// A data folder as a new installation leaves it, with the fields a case needs changed.
struct DataFolder {
    // Builds a new installation's settings in the temporary folder, then runs the optional edit on
    // the stored record, so the edit overrides the defaults. An empty Change is skipped by the
    // test below. The session is pointed at the folder last, once the file exists.
    explicit DataFolder(const Change& change = {})
    {
        rw::createSettings(path);
        rw::applyCaptionWords(path, true);
        if (change)
            rw::updateSettings(path, change);
        session.folder = path;
    }
    // Reads the record from disk on every call, so it shows what the screen has written so far
    // rather than anything the screen holds unsaved.
    rw::LandlordRecord settings() const { return rw::loadSettings(path); }
    // Returns the whole settings file as raw bytes, so tests can check that leaving the screen
    // left every byte as it was.
    std::string bytes() const { return fileBytes(path / "landlord.dat"); }

    // Must stay declared before path: members are set up in declaration order, and path's
    // initializer reads the directory's location.
    QTemporaryDir dir;
    fs::path path = dir.path().toStdString();
    rw::Session session;
};

// Shared clock for most cases: 15 March 2024 with a day-first pattern. The date-order test builds
// its own clock so it can vary the system pattern.
const rw::FixedClock kClock({2024, 3, 15}, "d/MM/yyyy");

}  // namespace

// Each slot ending in _data feeds rows to the slot of the same name without the suffix, and QTest
// runs that slot once per row.
class TestConfigurationScreen : public QObject {
    Q_OBJECT
private slots:
    void exitWithoutApplyWritesTheRecordBackUnchanged_data();
    void exitWithoutApplyWritesTheRecordBackUnchanged();
    void illegalUnitStopsApplyAfterTheHeadings();
    void logoWithoutFileStopsBeforeTheAccessList();
    void chosenLogoIsListedPreviewedAndStored();
    void backupChoicesAreStored_data();
    void backupChoicesAreStored();
    void passwordProtectionEndsTheProgramOnExit_data();
    void passwordProtectionEndsTheProgramOnExit();
    void changePasswordsKeepsWhatThePasswordScreenSaved();
    void accessBoxesSetTheirFlags_data();
    void accessBoxesSetTheirFlags();
    void managerPanelFollowsTheGate_data();
    void managerPanelFollowsTheGate();
    void level2HidesThePasswordSwitchAndAccessTab();
    void dateFormatShownIsTheOneInUse_data();
    void dateFormatShownIsTheOneInUse();
    void exitAsksBeforeDroppingChangedSettings_data();
    void exitAsksBeforeDroppingChangedSettings();
    void exitAfterApplyAsksNothing();
    void fontMenuWorksOnTheFocusedTitleOrHeading();
    void charactersTheFileCannotHoldAreNamedBeforeApplying();
};

// Two rows: a plain new installation, and a first run whose record holds unusual values. Leaving
// must reproduce the file exactly in both.
void TestConfigurationScreen::exitWithoutApplyWritesTheRecordBackUnchanged_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<bool>("firstRun");
    QTest::newRow("new installation") << Change{} << false;
    // These values are written to disk before the screen opens, so the screen has to load them and
    // write them back without normalising any of them.
    QTest::newRow("first run, unusual values") << Change{[](rw::LandlordRecord& r) {
        r.ChargedBy = "Wk";
        r.DateFormat = "usa";
        r.ShowLogo = -1;
        r.LogoFile = "logo.jpg";
        r.LogoFolder = "/nowhere";
        r.HeadingItalic3 = "TRUE";
        r.HeadingSize4 = 0;
        r.DontBackupOnExit = -1;
        r.ProtectEditing1 = -1;
    }} << true;
}

void TestConfigurationScreen::exitWithoutApplyWritesTheRecordBackUnchanged()
{
    QFETCH(Change, change);
    QFETCH(bool, firstRun);
    DataFolder data(change);
    data.session.FirstRunMessage = firstRun;
    // The snapshot is taken before the screen exists, so any write the screen makes that changes
    // the file would show up in the final comparison.
    const std::string before = data.bytes();

    rw::ScriptedPrompter prompter;
    rw::ConfigurationScreen screen(data.session, prompter, kClock);
    showActive(screen);
    QCOMPARE(screen.windowTitle(), QString("Configuration"));
    // Checks that the window frame offers no close button, which leaves the screen's own controls
    // and Escape as the ways out.
    QVERIFY(screen.windowFlags().testFlag(Qt::CustomizeWindowHint));
    QVERIFY(!screen.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    // The captions are compared exactly, including the two leading spaces on the third tab.
    QCOMPARE(tabCaptions(*child<QTabWidget>(screen, "SSTab1")),
             QStringList({"General", "Backing up", "  Company Details", "Access"}));
    // The font menu starts disabled because no title or heading field has focus yet.
    QVERIFY(!child<QAction>(screen, "mnuFont")->isEnabled());

    auto* note = screen.findChild<QWidget*>("FirstRunNote");
    // The note may not exist at all, so the check treats a missing note the same as a hidden one;
    // it must be visible exactly when the session marks a first run.
    QCOMPARE(note != nullptr && note->isVisible(), firstRun);
    if (firstRun) {
        QStringList texts;
        for (const QLabel* label : note->findChildren<QLabel*>())
            texts << label->text();
        // The three labels must appear in this order with these texts.
        QCOMPARE(texts, QStringList({rw::kFirstRunNote1, rw::kFirstRunNote2, rw::kFirstRunNote3}));
    }

    // Escape, with nothing typed, leaves as Exit does, and writes the buffer.
    QTest::keyClick(&screen, Qt::Key_Escape);
    QVERIFY(!screen.isVisible());
    QVERIFY(!note || !note->isVisible());
    // Leaving with nothing changed must not ask anything, and the byte comparison that follows
    // shows the write-back leaves the file identical.
    QVERIFY(prompter.asked.empty());
    QVERIFY(data.bytes() == before);
}

void TestConfigurationScreen::illegalUnitStopsApplyAfterTheHeadings()
{
    // An empty ChargedBy leaves the unit box with no selection, which is the illegal value Apply
    // refuses.
    DataFolder data([](rw::LandlordRecord& r) { r.ChargedBy = ""; });
    rw::ScriptedPrompter prompter;
    rw::ConfigurationScreen screen(data.session, prompter, kClock);
    showActive(screen);
    auto* unit = child<QComboBox>(screen, "cboPeriods");
    QCOMPARE(unit->currentIndex(), -1);
    QCOMPARE(unit->currentText(), QString());

    // The letterhead fields live on the manager panel, so it has to be opened before the name can
    // be typed.
    click(screen, "ManagerCmd");
    auto* name = child<QLineEdit>(screen, "LandlordName");
    QVERIFY(name->isVisible());
    // Selecting everything first makes the typed text replace the stored heading instead of being
    // added to it.
    name->selectAll();
    QTest::keyClicks(name, "Harbour Lets");
    child<QLineEdit>(screen, "TxtMoneySymbol")->setText("EUR");

    click(screen, "CmdApply");
    // Exactly one message, the illegal-unit one, comes from this Apply.
    QCOMPARE(prompter.texts(), std::vector<std::string>{rw::kIllegalChargedBy});
    rw::LandlordRecord stored = data.settings();
    // The heading is already on disk while the money symbol still holds the new installation's
    // "$". The letterhead is saved before the unit check stops Apply, and the symbol is saved
    // after it.
    QCOMPARE(rw::trim(stored.HeadingLine1), std::string("Harbour Lets"));
    QCOMPARE(rw::trim(stored.MoneySymbol), std::string("$"));

    // Once a unit is chosen Apply goes through, and Exit writes the rest.
    unit->setCurrentText("Week");
    click(screen, "CmdApply");
    // The count is still one, so the second Apply passed the unit check without asking anything.
    QCOMPARE(prompter.asked.size(), std::size_t{1});
    click(screen, "cmdExit");
    stored = data.settings();
    // The symbol and unit reach the file only after Exit, while the heading stays as the first
    // Apply stored it.
    QCOMPARE(rw::trim(stored.MoneySymbol), std::string("EUR"));
    QCOMPARE(rw::trim(stored.ChargedBy), std::string("Week"));
    QCOMPARE(rw::trim(stored.HeadingLine1), std::string("Harbour Lets"));
}

void TestConfigurationScreen::logoWithoutFileStopsBeforeTheAccessList()
{
    DataFolder data;
    // The single scripted Ok answers the missing-logo message that Apply raises.
    rw::ScriptedPrompter prompter({rw::Answer::Ok});
    rw::ConfigurationScreen screen(data.session, prompter, kClock);
    showActive(screen);
    // Index 2 is the "  Company Details" tab, where the logo controls live.
    child<QTabWidget>(screen, "SSTab1")->setCurrentIndex(2);
    auto* files = child<QListWidget>(screen, "FilFiles");
    auto* left = child<QRadioButton>(screen, "LogoDisplay0");
    // With the logo off, the file list is hidden and the left placement cannot be chosen; the
    // centre placement is the default.
    QVERIFY(!files->isVisible());
    QVERIFY(!left->isEnabled());
    QVERIFY(child<QRadioButton>(screen, "LogoDisplay1")->isChecked());

    click(screen, "LogoShowChk");
    QVERIFY(files->isVisible());
    QVERIFY(left->isEnabled());
    // Showing the logo does not pick a file, so the name label stays empty. That empty name is
    // what makes Apply stop below.
    QCOMPARE(child<QLabel>(screen, "LogoNameLbl")->text(), QString());
    // The Billing box is on the Access tab, which Apply handles after the logo, so its tick shows
    // whether Apply stopped.
    click(screen, "BillingCb");
    child<QLineEdit>(screen, "TxtMoneySymbol")->setText("EUR");
    click(screen, "CmdApply");
    QCOMPARE(prompter.texts(), std::vector<std::string>{rw::kNoLogoFile});
    QCOMPARE(prompter.asked[0].buttons, rw::Buttons::OkCancel);
    QCOMPARE(prompter.asked[0].icon, rw::Icon::Critical);

    // The logo and the access list are not applied: Exit asks before they go.
    prompter.script(rw::Answer::Yes);
    click(screen, "cmdExit");
    QCOMPARE(prompter.texts().back(), std::string(rw::kLeaveTypedQuestion));
    const rw::LandlordRecord stored = data.settings();
    QCOMPARE(rw::trim(stored.MoneySymbol), std::string("EUR"));  // before the stop
    // Both stay 0 because Apply stopped at the logo before storing them, and the Yes answer
    // dropped them instead of writing them.
    QCOMPARE(stored.ShowLogo, std::int16_t{0});
    QCOMPARE(stored.ProtectBilling, std::int16_t{0});
}

void TestConfigurationScreen::chosenLogoIsListedPreviewedAndStored()
{
    // A separate folder holds one real 40 by 20 BMP, a file with a picture extension but text
    // content, and a text file.
    QTemporaryDir pictures;
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::darkGreen);
    QVERIFY(logo.save(pictures.filePath("Logo.BMP"), "BMP"));
    for (const char* name : {"broken.jpg", "notes.txt"}) {
        std::ofstream out(pictures.filePath(name).toStdString());
        out << "not a picture";
    }

    DataFolder data;
    rw::ScriptedPrompter prompter;
    rw::ConfigurationScreen screen(data.session, prompter, kClock);
    showActive(screen);
    child<QTabWidget>(screen, "SSTab1")->setCurrentIndex(2);
    click(screen, "LogoShowChk");
    auto* folder = child<QLineEdit>(screen, "DirDirectory");
    // The logo folder box starts at the data folder.
    QCOMPARE(folder->text(), QString::fromStdString(data.path.string()));
    folder->setText(pictures.path());
    // Return makes the screen take the typed folder; the drive box then shows the root of that
    // path.
    QTest::keyClick(folder, Qt::Key_Return);
    QCOMPARE(child<QComboBox>(screen, "DrvDrive")->currentText(), QString("/"));

    auto* files = child<QListWidget>(screen, "FilFiles");
    QStringList listed;
    for (int i = 0; i < files->count(); ++i)
        listed << files->item(i)->text();
    // The text file is left out and the upper-case .BMP extension is listed. broken.jpg comes
    // first even though 'L' sorts before 'b' by byte value, so the list is not in raw byte order.
    QCOMPARE(listed, QStringList({"broken.jpg", "Logo.BMP"}));

    auto* name = child<QLabel>(screen, "LogoNameLbl");
    auto* preview = child<QLabel>(screen, "imgLogoPreview");
    files->setCurrentRow(0);
    QCOMPARE(name->text(), QString("broken.jpg"));
    // A file that cannot be decoded still gives its name to the label, but the preview stays
    // without a picture.
    QVERIFY(preview->pixmap().isNull());
    files->setCurrentRow(1);
    QCOMPARE(name->text(), QString("Logo.BMP"));
    QVERIFY(!preview->pixmap().isNull());

    // Placement 2 is stored as LogoRight, as the flags checked below show.
    click(screen, "LogoDisplay2");
    click(screen, "CmdApply");
    click(screen, "cmdExit");
    QVERIFY(prompter.asked.empty());
    const rw::LandlordRecord stored = data.settings();
    // The record stores a set flag as -1 and a clear one as 0.
    QCOMPARE(stored.ShowLogo, std::int16_t{-1});
    QCOMPARE(rw::trim(stored.LogoFile), std::string("Logo.BMP"));
    QCOMPARE(rw::trim(stored.LogoFolder), pictures.path().toStdString());
    QCOMPARE(rw::trim(stored.LogoDrive), std::string("/"));
    // Only the chosen placement's flag is set; the other two are cleared.
    QCOMPARE((QList<int>{stored.LogoLeft, stored.LogoCenter, stored.LogoRight}),
             (QList<int>{0, 0, -1}));

    // Opened again, the screen shows the stored choice.
    rw::ConfigurationScreen again(data.session, prompter, kClock);
    QVERIFY(child<QCheckBox>(again, "LogoShowChk")->isChecked());
    QVERIFY(child<QRadioButton>(again, "LogoDisplay2")->isChecked());
    QCOMPARE(child<QLabel>(again, "LogoNameLbl")->text(), QString("Logo.BMP"));
    QCOMPARE(child<QListWidget>(again, "FilFiles")->currentItem()->text(), QString("Logo.BMP"));
}

// Each row names the control to click, whether the two automatic options are enabled afterwards,
// and the two flags expected on disk.
void TestConfigurationScreen::backupChoicesAreStored_data()
{
    QTest::addColumn<QString>("tick");
    QTest::addColumn<bool>("optionsEnabled");
    QTest::addColumn<int>("dontBackup");
    QTest::addColumn<int>("autoBackup");
    QTest::newRow("don't backup") << "DontBackupChk" << false << -1 << 0;
    QTest::newRow("auto backup") << "AutoBackupOpt0" << true << 0 << -1;
    // Asking is the default choice, so clicking it stores both flags clear.
    QTest::newRow("ask") << "AutoBackupOpt1" << true << 0 << 0;
}

void TestConfigurationScreen::backupChoicesAreStored()
{
    QFETCH(QString, tick);
    QFETCH(bool, optionsEnabled);
    QFETCH(int, dontBackup);
    QFETCH(int, autoBackup);
    QTemporaryDir elsewhere;
    DataFolder data;
    rw::ScriptedPrompter prompter;
    rw::ConfigurationScreen screen(data.session, prompter, kClock);
    // Asking is selected before anything is clicked.
    QVERIFY(child<QRadioButton>(screen, "AutoBackupOpt1")->isChecked());

    // The backup folder is typed into this box and stored together with its drive.
    child<QLineEdit>(screen, "DirListBox1")->setText(elsewhere.path());
    click(screen, tick.toUtf8().constData());
    for (const char* option : {"AutoBackupOpt0", "AutoBackupOpt1"})
        QCOMPARE(child<QRadioButton>(screen, option)->isEnabled(), optionsEnabled);
    click(screen, "CmdApply");
    click(screen, "cmdExit");

    const rw::LandlordRecord stored = data.settings();
    QCOMPARE(int{stored.DontBackupOnExit}, dontBackup);
    QCOMPARE(int{stored.AutoBackupOnExit}, autoBackup);
    QCOMPARE(rw::trim(stored.BackupFolder), elsewhere.path().toStdString());
    QCOMPARE(rw::trim(stored.BackupDrive), std::string("/"));

    rw::ConfigurationScreen again(data.session, prompter, kClock);
    QCOMPARE(child<QCheckBox>(again, "DontBackupChk")->isChecked(), dontBackup == -1);
    // A reopened screen must disable the automatic options again when "don't backup" was stored,
    // not only after a click.
    QCOMPARE(child<QRadioButton>(again, "AutoBackupOpt0")->isEnabled(), optionsEnabled);
    QCOMPARE(child<QRadioButton>(again, "AutoBackupOpt0")->isChecked(), autoBackup == -1);
    QVERIFY(prompter.asked.empty());
}

// storedOn gives the record passwords and protection before the screen opens, and clickBox toggles
// the protection box. ends says whether Exit should ask to end the program.
void TestConfigurationScreen::passwordProtectionEndsTheProgramOnExit_data()
{
    QTest::addColumn<bool>("storedOn");
    QTest::addColumn<bool>("clickBox");
    QTest::addColumn<bool>("ends");
    QTest::newRow("ticked now") << false << true << true;
    QTest::newRow("ticked before") << true << false << true;
    // Clicking the box when protection was already on turns it off, so Exit asks nothing.
    QTest::newRow("unticked now") << true << true << false;
}

void TestConfigurationScreen::passwordProtectionEndsTheProgramOnExit()
{
    QFETCH(bool, storedOn);
    QFETCH(bool, clickBox);
    QFETCH(bool, ends);
    // Captured by reference; the constructor runs the edit at once, while storedOn is still in
    // scope.
    DataFolder data([&](rw::LandlordRecord& r) {
        if (storedOn) {
            rw::setPasswords(r, "boss", "clerk");
            r.PasswordOn = -1;
        }
    });
    data.session.PasswordOn = storedOn;
    // The administrator password is taken as given so that every control on the screen is
    // reachable.
    data.session.AdminPasswordGiven = true;
    rw::ScriptedPrompter prompter;
    rw::ConfigurationScreen screen(data.session, prompter, kClock);
    QSignalSpy endSpy(&screen, &rw::ConfigurationScreen::endProgramRequested);
    showActive(screen);
    auto* change = child<QPushButton>(screen, "ChangeCb");
    // The change-passwords button is visible only while protection is on.
    QCOMPARE(change->isVisible(), storedOn);

    if (clickBox)
        click(screen, "cbPWord");
    QCOMPARE(change->isVisible(), ends);
    // Apply neither asks nor ends the program; only Exit does, as the checks below show.
    click(screen, "CmdApply");
    QVERIFY(prompter.asked.empty());
    QCOMPARE(endSpy.count(), 0);
    click(screen, "cmdExit");

    // One signal is emitted whenever protection is on when leaving, whether it was switched on now
    // or before.
    QCOMPARE(endSpy.count(), ends ? 1 : 0);
    if (ends) {
        QCOMPARE(prompter.texts(), std::vector<std::string>{rw::kExitForPassword});
        QCOMPARE(prompter.asked[0].title, std::string(rw::kPasswordMessageTitle));
        QCOMPARE(prompter.asked[0].icon, rw::Icon::Critical);
    } else {
        QVERIFY(prompter.asked.empty());
    }
    const rw::LandlordRecord stored = data.settings();
    // Both the stored flag and the session follow the box's final state.
    QCOMPARE(stored.PasswordOn, std::int16_t(ends ? -1 : 0));
    QCOMPARE(data.session.PasswordOn, ends);
    // Unticking removes the passwords; ticking keeps whatever is stored.
    QCOMPARE(rw::levelHasPassword(stored, rw::PasswordLevel::Level1), storedOn && ends);
}

void TestConfigurationScreen::changePasswordsKeepsWhatThePasswordScreenSaved()
{
    // Protection is on but no passwords are set, so the password screen starts from an empty set.
    DataFolder data([](rw::LandlordRecord& r) { r.PasswordOn = -1; });
    data.session.PasswordOn = true;
    data.session.AdminPasswordGiven = true;
    rw::ScriptedPrompter prompter;
    rw::ConfigurationScreen screen(data.session, prompter, kClock);
    showActive(screen);
    // Apply keeps the new symbol in the screen's buffer. The checks below show it reaches the disk
    // when the password screen opens.
    child<QLineEdit>(screen, "TxtMoneySymbol")->setText("EUR");
    click(screen, "CmdApply");

    bool sawPasswordScreen = false;
    std::string symbolWhileOpen;
    // The zero-delay timer fires inside the modal loop that ChangeCb starts. There the password
    // screen is the active modal widget, so its fields can be filled and saved. If another widget
    // is active, the lambda returns and the flag stays false.
    QTimer::singleShot(0, this, [&] {
        QWidget* passwords = QApplication::activeModalWidget();
        if (!passwords || passwords->objectName() != "PassWordEnterFrm")
            return;
        sawPasswordScreen = true;
        symbolWhileOpen = rw::trim(data.settings().MoneySymbol);
        QTest::keyClicks(child<QLineEdit>(*passwords, "TextLevel1"), "owl");
        QTest::keyClicks(child<QLineEdit>(*passwords, "TextLevel1Again"), "owl");
        click(*passwords, "cmdSave");
    });
    click(screen, "ChangeCb");
    QVERIFY(sawPasswordScreen);
    // The buffer was written before the password screen read the record.
    QCOMPARE(symbolWhileOpen, std::string("EUR"));
    // After the password screen closes, the screen shows the Access tab, index 3.
    QCOMPARE(child<QTabWidget>(screen, "SSTab1")->currentIndex(), 3);

    click(screen, "cmdExit");
    const rw::LandlordRecord stored = data.settings();
    // The password saved by the password screen survives Exit's write, and so does the applied
    // symbol.
    QCOMPARE(rw::matchPassword(stored, "owl"), rw::PasswordLevel::Level1);
    QCOMPARE(rw::trim(stored.MoneySymbol), std::string("EUR"));
}

void TestConfigurationScreen::accessBoxesSetTheirFlags_data()
{
    // Flags: Billing, Receipts, Ledger, Expenses, Manager, Editing1, Editing2, Editing3.
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QList<int>>("flags");
    QTest::newRow("Billing") << "BillingCb"
                             << "Billing" << QList<int>{-1, 0, 0, 0, 0, 0, 0, 0};
    QTest::newRow("Receipts") << "ReceiptsCb"
                              << "Receipts" << QList<int>{0, -1, 0, 0, 0, 0, 0, 0};
    QTest::newRow("Ledger") << "LedgerCb"
                            << "Ledger" << QList<int>{0, 0, -1, 0, 0, 0, 0, 0};
    QTest::newRow("Expenses") << "ExpensesCb"
                              << "Expenses" << QList<int>{0, 0, 0, -1, 0, 0, 0, 0};
    QTest::newRow("Manager") << "ManagerCb"
                             << "Manager" << QList<int>{0, 0, 0, 0, -1, 0, 0, 0};
    QTest::newRow("Editing Functions")
        << "PropertiesCb"
        << "Editing Functions" << QList<int>{0, 0, 0, 0, 0, -1, -1, -1};
}

void TestConfigurationScreen::accessBoxesSetTheirFlags()
{
    QFETCH(QString, box);
    QFETCH(QString, caption);
    QFETCH(QList<int>, flags);
    const QByteArray name = box.toUtf8();
    DataFolder data;
    rw::ScriptedPrompter prompter;
    rw::ConfigurationScreen screen(data.session, prompter, kClock);
    QCOMPARE(child<QCheckBox>(screen, name.constData())->text(), caption);
    click(screen, name.constData());
    click(screen, "CmdApply");
    click(screen, "cmdExit");

    const rw::LandlordRecord r = data.settings();
    // Every flag other than the ticked box's must stay 0, so the whole list is compared at once.
    QCOMPARE(
        (QList<int>{r.ProtectBilling, r.ProtectReceipts, r.ProtectLedger, r.ProtectExpenses,
                    r.ProtectManager, r.ProtectEditing1, r.ProtectEditing2, r.ProtectEditing3}),
        flags);
    rw::ConfigurationScreen again(data.session, prompter, kClock);
    // The reopened screen must show the stored flag as a ticked box.
    QVERIFY(child<QCheckBox>(again, name.constData())->isChecked());
}

void TestConfigurationScreen::managerPanelFollowsTheGate_data()
{
    QTest::addColumn<int>("adminGiven");
    QTest::addColumn<int>("protectManager");
    QTest::addColumn<bool>("refused");
    // The panel is refused only to a level 2 user when the manager area is protected. An
    // administrator gets through either way.
    QTest::newRow("level 2, protected") << 0 << -1 << true;
    QTest::newRow("level 2, not protected") << 0 << 0 << false;
    QTest::newRow("level 1, protected") << -1 << -1 << false;
}

void TestConfigurationScreen::managerPanelFollowsTheGate()
{
    QFETCH(int, adminGiven);
    QFETCH(int, protectManager);
    QFETCH(bool, refused);
    DataFolder data([&](rw::LandlordRecord& r) {
        r.PasswordOn = -1;
        r.ProtectManager = static_cast<std::int16_t>(protectManager);
    });
    data.session.PasswordOn = true;
    // The table holds -1 or 0; only -1 counts as the administrator password having been given.
    data.session.AdminPasswordGiven = adminGiven == -1;
    rw::ScriptedPrompter prompter;
    rw::ConfigurationScreen screen(data.session, prompter, kClock);
    showActive(screen);
    // The panel shows the record as it is when the button is pressed.
    rw::updateSettings(data.path, [](rw::LandlordRecord& r) {
        r.HeadingLine2 = "12 Quay Street";
        r.HeadingFont2 = "Courier New";
        r.HeadingSize2 = 14;
        r.HeadingItalic2 = "True";
    });
    child<QTabWidget>(screen, "SSTab1")->setCurrentIndex(2);
    // The heading edits above went straight to disk after the screen was built, so the panel can
    // show them only by reading the record when this button is pressed.
    click(screen, "ManagerCmd");

    auto* panel = child<QWidget>(screen, "Frame6");
    QCOMPARE(panel->isVisible(), !refused);
    if (refused) {
        // A refused press shows exactly one password message and leaves the panel hidden, so
        // nothing more is checked.
        QCOMPARE(prompter.texts(), std::vector<std::string>{rw::kPassWordMessage});
        return;
    }
    QVERIFY(prompter.asked.empty());
    auto* address = child<QLineEdit>(screen, "LandlordAddr");
    QCOMPARE(address->text(), QString("12 Quay Street"));
    QCOMPARE(address->font().family(), QString("Courier New"));
    QCOMPARE(address->font().pointSizeF(), 14.0);
    // The stored italic text "True" turns italics on for the address line.
    QVERIFY(address->font().italic());
    QCOMPARE(child<QLineEdit>(screen, "LandlordName")->maxLength(), 40);
    QCOMPARE(address->maxLength(), 60);

    // Closing the panel hides it and brings the tabs back.
    click(screen, "ExitCmd");
    QVERIFY(!panel->isVisible());
    QVERIFY(child<QTabWidget>(screen, "SSTab1")->isVisible());
}

void TestConfigurationScreen::level2HidesThePasswordSwitchAndAccessTab()
{
    // 0 means the administrator password was given; -1 means only the level 2 password was. Each
    // pass builds a fresh folder and screen.
    for (const int level2 : {0, -1}) {
        DataFolder data([](rw::LandlordRecord& r) { r.PasswordOn = -1; });
        data.session.PasswordOn = true;
        data.session.AdminPasswordGiven = level2 != -1;
        data.session.Level2PasswordGiven = level2 == -1;
        rw::ScriptedPrompter prompter;
        rw::ConfigurationScreen screen(data.session, prompter, kClock);
        showActive(screen);
        auto* tabs = child<QTabWidget>(screen, "SSTab1");
        // A level 2 user sees neither the protection box, the change-passwords button nor the
        // Access tab, and the screen opens on the first tab in both cases.
        QCOMPARE(child<QCheckBox>(screen, "cbPWord")->isVisible(), level2 == 0);
        QCOMPARE(child<QPushButton>(screen, "ChangeCb")->isVisible(), level2 == 0);
        QCOMPARE(tabs->isTabVisible(3), level2 == 0);
        QCOMPARE(tabs->currentIndex(), 0);
    }
}

// Each row gives the system's date pattern, the stored order, the order the box shows, the one
// picked, and the text expected on disk.
void TestConfigurationScreen::dateFormatShownIsTheOneInUse_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    // The system's own order does not change what the data is read and written in.
    QTest::newRow("day first data, month first system") << "M/d/yyyy"
                                                        << "aus"
                                                        << "dd/mm/yy"
                                                        << "mm/dd/yy"
                                                        << "usa";
    // With nothing stored, the box shows the order the session holds, not the day-first order of
    // the system pattern.
    QTest::newRow("never applied, day first system") << "d/MM/yyyy"
                                                     << ""
                                                     << "mm/dd/yy"
                                                     << "dd/mm/yy"
                                                     << "aus";
    // Choosing the order already shown still writes it, so the stored text becomes "usa".
    QTest::newRow("month first data, day first system") << "dd/MM/yyyy"
                                                        << "usa"
                                                        << "mm/dd/yy"
                                                        << "mm/dd/yy"
                                                        << "usa";
}

void TestConfigurationScreen::dateFormatShownIsTheOneInUse()
{
    QFETCH(QString, pattern);
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    DataFolder data([&](rw::LandlordRecord& r) { r.DateFormat = stored.toStdString(); });
    data.session.DateFormat = rw::settingsDateOrder(stored.toStdString());  // as start-up sets it
    // The clock's pattern plays the system's date order for this row.
    const rw::FixedClock clock({2024, 3, 20}, pattern.toStdString());
    rw::ScriptedPrompter prompter;
    rw::ConfigurationScreen screen(data.session, prompter, clock);
    auto* box = child<QComboBox>(screen, "DateFormatCbo");
    QCOMPARE(box->currentText(), shown);
    // The box offers exactly two orders.
    QCOMPARE(box->count(), 2);

    box->setCurrentText(chosen);
    click(screen, "CmdApply");
    click(screen, "cmdExit");
    QVERIFY(prompter.asked.empty());
    // The new order reaches both the record on disk and the running session, and the session's
    // order maps back to the same stored text.
    QCOMPARE(QString::fromStdString(rw::trim(data.settings().DateFormat)), written);
    QCOMPARE(QString::fromStdString(rw::settingsDateFormatText(data.session.DateFormat)), written);
}

void TestConfigurationScreen::exitAsksBeforeDroppingChangedSettings_data()
{
    // How the user leaves, and what was changed without Apply.
    QTest::addColumn<QString>("leave");
    // The changed control is one of three kinds: a typed field, a combo box, or a check box.
    QTest::addColumn<QString>("changed");
    QTest::newRow("Exit, typed symbol") << "cmdExit"
                                        << "TxtMoneySymbol";
    QTest::newRow("Escape, typed symbol") << "Escape"
                                          << "TxtMoneySymbol";
    QTest::newRow("Exit, date order") << "cmdExit"
                                      << "DateFormatCbo";
    QTest::newRow("Escape, ticked box") << "Escape"
                                        << "PrintReceiptChk";
}

void TestConfigurationScreen::exitAsksBeforeDroppingChangedSettings()
{
    QFETCH(QString, leave);
    QFETCH(QString, changed);
    DataFolder data;
    const std::string before = data.bytes();
    // The first leave is answered No and the second Yes.
    rw::ScriptedPrompter prompter({rw::Answer::No, rw::Answer::Yes});
    rw::ConfigurationScreen screen(data.session, prompter, kClock);
    showActive(screen);
    auto* symbol = child<QLineEdit>(screen, "TxtMoneySymbol");
    auto* order = child<QComboBox>(screen, "DateFormatCbo");
    auto* receipts = child<QCheckBox>(screen, "PrintReceiptChk");
    // The values before the change are kept so that later checks can tell which control actually
    // changed.
    const QString orderBefore = order->currentText();
    const bool receiptsBefore = receipts->isChecked();
    if (changed == "TxtMoneySymbol") {
        symbol->setFocus();
        symbol->selectAll();
        QTest::keyClicks(symbol, "EUR");
    } else if (changed == "DateFormatCbo") {
        // The box has two entries, so one minus the index swaps them: index 0 becomes 1 and index
        // 1 becomes 0.
        order->setCurrentIndex(1 - order->currentIndex());
    } else {
        receipts->click();
    }
    // Leaves the same way both times, by Escape or by the Exit button, as the row says.
    auto leaveScreen = [&] {
        if (leave == "Escape")
            QTest::keyClick(&screen, Qt::Key_Escape);
        else
            click(screen, "cmdExit");
    };

    // No (the default) keeps the screen with the change on it.
    leaveScreen();
    QCOMPARE(prompter.texts(), std::vector<std::string>{rw::kLeaveTypedQuestion});
    // No is the default answer to the leave question.
    QCOMPARE(prompter.asked[0].defaultAnswer, rw::Answer::No);
    QVERIFY(screen.isVisible());
    // Refusing to leave keeps the change on screen; only the control named in the row differs from
    // before.
    QCOMPARE(symbol->text() == "EUR", changed == "TxtMoneySymbol");
    QCOMPARE(order->currentText() != orderBefore, changed == "DateFormatCbo");
    QCOMPARE(receipts->isChecked() != receiptsBefore, changed == "PrintReceiptChk");

    // Yes leaves without taking the change.
    leaveScreen();
    // The second leave asks once more, and the Yes answer lets the screen close.
    QCOMPARE(prompter.asked.size(), std::size_t{2});
    QVERIFY(!screen.isVisible());
    // Leaving with Yes drops the unapplied change, so the file is byte for byte as before.
    QVERIFY(data.bytes() == before);
}

// After Apply nothing is left unapplied, so Exit asks nothing and stores the typed symbol.
void TestConfigurationScreen::exitAfterApplyAsksNothing()
{
    DataFolder data;
    rw::ScriptedPrompter prompter;
    rw::ConfigurationScreen screen(data.session, prompter, kClock);
    showActive(screen);
    auto* symbol = child<QLineEdit>(screen, "TxtMoneySymbol");
    symbol->setFocus();
    symbol->selectAll();
    QTest::keyClicks(symbol, "EUR");
    child<QCheckBox>(screen, "PrintReceiptChk")->click();
    click(screen, "CmdApply");
    click(screen, "cmdExit");
    QVERIFY(prompter.asked.empty());
    QVERIFY(!screen.isVisible());
    QCOMPARE(rw::trim(data.settings().MoneySymbol), std::string("EUR"));
}

void TestConfigurationScreen::fontMenuWorksOnTheFocusedTitleOrHeading()
{
    DataFolder data;
    rw::ScriptedPrompter prompter;
    rw::ConfigurationScreen screen(data.session, prompter, kClock);
    QFont answer("Courier New", 22);
    answer.setItalic(true);
    answer.setUnderline(true);
    bool cancel = false;
    QFont presetSeen;
    // Replacing the chooser keeps the test away from the system font dialog. Returning nullopt
    // plays a cancelled dialog.
    screen.setFontChooser([&](QWidget*, const QFont& start) -> std::optional<QFont> {
        presetSeen = start;
        if (cancel)
            return std::nullopt;
        return answer;
    });
    showActive(screen);
    auto* font = child<QAction>(screen, "mnuFont");
    auto* tabs = child<QTabWidget>(screen, "SSTab1");

    focus(screen, "txtBillDesc");
    // The menu is enabled only while a title or heading field has focus: the bill title enables it
    // and the money symbol does not.
    QVERIFY(font->isEnabled());
    focus(screen, "TxtMoneySymbol");
    QVERIFY(!font->isEnabled());
    focus(screen, "txtBillDesc");
    font->trigger();
    // The bill title starts from a new installation's Arial 18 bold, and that is what the chooser
    // is offered.
    QCOMPARE(presetSeen.family(), QString("Arial"));
    QCOMPARE(presetSeen.pointSizeF(), 18.0);
    QVERIFY(presetSeen.bold());
    QCOMPARE(child<QLineEdit>(screen, "txtBillDesc")->font(), answer);
    tabs->setCurrentIndex(1);
    // Moving to the Backing up tab disables the menu again.
    QVERIFY(!font->isEnabled());

    tabs->setCurrentIndex(2);
    click(screen, "ManagerCmd");
    auto* name = child<QLineEdit>(screen, "LandlordName");
    auto* address = child<QLineEdit>(screen, "LandlordAddr");
    focus(screen, "LandlordAddr");
    // Only the focused heading line can be edited; focusing the address line makes the name line
    // read-only.
    QVERIFY(font->isEnabled());
    QVERIFY(!address->isReadOnly());
    QVERIFY(name->isReadOnly());
    // The answer is reused at 16 points for the address line.
    answer.setPointSize(16);
    font->trigger();
    QCOMPARE(address->font(), answer);

    focus(screen, "LandlordName");
    QVERIFY(address->isReadOnly());
    cancel = true;
    const QFont nameFont = name->font();
    font->trigger();
    // A cancelled choice was still offered the name line's own font and leaves that font
    // unchanged.
    QCOMPARE(presetSeen, nameFont);
    QCOMPARE(name->font(), nameFont);

    click(screen, "CmdApply");
    click(screen, "cmdExit");
    const rw::LandlordRecord r = data.settings();
    // The bill title keeps the chooser's family, size and italics.
    QCOMPARE(rw::trim(r.BillTitleFont), std::string("Courier New"));
    QCOMPARE(r.BillTitleSize, 22.0f);
    QCOMPARE(rw::trim(r.BillTitleItalic), std::string("True"));
    QCOMPARE(rw::trim(r.HeadingFont2), std::string("Courier New"));
    QCOMPARE(r.HeadingSize2, 16.0f);
    QCOMPARE(rw::trim(r.HeadingItalic2), std::string("True"));
    QCOMPARE(rw::trim(r.HeadingFont1), std::string("Arial"));
    QCOMPARE(r.HeadingSize1, 20.0f);
    QCOMPARE(rw::trim(r.HeadingItalic1), std::string("False"));
}

void TestConfigurationScreen::charactersTheFileCannotHoldAreNamedBeforeApplying()
{
    DataFolder data;
    rw::ScriptedPrompter prompter;
    rw::ConfigurationScreen screen(data.session, prompter, kClock);
    showActive(screen);
    click(screen, "ManagerCmd");
    // The same partly storable text replaces both the letterhead name and the bill title.
    for (const char* name : {"LandlordName", "txtBillDesc"}) {
        focus(screen, name);
        child<QLineEdit>(screen, name)->selectAll();
        child<QLineEdit>(screen, name)->insert(kPartlyStorable);
    }
    // The snapshot is taken after typing, so it can show that a refused Apply writes nothing.
    const std::string before = data.bytes();
    prompter.script(rw::Answer::No);
    click(screen, "CmdApply");
    QCOMPARE(prompter.texts(), std::vector<std::string>{lostCharactersQuestion()});
    // The question names the characters that would be lost and defaults to No.
    QCOMPARE(prompter.asked[0].defaultAnswer, std::optional(rw::Answer::No));
    QCOMPARE(data.bytes(), before);
    // Answering No leaves both fields as typed and the file unchanged.
    QCOMPARE(text(screen, "LandlordName"), kPartlyStorable);
    QCOMPARE(text(screen, "txtBillDesc"), kPartlyStorable);

    // Answering Yes lets Apply go on with what the file can hold.
    prompter.script(rw::Answer::Yes);
    click(screen, "CmdApply");
    QCOMPARE(prompter.texts().back(), lostCharactersQuestion());
    click(screen, "cmdExit");  // Apply keeps all but the letterhead for Exit to write
    const rw::LandlordRecord stored = data.settings();
    // Both fields are stored as kStoredForIt, the form of the text the file can hold.
    QCOMPARE(QString::fromStdString(rw::trim(stored.HeadingLine1)), kStoredForIt);
    QCOMPARE(QString::fromStdString(rw::trim(stored.BillTitle)), kStoredForIt);
}

// Creates the QApplication the widgets need, then runs every slot in declaration order.
QTEST_MAIN(TestConfigurationScreen)
#include "test_configuration_screen.moc"
