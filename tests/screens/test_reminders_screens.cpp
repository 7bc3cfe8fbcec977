// The reminder screens driven by their controls: the main window's list of the day (filled at
// opening, after a tab switch and after the list screen; a line opens the list screen on its
// reminder), the list screen's add, edit, delete and sort, and the editor's checks, under a
// day-first and a month-first date setting.

#include "app/screen_table.h"
#include "platform/fixed_clock.h"
#include "platform/scripted_prompter.h"
#include "properties/details_tab.h"
#include "properties/property_edit_frm.h"
#include "reminders/reminder_book.h"
#include "reminders/reminder_edit_dialog.h"
#include "reminders/reminder_view_frm.h"
#include "screens/date_box.h"
#include "screens/keys.h"
#include "store/codec.h"
#include "store/data_files.h"
#include "store/record_file.h"
#include "store/records.h"
#include "store/session.h"
#include "store/settings.h"
#include "store/text.h"
#include "tests/screens/screen_driver.h"

#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace driver;

namespace {

// Wednesday 14 January 2026.
const rw::Date kToday{2026, 1, 14};

// Builds one reminder record for a test. The date goes through setReminderDate rather than a
// field, and DaysAhead defaults to 5, the same figure the editor offers for a new reminder in
// addTypedByKeyboardInEitherDateOrder.
rw::ReminderRecord reminder(rw::Date d, std::int16_t kind, const char* code, const char* text,
                            std::int16_t daysAhead = 5)
{
    rw::ReminderRecord r;
    rw::setReminderDate(r, d);
    r.RepeatKind = kind;
    r.DaysAhead = daysAhead;
    r.ReminderProperty = code;
    r.ReminderMessage = text;
    return r;
}

// Two properties, A1 and B2, and the reminders given.
struct Folder {
    // Sets up a temporary folder holding a settings file whose DateFormat text matches `order`,
    // plus two property records, A1 and B2. The order is put both in the session and in the
    // settings file, so the two agree.
    explicit Folder(rw::DateOrder order = rw::DateOrder::DayFirst)
    {
        session.folder = dir.path().toStdString();
        session.DateFormat = order;
        rw::createSettings(session.folder);
        rw::updateSettings(session.folder, [order](rw::LandlordRecord& r) {
            r.DateFormat = rw::settingsDateFormatText(order);
        });
        rw::TypedFile<rw::PropertyRecord> properties(session.folder, rw::files::kProperty);
        for (const char* code : {"A1", "B2"}) {
            rw::PropertyRecord p = rw::PropertyRecord::blank();
            p.PropertyCode = code;
            p.PropertyName = std::string("Flat ") + code;
            p.Address1 = "1 High Street";
            p.Address3 = "Town";
            properties.append(p);
        }
        // PropertyCount is set by hand to match the two records appended above; nothing here
        // counts them.
        session.PropertyCount = 2;
    }
    // Replaces the whole reminder file with `records`, in vector order. The tests read record
    // numbers as 1-based positions in this vector: in mainWindowListsTheDay the third record
    // becomes record 2 once the first is removed.
    void put(const std::vector<rw::ReminderRecord>& records) const
    {
        rw::TypedFile<rw::ReminderRecord>(session.folder, rw::files::kReminder).rewriteAll(records);
    }
    // Opens a fresh ReminderBook on each call, so every check reads what is on disk at that moment
    // and not a copy held from earlier.
    std::vector<rw::ReminderRecord> reminders() const { return book().readAll(); }
    rw::ReminderBook book() const { return rw::ReminderBook(session.folder); }
    // Returns the messages in file order, trimmed with rw::trim, so comparisons do not depend on
    // any padding in the stored field.
    QStringList messages() const
    {
        QStringList out;
        for (const auto& r : reminders())
            out << QString::fromStdString(rw::trim(r.ReminderMessage));
        return out;
    }

