// Receipts: the balance and amount offered, both kinds of late fee on the receipt's date and
// the fixed-day fee once a month, the checks before posting (the amount kept to the cent,
// the same receipt twice), the entries appended to History.dat and the remembered switches.

#include <gtest/gtest.h>

#include "ledger/ledger.h"
#include "platform/scripted_prompter.h"
#include "receipts/receipt.h"
#include "store/data_files.h"
#include "store/numbers.h"
#include "store/record_file.h"
#include "store/settings.h"
#include "store/text.h"
#include "temp_folder.h"

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

namespace rw {
namespace {

class ReceiptTest : public ::testing::Test {
protected:
    // Each test starts from a fresh temporary folder holding one tenant T1, one property P1 let to
    // T1, and one ledger charge of 500 plus 50 tax. P1 therefore starts owing 550.00, which is
    // 55000 cents. The session's dates are day first, which is why every posted date text reads
    // "12/03/2026".
    void SetUp() override
    {
        session.folder = dir.path();
        session.DateFormat = DateOrder::DayFirst;
        TenantRecord t;
        t.TenantCode = "T1";
        t.TenantName = "Jo Bloggs";
        TypedFile<TenantRecord>(dir.path(), files::kTenant).append(t);
        // The tenant count is set by hand to match the single tenant record appended just above.
        session.TenantCount = 1;
        PropertyRecord p = PropertyRecord::blank();
        p.PropertyCode = "P1";
        p.TenantCode = "T1";
        // The property is appended as the first record. Tests that need a late fee later overwrite
        // record 1 with `write(1, ...)` rather than adding a second P1.
        addProperty(p);
        HistoryRecord charge;
        charge.PropertyCode = "P1";
        charge.Description = "Rent";
        charge.Charged = 500;
        charge.TaxCharged = 50;
        // The charge carries no date and no tenant code. It adds Charged plus TaxCharged to P1's
        // balance: 500 + 50 = 550.00.
        ledger().append(charge);
    }
    void addProperty(const PropertyRecord& p) const
    {
        TypedFile<PropertyRecord>(dir.path(), files::kProperty).append(p);
    }
    // Each call builds a new typed view of History.dat, so counts and reads see whatever earlier
    // posts appended.
    TypedFile<HistoryRecord> ledger() const { return {dir.path(), files::kHistory}; }
    // The balance is in cents, summed from the ledger entries of the code. Positive means the
    // tenant owes; negative is a credit.
    std::int64_t balance(const std::string& code) const
    {
        return propertyBalanceCents(dir.path(), code);
    }
    // This is a receipt for P1 on 12 March 2026 with the amount exactly as typed. The reference,
    // days, tax and late-fee fields stay at their defaults.
    ReceiptRequest request(const std::string& amount) const
    {
        ReceiptRequest r;
        r.propertyCode = "P1";
        r.date = {2026, 3, 12};
        r.amountText = amount;
        return r;
    }
    PostedReceipt post(const ReceiptRequest& r)
    {
        // The date text is passed already formatted for the day-first order, and it is what lands
        // in the entry's EntryDate.
        return postReceipt(session, r, "12/03/2026", prompter);
    }

