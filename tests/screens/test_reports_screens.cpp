// The "Transactions" and "Property Status Report" screens over a small data folder: the
// saved choices, the report shown with its bold names, "Ledger" with Ok, the unpaid filter,
// late fees and printing.

#include "platform/fixed_clock.h"
#include "platform/scripted_prompter.h"
#include "reports/report_chart_frame.h"
#include "reports/reports_entry.h"
#include "reports/status_report_frm.h"
#include "reports/transactions_frm.h"
#include "screens/date_box.h"
#include "screens/screen_context.h"
#include "store/data_files.h"
#include "store/numbers.h"
#include "store/record_file.h"
#include "store/records.h"
#include "store/session.h"
#include "store/settings.h"
#include "store/text_file.h"
#include "tests/screens/recording_printers.h"
#include "tests/screens/screen_driver.h"
#include "tests/unit/record_builders.h"

#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

#include <limits>

using namespace driver;

namespace {

// Drives the two report screens over a data folder built fresh in a temporary directory for each
// test, then checks what they show, save, print and ask. The Folder fixture writes settings, two
// properties, one tenant, four ledger entries and the saved report choices. It also wires a
// ScreenContext to a fixed clock, a scripted prompter and recording printers. Each test builds its
// own Folder and then a TransactionsFrm or StatusReportFrm over its context. Answers are scripted
// on the prompter before the click that asks. What was asked or printed is read back from the
// prompter and the printer log afterwards.
const rw::Date kToday{2026, 3, 31};

// A1 (tenant TA, Jo Bloggs) owes 400.00; B2 (tenant TB) is in credit; both bill in March.
struct Folder {
    Folder()
    {
        // Settings must exist before updateSettings can change them, so createSettings comes
        // first. The day-first order on both the session and the stored DateFormat makes the entry
        // dates and the saved range read with the day before the month.
        s.folder = dir.path().toStdString();
        s.DateFormat = rw::DateOrder::DayFirst;
        rw::createSettings(s.folder);
        rw::updateSettings(s.folder, [](rw::LandlordRecord& r) {
            r.MoneySymbol = "$";
            r.TaxName = "GST";
            r.HeadingLine1 = "Acme Lettings";
            r.DateFormat = "aus";
        });
        // A1 becomes record 1 and B2 record 2 of the property file, in the order appended; the
        // late-fee test adds C3 as record 3.
        property("A1", "Flat A", "TA");
        property("B2", "Flat B", "TB");
        rw::TenantRecord t;
        t.TenantCode = "TA";
        t.TenantName = "Jo Bloggs";
        rw::TypedFile<rw::TenantRecord>(s.folder, rw::files::kTenant).append(t);
        // A1 is charged 500 plus 50 tax and receives 150, so it owes 550 - 150 = 400.00. B2 is
        // charged 100 and receives 300, so it stands at -200.00. The two together total 200.00.
        entry("A1", "TA", "01/03/2026", "Rent", 500, 50, 0);
        entry("A1", "TA", "10/03/2026", "Receipt", 0, 0, 150);
        entry("B2", "TB", "02/03/2026", "Rent", 100, 0, 0);
        entry("B2", "TB", "12/03/2026", "Receipt", 0, 0, 300);
        // The saved choices TransactionsFrm opens on: an income report by property with charges
        // and without receipts, over a range holding all four entries.
        rw::writeLines(s.folder / rw::files::kRprtdata,
                       {";Rprtdata.lst", "", "[Income]", "IncludeCharges=yes", "IncludeReceipts=no",
                        "Totals=no", "DateStart=1/03/2026", "DateEnd=31/03/2026", "", "[Report]",
                        "LastReportBy=Property", "LastReportType=Income"});
        // The session's counts are set to match the two properties and one tenant written above.
        s.PropertyCount = 2;
        s.TenantCount = 1;
        // Every data-changed notice a screen sends is kept, so a test can check that none was
        // sent.
        context.dataChanged = [this](rw::DataChange what) { changes.push_back(what); };
    }
    // Appends a blank property record with only its code, name and tenant set; the write goes to
    // the folder, so the method stays const.
    void property(const char* code, const char* name, const char* tenant) const
    {
        rw::PropertyRecord p = rw::PropertyRecord::blank();
        p.PropertyCode = code;
        p.PropertyName = name;
        p.TenantCode = tenant;
        rw::TypedFile<rw::PropertyRecord>(s.folder, rw::files::kProperty).append(p);
    }
    // Appends one history entry for a property and tenant, with the date stored as the day-first
    // string given.
    void entry(const char* code, const char* tenant, const char* date, const char* what,
               float charged, float tax, float received) const
    {
        rw::HistoryRecord h;
        h.PropertyCode = code;
        h.TenantCode = tenant;
        h.EntryDate = date;
        h.Description = what;
        h.Charged = charged;
        h.TaxCharged = tax;
        h.Received = received;
        rw::TypedFile<rw::HistoryRecord>(s.folder, rw::files::kHistory).append(h);
    }
    // Reads property record n back, counting from 1 in appended order; n must name a stored
    // record, as the read is dereferenced directly.
    rw::PropertyRecord stored(std::int32_t n) const
    {
        return *rw::TypedFile<rw::PropertyRecord>(s.folder, rw::files::kProperty).read(n);
    }
    // The raw bytes of the saved report choices, compared whole to show whether the file was
    // touched.
    std::string reportFile() const { return fileBytes(s.folder / rw::files::kRprtdata); }