    QTemporaryDir dir;
    rw::Session session;
    rw::ScriptedPrompter prompter;
    // Fixed at kToday, Wednesday 14 January 2026. A test may move it with setToday, as the monthly
    // check in addTypedByKeyboardInEitherDateOrder does.
    rw::FixedClock clock{kToday};
};

// Returns the item texts in row order. The trailing padding inside them is compared exactly by the
// tests.
QStringList lines(QListWidget& list)
{
    QStringList out;
    for (int i = 0; i < list.count(); ++i)
        out << list.item(i)->text();
    return out;
}

QListWidget& list1(QWidget& view) { return *child<QListWidget>(view, "List1"); }

// Runs `work` on the editor once the list screen has opened it.
void inEditor(std::function<void(rw::ReminderEditDialog&)> work)
{
    // The handler must be registered before the click that opens the editor. The editor runs
    // modally, so that click returns only after the editor has closed, and the handler is what
    // drives it in the meantime.
    whenShown<rw::ReminderEditDialog>(std::move(work));
}

void setPicker(rw::ReminderEditDialog& editor, const QDate& d)
{
    // Sets the picker's date directly, without the keyboard. Passing ReminderEditDialog::noDate()
    // leaves the picker with no date at all.
    child<rw::DateBox>(editor, "ReminderDateTxt")->setDate(d);
}

QString message(rw::ReminderEditDialog& editor)
{
    return child<QPlainTextEdit>(editor, "ReminderMessageTxt")->toPlainText();
}

// Selects all and presses Delete before typing, so the new text replaces what the editor showed
// instead of being added to it.
void typeMessage(rw::ReminderEditDialog& editor, const QString& text)
{
    auto* box = child<QPlainTextEdit>(editor, "ReminderMessageTxt");
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

}  // namespace

// Each slot builds its own Folder, so no file or prompter state carries over between tests. Modal
// screens are driven by handlers set with whenShown before the action that opens them.
class TestRemindersScreens : public QObject {
    Q_OBJECT
private slots:
    void mainWindowListsTheDay();
    void mainWindowLineOpensTheListOnItsReminder();
    void toolbarListAddsAndTheMainListFollows();
    void addTypedByKeyboardInEitherDateOrder_data();
    void addTypedByKeyboardInEitherDateOrder();
    void addThenCancelThenEditOpensTheSelected();
    void editorRefusalsAndWrongEntries();
    void editorAsksAboutAnUnknownCodeAndCharactersTheFileCannotHold();
    void editWithNothingChosenAndAnEmptyFile();
    void deleteAsksAndSelectsTheLineBefore();
    void sortOnEitherKey();
    void damagedRemindersAreNamedOnOpeningAndTheOthersListed();
};

// Worked case for today, Wed 14 Jan. "Yesterday" (kind 2, 13 Jan) is removed from the file. "Due"
// (14 Jan) lists as Today. "Inspect" (kind 0, dated 15 Jan 2001) lists as 1 Day (Thu), so its year
// is not compared. "Later" (kind 1, 31 Jan) is 17 days off, beyond its 5 days ahead, so it is not
// listed.
void TestRemindersScreens::mainWindowListsTheDay()
{
    Folder f;
    f.put({reminder({2026, 1, 13}, 2, "A1", "Yesterday"), reminder({2026, 1, 14}, 2, "A1", "Due"),
           reminder({2001, 1, 15}, 0, "B2", "Inspect"), reminder({2026, 1, 31}, 1, "A1", "Later")});
    rw::PropertyEditFrm window(f.session, f.prompter, f.clock);
    rw::ScreenContext context(f.session, f.prompter, f.clock);
    // attachScreens must return an empty list here. openReminders then fills the details tab's
    // list the way the window does when it opens.
    QCOMPARE(rw::attachScreens(window, context), QStringList());
    rw::openReminders(window, context);

    QListWidget& list = *window.detailsTab()->reminderList();
    QVERIFY(!list.isHidden());
    // Each message is padded to 30 characters: "Due" (3 characters) gets 27 spaces, and "Inspect"
    // (7 characters) gets 23.
    QCOMPARE(lines(list), QStringList({"A1  -  Today is Due" + QString(27, ' '),
                                       "B2  -  1 Day (Thu) to Inspect" + QString(23, ' ')}));
    // The one-off of yesterday is gone from the file; each line keeps its record number.
    QCOMPARE(f.messages(), QStringList({"Due", "Inspect", "Later"}));
    // Row 1 is Inspect. It was record 3 when written and is record 2 after Yesterday's removal,
    // and the line carries the new number.
    QCOMPARE(list.item(1)->data(Qt::UserRole).toInt(), 2);

    // A switch of tab lists the day again.
    f.put({reminder({2001, 1, 16}, 0, "A1", "Gas")});
    child<QTabWidget>(window, "SSTab1")->setCurrentIndex(1);
    QCOMPARE(lines(list), QStringList({"A1  -  2 Days (Fri) to Gas" + QString(27, ' ')}));

    // Nothing due: the list is hidden.
    f.put({});
    // Switching back to tab 0 rebuilds the list as well. With no reminders due, the list is both
    // emptied and hidden.
    child<QTabWidget>(window, "SSTab1")->setCurrentIndex(0);
    QCOMPARE(list.count(), 0);
    QVERIFY(list.isHidden());
}

void TestRemindersScreens::mainWindowLineOpensTheListOnItsReminder()
{
    Folder f;
    // Only B2's reminder, record 2, is due, so the main list holds a single line and that line
    // points at record 2.
    f.put({reminder({2020, 5, 1}, 0, "A1", "Not due"), reminder({2026, 1, 14}, 2, "B2", "Due")});
    rw::PropertyEditFrm window(f.session, f.prompter, f.clock);
    rw::ScreenContext context(f.session, f.prompter, f.clock);
    rw::attachScreens(window, context);
    rw::openReminders(window, context);
    QListWidget& list = *window.detailsTab()->reminderList();
    QCOMPARE(list.count(), 1);

    int chosenRow = -1;
    // Registered before itemActivated is emitted, because the list screen runs modally from inside
    // that emission.
    whenShown<rw::ReminderViewFrm>([&](rw::ReminderViewFrm& view) {
        // Row 1 holds record 2: the list screen opens with the activated line's reminder selected.
        chosenRow = list1(view).currentRow();
        // Meanwhile the reminder is made not due any more.
        f.put({reminder({2020, 5, 1}, 0, "A1", "Not due")});
        click(view, "cmdExit");
    });
    // Emits itemActivated directly instead of simulating a double-click on the line.
    emit list.itemActivated(list.item(0));
    QCOMPARE(chosenRow, 1);
    // Rebuilt after the list screen.
    QVERIFY(list.isHidden());
}

// Starts with no reminder file at all. cmdNext moves the main window to property 2, so the new
// reminder defaults to B2.
void TestRemindersScreens::toolbarListAddsAndTheMainListFollows()
{
    Folder f;
    rw::PropertyEditFrm window(f.session, f.prompter, f.clock);
    rw::ScreenContext context(f.session, f.prompter, f.clock);
    rw::attachScreens(window, context);
    showActive(window);
    click(window, "cmdNext");
    QCOMPARE(f.session.CurrentPropertyNo, 2);
    rw::openReminders(window, context);
    // openReminders creates reminder.dat when it is missing. With no records in it, the main list
    // stays hidden.
    QVERIFY(QFile::exists(f.dir.filePath("reminder.dat")));
    QListWidget& list = *window.detailsTab()->reminderList();
    QVERIFY(list.isHidden());

    QString shownCode;
    whenShown<rw::ReminderViewFrm>([&](rw::ReminderViewFrm& view) {
        QCOMPARE(view.windowTitle(), QString("Data"));
        // The editor handler is nested: it is registered inside the list screen's handler, just
        // before cmdAdd opens the editor from within that screen.
        inEditor([&](rw::ReminderEditDialog& editor) {
            shownCode = text(editor, "cboPropertyId");
            typeMessage(editor, "Rent review");
            click(editor, "cmdSave");
        });
        click(view, "cmdAdd");
        QCOMPARE(list1(view).count(), 1);
        click(view, "cmdExit");
    });
    // BtnReminders opens the list screen modally, so the handler above runs inside this call and
    // has finished by the time it returns.
    trigger(window, "BtnReminders");
    // The new reminder is for the property the main window shows, dated today.
    QCOMPARE(shownCode, QString("B2"));
    // "Rent review" is 11 characters, padded with 19 spaces to make 30. Dated today, it lists as
    // Today.
    QCOMPARE(lines(list), QStringList({"B2  -  Today is Rent review" + QString(19, ' ')}));

    // Edit > Reminders leads to the same screen.
    bool opened = false;
    whenShown<rw::ReminderViewFrm>([&](rw::ReminderViewFrm& view) {
        opened = true;
        // reject closes the screen. Seeing it open at all is the only thing checked for the menu
        // route.
        view.reject();
    });
    trigger(window, "mnuReminder");
    QVERIFY(opened);
}

void TestRemindersScreens::addTypedByKeyboardInEitherDateOrder_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("listed");
    // Both rows type eight digits with no separators. The DateBox places them according to the
    // folder's order, and the list shows them with slashes in that same order.
    QTest::newRow("day first") << int(rw::DateOrder::DayFirst) << "31012026"
                               << "31/01/2026";
    QTest::newRow("month first") << int(rw::DateOrder::MonthFirst) << "01312026"
                                 << "01/31/2026";
}

