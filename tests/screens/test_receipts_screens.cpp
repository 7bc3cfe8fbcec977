// The "Receipts" screen driven by its controls over a small data folder: what it offers,
// posting with and without a late fee, the remembered switches, printing and the preview.

#include "app/screen_table.h"
#include "platform/fixed_clock.h"
#include "platform/recording_print_document.h"
#include "platform/scripted_prompter.h"
#include "receipts/receipt_preview_frame.h"
#include "receipts/receipts_entry.h"
#include "receipts/receipts_frm.h"
#include "store/data_files.h"
#include "store/numbers.h"
#include "store/record_file.h"
#include "store/records.h"
#include "store/session.h"
#include "store/settings.h"
#include "store/text.h"
#include "tests/screens/recording_printers.h"
#include "tests/screens/screen_driver.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace driver;

namespace {

// The clock of every Folder is fixed at this day, so each receipt's EntryDate and every "days
// late" figure the screen works out is the same on every run.
const rw::Date kToday{2026, 3, 12};

// Keeps every job printed; `cancel` makes the printer dialog answer Cancel.
using rw::test::PrinterLog;

// Two properties listed out of order: B2 (no tenant) before A1 (tenant TA, 550.00 owed,
// a late fee of 10.00 for every 7 days late).
struct Folder {
    // Builds a data folder in a temporary directory. The session and the settings file are both
    // set, because the screen reads some switches from the session (PostToLedger, DateFormat) and
    // others from the saved LandlordRecord (AlwaysPrintReceipts, PropertyWord, headings). B2 is
    // appended before A1 so that the screen's own ordering of codes can be checked.
    Folder()
    {
        s.folder = dir.path().toStdString();
        s.DateFormat = rw::DateOrder::DayFirst;
        s.PostToLedger = true;
        rw::createSettings(s.folder);
        rw::updateSettings(s.folder, [](rw::LandlordRecord& r) {
            r.PropertyWord = "Flat";
            r.MoneySymbol = "$";
            r.HeadingLine1 = "Acme Lettings";
            r.HeadingLine2 = "1 High Street";
            r.AlwaysPrintReceipts = "no";
            r.DateFormat = "aus";
        });
        // B2 keeps the blank record's fields apart from its code and name, so it has no tenant, no
        // late fee and no ledger entries.
        rw::PropertyRecord b = rw::PropertyRecord::blank();
        b.PropertyCode = "B2";
        b.PropertyName = "Flat B";
        properties().append(b);
        rw::PropertyRecord a = rw::PropertyRecord::blank();
        a.PropertyCode = "A1";
        a.PropertyName = "Flat A";
        a.TenantCode = "TA";
        a.LateFeeYesNo = "yes";
        a.LateFeeOn = -1;
        a.LateFeeEvery = "7";
        a.LateFeeAmount = "10.00";
        properties().append(a);
        rw::TenantRecord t;
        t.TenantCode = "TA";
        t.TenantName = "Jo Bloggs";
        t.Address1 = "2 Low Road";
        rw::TypedFile<rw::TenantRecord>(s.folder, rw::files::kTenant).append(t);
        // A1's only ledger entry: 500 charged plus 50 tax, which is the 550.00 balance the screen
        // offers.
        rw::HistoryRecord h;
        h.PropertyCode = "A1";
        h.EntryDate = "01/03/2026";
        h.Description = "Rent";
        h.Charged = 500;
        h.TaxCharged = 50;
        history().append(h);
        // The session counts match what was just appended: two properties and one tenant.
        s.PropertyCount = 2;
        s.TenantCount = 1;
    }
    // Each call opens the file again, so what a test reads is what the screen has written, not a
    // copy made earlier.
    rw::TypedFile<rw::PropertyRecord> properties() const
    {
        return {s.folder, rw::files::kProperty};
    }
    rw::TypedFile<rw::HistoryRecord> history() const { return {s.folder, rw::files::kHistory}; }
    // Every screen built here shares this Folder's session, prompter, clock and printer log. A
    // second screen therefore sees the switches the first one saved, and a test can read every
    // prompt and every print job afterwards.
    std::unique_ptr<rw::ReceiptsFrm> screen()
    {
        return std::make_unique<rw::ReceiptsFrm>(s, prompter, clock, printers.factory());
    }
    // Reloaded from disk on each call, so it shows what the screen saved rather than what the
    // constructor wrote.
    rw::LandlordRecord settings() const { return rw::loadSettings(s.folder); }

