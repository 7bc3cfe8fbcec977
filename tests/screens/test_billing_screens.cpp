// The "Select Process" dialog, the billing screen and the batch runs started from it,
// driven by their controls over a small data folder.

#include "billing/billing_entry.h"
#include "billing/billing_screen.h"
#include "billing/global_message_dialog.h"
#include "billing/late_fee_log.h"
#include "billing/select_process_dialog.h"
#include "platform/fixed_clock.h"
#include "platform/qt_print_document.h"
#include "platform/recording_print_document.h"
#include "platform/scripted_prompter.h"
#include "screens/date_box.h"
#include "store/data_files.h"
#include "store/record_file.h"
#include "store/records.h"
#include "store/session.h"
#include "store/settings.h"
#include "tests/screens/recording_printers.h"
#include "tests/screens/screen_driver.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <fstream>
#include <memory>

using namespace driver;

namespace {

// The fixed day the clock reports unless a test moves it: 16 December 2026.
const rw::Date kToday{2026, 12, 16};

// Counts the printer dialogs and keeps every job printed.
using rw::test::PrinterLog;

// Three properties, the second vacant; rent 500 at 10 % and a one-time 80 on each.
// A1 and C3 owe 100.00 from an earlier charge.
struct Portfolio {
    // Rent of 500 plus 10 % tax is 550, plus the one-time 80, plus the 100 already owed: the
    // 730.00 the screen shows as due for A1.
    Portfolio()
    {
        s.folder = dir.path().toStdString();
        s.DateFormat = rw::DateOrder::DayFirst;
        rw::createSettings(s.folder);
        rw::updateSettings(s.folder, [](rw::LandlordRecord& r) {
            r.HideLedgerInfo = -1;
            r.ShowTaxColumn = -1;
            r.PropertyWord = "Property";
            r.TaxName = "GST";
        });
        const char* codes[] = {"A1", "B2", "C3"};
        const char* tenantCodes[] = {"TA", "", "TC"};
        for (int i = 0; i < 3; ++i) {
            rw::PropertyRecord p = rw::PropertyRecord::blank();
            p.PropertyCode = codes[i];
            p.PropertyName = std::string("Property ") + codes[i];
            p.TenantCode = tenantCodes[i];
            p.ChargeDesc[1] = "Rent";
            p.ChargeAmount[1] = 500.0f;
            p.ChargeTaxPct[1] = 10.0f;
            p.ChargeDesc[4] = "Repairs";
            p.ChargeAmount[4] = 80.0f;
            p.LateFeeYesNo = "no";
            properties().append(p);
        }
        for (const char* code : {"TA", "TC"}) {
            rw::TenantRecord t;
            t.TenantCode = code;
            t.TenantName = std::string("Tenant ") + code;
            rw::TypedFile<rw::TenantRecord>(s.folder, rw::files::kTenant).append(t);
        }
        for (const char* code : {"A1", "C3"}) {
            rw::HistoryRecord h;
            h.PropertyCode = code;
            h.EntryDate = "01/11/2026";
            h.Description = "Rent";
            h.Charged = 100;
            history().append(h);
        }
        // The session's counts are set by hand to match the three properties and two tenants
        // written above.
        s.PropertyCount = 3;
        s.TenantCount = 2;
    }
    // Each call opens a new handle on the file, so a read sees what the screen or the run has just
    // written.
    rw::TypedFile<rw::PropertyRecord> properties() const
    {
        return {s.folder, rw::files::kProperty};
    }
    rw::TypedFile<rw::HistoryRecord> history() const { return {s.folder, rw::files::kHistory}; }
    // Sets the late fee on property record n, where 1 is A1. LateFeeOn is -1 for "yes" and 0
    // otherwise, matching the text in LateFeeYesNo.
    void lateFee(int n, const char* yesNo, const char* every, const char* amount)
    {
        auto p = *properties().read(n);
        p.LateFeeYesNo = yesNo;
        p.LateFeeOn = std::string_view(yesNo) == "yes" ? -1 : 0;
        p.LateFeeEvery = every;
        p.LateFeeAmount = amount;
        properties().write(n, p);
    }
    // Each call builds a new screen over the same session, prompter, clock and printer log.
    // Questions and print jobs therefore accumulate across screens within one test.
    std::unique_ptr<rw::BillingScreen> screen()
    {
        return std::make_unique<rw::BillingScreen>(s, prompter, clock, printers.factory());
    }
    rw::ScreenContext context() { return {s, prompter, clock, nullptr, printers.factory()}; }

    QTemporaryDir dir;
    rw::Session s;
    rw::FixedClock clock{kToday};
    rw::ScriptedPrompter prompter;
    PrinterLog printers;
};

}  // namespace

class TestBillingScreens : public QObject {
    Q_OBJECT
private slots:
    void dialogProposesThePeriodForTheUnit_data();
    void dialogProposesThePeriodForTheUnit();
    void dialogShowsTheGlobalMessageNoticeFirst();
    void screenStartsAtTheFirstPropertyAndRestoresTheMainPosition();
    void screenShowsTheSettingsWordsAndHidesTheTaxColumn();
    void lateFeePanelFollowsBalanceAndProperty();
    void updateLedgerPostsEachBillOnceInARun();
    void updateLedgerAsksBeforeBillingAPropertyAgainInTheMonth();
    void vacantPropertyIsNeitherPrintedNorPosted();
    void lateFeeTakenWithAReceiptIsShownAndDue();
    void applyChargesTakesTheChargesOutAndBack();
    void failedRecalculationIsLoggedAndASuccessfulOneIsNot();
    void aTaxRateThatIsNoAmountIsRefused();
    void editedMessagesArePrintedButNotStored();
    void batchRunsAskBeforePostingTwiceInAMonth();
    void billsDatedInTheDataOrderOnEitherSystem_data();
    void billsDatedInTheDataOrderOnEitherSystem();
    void damagedChargeIsNeitherPrintedNorPosted();
    void outputThatCannotBeOpenedPostsNothing();
    void printAllWhoseOutputFailsAtItsEndPostsNothing();
};

