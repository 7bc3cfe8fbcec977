// The main window's table of screens: every row names a real entry of the real window, a
// misspelt name is caught when the table is attached, the gates keep their screens shut, and
// the data-changed notice shows the property files again.

#include "app/about_box.h"
#include "app/data_folder_screens.h"
#include "app/screen_table.h"
#include "backup/backup.h"
#include "backup/backup_entry.h"
#include "backup/backup_screen.h"
#include "backup/export.h"
#include "backup/export_screen.h"
#include "backup/restore_screen.h"
#include "platform/fixed_clock.h"
#include "platform/scripted_prompter.h"
#include "properties/property_edit_frm.h"
#include "properties/register.h"
#include "screens/keys.h"
#include "settings/passwords.h"
#include "store/data_files.h"
#include "store/record_file.h"
#include "store/session.h"
#include "store/settings.h"
#include "tests/screens/screen_driver.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <vector>

namespace {

// Checks the table that ties each main-window entry to a gate and a screen, by attaching it to a
// real PropertyEditFrm built over a Register fixture. Register makes a temporary data folder with
// settings and two properties, and holds the session, scripted prompter and fixed clock that every
// window and ScreenContext here share. attachScreens wires each resolved action or button to run
// its gate and then its entry, sets the context's parent to the window, and returns the names it
// could not find. Fake entries record into the static Calls, so a test can see which entry ran and
// which record was selected; init clears that before each test.
struct Register {
    // Two properties give the window a second record to move to.
    Register()
    {
        session.folder = dir.path().toStdString();
        rw::createSettings(session.folder);
        rw::applyCaptionWords(session.folder, true);
        for (int i = 1; i <= 2; ++i)
            add("P" + std::to_string(i), "Property " + std::to_string(i));
    }
    // Appends a blank property with only its code and name; the window's count and position change
    // only when it reads the file again.
    void add(const std::string& code, const std::string& name)
    {
        rw::PropertyRecord p = rw::PropertyRecord::blank();
        p.PropertyCode = code;
        p.PropertyName = name;
        file().append(p);
    }
    // A fresh handle on the property file, opened over the session's folder on each call.
    rw::TypedFile<rw::PropertyRecord> file() const
    {
        return rw::TypedFile<rw::PropertyRecord>(session.folder, rw::files::kProperty);
    }
    // Protection on, with only the Level 2 password given.
    void protect(bool billing)
    {
        // Settings flags use -1 for set and 0 for clear.
        rw::updateSettings(session.folder, [billing](rw::LandlordRecord& r) {
            r.PasswordOn = -1;
            r.ProtectBilling = billing ? -1 : 0;
        });
        // The session flags are set to match the stored settings.
        session.PasswordOn = -1;
        session.Level2PasswordGiven = -1;
        session.AdminPasswordGiven = false;
    }

