// The ledger screen driven by its controls over a small ledger: lines that keep their entry
// numbers, editing, adding and deleting by entry number, refused amounts, the period, copy
// receipts and the report through the recording printer, the archive and the sort.

#include "app/screen_table.h"
#include "backup/export_screen.h"
#include "ledger/history_edit_frame.h"
#include "ledger/history_frm.h"
#include "ledger/ledger.h"
#include "ledger/ledger_entry.h"
#include "ledger/ledger_print.h"
#include "ledger/ledger_sort_dialog.h"
#include "platform/fixed_clock.h"
#include "platform/recording_print_document.h"
#include "platform/scripted_prompter.h"
#include "screens/date_box.h"
#include "screens/keys.h"
#include "settings/passwords.h"
#include "store/data_files.h"
#include "store/numbers.h"
#include "store/record_file.h"
#include "store/records.h"
#include "store/session.h"
#include "store/settings.h"
#include "store/text.h"
#include "tests/screens/lost_characters.h"
#include "tests/screens/recording_printers.h"
#include "tests/screens/screen_driver.h"
#include "tests/unit/record_builders.h"

#include <QLabel>
#include <QListView>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <memory>

using namespace driver;

namespace {

// The clock's fixed date: it becomes the period's default end and the date given to an entry added
// without one, as in 30/06/2004 for the first entry of an empty ledger.
const rw::Date kToday{2004, 6, 30};

using rw::test::PrinterLog;

// Passes through to the shared builder with the reference defaulting to empty, so only the P1
// receipt needs to name one ("CHQ1").
rw::HistoryRecord entry(const char* code, const char* tenant, const char* date, const char* what,
                        float charged, float tax, float received, const char* ref = "")
{
    return rw::test::ledgerEntry(code, tenant, date, what, charged, tax, received, ref);
}

// Two properties, P1 let to T1 and P2 to T2, and five ledger entries in date order.
struct Ledger {
    // Writes everything into the temporary folder: settings first, then the two property and
    // tenant pairs, then, unless withEntries is false, the five entries as records 1 to 5. Running
    // balance in file order: 550 after P1's rent with 50 GST, 650, 500 after the 150 receipt, 450,
    // then 1000 after April's rent.
    explicit Ledger(bool withEntries = true)
    {
        // DayFirst makes a date such as "02/03/2004" mean 2 March, which the period and report
        // checks rely on.
        s.folder = pathOf(dir);
        s.DateFormat = rw::DateOrder::DayFirst;
        // Creates the settings record in the folder, which the next call then alters.
        rw::createSettings(s.folder);
        // The screen reads these words when it opens: "Property ID", the "GST" labels and "Choose
        // Property" all come from here.
        rw::updateSettings(s.folder, [](rw::LandlordRecord& r) {
            r.PropertyWord = "Property";
            r.TenantWord = "Tenant";
            r.TaxName = "GST";
            r.MoneySymbol = "$";
            r.DateFormat = "aus";
        });
        const char* tenants[] = {"T1", "T2"};
        // Index 0 builds P1 (Hill Cottage, T1, Ann Lee) and index 1 builds P2 (Bay Flat, T2, Bo
        // Chan).
        for (int i = 0; i < 2; ++i) {
            rw::PropertyRecord p = rw::PropertyRecord::blank();
            p.PropertyCode = i == 0 ? "P1" : "P2";
            p.PropertyName = i == 0 ? "Hill Cottage" : "Bay Flat";
            p.Address1 = i == 0 ? "4 Hill Road" : "9 Bay Street";
            p.TenantCode = tenants[i];
            rw::TypedFile<rw::PropertyRecord>(s.folder, rw::files::kProperty).append(p);
            rw::TenantRecord t;
            t.TenantCode = tenants[i];
            t.TenantName = i == 0 ? "Ann Lee" : "Bo Chan";
            t.Address1 = i == 0 ? "4 Hill Road" : "9 Bay Street";
            rw::TypedFile<rw::TenantRecord>(s.folder, rw::files::kTenant).append(t);
        }
        // Kept equal to the number of records just appended to each file.
        s.PropertyCount = 2;
        s.TenantCount = 2;
        // Appended in date order, so record numbers match date order: record 3 is the CHQ1 receipt
        // and record 4 is P2's 50 receipt.
        if (withEntries) {
            history().append(entry("P1", "T1", "01/03/2004", "Rent", 500, 50, 0));
            history().append(entry("P2", "T2", "02/03/2004", "Rent", 100, 0, 0));
            history().append(entry("P1", "T1", "10/03/2004", "Receipt", 0, 0, 150, "CHQ1"));
            history().append(entry("P2", "T2", "15/03/2004", "Receipt", 0, 0, 50));
            history().append(entry("P1", "T1", "01/04/2004", "Rent", 500, 50, 0));
        }
    }
    // Returns a fresh handle on the ledger file at each call; its record numbers start at 1, so
    // read(1) is the first entry and read(6) is one added after the five.
    rw::TypedFile<rw::HistoryRecord> history() const { return {s.folder, rw::files::kHistory}; }
    // The raw file content, taken before and after an action to show that nothing was written.
    std::string bytes() const { return fileBytes(s.folder / rw::files::kHistory); }
    // openLedger must succeed or the whole run stops with qFatal. The form is shown so that
    // visibility, focus and key checks behave as they would on screen.
    std::unique_ptr<rw::HistoryFrm> screen()
    {
        auto frm = std::make_unique<rw::HistoryFrm>(context);
        if (!frm->openLedger())
            qFatal("the ledger screen did not open");
        frm->show();
        return frm;
    }