    QTemporaryDir dir;
    rw::Session s;
    rw::FixedClock clock{kToday};
    rw::ScriptedPrompter prompter;
    PrinterLog printers;
};

// Sets the picker's "date" property directly, not by typing, so the screen reacts as to a chosen
// date without going through the typed-text checks.
void setDate(QObject& screen, int year, int month, int day)
{
    child<QWidget>(screen, "DTPicker1")->setProperty("date", QDate(year, month, day));
}

}  // namespace

// Each slot builds its own Folder, so no test depends on the files or switches left by another.
class TestReceiptsScreens : public QObject {
    Q_OBJECT
private slots:
    void opensOnTheFirstCodeWithItsBalanceOffered();
    void typingRedrawsWithoutReadingTheLedgerAgain();
    void partPaymentWithLateFeePostsBothAndPrintsTheNewBalance();
    void postingUntickedLeavesTheLedgerAndIsRemembered();
    void printerCancelledAfterPostingKeepsThePosting();
    void refusedPostingPrintsNothing();
    void receiptThePrinterWillNotTakeIsNotPosted();
    void fixedDayFeeFollowsTheReceiptDate();
    void fixedDayFeeIsOfferedWithTheBalanceOnceAMonth();
    void postingClearsTheEntryAndAsksBeforeTheSameReceiptAgain();
    void aWholeDateTypedIsTakenAsTyped_data();
    void aWholeDateTypedIsTakenAsTyped();
    void previewShowsTheReceiptAsItPrints();
    void toolbarEntryNeedsPropertiesAndThePassword();
};

void TestReceiptsScreens::opensOnTheFirstCodeWithItsBalanceOffered()
{
    Folder f;
    auto screen = f.screen();
    // A1 is listed first although B2 was appended first, and the screen opens on that first code.
    QCOMPARE(items(*screen, "cboProperty"), QStringList({"A1", "B2"}));
    QVERIFY(!child<QComboBox>(*screen, "cboProperty")->isEditable());
    QCOMPARE(text(*screen, "Label1"), QString("Select Flat"));
    QCOMPARE(text(*screen, "LandlordNameLbl"), QString("Acme Lettings"));
    QCOMPARE(text(*screen, "cboProperty"), QString("A1"));
    QCOMPARE(text(*screen, "Label6"), QString("Jo Bloggs"));
    QCOMPARE(text(*screen, "Label3"), QString("Flat A"));
    QCOMPARE(text(*screen, "AccntBalTxt"), QString("550.00"));
    QCOMPARE(text(*screen, "RecAmountTxt"), QString("550.00"));
    QCOMPARE(text(*screen, "Label8"), QString("$"));
    QCOMPARE(text(*screen, "txtPropertyCode"), QString("A1"));
    // PrintChk follows the saved AlwaysPrintReceipts "no", and PostChk follows the session's
    // PostToLedger.
    QVERIFY(!child<QCheckBox>(*screen, "PrintChk")->isChecked());
    QVERIFY(child<QCheckBox>(*screen, "PostChk")->isChecked());
    QCOMPARE(child<QCheckBox>(*screen, "PostChk")->text(), QString("Update Ledger on \"Ok\""));
    // The screen must be shown before isVisible can report true for the late-fee box.
    screen->show();
    QVERIFY(child<QGroupBox>(*screen, "LateFeeFrm")->isVisible());
    QCOMPARE(text(*screen, "DaysLateLbl"), QString("Days Late ?"));

    // A property without a tenant or a balance: nothing offered, no late fee.
    child<QComboBox>(*screen, "cboProperty")->setCurrentIndex(1);
    QCOMPARE(text(*screen, "Label6"), QString());
    // A zero balance is written without a leading zero, and no amount is offered for it.
    QCOMPARE(text(*screen, "AccntBalTxt"), QString(".00"));
    QCOMPARE(text(*screen, "RecAmountTxt"), QString());
    QVERIFY(!child<QGroupBox>(*screen, "LateFeeFrm")->isVisible());
    QVERIFY(f.prompter.asked.empty());
}