    QTemporaryDir dir;
    rw::Session s;
    rw::FixedClock clock{kToday, "d/MM/yyyy"};
    rw::ScriptedPrompter prompter;
    rw::test::PrinterLog printers;
    // Print jobs go through printers.factory(), so PrintCmd lands in printers.jobs instead of on a
    // printer.
    rw::ScreenContext context{s, prompter, clock, nullptr, printers.factory()};
    std::vector<rw::DataChange> changes;
};

// Copies the status list's rows in order, one string per report line.
QStringList listLines(QObject& screen)
{
    auto* list = child<QListWidget>(screen, "lboPropReport");
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Selects a row as a click would, which is what shows or hides the late-fee frame.
void chooseLine(QObject& screen, int row)
{
    child<QListWidget>(screen, "lboPropReport")->setCurrentRow(row);
}

}  // namespace

class TestReportsScreens : public QObject {
    Q_OBJECT
private slots:
    void opensOnTheSavedChoicesWithNamesInBold();
    void aDamagedExpenseIsNamedAndLeftOutOfTheTotal();
    void okSavesTheChoicesAndBuildsAgain();
    void ledgerWithOkAsksForTheStatusReportAndSavesNothing();
    void printsTheReportWithItsHeading();
    void theChartIsDrawnAtThePrintedSize();
    void statusListsAllOrTheUnpaid();
    void lateFeeGoesToTheChosenLinesProperty();
    void lateFeeRefusalsWriteNothing();
    void statusPrintingAndItsCancel();
    void noPropertiesNoStatusReport();
};

// An expense with an infinite cost must be named once and kept out of the expense total.
void TestReportsScreens::aDamagedExpenseIsNamedAndLeftOutOfTheTotal()
{
    Folder f;
    // rewriteAll replaces the expense file with exactly these two records, so the damaged one is
    // number 2, the number the message names.
    rw::TypedFile<rw::ExpenseRecord>(f.s.folder, rw::files::kExpenses)
        .rewriteAll({rw::test::expense("A1", "01/03/2026", "Repairs", 100),
                     rw::test::expense("A1", "02/03/2026", "Roof",
                                       std::numeric_limits<float>::infinity())});
    rw::TransactionsFrm screen(f.context);
    QVERIFY(f.prompter.texts().empty());  // the income report counts no expense
    // Index 1 is Expenses; Ok then builds the expense report, whose count meets the infinite cost.
    child<QComboBox>(screen, "ReportTypeCbo")->setCurrentIndex(1);
    click(screen, "OkCmd");
    const std::string named = "Expense 2 (A1, 02/03/2026, Roof): its cost is not a valid amount; "
                              "the totals leave it out.";
    // Exactly one message, naming the record by number, property, date and description.
    QCOMPARE(f.prompter.texts(), std::vector<std::string>{named});
    const QString shown = screen.shownText();
    // The same words appear in the report itself, indented by six spaces.
    QVERIFY2(shown.contains(QString::fromStdString("      " + named + "\n")), qPrintable(shown));
    // Only the 100.00 repair is totalled.
    QVERIFY(shown.contains(QRegularExpression("Total Expenses +\\$ 100\\.00\n")));
}

// The screen opens on the choices saved in the report file and shows group names bold at 12
// points.
void TestReportsScreens::opensOnTheSavedChoicesWithNamesInBold()
{
    Folder f;
    rw::TransactionsFrm screen(f.context);
    QCOMPARE(text(screen, "ReportTypeCbo"), QString("Income"));
    QVERIFY(child<QRadioButton>(screen, "PropertyOption")->isChecked());
    QVERIFY(child<QCheckBox>(screen, "ChargesChk")->isChecked());
    QVERIFY(!child<QCheckBox>(screen, "ReceiptsChk")->isChecked());
    // DescriptionOption belongs to the expense report, so an income report hides it.
    QVERIFY(child<QRadioButton>(screen, "DescriptionOption")->isHidden());
    QCOMPARE(text(screen, "Label1"), QString("Income Report"));
    QCOMPARE(text(screen, "Label2"), QString("by Properties"));
    // DateLbl joins the saved start and end with two spaces either side of To.
    QCOMPARE(text(screen, "DateLbl"), QString("1/03/2026  To  31/03/2026"));
    const QString shown = screen.shownText();
    QVERIFY(shown.contains("      Flat A\n"));
    // The tax line carries the 50 GST on A1's rent after 32 spaces of padding.
    QVERIFY(shown.contains("GST" + QString(32, ' ') + "50.00"));
    QVERIFY(!shown.contains("Receipt"));
    // The saved file uses CRLF, but the shown text has no carriage returns.
    QVERIFY(!shown.contains('\r'));
    // The group name is set in bold at 12 points.
    auto* view = child<QTextEdit>(screen, "RichTextBox1");
    QTextCursor at(view->document());
    // QTextCursor::charFormat reports the character before the cursor, so moving two past the
    // start of Flat A lands inside the name, not on the indent before it.
    at.setPosition(static_cast<int>(shown.indexOf("Flat A")) + 2);
    QCOMPARE(at.charFormat().fontWeight(), int(QFont::Bold));
    QCOMPARE(at.charFormat().fontPointSize(), 12.0);

    // Choosing "Expenses" offers Description instead of Tenant and no Charges/Receipts.
    child<QComboBox>(screen, "ReportTypeCbo")->setCurrentIndex(1);
    QVERIFY(!child<QRadioButton>(screen, "DescriptionOption")->isHidden());
    QVERIFY(child<QRadioButton>(screen, "TenantOption")->isHidden());
    QVERIFY(!child<QCheckBox>(screen, "ChargesChk")->isEnabled());
}

// Ok writes the changed choices back to the report file and rebuilds the report from them; an end
// before the start saves nothing.
void TestReportsScreens::okSavesTheChoicesAndBuildsAgain()
{
    Folder f;
    rw::TransactionsFrm screen(f.context);
    // Each click flips its box or picks its option: receipts on, charges off, grouping by tenant.
    click(screen, "ReceiptsChk");
    click(screen, "ChargesChk");
    click(screen, "TenantOption");
    click(screen, "OkCmd");
    const std::string saved = f.reportFile();
    // The file is written with CRLF line ends and keeps its comment line first.
    QVERIFY(saved.find("IncludeCharges=no\r\n") != std::string::npos);
    QVERIFY(saved.find("IncludeReceipts=yes\r\n") != std::string::npos);
    QVERIFY(saved.find("LastReportBy=Tenant\r\n") != std::string::npos);
    QVERIFY(saved.find(";Rprtdata.lst\r\n") == 0);
    // Rebuilt from what was saved: receipts by tenant, the name from the tenant file or the code.
    QCOMPARE(text(screen, "Label2"), QString("by Tenants"));
    const QString shown = screen.shownText();
    // TA has a tenant record, so its name is shown; TB has none, so its code is shown.
    QVERIFY(shown.contains("      Jo Bloggs\n"));
    QVERIFY(shown.contains("      TB\n"));
    // Receipts total 150 + 300 = 450.00.
    QVERIFY(shown.contains("Total Receipts    $ 450.00"));
    QVERIFY(!shown.contains("Rent"));
    QVERIFY(child<QCheckBox>(screen, "ReceiptsChk")->isChecked());

    // An end before the start is refused and nothing is saved.
    child<rw::DateBox>(screen, "DTPickerStart")->setDate(QDate(2026, 4, 2));
    click(screen, "OkCmd");
    // The whole file is byte for byte what the first Ok saved.
    QCOMPARE(f.reportFile(), saved);
    QVERIFY(f.prompter.texts().back().find("after the End Date") != std::string::npos);
}

// Choosing Ledger and pressing Ok ends the screen with the request to open the status report, and
// the report file stays as it was.
void TestReportsScreens::ledgerWithOkAsksForTheStatusReportAndSavesNothing()
{
    Folder f;
    const std::string before = f.reportFile();
    rw::TransactionsFrm screen(f.context);
    // Index 2 is Ledger; TotalsChk is changed as well, so an unsaved choice is pending when Ok is
    // pressed.
    child<QComboBox>(screen, "ReportTypeCbo")->setCurrentIndex(2);
    click(screen, "TotalsChk");
    click(screen, "OkCmd");
    // The caller reads result() to learn that the status report should open next.
    QCOMPARE(screen.result(), rw::TransactionsFrm::kOpenStatusReport);
    QCOMPARE(f.reportFile(), before);
}

void TestReportsScreens::printsTheReportWithItsHeading()
{
    Folder f;
    rw::TransactionsFrm screen(f.context);
    // With cancel set, the recording printers refuse the job, and none is kept.
    f.printers.cancel = true;
    click(screen, "PrintCmd");
    QVERIFY(f.printers.jobs.empty());
    f.printers.cancel = false;
    click(screen, "PrintCmd");
    // The heading starts with the settings' HeadingLine1, then the report name, its grouping and
    // its range.
    QVERIFY(f.printers.printedExactly("Acme Lettings"));
    QVERIFY(f.printers.printedExactly("Income Report"));
    QVERIFY(f.printers.printedExactly("Report by Properties"));
    QVERIFY(f.printers.printedExactly("1/03/2026 - 31/03/2026"));
    QVERIFY(f.printers.printedExactly("Charges   Receipts"));
    // Total charges are 500 + 50 + 100 = 650.00.
    QVERIFY(f.printers.printed("Total Charges    $ 650.00"));
}

// saveForPrint draws the chart to an image file at the printed size, and the drawing fills the
// picture.
void TestReportsScreens::theChartIsDrawnAtThePrintedSize()
{
    Folder f;
    rw::TransactionsFrm screen(f.context);
    auto* chart = screen.findChild<rw::ReportChartFrame*>("ReportChart");
    QVERIFY(chart);
    const QString file = f.dir.filePath("chart.png");
    // 7.5 by 4.5 inches, drawn at 200 dots an inch.
    QVERIFY(chart->saveForPrint(file, 10800, 6480));
    const QImage image(file);
    QCOMPARE(image.size(), QSize(1500, 900));
    // 200 dots an inch is 200 / 0.0254, about 7874 dots a metre.
    QCOMPARE(image.dotsPerMeterX(), 7874);
    // The chart fills its picture: what is drawn reaches near every edge.
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    // Every second row and column is sampled, which is enough to find the drawn edges.
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    // Each edge must fall within a tenth of the picture: 150 of 1500 across, 90 of 900 down.
    QVERIFY2(left < 150 && right > 1350 && top < 90 && bottom > 810,
             qPrintable(QString("%1 %2 %3 %4").arg(left).arg(right).arg(top).arg(bottom)));
}

// The status report lists every property's balance, or only those owing once ShowUnpaidOpt is
// chosen.
void TestReportsScreens::statusListsAllOrTheUnpaid()
{
    Folder f;
    rw::StatusReportFrm screen(f.context);
    QVERIFY(screen.openReport());
    QCOMPARE(text(screen, "lblBusName"), QString("Acme Lettings"));
    // lblDate spells the month out, taking the day from the fixed clock.
    QCOMPARE(text(screen, "lblDate"), QString("31-March-2026"));
    QStringList lines = listLines(screen);
    // Four rows: A1, B2, the row of dots above the total, and the total.
    QCOMPARE(lines.size(), 4);
    QVERIFY(lines[0].startsWith("TA           Jo Bloggs"));
    QVERIFY(lines[0].endsWith("A1                 400.00"));
    // B2 is in credit by 300 - 100, shown as -200.00.
    QVERIFY(lines[1].endsWith("  -200.00"));
    // 400.00 - 200.00 = 200.00.
    QVERIFY(lines[3].endsWith(" 200.00"));
    // No line is chosen yet, so the late-fee frame stays hidden.
    QVERIFY(child<QGroupBox>(screen, "Frame2")->isHidden());

    click(screen, "ShowUnpaidOpt");
    lines = listLines(screen);
    // B2 is dropped because it owes nothing, leaving A1, the dots and the total.
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines[0].startsWith("TA "));
    // The total is right-aligned to 73 characters: 67 spaces, then the six characters of 400.00.
    QCOMPARE(lines[2], QString(73 - 6, ' ') + "400.00");
}

