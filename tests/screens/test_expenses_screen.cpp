// The "Expenses" screen driven by its controls: adding and saving into date order, refused
// costs, editing and deleting the record shown, the three views and their filters, the period
// in either date order, and the printed listing through the recording printer.

#include "app/screen_table.h"
#include "expenses/expense_register.h"
#include "expenses/expenses_frm.h"
#include "platform/fixed_clock.h"
#include "platform/scripted_prompter.h"
#include "screens/date_box.h"
#include "screens/keys.h"
#include "store/codec.h"
#include "store/data_files.h"
#include "store/numbers.h"
#include "store/record_file.h"
#include "store/records.h"
#include "store/session.h"
#include "store/settings.h"
#include "tests/screens/recording_printers.h"
#include "tests/screens/screen_driver.h"
#include "tests/unit/record_builders.h"

#include <algorithm>

#include <QAction>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>

#include <limits>
#include <memory>

using namespace driver;

namespace {

using rw::test::PrinterLog;

// Two properties, P1 and P2, and (unless asked not to) three expenses in date order.
struct Register {
    // The defaults give day-first dates with three expenses; the month-first test passes false so
    // it starts from an empty register and writes its own records through the screen. The
    // settings' DateFormat text is chosen to agree with the session's order: aus for day first,
    // usa otherwise.
    explicit Register(rw::DateOrder order = rw::DateOrder::DayFirst, bool withExpenses = true)
    {
        s.folder = pathOf(dir);
        s.DateFormat = order;
        rw::createSettings(s.folder);
        rw::updateSettings(s.folder, [order](rw::LandlordRecord& r) {
            r.PropertyWord = "Unit";
            r.MoneySymbol = "$";
            r.HeadingLine1 = "Harbour Lettings";
            r.DateFormat = order == rw::DateOrder::DayFirst ? "aus" : "usa";
        });
        // Two blank properties fill the property boxes; PropertyCount is then set to match the two
        // appended.
        for (const char* code : {"P1", "P2"}) {
            rw::PropertyRecord p = rw::PropertyRecord::blank();
            p.PropertyCode = code;
            rw::TypedFile<rw::PropertyRecord>(s.folder, rw::files::kProperty).append(p);
        }
        s.PropertyCount = 2;
        if (withExpenses) {
            std::string bytes;
            // The dates are dd/mm/yyyy and already in date order: 1 March, 15 March, 2 April. The
            // costs add to 100 + 25.5 + 40 = 165.50, the total the printing test looks for.
            // Repairs and repairs differ only in case, which the code-filter test relies on.
            bytes += rw::test::expense("P1", "01/03/2026", "Repairs", 100, "Plumber").encode();
            bytes += rw::test::expense("P2", "15/03/2026", "Roof", 25.5f, "Tiler").encode();
            bytes += rw::test::expense("P1", "02/04/2026", "repairs", 40, "Glazier").encode();
            write(bytes);
            // The code list file is seeded with the same three codes as CRLF lines, so the add
            // test can check where a new code goes among them.
            std::ofstream(s.folder / rw::files::kExpCodes, std::ios::binary)
                << "Repairs\r\nRoof\r\nrepairs\r\n";
        }
    }
    // Overwrites the whole expense file with raw record bytes. This lets tests plant out-of-order,
    // torn or damaged records that the screen itself would not write.
    void write(const std::string& bytes) const
    {
        std::ofstream(s.folder / rw::files::kExpenses, std::ios::binary) << bytes;
    }
    std::vector<rw::ExpenseRecord> onFile() const { return rw::readExpenses(s.folder); }
    // The screen is shown before being returned, and the unique_ptr makes each test own and
    // destroy it.
    std::unique_ptr<rw::ExpensesFrm> screen()
    {
        auto frm = std::make_unique<rw::ExpensesFrm>(context);
        frm->show();
        return frm;
    }