    QTemporaryDir dir;
    rw::Session session;
    rw::ScriptedPrompter prompter;
    // A fixed day, which also names the safety copy a restore keeps.
    rw::FixedClock clock{{2026, 12, 16}};
};

// The window's entry of that name: a menu or toolbar action, or a button on a tab.
QObject* entryNamed(rw::PropertyEditFrm& window, const QString& name)
{
    // Actions are searched first; a name with no action falls back to a push button, and null
    // means neither exists.
    if (auto* action = window.findChild<QAction*>(name))
        return action;
    return window.findChild<QPushButton*>(name);
}

bool entryEnabled(QObject* entry)
{
    // Only actions and widgets are passed here, so anything that is not an action is taken as a
    // widget.
    if (auto* action = qobject_cast<QAction*>(entry))
        return action->isEnabled();
    return static_cast<QWidget*>(entry)->isEnabled();
}

// What the fake entries saw: which ran, and the record the toolbar had selected.
struct Calls {
    // Static, because the entry functions take only the context and have no other place to record.
    static inline std::vector<std::string> ran;
    static inline std::int32_t selected = 0;
};

void recordTenants(rw::ScreenContext& c)
{
    Calls::ran.emplace_back("tenants");
    // SelectedRecNo at the moment the entry runs shows whether the toolbar selected the current
    // property first.
    Calls::selected = c.session.SelectedRecNo;
}
void recordMessage(rw::ScreenContext&) { Calls::ran.emplace_back("message"); }
void recordEntered(rw::ScreenContext&) { Calls::ran.emplace_back("entered"); }

// Protection on, the Level 2 password given, every "Prohibit Access" box ticked (but
// editing, when `editing` is false).
void protectEverything(Register& reg, bool editing)
{
    // Every protect flag is ticked with -1; editing is ticked or cleared by the argument.
    rw::updateSettings(reg.session.folder, [editing](rw::LandlordRecord& r) {
        r.PasswordOn = -1;
        r.ProtectBilling = r.ProtectReceipts = r.ProtectLedger = r.ProtectExpenses =
            r.ProtectManager = -1;
        r.ProtectEditing3 = editing ? -1 : 0;
    });
    reg.session.PasswordOn = true;
    reg.session.Level2PasswordGiven = true;
    reg.session.AdminPasswordGiven = false;
}

// Whether the user can reach an entry: it and every menu it sits in are enabled and shown.
bool reachable(QObject* entry)
{
    // A button is reachable when enabled and not hidden; its tab is not checked here, so callers
    // make the tab current first.
    if (auto* button = qobject_cast<QPushButton*>(entry))
        return button->isEnabled() && !button->isHidden();
    // Anything that is not a button must be an action.
    auto* action = qobject_cast<QAction*>(entry);
    if (!action->isEnabled() || !action->isVisible())
        return false;
    // Walks up through every enclosing menu: a disabled or hidden menu puts its entries out of
    // reach even when they are enabled themselves.
    for (auto* menu = qobject_cast<QMenu*>(action->parent()); menu;
         menu = qobject_cast<QMenu*>(menu->parent())) {
        if (!menu->isEnabled() || !menu->menuAction()->isEnabled() ||
            !menu->menuAction()->isVisible())
            return false;
    }
    return true;
}
// A gate that refuses every time and asks nothing, for the closed case.
bool closedGate(rw::ScreenContext&) { return false; }

}  // namespace

class TestScreenTable : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // Calls is static and outlives each test, so it is cleared before each one.
        Calls::ran.clear();
        Calls::selected = 0;
    }
    void everyRowNamesAnEntryOfTheMainWindow();
    void aMisspeltNameIsReportedWhenAttached();
    void entriesRunThroughTheirGate_data();
    void entriesRunThroughTheirGate();
    void theTableKeepsTodaysGates();
    void level2ReachesOnlyWhatItsProtectionsLeave_data();
    void level2ReachesOnlyWhatItsProtectionsLeave();
    void exportOffersTheLedgerOnlyPastTheLedgersGate();
    void restoreFromTheMenuKeepsACopyThenOpensTheFolderAgain();
    void restoreAsksAboutWhatWasTypedBeforeAnythingElse_data();
    void restoreAsksAboutWhatWasTypedBeforeAnythingElse();
    void modelessScreensOpenOverTheWindow();
    void dataChangedShowsTheFilesAgain();
};

void TestScreenTable::everyRowNamesAnEntryOfTheMainWindow()
{
    Register reg;
    rw::PropertyEditFrm window(reg.session, reg.prompter, reg.clock);
    rw::ScreenContext context(reg.session, reg.prompter, reg.clock);
    // The program's own table.
    const auto rows = rw::screenTable();
    QVERIFY(!rows.empty());
    for (const rw::ScreenRow& row : rows) {
        // Each row's name must find an action or button, and each row needs both a gate and an
        // entry.
        QVERIFY2(entryNamed(window, row.action), row.action);
        QVERIFY2(row.gate && row.entry, row.action);
    }
    // An empty list means every name resolved.
    QCOMPARE(rw::attachScreens(window, context), QStringList());
    // Attaching also makes the window the parent for screens opened through the context.
    QCOMPARE(context.parent, static_cast<QWidget*>(&window));
    // With no protection set, every entry is enabled.
    for (const rw::ScreenRow& row : rows)
        QVERIFY2(entryEnabled(entryNamed(window, row.action)), row.action);
}