// A late fee goes into a one-time charge slot of the property on the chosen line, even when its
// tenant has another property.
void TestReportsScreens::lateFeeGoesToTheChosenLinesProperty()
{
    Folder f;
    f.property("C3", "Flat C", "TB");  // a second property of TB, after B2
    rw::StatusReportFrm screen(f.context);
    QVERIFY(screen.openReport());
    screen.show();
    chooseLine(screen, 3);  // the total's dots: nothing to apply to
    QVERIFY(child<QGroupBox>(screen, "Frame2")->isHidden());
    chooseLine(screen, 2);  // C3, not B2 though both are TB's
    QVERIFY(!child<QGroupBox>(screen, "Frame2")->isHidden());
    type(screen, "LateFee", "25");
    type(screen, "TaxPercent", "10");
    clickEnabled(screen, "ApplyCmd");
    // The first fee lands in slot 4 of C3 (record 3), with its description, amount and tax
    // percent.
    QCOMPARE(f.stored(3).ChargeDesc[4], std::string("Late Fee"));
    QCOMPARE(f.stored(3).ChargeAmount[4], 25.0f);
    QCOMPARE(f.stored(3).ChargeTaxPct[4], 10.0f);
    // B2 (record 2) is left untouched.
    QCOMPARE(f.stored(2).ChargeAmount[4], 0.0f);
    QVERIFY(!child<QLabel>(screen, "Label5")->isHidden());
    // After an apply, Label5 shows and ApplyCmd is disabled until another line is chosen. That is
    // why the loop moves to row 1 and back before each further apply.
    QVERIFY(!child<QPushButton>(screen, "ApplyCmd")->isEnabled());

    // Two more fill slots 5 and 6; the fourth is refused with Cancel as the default.
    for (int i = 0; i < 2; ++i) {
        chooseLine(screen, 1);
        chooseLine(screen, 2);
        clickEnabled(screen, "ApplyCmd");
    }
    QCOMPARE(f.stored(3).ChargeAmount[6], 25.0f);
    // The property file holding all three fees, kept to show that the refused fourth writes
    // nothing.
    const std::string full = fileBytes(f.s.folder / rw::files::kProperty);
    chooseLine(screen, 1);
    chooseLine(screen, 2);
    // Cancel is scripted for the refusal, and the question must offer it as its default.
    f.prompter.script(rw::Answer::Cancel);
    clickEnabled(screen, "ApplyCmd");
    const auto& q = f.prompter.asked.back();
    QCOMPARE(q.text, std::string("One Time Charges limit Exceeded. Late Fee not Entered."));
    QCOMPARE(q.title, std::string("Charges limit Exceeded"));
    QVERIFY(q.defaultAnswer == rw::Answer::Cancel);
    QCOMPARE(fileBytes(f.s.folder / rw::files::kProperty), full);
}