    QTemporaryDir dir;
    rw::Session s;
    // Today is 16 December 2026. A new expense takes this date, so it sorts after every seeded
    // record, and By Date ends its period here.
    rw::FixedClock clock{{2026, 12, 16}, "dd/MM/yyyy"};
    rw::ScriptedPrompter prompter;
    PrinterLog printers;
    // context is declared last because it is initialized from s, prompter, clock and printers.
    // Members are initialized in declaration order, so moving it higher would bind it to members
    // not yet built.
    rw::ScreenContext context{s, prompter, clock, nullptr, printers.factory()};
};

// The list helpers read the model behind lstExpenses, column 0 of each row, so they see the lines
// as drawn.
QListView* list(QWidget& w) { return child<QListView>(w, "lstExpenses"); }
int rows(QWidget& w) { return list(w)->model()->rowCount(); }
QString lineText(QWidget& w, int row) { return list(w)->model()->index(row, 0).data().toString(); }
QStringList lines(QWidget& w)
{
    QStringList out;
    for (int i = 0; i < rows(w); ++i)
        out << lineText(w, i);
    return out;
}
// Sets the current row with ClearAndSelect, as a click would; the tests then read the edit fields
// the screen fills for that row.
void selectRow(QWidget& w, int row)
{
    list(w)->selectionModel()->setCurrentIndex(list(w)->model()->index(row, 0),
                                               QItemSelectionModel::ClearAndSelect);
}
// True when the stacked page inside PropExpEditfrm is EditHideFrm, meaning the edit fields are
// hidden rather than open for editing.
bool covered(QWidget& w)
{
    auto* pages = child<QGroupBox>(w, "PropExpEditfrm")->findChild<QStackedWidget*>();
    return pages->currentWidget() == child<QWidget>(w, "EditHideFrm");
}
QString caption(QWidget& w) { return child<QGroupBox>(w, "PropExpEditfrm")->title(); }
// The lines the file gives, as the screen draws them.
QStringList fileLines(const Register& r)
{
    QStringList out;
    for (const auto& e : r.onFile())
        out << QString::fromStdString(rw::expenseListLine(e));
    return out;
}
// setCurrentIndex alone does not emit activated, which QComboBox sends only for user choices, so
// the helper emits it itself. A missing item is reported with its text.
void chooseIn(QWidget& w, const char* box, const QString& item)
{
    auto* combo = child<QComboBox>(w, box);
    const int at = combo->findText(item);
    QVERIFY2(at >= 0, qPrintable(item));
    combo->setCurrentIndex(at);
    emit combo->activated(at);
}
// Sets the date box directly rather than by typing; the last test covers typed dates.
void setDate(QWidget& w, int year, int month, int day)
{
    child<rw::DateBox>(w, "DTPicker1")->setDate(QDate(year, month, day));
}

}  // namespace

class TestExpensesScreen : public QObject {
    Q_OBJECT
private slots:
    void opensWithEverythingListedAndTheWordsOfTheSettings();
    void addedExpensesGoIntoDateOrderAndTheirCodesIntoTheLists();
    void aCostThatIsNoNumberIsRefusedAndTheTypedTextKept();
    void saveAndDeleteActOnTheRecordShownEvenAfterPrinting();
    void charactersTheFileCannotHoldAreNamedBeforeSaving();
    void filtersCoverTheEditFieldsAndListExactly();
    void byDateStartsAtTheEarliestDateAndKeepsThePropertyWhenPrinted();
    void monthFirstDatesAreWrittenAndReadInThatOrder();
    void escapeCancelsAnAddThenCloses();
    void damagedRecordsAreNamedOnOpeningAndNotSavedAway();
    void aPartOfARecordAtTheEndIsKeptAndNamedOnSaving();
    void aDateTypedAfterTabIsTheDateSaved_data();
    void aDateTypedAfterTabIsTheDateSaved();
};

