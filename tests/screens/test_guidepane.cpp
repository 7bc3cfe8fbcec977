// Guidepane's window on small topic files, and the Help menu's ways out of the program:
// starting the help viewer and opening Getting Started.

#include "guidance/help_menu_entry.h"
#include "guidepane/help_topics.h"
#include "guidepane/help_window.h"
#include "platform/scripted_prompter.h"
#include "tests/screens/screen_driver.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QUrl>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace driver;

namespace {

// Three topics, one per CRLF line, each a level number, a quoted title and a quoted text. Levels
// 0, 1 and 2 give the three indents the contents test expects. "Balance" is capitalised only in
// the third text and lower-case only in the second, which is what the search cases rely on.
const char* kTopics = "0,\"Starting\",\"Start it in the data folder.\"\r\n"
                      "1,\"Tenants\",\"Each tenant has a code, balance or not.\"\r\n"
                      "2,\"Receipts\",\"A receipt lowers the Balance.\"\r\n";

void write(const fs::path& file, const std::string& bytes)
{
    // Binary mode keeps the CRLF endings byte for byte, and truncation makes a rewrite replace the
    // old topics rather than add to them. An empty string leaves a zero-length file.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Gives each row's text of the named list, top to bottom, so a whole list can be checked in one
// QCOMPARE.
QStringList lines(QWidget& window, const QString& list)
{
    auto* widget = child<QListWidget>(window, list);
    QStringList out;
    for (int i = 0; i < widget->count(); ++i)
        out << widget->item(i)->text();
    return out;
}

void clickLine(QWidget& window, const QString& list, int row)
{
    auto* widget = child<QListWidget>(window, list);
    // Clicks the centre of the row's drawn rectangle on the viewport, so the topic is chosen
    // through the same mouse path a user takes rather than by setting the current row.
    const QRect at = widget->visualItemRect(widget->item(row));
    QTest::mouseClick(widget->viewport(), Qt::LeftButton, {}, at.center());
}

QString pane(QWidget& window) { return child<QTextEdit>(window, "RichTextBox1")->toPlainText(); }

}  // namespace

class TestGuidepane : public QObject {
    Q_OBJECT
public slots:
    // A public slot, so QDesktopServices::setUrlHandler can call it by name; it only records the
    // URL, so nothing is launched during the test.
    void openUrl(const QUrl& url) { m_opened << url; }

private slots:
    void contentsListIndentsAndClicksShowTheirTopic();
    void searchIsCaseSensitiveAndResultsShowTheirTopic();
    void missingOrEmptyFileSaysNoDataOnFile();
    void malformedFileListsTheCompleteTopics();
    void helpViewerStartsFromTheProgramFolderOrNamesItself();
    void gettingStartedOpensThePageOrSaysWhy();

private:
    // URLs handed to openUrl, in arrival order.
    QList<QUrl> m_opened;
};

void TestGuidepane::contentsListIndentsAndClicksShowTheirTopic()
{
    QTemporaryDir dir;
    write(pathOf(dir) / "Help.ini", kTopics);
    rw::ScriptedPrompter prompter;
    rw::HelpWindow window(prompter, pathOf(dir) / "Help.ini");
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Topics are loaded only after the window is shown and exposed.
    window.loadContents();

    QCOMPARE(window.windowTitle(), QString("Help"));
    QCOMPARE(child<QTabWidget>(window, "SSTab1")->currentIndex(), 0);
    // Three spaces of indent per level: level 2 gives six spaces before "Receipts".
    QCOMPARE(lines(window, "List1"), QStringList({"Starting", "   Tenants", "      Receipts"}));
    // After loading the pane holds the last topic's text.
    QCOMPARE(pane(window), QString("A receipt lowers the Balance."));
    clickLine(window, "List1", 1);
    QCOMPARE(pane(window), QString("Each tenant has a code, balance or not."));
    QCOMPARE(child<QTextEdit>(window, "RichTextBox1")->font().pointSize(), 10);
    // The file is read afresh for every lookup.
    write(pathOf(dir) / "Help.ini", "0,\"One\",\"first\"\r\n0,\"Two\",\"changed\"\r\n");
    clickLine(window, "List1", 1);
    QCOMPARE(pane(window), QString("changed"));
    // A normal load and lookup raise no message.
    QVERIFY(prompter.asked.empty());
}

void TestGuidepane::searchIsCaseSensitiveAndResultsShowTheirTopic()
{
    QTemporaryDir dir;
    write(pathOf(dir) / "Help.ini", kTopics);
    rw::ScriptedPrompter prompter;
    rw::HelpWindow window(prompter, pathOf(dir) / "Help.ini");
    showActive(window);
    window.loadContents();
    child<QTabWidget>(window, "SSTab1")->setCurrentIndex(1);

    struct Case {
        QString word;
        QStringList found;
    };
    // "Starting" appears only as a title, so a match must come from the topic text. An empty word
    // matches every topic.
    const Case cases[] = {
        {"Balance", {"Receipts"}},
        {"balance", {"Tenants"}},
        {"Starting", {}},  // only a title
        {"", {"Starting", "Tenants", "Receipts"}},
    };
    for (const Case& c : cases) {
        type(window, "Text1", c.word);
        click(window, "ListTopicsCmd");
        QCOMPARE(lines(window, "List2"), c.found);
    }
    // Return in the box runs the same search as the button. Lower-case "a" occurs in all three
    // texts, so all three topics come back in file order.
    type(window, "Text1", "a");
    QTest::keyClick(child<QLineEdit>(window, "Text1"), Qt::Key_Return);
    QCOMPARE(lines(window, "List2"), QStringList({"Starting", "Tenants", "Receipts"}));
    // A row of List2 shows the topic at that position among the results, not the row of the
    // contents list.
    clickLine(window, "List2", 2);
    QCOMPARE(pane(window), QString("A receipt lowers the Balance."));
    clickLine(window, "List2", 0);
    QCOMPARE(pane(window), QString("Start it in the data folder."));
}

void TestGuidepane::missingOrEmptyFileSaysNoDataOnFile()
{
    QTemporaryDir dir;
    // Runs once with no file at all and once with a zero-length file; both must give the same
    // single warning and leave the window open.
    for (bool exists : {false, true}) {
        if (exists)
            write(pathOf(dir) / "Help.ini", "");
        rw::ScriptedPrompter prompter;
        rw::HelpWindow window(prompter, pathOf(dir) / "Help.ini");
        window.show();
        window.loadContents();
        QCOMPARE(prompter.texts(), std::vector<std::string>{"No Data on File"});
        QCOMPARE(prompter.asked[0].icon, rw::Icon::Warning);
        QVERIFY(lines(window, "List1").isEmpty());
        click(window, "ListTopicsCmd");
        QVERIFY(lines(window, "List2").isEmpty());
        QVERIFY(window.isVisible());
    }
}

void TestGuidepane::malformedFileListsTheCompleteTopics()
{
    QTemporaryDir dir;
    // The first level is not a number. The second level, 4000000000, is above the 32-bit int
    // range. The third line has no text field and no line end, so only two complete topics may be
    // listed.
    write(pathOf(dir) / "Help.ini",
          "zero,\"Bad level\",\"text one\"\r\n4000000000,\"Huge\",\"text two\"\r\n1,\"Cut\"");
    rw::ScriptedPrompter prompter;
    rw::HelpWindow window(prompter, pathOf(dir) / "Help.ini");
    window.show();
    window.loadContents();
    const QStringList shown = lines(window, "List1");
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[0], QString("Bad level"));
    QVERIFY(shown[1].endsWith("Huge"));
    // The indent is capped: at most kMaxHelpLevel steps of three spaces, plus the four letters of
    // "Huge".
    QVERIFY(shown[1].size() <= rw::kMaxHelpLevel * 3 + 4);
    QCOMPARE(pane(window), QString("text two"));
}

