// The Rental Details and Charges tabs, driven through their controls on a temporary folder.

#include "platform/fixed_clock.h"
#include "platform/scripted_prompter.h"
#include "properties/charges_tab.h"
#include "properties/comments.h"
#include "properties/descriptions.h"
#include "properties/rental_tab.h"
#include "store/data_files.h"
#include "store/numbers.h"
#include "store/record_file.h"
#include "store/records.h"
#include "store/session.h"
#include "store/settings.h"
#include "tests/screens/lost_characters.h"
#include "tests/screens/screen_driver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <optional>

using namespace driver;

namespace {

struct Folder {
    Folder() : clock(rw::Date{2026, 1, 5}, "d/MM/yyyy")
    {
        session.folder = dir.path().toStdString();
        rw::createSettings(session.folder);
        // lblMoneySymbol1 shows this "$" in rentalShowsTheRecord.
        rw::updateSettings(session.folder, [](rw::LandlordRecord& r) { r.MoneySymbol = "$"; });

        auto elm = rw::PropertyRecord::blank();
        elm.PropertyCode = "ELM";
        elm.PropertyName = "Elm Cottage";
        elm.TenantCode = "SMITH";
        elm.LeaseStart = "1/02/2026";
        elm.CommencingRent = "850";
        elm.BillMessage = "Rent rises in May";
        // LateFeeOn -1 shows as ChkLateFee checked. After unchecking the box and saving, it is
        // stored as 0 with LateFeeYesNo "no".
        elm.LateFeeOn = -1;
        elm.LateFeeEvery = "7";
        elm.LateFeeAmount = "5";
        // The charge arrays are used from index 1: txtCHARGES1 maps to ChargeAmount[1], and
        // txtCHARGES6 maps to ChargeAmount[6].
        elm.ChargeDesc[1] = "Rent";
        elm.ChargeAmount[1] = 100;
        elm.ChargeTaxPct[1] = 10;
        auto oak = rw::PropertyRecord::blank();
        oak.PropertyCode = "OAK";
        oak.PropertyName = "Oak Flat";
        oak.LateFeeOn = -1;
        oak.LateFeeAmount = "0";
        properties().append(elm);
        properties().append(oak);
        rw::TenantRecord smith;
        smith.TenantCode = "SMITH";
        smith.TenantName = "J Smith";
        rw::TypedFile<rw::TenantRecord>(session.folder, rw::files::kTenant).append(smith);

        session.PropertyCount = 2;
        session.TenantCount = 1;
        session.CurrentPropertyNo = 1;
        // Descriptions.dat is seeded with two CRLF-terminated entries. ensureDescriptions returns
        // the count, which is kept in the session.
        QFile list(dir.filePath("Descriptions.dat"));
        list.open(QIODevice::WriteOnly);
        list.write("Cleaning\r\nWater\r\n");
        list.close();
        session.DescriptionCount = rw::ensureDescriptions(session.folder);
    }
    rw::TypedFile<rw::PropertyRecord> properties() const
    {
        return rw::TypedFile<rw::PropertyRecord>(session.folder, rw::files::kProperty);
    }
    // read returns an optional. It is dereferenced without a check because both records exist
    // throughout every test.
    rw::PropertyRecord stored(int n) const { return *properties().read(n); }
    // Returns raw bytes, for comparing a file before and after a refused save.
    QByteArray file(const char* name) const
    {
        QFile f(dir.filePath(name));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }

    QTemporaryDir dir;
    rw::Session session;
    rw::ScriptedPrompter prompter;
    rw::FixedClock clock;
};

// Runs a save (Save, or leaving the tab, which first asks "Save Changes ?") over pasted text
// the files cannot hold in full: No writes nothing, Yes goes on.
void savesLosingCharactersOnlyWhenAccepted(Folder& f, bool leaving,
                                           const std::function<void(rw::Answer)>& save)
{
    const std::string before = folderBytes(f.dir.path());
    // Leaving asks two questions: "Save Changes ?" and then the lost-characters question. A plain
    // save asks only the second.
    const std::size_t questions = leaving ? 2 : 1;
    for (const rw::Answer answer : {rw::Answer::No, rw::Answer::Yes}) {
        f.prompter.asked.clear();
        if (leaving)
            f.prompter.script(rw::Answer::Yes);
        f.prompter.script(answer);
        save(answer);
        QCOMPARE(f.prompter.asked.size(), questions);
        QCOMPARE(f.prompter.asked.back().text, lostCharactersQuestion());
        QCOMPARE(f.prompter.asked.back().defaultAnswer, std::optional(rw::Answer::No));
        // Only the No pass promises an unchanged folder. What the Yes pass wrote is checked by the
        // caller through the stored records.
        if (answer == rw::Answer::No)
            QCOMPARE(folderBytes(f.dir.path()), before);
    }
}

}  // namespace

// Each slot builds its own Folder and one tab on it. fill or showing loads the current property
// before the controls are driven.
class TestRentalChargesTabs : public QObject {
    Q_OBJECT
private slots:
    void chargesSaveStoresSinglesAndShowsTotals();
    void chargesTotalsFollowTyping();
    void chargesNewOneTimeDescriptionJoinsTheList();
    void chargesAskBeforeLeaving();
    void chargesRefuseABoxThatHoldsNoAmount();
    void chargesShowTheBillsFigures();
    void chargesRefuseAnAmountASingleCannotKeep();
    void rentalShowsTheRecord();
    void rentalLateFeeFormsSwitch();
    void rentalClearingTheBoxWritesTheRecord();
    void rentalShowingClearsALateFeeOfZero();
    void rentalCommentsAndInsertDate();
    void insertDateWritesTheDataOrder_data();
    void insertDateWritesTheDataOrder();
    void rentalAsksBeforeLeaving();
    void rentalChangeMessageSavesFirst();
    void rentalRefusesALateFeeThatIsNoAmount();
    void charactersTheFilesCannotHoldAreNamedBeforeSaving();
};

void TestRentalChargesTabs::chargesSaveStoresSinglesAndShowsTotals()
{
    Folder f;
    rw::ChargesTab tab(f.session, f.prompter, f.clock);
    tab.show();
    tab.fill();
    QCOMPARE(child<QLineEdit>(tab, "txtCHARGES1")->text(), QString("100"));
    QCOMPARE(child<QLineEdit>(tab, "txtTOTAL1")->text(), QString("110.00"));
    QCOMPARE(child<QLabel>(tab, "lblTenantName3")->text(), QString("J Smith"));
    // The property combo exists on this tab but is not visible.
    QVERIFY(!child<QComboBox>(tab, "cboPropertyId3")->isVisible());

    type(tab, "txtCHARGES2", "50");
    type(tab, "txtCHARGES3", "33.33");
    type(tab, "txtPercent3", "10");
    type(tab, "txtCHARGES6", "25");
    click(tab, "cmdSAVE3");

    const auto p = f.stored(1);
    QCOMPARE(p.ChargeAmount[2], 50.0f);
    QCOMPARE(p.ChargeAmount[3], 33.33f);
    QCOMPARE(p.ChargeTaxPct[3], 10.0f);
    QCOMPARE(p.ChargeAmount[6], 25.0f);
    // BillMessage is not edited on this tab, and the save leaves it as it was.
    QCOMPARE(p.BillMessage, std::string("Rent rises in May"));
    QCOMPARE(child<QLineEdit>(tab, "txtTOTAL3")->text(), QString("36.66"));
    QCOMPARE(child<QLineEdit>(tab, "txtTOTAL4")->text(), QString());
    QCOMPARE(child<QLineEdit>(tab, "txtGROSS_TOTAL")->text(), QString("208.33"));
    QCOMPARE(child<QLineEdit>(tab, "txtTAX_TOTAL")->text(), QString("13.33"));
    QCOMPARE(child<QLineEdit>(tab, "txtNET_TOTAL")->text(), QString("221.66"));
    QVERIFY(child<QLineEdit>(tab, "txtNET_TOTAL")->isReadOnly());
    QVERIFY(f.prompter.asked.empty());
}