// Straight after opening, both filters read All and every record is listed in file order. The
// settings' property word Unit and money symbol appear in the labels and the menu. The edit fields
// stay covered until a record is picked or Add is pressed.
void TestExpensesScreen::opensWithEverythingListedAndTheWordsOfTheSettings()
{
    Register r;
    auto w = r.screen();
    QCOMPARE(lines(*w), fileLines(r));
    QCOMPARE(rows(*w), 3);
    QCOMPARE(text(*w, "cboProperty"), QString("All"));
    QCOMPARE(text(*w, "cboExpenseCode"), QString("All"));
    QCOMPARE(text(*w, "lblChooseProp"), QString("Choose Unit"));
    QCOMPARE(text(*w, "lblPropId"), QString("Unit ID"));
    QVERIFY(text(*w, "Label4").startsWith("Unit ID     Date"));
    QCOMPARE(child<QAction>(*w, "mnuByProperty")->text(), QString("by &Unit"));
    QCOMPARE(text(*w, "Label7"), QString("$"));
    QCOMPARE(items(*w, "cboPropertyId"), (QStringList{"P1", "P2"}));
    QVERIFY(covered(*w));
    QVERIFY(child<QPushButton>(*w, "AddCmd")->isEnabled());
    QVERIFY(!child<QComboBox>(*w, "cboExpenseCode")->isEnabled());
}

void TestExpensesScreen::addedExpensesGoIntoDateOrderAndTheirCodesIntoTheLists()
{
    Register r;
    auto w = r.screen();
    // While adding, Exit and Add are disabled and the date starts at the clock's 16/12/2026.
    clickEnabled(*w, "AddCmd");
    QVERIFY(!covered(*w));
    QCOMPARE(caption(*w), QString("Enter information and Save."));
    QVERIFY(!child<QPushButton>(*w, "cmdExit")->isEnabled());
    QVERIFY(!child<QPushButton>(*w, "AddCmd")->isEnabled());
    QCOMPARE(child<rw::DateBox>(*w, "DTPicker1")->date(), QDate(2026, 12, 16));
    chooseIn(*w, "cboPropertyId", "P2");
    setDate(*w, 2026, 3, 10);
    type(*w, "cboExpense", "Gutter cleaning and repairs");  // 27 characters
    type(*w, "cboPayTo", "Smith, J");
    // Typed with a thousands comma and one decimal, it is saved as 1250.5 and shown again as
    // 1250.50.
    type(*w, "txtPermCharges", "1,250.5");
    clickEnabled(*w, "cmdSave");
    QVERIFY(r.prompter.texts().empty());

    const auto all = r.onFile();
    QCOMPARE(all.size(), std::size_t{4});
    // 10 March goes between 1 and 15 March.
    QCOMPARE(all[1].PropertyCode, std::string("P2"));
    QCOMPARE(all[1].ExpenseDate, std::string("10/03/2026"));
    QCOMPARE(all[1].ExpenseCode, std::string("Gutter cleaning and repairs"));
    QCOMPARE(all[1].Cost, 1250.5f);
    // The Tiler record moved from index 1 to 2 to make room: the insert shifts later records
    // rather than overwriting one.
    QCOMPARE(all[2].PayTo, std::string("Tiler"));
    QCOMPARE(lines(*w), fileLines(r));
    // The saved expense stays shown, on its new line.
    QCOMPARE(list(*w)->currentIndex().row(), 1);
    QCOMPARE(text(*w, "txtPermCharges"), QString("1250.50"));
    // The code list gets only the first 19 of the 27 typed characters, Gutter cleaning and, while
    // the record at index 1 keeps the full text. The pay-to list file holds Smith, J as two lines,
    // J and Smith.
    QCOMPARE(fileBytes(r.s.folder / rw::files::kExpCodes),
             std::string("Gutter cleaning and\r\nRepairs\r\nRoof\r\nrepairs\r\n"));
    QCOMPARE(fileBytes(r.s.folder / rw::files::kPayToCodes), std::string("J\r\nSmith\r\n"));
    QVERIFY(items(*w, "cboExpenseCode").contains("Gutter cleaning and"));
    QVERIFY(child<QPushButton>(*w, "cmdExit")->isEnabled());
}