void TestReceiptsScreens::typingRedrawsWithoutReadingTheLedgerAgain()
{
    Folder f;
    auto screen = f.screen();
    // An entry written behind the screen's back shows only once the property is chosen again.
    rw::HistoryRecord h;
    h.PropertyCode = "A1";
    h.Description = "Rent";
    h.Charged = 100;
    f.history().append(h);
    // The entry appended above adds 100 charged, but neither typing nor a date change reloads the
    // ledger, so 550.00 is still shown.
    type(*screen, "RecAmountTxt", "12");
    setDate(*screen, 2026, 3, 1);
    QCOMPARE(text(*screen, "AccntBalTxt"), QString("550.00"));
    QCOMPARE(text(*screen, "RecAmountTxt"), QString("12"));  // a typed amount stays
    // Moving away and back reloads the ledger: 550 + 100 = 650.00, and that sum replaces the typed
    // 12.
    child<QComboBox>(*screen, "cboProperty")->setCurrentIndex(1);
    child<QComboBox>(*screen, "cboProperty")->setCurrentIndex(0);
    QCOMPARE(text(*screen, "AccntBalTxt"), QString("650.00"));
    QCOMPARE(text(*screen, "RecAmountTxt"), QString("650.00"));
}

void TestReceiptsScreens::partPaymentWithLateFeePostsBothAndPrintsTheNewBalance()
{
    Folder f;
    auto screen = f.screen();
    screen->show();
    child<QCheckBox>(*screen, "PrintChk")->setChecked(true);
    type(*screen, "RecAmountTxt", "200");
    // 29 characters are typed, but the field keeps only the first 16.
    type(*screen, "txtReference", "CHQ 0001234567890123456789012");        // 29 characters
    QCOMPARE(text(*screen, "txtReference"), QString("CHQ 000123456789"));  // what is kept
    type(*screen, "PaidToTxt", "31/03/2026");
    // 15 days late with a fee for every 7 days gives 2 whole periods, 2 × 10.00 = 20.00. With the
    // 10 % tax that is 2.00 more, so the label shows 22.00.
    type(*screen, "DaysLateTxt", "15");
    type(*screen, "TaxTxt", "10");
    QCOMPARE(text(*screen, "Label2"), QString("22.00"));
    type(*screen, "DaysLateTxt", "15");
    // Typing the days again leaves the same fee, but the label now shows it without decimals.
    QCOMPARE(text(*screen, "Label2"), QString("22"));
    clickEnabled(*screen, "cmdProcess");

    // The ledger is read in write order: the original rent, then the late fee, then the receipt.
    // So the fee is written before the receipt.
    const auto ledger = f.history().readAll();
    QCOMPARE(ledger.size(), std::size_t(3));
    QCOMPARE(rw::trim(ledger[1].Description), std::string("Late Fee"));
    QCOMPARE(ledger[1].Charged, 20.0f);
    QCOMPARE(ledger[1].TaxCharged, 2.0f);
    QCOMPARE(rw::trim(ledger[2].Description), std::string("Receipt"));
    QCOMPARE(ledger[2].Received, 200.0f);
    QCOMPARE(rw::trim(ledger[2].Reference), std::string("CHQ 000123456789"));
    // The receipt is dated with the clock's day, not with the "paid to" date that was typed.
    QCOMPARE(rw::trim(ledger[2].EntryDate), std::string("12/03/2026"));
    QCOMPARE(rw::trim(ledger[2].TenantCode), std::string("TA"));
    // 550 + 22 - 200 = 372.00, which is also the balance printed on the receipt.
    QCOMPARE(text(*screen, "AccntBalTxt"), QString("372.00"));

    QCOMPARE(f.printers.chosen, 1);
    QVERIFY(f.printers.printedExactly("200.00"));
    QVERIFY(f.printers.printedExactly("372.00"));
    QVERIFY(f.printers.printedExactly("Jo Bloggs"));
    QVERIFY(f.printers.printedExactly("Paid upto "));
    QVERIFY(f.printers.printedExactly("CHQ 000123456789"));
    QVERIFY(!child<QGroupBox>(*screen, "LateFeeFrm")->isVisible());
    // Ticking print and posting the receipt saves both switches as "yes".
    QCOMPARE(rw::trim(f.settings().AlwaysPrintReceipts), std::string("yes"));
    QCOMPARE(rw::trim(f.settings().PostReceiptsNow), std::string("yes"));
    QVERIFY(f.prompter.asked.empty());
}