void TestRentalChargesTabs::chargesTotalsFollowTyping()
{
    Folder f;
    rw::ChargesTab tab(f.session, f.prompter, f.clock);
    tab.show();
    tab.fill();
    // The percent box takes at most 5 characters.
    QCOMPARE(child<QLineEdit>(tab, "txtPercent1")->maxLength(), 5);
    type(tab, "txtPercent1", "0");
    QCOMPARE(child<QLineEdit>(tab, "txtTOTAL1")->text(), QString("100.00"));
    // A zero tax total shows as ".00", with no leading zero.
    QCOMPARE(child<QLineEdit>(tab, "txtTAX_TOTAL")->text(), QString(".00"));
    click(tab, "Command5");  // Cancel shows the record again
    QCOMPARE(child<QLineEdit>(tab, "txtPercent1")->text(), QString("10"));
    QCOMPARE(child<QLineEdit>(tab, "txtTOTAL1")->text(), QString("110.00"));
    // Nothing was saved, so the stored tax is still 10.
    QCOMPARE(f.stored(1).ChargeTaxPct[1], 10.0f);
}

void TestRentalChargesTabs::chargesNewOneTimeDescriptionJoinsTheList()
{
    Folder f;
    rw::ChargesTab tab(f.session, f.prompter, f.clock);
    tab.show();
    tab.fill();
    auto* combo = child<QComboBox>(tab, "OneTimeChargeCbox1");
    // The one-time combo uses a fixed-pitch font.
    QVERIFY(QFontInfo(combo->font()).fixedPitch());
    // The combo holds the two entries seeded into Descriptions.dat.
    QCOMPARE(combo->count(), 2);
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), "Repairs");
    child<QComboBox>(tab, "OneTimeChargeCbox2")->setEditText("Water");
    child<QComboBox>(tab, "OneTimeChargeCbox3")->setEditText("Cleaning");
    click(tab, "cmdSAVE3");
    // Repairs joins the list in its alphabetical place. Water and Cleaning were already there and
    // are not added again.
    QCOMPARE(f.file("Descriptions.dat"), QByteArray("Cleaning\r\nRepairs\r\nWater\r\n"));
    // One-time combo 1 is stored in ChargeDesc[4], after the three permanent lines.
    QCOMPARE(f.stored(1).ChargeDesc[4], std::string("Repairs"));
    QCOMPARE(combo->count(), 3);
    QCOMPARE(combo->currentText(), QString("Repairs"));

    // A second save leaves the file unchanged byte for byte.
    click(tab, "cmdSAVE3");
    QCOMPARE(f.file("Descriptions.dat"), QByteArray("Cleaning\r\nRepairs\r\nWater\r\n"));
}

void TestRentalChargesTabs::chargesAskBeforeLeaving()
{
    Folder f;
    rw::ChargesTab tab(f.session, f.prompter, f.clock);
    tab.show();
    tab.fill();
    // The combos show the record's (blank) one-time descriptions, not the list's first entry.
    QVERIFY(tab.checkChanged().saved == false);
    QVERIFY(f.prompter.asked.empty());

    type(tab, "txtCHARGES1", "120");
    f.prompter.script(rw::Answer::No);
    // No declines the change: one question is asked and nothing is written.
    QVERIFY(tab.checkChanged().declined);
    QCOMPARE(f.prompter.texts(), std::vector<std::string>{"Save Changes ?"});
    QCOMPARE(f.stored(1).ChargeAmount[1], 100.0f);

    f.prompter.script(rw::Answer::Yes);
    QVERIFY(tab.checkChanged().saved);
    QCOMPARE(f.stored(1).ChargeAmount[1], 120.0f);
    // 120 plus 10% tax (12) makes 132.00.
    QCOMPARE(child<QLineEdit>(tab, "txtTOTAL1")->text(), QString("132.00"));
}