void TestRemindersScreens::addTypedByKeyboardInEitherDateOrder()
{
    QFETCH(int, order);
    QFETCH(QString, typed);
    QFETCH(QString, listed);
    Folder f(static_cast<rw::DateOrder>(order));
    // "A1" is the property a new reminder starts with: the editor's cboPropertyId shows A1 below.
    rw::ReminderViewFrm view(f.session.folder, f.session.DateFormat, f.prompter, f.clock, "A1", 0);
    showActive(view);

    inEditor([&](rw::ReminderEditDialog& editor) {
        // The defaults of a new reminder.
        QCOMPARE(editor.windowTitle(), QString("Edit"));
        QCOMPARE(items(editor, "cboPropertyId"), QStringList({"A1", "B2"}));
        QCOMPARE(text(editor, "cboPropertyId"), QString("A1"));
        QCOMPARE(child<rw::DateBox>(editor, "ReminderDateTxt")->date(), QDate(2026, 1, 14));
        QVERIFY(child<QRadioButton>(editor, "Option1")->isChecked());
        QCOMPARE(text(editor, "DaysAheadTxt"), QString("5"));
        QCOMPARE(message(editor), QString());
        QVERIFY(child<QCheckBox>(editor, "Check1")->isHidden());

        // Keys only: the message (the box in front), the date, the options, the days and
        // the property.
        auto* text = child<QPlainTextEdit>(editor, "ReminderMessageTxt");
        // Focus starts in the message box, so the keys typed next land there without a click
        // first.
        QCOMPARE(editor.focusWidget(), text);
        QTest::keyClicks(text, "Gas safety");
        auto* date = child<rw::DateBox>(editor, "ReminderDateTxt");
        date->setFocus();
        // Selecting all first makes the typed digits replace today's date instead of being joined
        // to it.
        date->selectAll();
        QTest::keyClicks(date, typed);
        QTest::keyClick(date, Qt::Key_Tab);
        auto* monthly = child<QRadioButton>(editor, "Option2");
        monthly->setFocus();
        // Space checks Option2. It is stored as RepeatKind 1 and listed as "Repeat Monthly".
        QTest::keyClick(monthly, Qt::Key_Space);
        type(editor, "DaysAheadTxt", "3");
        auto* property = child<QComboBox>(editor, "cboPropertyId");
        property->setFocus();
        // Down moves the combo from A1 to B2, the only other entry in it.
        QTest::keyClick(property, Qt::Key_Down);
        // A Space on the save button presses it, so the whole add is done from the keyboard.
        QTest::keyClick(child<QPushButton>(editor, "cmdSave"), Qt::Key_Space);
    });
    click(view, "cmdAdd");

    const auto all = f.reminders();
    QCOMPARE(all.size(), std::size_t(1));
    QCOMPARE(rw::reminderDate(all[0]), std::optional<rw::Date>(rw::Date{2026, 1, 31}));
    QCOMPARE(std::string(all[0].ReminderMessage), std::string("Gas safety"));
    QCOMPARE(all[0].RepeatKind, std::int16_t(1));
    QCOMPARE(all[0].DaysAhead, std::int16_t(3));
    QCOMPARE(std::string(all[0].ReminderProperty), std::string("B2"));
    // The list line is made of a leading space, the date in the folder's order, the code, the
    // message padded to 30 characters, the days ahead and the repeat text.
    QCOMPARE(lines(list1(view)), QStringList({" " + listed + "    B2        Gas safety" +
                                              QString(20, ' ') + "  3    Repeat Monthly    "}));
    // Monthly on the 31st: due on 31 March, not drifted to the 28th.
    f.clock.setToday({2026, 3, 31});
    // With today moved to 31 March, the monthly reminder of the 31st counts as due. Three days
    // ahead would not reach 31 March from the 28th.
    QCOMPARE(f.book().due(f.clock.today()).size(), std::size_t(1));
}