void TestExpensesScreen::aCostThatIsNoNumberIsRefusedAndTheTypedTextKept()
{
    Register r;
    auto w = r.screen();
    // The file's bytes are taken before each refused save and compared afterwards. A refusal
    // therefore shows that nothing at all was written, not merely that the record count held.
    const std::string before = fileBytes(r.s.folder / rw::files::kExpenses);
    clickEnabled(*w, "AddCmd");
    type(*w, "cboExpense", "Roof");
    type(*w, "txtPermCharges", "12abc");
    clickEnabled(*w, "cmdSave");
    QCOMPARE(r.prompter.texts().size(), std::size_t{1});
    QVERIFY(QString::fromStdString(r.prompter.texts()[0]).contains("\"12abc\""));
    QCOMPARE(fileBytes(r.s.folder / rw::files::kExpenses), before);
    // The typed text stays in the box after a refusal so it can be corrected.
    QCOMPARE(text(*w, "txtPermCharges"), QString("12abc"));
    QVERIFY(!child<QPushButton>(*w, "AddCmd")->isEnabled());  // still adding
    // Nor is a cost a Single would keep as another figure.
    type(*w, "txtPermCharges", "200000.01");
    clickEnabled(*w, "cmdSave");
    QCOMPARE(r.prompter.texts().back(), rw::amountNotKeptMessage("Cost", "200000.01"));
    QCOMPARE(fileBytes(r.s.folder / rw::files::kExpenses), before);
    QCOMPARE(text(*w, "txtPermCharges"), QString("200000.01"));
    // A blank cost is refused, not saved as .00; so is a figure the locale reads two ways.
    const std::pair<QString, std::string> refused[] = {
        {"", rw::kNoCostMessage},
        {"1,234", rw::ambiguousAmountMessage("Cost", "1,234", {',', '.'})},
    };
    // Typing separators are comma and point for the rest of this test. That is what makes 1,234
    // readable two ways and 1.234,00 readable as one amount.
    rw::setTypingSeparators({',', '.'});
    for (const auto& [typed, message] : refused) {
        type(*w, "txtPermCharges", typed);
        clickEnabled(*w, "cmdSave");
        QCOMPARE(r.prompter.texts().back(), message);
        QCOMPARE(fileBytes(r.s.folder / rw::files::kExpenses), before);
        QCOMPARE(text(*w, "txtPermCharges"), typed);
    }
    // Written out it is taken; 0 is a cost of nothing.
    type(*w, "txtPermCharges", "1.234,00");
    clickEnabled(*w, "cmdSave");
    // Reset to the default straight after the last save, so later tests run with ordinary
    // separators.
    rw::setTypingSeparators({});
    QCOMPARE(r.onFile().size(), std::size_t{4});
    // The add kept the clock's date, 16/12/2026, later than every seeded date, so the new record
    // is the last of four.
    QCOMPARE(r.onFile()[3].Cost, 1234.0f);
}

void TestExpensesScreen::charactersTheFileCannotHoldAreNamedBeforeSaving()
{
    Register r;
    auto w = r.screen();
    const std::string before = fileBytes(r.s.folder / rw::files::kExpenses);
    clickEnabled(*w, "AddCmd");
    // Typed keys cannot carry these characters: they come in as pasted text.
    child<QComboBox>(*w, "cboExpense")->setEditText(QString::fromUtf8("Roof \xE2\x86\x92 gutter"));
    child<QComboBox>(*w, "cboPayTo")->setEditText(QString::fromUtf8("\xC5\x81ukasz \xE2\x84\x96"));
    type(*w, "txtPermCharges", "5");
    // No is queued first. The question must offer No as its default, and answering No must leave
    // both the file and the typed text untouched.
    r.prompter.script(rw::Answer::No);
    clickEnabled(*w, "cmdSave");
    QCOMPARE(r.prompter.asked.size(), std::size_t{1});
    QCOMPARE(r.prompter.asked.back().text,
             rw::unstorableQuestion({"\xE2\x86\x92", "\xC5\x81", "\xE2\x84\x96"}));
    QCOMPARE(r.prompter.asked.back().defaultAnswer, std::optional(rw::Answer::No));
    QCOMPARE(fileBytes(r.s.folder / rw::files::kExpenses), before);
    QCOMPARE(text(*w, "cboPayTo"), QString::fromUtf8("\xC5\x81ukasz \xE2\x84\x96"));
    r.prompter.script(rw::Answer::Yes);
    clickEnabled(*w, "cmdSave");
    QCOMPARE(r.onFile().size(), std::size_t{4});
    // Answering Yes saves with each such character replaced by a question mark, one per character.
    // The record lands last because of the clock's date.
    QCOMPARE(r.onFile()[3].PayTo, std::string("?ukasz ?"));
}

