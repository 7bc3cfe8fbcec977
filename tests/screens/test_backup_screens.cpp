// The backup and restore screens driven through their controls, on temporary folders.

#include "backup/backup.h"
#include "backup/backup_screen.h"
#include "backup/restore_screen.h"
#include "platform/fixed_clock.h"
#include "platform/scripted_prompter.h"
#include "store/settings.h"
#include "store/text.h"
#include "tests/screens/screen_driver.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

using namespace driver;

namespace {

// Each name and bytes pair becomes a file in the folder, truncating any file of that name, so a
// test can replace an old file (as the destination's stale Tenant.dat) as well as create one.
// Whether the write worked is not checked.
void writeFiles(const fs::path& folder, const Files& files)
{
    for (const auto& [name, bytes] : files) {
        std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
}

// Every file of a folder with its content.
Files readFolder(const fs::path& folder)
{
    // Keyed by file name, so two snapshots compare equal whatever order the directory lists them
    // in.
    Files files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        // Subfolders are skipped, so the Backup folder and any dated safety folder inside a data
        // folder never show up in a snapshot or in a comparison of two.
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().filename().string()] =
            std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

// The data folder of a running installation: settings, a few data files, the ledger
// archive and files that are not data at all.
const Files kDataFiles = {
    {"Property.dat", "property records"}, {"Tenant.dat", "tenant records"},
    {"History.dat", "ledger entries"},    {"Rprtdata.lst", "report settings"},
    {"history.old", "archived ledger"},   {"notes.txt", "not program data"},
    {"PropertySample.tmp", "sample"},
};

}  // namespace

// Each private slot is one Qt Test case run by QTEST_MAIN; a slot ending in _data supplies the
// rows, and the slot of the same name without the suffix runs once per row.
class TestBackupScreens : public QObject {
    Q_OBJECT
private slots:
    void backupCopiesTheListedFiles_data();
    void backupCopiesTheListedFiles();
    void sameFolderIsRefused_data();
    void sameFolderIsRefused();
    void backUpAndExitStaysWhenTheBackupFailed();
    void missingStoredFolderIsReportedOnOpening();
    void restoreCopiesTheDataFiles();
    void restoreNeedsAnExistingFolder_data();
    void restoreNeedsAnExistingFolder();
    void restoreExitClosesBackupThenTellsToRestart();
};

void TestBackupScreens::backupCopiesTheListedFiles_data()
{
    // Two rows: the plain Backup button must not ask the program to exit, while Back Up and Exit
    // must emit exitProgramRequested once after the same copy.
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("exits");
    QTest::newRow("Backup") << "cmdBackup2" << false;
    QTest::newRow("Back Up and Exit") << "cmdBackUp" << true;
}

void TestBackupScreens::backupCopiesTheListedFiles()
{
    QFETCH(QString, button);
    QFETCH(bool, exits);
    QTemporaryDir data, destination;
    // The settings file must exist before the screen is built, as the screen reads the stored
    // backup folder on construction and the run writes the new destination into it.
    rw::createSettings(pathOf(data));
    writeFiles(pathOf(data), kDataFiles);
    // An old file in the destination is replaced.
    writeFiles(pathOf(destination), {{"Tenant.dat", "yesterday's tenants"}});

    rw::ScriptedPrompter prompter;
    rw::BackupScreen screen(pathOf(data), prompter);
    // The spy is made before the click, so it counts only what the click emits.
    QSignalSpy exitSpy(&screen, &rw::BackupScreen::exitProgramRequested);
    QVERIFY(prompter.asked.empty());  // the default Backup folder exists
    // Set from the program side, so no typed reaction of the screen runs before the button is
    // pressed.
    child<QLineEdit>(screen, "BackupFolder")->setText(destination.path());
    QTest::mouseClick(child<QPushButton>(screen, button.toUtf8().constData()), Qt::LeftButton);

    // Read after the run: it writes the new destination into landlord.dat before copying.
    Files expected = readFolder(pathOf(data));
    // These two files sit in the data folder but are not program data: the copy must leave them
    // out, while landlord.dat and the history.old archive must be copied.
    for (const char* notData : {"notes.txt", "PropertySample.tmp"})
        expected.erase(notData);
    const Files copied = readFolder(pathOf(destination));
    // Comparing the maps checks names and bytes together, so the stale tenants file must have been
    // overwritten and no other file may have appeared in the destination.
    QCOMPARE(copied, expected);
    QVERIFY(copied.count("landlord.dat"));
    QVERIFY(copied.count("history.old"));
    // The stored folder is trimmed before the comparison, so padding around the stored text does
    // not count.
    QCOMPARE(QString::fromStdString(rw::trim(rw::loadSettings(pathOf(data)).BackupFolder)),
             destination.path());

    // texts() lists every message the prompter was given, so this also proves the completion
    // message was the only one shown.
    QCOMPARE(child<QLabel>(screen, "Text1")->text(), QString(rw::kBackupCompleted));
    QCOMPARE(prompter.texts(), std::vector<std::string>{rw::kBackupCompleted});
    QCOMPARE(exitSpy.count(), exits ? 1 : 0);
}

void TestBackupScreens::sameFolderIsRefused_data()
{
    QTest::addColumn<bool>("upperCase");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("button");
    // Each row names the data folder itself in another spelling: exactly, upper-cased, and
    // upper-cased with a trailing slash pressed through Back Up and Exit, as "/tmp/abc" becoming
    // "/TMP/ABC/".
    QTest::newRow("same path") << false << ""
                               << "cmdBackup2";
    QTest::newRow("upper case") << true << ""
                                << "cmdBackup2";
    QTest::newRow("upper case, trailing slash, and exit") << true << "/"
                                                          << "cmdBackUp";
}

void TestBackupScreens::sameFolderIsRefused()
{
    QFETCH(bool, upperCase);
    QFETCH(QString, suffix);
    QFETCH(QString, button);
    QTemporaryDir data;
    rw::createSettings(pathOf(data));
    writeFiles(pathOf(data), kDataFiles);
    const Files before = readFolder(pathOf(data));

    rw::ScriptedPrompter prompter;
    rw::BackupScreen screen(pathOf(data), prompter);
    QSignalSpy exitSpy(&screen, &rw::BackupScreen::exitProgramRequested);
    const QString same = (upperCase ? data.path().toUpper() : data.path()) + suffix;
    child<QLineEdit>(screen, "BackupFolder")->setText(same);
    QTest::mouseClick(child<QPushButton>(screen, button.toUtf8().constData()), Qt::LeftButton);

    QCOMPARE(prompter.texts(), std::vector<std::string>{rw::kSameFolderMessage});
    // Snapshots of the top-level files before and after must match byte for byte: refusing writes
    // nothing, not even the new destination into the settings.
    QCOMPARE(readFolder(pathOf(data)), before);
    // fs::is_empty throws on a path that does not exist, so this also requires the default Backup
    // folder to be there, as well as empty.
    QVERIFY(fs::is_empty(pathOf(data) / "Backup"));
    QCOMPARE(exitSpy.count(), 0);
}

void TestBackupScreens::backUpAndExitStaysWhenTheBackupFailed()
{
    QTemporaryDir data;
    rw::createSettings(pathOf(data));
    writeFiles(pathOf(data), kDataFiles);
    // A plain file used as the destination, so copying into it must fail.
    writeFiles(pathOf(data), {{"not-a-folder", "x"}});

    rw::ScriptedPrompter prompter;
    rw::BackupScreen screen(pathOf(data), prompter);
    // Shown first, so that isVisible at the end can prove the failed Back Up and Exit left the
    // window open.
    screen.show();
    QSignalSpy exitSpy(&screen, &rw::BackupScreen::exitProgramRequested);
    child<QLineEdit>(screen, "BackupFolder")->setText(data.path() + "/not-a-folder");
    QTest::mouseClick(child<QPushButton>(screen, "cmdBackUp"), Qt::LeftButton);

    // Exactly one prompt, the failure message, and no exit request follows it.
    QCOMPARE(prompter.asked.size(), std::size_t{1});
    QVERIFY(prompter.asked[0].text.find("Backup not complete") != std::string::npos);
    QCOMPARE(exitSpy.count(), 0);
    QVERIFY(screen.isVisible());
}

void TestBackupScreens::missingStoredFolderIsReportedOnOpening()
{
    QTemporaryDir data;
    const fs::path gone = pathOf(data) / "gone";
    rw::createSettings(pathOf(data));
    // The stored backup folder points at a subfolder that was never made.
    rw::storeBackupFolder(pathOf(data), gone.string());
    // Opening the screen is expected to delete A1.cmt while keeping comments.dat, as the last two
    // checks show.
    writeFiles(pathOf(data), {{"comments.dat", "folded comments"}, {"A1.cmt", "old"}});

    rw::ScriptedPrompter prompter;
    rw::BackupScreen screen(pathOf(data), prompter);

    // Reported on construction, before any click; the box still shows the missing path so it can
    // be corrected.
    QCOMPARE(prompter.texts(), std::vector<std::string>{rw::kBackupFolderMissing});
    QCOMPARE(child<QLineEdit>(screen, "BackupFolder")->text(), QString::fromStdString(gone));
    // Both drive boxes show the file system root on this platform.
    QCOMPARE(child<QComboBox>(screen, "BackupDrive")->currentText(), QString("/"));
    QCOMPARE(child<QLineEdit>(screen, "SourceFolderFlb")->text(), data.path());
    QCOMPARE(child<QComboBox>(screen, "SourceDrive")->currentText(), QString("/"));
    QVERIFY(!fs::exists(pathOf(data) / "A1.cmt"));
    QVERIFY(fs::exists(pathOf(data) / "comments.dat"));
}

void TestBackupScreens::restoreCopiesTheDataFiles()
{
    QTemporaryDir data, source;
    rw::createSettings(pathOf(data));
    writeFiles(pathOf(data), {{"Tenant.dat", "today's tenants"},
                              {"history.old", "archive here"},
                              {"Property.dat", "today's properties"}});
    rw::createSettings(pathOf(source));
    // The source holds backed-up versions plus notes.txt, which is not program data and must not
    // reach the data folder.
    writeFiles(pathOf(source), {{"Tenant.dat", "backed-up tenants"},
                                {"Property.dat", "backed-up properties"},
                                {"Rprtdata.lst", "backed-up report settings"},
                                {"expenses.dat", "backed-up expenses"},
                                {"history.old", "backed-up archive"},
                                {"notes.txt", "not program data"}});

    rw::ScriptedPrompter prompter;
    // The fixed day names the safety folder checked further down: 2026-12-16 gives "Before Restore
    // 2026-12-16".
    const rw::FixedClock clock({2026, 12, 16});
    rw::RestoreScreen screen(pathOf(data), prompter, clock);
    auto* status = child<QLabel>(screen, "Text1");
    // Before any restore the status label shows the data folder's path followed by " Restoring to
    // .. ".
    QCOMPARE(status->text(), data.path() + " Restoring to .. ");

    // A typed source folder is for this restore only: backups still go where they went.
    const std::string backupFolder = rw::loadSettings(pathOf(data)).BackupFolder;
    auto* folder = child<QLineEdit>(screen, "BackupFolderFlb");
    folder->setText(source.path());
    // Return in the folder box only takes the path: no file changes and restored() stays false
    // until the restore button is pressed.
    QTest::keyClick(folder, Qt::Key_Return);
    QCOMPARE(readFolder(pathOf(data)).at("Tenant.dat"), "today's tenants");
    QVERIFY(!screen.restored());

    // The scripted Yes answers the single confirmation the restore button asks.
    prompter.script(rw::Answer::Yes);
    QTest::mouseClick(child<QPushButton>(screen, "cmdRestoreUp"), Qt::LeftButton);
    QVERIFY(screen.restored());  // the program reads the files again

    const Files after = readFolder(pathOf(data));
    QCOMPARE(after.at("Tenant.dat"), "backed-up tenants");
    QCOMPARE(after.at("Rprtdata.lst"), "backed-up report settings");
    QCOMPARE(after.at("expenses.dat"), "backed-up expenses");
    QCOMPARE(after.at("Property.dat"), "backed-up properties");
    QCOMPARE(after.at("history.old"), "backed-up archive");
    QVERIFY(!after.count("notes.txt"));
    QCOMPARE(rw::loadSettings(pathOf(data)).BackupFolder, backupFolder);
    QCOMPARE(status->text(), QString(rw::kRestoreCompleted));
    // Asked first; the data in use kept in a dated folder inside the backup folder.
    QCOMPARE(prompter.asked.size(), std::size_t{1});
    // The question defaults to No, so accepting it without choosing does not overwrite the data.
    QCOMPARE(prompter.asked[0].defaultAnswer, std::optional<rw::Answer>(rw::Answer::No));
    const fs::path safety =
        fs::path(rw::storedBackupFolder(pathOf(data))) / "Before Restore 2026-12-16";
    QCOMPARE(readFolder(safety).at("Tenant.dat"), "today's tenants");
    QCOMPARE(readFolder(safety).at("Property.dat"), "today's properties");
    // The program reads the restored data itself: no word of restarting it.
    QTest::mouseClick(child<QPushButton>(screen, "cmdExit"), Qt::LeftButton);
    // Still one question: Exit after a successful restore adds no prompt.
    QCOMPARE(prompter.asked.size(), std::size_t{1});
}

void TestBackupScreens::restoreNeedsAnExistingFolder_data()
{
    QTest::addColumn<QString>("source");
    // A blank path of two spaces, and a name that the test turns into a missing subfolder of the
    // data folder.
    QTest::newRow("blank") << "  ";
    QTest::newRow("missing") << "missing-folder";
}

void TestBackupScreens::restoreNeedsAnExistingFolder()
{
    QFETCH(QString, source);
    QTemporaryDir data;
    rw::createSettings(pathOf(data));
    writeFiles(pathOf(data), {{"Tenant.dat", "today's tenants"}});
    // Only the second row becomes a full path; the blank row is typed as it stands.
    if (source != "  ")
        source = data.path() + "/" + source;

    rw::ScriptedPrompter prompter;
    const rw::FixedClock clock({2026, 12, 16});
    rw::RestoreScreen screen(pathOf(data), prompter, clock);
    const Files before = readFolder(pathOf(data));
    child<QLineEdit>(screen, "BackupFolderFlb")->setText(source);
    QTest::mouseClick(child<QPushButton>(screen, "cmdRestoreUp"), Qt::LeftButton);

    // Both rows get the missing-folder message, and the data folder's files are left as they were.
    QCOMPARE(prompter.texts(), std::vector<std::string>{rw::kBackupFolderMissing});
    QCOMPARE(readFolder(pathOf(data)), before);
    QVERIFY(!screen.restored());
}

void TestBackupScreens::restoreExitClosesBackupThenTellsToRestart()
{
    QTemporaryDir data;
    rw::createSettings(pathOf(data));
    rw::ScriptedPrompter prompter;
    const rw::FixedClock clock({2026, 12, 16});
    rw::RestoreScreen screen(pathOf(data), prompter, clock);
    screen.show();
    // Waiting until the window is exposed makes the visibility recorded later meaningful.
    QVERIFY(QTest::qWaitForWindowExposed(&screen));

    // Start values that fail the checks below if closeBackupRequested never fires.
    std::size_t askedWhenClosing = 99;
    bool visibleWhenClosing = true;
    // Records the state at the moment of the signal: the window must already be hidden and no
    // prompt shown yet, so closing comes before the restart message.
    connect(&screen, &rw::RestoreScreen::closeBackupRequested, this, [&] {
        askedWhenClosing = prompter.asked.size();
        visibleWhenClosing = screen.isVisible();
    });
    QTest::mouseClick(child<QPushButton>(screen, "cmdExit"), Qt::LeftButton);

    QCOMPARE(askedWhenClosing, std::size_t{0});
    QVERIFY(!visibleWhenClosing);
    // After the close the only prompt is the one telling the user to restart the program.
    QCOMPARE(prompter.texts(), std::vector<std::string>{rw::kRestartAfterRestore});
}

QTEST_MAIN(TestBackupScreens)
#include "test_backup_screens.moc"