void TestRemindersScreens::addThenCancelThenEditOpensTheSelected()
{
    Folder f;
    f.put({reminder({2026, 2, 1}, 0, "A1", "First"), reminder({2026, 3, 1}, 1, "B2", "Second", 9)});
    rw::ReminderViewFrm view(f.session.folder, f.session.DateFormat, f.prompter, f.clock, "A1", 0);
    showActive(view);
    // Row 1, "Second", is selected before Add. A cancelled Add must leave both the file and this
    // selection as they were.
    list1(view).setCurrentRow(1);

    inEditor([&](rw::ReminderEditDialog& editor) {
        typeMessage(editor, "Thrown away");
        click(editor, "cmdCancel");
    });
    click(view, "cmdAdd");
    QCOMPARE(f.reminders().size(), std::size_t(2));
    QCOMPARE(list1(view).currentRow(), 1);

    QString shown;
    // Edit opens the selected record. Second's kind 1 shows as Option2, along with its 9 days and
    // code B2.
    inEditor([&](rw::ReminderEditDialog& editor) {
        shown = message(editor);
        QVERIFY(child<QRadioButton>(editor, "Option2")->isChecked());
        QCOMPARE(text(editor, "DaysAheadTxt"), QString("9"));
        QCOMPARE(text(editor, "cboPropertyId"), QString("B2"));
        typeMessage(editor, "Second, edited");
        click(editor, "cmdSave");
    });
    click(view, "cmdEdit");
    QCOMPARE(shown, QString("Second"));
    // Saved at its own record number.
    QCOMPARE(f.messages(), QStringList({"First", "Second, edited"}));

    // A double-click on a line edits that one; Escape leaves the editor unsaved once the
    // typed text may go.
    bool opened = false;
    inEditor([&](rw::ReminderEditDialog& editor) {
        opened = message(editor) == "First";
        typeMessage(editor, "Not kept");
        // Escape with changed text asks kLeaveTypedQuestion. The scripted Yes lets the editor
        // close without writing anything.
        f.prompter.script(rw::Answer::Yes);
        QTest::keyClick(&editor, Qt::Key_Escape);
    });
    QListWidget& lines1 = list1(view);
    const QPoint first = lines1.visualItemRect(lines1.item(0)).center();
    // The single click selects row 0 first, so the double-click then edits that line and not row
    // 1, which was selected before.
    QTest::mouseClick(lines1.viewport(), Qt::LeftButton, {}, first);
    QTest::mouseDClick(lines1.viewport(), Qt::LeftButton, {}, first);
    QVERIFY(opened);
    QCOMPARE(f.prompter.texts().back(), std::string(rw::kLeaveTypedQuestion));
    QCOMPARE(f.messages(), QStringList({"First", "Second, edited"}));
}