void TestExpensesScreen::saveAndDeleteActOnTheRecordShownEvenAfterPrinting()
{
    Register r;
    auto w = r.screen();
    // Row 1 is the Roof expense of 25.50; selecting it opens the edit fields.
    selectRow(*w, 1);
    QVERIFY(!covered(*w));
    QCOMPARE(text(*w, "cboExpense"), QString("Roof"));
    QCOMPARE(text(*w, "txtPermCharges"), QString("25.50"));
    // Printing lists every record and leaves the shown one alone.
    clickEnabled(*w, "cmdPrint");
    QCOMPARE(r.printers.documents(), 1);
    // The printed total 165.50 is 100 + 25.5 + 40, covering every record even though one is
    // selected.
    QVERIFY(r.printers.printedExactly("165.50"));
    type(*w, "txtPermCharges", "30");
    clickEnabled(*w, "cmdSave");
    auto all = r.onFile();
    // Only the shown record, index 1, takes the new cost; index 2 keeps its 40.
    QCOMPARE(all[1].Cost, 30.0f);
    QCOMPARE(all[2].Cost, 40.0f);

    // Delete asks first; No keeps the record.
    selectRow(*w, 0);
    r.prompter.script(rw::Answer::No);
    clickEnabled(*w, "cmdDelete");
    QCOMPARE(r.prompter.asked.back().text, std::string("Delete this expense?"));
    QCOMPARE(r.prompter.asked.back().defaultAnswer, std::optional(rw::Answer::No));
    QCOMPARE(r.onFile().size(), std::size_t{3});
    r.prompter.script(rw::Answer::Yes);
    clickEnabled(*w, "cmdDelete");
    all = r.onFile();
    QCOMPARE(all.size(), std::size_t{2});
    QCOMPARE(all[0].PayTo, std::string("Tiler"));
    QCOMPARE(lines(*w), fileLines(r));
    QVERIFY(covered(*w));
}

void TestExpensesScreen::filtersCoverTheEditFieldsAndListExactly()
{
    Register r;
    auto w = r.screen();
    // Filtering to P1 leaves its two records, 1 March and 2 April. With a filter on, Add is
    // disabled and a selected record stays covered, with a caption saying how to return to
    // editing.
    chooseIn(*w, "cboProperty", "P1");
    QCOMPARE(rows(*w), 2);
    QVERIFY(!child<QPushButton>(*w, "AddCmd")->isEnabled());
    selectRow(*w, 0);
    QVERIFY(covered(*w));
    QCOMPARE(caption(*w), QString("To edit an entry, select \"ALL\" in both boxes and  make "
                                  "\"Period\" dates blank."));

    // The code view puts the property box back to All and disables it, so all three records are
    // listed before a code is chosen.
    trigger(*w, "mnuByExpenseCode");
    QCOMPARE(text(*w, "cboProperty"), QString("All"));
    QVERIFY(!child<QComboBox>(*w, "cboProperty")->isEnabled());
    QCOMPARE(rows(*w), 3);
    chooseIn(*w, "cboExpenseCode", "Repairs");
    QCOMPARE(lines(*w), QStringList{fileLines(r)[0]});  // "repairs" is another code
    QVERIFY(covered(*w));
    QVERIFY(!child<QPushButton>(*w, "AddCmd")->isEnabled());
    clickEnabled(*w, "cmdPrint");
    // Only the one matching record, 100.00, is printed, under the code heading.
    QVERIFY(r.printers.printedExactly("100.00"));
    QVERIFY(r.printers.printed("Expenses by Code"));

    // Back in the property view, every record and the Add button return.
    trigger(*w, "mnuByProperty");
    QCOMPARE(rows(*w), 3);
    QVERIFY(child<QPushButton>(*w, "AddCmd")->isEnabled());
}