void TestRentalChargesTabs::chargesRefuseABoxThatHoldsNoAmount()
{
    Folder f;
    rw::ChargesTab tab(f.session, f.prompter, f.clock);
    tab.show();
    tab.fill();
    const QByteArray before = f.file("Property.dat");
    type(tab, "txtCHARGES2", "50");
    // "1,45" is not an amount, while "1,450" further down is one.
    type(tab, "txtCHARGES1", "1,45");
    click(tab, "cmdSAVE3");
    QCOMPARE(f.prompter.texts(),
             std::vector<std::string>{
                 "Rent: \"1,45\" is not an amount. Type a number such as 1450.50."});
    QCOMPARE(f.file("Property.dat"), before);
    QCOMPARE(child<QLineEdit>(tab, "txtCHARGES1")->text(), QString("1,45"));  // kept as typed
    QCOMPARE(child<QLineEdit>(tab, "txtCHARGES2")->text(), QString("50"));

    type(tab, "txtCHARGES1", "1,450");
    // The total already follows the typed "1,450": 1450 + 145 = 1595.00.
    QCOMPARE(child<QLineEdit>(tab, "txtTOTAL1")->text(), QString("1595.00"));
    click(tab, "cmdSAVE3");
    // Still one question in all: the accepted save asks nothing new.
    QCOMPARE(f.prompter.asked.size(), std::size_t{1});
    QCOMPARE(f.stored(1).ChargeAmount[1], 1450.0f);
    QCOMPARE(f.stored(1).ChargeAmount[2], 50.0f);
    // After the save the box shows the stored 1450 instead of the text as typed.
    QCOMPARE(child<QLineEdit>(tab, "txtCHARGES1")->text(), QString("1450"));
}

void TestRentalChargesTabs::rentalShowsTheRecord()
{
    Folder f;
    rw::RentalTab tab(f.session, f.prompter, f.clock);
    tab.show();
    tab.showing();
    QCOMPARE(child<QLineEdit>(tab, "txtSTART")->text(), QString("1/02/2026"));
    QCOMPARE(child<QLineEdit>(tab, "txtSTART")->maxLength(), 10);
    QCOMPARE(child<QLineEdit>(tab, "txtDueDate")->maxLength(), 17);
    QCOMPARE(child<QLineEdit>(tab, "txtCommenceRental")->text(), QString("850.00"));
    QCOMPARE(child<QPlainTextEdit>(tab, "txtPropertyMessage")->toPlainText(),
             QString("Rent rises in May"));
    QVERIFY(child<QPlainTextEdit>(tab, "txtPropertyMessage")->isReadOnly());
    QCOMPARE(child<QLabel>(tab, "lblTenantName2")->text(), QString("J Smith"));
    QCOMPARE(child<QLabel>(tab, "lblMoneySymbol1")->text(), QString("$"));
    // ELM is record 1 of 2, so Previous is disabled and Next is enabled.
    QVERIFY(!child<QPushButton>(tab, "CmdPrevious2")->isEnabled());
    QVERIFY(child<QPushButton>(tab, "CmdNext2")->isEnabled());
    QVERIFY(child<QCheckBox>(tab, "ChkLateFee")->isChecked());
    // Form 1 is shown, with the amount and period boxes, because LateFeeEvery is set.
    QVERIFY(child<QRadioButton>(tab, "OptionGroupCharge1")->isChecked());
    QCOMPARE(child<QLineEdit>(tab, "LateFeeAmountTxt")->text(), QString("5.00"));
    QCOMPARE(child<QLineEdit>(tab, "LateFeePeriodTxt")->text(), QString("7"));
    QVERIFY(child<QLineEdit>(tab, "LateFeeAmountTxt")->isEnabled());
    QVERIFY(!child<QLineEdit>(tab, "LateFeeAmount2Txt")->isEnabled());
    QVERIFY(!child<QComboBox>(tab, "LateFeeDateCb")->isEnabled());
    // The day combo offers 31 choices.
    QCOMPARE(child<QComboBox>(tab, "LateFeeDateCb")->count(), 31);
    QVERIFY(f.prompter.asked.empty());
}