void TestScreenTable::aMisspeltNameIsReportedWhenAttached()
{
    Register reg;
    rw::PropertyEditFrm window(reg.session, reg.prompter, reg.clock);
    rw::ScreenContext context(reg.session, reg.prompter, reg.clock);
    // Two misspelt rows around one correct one.
    const rw::ScreenRow rows[] = {
        {"BtnTenant", rw::noGate, recordTenants},
        {"BtnTenants", rw::noGate, recordTenants},
        {"mnuChangeMesage", rw::noGate, recordMessage},
    };
    // The unresolved names come back in row order.
    QCOMPARE(rw::attachScreens(window, context, rows),
             (QStringList{"BtnTenant", "mnuChangeMesage"}));
    // The rows that resolve are attached all the same.
    window.findChild<QAction*>("BtnTenants")->trigger();
    QCOMPARE(Calls::ran, std::vector<std::string>{"tenants"});
}

void TestScreenTable::entriesRunThroughTheirGate_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("open");
    QTest::addColumn<QString>("ran");
    QTest::addColumn<int>("selected");
    // Toolbar buttons select the current property first; menu entries do not.
    QTest::newRow("toolbar, open") << "BtnTenants" << true << "tenants" << 2;
    // A closed gate runs nothing, so recordTenants never sets selected and it stays 0.
    QTest::newRow("toolbar, closed") << "BtnTenants" << false << "" << 0;
    // The menu entry runs with SelectedRecNo still 0.
    QTest::newRow("menu, open") << "mnuTenant" << true << "tenants" << 0;
    QTest::newRow("menu, closed") << "mnuTenant" << false << "" << 0;
    QTest::newRow("button, open") << "CmdChangeMessage" << true << "message" << 0;
    QTest::newRow("button, closed") << "CmdChangeMessage" << false << "" << 0;
}

void TestScreenTable::entriesRunThroughTheirGate()
{
    QFETCH(QString, action);
    QFETCH(bool, open);
    QFETCH(QString, ran);
    QFETCH(int, selected);
    Register reg;
    rw::PropertyEditFrm window(reg.session, reg.prompter, reg.clock);
    rw::ScreenContext context(reg.session, reg.prompter, reg.clock);
    // Every row gets the same gate, open or closed, so the data row alone decides.
    const rw::ScreenGate gate = open ? rw::noGate : closedGate;
    const rw::ScreenRow rows[] = {
        {"BtnTenants", gate, recordTenants},
        {"mnuTenant", gate, recordTenants},
        {"CmdChangeMessage", gate, recordMessage},
    };
    QCOMPARE(rw::attachScreens(window, context, rows), QStringList());
    window.show();
    // Moving to the second property gives the toolbar something to select: CurrentPropertyNo
    // becomes 2.
    QTest::mouseClick(window.findChild<QPushButton*>("cmdNext"), Qt::LeftButton);
    QCOMPARE(reg.session.CurrentPropertyNo, 2);

    QObject* entry = entryNamed(window, action);
    if (auto* a = qobject_cast<QAction*>(entry)) {
        a->trigger();
    } else {
        // The button sits on tab 1 of SSTab1, which must be current for the click to reach it.
        window.findChild<QTabWidget*>("SSTab1")->setCurrentIndex(1);
        QTest::mouseClick(static_cast<QPushButton*>(entry), Qt::LeftButton);
    }
    // Either nothing ran, or the expected entry ran exactly once.
    QCOMPARE(Calls::ran, ran.isEmpty() ? std::vector<std::string>{}
                                       : std::vector<std::string>{ran.toStdString()});
    QCOMPARE(Calls::selected, selected);
}