    // Members are built in declaration order, so context, declared last, is made after every
    // member it is built from.
    QTemporaryDir dir;
    rw::Session s;
    rw::FixedClock clock{kToday, "dd/MM/yyyy"};
    rw::ScriptedPrompter prompter;
    PrinterLog printers;
    rw::ScreenContext context{s, prompter, clock, nullptr, printers.factory()};
};

// Each helper below finds widgets by object name, so a renamed control makes the lookup fail
// rather than pass silently.
QListView* list(QWidget& w) { return child<QListView>(w, "lstHistory"); }

// Selects list line `row` as a click would.
void selectRow(QWidget& w, int row)
{
    QListView* view = list(w);
    view->selectionModel()->setCurrentIndex(view->model()->index(row, 0),
                                            QItemSelectionModel::ClearAndSelect);
}

// The count includes the totals line, and the balance brought forward line when one is shown.
int rows(QWidget& w) { return list(w)->model()->rowCount(); }

// The text of column 0 of that line, as shown in the list.
QString lineText(QWidget& w, int row) { return list(w)->model()->index(row, 0).data().toString(); }

// True when the edit frame is not open for editing, which is what a totals, brought-forward or
// period line should leave.
bool covered(QWidget& w) { return child<rw::HistoryEditFrame>(w, "PropHistoryEditfrm")->covered(); }

// Chooses an item of cboProperty as the user does from its list.
void choose(QWidget& w, const QString& item)
{
    auto* combo = child<QComboBox>(w, "cboProperty");
    const int index = combo->findText(item);
    QVERIFY(index >= 0);
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

// True if any question the prompter was asked contains part, for example the quoted code "\"ZZ\"".
bool hasText(const rw::ScriptedPrompter& p, const std::string& part)
{
    const auto texts = p.texts();
    return std::any_of(texts.begin(), texts.end(),
                       [&](const std::string& t) { return t.find(part) != std::string::npos; });
}

}  // namespace

// Each slot builds its own Ledger in a new temporary folder, so no slot sees files written by
// another.
class TestLedgerScreen : public QObject {
    Q_OBJECT
private slots:
    void opensOnTheLastEntryWithTheSettingsWords();
    void emptyLedgerOpensCoveredWithAddAvailable();
    void totalsLineSelectedThenSaveOrDeleteDoesNothing();
    void aTypedAllDoesNotOpenAFilteredLineForEditing();
    void editAfterAFilterSavesTheEntryTheLineShows();
    void deletingEntryThreeOfFiveKeepsTheOthersInOrder();
    void addWritesNothingUntilSaveAndAsksAboutAnUnknownCode();
    void aNonNumericAmountIsRefusedKeepingTheText();
    void charactersTheFileCannotHoldAreNamedBeforeSaving();
    void keyboardOnlyEditAndEscape();
    void periodListsItsDatesAndRefusesEditing();
    void copyReceiptPrintsTheChosenEntryOfAFilteredList();
    void copyReceiptLeavesTheLedgerFileAsItWas();
    void cancelledPrinterPrintsNothing();
    void reportPrintsTheListedLinesAndTotals();
    void archiveAsksFirstAndOnlyItsOwnOkStartsIt();
    void viewArchiveListsTheArchiveCovered();
    void sortByTenantRewritesAndReopens();
    void exportWritesTheListedEntries();
    void ledgerGateRefusesLevelTwoWhenProtected();
    void startLedgerTakesTheShownPropertyAndExitsToTheFirstTab();
    void batchLedgerReportPrintsTheFilteredLedgerToPdf();
    void aLargeLedgerOpensWithAQuietNoteAndNoBox();
};

void TestLedgerScreen::opensOnTheLastEntryWithTheSettingsWords()
{
    Ledger l;
    auto frm = l.screen();
    // Entry 0 on the last line marks the totals line as standing for no entry.
    QCOMPARE(rows(*frm), 6);  // five entries and the totals line
    QCOMPARE(frm->listing().lines.back().entry, 0);
    // Row 4 is entry 5, so the fields show P1's April rent: 500.00 charged and zero received,
    // shown as ".00".
    QCOMPARE(list(*frm)->currentIndex().row(), 4);
    QVERIFY(!covered(*frm));
    QCOMPARE(text(*frm, "txtPropId"), QString("P1"));
    QCOMPARE(text(*frm, "txtPermCharges"), QString("500.00"));
    QCOMPARE(text(*frm, "txtReceipts"), QString(".00"));
    QCOMPARE(text(*frm, "cboProperty"), QString("All"));
    QCOMPARE(items(*frm, "cboProperty"), (QStringList{"All", "P1", "P2"}));
    QCOMPARE(child<QPushButton>(*frm, "cmdClear")->text(), QString("Enable Da&tes"));
    QVERIFY(!child<rw::DateBox>(*frm, "DateFromTxt")->isEnabled());
    QCOMPARE(text(*frm, "lblTax"), QString("GST"));
    QVERIFY(text(*frm, "Label4").contains("GST"));
    QCOMPARE(text(*frm, "Label1"), QString("Choose Property"));
    QVERIFY(QFontInfo(list(*frm)->font()).fixedPitch());
    QCOMPARE(text(*frm, "lblPropId"), QString("Property ID"));
    // The keyboard starts on the list.
    showActive(*frm);
    QTRY_VERIFY(QApplication::focusWidget());
    QCOMPARE(QApplication::focusWidget()->objectName(), QString("lstHistory"));
    // The receipt's reference shows in its description column.
    QVERIFY(lineText(*frm, 2).contains("Receipt  ..CHQ1  ......"));
    // Hidden before the settings change; the second screen, opened inside the braces, must pick up
    // the new words on opening and is destroyed at the closing brace.
    frm->hide();
    rw::updateSettings(l.s.folder, [](rw::LandlordRecord& r) {
        r.PropertyWord = "Unit";
        r.TenantWord = "Lessee";
    });
    {
        auto words = l.screen();
        QCOMPARE(text(*words, "Label1"), QString("Choose Unit"));
        QCOMPARE(text(*words, "lblPropId"), QString("Unit ID"));
        QCOMPARE(text(*words, "lblTenantId"), QString("Lessee ID"));
    }
}

void TestLedgerScreen::emptyLedgerOpensCoveredWithAddAvailable()
{
    // false leaves the ledger file without entries, so the list has no lines at all, not even a
    // totals line.
    Ledger l(false);
    auto frm = l.screen();
    QCOMPARE(rows(*frm), 0);
    QVERIFY(covered(*frm));
    QVERIFY(child<QAction>(*frm, "mnuAdd")->isEnabled());
    QVERIFY(!child<QAction>(*frm, "mnuDelete")->isEnabled());
    trigger(*frm, "mnuAdd");
    QVERIFY(!covered(*frm));
    type(*frm, "txtPropId", "P1");
    type(*frm, "txtPermCharges", "25");
    // No date was typed, so the saved entry takes the clock's date; the list then holds that entry
    // and the totals line.
    click(*frm, "cmdSave");
    QCOMPARE(l.history().count(), 1);
    QCOMPARE(l.history().read(1)->Charged, 25.0f);
    QCOMPARE(l.history().read(1)->EntryDate, std::string("30/06/2004"));
    QCOMPARE(rows(*frm), 2);
}

void TestLedgerScreen::totalsLineSelectedThenSaveOrDeleteDoesNothing()
{
    Ledger l;
    const std::string before = l.bytes();
    auto frm = l.screen();
    // Row 5 of six is the totals line, which stands for no entry.
    selectRow(*frm, 5);  // the totals line
    QVERIFY(covered(*frm));
    click(*frm, "cmdSave");
    trigger(*frm, "mnuDelete");
    trigger(*frm, "mnuEdit");
    QVERIFY(covered(*frm));
    // Save, Delete and Edit on that line ask nothing and write nothing, which the unchanged bytes
    // confirm.
    QVERIFY(l.prompter.asked.empty());  // no delete question: nothing to delete
    QCOMPARE(l.bytes(), before);
}

void TestLedgerScreen::aTypedAllDoesNotOpenAFilteredLineForEditing()
{
    Ledger l;
    const std::string before = l.bytes();
    auto frm = l.screen();
    // With P2 chosen the list holds entries 2 and 4 plus totals, and Copy Receipt is disabled
    // while filtered.
    choose(*frm, "P2");
    QCOMPARE(rows(*frm), 3);
    QCOMPARE(frm->listing().lines[0].entry, 2);
    QCOMPARE(frm->listing().lines[1].entry, 4);
    QVERIFY(!child<QPushButton>(*frm, "CopyReceiptCmd")->isEnabled());
    // "All" typed, not chosen: the list still shows P2's lines.
    type(*frm, "cboProperty", "All");
    // Typed text changes the combo's text without any activation, so the button state follows the
    // text while the lines stay P2's.
    QVERIFY(child<QPushButton>(*frm, "CopyReceiptCmd")->isEnabled());
    selectRow(*frm, 1);
    QVERIFY(covered(*frm));
    // Row 1 is P2's receipt, record 4; using row + 1 would name record 2.
    QCOMPARE(l.s.SelectedRecNo, 4);  // the line's own entry, not line index + 1
    trigger(*frm, "mnuDelete");
    QVERIFY(l.prompter.asked.empty());
    QCOMPARE(l.bytes(), before);
}

void TestLedgerScreen::editAfterAFilterSavesTheEntryTheLineShows()
{
    Ledger l;
    auto frm = l.screen();
    // Choosing P2 and then All lists all five entries again, so row 3 is record 4, P2's 50.00
    // receipt.
    choose(*frm, "P2");
    choose(*frm, "All");
    selectRow(*frm, 3);
    QVERIFY(!covered(*frm));
    QCOMPARE(text(*frm, "txtPropId"), QString("P2"));
    QCOMPARE(text(*frm, "txtReceipts"), QString("50.00"));
    type(*frm, "txtReceipts", "60");
    click(*frm, "cmdSave");
    // Only record 4 changes; records 3 and 5 keep 150 and 0, and the record count stays at five.
    QCOMPARE(l.history().count(), 5);
    QCOMPARE(l.history().read(4)->Received, 60.0f);
    QCOMPARE(l.history().read(4)->PropertyCode, std::string("P2"));
    QCOMPARE(l.history().read(3)->Received, 150.0f);
    QCOMPARE(l.history().read(5)->Received, 0.0f);
    // Running balance 550 + 100 - 150 - 60 = 440, shown after the new 60.00.
    QVERIFY(lineText(*frm, 3).endsWith("     60.00    440.00"));
}

void TestLedgerScreen::deletingEntryThreeOfFiveKeepsTheOthersInOrder()
{
    Ledger l;
    auto frm = l.screen();
    // Row 2 is record 3, the 10/03/2004 receipt.
    selectRow(*frm, 2);
    // The first answer is No, so the count stays at five; the second, Yes, deletes.
    l.prompter.script(rw::Answer::No);
    click(*frm, "cmdDelete");
    QCOMPARE(l.history().count(), 5);
    l.prompter.script(rw::Answer::Yes);
    click(*frm, "cmdDelete");
    QCOMPARE(l.prompter.asked.back().text, std::string("Delete the Highlighted line ?."));
    QCOMPARE(l.prompter.asked.back().defaultAnswer, std::optional<rw::Answer>(rw::Answer::No));
    const auto left = l.history().readAll();
    // The 10/03/2004 date is gone and the other four keep their order; the list then shows four
    // entries and totals, and the screen stays open.
    QCOMPARE(left.size(), std::size_t(4));
    const char* dates[] = {"01/03/2004", "02/03/2004", "15/03/2004", "01/04/2004"};
    for (std::size_t i = 0; i < 4; ++i)
        QCOMPARE(std::string(left[i].EntryDate), std::string(dates[i]));
    QCOMPARE(rows(*frm), 5);
    QVERIFY(frm->isVisible());
}

void TestLedgerScreen::addWritesNothingUntilSaveAndAsksAboutAnUnknownCode()
{
    Ledger l;
    const std::string before = l.bytes();
    auto frm = l.screen();
    trigger(*frm, "mnuAdd");
    QVERIFY(!covered(*frm));
    QCOMPARE(text(*frm, "txtPropId"), QString());
    // Starting Add only clears the fields; nothing reaches the file until Save.
    QCOMPARE(l.bytes(), before);
    click(*frm, "cmdCancel");
    QCOMPARE(l.bytes(), before);

    trigger(*frm, "mnuAdd");
    type(*frm, "txtPropId", "ZZ");
    type(*frm, "txtDescription", "Deposit");
    // The thousands separator is accepted: "1,250.50" is saved as 1250.5.
    type(*frm, "txtPermCharges", "1,250.50");
    l.prompter.script(rw::Answer::No);
    // "ZZ" matches no property, so Save asks first; No writes nothing and leaves the typed code in
    // place.
    click(*frm, "cmdSave");
    QVERIFY(hasText(l.prompter, "\"ZZ\""));
    QCOMPARE(l.prompter.asked.back().defaultAnswer, std::optional<rw::Answer>(rw::Answer::No));
    QCOMPARE(l.bytes(), before);
    QCOMPARE(text(*frm, "txtPropId"), QString("ZZ"));  // still there to correct
    l.prompter.script(rw::Answer::Yes);
    click(*frm, "cmdSave");
    // With Yes the entry is appended as record 6, and record 5 keeps its own date.
    QCOMPARE(l.history().count(), 6);
    const auto added = *l.history().read(6);
    QCOMPARE(std::string(added.PropertyCode), std::string("ZZ"));
    QCOMPARE(std::string(added.Description), std::string("Deposit"));
    QCOMPARE(added.Charged, 1250.5f);
    QCOMPARE(std::string(l.history().read(5)->EntryDate), std::string("01/04/2004"));
}

void TestLedgerScreen::aNonNumericAmountIsRefusedKeepingTheText()
{
    Ledger l;
    const std::string before = l.bytes();
    auto frm = l.screen();
    // The screen opened on record 5, so the refused text is typed into that entry's tax field.
    type(*frm, "txtTax", "12abc");
    click(*frm, "cmdSave");
    // Exactly one message, naming the tax word "GST" and the typed text; the entry stays open with
    // the text kept.
    QCOMPARE(l.prompter.asked.size(), std::size_t(1));
    QCOMPARE(l.prompter.asked[0].text, rw::notAnAmountMessage("GST", "12abc"));
    QCOMPARE(l.bytes(), before);
    QCOMPARE(text(*frm, "txtTax"), QString("12abc"));
    QVERIFY(!covered(*frm));
    // A Single would store another figure: refused the same way.
    type(*frm, "txtTax", "200000.01");
    click(*frm, "cmdSave");
    QCOMPARE(l.prompter.asked.back().text, rw::amountNotKeptMessage("GST", "200000.01"));
    QCOMPARE(l.bytes(), before);
    QCOMPARE(text(*frm, "txtTax"), QString("200000.01"));
    // A blank amount is 0.
    type(*frm, "txtTax", "");
    // Saving the blank tax stores 0 in record 5 and leaves its 500 charge as it was.
    click(*frm, "cmdSave");
    QCOMPARE(l.history().read(5)->TaxCharged, 0.0f);
    QCOMPARE(l.history().read(5)->Charged, 500.0f);
}

void TestLedgerScreen::charactersTheFileCannotHoldAreNamedBeforeSaving()
{
    Ledger l;
    const std::string before = l.bytes();
    auto frm = l.screen();
    // selectAll and insert replace each field's whole text with the partly storable sample.
    for (const char* name : {"txtDescription", "txtRef"}) {
        child<QLineEdit>(*frm, name)->selectAll();
        child<QLineEdit>(*frm, name)->insert(kPartlyStorable);
    }
    l.prompter.script(rw::Answer::No);
    click(*frm, "cmdSave");
    // Both fields hold characters that will be lost, yet only one question is asked, with No as
    // its default; No writes nothing.
    QCOMPARE(l.prompter.texts(), std::vector<std::string>{lostCharactersQuestion()});
    QCOMPARE(l.prompter.asked[0].defaultAnswer, std::optional(rw::Answer::No));
    QCOMPARE(l.bytes(), before);
    QVERIFY(!covered(*frm));
    QCOMPARE(text(*frm, "txtDescription"), kPartlyStorable);
    QCOMPARE(text(*frm, "txtRef"), kPartlyStorable);

    l.prompter.script(rw::Answer::Yes);
    click(*frm, "cmdSave");
    QCOMPARE(l.prompter.texts().back(), lostCharactersQuestion());
    const rw::HistoryRecord saved = *l.history().read(5);
    // After Yes each field holds the storable form, compared after trimming its padding.
    QCOMPARE(QString::fromStdString(rw::trim(saved.Description)), kStoredForIt);
    QCOMPARE(QString::fromStdString(rw::trim(saved.Reference)), kStoredForIt);
    QCOMPARE(saved.Charged, 500.0f);
}

void TestLedgerScreen::keyboardOnlyEditAndEscape()
{
    Ledger l;
    auto frm = l.screen();
    showActive(*frm);
    QListView* view = list(*frm);
    view->setFocus();
    // The list starts on row 4, so Up moves to row 3, record 4, P2's receipt.
    QTest::keyClick(view, Qt::Key_Up);
    QCOMPARE(view->currentIndex().row(), 3);
    // Return opens the current line for editing and puts focus on the first field.
    QTest::keyClick(view, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget()->objectName(), QString("txtPropId"));
    QCOMPARE(text(*frm, "txtPropId"), QString("P2"));
    // Bounded at 20 presses so a tab order that never reaches txtReceipts ends here and fails the
    // next check instead of looping.
    for (int i = 0; i < 20 && QApplication::focusWidget()->objectName() != "txtReceipts"; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QString("txtReceipts"));
    QTest::keyClicks(QApplication::focusWidget(), "x");
    // Escape while editing cancels once the typed text may go: the entry is shown as on file.
    l.prompter.script(rw::Answer::Yes);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // Exactly one question, the leave-typed one; answering Yes restores the field to the 50.00 on
    // file and keeps the screen open.
    QCOMPARE(l.prompter.texts(), std::vector<std::string>{rw::kLeaveTypedQuestion});
    QVERIFY(frm->isVisible());
    QCOMPARE(text(*frm, "txtReceipts"), QString("50.00"));
    QCOMPARE(l.history().read(4)->Received, 50.0f);
    // Typing, then Tab to Save and Space saves.
    auto* receipts = child<QLineEdit>(*frm, "txtReceipts");
    receipts->setFocus();
    receipts->selectAll();
    QTest::keyClicks(receipts, "75");
    // Tab from the receipts field must land on Save, so Space there saves 75 into record 4.
    QTest::keyClick(receipts, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QString("cmdSave"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(l.history().read(4)->Received, 75.0f);
    // Escape with nothing being edited leaves the screen.
    QTest::keyClick(frm.get(), Qt::Key_Escape);
    QVERIFY(!frm->isVisible());
}

void TestLedgerScreen::periodListsItsDatesAndRefusesEditing()
{
    Ledger l;
    auto frm = l.screen();
    // The button's text toggles between Enable and Disable, and the date boxes become usable.
    click(*frm, "cmdClear");
    QCOMPARE(child<QPushButton>(*frm, "cmdClear")->text(), QString("Disable Da&tes"));
    QCOMPARE(child<rw::DateBox>(*frm, "DateFromTxt")->date(), QDate(2004, 3, 1));  // earliest
    QCOMPARE(child<rw::DateBox>(*frm, "DateToTxt")->date(), QDate(2004, 6, 30));   // today
    child<rw::DateBox>(*frm, "DateToTxt")->setDate(QDate(2004, 3, 31));
    // The balance brought forward, then 1 March to 31 March: not the entry of 1 April.
    QCOMPARE(rows(*frm), 6);
    QCOMPARE(frm->listing().lines[4].entry, 4);
    // From 2 March the running balance starts from what P1's rent left owing.
    child<rw::DateBox>(*frm, "DateFromTxt")->setDate(QDate(2004, 3, 2));
    QCOMPARE(rows(*frm), 5);
    // Brought forward from 2 March is P1's 500 rent plus 50 GST = 550, laid out as 21 spaces, the
    // date, the label, 11 dots, 30 spaces, then the amount.
    QCOMPARE(lineText(*frm, 0), QString(21, ' ') + "02/03/2004 Balance B/Fwd.  " +
                                    QString(11, '.') + QString(30, ' ') + "    550.00");
    // The brought-forward line stands for no entry, as the totals line does.
    QCOMPARE(frm->listing().lines[0].entry, 0);
    QVERIFY(lineText(*frm, 1).endsWith("    650.00"));  // 550.00 + P2's 100.00
    QVERIFY(lineText(*frm, 3).endsWith("    450.00"));  // less 150.00 and 50.00 received
    // While a period is on, no line opens for editing, and Edit, Delete and Send to Archive are
    // all disabled.
    QVERIFY(covered(*frm));
    QVERIFY(!child<QAction>(*frm, "mnuEdit")->isEnabled());
    QVERIFY(!child<QAction>(*frm, "mnuDelete")->isEnabled());
    QVERIFY(!child<QAction>(*frm, "mnuSendToArchive")->isEnabled());
    // Add switches the period off and lists every entry; Cancel leaves the ledger as it was.
    const std::string before = l.bytes();
    // Add turns the period off, so all five entries and totals are listed again; Cancel then
    // writes nothing.
    trigger(*frm, "mnuAdd");
    QCOMPARE(child<QPushButton>(*frm, "cmdClear")->text(), QString("Enable Da&tes"));
    QCOMPARE(rows(*frm), 6);
    QVERIFY(!covered(*frm));
    click(*frm, "cmdCancel");
    QVERIFY(covered(*frm));
    QCOMPARE(l.bytes(), before);
}

void TestLedgerScreen::copyReceiptPrintsTheChosenEntryOfAFilteredList()
{
    Ledger l;
    // On file the receipt of P1 comes before the charge: when it was posted nothing was owed.
    auto all = l.history().readAll();
    // After the swap, record 1 is the 10/03 receipt, record 2 is P2's rent, and record 3 is P1's
    // 01/03 rent.
    std::swap(all[0], all[2]);
    l.history().rewriteAll(all);
    auto frm = l.screen();
    choose(*frm, "P1");
    // Copy receipt mode shows PrintCmd and hides the report's Print2Cmd until the print is done.
    trigger(*frm, "mnuPrintCopyReceipt");
    QVERIFY(child<QPushButton>(*frm, "PrintCmd")->isVisibleTo(frm.get()));
    QVERIFY(!child<QPushButton>(*frm, "Print2Cmd")->isVisibleTo(frm.get()));
    // P1 in date order, after the balance brought forward: the charge (entry 3 now) first,
    // then the receipt (entry 1).
    QCOMPARE(frm->listing().lines[0].entry, 0);
    QCOMPARE(frm->listing().lines[1].entry, 3);
    QCOMPARE(frm->listing().lines[2].entry, 1);
    // Row 2 is the receipt, record 1.
    selectRow(*frm, 2);
    QVERIFY(covered(*frm));
    click(*frm, "PrintCmd");
    QCOMPARE(l.printers.jobs.size(), std::size_t(1));
    QVERIFY(l.printers.printed("Ann Lee"));
    QVERIFY(l.printers.printed("Hill Cottage"));
    // The receipt's own figures, from the ledger in its order, not the list's date order.
    QVERIFY(l.printers.printedExactly(".00"));
    QVERIFY(l.printers.printedExactly("150.00"));
    QVERIFY(l.printers.printedExactly("-150.00"));
    QVERIFY(!l.printers.printed("550.00"));
    QVERIFY(l.printers.printedExactly("CHQ1"));
    QVERIFY(!l.printers.printed("Bo Chan"));
    // After one print the screen returns to its usual buttons.
    QVERIFY(!child<QPushButton>(*frm, "PrintCmd")->isVisibleTo(frm.get()));
    QVERIFY(child<QPushButton>(*frm, "Print2Cmd")->isVisibleTo(frm.get()));
}

void TestLedgerScreen::copyReceiptLeavesTheLedgerFileAsItWas()
{
    Ledger l;
    auto all = l.history().readAll();
    // After the swap, record 1 is the April rent and record 5 is the 01/03/2004 rent.
    std::swap(all[0], all[4]);  // out of date order on file
    l.history().rewriteAll(all);
    const std::string before = l.bytes();
    auto frm = l.screen();
    showActive(*frm);
    focus(*frm, "cboProperty");
    // Ctrl+F2 on the combo enters copy receipt mode, as the button does.
    QTest::keyClick(child<QComboBox>(*frm, "cboProperty"), Qt::Key_F2, Qt::ControlModifier);
    QVERIFY(child<QLabel>(*frm, "RePrintTxt")->isVisible());
    QCOMPARE(text(*frm, "RePrintTxt"), QString("Select line to re-Print then click Print."));
    // The totals line and the balance brought forward print nothing; nor does a charge, with
    // a word why, and another line can then be chosen.
    for (const int row : {rows(*frm) - 1, 0}) {
        selectRow(*frm, row);
        click(*frm, "PrintCmd");
        QVERIFY(l.printers.jobs.empty());
    }
    QCOMPARE(frm->listing().lines[1].entry, 5);  // the rent of 01/03/2004
    selectRow(*frm, 1);
    click(*frm, "PrintCmd");
    // A charge is refused with a message, no printer is chosen, and PrintCmd stays so another line
    // can be picked.
    QCOMPARE(l.prompter.texts().back(), std::string(rw::kOnlyReceiptsReprinted));
    QCOMPARE(l.printers.chosen, 0);
    QVERIFY(child<QPushButton>(*frm, "PrintCmd")->isVisibleTo(frm.get()));
    QCOMPARE(frm->listing().lines[3].entry, 3);  // the receipt of 10/03/2004
    selectRow(*frm, 3);
    click(*frm, "PrintCmd");
    QCOMPARE(l.printers.jobs.size(), std::size_t(1));
    // Printing the receipt leaves the out-of-order file byte for byte as it was.
    QCOMPARE(l.bytes(), before);
}

void TestLedgerScreen::cancelledPrinterPrintsNothing()
{
    Ledger l;
    // The recording printer's chooser now cancels; chosen counts how often it was opened.
    l.printers.cancel = true;
    auto frm = l.screen();
    l.prompter.script(rw::Answer::Yes);
    click(*frm, "Print2Cmd");
    // Without a period the report runs from the first entry date to the last: 01/03/2004 to
    // 01/04/2004.
    QVERIFY(hasText(l.prompter, "About to Print Report from 01/03/2004 to 01/04/2004"));
    QCOMPARE(l.printers.chosen, 1);
    QVERIFY(l.printers.jobs.empty());
    click(*frm, "CopyReceiptCmd");
    selectRow(*frm, 3);  // the receipt of 10/03/2004, after the balance brought forward
    // The second chooser opening is also cancelled, so no job is recorded.
    click(*frm, "PrintCmd");
    QCOMPARE(l.printers.chosen, 2);
    QVERIFY(l.printers.jobs.empty());
    // The printing state is reset: the screen is back to its usual buttons.
    QVERIFY(!child<QPushButton>(*frm, "PrintCmd")->isVisibleTo(frm.get()));
    QVERIFY(child<QPushButton>(*frm, "Print2Cmd")->isVisibleTo(frm.get()));
}

void TestLedgerScreen::reportPrintsTheListedLinesAndTotals()
{
    Ledger l;
    auto frm = l.screen();
    choose(*frm, "P2");
    // The first answer, No, prints nothing; Yes prints one job.
    l.prompter.script(rw::Answer::No);
    click(*frm, "Print2Cmd");
    QVERIFY(l.printers.jobs.empty());
    l.prompter.script(rw::Answer::Yes);
    click(*frm, "Print2Cmd");
    QCOMPARE(l.printers.jobs.size(), std::size_t(1));
    // No period: the first and last dates of P2's entries, not the earliest entry to today.
    QVERIFY(l.printers.printed("      Report Dates:   02/03/2004 to 15/03/2004"));
    QVERIFY(l.printers.printed(lineText(*frm, 0).toStdString()));
    QVERIFY(l.printers.printed(lineText(*frm, 1).toStdString()));
    QVERIFY(!l.printers.printed("Hill"));
    QVERIFY(!l.printers.printed("P1 "));
    QVERIFY(l.printers.printed(lineText(*frm, 2).toStdString()));  // totals
}

void TestLedgerScreen::archiveAsksFirstAndOnlyItsOwnOkStartsIt()
{
    Ledger l;
    const std::string before = l.bytes();
    auto frm = l.screen();
    trigger(*frm, "mnuSendToArchive");
    // Archive mode swaps cmdOk for Command1 and locks the period button and the property choice.
    QVERIFY(child<QPushButton>(*frm, "Command1")->isVisibleTo(frm.get()));
    QVERIFY(!child<QPushButton>(*frm, "cmdOk")->isVisibleTo(frm.get()));
    QVERIFY(!child<QPushButton>(*frm, "cmdClear")->isEnabled());
    QVERIFY(!child<QComboBox>(*frm, "cboProperty")->isEnabled());
    // Row 2 is record 3, so the question covers entries 1 to 3, with No as its default.
    selectRow(*frm, 2);
    l.prompter.script(rw::Answer::No);
    click(*frm, "Command1");
    QCOMPARE(l.prompter.asked.back().text, std::string("Archive entries 1 to 3?"));
    QCOMPARE(l.prompter.asked.back().defaultAnswer, std::optional<rw::Answer>(rw::Answer::No));
    QCOMPARE(l.bytes(), before);
    // The totals line stands for no entry: nothing to archive up to.
    selectRow(*frm, 5);
    click(*frm, "Command1");
    QCOMPARE(l.bytes(), before);
    selectRow(*frm, 2);
    l.prompter.script(rw::Answer::Yes);
    click(*frm, "Command1");
    // Yes moves records 1 to 3 to the archive file.
    QCOMPARE(rw::TypedFile<rw::HistoryRecord>(l.s.folder, rw::files::kHistoryOld).count(), 3);
    const auto ledger = l.history().readAll();
    QCOMPARE(ledger.size(), std::size_t(4));  // P1 and P2 brought forward, entries 4 and 5
    QCOMPARE(std::string(ledger[0].Description), std::string("Prev. Balance B/Fwd."));
    // P1 brought forward 500 + 50 - 150 = 400; P2 brought forward its 100 rent. The list shows
    // these, records 4 and 5, and totals, and the usual buttons return.
    QCOMPARE(ledger[0].Charged, 400.0f);
    QCOMPARE(ledger[1].Charged, 100.0f);
    QVERIFY(child<QPushButton>(*frm, "cmdOk")->isVisibleTo(frm.get()));
    QVERIFY(!child<QPushButton>(*frm, "Command1")->isVisibleTo(frm.get()));
    QVERIFY(child<QPushButton>(*frm, "cmdClear")->isEnabled());
    QCOMPARE(rows(*frm), 5);
    // A balance brought forward is never opened for editing.
    selectRow(*frm, 0);
    QVERIFY(covered(*frm));
}

void TestLedgerScreen::viewArchiveListsTheArchiveCovered()
{
    Ledger l;
    rw::TypedFile<rw::HistoryRecord> old(l.s.folder, rw::files::kHistoryOld);
    // Two archived P1 entries; the list shows them plus totals.
    old.append(entry("P1", "T1", "01/01/2003", "Rent", 300, 0, 0));
    old.append(entry("P1", "T1", "05/01/2003", "Receipt", 0, 0, 300));
    auto frm = l.screen();
    trigger(*frm, "mnuViewArchive");
    QCOMPARE(rows(*frm), 3);
    QVERIFY(lineText(*frm, 0).startsWith(
        "      P1       T1  01/01/2003 Rent  ..."));  // the archive's property column
    selectRow(*frm, 1);
    QVERIFY(covered(*frm));
    QVERIFY(!child<QComboBox>(*frm, "cboProperty")->isEnabled());
    // In the archive view nothing can be deleted or archived: Delete changes neither file.
    QVERIFY(!child<QAction>(*frm, "mnuDelete")->isEnabled());
    QVERIFY(!child<QAction>(*frm, "mnuSendToArchive")->isEnabled());
    trigger(*frm, "mnuDelete");
    QCOMPARE(l.history().count(), 5);
    QCOMPARE(old.count(), 2);
}

void TestLedgerScreen::sortByTenantRewritesAndReopens()
{
    Ledger l;
    auto all = l.history().readAll();
    // Record 1's tenant becomes T9, so sorting by tenant must move it to the end.
    all[0].TenantCode = "T9";
    l.history().rewriteAll(all);
    auto frm = l.screen();
    whenShown<rw::LedgerSortDialog>([](rw::LedgerSortDialog& d) {
        QCOMPARE(d.windowTitle(), QString("Sort"));
        // Option3 is the choice that sorts by tenant; OK sorts, rewrites the file, and ends the
        // screen with kReopen.
        click(d, "Option3");
        click(d, "OkCmd");
    });
    trigger(*frm, "mnuSort");
    QCOMPARE(frm->result(), rw::HistoryFrm::kReopen);
    const auto sorted = l.history().readAll();
    QCOMPARE(sorted.size(), std::size_t(5));
    // T1 for records 3 and 5, T2 for 2 and 4, then T9.
    const char* tenants[] = {"T1", "T1", "T2", "T2", "T9"};
    for (std::size_t i = 0; i < 5; ++i)
        QCOMPARE(std::string(sorted[i].TenantCode), std::string(tenants[i]));
}

void TestLedgerScreen::exportWritesTheListedEntries()
{
    Ledger l;
    auto frm = l.screen();
    choose(*frm, "P2");
    whenShown<rw::ExportScreen>([](rw::ExportScreen& d) {
        // The export screen opens with Option1_2 already checked; after the export, reject closes
        // it.
        QVERIFY(child<QRadioButton>(d, "Option1_2")->isChecked());
        click(d, "cmdExport");
        d.reject();
    });
    trigger(*frm, "mnuExport");
    QCOMPARE(l.s.ExportKind, std::string("HistoryDat"));
    // Only the listed P2 entries reach History.csv, so no quoted "P1" appears.
    const std::string csv = fileBytes(l.s.folder / "History.csv");
    QVERIFY(csv.find("\"15/03/2004\"") != std::string::npos);
    QVERIFY(csv.find("\"P1\"") == std::string::npos);  // only the listed property's entries
}

void TestLedgerScreen::startLedgerTakesTheShownPropertyAndExitsToTheFirstTab()
{
    Ledger l;
    // The ledger opens for the second property.
    l.s.CurrentPropertyNo = 2;
    int firstTab = 0;
    // Counts calls, so closing the ledger must move to the first tab exactly once.
    l.context.showFirstTab = [&firstTab] { ++firstTab; };
    whenShown<rw::HistoryFrm>([&l](rw::HistoryFrm& frm) {
        QCOMPARE(l.s.SelectedRecNo, 5);  // the last line's entry once the list is filled
        click(frm, "cmdExit");
    });
    // Returns once the handler's cmdExit closes the screen; no modal window may be left open.
    rw::startLedger(l.context);
    QCOMPARE(firstTab, 1);
    QVERIFY(!QApplication::activeModalWidget());
}

void TestLedgerScreen::ledgerGateRefusesLevelTwoWhenProtected()
{
    Ledger l;
    // The ledger is protected, and only the level 2 password has been given.
    rw::updateSettings(l.s.folder, [](rw::LandlordRecord& r) { r.ProtectLedger = -1; });
    l.s.PasswordOn = true;
    l.s.Level2PasswordGiven = true;
    // Refused, with the password message; with the admin password given too, the gate opens.
    QVERIFY(!rw::ledgerGate(l.context));
    QCOMPARE(l.prompter.texts().back(), std::string(rw::kPassWordMessage));
    l.s.AdminPasswordGiven = true;
    QVERIFY(rw::ledgerGate(l.context));
}

namespace {

// exitCode stays -1 unless the process reports one; err holds its standard error.
struct BatchRun {
    int exitCode = -1;
    QString err;
};

// Runs the batch program's ledger-report command in the fixture folder. Input is written and the
// channel closed so a password read sees the end, and the wait is bounded at 60 seconds.
BatchRun batch(const QTemporaryDir& dir, const QStringList& args, const QByteArray& input = {})
{
    QProcess p;
    p.setWorkingDirectory(dir.path());
    p.start(RW_BATCH_EXE, QStringList{"ledger-report"} + args);
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
}

// pdftotext with -layout keeps columns, and "-" sends the text to standard output.
QString pdfText(const QString& pdf)
{
    QProcess text;
    text.start("pdftotext", {"-layout", pdf, "-"});
    text.waitForFinished(30000);
    return QString::fromUtf8(text.readAllStandardOutput());
}

}  // namespace

void TestLedgerScreen::batchLedgerReportPrintsTheFilteredLedgerToPdf()
{
    Ledger l;
    rw::updateSettings(l.s.folder, [](rw::LandlordRecord& r) {
        // The heading is the text the report's first page must show.
        r.DataVersion = "5.3";
        r.HeadingLine1 = "Harbour Lettings";
    });
    const QString pdf = l.dir.filePath("ledger.pdf");
    const BatchRun run = batch(
        l.dir, {"--pdf", pdf, "--property", "P2", "--from", "1/03/2004", "--to", "14/03/2004"});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    const QString page = pdfText(pdf);
    QVERIFY2(page.contains("Harbour Lettings") && page.contains("Ledger") &&
                 page.contains("Report Dates:") && page.contains("/03/2004 to 14/03/2004"),
             qPrintable(page));
    QVERIFY(page.contains("02/03/2004"));
    // The 15/03/2004 receipt falls after 14 March, so it is left out.
    QVERIFY(!page.contains("15/03/2004"));  // after the period
    QVERIFY(!page.contains("P1 "));         // another property
    QVERIFY(page.contains("......."));
    // Without a period every entry of the property, and the report's dates still shown.
    QCOMPARE(batch(l.dir, {"--pdf", pdf, "--property", "P2"}).exitCode, 0);
    QVERIFY(pdfText(pdf).contains("15/03/2004"));
    QVERIFY2(pdfText(pdf).contains("/03/2004 to 15/03/2004"), qPrintable(pdfText(pdf)));

    // Exit code 2 is expected both when --pdf is missing and when the date is impossible (month
    // 31).
    QCOMPARE(batch(l.dir, {"--property", "P2"}).exitCode, 2);
    QCOMPARE(batch(l.dir, {"--pdf", pdf, "--from", "31/31/2004"}).exitCode, 2);
    rw::updateSettings(l.s.folder, [](rw::LandlordRecord& r) {
        rw::setPasswords(r, "boss", "clerk");
        r.PasswordOn = -1;
    });
    // Once passwords are on, the clerk password gives exit 1 and the boss password exit 0.
    QCOMPARE(batch(l.dir, {"--pdf", pdf}, "clerk\n").exitCode, 1);
    QCOMPARE(batch(l.dir, {"--pdf", pdf}, "boss\n").exitCode, 0);
}

void TestLedgerScreen::aLargeLedgerOpensWithAQuietNoteAndNoBox()
{
    // 5500 entries keep the note hidden and 5501 shows it: the boundary checked from both sides.
    for (const int count : {5500, 5501}) {
        Ledger l;
        auto all = l.history().readAll();
        // Padded with 10.00 P1 rents dated 01/05/2004 after the five fixture entries.
        while (all.size() < static_cast<std::size_t>(count))
            all.push_back(entry("P1", "T1", "01/05/2004", "Rent", 10, 0, 0));
        l.history().rewriteAll(all);
        l.prompter.script(rw::Answer::Cancel);  // a box that opens is counted, not thrown
        auto frm = l.screen();
        // No box was asked on opening either size; the note is a label, not a question.
        QVERIFY(l.prompter.asked.empty());
        auto* note = child<QLabel>(*frm, "lblLargeLedger");
        QCOMPARE(note->isVisible(), count > 5500);
        QCOMPARE(note->text(), QString::fromStdString(std::string(rw::kLargeLedgerNote)));
        // Choosing a copy receipt and the sort window ask nothing either.
        click(*frm, "CopyReceiptCmd");
        QVERIFY(child<QLabel>(*frm, "RePrintTxt")->isVisible());
        whenShown<rw::LedgerSortDialog>([](rw::LedgerSortDialog& d) {
            QTest::qWait(20);
            d.reject();
        });
        trigger(*frm, "mnuSort");
        QVERIFY(l.prompter.asked.empty());
    }
}

// QTEST_MAIN builds the application and runs every private slot; the moc include is needed because
// the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestLedgerScreen)
#include "test_ledger.moc"