void TestExpensesScreen::byDateStartsAtTheEarliestDateAndKeepsThePropertyWhenPrinted()
{
    Register r;
    // File order is not date order here: the period starts at the earliest date all the same.
    std::string bytes = rw::test::expense("P2", "20/05/2026", "Roof", 7).encode();
    for (const auto& e : r.onFile())
        bytes += e.encode();
    r.write(bytes);
    auto w = r.screen();
    trigger(*w, "mnuByDate");
    // The period runs from the earliest date in the file, 01/03/2026, to the clock's 16/12/2026,
    // so all four records are listed.
    QCOMPARE(text(*w, "PeriodFromTxt"), QString("01/03/2026"));
    QCOMPARE(text(*w, "PeriodToTxt"), QString("16/12/2026"));
    QCOMPARE(text(*w, "lblDatesRequired"), QString("Enter Date Ranges."));
    QCOMPARE(rows(*w), 4);
    QVERIFY(covered(*w));

    // Unpadded dates are accepted here and appear padded on the printout, as 01/03/2026.
    type(*w, "PeriodFromTxt", "1/3/2026");
    type(*w, "PeriodToTxt", "15/3/2026");
    clickEnabled(*w, "cmdOk");
    QCOMPARE(rows(*w), 2);  // both ends included
    // Adding P2 on top of the period leaves only the 15 March Roof record of 25.50; the printout
    // names the unit and leaves out the Plumber record.
    chooseIn(*w, "cboProperty", "P2");
    QCOMPARE(rows(*w), 1);
    clickEnabled(*w, "cmdPrint");
    QVERIFY(r.printers.printed("Expenses by Date"));
    QVERIFY(r.printers.printedExactly("From 01/03/2026 To 15/03/2026   Unit P2"));
    QVERIFY(r.printers.printedExactly("25.50"));
    QVERIFY(!r.printers.printed("Plumber"));

    // One date only: open on the other side.
    type(*w, "PeriodToTxt", "");
    // With the end blank and P2 still chosen, the rows are the 15 March and 20 May P2 records.
    clickEnabled(*w, "cmdOk");
    QCOMPARE(rows(*w), 2);
    // Text that is no date is refused and the list stays.
    type(*w, "PeriodFromTxt", "31/13/2026");
    clickEnabled(*w, "cmdOk");
    // The refusal is the only message so far, and the list keeps its last two rows.
    QCOMPARE(r.prompter.texts().size(), std::size_t{1});
    QCOMPARE(rows(*w), 2);

    // A cancelled printer choice prints nothing.
    r.printers.cancel = true;
    type(*w, "PeriodFromTxt", "");
    clickEnabled(*w, "cmdPrint");
    // The document count stays at the one printed earlier in this test.
    QCOMPARE(r.printers.documents(), 1);
}

void TestExpensesScreen::monthFirstDatesAreWrittenAndReadInThatOrder()
{
    // Month-first order with no seeded expenses. The clock is replaced so the default date also
    // reads M/d/yyyy.
    Register r(rw::DateOrder::MonthFirst, false);
    r.clock = rw::FixedClock({2026, 12, 16}, "M/d/yyyy");
    auto w = r.screen();
    // 15 March is added before 3 March, yet the file ends up in date order, written month/day/year
    // without leading zeros.
    for (const auto& [day, cost] : {std::pair{15, "20"}, std::pair{3, "10"}}) {
        clickEnabled(*w, "AddCmd");
        setDate(*w, 2026, 3, day);
        type(*w, "cboExpense", "Roof");
        type(*w, "txtPermCharges", cost);
        clickEnabled(*w, "cmdSave");
    }
    const auto all = r.onFile();
    QCOMPARE(all.size(), std::size_t{2});
    QCOMPARE(all[0].ExpenseDate, std::string("3/3/2026"));
    QCOMPARE(all[1].ExpenseDate, std::string("3/15/2026"));
    trigger(*w, "mnuByDate");
    QCOMPARE(text(*w, "PeriodFromTxt"), QString("3/3/2026"));
    // From 3/10/2026, read as 10 March, only the 15 March record remains, which shows the period
    // box reads month first.
    type(*w, "PeriodFromTxt", "3/10/2026");
    clickEnabled(*w, "cmdOk");
    QCOMPARE(lines(*w), QStringList{fileLines(r)[1]});
}

