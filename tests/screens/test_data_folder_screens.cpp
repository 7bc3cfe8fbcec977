// The first start's folder question and the main window's Open Data Folder / Recent Folders.

#include "app/data_folder.h"
#include "app/data_folder_screens.h"
#include "platform/fixed_clock.h"
#include "platform/scripted_prompter.h"
#include "properties/property_edit_frm.h"
#include "store/settings.h"
#include "tests/screens/screen_driver.h"

#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace driver;

namespace {

namespace fs = std::filesystem;

// A chooser that hands back what the test set, and counts its calls.
struct FakeChooser {
    // Set by a test before the click or trigger that should end with a chosen folder.
    QString answer;
    int calls = 0;
    // The closure keeps a pointer to this chooser, so the chooser must outlive whatever it is
    // handed to. Each test declares it before the dialog or window, so it is destroyed after them.
    rw::FolderChooser function()
    {
        return [this](QWidget*, const QString&) {
            // The call is counted before answering, so a cancelled choice still shows in the
            // count.
            ++calls;
            return answer;
        };
    }
};

}  // namespace

class TestDataFolderScreens : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void enterCreatesTheDefaultFolder();
    void aFolderThatCannotBeMadeKeepsTheQuestionOpen();
    void escapeCancelsAndAGoneFolderIsNamed();
    void recentFoldersListTheLastFiveAndOpenOne();
    void openDataFolderHandsOverTheChosenFolder();

private:
    // Temporary folder that holds this run's settings files, so no test touches the user's own.
    QTemporaryDir m_settings;
};

void TestDataFolderScreens::initTestCase()
{
    // The user's own settings stay untouched.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
    // Distinct names give QSettings() in the tests a store of its own under the temporary path.
    QCoreApplication::setOrganizationName("RentwickTest");
    QCoreApplication::setApplicationName("RentwickTest");
}

void TestDataFolderScreens::enterCreatesTheDefaultFolder()
{
    // A fresh home folder, so the default Rentwick folder inside it does not exist yet.
    QTemporaryDir home;
    rw::ScriptedPrompter prompter;
    FakeChooser chooser;
    // With no earlier folder given, the question offers the default folder under the given home,
    // shown with "~" in place of the home path.
    rw::FirstStartDialog dialog(pathOf(home), {}, prompter, chooser.function());
    showActive(dialog);
    QVERIFY(text(dialog, "lblFirstStart").contains("\"~/Rentwick\""));
    QCOMPARE(child<QPushButton>(dialog, "cmdCreateFolder")->text(), QString("&Create ~/Rentwick"));
    // Return acts on the create button: the folder is made on disk and the dialog is accepted,
    // with neither the chooser nor a message used.
    QTest::keyClick(&dialog, Qt::Key_Return);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.folder(), pathOf(home) / "Rentwick");
    QVERIFY(fs::is_directory(dialog.folder()));
    QCOMPARE(chooser.calls, 0);
    QVERIFY(prompter.asked.empty());
}