// Each row gives the clock's month and day for 2026, under the ChargedBy unit, and the period text
// the dialog should propose.
void TestBillingScreens::dialogProposesThePeriodForTheUnit_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<QString>("expected");
    // December proposes January of the next year.
    QTest::newRow("month") << "Month" << 12 << 20 << "January  2027";
    QTest::newRow("year in December") << "Year" << 12 << 20 << "Jan 2027 to Jan 2028";
    // In January a year is proposed from the next month: Feb 2026 to Feb 2027.
    QTest::newRow("year") << "Year" << 1 << 5 << "Feb 2026 to Feb 2027";
    QTest::newRow("week") << "Week" << 1 << 5 << "5-Jan-2026";
}

void TestBillingScreens::dialogProposesThePeriodForTheUnit()
{
    QFETCH(QString, unit);
    QFETCH(int, month);
    QFETCH(int, day);
    QFETCH(QString, expected);
    Portfolio f;
    rw::updateSettings(f.s.folder,
                       [&](rw::LandlordRecord& r) { r.ChargedBy = unit.toStdString(); });
    f.clock.setToday({2026, month, day});
    rw::SelectProcessDialog dialog(f.s, f.prompter, f.clock);
    QCOMPARE(dialog.windowTitle(), QString("Select Process"));
    QCOMPARE(text(dialog, "txtBillingPeriod"), expected);
    // The period box takes at most 23 characters, which is enough for the longest proposal, "Jan
    // 2027 to Jan 2028".
    QCOMPARE(child<QLineEdit>(dialog, "txtBillingPeriod")->maxLength(), 23);
    QCOMPARE(text(dialog, "lblBillingPeriod"), QString("Rental Period"));
    QVERIFY(std::filesystem::exists(f.s.folder / "Global.dat"));  // made empty on opening

    // View-each is preselected; the mode follows the option taken.
    QVERIFY(child<QRadioButton>(dialog, "optGroup2")->isChecked());
    QVERIFY(child<QRadioButton>(dialog, "optGroup4")->isHidden());
    QCOMPARE(dialog.mode(), rw::BillingMode::ViewEach);
    // Showing the dialog puts the focus on an option; the run is still the one ticked.
    dialog.show();
    dialog.activateWindow();
    child<QRadioButton>(dialog, "optGroup1")->setFocus();
    QCoreApplication::processEvents();
    QCOMPARE(dialog.mode(), rw::BillingMode::ViewEach);
    QTest::mouseClick(child<QRadioButton>(dialog, "optGroup3"), Qt::LeftButton);
    QCOMPARE(dialog.mode(), rw::BillingMode::PostOnly);
    QTest::mouseClick(child<QRadioButton>(dialog, "optGroup1"), Qt::LeftButton);
    QCOMPARE(dialog.mode(), rw::BillingMode::PrintAll);
    // Opening the dialog and changing options asks the user nothing.
    QVERIFY(f.prompter.asked.empty());
}

void TestBillingScreens::dialogShowsTheGlobalMessageNoticeFirst()
{
    Portfolio f;
    // A Global.dat holding a quoted message makes the dialog show a notice when it is shown.
    std::ofstream(f.s.folder / "Global.dat", std::ios::binary) << "\"Pay by the 5th\"\r\n";
    rw::SelectProcessDialog dialog(f.s, f.prompter, f.clock);
    QString shown;
    // The notice is modal, so it is read and accepted from a timer that fires once, 200 ms later.
    // QTRY_COMPARE then waits for the label text to arrive.
    QTimer::singleShot(200, [&] {
        if (auto* notice =
                qobject_cast<rw::GlobalMessageNotice*>(QApplication::activeModalWidget())) {
            shown = child<QLabel>(*notice, "GlobalMessageTxt")->text();
            notice->accept();
        }
    });
    dialog.show();
    QTRY_COMPARE(shown, QString("Pay by the 5th"));
    dialog.reject();
}