void TestExpensesScreen::aPartOfARecordAtTheEndIsKeptAndNamedOnSaving()
{
    Register r;
    std::string bytes;
    for (const auto& e : r.onFile())
        bytes += e.encode();
    // The three records are re-encoded and followed by the 9 bytes P1   torn, which are too short
    // to be a record.
    r.write(bytes + "P1   torn");
    auto w = r.screen();
    selectRow(*w, 1);
    type(*w, "txtPermCharges", "30");
    clickEnabled(*w, "cmdSave");
    // The partial bytes end up in a side file whose name begins expenses.dat.tail-. It is found by
    // pattern because the rest of the name is not fixed by the test.
    const QStringList side = QDir(r.dir.path()).entryList({"expenses.dat.tail-*"}, QDir::Files);
    QCOMPARE(side.size(), 1);
    QCOMPARE(QString::fromStdString(fileBytes(r.s.folder / side.front().toStdString())),
             QString("P1   torn"));
    const std::string told = "expenses.dat ended in 9 bytes that are not a whole record; they "
                             "have been kept in \"" +
                             side.front().toStdString() + "\".";
    QCOMPARE(r.prompter.texts().back(), told);
    QCOMPARE(r.prompter.asked.back().icon, rw::Icon::Warning);
    QCOMPARE(r.onFile()[1].Cost, 30.0f);
    // After the save, the expense file holds exactly three whole records, with the edited cost at
    // index 1.
    QCOMPARE(std::filesystem::file_size(r.s.folder / rw::files::kExpenses),
             3 * rw::ExpenseRecord::kLength);
}

void TestExpensesScreen::damagedRecordsAreNamedOnOpeningAndNotSavedAway()
{
    Register r;
    auto damaged = r.onFile();
    // Record 2 is given a NaN cost; the other records are re-encoded unchanged.
    damaged[1].Cost = std::numeric_limits<float>::quiet_NaN();
    std::string bytes;
    for (const auto& e : damaged)
        bytes += e.encode();
    r.write(bytes);
    auto w = r.screen();
    // Opening reports the damaged record once. It numbers records from 1 and names the property,
    // date and code.
    QCOMPARE(r.prompter.texts(),
             std::vector<std::string>{"Expense 2 (P2, 15/03/2026, Roof): its cost is not a valid "
                                      "amount; the totals leave it out."});
    QCOMPARE(rows(*w), 3);
    QVERIFY2(lineText(*w, 1).endsWith("  damaged"), qPrintable(lineText(*w, 1)));
    // Its cost shows blank, so a save asks for one instead of writing a figure over it.
    selectRow(*w, 1);
    QCOMPARE(text(*w, "txtPermCharges"), QString());
    clickEnabled(*w, "cmdSave");
    QCOMPARE(r.prompter.texts().back(), std::string(rw::kNoCostMessage));
    // Matching the bytes as written shows the NaN record is left as it was on disk.
    QCOMPARE(fileBytes(r.s.folder / rw::files::kExpenses), bytes);
}