void TestRemindersScreens::editorRefusalsAndWrongEntries()
{
    Folder f(rw::DateOrder::MonthFirst);
    f.put({reminder({2026, 2, 1}, 0, "A1", "Review", 7)});
    // Month-first folder, with the list screen opened on record 1 selected.
    rw::ReminderViewFrm view(f.session.folder, f.session.DateFormat, f.prompter, f.clock, "A1", 1);
    showActive(view);

    inEditor([&](rw::ReminderEditDialog& editor) {
        // No date: refused, the editor stays with what was typed.
        setPicker(editor, rw::ReminderEditDialog::noDate());
        QVERIFY(!child<QPushButton>(editor, "cmdSave")->isEnabled());
        child<QPushButton>(editor, "cmdSave")->setEnabled(true);
        typeMessage(editor, "Review now");
        click(editor, "cmdSave");
        // The refusal leaves the editor open with the typed text still in it, and the file
        // unchanged.
        QCOMPARE(f.prompter.texts(), std::vector<std::string>({"Illegal or No Date entered"}));
        QVERIFY(editor.isVisible());
        QCOMPARE(message(editor), QString("Review now"));
        QCOMPARE(f.messages(), QStringList({"Review"}));

        // Letters in the days: told, the old value kept, the rest saved.
        setPicker(editor, QDate(2026, 4, 2));
        QVERIFY(child<QPushButton>(editor, "cmdSave")->isEnabled());
        // "ten" is not a number. The save below reports it, keeps the old 7 days, and still writes
        // the new date and the new message.
        type(editor, "DaysAheadTxt", "ten");
        // More than 80 characters: the box keeps 80.
        typeMessage(editor, QString(85, 'x'));
        QCOMPARE(message(editor).size(), 80);
        click(editor, "cmdSave");
    });
    click(view, "cmdEdit");
    // back() is the last message shown, the one about the days; the date message came earlier, in
    // the handler.
    QCOMPARE(f.prompter.texts().back(), std::string("Illegal Date ! "));
    const auto all = f.reminders();
    QCOMPARE(all[0].DaysAhead, std::int16_t(7));
    QCOMPARE(rw::reminderDate(all[0]), std::optional<rw::Date>(rw::Date{2026, 4, 2}));
    QCOMPARE(std::string(all[0].ReminderMessage), std::string(80, 'x'));
    // 2 April in a month-first folder lists as 04/02/2026. mid(1, 14) skips the leading space and
    // takes the date plus its four trailing spaces.
    QCOMPARE(list1(view).item(0)->text().mid(1, 14), QString("04/02/2026    "));
}