void TestBillingScreens::screenStartsAtTheFirstPropertyAndRestoresTheMainPosition()
{
    Portfolio f;
    // Both values are set by the main screen. The billing screen moves to property 1 while it is
    // open and gives back 5 on exit.
    f.s.CurrentPropertyNo = 5;
    f.s.PeriodCommencing = "January  2027";
    auto screen = f.screen();
    QCOMPARE(screen->windowTitle(), QString("   Billing Screen  "));
    QCOMPARE(f.s.CurrentPropertyNo, 1);
    QCOMPARE(text(*screen, "lblPropertyId"), QString("A1"));
    QCOMPARE(text(*screen, "lblTenantName"), QString("Tenant TA"));
    QCOMPARE(text(*screen, "lblPeriodCommencing"), QString("January  2027"));
    QCOMPARE(text(*screen, "lblCHARGES1"), QString("500.00"));
    // The tax column shows 10 % of the 500 rent, 50.00, and the total is 550.00.
    QCOMPARE(text(*screen, "lblPercent1"), QString("50.00"));
    QCOMPARE(text(*screen, "lblTOTAL1"), QString("550.00"));
    QCOMPARE(text(*screen, "lblCharges4"), QString("80.00"));
    QCOMPARE(text(*screen, "lblPrevBal"), QString("100.00"));
    QCOMPARE(text(*screen, "txtAmountDue"), QString("730.00"));
    auto* tenants = child<QComboBox>(*screen, "cboTenants");
    QCOMPARE(tenants->count(), 3);
    // The tenant list has one row per property, and the vacant B2 gets an empty row.
    QCOMPARE(tenants->itemText(1), QString());  // the vacant property
    QVERIFY(!child<QPushButton>(*screen, "cmdPrevious")->isEnabled());

    QCOMPARE(tenants->currentText(), QString("TA"));
    clickEnabled(*screen, "cmdNext");
    QCOMPARE(f.s.CurrentPropertyNo, 2);
    QCOMPARE(text(*screen, "lblPropertyId"), QString("B2"));
    QCOMPARE(text(*screen, "lblTenantName"), QString());
    QCOMPARE(tenants->currentText(), QString());  // the tenant box follows the arrows
    clickEnabled(*screen, "cmdNext");
    QCOMPARE(tenants->currentText(), QString("TC"));
    QVERIFY(!child<QPushButton>(*screen, "cmdNext")->isEnabled());
    clickEnabled(*screen, "cmdPrevious");
    QCOMPARE(text(*screen, "lblPropertyId"), QString("B2"));
    QCOMPARE(tenants->currentText(), QString());
    clickEnabled(*screen, "cmdPrevious");
    QCOMPARE(tenants->currentText(), QString("TA"));

    clickEnabled(*screen, "cmdExit");
    QCOMPARE(f.s.CurrentPropertyNo, 5);
    QVERIFY(f.prompter.asked.empty());
}

void TestBillingScreens::screenShowsTheSettingsWordsAndHidesTheTaxColumn()
{
    Portfolio f;
    rw::updateSettings(f.s.folder, [](rw::LandlordRecord& r) {
        r.PropertyWord = "Unit";
        r.ShowTaxColumn = 0;
        r.ShowLogo = -1;
    });
    auto screen = f.screen();
    QCOMPARE(text(*screen, "lblPropertyCode"), QString("Unit Code"));
    QCOMPARE(text(*screen, "lblPropertyAddress"), QString("Unit Name"));
    QCOMPARE(text(*screen, "lblTax"), QString("GST"));
    QVERIFY(child<QLabel>(*screen, "lblPercent1")->isHidden());
    QVERIFY(child<QLabel>(*screen, "lblTAX_TOTAL2")->isHidden());
    QVERIFY(!child<QLabel>(*screen, "lblTOTAL1")->isHidden());
    QVERIFY(!child<QLabel>(*screen, "LogoMessageTxt")->isHidden());
    QCOMPARE(text(*screen, "lblInvoice"), QString("INVOICE"));

    rw::updateSettings(f.s.folder, [](rw::LandlordRecord& r) {
        r.ShowTaxColumn = -1;
        r.ShowLogo = 0;
    });
    auto shown = f.screen();
    QVERIFY(!child<QLabel>(*shown, "lblPercent1")->isHidden());
    QVERIFY(!child<QLabel>(*shown, "lblTAX_TOTAL2")->isHidden());
    QVERIFY(child<QLabel>(*shown, "LogoMessageTxt")->isHidden());
}

void TestBillingScreens::lateFeePanelFollowsBalanceAndProperty()
{
    Portfolio f;
    // A1 charges a late fee and owes 100.00, so the late-fee panel opens shown on A1.
    f.lateFee(1, "yes", "7", "10.50");  // owes 100.00
    f.lateFee(2, "yes", "7", "10.50");  // owes nothing
    auto screen = f.screen();           // C3 owes 100.00 and charges no late fee
    auto* panel = child<QWidget>(*screen, "DaysLateFrm");
    QVERIFY(!panel->isHidden());
    child<QLineEdit>(*screen, "DaysLateTxt")->setText("20");

    clickEnabled(*screen, "cmdNext");  // no balance: hidden by the step, left so
    QVERIFY(panel->isHidden());
    QCOMPARE(text(*screen, "DaysLateTxt"), QString());
    clickEnabled(*screen, "cmdNext");  // a balance but no late fee
    QVERIFY(panel->isHidden());

    auto* tenants = child<QComboBox>(*screen, "cboTenants");
    tenants->setCurrentIndex(0);
    // activated is emitted by hand because setCurrentIndex alone does not emit it; the screen acts
    // only on activated.
    emit tenants->activated(0);
    QVERIFY(!panel->isHidden());
    // Choosing a property without a balance leaves the panel as it was.
    tenants->setCurrentIndex(1);
    emit tenants->activated(1);
    QCOMPARE(text(*screen, "lblPropertyId"), QString("B2"));
    QVERIFY(!panel->isHidden());
}