void TestReceiptsScreens::postingUntickedLeavesTheLedgerAndIsRemembered()
{
    Folder f;
    {
        auto screen = f.screen();
        screen->show();
        child<QCheckBox>(*screen, "PrintChk")->setChecked(true);
        click(*screen, "PostChk");
        QVERIFY(!child<QCheckBox>(*screen, "PostChk")->isChecked());
        type(*screen, "RecAmountTxt", "200");
        // Typing does not tick posting again.
        QVERIFY(!child<QCheckBox>(*screen, "PostChk")->isChecked());
        clickEnabled(*screen, "cmdProcess");
        // Printed without posting: the balance before the receipt.
        QVERIFY(f.printers.printedExactly("200.00"));
        // The balance printed without posting is still 550.00, the amount owed before this
        // receipt.
        QVERIFY(f.printers.printedExactly("550.00"));
    }
    // Only the original rent entry remains, so nothing was posted.
    QCOMPARE(f.history().count(), 1);
    QCOMPARE(rw::trim(f.settings().PostReceiptsNow), std::string("no"));
    // The session flag is cleared as well as the saved setting.
    QVERIFY(!f.s.PostToLedger);
    auto again = f.screen();
    QVERIFY(!child<QCheckBox>(*again, "PostChk")->isChecked());
    QVERIFY(child<QCheckBox>(*again, "PrintChk")->isChecked());
}

void TestReceiptsScreens::printerCancelledAfterPostingKeepsThePosting()
{
    Folder f;
    f.printers.cancel = true;
    auto screen = f.screen();
    child<QCheckBox>(*screen, "PrintChk")->setChecked(true);
    clickEnabled(*screen, "cmdProcess");
    QCOMPARE(f.printers.chosen, 1);
    QVERIFY(f.printers.jobs.empty());
    QCOMPARE(f.history().count(), 2);
    QCOMPARE(text(*screen, "AccntBalTxt"), QString(".00"));
}

void TestReceiptsScreens::refusedPostingPrintsNothing()
{
    Folder f;
    auto screen = f.screen();
    child<QCheckBox>(*screen, "PrintChk")->setChecked(true);
    // A date the screen refuses: the prompt text is checked, and the later count checks show that
    // nothing was posted or printed.
    setDate(*screen, 1999, 12, 31);
    clickEnabled(*screen, "cmdProcess");
    QCOMPARE(f.prompter.texts(),
             std::vector<std::string>{"Error #  0. Possibly illegal Date format."});
    setDate(*screen, 2026, 3, 12);
    // Text that is not a number is refused with kAmountRefused, and the typed text is left in
    // place.
    type(*screen, "RecAmountTxt", "abc");
    clickEnabled(*screen, "cmdProcess");
    QCOMPARE(f.prompter.texts().back(), std::string(rw::kAmountRefused));
    QCOMPARE(text(*screen, "RecAmountTxt"), QString("abc"));  // what was typed stays
    // A number the screen will not keep is refused with the message built by amountNotKeptMessage,
    // and the text is kept as typed.
    type(*screen, "RecAmountTxt", "200000.01");
    clickEnabled(*screen, "cmdProcess");
    QCOMPARE(f.prompter.texts().back(), rw::amountNotKeptMessage("Amount", "200000.01"));
    QCOMPARE(text(*screen, "RecAmountTxt"), QString("200000.01"));
    // None of the three attempts posted anything or chose a printer.
    QCOMPARE(f.history().count(), 1);
    QCOMPARE(f.printers.chosen, 0);
}