void TestRemindersScreens::editorAsksAboutAnUnknownCodeAndCharactersTheFileCannotHold()
{
    Folder f;
    f.put({reminder({2026, 2, 1}, 0, "A1", "Review")});
    rw::ReminderViewFrm view(f.session.folder, f.session.DateFormat, f.prompter, f.clock, "A1", 1);
    showActive(view);
    // The expected questions come from rw::noPropertyWithCodeQuestion and rw::unstorableQuestion,
    // built for code Z9 and for the one character typed below.
    const std::string codeQuestion =
        rw::noPropertyWithCodeQuestion("Z9", rw::kReminderForNoProperty);
    const std::string charQuestion = rw::unstorableQuestion({"\xE2\x86\x92"});
    const QString typed = QString::fromUtf8("Gas \xE2\x86\x92 boiler");
    inEditor([&](rw::ReminderEditDialog& editor) {
        child<QComboBox>(editor, "cboPropertyId")->setCurrentText("Z9");
        child<QPlainTextEdit>(editor, "ReminderMessageTxt")->setPlainText(typed);
        // No to either question: nothing is written and the editor keeps what was typed.
        const std::vector<std::vector<rw::Answer>> refusals = {{rw::Answer::No},
                                                               {rw::Answer::Yes, rw::Answer::No}};
        // In the first pass, No to the code question ends the save at once, after one question. In
        // the second, Yes to it and then No to the character question make two. Each time the last
        // question defaults to No.
        for (const auto& answers : refusals) {
            f.prompter.asked.clear();
            for (const auto a : answers)
                f.prompter.script(a);
            click(editor, "cmdSave");
            QCOMPARE(f.prompter.asked.size(), answers.size());
            QCOMPARE(f.prompter.asked[0].text, codeQuestion);
            QCOMPARE(f.prompter.asked.back().defaultAnswer, std::optional(rw::Answer::No));
            if (answers.size() == 2)
                QCOMPARE(f.prompter.asked[1].text, charQuestion);
            QVERIFY(editor.isVisible());
            QCOMPARE(message(editor), typed);
            QCOMPARE(f.messages(), QStringList({"Review"}));
        }
        // Two Yes answers accept the unknown code and the loss of the character, so this save
        // writes.
        f.prompter.script(rw::Answer::Yes);
        f.prompter.script(rw::Answer::Yes);
        click(editor, "cmdSave");
    });
    click(view, "cmdEdit");
    // The character the file cannot hold is stored as '?', and code Z9 is kept even though no
    // property has it.
    QCOMPARE(f.messages(), QStringList({"Gas ? boiler"}));
    QCOMPARE(rw::trim(f.reminders()[0].ReminderProperty), std::string("Z9"));
}