// One run posts each bill in turn, stepping or choosing; a bill it has posted stays posted.
void TestBillingScreens::updateLedgerPostsEachBillOnceInARun()
{
    Portfolio f;
    auto screen = f.screen();
    auto* post = child<QPushButton>(*screen, "cmdPost");
    // Posting A1 appends rent, repairs and the "Bill Processed" marker (2 + 3 entries). It clears
    // the one-time repairs charge on A1 only and disables Post for this bill.
    clickEnabled(*screen, "cmdPost");
    QVERIFY(!post->isEnabled());
    QVERIFY(f.s.PostToLedger);
    const auto ledger = f.history().readAll();
    QCOMPARE(ledger.size(), std::size_t(2 + 3));  // rent, repairs, marker
    QCOMPARE(ledger.back().Description.substr(0, 20), std::string("..    Bill Processed"));
    QCOMPARE(f.properties().read(1)->ChargeAmount[4], 0.0f);  // the one-time charge is gone
    QCOMPARE(f.properties().read(3)->ChargeAmount[4], 80.0f);

    clickEnabled(*screen, "cmdNext");
    clickEnabled(*screen, "cmdNext");
    QCOMPARE(text(*screen, "lblPropertyId"), QString("C3"));
    clickEnabled(*screen, "cmdPost");  // the next bill, in the same run
    QVERIFY(!post->isEnabled());
    // C3 adds its own three entries in the same run without any question, giving 8.
    QCOMPARE(f.history().count(), 2 + 3 + 3);

    // Back on A1, by the list or by typing in it: posted in this run, so not again.
    auto* tenants = child<QComboBox>(*screen, "cboTenants");
    tenants->setCurrentIndex(0);
    emit tenants->activated(0);
    QCOMPARE(text(*screen, "lblPropertyId"), QString("A1"));
    QVERIFY(!post->isEnabled());
    // Typing into the tenant box's line edit does not re-enable posting for a bill already posted
    // in this run. A click on the disabled button adds nothing.
    QTest::keyClicks(tenants->lineEdit(), "T");
    QVERIFY(!post->isEnabled());
    click(*screen, "cmdPost");
    QCOMPARE(f.history().count(), 2 + 3 + 3);
    QVERIFY(f.prompter.asked.empty());

    // The screen counts its own appends: A1 shown again has its marker and no balance
    // brought forward beyond what was posted.
    QCOMPARE(text(*screen, "lblPrevBal"), QString("730.00"));
    QCOMPARE(text(*screen, "lblCharges4"), QString());
}

// A property billed in the month of the bill date is posted again only after a Yes; another
// month, or another property, asks nothing.
void TestBillingScreens::updateLedgerAsksBeforeBillingAPropertyAgainInTheMonth()
{
    Portfolio f;
    {
        // Kept in its own scope so the first screen has exited before the second one opens.
        auto first = f.screen();
        clickEnabled(*first, "cmdPost");  // A1, this month
        clickEnabled(*first, "cmdExit");
    }
    const int afterFirst = f.history().count();
    auto screen = f.screen();
    QCOMPARE(text(*screen, "lblPropertyId"), QString("A1"));
    f.prompter.script(rw::Answer::No);
    clickEnabled(*screen, "cmdPost");
    // The second screen finds A1 already billed this month and asks once, Yes/No with No as the
    // default. After No nothing is posted and Post stays enabled.
    QCOMPARE(f.prompter.asked.size(), std::size_t(1));
    const rw::Question& q = f.prompter.asked[0];
    QCOMPARE(q.text, std::string(rw::kPostedThisMonth));
    QVERIFY(q.buttons == rw::Buttons::YesNo && q.icon == rw::Icon::Question);
    QVERIFY(q.defaultAnswer == rw::Answer::No);
    QCOMPARE(f.history().count(), afterFirst);
    QVERIFY(child<QPushButton>(*screen, "cmdPost")->isEnabled());  // not posted: still offered

    f.prompter.script(rw::Answer::Yes);
    clickEnabled(*screen, "cmdPost");
    QCOMPARE(f.prompter.asked.size(), std::size_t(2));
    // Yes posts A1 again: only rent and marker, because the repairs charge was cleared by the
    // first posting.
    QCOMPARE(f.history().count(), afterFirst + 2);  // rent and marker: repairs went the first time

    clickEnabled(*screen, "cmdNext");
    clickEnabled(*screen, "cmdNext");
    clickEnabled(*screen, "cmdPost");  // C3 has no bill this month
    QCOMPARE(f.prompter.asked.size(), std::size_t(2));
    // C3 has not been billed this month, so it posts its three entries without asking.
    QCOMPARE(f.history().count(), afterFirst + 2 + 3);
    clickEnabled(*screen, "cmdExit");

    // Bills dated next month: A1 and C3 have none then.
    auto next = f.screen();
    // A bill date of 5 January 2027 is in a month with no bill for A1. The single post adds A1's
    // rent and marker and asks nothing.
    child<rw::DateBox>(*next, "DTPicker1")->setDate(QDate(2027, 1, 5));
    clickEnabled(*next, "cmdPost");
    QCOMPARE(f.prompter.asked.size(), std::size_t(2));
    QCOMPARE(f.history().count(), afterFirst + 2 + 3 + 2);
}

// As in the runs: a property whose tenant is not on file gets no bill, printed or posted.
void TestBillingScreens::vacantPropertyIsNeitherPrintedNorPosted()
{
    Portfolio f;
    auto p = *f.properties().read(2);
    // TX has no tenant record, so B2 is handled as vacant.
    p.TenantCode = "TX";  // a tenant since deleted
    f.properties().write(2, p);
    auto screen = f.screen();
    clickEnabled(*screen, "cmdNext");
    QCOMPARE(text(*screen, "lblPropertyId"), QString("B2"));
    clickEnabled(*screen, "cmdPrint");
    clickEnabled(*screen, "cmdPost");
    const std::string message = "No Tenant for Property B2. No Bill will be printed";
    // Print and Post each give the same notice. No job is printed, no entry is posted, and B2's
    // repairs charge is kept.
    QCOMPARE(f.prompter.texts(), (std::vector<std::string>{message, message}));
    QVERIFY(f.printers.jobs.empty());
    QCOMPARE(f.history().count(), 2);
    QCOMPARE(f.properties().read(2)->ChargeAmount[4], 80.0f);
}