// Printed before it is posted: an output that fails (a PDF on a full disk) posts nothing, says
// so, and keeps what was typed; once the output takes it, it is printed and posted.
void TestReceiptsScreens::receiptThePrinterWillNotTakeIsNotPosted()
{
    Folder f;
    const std::string reason = "the PDF file \"r.pdf\" could not be written: No space left";
    // The printer log makes each job fail when it closes, giving this reason, until failClosing is
    // reset.
    f.printers.failClosing = reason;
    auto screen = f.screen();
    screen->show();
    child<QCheckBox>(*screen, "PrintChk")->setChecked(true);
    type(*screen, "RecAmountTxt", "200");
    type(*screen, "txtReference", "CHQ 9");
    clickEnabled(*screen, "cmdProcess");
    QCOMPARE(f.history().count(), 1);
    // One job was made, but because it failed on closing, the history still holds just the rent
    // entry.
    QCOMPARE(f.printers.jobs.size(), std::size_t(1));
    QCOMPARE(f.prompter.texts().back(),
             "The receipt could not be printed: " + reason + "; nothing was posted");
    QCOMPARE(text(*screen, "RecAmountTxt"), QString("200"));
    QCOMPARE(text(*screen, "txtReference"), QString("CHQ 9"));

    // The amount and reference kept from the failed attempt are posted unchanged: 550 - 200 =
    // 350.00, and the printed receipt carries that new balance.
    f.printers.failClosing.reset();
    clickEnabled(*screen, "cmdProcess");
    QCOMPARE(f.history().count(), 2);
    QCOMPARE(f.printers.jobs.size(), std::size_t(2));
    QCOMPARE(text(*screen, "AccntBalTxt"), QString("350.00"));
    const auto printed = f.printers.jobs.back()->texts();
    QVERIFY(std::any_of(printed.begin(), printed.end(),
                        [](const rw::PrintItem& t) { return t.text == "350.00"; }));
}

void TestReceiptsScreens::fixedDayFeeFollowsTheReceiptDate()
{
    Folder f;
    // read(2) reaches A1, the property the screen opens on, as the fixed-day label below shows.
    // Clearing LateFeeEvery and setting LateFeeDay turns its fee into one fixed amount charged
    // after a day of the month.
    auto p = *f.properties().read(2);
    p.LateFeeEvery = "";
    p.LateFeeDay = "10th.";
    p.LateFeeAmount = "25";
    f.properties().write(2, p);
    auto screen = f.screen();
    screen->show();
    // With a fixed day, the days-late entry is hidden and the fee is shown whole as 25.00.
    QCOMPARE(text(*screen, "DaysLateLbl"), QString("Payment Past Due Date"));
    QCOMPARE(text(*screen, "Label2"), QString("25.00"));
    QVERIFY(!child<QLineEdit>(*screen, "DaysLateTxt")->isVisible());

    // A payment of the 5th entered today carries no fee.
    setDate(*screen, 2026, 3, 5);
    QCOMPARE(text(*screen, "DaysLateLbl"), QString());
    QCOMPARE(text(*screen, "Label2"), QString("0"));
    QVERIFY(!child<QLineEdit>(*screen, "TaxTxt")->isVisible());
    type(*screen, "RecAmountTxt", "100");
    clickEnabled(*screen, "cmdProcess");
    const auto ledger = f.history().readAll();
    // With no fee, only the receipt is added after the rent.
    QCOMPARE(ledger.size(), std::size_t(2));
    QCOMPARE(rw::trim(ledger[1].Description), std::string("Receipt"));
    // Written with the system's pattern, d/MM/yyyy, in the data's order.
    QCOMPARE(rw::trim(ledger[1].EntryDate), std::string("5/03/2026"));
}