void TestRentalChargesTabs::rentalLateFeeFormsSwitch()
{
    Folder f;
    rw::RentalTab tab(f.session, f.prompter, f.clock);
    tab.show();
    tab.showing();
    click(tab, "OptionGroupCharge2");
    QVERIFY(!child<QLineEdit>(tab, "LateFeeAmountTxt")->isEnabled());
    QVERIFY(child<QLineEdit>(tab, "LateFeeAmount2Txt")->isEnabled());
    QVERIFY(child<QComboBox>(tab, "LateFeeDateCb")->isEnabled());
    type(tab, "LateFeeAmount2Txt", "12.50");
    child<QComboBox>(tab, "LateFeeDateCb")->setCurrentText("10th.");
    click(tab, "CmdSave2");

    const auto p = f.stored(1);
    // Saving in form 2 clears LateFeeEvery and stores the chosen day text and the amount.
    QCOMPARE(p.LateFeeEvery, std::string());
    QCOMPARE(p.LateFeeDay, std::string("10th."));
    QCOMPARE(p.LateFeeAmount, std::string("12.50"));
    QCOMPARE(p.LateFeeOn, std::int16_t(-1));
    QCOMPARE(p.LateFeeYesNo, std::string("yes"));
    QCOMPARE(child<QLineEdit>(tab, "LateFeeAmountTxt")->text(), QString());  // form 1 blanked

    // Filling record 2 and then record 1 again shows that the tab reloads from the file rather
    // than keeping what its boxes held.
    f.session.CurrentPropertyNo = 2;
    tab.fill();
    f.session.CurrentPropertyNo = 1;
    tab.fill();
    QVERIFY(child<QRadioButton>(tab, "OptionGroupCharge2")->isChecked());
    QCOMPARE(child<QComboBox>(tab, "LateFeeDateCb")->currentText(), QString("10th."));
    QCOMPARE(child<QLineEdit>(tab, "LateFeeAmount2Txt")->text(), QString("12.50"));

    click(tab, "OptionGroupCharge1");
    QVERIFY(child<QLineEdit>(tab, "LateFeeAmountTxt")->isEnabled());
    QVERIFY(!child<QComboBox>(tab, "LateFeeDateCb")->isEnabled());
}

void TestRentalChargesTabs::rentalClearingTheBoxWritesTheRecord()
{
    Folder f;
    rw::RentalTab tab(f.session, f.prompter, f.clock);
    tab.show();
    tab.showing();
    auto* controls = child<QLineEdit>(tab, "LateFeeAmountTxt");
    // Unchecking hides and clears the late-fee controls and writes the record at once, though with
    // the late fee still on.
    click(tab, "ChkLateFee");
    QVERIFY(!controls->isVisible());
    QCOMPARE(controls->text(), QString());
    // The record is written at once, its late fee still on until the tab is saved.
    QCOMPARE(f.stored(1).LateFeeYesNo, std::string("yes"));
    QCOMPARE(f.stored(1).LateFeeOn, std::int16_t(-1));

    click(tab, "CmdSave2");
    // Only CmdSave2 turns the late fee off. LateFeeEvery keeps its 7.
    QCOMPARE(f.stored(1).LateFeeOn, std::int16_t(0));
    QCOMPARE(f.stored(1).LateFeeYesNo, std::string("no"));
    QCOMPARE(f.stored(1).LateFeeEvery, std::string("7"));

    // Checking the box again shows and enables the controls once more.
    click(tab, "ChkLateFee");
    QVERIFY(controls->isVisible());
    QVERIFY(controls->isEnabled());
}

void TestRentalChargesTabs::rentalShowingClearsALateFeeOfZero()
{
    Folder f;
    // OAK, record 2, whose late fee is on with an amount of "0".
    f.session.CurrentPropertyNo = 2;
    rw::RentalTab tab(f.session, f.prompter, f.clock);
    tab.show();
    tab.showing();
    QVERIFY(!child<QCheckBox>(tab, "ChkLateFee")->isChecked());
    QVERIFY(!child<QLineEdit>(tab, "LateFeeAmount2Txt")->isVisible());
    QVERIFY(child<QGroupBox>(tab, "LateFeeFrm")->isVisible());
    // showing() itself stores LateFeeOn 0 for that zero amount, without any save.
    QCOMPARE(f.stored(2).LateFeeOn, std::int16_t(0));
    QVERIFY(child<QPushButton>(tab, "CmdPrevious2")->isEnabled());
    // On the last record Previous is enabled and Next is disabled.
    QVERIFY(!child<QPushButton>(tab, "CmdNext2")->isEnabled());
}