// A late fee the receipt screen charged since the last bill is on the screen and the invoice,
// and in the amount due: 550.00 + 80.00 + 100.00 - 50.00 + 22.00.
void TestBillingScreens::lateFeeTakenWithAReceiptIsShownAndDue()
{
    Portfolio f;
    const auto entry = [](const char* description, float charged, float tax, float received) {
        rw::HistoryRecord h;
        h.PropertyCode = "A1";
        h.EntryDate = "20/11/2026";
        h.Description = description;
        h.Charged = charged;
        h.TaxCharged = tax;
        h.Received = received;
        return h;
    };
    // A marker, then a late fee of 20 plus 2 tax and a receipt of 50. The fee is shown as 22.00
    // since the bill, and 50.00 as paid since.
    for (const auto& h : {entry("..    Bill Processed", 0, 0, 0), entry("Late Fee", 20, 2, 0),
                          entry("Receipt", 0, 0, 50)})
        f.history().append(h);
    auto screen = f.screen();
    QCOMPARE(text(*screen, "lblPrevBal"), QString("100.00"));
    QCOMPARE(text(*screen, "SincePaidLbl"), QString("50.00"));
    QCOMPARE(text(*screen, "lblLateFeesSince"), QString("22.00"));
    QCOMPARE(text(*screen, "lblOtherChargesSince"), QString());
    QCOMPARE(text(*screen, "txtAmountDue"), QString("702.00"));
    clickEnabled(*screen, "cmdPrint");
    // The printed invoice carries the late fee line, its 22.00 and the 702.00 due.
    QVERIFY(f.printers.printedExactly("Late Fee") && f.printers.printedExactly("22.00"));
    QVERIFY(f.printers.printedExactly("702.00"));
    // C3 has nothing charged since a bill: the row stays empty.
    clickEnabled(*screen, "cmdNext");
    clickEnabled(*screen, "cmdNext");
    QCOMPARE(text(*screen, "lblLateFeesSince"), QString());
}

void TestBillingScreens::applyChargesTakesTheChargesOutAndBack()
{
    Portfolio f;
    auto screen = f.screen();
    auto* apply = child<QCheckBox>(*screen, "Check1");
    // Apply Charges starts ticked. Unticking it empties the gross and tax totals to "0" and leaves
    // only the 100.00 owed as due.
    QVERIFY(apply->isChecked());
    QCOMPARE(apply->text(), QString("&Apply Charges"));
    apply->click();
    QCOMPARE(text(*screen, "lblGROSS_TOTAL2"), QString("0"));
    QCOMPARE(text(*screen, "lblTAX_TOTAL2"), QString("0"));
    QCOMPARE(text(*screen, "txtAmountDue"), QString("100.00"));
    apply->click();
    // Ticking it again brings back gross 580.00 (500 + 80), tax 50.00 and due 730.00.
    QCOMPARE(text(*screen, "lblGROSS_TOTAL2"), QString("580.00"));
    QCOMPARE(text(*screen, "lblTAX_TOTAL2"), QString("50.00"));
    QCOMPARE(text(*screen, "txtAmountDue"), QString("730.00"));
}

void TestBillingScreens::failedRecalculationIsLoggedAndASuccessfulOneIsNot()
{
    Portfolio f;
    f.lateFee(1, "yes", "0", "10");  // a step of 0 days cannot divide
    f.lateFee(3, "yes", "7", "10.50");
    const auto log = f.s.folder / rw::kLateFeeLogFile;
    auto screen = f.screen();
    // The time source is fixed so the log line starts with a known time.
    screen->setTimeSource([] { return std::string("9:30 AM"); });
    child<QLineEdit>(*screen, "DaysLateTxt")->setText("20");
    clickEnabled(*screen, "CmdRecalculate");
    QCOMPARE(text(*screen, "lblCharges7"), QString());
    const std::string line = fileBytes(log);
    // Each log line starts with the time, the date in the data's day-first order and the routine's
    // name, and ends in CRLF. One failed recalculation writes exactly one line.
    const std::string head = "9:30 AM       16/12/2026    BBillsPostfrm_CmdRecalculate_Click      ";
    QCOMPARE(line.substr(0, head.size()), head);
    QCOMPARE(line.substr(line.size() - 2), std::string("\r\n"));
    QCOMPARE(std::count(line.begin(), line.end(), '\n'), 1L);

    clickEnabled(*screen, "cmdNext");
    clickEnabled(*screen, "cmdNext");
    child<QLineEdit>(*screen, "DaysLateTxt")->setText("20");
    // C3 is 20 days late at 10.50 every 7 days: two whole steps, so 21.00. Tax at 10 % is 2.10,
    // and due is 730.00 + 21.00 + 2.10 = 753.10.
    child<QLineEdit>(*screen, "LatePercentTxt")->setText("10");
    clickEnabled(*screen, "CmdRecalculate");
    QCOMPARE(text(*screen, "lblCharges7"), QString("21.00"));
    QCOMPARE(text(*screen, "lblPercent7"), QString("2.10"));
    QCOMPARE(text(*screen, "txtAmountDue"), QString("753.10"));
    // The log is unchanged, because a recalculation that succeeds writes nothing to it.
    QCOMPARE(fileBytes(log), line);
}

