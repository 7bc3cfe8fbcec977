// The date box every screen uses, on its own: a whole date typed over it in either order,
// refusals, the keys that step it and the box that may hold no date.

#include "platform/scripted_prompter.h"
#include "screens/date_box.h"
#include "tests/screens/screen_driver.h"

#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// A window with the box and a second control to move to.
struct Window {
    // Builds the box in the given order's display format, starting on 17/12/2026, and waits for
    // the window to be active so that typed keys reach the box.
    explicit Window(rw::DateOrder order)
    {
        box = new rw::DateBox(&window);
        box->setObjectName("DTPicker1");
        // Day-first shows the day without a leading zero and the month with one. Month-first pads
        // both.
        box->setDisplayFormat(order == rw::DateOrder::DayFirst ? "d/MM/yyyy" : "MM/dd/yyyy");
        box->setPrompter(prompter);
        box->setDate(QDate(2026, 12, 17));
        next = new QLineEdit(&window);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(box);
        layout->addWidget(next);
        window.show();
        window.activateWindow();
        (void)QTest::qWaitForWindowActive(&window);
        box->setFocus();
    }
    // Select-all and Delete clear the box, so the typed text is all it holds. The commit key then
    // asks the box to take that text.
    void typeOver(const QString& text, Qt::Key commit)
    {
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
        QTest::keyClick(box, commit);
    }

    rw::ScriptedPrompter prompter;
    QWidget window;
    rw::DateBox* box = nullptr;
    // The control Tab should move to once a date is taken.
    QLineEdit* next = nullptr;
};

}  // namespace

class TestDateBox : public QObject {
    Q_OBJECT
private slots:
    void aTypedDateIsTakenAsTypedOrRefused_data();
    void aTypedDateIsTakenAsTypedOrRefused();
    void keysStepTheFieldUnderTheCursor();
    void aBoxThatMayHoldNoDateTakesABlank();
};

void TestDateBox::aTypedDateIsTakenAsTypedOrRefused_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("commit");
    QTest::addColumn<QDate>("taken");  // null: refused
    QTest::addColumn<QString>("shown");
    const int D = int(rw::DateOrder::DayFirst);
    const int M = int(rw::DateOrder::MonthFirst);
    const int enter = Qt::Key_Return;
    const int tab = Qt::Key_Tab;
    QTest::newRow("d/m") << D << "03/12/2026" << enter << QDate(2026, 12, 3) << "3/12/2026";
    // Example: day-first "3/1/2026" is 3 January and is shown back as 3/01/2026 in the display
    // format.
    QTest::newRow("d/m one digit") << D << "3/1/2026" << tab << QDate(2026, 1, 3) << "3/01/2026";
    QTest::newRow("d-m") << D << "03-12-2026" << enter << QDate(2026, 12, 3) << "3/12/2026";
    QTest::newRow("d.m") << D << "03.12.2026" << tab << QDate(2026, 12, 3) << "3/12/2026";
    // Eight digits with no separators are split into day, month and year in the box's order.
    QTest::newRow("dm digits") << D << "03122026" << enter << QDate(2026, 12, 3) << "3/12/2026";
    QTest::newRow("m/d") << M << "03/12/2026" << enter << QDate(2026, 3, 12) << "03/12/2026";
    // Month-first "12032026" reads as month 12, day 3.
    QTest::newRow("md digits") << M << "12032026" << tab << QDate(2026, 12, 3) << "12/03/2026";
    // 31 February is refused rather than moved to the month's last day.
    QTest::newRow("31 Feb") << D << "31/02/2027" << enter << QDate() << "31/02/2027";
    QTest::newRow("31 Feb by Tab") << D << "31/02/2027" << tab << QDate() << "31/02/2027";
    QTest::newRow("month 13") << M << "13/01/2026" << enter << QDate() << "13/01/2026";
    // Only two fields, so it is refused.
    QTest::newRow("not a date") << D << "12/2026" << enter << QDate() << "12/2026";
}