void TestScreenTable::theTableKeepsTodaysGates()
{
    Register reg;
    rw::ScreenContext context(reg.session, reg.prompter, reg.clock);
    // Gates are compared as function values; a name missing from the table stops the run through
    // qFatal.
    auto gateOf = [](const char* action) {
        for (const rw::ScreenRow& row : rw::screenTable())
            if (QString(row.action) == action)
                return row.gate;
        qFatal("no row %s", action);
    };
    // These entries have no gate at all.
    for (const char* open : {"BtnTenants", "mnuTenant", "mnuGlobalMessage", "mnuChangeMessage",
                             "CmdChangeMessage", "mnuBackup", "mnuExport", "mnuAbout"})
        QVERIFY2(gateOf(open) == rw::noGate, open);
    QVERIFY(gateOf("mnuRestore") == rw::wholeDataGate);
    QVERIFY(gateOf("BtnBilling") == rw::billingGate);
    QVERIFY(gateOf("mnuConfigure") == rw::configurationGate);
    QVERIFY(gateOf("BtnExpenses") == rw::expensesGate);

    // Billing: refused with the access message only where its protect flag is set.
    reg.protect(false);
    QVERIFY(rw::billingGate(context));
    // Billing unprotected lets a Level 2 user in; configuration still refuses, and without a
    // message.
    QVERIFY(!rw::configurationGate(context));
    QVERIFY(reg.prompter.texts().empty());
    reg.protect(true);
    QVERIFY(!rw::billingGate(context));
    // The refusal shows the password message once.
    QCOMPARE(reg.prompter.texts(), std::vector<std::string>{rw::kPassWordMessage});
    // Expenses go by their own flag.
    QVERIFY(rw::expensesGate(context));
    rw::updateSettings(reg.session.folder, [](rw::LandlordRecord& r) { r.ProtectExpenses = -1; });
    QVERIFY(!rw::expensesGate(context));
    // The administrator password opens all three gates even with their flags set.
    reg.session.AdminPasswordGiven = -1;
    QVERIFY(rw::billingGate(context));
    QVERIFY(rw::expensesGate(context));
    QVERIFY(rw::configurationGate(context));
}

// Every menu entry and toolbar button of the main window as a Level 2 user finds it with the
// protections on: open, refused with the access message, or out of reach (disabled, or in a
// disabled menu). Written from the password rules, not from the table of screens.
void TestScreenTable::level2ReachesOnlyWhatItsProtectionsLeave_data()
{
    QTest::addColumn<bool>("editingProtected");
    QTest::newRow("every box ticked") << true;
    QTest::newRow("every box but editing") << false;
}