void TestRentalChargesTabs::chargesShowTheBillsFigures()
{
    Folder f;
    rw::ChargesTab tab(f.session, f.prompter, f.clock);
    tab.show();
    tab.fill();
    type(tab, "txtCHARGES1", "123.45");
    type(tab, "txtCHARGES2", "2200");
    // 123.45 + 12.35 (the tax of 12.345 rounded to the cent), as the bill shows it.
    QCOMPARE(child<QLineEdit>(tab, "txtTOTAL1")->text(), QString("135.80"));
    QCOMPARE(child<QLineEdit>(tab, "txtTOTAL2")->text(), QString("2200.00"));
    // Gross is 123.45 + 2200 = 2323.45 and tax is 12.35, so net is 2335.80.
    QCOMPARE(child<QLineEdit>(tab, "txtGROSS_TOTAL")->text(), QString("2323.45"));
    QCOMPARE(child<QLineEdit>(tab, "txtTAX_TOTAL")->text(), QString("12.35"));
    QCOMPARE(child<QLineEdit>(tab, "txtNET_TOTAL")->text(), QString("2335.80"));
}

void TestRentalChargesTabs::chargesRefuseAnAmountASingleCannotKeep()
{
    Folder f;
    rw::ChargesTab tab(f.session, f.prompter, f.clock);
    tab.show();
    tab.fill();
    const QByteArray before = f.file("Property.dat");
    // Near 200000 a single-precision float steps in 1/64, so .01 cannot be kept. The save is
    // refused and the file is left untouched.
    type(tab, "txtCHARGES1", "200000.01");
    click(tab, "cmdSAVE3");
    QCOMPARE(f.prompter.texts(),
             std::vector<std::string>{rw::amountNotKeptMessage("Rent", "200000.01")});
    QCOMPARE(f.file("Property.dat"), before);
    QCOMPARE(child<QLineEdit>(tab, "txtCHARGES1")->text(), QString("200000.01"));

    // .50 is a multiple of 1/64, so 200000.5 is kept exactly and the save goes through with no new
    // message.
    type(tab, "txtCHARGES1", "200000.50");
    click(tab, "cmdSAVE3");
    QCOMPARE(f.prompter.asked.size(), std::size_t{1});
    QCOMPARE(f.stored(1).ChargeAmount[1], 200000.5f);
}

void TestRentalChargesTabs::insertDateWritesTheDataOrder_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<QString>("written");
    // The system's pattern is d/MM/yyyy: a month-first folder writes its own fixed form.
    QTest::newRow("day first") << int(rw::DateOrder::DayFirst) << "5/01/2026";
    QTest::newRow("month first") << int(rw::DateOrder::MonthFirst) << "01/05/2026";
}

void TestRentalChargesTabs::insertDateWritesTheDataOrder()
{
    QFETCH(int, order);
    QFETCH(QString, written);
    Folder f;
    // The order is set in the session only. The settings file keeps its blank DateFormat.
    f.session.DateFormat = static_cast<rw::DateOrder>(order);
    rw::RentalTab tab(f.session, f.prompter, f.clock);
    tab.show();
    tab.showing();
    // cmdDate inserts the clock's today, 5 January 2026, into the comments box.
    click(tab, "cmdDate");
    QCOMPARE(child<QPlainTextEdit>(tab, "txtRentalComments")->toPlainText(), written);
}