void TestGuidepane::helpViewerStartsFromTheProgramFolderOrNamesItself()
{
    QTemporaryDir dir;
    rw::ScriptedPrompter prompter;
    // With no viewer in the folder the start fails, and the single message quotes the viewer's
    // name.
    QVERIFY(!rw::startHelpViewer(prompter, dir.path()));
    QCOMPARE(prompter.asked.size(), std::size_t{1});
    QVERIFY(prompter.asked[0].text.find("\"guidepane\"") != std::string::npos);

    // A stand-in viewer that leaves a mark in the folder it was started in, with its
    // argument count.
    const QString viewer = QDir(dir.path()).filePath("guidepane");
    // The script writes its argument count to a relative path. The mark can only land in `dir` if
    // the viewer's working folder is the program folder, and "0\n" means it was given no
    // arguments.
    write(viewer.toStdString(), "#!/bin/sh\necho $# > started\n");
    // The owner-execute bit is needed, or the script cannot be started.
    QFile::setPermissions(viewer, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    rw::ScriptedPrompter quiet;
    QVERIFY(rw::startHelpViewer(quiet, dir.path()));
    // The viewer runs on its own, so the mark is polled for rather than expected at once.
    QTRY_VERIFY(fs::exists(pathOf(dir) / "started"));
    QTRY_COMPARE(fileBytes(pathOf(dir) / "started"), std::string("0\n"));
    QVERIFY(quiet.asked.empty());
}

void TestGuidepane::gettingStartedOpensThePageOrSaysWhy()
{
    QTemporaryDir dir;
    // Sends every file URL to openUrl on this object, so the test sees what would be opened
    // without a browser starting.
    QDesktopServices::setUrlHandler("file", this, "openUrl");
    rw::ScriptedPrompter prompter;
    // getting-started/index.html does not exist yet, so the call must fail and say so.
    QVERIFY(!rw::openGettingStarted(prompter, dir.path()));
    QCOMPARE(prompter.asked.size(), std::size_t{1});
    QVERIFY(prompter.asked[0].text.find("Getting Started") != std::string::npos);
    QVERIFY(m_opened.isEmpty());

    fs::create_directories(pathOf(dir) / "getting-started");
    write(pathOf(dir) / "getting-started/index.html", "<html></html>");
    rw::ScriptedPrompter quiet;
    QVERIFY(rw::openGettingStarted(quiet, dir.path()));
    QCOMPARE(m_opened.size(), 1);
    // The page is opened as a local file path inside the given folder.
    QCOMPARE(m_opened[0].toLocalFile(), QDir(dir.path()).filePath("getting-started/index.html"));
    QVERIFY(quiet.asked.empty());
    // Removed so the handler does not outlive this test object.
    QDesktopServices::unsetUrlHandler("file");
}

QTEST_MAIN(TestGuidepane)
#include "test_guidepane.moc"