void TestScreenTable::level2ReachesOnlyWhatItsProtectionsLeave()
{
    QFETCH(bool, editingProtected);
    // Open: the entry runs. Refused: it is reachable, but its gate shows the password message.
    // Off: the user cannot reach it at all.
    enum Reach { Open, Refused, Off };
    struct Expected {
        const char* entry;
        // allTicked is expected with every box ticked, editingFree with editing cleared.
        Reach allTicked;
        Reach editingFree;
    };
    const Expected expected[] = {
        // File: another folder asks its own password; backups are made at every level (the
        // exit asks for one too); a restore replaces all the data, Level 1 only; the export
        // of tenants and properties is open, its ledger choice has the ledger's gate.
        {"mnuOpenDataFolder", Open, Open},
        {"mnuBackup", Open, Open},
        {"mnuRestore", Refused, Refused},
        {"mnuExport", Open, Open},
        {"mnuEXIT", Open, Open},
        // Edit: the whole menu goes with editing; Ledger, Manager and Configure by their own.
        {"mnuAdd", Off, Open},
        {"mnuDeleteProperty", Off, Open},
        {"mnuSortProperties", Off, Open},
        {"mnuTenant", Off, Open},
        {"mnuManager", Off, Off},
        {"mnuLedger", Off, Off},
        {"mnuGlobalMessage", Off, Open},
        {"mnuChangeMessage", Off, Open},
        {"mnuReminder", Off, Open},
        {"mnuConfigure", Off, Off},
        // Help: the setup wizard opens; its clearing step is refused at Level 2.
        {"mnuHelpMenu", Open, Open},
        {"mnuGetStarted", Open, Open},
        {"mnuSetupWizard", Open, Open},
        {"mnuAbout", Open, Open},
        // Toolbar.
        {"BtnTenants", Open, Open},
        {"BtnReceipts", Refused, Refused},
        {"BtnExpenses", Refused, Refused},
        {"BtnBilling", Refused, Refused},
        {"BtnLedger", Refused, Refused},
        {"BtnReports", Open, Open},
        {"BtnReminders", Open, Open},
        // The Rental Details tab's message button saves the tab first: an edit.
        {"CmdChangeMessage", Refused, Open},
    };

    Register reg;
    protectEverything(reg, editingProtected);
    rw::PropertyEditFrm window(reg.session, reg.prompter, reg.clock);
    rw::ScreenContext context(reg.session, reg.prompter, reg.clock);
    // The real gates, with entries that only say they were reached.
    std::vector<rw::ScreenRow> rows;
    // The program's gates with a recording entry, so each reachable entry either records or is
    // refused.
    for (const rw::ScreenRow& row : rw::screenTable())
        rows.push_back({row.action, row.gate, recordEntered});
    QCOMPARE(rw::attachScreens(window, context, rows), QStringList());
    rw::RememberedFolders remembered;
    // The data-folder menu is attached with a chooser that only records and returns no folder, and
    // an opener that does nothing, so the folder never changes.
    rw::attachDataFolderMenu(
        window, reg.session.folder, remembered,
        [](QWidget*, const QString&) {
            Calls::ran.emplace_back("entered");
            return QString();
        },
        [](const std::filesystem::path&) {});
    window.show();

    // Every named entry of the window is in the table above.
    QStringList named;
    // Every named action of the window must appear in the expected table, so a new entry needs a
    // row there.
    for (QAction* a : window.findChildren<QAction*>())
        if (!a->objectName().isEmpty())
            named << a->objectName();
    // CmdChangeMessage is a button, not an action, so it is added by hand.
    named << "CmdChangeMessage";
    for (const QString& name : named) {
        bool listed = false;
        for (const Expected& e : expected)
            listed = listed || name == e.entry;
        QVERIFY2(listed, qPrintable(name));
    }

    for (const Expected& e : expected) {
        const Reach want = editingProtected ? e.allTicked : e.editingFree;
        QObject* entry = entryNamed(window, e.entry);
        QVERIFY2(entry, e.entry);
        // Buttons live on tab 1, which is made current before reach is checked.
        if (qobject_cast<QPushButton*>(entry))
            window.findChild<QTabWidget*>("SSTab1")->setCurrentIndex(1);
        // Reach must be false exactly where Off is expected.
        QCOMPARE_NE(reachable(entry), want == Off);
        if (want == Off)
            continue;
        // Cleared so each entry's records and questions are seen alone.
        Calls::ran.clear();
        reg.prompter.asked.clear();
        // Entries the program wires itself (Exit, the property's own) are only reached.
        const bool ownEntry = QString(e.entry) == "mnuOpenDataFolder" ||
                              std::any_of(rows.begin(), rows.end(), [&](const rw::ScreenRow& r) {
                                  return QString(r.action) == e.entry;
                              });
        if (!ownEntry)
            continue;
        if (auto* button = qobject_cast<QPushButton*>(entry))
            QTest::mouseClick(button, Qt::LeftButton);
        else
            qobject_cast<QAction*>(entry)->trigger();
        // Opened means the recording entry ran exactly once.
        const bool opened = Calls::ran == std::vector<std::string>{"entered"};
        QVERIFY2(opened == (want == Open), e.entry);
        // A refused entry shows exactly one password message; an open one shows none.
        QCOMPARE(reg.prompter.texts(), want == Refused
                                           ? std::vector<std::string>{rw::kPassWordMessage}
                                           : std::vector<std::string>{});
    }
}

