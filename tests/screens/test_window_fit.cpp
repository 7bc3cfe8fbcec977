// Every window fits a 1280 x 800 screen at 150 % scaling, and showing or hiding a part moves
// nothing else. The tests run on such a screen: an offscreen one of that size, scaled by 1.5.

#include "app/screen_table.h"
#include "backup/export_screen.h"
#include "billing/billing_screen.h"
#include "platform/fixed_clock.h"
#include "platform/prompter.h"
#include "properties/property_edit_frm.h"
#include "reminders/reminder_view_frm.h"
#include "settings/configuration_screen.h"
#include "store/data_files.h"
#include "store/record_file.h"
#include "store/session.h"
#include "store/settings.h"
#include "tests/screens/recording_printers.h"
#include "tests/screens/screen_driver.h"
#include "tests/screens/window_walk.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <map>
#include <set>

using namespace driver;

namespace {

// The room a window has on the screen, less the window manager's borders and title bar.
QSize room()
{
    return QGuiApplication::primaryScreen()->availableGeometry().size() - QSize(16, 48);
}

using walk::Folder;
using walk::nameOf;
using walk::WayOutPrompter;

bool ours(const QWidget* w) { return QString(w->metaObject()->className()).startsWith("rw::"); }

bool inScrollArea(const QWidget* w, const QWidget* window)
{
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QScrollArea*>(p))
            return true;
    return false;
}

// What keeps `window` from fitting the room: a smallest size larger than the room, or, at the
// room's size, a button outside the window and not in a part that scrolls to it.
QStringList fitProblems(QWidget& window)
{
    QStringList problems;
    if (QLayout* layout = window.layout())
        layout->activate();
    const QSize least = window.minimumSize().expandedTo(window.minimumSizeHint());
    const QSize kRoom = room();
    if (least.width() > kRoom.width() || least.height() > kRoom.height())
        problems << QString("%1 needs at least %2 x %3")
                        .arg(nameOf(&window))
                        .arg(least.width())
                        .arg(least.height());
    // As opened: within the screen (a fixed size would run off it).
    if (window.width() > kRoom.width() || window.height() > kRoom.height())
        problems << QString("%1 opens at %2 x %3, larger than the screen")
                        .arg(nameOf(&window))
                        .arg(window.width())
                        .arg(window.height());
    window.resize(window.size().boundedTo(kRoom).expandedTo(window.minimumSize()));
    QApplication::processEvents();
    for (QAbstractButton* b : window.findChildren<QAbstractButton*>()) {
        if (!b->isVisible() || b->window() != &window || inScrollArea(b, &window))
            continue;
        const QRect at(b->mapTo(&window, QPoint(0, 0)), b->size());
        if (!window.rect().contains(at))
            problems << nameOf(&window) + ": " + nameOf(b) + " " + b->text() + " is cut off";
    }
    return problems;
}

// Where every shown control of `window` is, by name, leaving out `part` and what it holds.
std::map<QString, QRect> placesBesides(QWidget& window, const QWidget* part)
{
    QApplication::processEvents();
    std::map<QString, QRect> places;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (w->objectName().isEmpty() || !w->isVisible() || w == part ||
            (part && part->isAncestorOf(w)) || w->window() != &window)
            continue;
        places[nameOf(w)] = QRect(w->mapTo(&window, QPoint(0, 0)), w->size());
    }
    return places;
}

QStringList moved(const std::map<QString, QRect>& before, const std::map<QString, QRect>& after)
{
    QStringList out;
    for (const auto& [name, place] : before) {
        const auto it = after.find(name);
        if (it != after.end() && it->second != place)
            out << name;
    }
    return out;
}

}  // namespace

class TestWindowFit : public QObject {
    Q_OBJECT
private slots:
    void everyWindowOfTheTableFitsAtOneAndAHalfTimes();
    void theBillingScreenAndConfigurationFit();
    void theFirstStartNoteStaysOnTheScreen();
    void showingOrHidingAPartMovesNothingElse();
    void propertyDetailsShowsItsButtonsWithoutScrolling();
};

