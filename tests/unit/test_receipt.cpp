// Receipts: the balance and amount offered, both kinds of late fee on the receipt's date,
// the checks before posting, the entries appended to History.dat and the remembered switches.

#include <gtest/gtest.h>

#include "ledger/ledger.h"
#include "platform/scripted_prompter.h"
#include "receipts/receipt.h"
#include "store/data_files.h"
#include "store/record_file.h"
#include "store/settings.h"
#include "store/text.h"
#include "temp_folder.h"

#include <sys/resource.h>

#include <csignal>
#include <string>
#include <vector>

namespace rw {
namespace {

class ReceiptTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        session.folder = dir.path();
        session.DateFormat = DateOrder::DayFirst;
        TenantRecord t;
        t.TenantCode = "T1";
        t.TenantName = "Jo Bloggs";
        TypedFile<TenantRecord>(dir.path(), files::kTenant).append(t);
        session.TenantCount = 1;
        PropertyRecord p = PropertyRecord::blank();
        p.PropertyCode = "P1";
        p.TenantCode = "T1";
        addProperty(p);
        HistoryRecord charge;
        charge.PropertyCode = "P1";
        charge.Description = "Rent";
        charge.Charged = 500;
        charge.TaxCharged = 50;
        ledger().append(charge);
    }
    void addProperty(const PropertyRecord& p) const
    {
        TypedFile<PropertyRecord>(dir.path(), files::kProperty).append(p);
    }
    TypedFile<HistoryRecord> ledger() const { return {dir.path(), files::kHistory}; }
    std::int64_t balance(const std::string& code) const
    {
        return propertyBalanceCents(dir.path(), code);
    }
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
        return postReceipt(session, r, "12/03/2026", prompter);
    }

    test::TempFolder dir;
    Session session;
    ScriptedPrompter prompter;
};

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
        EXPECT_EQ(receiptBalanceText(c.cents), c.text) << c.cents;
        EXPECT_EQ(offeredAmount(c.cents), c.offered) << c.cents;
    }
}

TEST_F(ReceiptTest, FullPaymentClearsTheBalanceAndPartPaymentLeavesTheRest)
{
    EXPECT_EQ(offeredAmount(balance("P1")), "550.00");
    auto r = request(offeredAmount(balance("P1")));
    r.reference = "  CHQ 000123456789012345678901";  // 30 characters
    const auto posted = post(r);
    ASSERT_TRUE(posted.posted);
    EXPECT_EQ(receiptBalanceText(balance("P1")), ".00");

    const auto all = ledger().readAll();
    ASSERT_EQ(all.size(), 2U);
    const HistoryRecord& e = all[1];
    EXPECT_EQ(trim(e.PropertyCode), "P1");
    EXPECT_EQ(trim(e.TenantCode), "T1");
    EXPECT_EQ(trim(e.EntryDate), "12/03/2026");
    EXPECT_EQ(trim(e.Description), "Receipt");
    EXPECT_FLOAT_EQ(e.Received, 550.0F);
    EXPECT_EQ(e.Charged, 0.0F);
    EXPECT_EQ(e.TaxCharged, 0.0F);
    EXPECT_EQ(e.Reference, "CHQ 000123456789");  // trimmed, then its first 16
    EXPECT_EQ(trim(e.Memo), "0");

    post(request("200"));
    EXPECT_EQ(receiptBalanceText(balance("P1")), "-200.00");
}

TEST_F(ReceiptTest, PartPaymentOf200LeavesThreeHundredAndFifty)
{
    ASSERT_TRUE(post(request("200")).posted);
    EXPECT_EQ(receiptBalanceText(balance("P1")), "350.00");
}

TEST(ReceiptLateFee, ByPeriodFeeShownWithTaxAndPostedAsFeeThenTax)
{
    const PropertyRecord p = byPeriodProperty();
    const LateFeeFrame frame = lateFeeFrame(p, 55000, {2026, 3, 12});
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
    EXPECT_EQ(feeAfterDaysChange(noPeriod, "15", "10"), "0");
    EXPECT_EQ(feeAfterTaxChange(noPeriod, LateFeeKind::ByPeriod, "15", "10"), "0");
}