// File > Export lists tenants and properties to anyone; the ledger's entries only to whom
// the ledger is open.
void TestScreenTable::exportOffersTheLedgerOnlyPastTheLedgersGate()
{
    // Run once at Level 2 alone, and once with the administrator password as well.
    for (const bool level1 : {false, true}) {
        Register reg;
        protectEverything(reg, true);
        reg.session.AdminPasswordGiven = level1;
        rw::PropertyEditFrm window(reg.session, reg.prompter, reg.clock);
        rw::ScreenContext context(reg.session, reg.prompter, reg.clock);
        QCOMPARE(rw::attachScreens(window, context), QStringList());
        window.show();
        // The export screen opens as a child of the window, where findChild finds it.
        window.findChild<QAction*>("mnuExport")->trigger();
        auto* screen = window.findChild<rw::ExportScreen*>();
        QVERIFY(screen);
        // Option1_2 is the ledger choice; Option1_0 is tenants and properties.
        QTest::mouseClick(screen->findChild<QRadioButton*>("Option1_2"), Qt::LeftButton);
        // When refused, the choice falls back to Option1_0 and the kind to tenants, with the
        // password message once.
        QCOMPARE(screen->findChild<QRadioButton*>("Option1_2")->isChecked(), level1);
        QCOMPARE(screen->findChild<QRadioButton*>("Option1_0")->isChecked(), !level1);
        QCOMPARE(reg.session.ExportKind,
                 std::string(level1 ? rw::kLedgerExportKind : rw::kTenantExportKind));
        QCOMPARE(reg.prompter.texts(), level1 ? std::vector<std::string>{}
                                              : std::vector<std::string>{rw::kPassWordMessage});
    }
}

void TestScreenTable::restoreFromTheMenuKeepsACopyThenOpensTheFolderAgain()
{
    Register reg;
    // The backup is taken before P3 is added, so restoring it brings the count back to 2.
    QTemporaryDir backup;
    rw::ScriptedPrompter quiet;
    rw::runBackup(reg.session.folder, backup.path().toStdString(), quiet);
    reg.add("P3", "Added since the backup");
    // The property file in use, with P3, which the safety copy must match.
    const std::string inUse = driver::fileBytes(reg.session.folder / rw::files::kProperty);

    rw::PropertyEditFrm window(reg.session, reg.prompter, reg.clock);
    rw::ScreenContext context(reg.session, reg.prompter, reg.clock);
    QCOMPARE(rw::attachScreens(window, context), QStringList());
    int reopened = 0;
    // reopenFolder only counts its calls.
    context.reopenFolder = [&] { ++reopened; };
    window.show();
    // Yes answers the restore's question.
    reg.prompter.script(rw::Answer::Yes);
    // whenShown acts on the modal restore screen once it appears, since the trigger below blocks
    // while that screen is open.
    driver::whenShown<rw::RestoreScreen>([&](rw::RestoreScreen& screen) {
        driver::setText(screen, "BackupFolderFlb", backup.path());
        driver::click(screen, "cmdRestoreUp");
        driver::click(screen, "cmdExit");
    });
    driver::trigger(window, "mnuRestore");

    QCOMPARE(reg.file().count(), 2);
    // The safety copy sits in the stored backup folder, under a name carrying the fixed clock's
    // day.
    const std::filesystem::path safety =
        std::filesystem::path(rw::storedBackupFolder(reg.session.folder)) /
        "Before Restore 2026-12-16";
    QCOMPARE(driver::fileBytes(safety / rw::files::kProperty), inUse);
    // Only one question was asked, with No as its default.
    QCOMPARE(reg.prompter.asked.size(), std::size_t{1});
    QCOMPARE(reg.prompter.asked[0].defaultAnswer, std::optional<rw::Answer>(rw::Answer::No));
    QCOMPARE(reopened, 1);
}