void TestExpensesScreen::escapeCancelsAnAddThenCloses()
{
    Register r;
    auto w = r.screen();
    showActive(*w);
    clickEnabled(*w, "AddCmd");
    type(*w, "cboExpense", "Roof");
    // What was typed goes only when the user says so; No keeps the entry.
    r.prompter.script(rw::Answer::No);
    // Escape during an add with typed text asks kLeaveTypedQuestion. With No, the fields stay open
    // and the text remains.
    QTest::keyClick(w.get(), Qt::Key_Escape);
    QCOMPARE(r.prompter.texts(), std::vector<std::string>{rw::kLeaveTypedQuestion});
    QVERIFY(!covered(*w));
    QCOMPARE(text(*w, "cboExpense"), QString("Roof"));
    r.prompter.script(rw::Answer::Yes);
    // Yes ends the add without saving. The window stays open, the fields are covered, the file
    // still has three records and Add is enabled again.
    QTest::keyClick(w.get(), Qt::Key_Escape);
    QVERIFY(w->isVisible());
    QVERIFY(covered(*w));
    QCOMPARE(r.onFile().size(), std::size_t{3});
    QVERIFY(child<QPushButton>(*w, "AddCmd")->isEnabled());
    // Cancel on a record shown puts back what the file holds.
    selectRow(*w, 0);
    type(*w, "txtPermCharges", "999");
    clickEnabled(*w, "cmdCancel");
    QCOMPARE(text(*w, "txtPermCharges"), QString("100.00"));
    QCOMPARE(r.onFile()[0].Cost, 100.0f);
    // With nothing being added or changed, Escape now closes the window.
    QTest::keyClick(w.get(), Qt::Key_Escape);
    QVERIFY(!w->isVisible());
}

void TestExpensesScreen::aDateTypedAfterTabIsTheDateSaved_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");  // empty: refused, nothing saved
    // Each row gives what is typed and what must be stored. The row without separators reads
    // 05012027 as day 05, month 01, year 2027.
    QTest::newRow("with slashes") << "05/01/2027"
                                  << "05/01/2027";
    QTest::newRow("without separators") << "05012027"
                                        << "05/01/2027";
    QTest::newRow("a leap day") << "29/02/2028"
                                << "29/02/2028";
    // 31022027 has the right length but names 31 February, so it is refused.
    QTest::newRow("no 31 February") << "31022027"
                                    << "";
}

// Tab into the box and type a date the natural way: that date is saved, whether the user tabs
// on first or presses Save while still in the box (as a shortcut does); an impossible one is
// refused once, and nothing is saved.
void TestExpensesScreen::aDateTypedAfterTabIsTheDateSaved()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    // Each form runs twice on a fresh register: once tabbing out of the box before Save, and once
    // clicking Save with focus still in the box.
    for (const bool tabOn : {true, false}) {
        Register r;
        auto w = r.screen();
        showActive(*w);
        clickEnabled(*w, "AddCmd");
        type(*w, "cboExpense", "Roof");
        type(*w, "txtPermCharges", "10");
        auto* date = child<rw::DateBox>(*w, "DTPicker1");
        date->setFocus(Qt::TabFocusReason);  // Tab selects the box's text
        QTest::keyClicks(date, typed);
        if (tabOn)
            QTest::keyClick(date, Qt::Key_Tab);
        // click() is called on the button directly, so focus stays in the date box for the run
        // without Tab.
        child<QPushButton>(*w, "cmdSave")->click();
        const auto all = r.onFile();
        // A refused date leaves three records, one message naming the typed text, and the typed
        // text still in the box.
        if (stored.isEmpty()) {
            QCOMPARE(all.size(), std::size_t{3});
            QCOMPARE(r.prompter.texts(),
                     std::vector<std::string>{typed.toStdString() +
                                              " is not a date. Type the date as dd/mm/yyyy."});
            QCOMPARE(date->text(), typed);
            continue;
        }
        QVERIFY(r.prompter.texts().empty());
        QCOMPARE(all.size(), std::size_t{4});
        // any_of checks only that the stored date is present, not where the record sits in the
        // file.
        QVERIFY2(std::any_of(all.begin(), all.end(),
                             [&](const auto& e) { return e.ExpenseDate == stored.toStdString(); }),
                 qPrintable(stored));
    }
}

QTEST_MAIN(TestExpensesScreen)
#include "test_expenses_screen.moc"