void TestDateBox::aTypedDateIsTakenAsTypedOrRefused()
{
    QFETCH(int, order);
    QFETCH(QString, typed);
    QFETCH(int, commit);
    QFETCH(QDate, taken);
    QFETCH(QString, shown);
    Window w(static_cast<rw::DateOrder>(order));
    QSignalSpy changed(w.box, &rw::DateBox::dateChanged);
    w.typeOver(typed, static_cast<Qt::Key>(commit));
    QCOMPARE(w.box->text(), shown);
    // A taken date is shown reformatted, fires dateChanged once, and shows no message.
    if (taken.isValid()) {
        QCOMPARE(w.box->date(), taken);
        QCOMPARE(changed.count(), 1);
        QVERIFY(w.prompter.asked.empty());
        return;
    }
    // Refused: nothing clamped or mixed with the date before, and Tab does not leave.
    QCOMPARE(w.box->date(), QDate(2026, 12, 17));
    QCOMPARE(changed.count(), 0);
    // The warning names the expected form for the box's order.
    const char* form = order == int(rw::DateOrder::DayFirst) ? "dd/mm/yyyy" : "mm/dd/yyyy";
    QCOMPARE(w.prompter.texts(),
             std::vector<std::string>{typed.toStdString() + " is not a date. Type the date as " +
                                      form + "."});
    QCOMPARE(w.prompter.asked[0].icon, rw::Icon::Warning);
    // Focus stays in the box even when Tab was the commit key.
    QCOMPARE(QApplication::focusWidget(), w.box);
}

void TestDateBox::keysStepTheFieldUnderTheCursor()
{
    Window w(rw::DateOrder::DayFirst);  // 17/12/2026
    // Position 0 is in the day field, and the stepped field is left selected.
    w.box->setCursorPosition(0);
    QTest::keyClick(w.box, Qt::Key_Up);
    QCOMPARE(w.box->date(), QDate(2026, 12, 18));
    QCOMPARE(w.box->selectedText(), QString("18"));
    // Stepping month 12 up rolls over into January of the next year: 18/12/2026 becomes
    // 18/01/2027.
    w.box->setCursorPosition(4);  // in the month
    QTest::keyClick(w.box, Qt::Key_Up);
    QCOMPARE(w.box->date(), QDate(2027, 1, 18));
    // Down in the year field: 2027 becomes 2026, and the month stays at 1.
    w.box->setCursorPosition(8);  // in the year
    QTest::keyClick(w.box, Qt::Key_Down);
    QCOMPARE(w.box->date(), QDate(2026, 1, 18));
    // PageDown moved the date one month back, 18/01/2026 to 18/12/2025, with the cursor still in
    // the year.
    QTest::keyClick(w.box, Qt::Key_PageDown);
    QCOMPARE(w.box->date(), QDate(2025, 12, 18));
    // A date typed and not yet taken is taken first, then stepped.
    QTest::keyClick(w.box, Qt::Key_A, Qt::ControlModifier);
    // Typing replaces the selected text, with no commit key pressed.
    QTest::keyClicks(w.box, "28022026");
    w.box->setCursorPosition(0);
    QTest::keyClick(w.box, Qt::Key_Up);
    // 28/02/2026 is taken first. Stepping the day up then gives 1 March, since 2026 has no 29
    // February.
    QCOMPARE(w.box->date(), QDate(2026, 3, 1));
    QCOMPARE(w.box->text(), QString("1/03/2026"));
    QVERIFY(w.prompter.asked.empty());
}

void TestDateBox::aBoxThatMayHoldNoDateTakesABlank()
{
    Window w(rw::DateOrder::DayFirst);
    // The date that stands for no date. The box shows it as empty text.
    const QDate none(1752, 9, 14);
    w.box->setBlankDate(none);
    w.box->setDate(none);
    QCOMPARE(w.box->text(), QString());
    w.typeOver("05012027", Qt::Key_Return);
    QCOMPARE(w.box->date(), QDate(2027, 1, 5));
    // Committing an empty box gives back the blank date with no warning, and Tab moves focus on to
    // the next control.
    w.typeOver("", Qt::Key_Tab);
    QCOMPARE(w.box->date(), none);
    QCOMPARE(QApplication::focusWidget(), w.next);
    QVERIFY(w.prompter.asked.empty());
}

QTEST_MAIN(TestDateBox)
#include "test_date_box.moc"