void TestScreenTable::restoreAsksAboutWhatWasTypedBeforeAnythingElse_data()
{
    QTest::addColumn<bool>("leave");
    QTest::newRow("No: no restore, the typing stays") << false;
    QTest::newRow("Yes: restored, then closed unasked") << true;
}

void TestScreenTable::restoreAsksAboutWhatWasTypedBeforeAnythingElse()
{
    QFETCH(bool, leave);
    Register reg;
    QTemporaryDir backup;
    rw::ScriptedPrompter quiet;
    rw::runBackup(reg.session.folder, backup.path().toStdString(), quiet);
    reg.add("P3", "Added since the backup");
    const std::string inUse = driver::fileBytes(reg.session.folder / rw::files::kProperty);
    const std::filesystem::path safety =
        std::filesystem::path(rw::storedBackupFolder(reg.session.folder)) /
        "Before Restore 2026-12-16";

    rw::PropertyEditFrm window(reg.session, reg.prompter, reg.clock);
    rw::ScreenContext context(reg.session, reg.prompter, reg.clock);
    QCOMPARE(rw::attachScreens(window, context), QStringList());
    // As the program does after a restore: the window closes, the folder is opened again.
    int reopened = 0;
    // The reopen closes the window, so the Yes case can check that closing asked nothing further.
    context.reopenFolder = [&] {
        window.close();
        ++reopened;
    };
    // Shown active so that typing reaches txtDescription.
    driver::showActive(window);
    // Unsaved typing makes leaving the window a question.
    driver::type(window, "txtDescription", "Typed, not saved");
    reg.prompter.asked.clear();
    // The first answer goes to kLeaveTypedQuestion; only after Yes does the restore ask its own
    // question, also answered Yes.
    reg.prompter.script(leave ? rw::Answer::Yes : rw::Answer::No);
    if (leave)
        reg.prompter.script(rw::Answer::Yes);
    bool screenShown = false;
    // A zero-delay single-shot timer fires inside the modal loop the trigger starts. When No keeps
    // the restore screen shut, it fires at processEvents below, finds no modal widget and does
    // nothing.
    QTimer onScreen;
    onScreen.setSingleShot(true);
    connect(&onScreen, &QTimer::timeout, [&] {
        auto* screen = qobject_cast<rw::RestoreScreen*>(QApplication::activeModalWidget());
        if (!screen)
            return;
        screenShown = true;
        driver::setText(*screen, "BackupFolderFlb", backup.path());
        driver::click(*screen, "cmdRestoreUp");
        driver::click(*screen, "cmdExit");
    });
    onScreen.start(0);
    driver::trigger(window, "mnuRestore");
    // Lets the timer fire in the No case, where no modal loop ran.
    QCoreApplication::processEvents();
    QCOMPARE(screenShown, leave);

    QVERIFY(!reg.prompter.asked.empty());
    // The typed-text question comes first, with No as its default.
    QCOMPARE(reg.prompter.asked[0].text, std::string(rw::kLeaveTypedQuestion));
    QCOMPARE(reg.prompter.asked[0].defaultAnswer, std::optional<rw::Answer>(rw::Answer::No));
    if (leave) {
        // The restore's own question next, and none after the data was replaced.
        QCOMPARE(reg.prompter.asked.size(), std::size_t{2});
        QVERIFY(reg.prompter.asked[1].text.starts_with("Restore the backup in "));
        QCOMPARE(reg.file().count(), 2);
        QCOMPARE(driver::fileBytes(safety / rw::files::kProperty), inUse);
        QCOMPARE(reopened, 1);
        // The reopen closed the window, and closing it asked nothing more.
        QVERIFY(!window.isVisible());
        return;
    }
    QCOMPARE(reg.prompter.asked.size(), std::size_t{1});
    QCOMPARE(driver::fileBytes(reg.session.folder / rw::files::kProperty), inUse);
    // No safety copy exists, since the restore never began.
    QVERIFY(!std::filesystem::exists(safety));
    QCOMPARE(reopened, 0);
    QVERIFY(window.isVisible());
    QCOMPARE(driver::text(window, "txtDescription"), QString("Typed, not saved"));
    // Still typed and not saved: leaving the window asks again.
    reg.prompter.script(rw::Answer::No);
    window.close();
    QCOMPARE(reg.prompter.asked.size(), std::size_t{2});
    QCOMPARE(reg.prompter.asked[1].text, std::string(rw::kLeaveTypedQuestion));
    // Answering No keeps the window open.
    QVERIFY(window.isVisible());
}