void TestRemindersScreens::editWithNothingChosenAndAnEmptyFile()
{
    Folder f;
    rw::ReminderViewFrm empty(f.session.folder, f.session.DateFormat, f.prompter, f.clock, "A1", 0);
    showActive(empty);
    // Nothing to edit: no editor opens (one would wait here for ever).
    click(empty, "cmdEdit");
    click(empty, "cmdDelete");
    // Neither Edit nor Delete leaves a modal window open or asks a question while the file is
    // empty.
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(f.prompter.asked.empty());
    empty.close();

    f.put({reminder({2026, 2, 1}, 0, "A1", "One"), reminder({2026, 2, 2}, 0, "A1", "Two")});
    rw::ReminderViewFrm view(f.session.folder, f.session.DateFormat, f.prompter, f.clock, "A1", 0);
    showActive(view);
    // With no current row, mnuEdit edits the first record.
    list1(view).setCurrentRow(-1);
    QString shown;
    inEditor([&](rw::ReminderEditDialog& editor) {
        shown = message(editor);
        typeMessage(editor, "One, edited");
        click(editor, "cmdSave");
    });
    trigger(view, "mnuEdit");
    QCOMPARE(shown, QString("One"));
    QCOMPARE(f.messages(), QStringList({"One, edited", "Two"}));
}

void TestRemindersScreens::deleteAsksAndSelectsTheLineBefore()
{
    Folder f;
    f.put({reminder({2026, 2, 1}, 0, "A1", "1"), reminder({2026, 2, 2}, 0, "A1", "2"),
           reminder({2026, 2, 3}, 0, "A1", "3")});
    // Opening with record 3 selects row 2, the last line.
    rw::ReminderViewFrm view(f.session.folder, f.session.DateFormat, f.prompter, f.clock, "A1", 3);
    showActive(view);
    QCOMPARE(list1(view).currentRow(), 2);

    // No leaves all three records in place. The question's default answer is No.
    f.prompter.script(rw::Answer::No);
    click(view, "cmdDelete");
    QCOMPARE(f.prompter.asked.back().text, std::string("Delete this reminder?"));
    QCOMPARE(f.prompter.asked.back().defaultAnswer, std::optional(rw::Answer::No));
    QCOMPARE(f.messages(), QStringList({"1", "2", "3"}));

    f.prompter.script(rw::Answer::Yes);
    // Deleting row 2 selects row 1, the line before it, and the list shrinks to two lines.
    click(view, "cmdDelete");
    QCOMPARE(f.messages(), QStringList({"1", "2"}));
    QCOMPARE(list1(view).count(), 2);
    QCOMPARE(list1(view).currentRow(), 1);

    list1(view).setCurrentRow(0);
    f.prompter.script(rw::Answer::Yes);
    // Row 0 has no line before it, so after this delete no row is current and nothing is selected.
    trigger(view, "mnuDelete");
    QCOMPARE(f.messages(), QStringList({"2"}));
    QCOMPARE(list1(view).currentRow(), -1);
    QVERIFY(list1(view).selectedItems().isEmpty());
    // No reminder.tmp is left behind after the deletes.
    QVERIFY(!QFile::exists(f.dir.filePath("reminder.tmp")));
}