void TestBillingScreens::aTaxRateThatIsNoAmountIsRefused()
{
    Portfolio f;
    f.lateFee(1, "yes", "7", "10.50");  // owes 100.00
    const auto log = f.s.folder / rw::kLateFeeLogFile;
    auto screen = f.screen();
    child<QLineEdit>(*screen, "DaysLateTxt")->setText("20");
    // "1,0" is refused with a message that quotes it. Nothing is recalculated, the typed text
    // stays as it was, and no log file is made.
    child<QLineEdit>(*screen, "LatePercentTxt")->setText("1,0");
    clickEnabled(*screen, "CmdRecalculate");
    QCOMPARE(f.prompter.texts(),
             std::vector<std::string>{"Tax Rate on Late Fee: \"1,0\" is not an amount. Type a "
                                      "number such as 1450.50."});
    QCOMPARE(text(*screen, "lblCharges7"), QString());  // nothing recalculated
    QCOMPARE(text(*screen, "LatePercentTxt"), QString("1,0"));
    QVERIFY(!std::filesystem::exists(log));

    // "1,000" is read as 1000 %, so the tax on the 21.00 fee is 210.00, and no new question is
    // asked.
    child<QLineEdit>(*screen, "LatePercentTxt")->setText("1,000");
    clickEnabled(*screen, "CmdRecalculate");
    QCOMPARE(f.prompter.asked.size(), std::size_t{1});
    QCOMPARE(text(*screen, "lblCharges7"), QString("21.00"));
    QCOMPARE(text(*screen, "lblPercent7"), QString("210.00"));
}

void TestBillingScreens::editedMessagesArePrintedButNotStored()
{
    Portfolio f;
    const auto global = f.s.folder / "Global.dat";
    std::ofstream(global, std::ios::binary) << "\"Pay by the 5th\"\r\n";
    auto p = *f.properties().read(1);
    p.BillMessage = "Thanks";
    f.properties().write(1, p);
    auto screen = f.screen();
    QCOMPARE(text(*screen, "txtGlobalMessage"), QString("Pay by the 5th"));
    // The global message box takes at most 100 characters.
    QCOMPARE(child<QLineEdit>(*screen, "txtGlobalMessage")->maxLength(), 100);
    child<QLineEdit>(*screen, "txtGlobalMessage")->setText("Office shut until 4 Jan");
    child<QLineEdit>(*screen, "txtPropertyMessage")->setText("Welcome aboard");
    clickEnabled(*screen, "cmdPrint");
    clickEnabled(*screen, "cmdPrint");
    // Two prints from one screen ask for a printer once. There are three titles, one for the
    // dialog and one for each of the two jobs, all made by printTitle from the invoice and the
    // day.
    QCOMPARE(f.printers.chosen, 1);  // the printer is chosen once per screen
    // The dialog and each job are named for the invoice and the day.
    const std::string title = rw::printTitle("Invoice A1", f.clock.today());
    QCOMPARE(f.printers.titles, (std::vector<std::string>{title, title, title}));
    QCOMPARE(f.printers.jobs.size(), std::size_t(2));
    QVERIFY(f.printers.printed("Office shut until 4 Jan"));
    QVERIFY(f.printers.printed("Welcome aboard"));
    // Each edited message replaces the stored one on the printouts. Neither Global.dat nor the
    // property's BillMessage is rewritten.
    QVERIFY(!f.printers.printed("Pay by the 5th"));
    QVERIFY(!f.printers.printed("Thanks"));
    QCOMPARE(f.prompter.texts(),
             (std::vector<std::string>{"Bill Sent to Printer ", "Bill Sent to Printer "}));
    QCOMPARE(fileBytes(global), std::string("\"Pay by the 5th\"\r\n"));
    QCOMPARE(f.properties().read(1)->BillMessage.substr(0, 6), std::string("Thanks"));

    clickEnabled(*screen, "cmdNext");
    clickEnabled(*screen, "cmdPrevious");
    // Stepping away and back reloads the stored messages, so the edits are gone.
    QCOMPARE(text(*screen, "txtGlobalMessage"), QString("Pay by the 5th"));
    QCOMPARE(text(*screen, "txtPropertyMessage"), QString("Thanks"));
}

void TestBillingScreens::batchRunsAskBeforePostingTwiceInAMonth()
{
    Portfolio f;
    // The run must leave the session's current property as it found it.
    f.s.CurrentPropertyNo = 3;
    // A first posting this month asks nothing.
    QVERIFY(rw::runChoice(f.context(), rw::BillingMode::PostOnly, "January  2027"));
    // The vacant B2 gets a notice in which the property text is padded with 29 spaces, followed by
    // the ledger-updated notice.
    QCOMPARE(f.prompter.texts(), (std::vector<std::string>{
                                     "No Tenant for " + std::string("Property B2").append(29, ' ') +
                                         " No Bill will be printed",
                                     rw::kLedgerUpdated}));
    QCOMPARE(f.s.CurrentPropertyNo, 3);
    const auto posted = f.history().count();
    QCOMPARE(posted, 2 + 3 + 3);  // rent, repairs and the marker of A1 and of C3

    // Again: No runs nothing, for posting alone and for printing with posting.
    f.prompter.asked.clear();
    f.prompter.script(rw::Answer::No);
    QVERIFY(!rw::runChoice(f.context(), rw::BillingMode::PostOnly, "January  2027"));
    QCOMPARE(f.prompter.asked.size(), std::size_t(1));
    QCOMPARE(f.prompter.asked[0].text, std::string(rw::kPostedThisMonth));
    QVERIFY(f.prompter.asked[0].buttons == rw::Buttons::YesNo);
    QVERIFY(f.prompter.asked[0].icon == rw::Icon::Question);
    // Print all first asks whether to update the ledger when printed. After Yes, No to the
    // posted-this-month question stops the run before a printer is chosen.
    f.prompter.script(rw::Answer::Yes);
    f.prompter.script(rw::Answer::No);
    QVERIFY(!rw::runChoice(f.context(), rw::BillingMode::PrintAll, "January  2027"));
    QCOMPARE(f.history().count(), posted);
    QCOMPARE(f.printers.chosen, 0);

    // Printing without posting does not ask; every invoice goes into one job.
    f.prompter.asked.clear();
    // No to updating the ledger prints without the posted-this-month question. The two tenanted
    // invoices go into one job.
    f.prompter.script(rw::Answer::No);
    QVERIFY(rw::runChoice(f.context(), rw::BillingMode::PrintAll, "January  2027"));
    QCOMPARE(f.prompter.texts().front(), std::string(rw::kUpdateLedgerQuestion));
    QCOMPARE(f.prompter.texts().back(), std::string(rw::kSentToPrinter));
    QCOMPARE(f.printers.chosen, 1);
    QCOMPARE(f.printers.jobs.size(), std::size_t(1));
    QCOMPARE(f.printers.documents(), 2);  // the vacant property gets no invoice
    QVERIFY(f.printers.printed("January  2027"));
    QVERIFY(f.printers.printed("Tenant TC"));
    QCOMPARE(f.history().count(), posted);

    // Yes to posting again posts every bill again.
    f.prompter.script(rw::Answer::Yes);
    // Yes to the posted-this-month question posts every bill again.
    QVERIFY(rw::runChoice(f.context(), rw::BillingMode::PostOnly, "January  2027"));
    QVERIFY(f.history().count() > posted);
}