void TestReceiptsScreens::fixedDayFeeIsOfferedWithTheBalanceOnceAMonth()
{
    Folder f;
    auto p = *f.properties().read(2);
    p.LateFeeEvery = "";
    p.LateFeeDay = "10th.";
    p.LateFeeAmount = "25";
    f.properties().write(2, p);
    auto screen = f.screen();
    screen->show();
    // Due on the 10th, paid on the 12th: the fee is offered with the 550.00 owed.
    QCOMPARE(text(*screen, "Label2"), QString("25.00"));
    QCOMPARE(text(*screen, "Label4"), QString("Late Fee will be Charged."));
    QCOMPARE(text(*screen, "RecAmountTxt"), QString("575.00"));
    // The offer follows the receipt's date until an amount is typed.
    setDate(*screen, 2026, 3, 10);
    QCOMPARE(text(*screen, "RecAmountTxt"), QString("550.00"));
    setDate(*screen, 2026, 3, 12);
    QCOMPARE(text(*screen, "RecAmountTxt"), QString("575.00"));

    // Typing 300 replaces the 575.00 offer. The fee is posted, then the receipt, so the balance
    // becomes 575 - 300 = 275.00.
    type(*screen, "RecAmountTxt", "300");
    clickEnabled(*screen, "cmdProcess");
    QCOMPARE(f.history().count(), 3);  // the fee and the receipt
    QCOMPARE(text(*screen, "AccntBalTxt"), QString("275.00"));
    // The fee is charged: what is left is offered, and a second late receipt of the month
    // carries no fee.
    QCOMPARE(text(*screen, "RecAmountTxt"), QString("275.00"));
    setDate(*screen, 2026, 3, 20);
    // The 25.00 fee posted for March means a later March date offers no fee.
    QCOMPARE(text(*screen, "DaysLateLbl"), QString("Late Fee already charged this month"));
    QCOMPARE(text(*screen, "Label2"), QString("0"));
    QCOMPARE(text(*screen, "Label4"), QString());  // nothing will be charged
    QCOMPARE(text(*screen, "RecAmountTxt"), QString("275.00"));
    // A receipt of April is April's fee.
    setDate(*screen, 2026, 4, 12);
    QCOMPARE(text(*screen, "Label2"), QString("25.00"));
    QCOMPARE(text(*screen, "RecAmountTxt"), QString("300.00"));
    // Moving back to March before posting makes the offer follow the date again, back to 275.00.
    // That is why the last receipt is 275 and the balance ends at .00.
    setDate(*screen, 2026, 3, 20);
    clickEnabled(*screen, "cmdProcess");

    const auto ledger = f.history().readAll();
    QCOMPARE(ledger.size(), std::size_t(4));
    QCOMPARE(rw::trim(ledger[1].Description), std::string("Late Fee"));
    QCOMPARE(ledger[1].Charged, 25.0f);
    QCOMPARE(ledger[2].Received, 300.0f);
    QCOMPARE(rw::trim(ledger[3].Description), std::string("Receipt"));
    QCOMPARE(ledger[3].Received, 275.0f);
    QCOMPARE(text(*screen, "AccntBalTxt"), QString(".00"));
    QVERIFY(f.prompter.asked.empty());
}