void TestWindowFit::everyWindowOfTheTableFitsAtOneAndAHalfTimes()
{
    Folder f;
    walk::MainWindow main(f);
    QCOMPARE(main.unattached, QStringList());
    rw::PropertyEditFrm& window = main.window;
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QStringList problems = fitProblems(window);

    // Programs started apart are not windows of this program.
    const std::set<QString> skipped{"mnuHelpMenu", "mnuGetStarted"};
    QStringList seen;
    for (const rw::ScreenRow& row : rw::screenTable()) {
        const QString action = QString::fromLatin1(row.action);
        if (skipped.count(action))
            continue;
        std::set<QWidget*> before;
        for (QWidget* w : QApplication::topLevelWidgets())
            before.insert(w);
        // A modal window is measured while it is up, then closed; each in turn. The timer
        // dies with this pass, so no later tick reaches its locals.
        QTimer watcher;
        watcher.setInterval(20);
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible()) {
                if (ours(modal)) {
                    problems << fitProblems(*modal);
                    seen << action + ": " + modal->metaObject()->className();
                }
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->reject();
                else
                    modal->close();
                if (modal->isVisible())
                    modal->hide();
            }
        });
        watcher.start();
        if (auto* a = window.findChild<QAction*>(action))
            a->trigger();
        watcher.stop();
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (before.count(w) || !w->isVisible() || !ours(w))
                continue;
            problems << fitProblems(*w);
            seen << action + ": " + w->metaObject()->className();
            w->close();
        }
        QApplication::processEvents();
    }
    seen.removeDuplicates();
    problems.removeDuplicates();
    qInfo("%s", qPrintable(seen.join("\n")));
    for (const char* screen :
         {"rw::TenantFrm", "rw::ReceiptsFrm", "rw::ExpensesFrm", "rw::HistoryFrm",
          "rw::TransactionsFrm", "rw::ExportScreen", "rw::ReminderViewFrm", "rw::BackupScreen",
          "rw::SelectProcessDialog"})
        QVERIFY2(seen.join('\n').contains(screen), screen);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n")));
}

void TestWindowFit::theBillingScreenAndConfigurationFit()
{
    Folder f;
    rw::test::PrinterLog printers;
    rw::BillingScreen billing(f.session, f.prompter, f.clock, printers.factory());
    billing.show();
    QVERIFY(QTest::qWaitForWindowExposed(&billing));
    QStringList problems = fitProblems(billing);

    f.session.FirstRunMessage = true;
    rw::ConfigurationScreen configuration(f.session, f.prompter, f.clock);
    configuration.show();
    QVERIFY(QTest::qWaitForWindowExposed(&configuration));
    problems << fitProblems(configuration);
    // The logo choosers shown: the tab they are on still fits.
    child<QTabWidget>(configuration, "SSTab1")->setCurrentIndex(2);
    click(configuration, "LogoShowChk");
    QVERIFY(child<QWidget>(configuration, "fraLogoChoosers")->isVisible());
    problems << fitProblems(configuration);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n")));
}

void TestWindowFit::theFirstStartNoteStaysOnTheScreen()
{
    Folder f;
    f.session.FirstRunMessage = true;
    rw::ConfigurationScreen screen(f.session, f.prompter, f.clock);
    // Wider than the screen leaves room for the note beside it.
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    screen.resize(room.width() - 100, screen.height());
    screen.move(room.topLeft());
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    auto* note = child<QWidget>(screen, "FirstRunNote");
    QTRY_VERIFY(note->isVisible());
    QVERIFY2(room.contains(note->frameGeometry()), "the note runs off the screen");
    QVERIFY2(room.contains(screen.frameGeometry()), "the screen runs off the screen");
    // The screen gave way to its minimum so the note stands beside it, covering nothing.
    QVERIFY(screen.width() < room.width() - 100);
    QVERIFY2(!note->frameGeometry().intersects(screen.frameGeometry()),
             "the note covers the screen");
    // Its wrapped text is shown whole.
    QVERIFY(note->height() >= note->layout()->totalHeightForWidth(note->width()));
}