void TestBillingScreens::billsDatedInTheDataOrderOnEitherSystem_data()
{
    QTest::addColumn<QString>("dateFormat");
    QTest::addColumn<QString>("system");  // the clock's short-date pattern
    QTest::addColumn<QString>("locale");
    QTest::newRow("usa data, day-first system") << "usa"
                                                << "d/MM/yyyy"
                                                << "en_GB";
    QTest::newRow("blank data, day-first system") << ""
                                                  << "d/MM/yyyy"
                                                  << "en_GB";
    QTest::newRow("aus data, month-first system") << "aus"
                                                  << "M/d/yyyy"
                                                  << "en_US";
    QTest::newRow("usa data, month-first system") << "usa"
                                                  << "M/d/yyyy"
                                                  << "en_US";
    QTest::newRow("aus data, day-first system") << "aus"
                                                << "d/MM/yyyy"
                                                << "en_GB";
}

// The date chooser shows and takes dates in the data's order, and the bills posted from
// the screen and by a run are dated in it; days of 12 or less, which the other order would
// read as another date.
void TestBillingScreens::billsDatedInTheDataOrderOnEitherSystem()
{
    QFETCH(QString, dateFormat);
    QFETCH(QString, system);
    QFETCH(QString, locale);
    const QLocale before;
    QLocale::setDefault(QLocale(locale));
    Portfolio f;
    // The session's date order is derived from the same settings text that is stored in the data.
    f.s.DateFormat = rw::settingsDateOrder(dateFormat.toStdString());
    rw::updateSettings(f.s.folder,
                       [&](rw::LandlordRecord& r) { r.DateFormat = dateFormat.toStdString(); });
    // The clock reports 4 March 2027 and uses the system pattern under test, which is day-first or
    // month-first.
    f.clock = rw::FixedClock({2027, 3, 4}, system.toStdString());
    const rw::DateOrder order = f.s.DateFormat;
    const auto readDate = [&](const std::string& text) {
        const auto d = rw::parseDate(text, order);
        return d ? QDate(d->year, d->month, d->day) : QDate();
    };

    auto screen = f.screen();
    auto* picker = child<rw::DateBox>(*screen, "DTPicker1");
    QCOMPARE(readDate(picker->text().toStdString()), QDate(2027, 3, 4));
    // A date typed in over the shown one.
    picker->selectAll();
    // 6 May is typed in the data's order. Read in the other order it would be 5 June, so a wrong
    // order shows up as a wrong date.
    QTest::keyClicks(picker, order == rw::DateOrder::DayFirst ? "06/05/2027" : "05/06/2027");
    QTest::keyClick(picker, Qt::Key_Return);
    QCOMPARE(picker->date(), QDate(2027, 5, 6));
    clickEnabled(*screen, "cmdPost");
    auto entries = f.history().readAll();
    QCOMPARE(entries.size(), std::size_t(2 + 3));
    // The entries from index 2 are the ones this post added. Each is read back in the data's
    // order.
    for (std::size_t i = 2; i < entries.size(); ++i)
        QCOMPARE(readDate(entries[i].EntryDate), QDate(2027, 5, 6));
    clickEnabled(*screen, "cmdExit");

    // The run dates its bills on the clock's day, 4 March: A1 adds rent and marker, and C3 adds
    // rent, repairs and marker.
    QVERIFY(rw::runChoice(f.context(), rw::BillingMode::PostOnly, "April  2027"));
    entries = f.history().readAll();
    QCOMPARE(entries.size(), std::size_t(2 + 3 + 2 + 3));  // A1 has no one-time charge now
    for (std::size_t i = 5; i < entries.size(); ++i)
        QCOMPARE(readDate(entries[i].EntryDate), QDate(2027, 3, 4));
    QLocale::setDefault(before);
}