void TestScreenTable::modelessScreensOpenOverTheWindow()
{
    Register reg;
    rw::PropertyEditFrm window(reg.session, reg.prompter, reg.clock);
    rw::ScreenContext context(reg.session, reg.prompter, reg.clock);
    QCOMPARE(rw::attachScreens(window, context), QStringList());
    window.show();
    auto trigger = [&](const char* name) { window.findChild<QAction*>(name)->trigger(); };
    // The null pointer only carries the type; the lambda counts the visible direct children of
    // that type.
    auto shown = [&]<class W>(W*) {
        int n = 0;
        for (W* w : window.findChildren<W*>(QString(), Qt::FindDirectChildrenOnly))
            n += w->isVisible() ? 1 : 0;
        return n;
    };

    trigger("mnuAbout");
    QCOMPARE(shown(static_cast<rw::AboutBox*>(nullptr)), 1);
    trigger("mnuExport");
    QCOMPARE(shown(static_cast<rw::ExportScreen*>(nullptr)), 1);
    // Each opens centred over the main window, not in the corner of the screen.
    const QPoint middle = window.frameGeometry().center();
    for (QWidget* w : window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!w->isWindow() || !w->isVisible())
            continue;
        const QPoint off = w->frameGeometry().center() - middle;
        // The centres may differ by at most 2 pixels in x plus y.
        QVERIFY2(off.manhattanLength() <= 2, w->metaObject()->className());
    }
    // A second Backup brings the open screen forward instead of opening another.
    trigger("mnuBackup");
    trigger("mnuBackup");
    QCOMPARE(shown(static_cast<rw::BackupScreen*>(nullptr)), 1);
    // The second Backup shows no message.
    QVERIFY(reg.prompter.texts().empty());
}

void TestScreenTable::dataChangedShowsTheFilesAgain()
{
    Register reg;
    rw::PropertyEditFrm window(reg.session, reg.prompter, reg.clock);
    rw::ScreenContext context(reg.session, reg.prompter, reg.clock);
    QCOMPARE(rw::attachScreens(window, context), QStringList());
    window.show();
    auto* name = window.findChild<QLineEdit*>("txtDescription");
    auto* position = window.findChild<QLabel*>("txtPAGE_NO");
    QCOMPARE(name->text(), QString("Property 1"));

    // Another screen rewrote the shown property: the window shows what the file holds now.
    rw::PropertyRecord p = *reg.file().read(1);
    // Written straight to the file, without the window knowing.
    p.PropertyName = "Renamed By Posting";
    reg.file().write(1, p);
    // The window keeps showing the old name until told.
    QCOMPARE(name->text(), QString("Property 1"));
    // CurrentProperty makes the window read the shown record again.
    context.changed(rw::DataChange::CurrentProperty);
    QCOMPARE(name->text(), QString("Renamed By Posting"));

    // A restore replaced the files: the whole register is read again.
    reg.add("P3", "Property 3");
    // The position still counts two properties, because nothing has told the window.
    QCOMPARE(position->text(), QString::fromStdString(rw::positionText(1, 2)));
    context.changed(rw::DataChange::AllFiles);
    // AllFiles rereads the register, updating the session count and the position text while
    // staying on record 1.
    QCOMPARE(reg.session.PropertyCount, 3);
    QCOMPARE(position->text(), QString::fromStdString(rw::positionText(1, 3)));
}

QTEST_MAIN(TestScreenTable)
#include "test_screen_table.moc"