// Each refused late fee, and the access refusal, leave the property file unchanged.
void TestReportsScreens::lateFeeRefusalsWriteNothing()
{
    Folder f;
    const std::string before = fileBytes(f.s.folder / rw::files::kProperty);
    {
        rw::StatusReportFrm screen(f.context);
        QVERIFY(screen.openReport());
        screen.show();
        // Row 0 is A1, so the frame and its fee box are offered.
        chooseLine(screen, 0);
        // Empty, zero, not a number, and the amount amountNotKeptMessage describes: each brings
        // one message and no write.
        for (const char* fee : {"", "0", "abc", "200000.01"}) {
            type(screen, "LateFee", fee);
            click(screen, "ApplyCmd");
            QCOMPARE(text(screen, "LateFee"), QString(fee));  // what was typed stays
        }
        // Four values, four questions.
        QCOMPARE(int(f.prompter.asked.size()), 4);
        // A Single would keep another figure.
        QCOMPARE(f.prompter.texts().back(), rw::amountNotKeptMessage("Amount", "200000.01"));
        // A Level 2 user is refused when editing is protected.
        rw::updateSettings(f.s.folder, [](rw::LandlordRecord& r) { r.ProtectEditing3 = -1; });
        f.s.PasswordOn = true;
        f.s.Level2PasswordGiven = true;
        type(screen, "LateFee", "12");
        click(screen, "ApplyCmd");
        QVERIFY(f.prompter.texts().back().find("Access Denied") != std::string::npos);
        // propertiesChanged reports no write to the caller.
        QVERIFY(!screen.propertiesChanged());
    }
    // Checked after the screen is destroyed, so anything written on closing would also show here.
    QCOMPARE(fileBytes(f.s.folder / rw::files::kProperty), before);
}