void TestBillingScreens::damagedChargeIsNeitherPrintedNorPosted()
{
    Portfolio f;
    auto p = *f.properties().read(1);
    // The tax percentage is set out of range so that A1's charge no longer makes a valid amount.
    p.ChargeTaxPct[1] = 1.8e20f;
    f.properties().write(1, p);
    const std::string message =
        "Property A1 has a charge that is not a valid amount; no bill was made for it.";
    auto screen = f.screen();
    clickEnabled(*screen, "cmdPrint");
    clickEnabled(*screen, "cmdPost");
    // Print and Post each give the same message. Nothing is printed or posted, and the one-time
    // charge is kept.
    QCOMPARE(f.prompter.texts(), (std::vector<std::string>{message, message}));
    QVERIFY(f.printers.jobs.empty());
    QCOMPARE(f.history().count(), 2);
    QCOMPARE(f.properties().read(1)->ChargeAmount[4], 80.0f);
    clickEnabled(*screen, "cmdExit");

    // A run skips it with the same message and bills the others.
    f.prompter.asked.clear();
    QVERIFY(rw::runChoice(f.context(), rw::BillingMode::PostOnly, "January  2027"));
    QCOMPARE(f.prompter.texts().front(), message);
    // In the run, the skipped A1 gets the message first. Only C3's three entries are posted, and
    // the closing notice names A1.
    QCOMPARE(f.history().count(), 2 + 3);  // C3's rent, repairs and marker
    // Its closing words name the property not billed.
    QCOMPARE(f.prompter.texts().back(),
             std::string("Ledger has been Updated, except for these properties, which were not "
                         "billed: A1"));
}

// Prints to a PDF file in a folder that does not exist, through the real printer service.
struct UnwritablePdf : rw::ScreenPrinter {
    // choose does nothing, so no dialog appears. Each job is a real QtPrintDocument writing to the
    // given PDF path.
    explicit UnwritablePdf(std::string f) : file(std::move(f)) {}
    void choose(QWidget*, const std::string&) override {}
    std::shared_ptr<rw::PrintDocument> startJob(const std::string&) override
    {
        rw::PrinterChoice choice;
        choice.pdfFile = file;
        return std::make_shared<rw::QtPrintDocument>(choice);
    }
    std::string file;
};

void TestBillingScreens::outputThatCannotBeOpenedPostsNothing()
{
    Portfolio f;
    const std::string pdf = (f.s.folder / "missing" / "bill.pdf").string();
    const auto reasonGiven = [&](const std::string& text) {
        return text.find(pdf) != std::string::npos &&
               text.find("No such file or directory") != std::string::npos;
    };
    rw::ScreenContext context = f.context();
    // The screen and the run both take their printers from this factory instead of the recording
    // log.
    context.printers = [&] { return std::make_unique<UnwritablePdf>(pdf); };
    rw::BillingScreen screen(f.s, f.prompter, f.clock, context.printers);
    clickEnabled(screen, "cmdPrint");
    QCOMPARE(f.prompter.texts().size(), std::size_t(1));
    // The notice quotes the PDF path and the system's reason, No such file or directory.
    QVERIFY2(f.prompter.texts()[0].starts_with("The bill cannot be printed: ") &&
                 reasonGiven(f.prompter.texts()[0]),
             f.prompter.texts()[0].c_str());
    clickEnabled(screen, "cmdExit");

    f.prompter.asked.clear();
    // Print all with posting: no success notice is given, and the last notice says nothing was
    // printed or posted. The ledger, the repairs charge and the missing folder all stay as they
    // were.
    f.prompter.script(rw::Answer::Yes);  // "Update Ledger when Printed? "
    rw::runChoice(context, rw::BillingMode::PrintAll, "January  2027");
    const auto told = f.prompter.texts();
    QVERIFY(std::none_of(told.begin(), told.end(), [](const std::string& t) {
        return t == rw::kSentAndUpdated || t == rw::kSentToPrinter;
    }));
    QVERIFY2(told.back().starts_with("Nothing was printed or posted: ") && reasonGiven(told.back()),
             told.back().c_str());
    QCOMPARE(f.history().count(), 2);
    QCOMPARE(f.properties().read(1)->ChargeAmount[4], 80.0f);
    QVERIFY(!std::filesystem::exists(f.s.folder / "missing"));
}

// Print all with "Update Ledger when Printed?" answered Yes: the printout is delivered before
// the first bill is posted, so an output that fails at its end (a PDF on a full disk) leaves
// the ledger and the property records as they were; once it is taken, the bills are posted.
void TestBillingScreens::printAllWhoseOutputFailsAtItsEndPostsNothing()
{
    Portfolio f;
    const std::string reason = "the PDF file \"bills.pdf\" could not be written: No space left";
    // The recording printer is told to fail when the job is closed, with this reason. The job is
    // still filled with bills first.
    f.printers.failClosing = reason;
    const auto propertyFile = f.s.folder / rw::files::kProperty;
    const std::string propertiesBefore = driver::fileBytes(propertyFile);
    const auto entriesBefore = f.history().count();
    f.prompter.script(rw::Answer::Yes);  // "Update Ledger when Printed? "
    rw::runChoice(f.context(), rw::BillingMode::PrintAll, "January  2027");
    QCOMPARE(f.printers.jobs.size(), std::size_t(1));
    QVERIFY(!f.printers.jobs.back()->texts().empty());
    // The final notice is kNothingPrintedOrPosted followed by the reason. The entry count and the
    // property file's bytes are unchanged.
    QCOMPARE(f.prompter.texts().back(), rw::kNothingPrintedOrPosted + reason);
    QCOMPARE(f.history().count(), entriesBefore);
    QCOMPARE(driver::fileBytes(propertyFile), propertiesBefore);

    // Once closing succeeds, the same run with two Yes answers ends in kSentAndUpdated and posts
    // bills.
    f.printers.failClosing.reset();
    f.prompter.script(rw::Answer::Yes);
    f.prompter.script(rw::Answer::Yes);  // "Post again?" when asked
    rw::runChoice(f.context(), rw::BillingMode::PrintAll, "January  2027");
    QCOMPARE(f.prompter.texts().back(), std::string(rw::kSentAndUpdated));
    QVERIFY(f.history().count() > entriesBefore);
}

QTEST_MAIN(TestBillingScreens)
#include "test_billing_screens.moc"