void TestDataFolderScreens::aFolderThatCannotBeMadeKeepsTheQuestionOpen()
{
    QTemporaryDir home;
    // A plain file already sits at the default path, so the folder cannot be made there.
    QFile blocker(home.filePath("Rentwick"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    rw::ScriptedPrompter prompter;
    FakeChooser chooser;
    rw::FirstStartDialog dialog(pathOf(home), {}, prompter, chooser.function());
    showActive(dialog);

    QTest::keyClick(&dialog, Qt::Key_Return);
    // The failure is told once through the prompter, and the dialog stays open for another answer.
    QCOMPARE(prompter.asked.size(), std::size_t(1));
    QVERIFY2(prompter.asked[0].text.find("cannot be created") != std::string::npos,
             prompter.asked[0].text.c_str());
    QVERIFY(dialog.isVisible());

    // A cancelled chooser leaves the question where it was; a chosen folder ends it.
    click(dialog, "cmdChooseFolder");
    QCOMPARE(chooser.calls, 1);
    QVERIFY(dialog.isVisible());
    // The second chooser call returns a folder under home, and the dialog takes that folder
    // instead of the default.
    chooser.answer = home.filePath("elsewhere");
    click(dialog, "cmdChooseFolder");
    QCOMPARE(chooser.calls, 2);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.folder(), pathOf(home) / "elsewhere");
}

void TestDataFolderScreens::escapeCancelsAndAGoneFolderIsNamed()
{
    QTemporaryDir home;
    rw::ScriptedPrompter prompter;
    FakeChooser chooser;
    // An earlier folder that does not exist on disk is named in the question as not found.
    rw::FirstStartDialog dialog(pathOf(home), "/media/usb/rentals", prompter, chooser.function());
    showActive(dialog);
    QVERIFY(text(dialog, "lblFirstStart").contains("\"/media/usb/rentals\", cannot be found"));
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // Escape rejects the dialog and leaves nothing made under home.
    QVERIFY(!fs::exists(pathOf(home) / "Rentwick"));
}

namespace {

// A data folder with settings and caption words set up, plus the prompter and fixed clock a
// PropertyEditFrm is built with.
struct MainWindow {
    MainWindow()
    {
        session.folder = pathOf(dir);
        rw::createSettings(session.folder);
        rw::applyCaptionWords(session.folder, true);
    }
    QTemporaryDir dir;
    rw::Session session;
    rw::ScriptedPrompter prompter;
    rw::FixedClock clock{{2026, 12, 16}};
};

}  // namespace

void TestDataFolderScreens::recentFoldersListTheLastFiveAndOpenOne()
{
    MainWindow m;
    // Clears this test's settings store, so remembered folders from earlier tests do not appear.
    QSettings().clear();
    rw::RememberedFolders remembered;
    for (const char* f : {"/r/1", "/r/2", "/r/3", "/r/4", "/r/5"})
        remembered.remember(f);
    // Remembering /r/1 to /r/5 and then the current folder leaves the current folder as the last
    // used.
    remembered.remember(m.session.folder);
    QCOMPARE(remembered.lastUsed(), QString::fromStdString(m.session.folder.string()));

    rw::PropertyEditFrm window(m.session, m.prompter, m.clock);
    std::vector<fs::path> opened;
    FakeChooser chooser;
    rw::attachDataFolderMenu(window, m.session.folder, remembered, chooser.function(),
                             [&](const fs::path& f) { opened.push_back(f); });
    // A folder opened by another copy since: the list is read as the menu opens.
    remembered.remember("/r/new");
    auto* menu = child<QMenu>(window, "mnuRecentFolders");
    // Emitting aboutToShow rebuilds the list as opening the menu would, so the folder remembered
    // after attaching is included.
    emit menu->aboutToShow();

    QStringList texts;
    for (QAction* a : menu->actions())
        texts << a->text();
    const QString current = QString::fromStdString(m.session.folder.string());
    // Seven folders are remembered by now. The menu shows the five newest, newest first, each with
    // an accelerator number, so /r/2 and /r/1 drop off.
    QCOMPARE(texts, QStringList({"&1 /r/new", "&2 " + current, "&3 /r/5", "&4 /r/4", "&5 /r/3"}));
    // The folder open is marked and cannot be opened twice.
    QVERIFY(!menu->actions()[1]->isEnabled() && menu->actions()[1]->isChecked());
    QVERIFY(menu->actions()[2]->isEnabled());
    // Triggering an entry passes its path to the open callback.
    menu->actions()[2]->trigger();
    QCOMPARE(opened, std::vector<fs::path>({"/r/5"}));
}

void TestDataFolderScreens::openDataFolderHandsOverTheChosenFolder()
{
    MainWindow m;
    QSettings().clear();
    rw::RememberedFolders remembered;
    rw::PropertyEditFrm window(m.session, m.prompter, m.clock);
    auto* action = child<QAction>(window, "mnuOpenDataFolder");
    // The menu item stays disabled until attachDataFolderMenu wires it up.
    QVERIFY(!action->isEnabled());
    std::vector<fs::path> opened;
    FakeChooser chooser;
    rw::attachDataFolderMenu(window, m.session.folder, remembered, chooser.function(),
                             [&](const fs::path& f) { opened.push_back(f); });
    QVERIFY(action->isEnabled());
    // The chooser's answer is still unset here, which the menu takes as a cancel: the callback is
    // not called.
    action->trigger();  // cancelled
    QCOMPARE(chooser.calls, 1);
    QVERIFY(opened.empty());
    chooser.answer = "/srv/rentals";
    action->trigger();
    // A chosen folder is passed to the callback as a path.
    QCOMPARE(opened, std::vector<fs::path>({"/srv/rentals"}));

    auto* menu = child<QMenu>(window, "mnuRecentFolders");
    emit menu->aboutToShow();
    // Opening through the callback added nothing to the remembered list, so the menu holds a
    // single disabled entry.
    QCOMPARE(menu->actions().size(), 1);
    QVERIFY(!menu->actions()[0]->isEnabled());
}

QTEST_MAIN(TestDataFolderScreens)
#include "test_data_folder_screens.moc"