// A cancelled print dialog sends nothing and asks nothing. A real print of the unpaid view prints
// only what that view lists, then tells the user.
void TestReportsScreens::statusPrintingAndItsCancel()
{
    Folder f;
    rw::StatusReportFrm screen(f.context);
    QVERIFY(screen.openReport());
    f.printers.cancel = true;
    click(screen, "cmdPrintReport");
    QVERIFY(f.printers.jobs.empty());
    // Cancelling is silent: no message either.
    QVERIFY(f.prompter.asked.empty());
    f.printers.cancel = false;
    click(screen, "ShowUnpaidOpt");
    click(screen, "cmdPrintReport");
    QVERIFY(f.printers.printedExactly("Ledger Status Report"));
    // Only A1's 400.00 is printed; B2's credit is filtered out by the unpaid view.
    QVERIFY(f.printers.printedExactly("   400.00"));
    QVERIFY(!f.printers.printed("-200.00"));
    QCOMPARE(f.prompter.texts().back(), std::string("Data Sent to Printer !"));
}

// With the property file gone, startStatusReport only says there is nothing to report.
void TestReportsScreens::noPropertiesNoStatusReport()
{
    Folder f;
    std::filesystem::remove(f.s.folder / rw::files::kProperty);
    rw::startStatusReport(f.context);
    QCOMPARE(f.prompter.texts(), std::vector<std::string>{"No Properties recorded..."});
    // No notice was sent, so no screen reported a change.
    QVERIFY(f.changes.empty());
}

QTEST_MAIN(TestReportsScreens)
#include "test_reports_screens.moc"
