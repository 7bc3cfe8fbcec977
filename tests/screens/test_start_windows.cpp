// The closing window, the updating-ledger note and the short-date form of the system.

#include "app/closing_window.h"
#include "platform/qt_clock.h"
#include "platform/scripted_prompter.h"
#include "screens/updating_ledger_note.h"
#include "store/settings.h"
#include "tests/screens/screen_driver.h"

#include <QCheckBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>

using namespace driver;

namespace {

}  // namespace

// Qt Test runs each private slot as a test function, and a slot ending in _data supplies the rows
// that the slot of the same name without that ending runs once for each.
class TestStartWindows : public QObject {
    Q_OBJECT
private slots:
    void closingWindowShowsVersionAndAsksToExit();
    void updatingLedgerNoteHidesItselfOnlyWhenTicked_data();
    void updatingLedgerNoteHidesItselfOnlyWhenTicked();
    void updatingLedgerNoteReportsAnUnwritableFolder();
    void shortDatePatternIsNormalised_data();
    void shortDatePatternIsNormalised();
    void localeShortDatesAreNormalised_data();
    void localeShortDatesAreNormalised();
};

// The closing window must be a frameless tool window, show its version and name labels, and raise
// exitRequested once for each click on cmdExit.
void TestStartWindows::closingWindowShowsVersionAndAsksToExit()
{
    rw::ClosingWindow window;
    QVERIFY(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(window.windowType(), Qt::Tool);

    QStringList texts;
    for (const QLabel* label : window.findChildren<QLabel*>())
        texts << label->text();
    // If the version label is missing, QVERIFY2 prints every label's text joined by bars, so a
    // changed text shows in the failure.
    QVERIFY2(texts.contains("Version 5.4.8"), qPrintable(texts.join(" | ")));
    QVERIFY(texts.contains("Rentwick"));

    // The spy is attached before the click so that the emission the click causes is counted.
    QSignalSpy exitSpy(&window, &rw::ClosingWindow::exitRequested);
    auto* exitButton = child<QPushButton>(window, "cmdExit");
    QCOMPARE(exitButton->text(), QString("&Exit"));
    QTest::mouseClick(exitButton, Qt::LeftButton);
    QCOMPARE(exitSpy.count(), 1);
}

void TestStartWindows::updatingLedgerNoteHidesItselfOnlyWhenTicked_data()
{
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<int>("hideLedgerInfo");
    // A ticked box is stored in the settings as -1. An unticked one leaves the value at 0, which
    // is what a fresh settings file starts with.
    QTest::newRow("ticked") << true << -1;
    QTest::newRow("not ticked") << false << 0;
}

void TestStartWindows::updatingLedgerNoteHidesItselfOnlyWhenTicked()
{
    QFETCH(bool, ticked);
    QFETCH(int, hideLedgerInfo);
    // Each row gets its own empty folder, so one row cannot leave a changed settings file behind
    // for the next.
    QTemporaryDir data;
    rw::createSettings(pathOf(data));
    const rw::LandlordRecord before = rw::loadSettings(pathOf(data));
    // The baseline must be 0, or the unticked row could not show that nothing was written.
    QCOMPARE(before.HideLedgerInfo, std::int16_t{0});

    rw::ScriptedPrompter prompter;
    rw::UpdatingLedgerNote note(pathOf(data), prompter);
    QVERIFY(note.isModal());
    QCOMPARE(note.windowTitle(), QString("Updating Ledger"));
    auto* box = child<QCheckBox>(note, "chkDontShow");
    QCOMPARE(box->text(), QString("Don't Show this Window again."));
    box->setChecked(ticked);
    QTest::mouseClick(child<QPushButton>(note, "cmdOk"), Qt::LeftButton);

    QCOMPARE(note.result(), int(QDialog::Accepted));
    rw::LandlordRecord after = rw::loadSettings(pathOf(data));
    QCOMPARE(after.HideLedgerInfo, std::int16_t(hideLedgerInfo));
    // Nothing else of the settings changes.
    after.HideLedgerInfo = before.HideLedgerInfo;
    // Comparing the whole encoded records, with the one field put back, catches a change to any
    // other field.
    QCOMPARE(after.encode(), before.encode());
    QVERIFY(prompter.asked.empty());
}

void TestStartWindows::updatingLedgerNoteReportsAnUnwritableFolder()
{
    QTemporaryDir data;
    rw::ScriptedPrompter prompter;
    // The note is pointed at a folder that does not exist, so saving the tick cannot succeed.
    rw::UpdatingLedgerNote note(pathOf(data) / "no such folder", prompter);
    child<QCheckBox>(note, "chkDontShow")->setChecked(true);
    QTest::mouseClick(child<QPushButton>(note, "cmdOk"), Qt::LeftButton);

    // The failed write is reported once, as a critical message, and the note still closes as
    // accepted.
    QCOMPARE(prompter.asked.size(), std::size_t{1});
    QCOMPARE(prompter.asked[0].icon, rw::Icon::Critical);
    QCOMPARE(note.result(), int(QDialog::Accepted));
}

// Each pattern becomes slash-separated with a four-digit year and keeps the padding of d and M.
// Year-first orders become month-first, and names, weekdays, spaces and quoted letters fall away.
void TestStartWindows::shortDatePatternIsNormalised_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");
    QTest::newRow("month first, unpadded") << "M/d/yy"
                                           << "M/d/yyyy";
    QTest::newRow("day first, unpadded") << "d/M/yy"
                                         << "d/M/yyyy";
    QTest::newRow("dots, padded") << "dd.MM.yy"
                                  << "dd/MM/yyyy";
    QTest::newRow("already the program's form") << "dd/MM/yyyy"
                                                << "dd/MM/yyyy";
    QTest::newRow("mixed padding") << "d/MM/yyyy"
                                   << "d/MM/yyyy";
    // The year moves to the end and the padded month and day keep their padding, so yyyy-MM-dd
    // gives MM/dd/yyyy.
    QTest::newRow("ISO, year first") << "yyyy-MM-dd"
                                     << "MM/dd/yyyy";
    QTest::newRow("year first, unpadded") << "y/M/d"
                                          << "M/d/yyyy";
    QTest::newRow("spaced dots") << "d. M. yy"
                                 << "d/M/yyyy";
    // A month name, MMM, is turned into the padded number MM.
    QTest::newRow("month name") << "dd-MMM-yy"
                                << "dd/MM/yyyy";
    QTest::newRow("weekday name first") << "ddd d/M/yy"
                                        << "d/M/yyyy";
    // Letters in single quotes are literal text, not fields, so only the unquoted d, M and yyyy
    // remain.
    QTest::newRow("quoted letters") << "'d' d 'M' M yyyy"
                                    << "d/M/yyyy";
}

void TestStartWindows::shortDatePatternIsNormalised()
{
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(rw::normaliseShortDatePattern(pattern.toStdString())),
             expected);
}

void TestStartWindows::localeShortDatesAreNormalised_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("expected");
    QTest::newRow("en_US") << "en_US"
                           << "M/d/yyyy";
    QTest::newRow("en_AU") << "en_AU"
                           << "d/M/yyyy";
    QTest::newRow("de_DE") << "de_DE"
                           << "dd/MM/yyyy";
    QTest::newRow("en_GB") << "en_GB"
                           << "dd/MM/yyyy";
}

// These rows take the short pattern from Qt's own locale data, so they check the normaliser
// against real locale forms and rely on the pattern Qt gives for each locale.
void TestStartWindows::localeShortDatesAreNormalised()
{
    QFETCH(QString, locale);
    QFETCH(QString, expected);
    const QString pattern = QLocale(locale).dateFormat(QLocale::ShortFormat);
    QCOMPARE(QString::fromStdString(rw::normaliseShortDatePattern(pattern.toStdString())),
             expected);
}

QTEST_MAIN(TestStartWindows)
#include "test_start_windows.moc"