void TestReceiptsScreens::postingClearsTheEntryAndAsksBeforeTheSameReceiptAgain()
{
    Folder f;
    auto screen = f.screen();
    screen->show();
    // Types the same amount, reference and "paid to" date each time, so the second call matches
    // the receipt just posted.
    const auto enterReceipt = [&] {
        type(*screen, "RecAmountTxt", "300");
        type(*screen, "txtReference", "CHQ 7");
        type(*screen, "PaidToTxt", "31/03/2026");
        clickEnabled(*screen, "cmdProcess");
    };
    enterReceipt();
    QCOMPARE(f.history().count(), 2);
    // Nothing is left to post twice or to pass to the next tenant; the rest is offered.
    QCOMPARE(text(*screen, "RecAmountTxt"), QString("250.00"));
    QCOMPARE(text(*screen, "txtReference"), QString());
    QCOMPARE(text(*screen, "PaidToTxt"), QString());
    QCOMPARE(text(*screen, "AccntBalTxt"), QString("250.00"));

    // The same receipt again: asked, No by default, and No keeps what was typed.
    f.prompter.script(rw::Answer::No);
    enterReceipt();
    QCOMPARE(f.prompter.texts(),
             std::vector<std::string>{
                 "A receipt of 300.00 for A1 dated 12/03/2026 was just posted. Post it again?"});
    QCOMPARE(f.prompter.asked.back().defaultAnswer, rw::Answer::No);
    QCOMPARE(f.history().count(), 2);
    QCOMPARE(text(*screen, "RecAmountTxt"), QString("300"));
    QCOMPARE(text(*screen, "txtReference"), QString("CHQ 7"));

    // Clicking again with the kept values and a Yes answer posts the same 300: 250 - 300 = -50.00.
    // With nothing owed, no amount is offered, as for B2.
    f.prompter.script(rw::Answer::Yes);
    clickEnabled(*screen, "cmdProcess");
    QCOMPARE(f.history().count(), 3);
    QCOMPARE(text(*screen, "AccntBalTxt"), QString("-50.00"));
    QCOMPARE(text(*screen, "RecAmountTxt"), QString());
}

// Each row gives the date order as an int, a whole date typed in that order, an impossible date,
// the exact refusal text and the form in which the posted date is stored. The typed rows with and
// without separators must give the same day.
void TestReceiptsScreens::aWholeDateTypedIsTakenAsTyped_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("impossible");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("stored");
    const auto D = int(rw::DateOrder::DayFirst);
    const auto M = int(rw::DateOrder::MonthFirst);
    QTest::newRow("day first") << D << "03/12/2026"
                               << "31/02/2027"
                               << "31/02/2027 is not a date. Type the date as dd/mm/yyyy."
                               << "3/12/2026";
    QTest::newRow("day first, no separators")
        << D << "03122026"
        << "31022027"
        << "31022027 is not a date. Type the date as dd/mm/yyyy."
        << "3/12/2026";
    QTest::newRow("month first") << M << "12-3-2026"
                                 << "02/31/2027"
                                 << "02/31/2027 is not a date. Type the date as mm/dd/yyyy."
                                 << "12/03/2026";
}

// Select all, type a whole date: that date, not today's day in it; an impossible one is
// refused with the typed text kept and the date the screen works with unchanged.
void TestReceiptsScreens::aWholeDateTypedIsTakenAsTyped()
{
    QFETCH(int, order);
    QFETCH(QString, typed);
    QFETCH(QString, impossible);
    QFETCH(QString, refusal);
    QFETCH(QString, stored);
    Folder f;
    // The session and the saved settings are both set to the row's order, so the screen's parsing
    // and the stored settings agree.
    f.s.DateFormat = static_cast<rw::DateOrder>(order);
    rw::updateSettings(f.s.folder, [&](rw::LandlordRecord& r) {
        r.DateFormat = rw::settingsDateFormatText(f.s.DateFormat);
    });
    // The clock is replaced before the screen is built. Its day differs from the typed day, so a
    // screen that kept the clock's day would fail the date compare.
    f.clock = rw::FixedClock({2026, 12, 17});
    auto screen = f.screen();
    screen->show();
    // The window must be active so that focus and the key clicks below reach the date box.
    QVERIFY(QTest::qWaitForWindowActive(screen.get()));
    auto* box = child<QWidget>(*screen, "DTPicker1");
    // Ctrl+A selects the whole text so the typed date replaces it rather than editing one part of
    // it. Return then commits the date.
    const auto typeOver = [&](const QString& text) {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    };
    typeOver(typed);
    QCOMPARE(box->property("date").toDate(), QDate(2026, 12, 3));
    QVERIFY(f.prompter.asked.empty());

    typeOver(impossible);
    QCOMPARE(f.prompter.texts(), std::vector<std::string>{refusal.toStdString()});
    QCOMPARE(f.prompter.asked[0].icon, rw::Icon::Warning);
    // After the refusal the box still shows the impossible text, but the date it holds stays at
    // the last good one.
    QCOMPARE(box->property("text").toString(), impossible);
    QCOMPARE(box->property("date").toDate(), QDate(2026, 12, 3));

    typeOver(typed);
    type(*screen, "RecAmountTxt", "100");
    clickEnabled(*screen, "cmdProcess");
    const auto ledger = f.history().readAll();
    QCOMPARE(ledger.size(), std::size_t(2));
    QCOMPARE(rw::trim(ledger[1].EntryDate), stored.toStdString());

    // Enter pressed by its shortcut while still in the box: an impossible date posts nothing
    // (not under the date shown before) and is told once.
    type(*screen, "RecAmountTxt", "50");
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, impossible);
    const auto told = f.prompter.asked.size();
    child<QPushButton>(*screen, "cmdProcess")->click();
    QCOMPARE(f.history().count(), 2);
    QCOMPARE(f.prompter.asked.size(), told + 1);
    QCOMPARE(f.prompter.texts().back(), refusal.toStdString());
}