void TestRentalChargesTabs::rentalCommentsAndInsertDate()
{
    Folder f;
    rw::RentalTab tab(f.session, f.prompter, f.clock);
    tab.show();
    tab.showing();
    auto* box = child<QPlainTextEdit>(tab, "txtRentalComments");
    QCOMPARE(box->toPlainText(), QString());
    QTest::keyClicks(box, "Keys with agent, spare in safe ");
    click(tab, "cmdDate");  // the folder is month first (a blank DateFormat)
    // The date is inserted at the cursor, after the text typed before it.
    QCOMPARE(box->toPlainText(), QString("Keys with agent, spare in safe 01/05/2026"));
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClick(box, Qt::Key_Return);
    // The two trailing Returns are dropped on save, from both the box and the file.
    click(tab, "CmdSave2");
    QCOMPARE(box->toPlainText(), QString("Keys with agent, spare in safe 01/05/2026"));
    // The file holds the property name on one line, then the comment in double quotes, each ending
    // in CRLF.
    QCOMPARE(f.file("RentalComments.dat"),
             QByteArray("Elm Cottage\r\n\"Keys with agent, spare in safe 01/05/2026\"\r\n"));
    tab.fill();
    // Refilled from the file, the box shows the comment with a single trailing newline.
    QCOMPARE(box->toPlainText(), QString("Keys with agent, spare in safe 01/05/2026\n"));

    // A double quote cannot be kept in the file: refused, and the box keeps what was typed.
    const QByteArray before = f.file("RentalComments.dat");
    box->setPlainText("Fitted a 6\" pipe");
    click(tab, "CmdSave2");
    QCOMPARE(f.prompter.texts(), std::vector<std::string>{rw::kQuoteInComment});
    // The refusal is shown with the warning icon.
    QCOMPARE(f.prompter.asked[0].icon, rw::Icon::Warning);
    QCOMPARE(f.file("RentalComments.dat"), before);
    QCOMPARE(box->toPlainText(), QString("Fitted a 6\" pipe"));
}

void TestRentalChargesTabs::rentalAsksBeforeLeaving()
{
    Folder f;
    rw::RentalTab tab(f.session, f.prompter, f.clock);
    tab.show();
    tab.showing();
    // Nothing has changed yet, so no question is asked.
    QVERIFY(!tab.checkChanged().declined);
    QVERIFY(f.prompter.asked.empty());

    type(tab, "txtEND", "31/01/2027");
    type(tab, "LateFeePeriodTxt", "14");
    // Two No answers are scripted, because declining with these two changes asks "Save Changes ?"
    // twice.
    f.prompter.script(rw::Answer::No);
    f.prompter.script(rw::Answer::No);
    QVERIFY(tab.checkChanged().declined);
    QCOMPARE(f.prompter.texts(), (std::vector<std::string>{"Save Changes ?", "Save Changes ?"}));
    QCOMPARE(f.stored(1).LeaseEnd, std::string());

    f.prompter.asked.clear();
    // One Yes saves both changes after a single question.
    f.prompter.script(rw::Answer::Yes);
    QVERIFY(tab.checkChanged().saved);
    QCOMPARE(f.prompter.asked.size(), std::size_t(1));
    QCOMPARE(f.stored(1).LeaseEnd, std::string("31/01/2027"));
    QCOMPARE(f.stored(1).LateFeeEvery, std::string("14"));
}

void TestRentalChargesTabs::rentalChangeMessageSavesFirst()
{
    Folder f;
    rw::RentalTab tab(f.session, f.prompter, f.clock);
    // The spy is attached before the tab is shown, so no emission is missed.
    QSignalSpy spy(&tab, &rw::RentalTab::changeMessageRequested);
    tab.show();
    tab.showing();
    type(tab, "txtREVIEW", "1/08/2026");
    click(tab, "CmdChangeMessage");
    // The click emits changeMessageRequested once and also writes the typed review date to the
    // record.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(f.stored(1).RentReview, std::string("1/08/2026"));
}