void TestRemindersScreens::sortOnEitherKey()
{
    Folder f;
    // Three dates whose order by month and day differs from their order by full date.
    f.put({reminder({2005, 2, 3}, 0, "A1", "3 Feb 2005"),
           reminder({2010, 1, 2}, 0, "A1", "2 Jan 2010"),
           reminder({2001, 12, 25}, 0, "A1", "25 Dec 2001")});
    rw::ReminderViewFrm view(f.session.folder, f.session.DateFormat, f.prompter, f.clock, "A1", 2);
    showActive(view);
    auto* frame = child<QGroupBox>(view, "fraSort");
    QVERIFY(frame->isHidden());
    QVERIFY(child<QRadioButton>(view, "optMonthDay")->isChecked());

    // cmdSort sorts at once on the default key, optMonthDay: 2 Jan, 3 Feb, 25 Dec, with the years
    // ignored. It rewrites the file in that order and shows fraSort.
    click(view, "cmdSort");
    QCOMPARE(f.messages(), QStringList({"2 Jan 2010", "3 Feb 2005", "25 Dec 2001"}));
    QVERIFY(!frame->isHidden());
    QVERIFY(list1(view).item(0)->text().contains("2 Jan 2010"));

    click(view, "optYearMonth");
    // With optYearMonth chosen, cmdSortOk sorts by full date (2001, 2005, 2010), rewrites the file
    // and hides the frame again.
    click(view, "cmdSortOk");
    QCOMPARE(f.messages(), QStringList({"25 Dec 2001", "3 Feb 2005", "2 Jan 2010"}));
    QVERIFY(frame->isHidden());
    QCOMPARE(list1(view).currentRow(), 1);
}

void TestRemindersScreens::damagedRemindersAreNamedOnOpeningAndTheOthersListed()
{
    Folder f;
    auto badKind = reminder({2026, 3, 1}, 0, "B2", "Bad kind");
    // RepeatKind 9 lies outside 0 to 2, which is what makes this record damaged.
    badKind.RepeatKind = 9;
    f.put({reminder({2001, 1, 15}, 0, "A1", "Sound"), badKind});
    // Snapshot of the file's bytes. Opening both screens must leave them unchanged, the damaged
    // record included.
    const std::string before = driver::fileBytes(f.book().path());
    const std::vector<std::string> named = {"Reminder 2 (B2, \"Bad kind\"): its repeat kind (9) "
                                            "is none of 0, 1 and 2; it is kept but never listed "
                                            "as due."};
    // The main window names it when it opens and lists the others due.
    {
        // Built inside a block so this window is destroyed before the list screen opens below.
        rw::PropertyEditFrm window(f.session, f.prompter, f.clock);
        rw::ScreenContext context(f.session, f.prompter, f.clock);
        QCOMPARE(rw::attachScreens(window, context), QStringList());
        rw::openReminders(window, context);
        // The damaged record is named once, with its 1-based record number, its code and its
        // message.
        QCOMPARE(f.prompter.texts(), named);
        QCOMPARE(lines(*window.detailsTab()->reminderList()),
                 QStringList({"A1  -  1 Day (Thu) to Sound" + QString(25, ' ')}));
    }
    // So does the list screen, which lists both.
    f.prompter.asked.clear();
    rw::ReminderViewFrm view(f.session.folder, f.session.DateFormat, f.prompter, f.clock, "A1", 1);
    showActive(view);
    QCOMPARE(f.prompter.texts(), named);
    // The list screen shows both records, the damaged one included.
    QCOMPARE(list1(view).count(), 2);
    QVERIFY(list1(view).item(0)->text().contains("Sound"));
    QCOMPARE(driver::fileBytes(f.book().path()), before);
}

QTEST_MAIN(TestRemindersScreens)
#include "test_reminders_screens.moc"