TEST(ReceiptLateFee, FixedDayFeeIsDueFromTheDueDayOfTheReceiptsMonth)
{
    PropertyRecord p = byPeriodProperty();
    p.LateFeeEvery = "";
    p.LateFeeDay = "10th.";
    p.LateFeeAmount = "25";

    const LateFeeFrame late = lateFeeFrame(p, 55000, {2026, 3, 12});
    EXPECT_EQ(late.kind, LateFeeKind::FixedDay);
    EXPECT_FALSE(late.daysBoxShown);
    EXPECT_EQ(late.daysLateCaption, "Payment Past Due Date");
    EXPECT_TRUE(late.taxShown);
    EXPECT_EQ(late.fee, "25.00");
    EXPECT_EQ(feeAfterTaxChange(p, LateFeeKind::FixedDay, "", "10"), "27.5");

    const LateFeeFrame early = lateFeeFrame(p, 55000, {2026, 3, 5});
    EXPECT_EQ(early.daysLateCaption, "");
    EXPECT_EQ(early.taxCaption, "");
    EXPECT_FALSE(early.taxShown);
    EXPECT_EQ(early.fee, "0");

    p.LateFeeDay = "last";  // no leading digits: never due
    EXPECT_EQ(lateFeeFrame(p, 55000, {2026, 3, 31}).fee, "0");
}

TEST(ReceiptLateFee, FrameHiddenWithoutAFeeOrWithNothingOwed)
{
    const PropertyRecord p = byPeriodProperty();
    EXPECT_EQ(lateFeeFrame(p, 0, {2026, 3, 12}).kind, LateFeeKind::None);
    EXPECT_EQ(lateFeeFrame(p, -500, {2026, 3, 12}).kind, LateFeeKind::None);
    PropertyRecord off = p;
    off.LateFeeOn = 0;
    EXPECT_EQ(lateFeeFrame(off, 55000, {2026, 3, 12}).kind, LateFeeKind::None);
    PropertyRecord no = p;
    no.LateFeeYesNo = "no";
    EXPECT_EQ(lateFeeFrame(no, 55000, {2026, 3, 12}).kind, LateFeeKind::None);

    struct Case {
        const char* text;
        int day;
    };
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
    r.shownFee = feeAfterDaysChange(byPeriodProperty(), r.daysText, r.taxText);
    ASSERT_TRUE(post(r).posted);

    const auto all = ledger().readAll();
    ASSERT_EQ(all.size(), 3U);
    EXPECT_EQ(trim(all[1].Description), "Late Fee");
    EXPECT_FLOAT_EQ(all[1].Charged, 20.0F);
    EXPECT_FLOAT_EQ(all[1].TaxCharged, 2.0F);
    EXPECT_EQ(all[1].Received, 0.0F);
    EXPECT_EQ(trim(all[1].Reference), "BANK 77");
    EXPECT_EQ(trim(all[2].Description), "Receipt");
    EXPECT_FLOAT_EQ(all[2].Received, 200.0F);
    EXPECT_EQ(receiptBalanceText(balance("P1")), "372.00");
}

TEST_F(ReceiptTest, RefusalsPostNothing)
{
    const auto before = ledger().byteLength();

    auto early = request("200");
    early.date = {1999, 12, 31};
    EXPECT_FALSE(post(early).posted);
    EXPECT_EQ(prompter.texts().back(), "Error #  0. Possibly illegal Date format.");

    for (const char* amount : {"", "   ", "0", "0.00", "abc", "12abc"}) {
        EXPECT_FALSE(post(request(amount)).posted) << amount;
        EXPECT_EQ(prompter.texts().back(), kAmountRefused) << amount;
    }

    auto unknown = request("200");
    unknown.propertyCode = "NOPE";
    EXPECT_FALSE(post(unknown).posted);
    EXPECT_EQ(prompter.texts().back(), kNothingToPost);

    std::filesystem::resize_file(dir / files::kTenant, 0);
    EXPECT_FALSE(post(request("200")).posted);
    EXPECT_EQ(prompter.texts().back(), kNothingToPost);

    EXPECT_EQ(ledger().byteLength(), before);
}

TEST_F(ReceiptTest, RefundIsPostedOnlyAfterYes)
{
    prompter.script(Answer::No);
    EXPECT_FALSE(post(request("-50")).posted);
    ASSERT_FALSE(prompter.asked.empty());
    EXPECT_EQ(prompter.asked.back().text, kRefundQuestion);
    EXPECT_EQ(prompter.asked.back().defaultAnswer, Answer::No);
    EXPECT_EQ(ledger().count(), 1);

    prompter.script(Answer::Yes);
    EXPECT_TRUE(post(request("-50")).posted);
    EXPECT_EQ(receiptBalanceText(balance("P1")), "600.00");
}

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
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = static_cast<rlim_t>(before + HistoryRecord::kLength + 10);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const auto posted = post(r);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(posted.posted);
    EXPECT_EQ(ledger().byteLength(), before);
    ASSERT_FALSE(prompter.asked.empty());
    EXPECT_TRUE(startsWithIgnoreCase(prompter.asked.back().text, "The receipt was not posted"));
}

TEST_F(ReceiptTest, SwitchesAreRememberedInTheSettings)
{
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