void TestWindowFit::showingOrHidingAPartMovesNothingElse()
{
    Folder f;
    rw::PropertyEditFrm window(f.session, f.prompter, f.clock);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // The late-fee tick on Rental Details.
    child<QTabWidget>(window, "SSTab1")->setCurrentIndex(1);
    // The boxes under the tick, which it shows and hides.
    auto* controls = child<QWidget>(window, "LateFeeAmountTxt")->parentWidget();
    QVERIFY(controls->isVisible());
    auto before = placesBesides(window, controls);
    click(window, "ChkLateFee");
    QVERIFY(!controls->isVisible());
    QStringList jumps = moved(before, placesBesides(window, controls));
    QVERIFY2(jumps.isEmpty(), qPrintable("late fee: " + jumps.join(", ")));
    click(window, "ChkLateFee");
    QVERIFY(controls->isVisible());

    // The sort frame.
    child<QTabWidget>(window, "SSTab1")->setCurrentIndex(0);
    auto* sort = child<QWidget>(window, "frmSortSelect");
    const QSize size = window.size();
    before = placesBesides(window, sort);
    child<QAction>(window, "mnuSortProperties")->trigger();
    QVERIFY(sort->isVisible());
    jumps = moved(before, placesBesides(window, sort));
    QVERIFY2(jumps.isEmpty(), qPrintable("sort: " + jumps.join(", ")));
    QCOMPARE(window.size(), size);
    click(*sort, "cmdCancel3");
    QVERIFY(!sort->isVisible());

    // The export screen's switch between tenants, properties and the ledger.
    rw::ExportScreen exporting(f.session, f.prompter);
    exporting.show();
    QVERIFY(QTest::qWaitForWindowExposed(&exporting));
    auto* tenants = child<QGroupBox>(exporting, "fraTenantInfo");
    auto* properties = child<QGroupBox>(exporting, "fraPropertyInfo");
    auto* format = child<QGroupBox>(exporting, "fraFormat");
    const auto outside = [&] {
        auto places = placesBesides(exporting, tenants);
        for (const QWidget* part :
             {static_cast<QWidget*>(properties), static_cast<QWidget*>(format)})
            for (QWidget* w : part->findChildren<QWidget*>())
                places.erase(nameOf(w));
        places.erase(nameOf(properties));
        places.erase(nameOf(format));
        return places;
    };
    const auto first = outside();
    const QSize exportSize = exporting.size();
    for (const char* option : {"Option1_1", "Option1_2", "Option1_0"}) {
        click(exporting, option);
        jumps = moved(first, outside());
        QVERIFY2(jumps.isEmpty(), qPrintable(QString(option) + ": " + jumps.join(", ")));
        QCOMPARE(exporting.size(), exportSize);
    }
    QVERIFY(tenants->isVisible());

    // The reminder list's sort frame.
    rw::ReminderViewFrm reminders(f.session.folder, f.session.DateFormat, f.prompter, f.clock, "P1",
                                  0);
    reminders.show();
    QVERIFY(QTest::qWaitForWindowExposed(&reminders));
    auto* reminderSort = child<QWidget>(reminders, "fraSort");
    const QSize reminderSize = reminders.size();
    before = placesBesides(reminders, reminderSort);
    click(reminders, "cmdSort");
    QVERIFY(reminderSort->isVisible());
    jumps = moved(before, placesBesides(reminders, reminderSort));
    QVERIFY2(jumps.isEmpty(), qPrintable("reminder sort: " + jumps.join(", ")));
    QCOMPARE(reminders.size(), reminderSize);
}

void TestWindowFit::propertyDetailsShowsItsButtonsWithoutScrolling()
{
    // Each tab scrolls on its own: a taller one does not push Save out of sight on this one.
    Folder f;
    rw::PropertyEditFrm window(f.session, f.prompter, f.clock);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* scroll = child<QScrollArea>(window, "detailsScroll");
    QTRY_VERIFY(scroll->isVisible());
    for (const char* name : {"cmdSAVE1", "CmdCancel"}) {
        auto* button = child<QWidget>(window, name);
        const QRect shown(button->mapTo(scroll->viewport(), QPoint(0, 0)), button->size());
        QVERIFY2(scroll->viewport()->rect().contains(shown), name);
    }
}

int main(int argc, char** argv)
{
    // A 1280 x 800 screen at 150 %, whatever the machine has.
    QTemporaryDir config;
    const QString screens = config.filePath("screens.json");
    QFile file(screens);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(R"({"screens": [{"name": "laptop", "x": 0, "y": 0, "width": 1280, "height": 800,
                  "logicalDpiX": 96, "logicalDpiY": 96}]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screens).toLocal8Bit());
    qputenv("QT_SCALE_FACTOR", "1.5");
    QApplication app(argc, argv);
    TestWindowFit test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "test_window_fit.moc"