    test::TempFolder dir;
    Session session;
    ScriptedPrompter prompter;
};

// A balance owed, with no late fee in the ledger yet.
PropertyStanding owing(std::int64_t cents) { return {cents, {}}; }

PropertyRecord byPeriodProperty()
{
    PropertyRecord p = PropertyRecord::blank();
    p.PropertyCode = "P1";
    p.TenantCode = "T1";
    p.LateFeeYesNo = "yes";
    p.LateFeeOn = -1;
    p.LateFeeEvery = "7";
    p.LateFeeAmount = "10.00";
    return p;
}

// Zero formats as ".00" with no leading digit. Large values keep every digit. No amount is offered
// for a zero or negative balance.
TEST(ReceiptBalance, TextKeepsEveryDigitAndOffersOnlyWhatIsOwed)
{
    struct Case {
        std::int64_t cents;
        std::string text, offered;
    };
    const Case cases[] = {
        {55000, "550.00", "550.00"},
        {0, ".00", ""},
        {-10000, "-100.00", ""},
        {-10000000, "-100000.00", ""},
        {1234567890, "12345678.90", "12345678.90"},
    };
    for (const auto& c : cases) {
        // The cents are streamed so a failure names the case it came from.
        EXPECT_EQ(receiptBalanceText(c.cents), c.text) << c.cents;
        EXPECT_EQ(offeredAmount(c.cents), c.offered) << c.cents;
    }
}

TEST_F(ReceiptTest, FullPaymentClearsTheBalanceAndPartPaymentLeavesTheRest)
{
    EXPECT_EQ(offeredAmount(balance("P1")), "550.00");
    auto r = request(offeredAmount(balance("P1")));
    // The reference has two leading spaces and is 30 characters long. The stored reference is
    // trimmed first and then cut to its first 16 characters.
    r.reference = "  CHQ 000123456789012345678901";  // 30 characters
    const auto posted = post(r);
    ASSERT_TRUE(posted.posted);
    // Paying exactly the offered 550.00 brings P1 to zero, which prints as ".00".
    EXPECT_EQ(receiptBalanceText(balance("P1")), ".00");

    const auto all = ledger().readAll();
    ASSERT_EQ(all.size(), 2U);
    // Record 1 is the fixture's charge, so the receipt is record 2.
    const HistoryRecord& e = all[1];
    EXPECT_EQ(trim(e.PropertyCode), "P1");
    EXPECT_EQ(trim(e.TenantCode), "T1");
    EXPECT_EQ(trim(e.EntryDate), "12/03/2026");
    EXPECT_EQ(trim(e.Description), "Receipt");
    EXPECT_FLOAT_EQ(e.Received, 550.0F);
    // A receipt entry carries only Received; its Charged and TaxCharged stay zero.
    EXPECT_EQ(e.Charged, 0.0F);
    EXPECT_EQ(e.TaxCharged, 0.0F);
    // This is compared untrimmed: the 16 characters fill the field with no padding.
    EXPECT_EQ(e.Reference, "CHQ 000123456789");  // trimmed, then its first 16
    EXPECT_EQ(trim(e.Memo), "0");

    post(request("200"));
    // A second payment of 200 against a cleared balance leaves a 200.00 credit. No refund question
    // is asked because the amount is positive.
    EXPECT_EQ(receiptBalanceText(balance("P1")), "-200.00");
}

TEST_F(ReceiptTest, PartPaymentOf200LeavesThreeHundredAndFifty)
{
    ASSERT_TRUE(post(request("200")).posted);
    EXPECT_EQ(receiptBalanceText(balance("P1")), "350.00");
}

// The frame opens with fee "0" until days are typed. 15 days give 15 / 7 = 2 whole periods, and 2
// × 10.00 = 20.00. With 10 tax that becomes 22. The days path prints 22 as "22", while the tax
// path prints it as "22.00".
TEST(ReceiptLateFee, ByPeriodFeeShownWithTaxAndPostedAsFeeThenTax)
{
    const PropertyRecord p = byPeriodProperty();
    const LateFeeFrame frame = lateFeeFrame(p, owing(55000), {2026, 3, 12});
    EXPECT_EQ(frame.kind, LateFeeKind::ByPeriod);
    EXPECT_TRUE(frame.daysBoxShown);
    EXPECT_EQ(frame.daysLateCaption, "Days Late ?");
    EXPECT_EQ(frame.fee, "0");

    EXPECT_EQ(feeAfterDaysChange(p, "15", ""), "20.00");
    EXPECT_EQ(feeAfterDaysChange(p, "15", "10"), "22");
    EXPECT_EQ(feeAfterTaxChange(p, LateFeeKind::ByPeriod, "15", "10"), "22.00");
    // Under one period there is no whole step to charge.
    EXPECT_EQ(feeAfterDaysChange(p, "6", ""), ".00");
    EXPECT_EQ(feeAfterDaysChange(p, "6", "10"), "0");
    EXPECT_EQ(feeAfterDaysChange(p, "0", "10"), "0");

    PropertyRecord noPeriod = p;
    noPeriod.LateFeeEvery = "0";
    // A period of 0 days charges nothing on either path rather than dividing by zero.
    EXPECT_EQ(feeAfterDaysChange(noPeriod, "15", "10"), "0");
    EXPECT_EQ(feeAfterTaxChange(noPeriod, LateFeeKind::ByPeriod, "15", "10"), "0");
}

TEST(ReceiptLateFee, FixedDayFeeIsDueFromTheDueDayOfTheReceiptsMonth)
{
    PropertyRecord p = byPeriodProperty();
    // An empty period and a due day of "10th." make this a fixed-day fee of 25. With 10 tax it
    // becomes 25 × 1.1 = 27.5.
    p.LateFeeEvery = "";
    p.LateFeeDay = "10th.";
    p.LateFeeAmount = "25";

    const LateFeeFrame late = lateFeeFrame(p, owing(55000), {2026, 3, 12});
    EXPECT_EQ(late.kind, LateFeeKind::FixedDay);
    EXPECT_FALSE(late.daysBoxShown);
    EXPECT_EQ(late.daysLateCaption, "Payment Past Due Date");
    EXPECT_TRUE(late.taxShown);
    EXPECT_EQ(late.fee, "25.00");
    EXPECT_EQ(feeAfterTaxChange(p, LateFeeKind::FixedDay, "", "10"), "27.5");

    // "If not paid by the 10th": paid on the 10th is on time.
    for (const int day : {5, 10}) {
        const LateFeeFrame early = lateFeeFrame(p, owing(55000), {2026, 3, day});
        EXPECT_EQ(early.daysLateCaption, "") << day;
        EXPECT_EQ(early.taxCaption, "") << day;
        EXPECT_FALSE(early.taxShown) << day;
        EXPECT_EQ(early.fee, "0") << day;
    }
    // The 11th is the first late day, so the full 25.00 is shown.
    EXPECT_EQ(lateFeeFrame(p, owing(55000), {2026, 3, 11}).fee, "25.00");

    p.LateFeeDay = "last";  // no leading digits: never due
    EXPECT_EQ(lateFeeFrame(p, owing(55000), {2026, 3, 31}).fee, "0");
}

TEST(ReceiptLateFee, FrameHiddenWithoutAFeeOrWithNothingOwed)
{
    const PropertyRecord p = byPeriodProperty();
    // A zero or negative balance, LateFeeOn 0, or an amount of "0" each hide the frame (kind
    // None).
    EXPECT_EQ(lateFeeFrame(p, owing(0), {2026, 3, 12}).kind, LateFeeKind::None);
    EXPECT_EQ(lateFeeFrame(p, owing(-500), {2026, 3, 12}).kind, LateFeeKind::None);
    PropertyRecord off = p;
    off.LateFeeOn = 0;
    EXPECT_EQ(lateFeeFrame(off, owing(55000), {2026, 3, 12}).kind, LateFeeKind::None);
    PropertyRecord noAmount = p;
    noAmount.LateFeeAmount = "0";
    EXPECT_EQ(lateFeeFrame(noAmount, owing(55000), {2026, 3, 12}).kind, LateFeeKind::None);
    // A "no" left beside a fee that is on, as an older code-list rebuild wrote it: the fee
    // follows the tick Rental Details shows.
    PropertyRecord leftNo = p;
    leftNo.LateFeeYesNo = "no";
    EXPECT_EQ(lateFeeFrame(leftNo, owing(55000), {2026, 3, 12}).kind, LateFeeKind::ByPeriod);

    struct Case {
        const char* text;
        int day;
    };
    // lateFeeDueDay reads at most two leading digits: "123" gives 12. Text that does not start
    // with a digit, including empty text, gives 0.
    for (const Case c : {Case{"15th.", 15}, Case{"1st.", 1}, Case{"3", 3}, Case{"x1", 0},
                         Case{"", 0}, Case{"123", 12}})
        EXPECT_EQ(lateFeeDueDay(c.text), c.day) << c.text;
}

TEST_F(ReceiptTest, LateFeeIsAppendedBeforeTheReceipt)
{
    // Replace the plain property by one with a fee of 10.00 for every 7 days late.
    TypedFile<PropertyRecord>(dir.path(), files::kProperty).write(1, byPeriodProperty());
    auto r = request("200");
    r.reference = "BANK 77";
    r.lateFeeKind = LateFeeKind::ByPeriod;
    r.daysText = "15";
    r.taxText = "10";
    // The shown fee comes from the same function the screen calls: 15 days and 10 tax give 22.
    r.shownFee = feeAfterDaysChange(byPeriodProperty(), r.daysText, r.taxText);
    ASSERT_TRUE(post(r).posted);

    const auto all = ledger().readAll();
    // Three entries in order: the fixture charge, then the late fee, then the receipt.
    ASSERT_EQ(all.size(), 3U);
    EXPECT_EQ(trim(all[1].Description), "Late Fee");
    // The fee's 20 and its 2 tax go in separate fields, and the receipt's reference is copied onto
    // the fee entry.
    EXPECT_FLOAT_EQ(all[1].Charged, 20.0F);
    EXPECT_FLOAT_EQ(all[1].TaxCharged, 2.0F);
    EXPECT_EQ(all[1].Received, 0.0F);
    EXPECT_EQ(trim(all[1].Reference), "BANK 77");
    EXPECT_EQ(trim(all[2].Description), "Receipt");
    EXPECT_FLOAT_EQ(all[2].Received, 200.0F);
    // 550 owed + 22 fee − 200 paid = 372.00.
    EXPECT_EQ(receiptBalanceText(balance("P1")), "372.00");
}

TEST_F(ReceiptTest, LateFeeMonthsAreReadInTheDataOrder)
{
    const auto add = [this](const char* code, const char* date, const char* what) {
        HistoryRecord e;
        e.PropertyCode = code;
        e.EntryDate = date;
        e.Description = what;
        e.Charged = 10;
        ledger().append(e);
    };
    add("P1", "05/03/2026", "Late Fee");
    add(" P1", "20/04/2026", "Rent");
    add("P2", "15/06/2026", "Late Fee");
    add("P1", "not a date", "Late Fee");
    add("P1", "07/01/2027", "Late Fee  ");

    // Codes are matched after trimming, so "P1 " and " P1" both find P1. The balance takes every
    // P1 entry, including one whose date cannot be read.
    const PropertyStanding dayFirst = propertyStanding(dir.path(), "P1 ", DateOrder::DayFirst);
    // Four P1 entries of 10 each (05/03, the " P1" rent, "not a date" and 07/01/2027) add 4 × 1000
    // cents to 55000.
    EXPECT_EQ(dayFirst.balanceCents, 55000 + 4 * 1000);  // every entry of P1, and only of P1
    const PropertyStanding monthFirst = propertyStanding(dir.path(), "P1", DateOrder::MonthFirst);
    struct Case {
        Date day;
        bool dayFirst, monthFirst;
    };
    // The same date text falls in different months by order: 05/03/2026 is 5 March day first but 3
    // May month first. A description with trailing spaces still counts as "Late Fee", and an
    // unreadable date gives no month.
    const Case cases[] = {
        {{2026, 3, 31}, true, false},   // 5 March read day first
        {{2026, 5, 1}, false, true},    // 3 May read month first
        {{2026, 4, 20}, false, false},  // rent is no late fee
        {{2026, 6, 15}, false, false},  // another property's fee
        {{2027, 1, 7}, true, false},    // 7 January day first
        {{2027, 7, 1}, false, true},    // 1 July month first
        {{2025, 3, 5}, false, false},   // the same month of another year
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dayFirst.lateFeeChargedInMonthOf(c.day), c.dayFirst) << c.day.month;
        EXPECT_EQ(monthFirst.lateFeeChargedInMonthOf(c.day), c.monthFirst) << c.day.month;
    }
}

TEST_F(ReceiptTest, FixedDayFeeIsOfferedWithTheBalanceAndChargedOnceAMonth)
{
    PropertyRecord p = byPeriodProperty();
    p.LateFeeEvery = "";
    p.LateFeeDay = "5th.";
    p.LateFeeAmount = "50";
    TypedFile<PropertyRecord>(dir.path(), files::kProperty).write(1, p);
    // What the screen does: the frame on the receipt's date, then the amount it offers.
    const auto onDate = [&](Date date, const std::string& amount) {
        const PropertyStanding standing = propertyStanding(dir.path(), "P1", DateOrder::DayFirst);
        const LateFeeFrame frame = lateFeeFrame(p, standing, date);
        ReceiptRequest r = request(amount);
        r.date = date;
        r.lateFeeKind = frame.kind;
        r.shownFee = frame.fee;
        // The offer is the balance plus the fee this request would charge: 55000 + 5000 cents
        // gives "600.00" on 12 March.
        const std::string offered = offeredAmount(standing.balanceCents, lateFeeCharge(&p, r));
        if (r.amountText.empty())
            r.amountText = offered;
        return std::make_pair(r, offered);
    };
    const auto fees = [&] {
        const auto all = ledger().readAll();
        return std::count_if(all.begin(), all.end(), [](const HistoryRecord& e) {
            return trim(e.Description) == "Late Fee";
        });
    };

    // 550.00 owed and paid late: 600.00 offered, and paying it settles the account.
    auto [first, offered] = onDate({2026, 3, 12}, "");
    // 12 March is past the 5th and March has no fee yet, so 550.00 + 50.00 is offered.
    EXPECT_EQ(offered, "600.00");
    ASSERT_TRUE(post(first).posted);
    EXPECT_EQ(fees(), 1);
    EXPECT_EQ(receiptBalanceText(balance("P1")), ".00");

    // A new charge, and another late receipt in March: no second fee, whatever is shown.
    HistoryRecord rates;
    rates.PropertyCode = "P1";
    rates.Description = "Rates";
    rates.Charged = 100;
    ledger().append(rates);
    // March already holds a fee in the ledger, so the frame's fee is "0" and only the new 100.00
    // rates are offered.
    auto [second, offeredAgain] = onDate({2026, 3, 20}, "");
    EXPECT_EQ(offeredAgain, "100.00");
    EXPECT_EQ(second.shownFee, "0");
    second.lateFeeKind = LateFeeKind::FixedDay;
    second.shownFee = "50.00";  // a screen that still showed the fee
    // Posting rechecks the ledger's month, so a request still claiming a 50.00 fixed-day fee
    // charges no second one.
    ASSERT_TRUE(post(second).posted);
    EXPECT_EQ(fees(), 1);
    EXPECT_EQ(receiptBalanceText(balance("P1")), ".00");

    // A fee shown for a date that is not late is not charged either.
    ledger().append(rates);
    // The 5th is the due day itself and so is on time. Paying 40 against the 100 rates leaves 60.
    ReceiptRequest onTime = onDate({2026, 4, 5}, "40").first;
    onTime.lateFeeKind = LateFeeKind::FixedDay;
    onTime.shownFee = "50.00";
    ASSERT_TRUE(post(onTime).posted);
    EXPECT_EQ(fees(), 1);

    // April's first late receipt is charged April's fee.
    auto [april, offeredInApril] = onDate({2026, 4, 6}, "");
    // The 6th is late and April has no fee yet: the 60 still owed + 50 fee = 110.00.
    EXPECT_EQ(offeredInApril, "110.00");
    ASSERT_TRUE(post(april).posted);
    EXPECT_EQ(fees(), 2);
    EXPECT_EQ(receiptBalanceText(balance("P1")), ".00");
}

TEST_F(ReceiptTest, AmountsTheLedgerWouldStoreAsOtherCentsAreRefused)
{
    struct Case {
        const char* typed;
        float stored;  // 0: refused
    };
    const Case cases[] = {
        {"131071.99", 131071.99F}, {"200000.50", 200000.50F}, {"200000.01", 0},  {"1234567.89", 0},
        {"1,234,567.89", 0},       {"99999999999", 0},        {"-200000.01", 0},
    };
    for (const Case& c : cases) {
        // The count is taken before posting so a refused amount can be shown to have appended
        // nothing.
        const auto before = ledger().count();
        const auto posted = post(request(c.typed));
        if (c.stored != 0) {
            ASSERT_TRUE(posted.posted) << c.typed;
            // `read(count())` returns the last record, so record numbers start at 1.
            EXPECT_EQ(ledger().read(ledger().count())->Received, c.stored) << c.typed;
            continue;
        }
        ASSERT_FALSE(posted.posted) << c.typed;
        EXPECT_EQ(ledger().count(), before) << c.typed;
        // The message names the field "Amount" and repeats the text as typed.
        EXPECT_EQ(prompter.texts().back(), amountNotKeptMessage("Amount", c.typed)) << c.typed;
    }
    // A figure beyond any number is no amount at all.
    EXPECT_FALSE(post(request("1" + std::string(400, '0'))).posted);
    EXPECT_EQ(prompter.texts().back(), kAmountRefused);
}

TEST_F(ReceiptTest, TheSameReceiptAgainIsAskedFirst)
{
    // The memory only works when passed to postReceipt. A repeat of property, amount, date and
    // reference is asked about first, with No as the default.
    RecentReceipts recent;
    auto r = request("300");
    r.reference = " CHQ 7";
    const auto postRecent = [&](const ReceiptRequest& q) {
        return postReceipt(session, q, "12/03/2026", prompter, &recent).posted;
    };
    ASSERT_TRUE(postRecent(r));
    EXPECT_TRUE(prompter.asked.empty());

    prompter.script(Answer::No);
    EXPECT_FALSE(postRecent(r));
    ASSERT_EQ(prompter.asked.size(), 1U);
    // The question shows the amount formatted with two decimals and the date text that would be
    // posted.
    EXPECT_EQ(prompter.asked[0].text,
              "A receipt of 300.00 for P1 dated 12/03/2026 was just posted. Post it again?");
    EXPECT_EQ(prompter.asked[0].defaultAnswer, Answer::No);
    // Declining leaves only the charge and the first receipt.
    EXPECT_EQ(ledger().count(), 2);

    // Another reference, amount or property is another receipt.
    auto other = r;
    other.reference = "CHQ 8";
    EXPECT_TRUE(postRecent(other));
    other = r;
    other.amountText = "300.01";
    EXPECT_TRUE(postRecent(other));
    // A changed reference or an amount of 300.01 posts without a question, so the count of
    // questions asked stays at 1.
    EXPECT_EQ(prompter.asked.size(), 1U);

    prompter.script(Answer::Yes);
    EXPECT_TRUE(postRecent(r));
    // Five entries: the charge, the first receipt, the other reference, the other amount, and the
    // repeat accepted with Yes.
    EXPECT_EQ(ledger().count(), 5);
    // Without a screen's memory (a batch run) nothing is asked.
    EXPECT_TRUE(post(r).posted);
    EXPECT_EQ(prompter.asked.size(), 2U);
}

TEST_F(ReceiptTest, RefusalsPostNothing)
{
    // The byte length is compared, not the record count, so even a partial write would show up.
    const auto before = ledger().byteLength();

    auto early = request("200");
    early.date = {1999, 12, 31};
    EXPECT_FALSE(post(early).posted);
    // A date before 2000 is refused with this exact message text.
    EXPECT_EQ(prompter.texts().back(), "Error #  0. Possibly illegal Date format.");

    // Blank, zero, non-numeric and trailing-garbage amounts all get the same refusal.
    for (const char* amount : {"", "   ", "0", "0.00", "abc", "12abc"}) {
        EXPECT_FALSE(post(request(amount)).posted) << amount;
        EXPECT_EQ(prompter.texts().back(), kAmountRefused) << amount;
    }

    auto unknown = request("200");
    unknown.propertyCode = "NOPE";
    EXPECT_FALSE(post(unknown).posted);
    EXPECT_EQ(prompter.texts().back(), kNothingToPost);

    // An empty Tenant.dat leaves P1's tenant unresolved, which gives the same message as an
    // unknown property.
    std::filesystem::resize_file(dir / files::kTenant, 0);
    EXPECT_FALSE(post(request("200")).posted);
    EXPECT_EQ(prompter.texts().back(), kNothingToPost);

    EXPECT_EQ(ledger().byteLength(), before);
}

TEST_F(ReceiptTest, RefundIsPostedOnlyAfterYes)
{
    prompter.script(Answer::No);
    // A negative amount is a refund and is posted only when the question is answered Yes.
    EXPECT_FALSE(post(request("-50")).posted);
    ASSERT_FALSE(prompter.asked.empty());
    EXPECT_EQ(prompter.asked.back().text, kRefundQuestion);
    EXPECT_EQ(prompter.asked.back().defaultAnswer, Answer::No);
    EXPECT_EQ(ledger().count(), 1);

    prompter.script(Answer::Yes);
    EXPECT_TRUE(post(request("-50")).posted);
    // The refund of 50 raises the 550 owed to 600.00.
    EXPECT_EQ(receiptBalanceText(balance("P1")), "600.00");
}

// The late fee and the receipt are posted as a pair: when the receipt cannot be written, the
// ledger is put back to its starting length, so the fee written before it does not remain.
TEST_F(ReceiptTest, FailedWriteLeavesNoPartOfThePair)
{
    TypedFile<PropertyRecord>(dir.path(), files::kProperty).write(1, byPeriodProperty());
    auto r = request("200");
    r.lateFeeKind = LateFeeKind::ByPeriod;
    r.daysText = "15";
    r.shownFee = "20.00";
    const auto before = ledger().byteLength();

    // The file may grow by one entry only: the late fee is written, the receipt is not.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // SIGXFSZ is ignored so that writing past the limit fails with an error instead of ending the
    // test process.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // The limit is the current length plus one record plus 10 bytes, so the fee record fits but
    // the receipt does not.
    small.rlim_cur = static_cast<rlim_t>(before + HistoryRecord::kLength + 10);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const auto posted = post(r);
    // The limit and the signal handler are restored straight after the post, so the remaining
    // checks and later tests write normally.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(posted.posted);
    EXPECT_EQ(ledger().byteLength(), before);
    ASSERT_FALSE(prompter.asked.empty());
    // The failure is reported as a question, not a plain message, and its text starts "The receipt
    // was not posted".
    EXPECT_TRUE(startsWithIgnoreCase(prompter.asked.back().text, "The receipt was not posted"));
}

TEST_F(ReceiptTest, SwitchesAreRememberedInTheSettings)
{
    // The first flag is stored as AlwaysPrintReceipts and the second as PostReceiptsNow. The
    // session's PrintReceipts and PostToLedger follow the same two values.
    rememberReceiptChoices(session, true, false);
    LandlordRecord s = loadSettings(dir.path());
    EXPECT_EQ(trim(s.AlwaysPrintReceipts), "yes");
    EXPECT_EQ(trim(s.PostReceiptsNow), "no");
    EXPECT_FALSE(session.PostToLedger);
    EXPECT_TRUE(session.PrintReceipts);

    rememberReceiptChoices(session, false, true);
    s = loadSettings(dir.path());
    EXPECT_EQ(trim(s.AlwaysPrintReceipts), "no");
    EXPECT_EQ(trim(s.PostReceiptsNow), "yes");
    EXPECT_TRUE(session.PostToLedger);
}

}  // namespace
}  // namespace rw