void TestReceiptsScreens::previewShowsTheReceiptAsItPrints()
{
    Folder f;
    auto screen = f.screen();
    screen->show();
    type(*screen, "txtReference", "BANK 7");
    bool shown = false;
    // The handler runs once the preview dialog appears. It collects every text item of the preview
    // frame's document, checks the expected ones, and closes the dialog so the click below
    // returns.
    whenShown<rw::ReceiptPreviewDialog>([&shown](rw::ReceiptPreviewDialog& d) {
        const auto* frame = d.findChild<rw::ReceiptPreviewFrame*>("ReceiptPreview");
        QVERIFY(frame);
        std::vector<std::string> texts;
        for (const auto& item : frame->document().texts())
            texts.push_back(item.text);
        for (const char* wanted : {"Acme Lettings", "Jo Bloggs", "550.00", "BANK 7", "Reference "})
            QVERIFY2(std::find(texts.begin(), texts.end(), wanted) != texts.end(), wanted);
        shown = true;
        clickEnabled(d, "PreviewCloseCmd");
    });
    clickEnabled(*screen, "PreviewCmd");
    QVERIFY(shown);
    // Previewing posts nothing: the ledger keeps only the rent entry.
    QCOMPARE(f.history().count(), 1);
}

void TestReceiptsScreens::toolbarEntryNeedsPropertiesAndThePassword()
{
    Folder f;
    rw::ScreenContext context(f.s, f.prompter, f.clock, nullptr, f.printers.factory());
    const auto rows = rw::screenTable();
    // The toolbar row is found by its action name, and its entry must be the same function that is
    // called directly below.
    const auto row = std::find_if(rows.begin(), rows.end(), [](const rw::ScreenRow& r) {
        return std::string(r.action) == "BtnReceipts";
    });
    QVERIFY(row != rows.end());
    QVERIFY(row->entry == &rw::startReceipts);

    // Protected and no password given: refused with the access message.
    rw::updateSettings(f.s.folder, [](rw::LandlordRecord& r) { r.ProtectReceipts = -1; });
    f.s.PasswordOn = true;
    QVERIFY(!row->gate(context));
    QCOMPARE(f.prompter.texts().back(), std::string("Access Denied - PassWord Protected"));

    // Truncating the property file to zero bytes leaves no properties. startReceipts is called
    // directly, past the gate, and reports this itself.
    std::filesystem::resize_file(f.s.folder / rw::files::kProperty, 0);
    rw::startReceipts(context);
    QCOMPARE(f.prompter.texts().back(), std::string("No Properties on file"));
}

// QTEST_MAIN provides main() to run the private slots. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestReceiptsScreens)
#include "test_receipts_screens.moc"