void TestRentalChargesTabs::rentalRefusesALateFeeThatIsNoAmount()
{
    Folder f;
    rw::RentalTab tab(f.session, f.prompter, f.clock);
    tab.show();
    tab.showing();
    const QByteArray before = f.file("Property.dat");
    // "1,450" would be accepted on its own. It is held back here only because the late fee fails.
    type(tab, "txtCommenceRental", "1,450");
    type(tab, "LateFeeAmountTxt", "abc");
    click(tab, "CmdSave2");
    // Only the late fee is reported. The file is left unchanged, and both boxes keep what was
    // typed.
    QCOMPARE(f.prompter.texts(),
             std::vector<std::string>{
                 "Late Fee: \"abc\" is not an amount. Type a number such as 1450.50."});
    QCOMPARE(f.file("Property.dat"), before);
    QCOMPARE(child<QLineEdit>(tab, "LateFeeAmountTxt")->text(), QString("abc"));
    QCOMPARE(child<QLineEdit>(tab, "txtCommenceRental")->text(), QString("1,450"));

    type(tab, "LateFeeAmountTxt", "1,450.50");  // room for the separator
    click(tab, "CmdSave2");
    QCOMPARE(f.prompter.asked.size(), std::size_t{1});
    // "1,450" is stored as "1450".
    QCOMPARE(f.stored(1).CommencingRent, std::string("1450"));
    QCOMPARE(f.stored(1).LateFeeAmount, std::string("1450.5"));  // the same number in 6
}

QTEST_MAIN(TestRentalChargesTabs)
#include "test_rental_charges_tabs.moc"

void TestRentalChargesTabs::charactersTheFilesCannotHoldAreNamedBeforeSaving()
{
    // kStoredForIt is the form in which the files keep kPartlyStorable. It is compared as a
    // std::string against the stored fields.
    const std::string stored = kStoredForIt.toStdString();
    // With leaving false the tab is saved by its button. With leaving true it is saved through
    // checkChanged, which asks "Save Changes ?" first.
    for (const bool leaving : {false, true}) {
        {
            Folder f;
            rw::ChargesTab tab(f.session, f.prompter, f.clock);
            tab.show();
            tab.fill();
            auto* permanent = child<QLineEdit>(tab, "txtPERM_CHARGES2");
            auto* oneTime = child<QComboBox>(tab, "OneTimeChargeCbox1")->lineEdit();
            for (QLineEdit* box : {permanent, oneTime}) {
                box->selectAll();
                // insert replaces the selected text, the way a paste would.
                box->insert(kPartlyStorable);
            }
            savesLosingCharactersOnlyWhenAccepted(f, leaving, [&](rw::Answer answer) {
                if (leaving)
                    tab.checkChanged();
                else
                    click(tab, "cmdSAVE3");
                if (answer == rw::Answer::No)
                    QCOMPARE(permanent->text(), kPartlyStorable);  // kept as typed
            });
            // After the Yes pass, both descriptions hold the stored form.
            QCOMPARE(f.stored(1).ChargeDesc[2], stored);
            QCOMPARE(f.stored(1).ChargeDesc[4], stored);
            QStringList listed;
            for (const std::string& entry : rw::descriptionArray(f.session.folder))
                listed << QString::fromStdString(entry);
            QVERIFY(listed.contains(kStoredForIt));  // the one-time list takes it as stored
        }
        {
            Folder f;
            rw::RentalTab tab(f.session, f.prompter, f.clock);
            tab.show();
            tab.showing();
            if (leaving)
                type(tab, "txtEND", "31/01/2027");  // the comments alone are not compared
            auto* comments = child<QPlainTextEdit>(tab, "txtRentalComments");
            // Ended by a full stop: a comment's trailing non-ASCII characters are dropped.
            comments->insertPlainText(kPartlyStorable + ".");
            savesLosingCharactersOnlyWhenAccepted(f, leaving, [&](rw::Answer answer) {
                if (leaving)
                    tab.checkChanged();
                else
                    click(tab, "CmdSave2");
                if (answer == rw::Answer::No)
                    QCOMPARE(comments->toPlainText(), kPartlyStorable + ".");
            });
            // fill reloads the comment from the file. It is trimmed because a trailing newline
            // comes back, as rentalCommentsAndInsertDate shows.
            tab.fill();
            QCOMPARE(comments->toPlainText().trimmed(), kStoredForIt + ".");
        }
    }
}
