// The Charges tab's rules and the one-time description list on a temporary data folder.

#include <gtest/gtest.h>

#include "billing/bill_calc.h"
#include "platform/scripted_prompter.h"
#include "properties/charges.h"
#include "properties/descriptions.h"
#include "store/data_files.h"
#include "store/record_file.h"
#include "store/records.h"
#include "temp_folder.h"

#include <string>
#include <vector>

namespace rw {
namespace {

ChargesFields lines(const std::array<std::string, 6>& amounts,
                    const std::array<std::string, 6>& percents)
{
    ChargesFields f;
    f.amounts = amounts;
    f.percents = percents;
    return f;
}

// Each case is one charge line, typed as text, with its tax rate. The line total is the amount
// plus the tax, each rounded to the cent. It is blank when the amount is not a number or rounds to
// zero. A leading number is kept ("12.5abc" gives 12.50), and figures below one lose their leading
// zero. For example, 19.99 at 12.5% gives tax 2.49875, which rounds to 2.50, so the line shows
// 22.49.
TEST(ChargeTotals, LineTotalsAreTheBillsLineTotals)
{
    struct Case {
        const char* amount;
        const char* percent;
        const char* shown;
    };
    const Case cases[] = {
        {"100", "10", "110.00"},
        {"33.33", "10", "36.66"},  // 36.663 rounded down
        {"0", "10", ""},
        {"", "", ""},
        {"rent", "10", ""},
        {"12.5abc", "0", "12.50"},
        {"19.99", "12.5", "22.49"},  // 19.99 + 2.50 (2.49875)
        {"123.45", "10", "135.80"},  // 123.45 + 12.35 (12.345), as the bill shows it
        {"1.005", "0", "1.01"},      // the Single's shortest text, 1.005, is rounded
        {"0.004", "0", ""},          // shows as zero
        {"-5", "0", "-5.00"},
        {"0.1", "0", ".10"},
        {"1,450", "10", "1595.00"},  // a typed amount counts whole, separators and all
    };
    // Only the first line carries the case; the other five are "0", so lineTotals[0] alone is
    // checked.
    for (const auto& c : cases) {
        auto f = lines({c.amount, "0", "0", "0", "0", "0"}, {c.percent, "0", "0", "0", "0", "0"});
        EXPECT_EQ(chargesTotals(f).lineTotals[0], c.shown) << c.amount << " @ " << c.percent;
    }
}

TEST(ChargeTotals, AmountTaxAndNetTotals)
{
    const auto t =
        chargesTotals(lines({"100", "50", "0", "0", "0", "25"}, {"10", "0", "0", "0", "0", "0"}));
    EXPECT_EQ(t.lineTotals, (std::array<std::string, 6>{"110.00", "50.00", "", "", "", "25.00"}));
    EXPECT_EQ(t.amountTotal, "175.00");
    EXPECT_EQ(t.taxTotal, "10.00");
    EXPECT_EQ(t.netTotal, "185.00");
}

// The totals add the rounded line figures, not the raw ones. Each tax of 3.333 shows as 3.33, so
// the tax total is 9.99, where rounding the raw sum 9.999 would give 10.00. An all-zero tab shows
// ".00" for the totals, though each zero line is blank.
TEST(ChargeTotals, TotalsSumTheShownLineFigures)
{
    const auto t = chargesTotals(
        lines({"33.33", "33.33", "33.33", "0", "0", "0"}, {"10", "10", "10", "0", "0", "0"}));
    EXPECT_EQ(t.amountTotal, "99.99");
    EXPECT_EQ(t.taxTotal, "9.99");    // 3 x 3.33, as the bill adds it
    EXPECT_EQ(t.netTotal, "109.98");  // 3 x 36.66
    const auto zero =
        chargesTotals(lines({"0", "0", "0", "0", "0", "0"}, {"0", "0", "0", "0", "0", "0"}));
    EXPECT_EQ(zero.amountTotal, ".00");
    EXPECT_EQ(zero.netTotal, ".00");
}

// The tab's figures are the bill's: the same lines and totals for the same record.
TEST(ChargeTotals, TheTabShowsWhatTheBillCharges)
{
    // The same charges, held both as record floats and as the text the tab would show. This lets
    // chargesTotals be compared with the bill built from the record.
    struct Case {
        std::array<float, 6> amounts;
        std::array<float, 6> percents;
        const char* total;
    };
    const Case cases[] = {
        {{123.45f, 2200, 0, 0, 0, 0}, {10, 0, 0, 0, 0, 0}, "2335.80"},
        {{33.33f, 33.33f, 33.33f, 0, 0, 0}, {10, 10, 10, 0, 0, 0}, "109.98"},
        {{19.99f, 0.005f, 0, 80, -50, 0.004f}, {12.5f, 0, 0, 15, 10, 10}, "59.50"},
        {{1.005f, 2.675f, 100, 0, 0, 0}, {17.5f, 7.25f, 0.125f, 0, 0, 0}, "104.19"},
    };
    for (const auto& c : cases) {
        // Record arrays run 1..6, with slot 0 unused; box i of the tab is record line i+1.
        PropertyRecord p = PropertyRecord::blank();
        ChargesFields f;
        Bill bill;
        for (std::size_t i = 0; i < 6; ++i) {
            p.ChargeAmount[i + 1] = c.amounts[i];
            p.ChargeTaxPct[i + 1] = c.percents[i];
            // The boxes as the tab fills them from the record.
            f.amounts[i] = shortNumber(c.amounts[i]);
            f.percents[i] = shortNumber(c.percents[i]);
            // Each line is built only after its own amount and rate are set on the record.
            bill.Lines[i + 1] = chargeLine(p, static_cast<int>(i) + 1, 1);
        }
        // calculateTotals fills the bill's ChargesTotal, TaxTotal, NetCharges and NetChargesTax
        // from its lines. The checks below read those totals.
        calculateTotals(bill);
        const ChargesTotals t = chargesTotals(f);
        for (std::size_t i = 0; i < 6; ++i)
            EXPECT_EQ(t.lineTotals[i], bill.Lines[i + 1].Total.shown()) << c.total << " line " << i;
        EXPECT_EQ(t.amountTotal, bill.ChargesTotal.format("####.00")) << c.total;
        EXPECT_EQ(t.taxTotal, bill.TaxTotal.format("####.00")) << c.total;
        EXPECT_EQ(t.netTotal, c.total);
        EXPECT_EQ(t.netTotal, (bill.NetCharges + bill.NetChargesTax).format("####.00"));
    }
}

// One property, ELM, with its tenant SMITH and an empty description file on a temporary folder.
// BillMessage and LateFeeAmount are set only to show that a save leaves them alone.
class Charges : public ::testing::Test {
protected:
    Charges()
    {
        session.folder = dir.path();
        auto p = PropertyRecord::blank();
        p.PropertyCode = "ELM";
        p.PropertyName = "Elm Cottage";
        p.TenantCode = "SMITH";
        // Slot 0 is never shown. "  Rent" has leading spaces that the fill trims away.
        p.ChargeDesc = {"", "  Rent", "Rates", "", "Cleaning", "", ""};
        p.ChargeAmount = {0, 100, 33.33f, 0, 45, 0, 0};
        p.ChargeTaxPct = {0, 10, 0, 0, 12.5f, 0, 0};
        p.BillMessage = "keep me";
        p.LateFeeAmount = "5";
        TypedFile<PropertyRecord>(dir.path(), files::kProperty).append(p);
        session.PropertyCount = 1;
        session.CurrentPropertyNo = 1;
        TenantRecord t;
        t.TenantCode = "SMITH";
        t.TenantName = "J Smith";
        TypedFile<TenantRecord>(dir.path(), files::kTenant).append(t);
        session.TenantCount = 1;
        // ensureDescriptions creates the description file if needed and returns its line count.
        // Saves update the count, so it must be set first.
        session.DescriptionCount = ensureDescriptions(session.folder);
    }
    PropertyRecord stored() const
    {
        return *TypedFile<PropertyRecord>(dir.path(), files::kProperty).read(1);
    }
    // If fillThirdTab gives nothing, the test is marked failed, and blank fields let it run on.
    ChargesFields filled()
    {
        auto f = fillThirdTab(session, prompter);
        EXPECT_TRUE(f.has_value());
        return f.value_or(ChargesFields{});
    }

    test::TempFolder dir;
    Session session;
    ScriptedPrompter prompter;
};

// Floats are shown in their shortest text: 33.33f as "33.33", not its long binary expansion. The
// fill asks nothing.
TEST_F(Charges, FillShowsNumbersInShortestForm)
{
    const auto f = filled();
    EXPECT_EQ(f.propertyName, "Elm Cottage");
    EXPECT_EQ(f.tenantName, "J Smith");
    EXPECT_EQ(f.descriptions,
              (std::array<std::string, 6>{"Rent", "Rates", "", "Cleaning", "", ""}));
    EXPECT_EQ(f.amounts, (std::array<std::string, 6>{"100", "33.33", "0", "45", "0", "0"}));
    EXPECT_EQ(f.percents, (std::array<std::string, 6>{"10", "0", "0", "12.5", "0", "0"}));
    EXPECT_TRUE(prompter.asked.empty());
}

// Property 0 means none is current. Fill and save each report once and do nothing else.
TEST_F(Charges, NoCurrentPropertyHasNoDataToProcess)
{
    session.CurrentPropertyNo = 0;
    EXPECT_FALSE(fillThirdTab(session, prompter).has_value());
    ChargesFields f;
    EXPECT_FALSE(saveChargesRecord(session, f, prompter));
    EXPECT_EQ(prompter.texts(),
              (std::vector<std::string>{"No Data to process", "No Data to process"}));
}

// The save parses leading spaces away, stores empty boxes as 0 and cuts descriptions to 40
// characters. It then fills f again from the record, so "150.50" comes back as "150.5".
TEST_F(Charges, SaveStoresTypedAmountsAsSinglesAndKeepsOtherFields)
{
    auto f = filled();
    f.amounts = {"150.50", " 7.5", "", "0", "0", "100"};
    f.percents = {"12.5", "10", "", "", "", "0"};
    f.descriptions[0] = std::string(45, 'R');
    f.descriptions[3] = "Key cutting";
    ASSERT_TRUE(saveChargesRecord(session, f, prompter));
    const auto p = stored();
    EXPECT_EQ(p.ChargeAmount, (std::array<float, 7>{0, 150.5f, 7.5f, 0, 0, 0, 100}));
    EXPECT_EQ(p.ChargeTaxPct, (std::array<float, 7>{0, 12.5f, 10, 0, 0, 0, 0}));
    EXPECT_EQ(p.ChargeDesc[1], std::string(40, 'R'));
    EXPECT_EQ(p.ChargeDesc[4], "Key cutting");
    EXPECT_EQ(p.BillMessage, "keep me");
    EXPECT_EQ(p.LateFeeAmount, "5");
    // Filled again from the record.
    EXPECT_EQ(f.amounts[0], "150.5");
    EXPECT_EQ(f.amounts[5], "100");
    EXPECT_EQ(f.descriptions[0], std::string(40, 'R'));
}

// Commas are accepted as thousands separators in amount and rate boxes alike. Spaces around a
// number are ignored, and an empty box stores 0, all without a prompt.
TEST_F(Charges, AmountsAndRatesMayCarryThousandsSeparators)
{
    struct Case {
        const char* typed;
        float stored;
    };
    const Case cases[] = {
        {"1,450", 1450}, {"1,450.50", 1450.5f}, {"", 0}, {" 12.5 ", 12.5f}, {"-1,000", -1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        auto f = filled();
        f.amounts[0] = c.typed;
        f.percents[3] = c.typed;
        ASSERT_TRUE(saveChargesRecord(session, f, prompter));
        EXPECT_EQ(stored().ChargeAmount[1], c.stored);
        EXPECT_EQ(stored().ChargeTaxPct[4], c.stored);
    }
    EXPECT_TRUE(prompter.asked.empty());
}

// A float large enough to be shown with an exponent parses back to the same value, so saving the
// tab untouched changes nothing.
TEST_F(Charges, AnAmountShownWithAnExponentSavesBackUnchanged)
{
    auto p = stored();
    p.ChargeAmount[2] = 1.5e7f;
    TypedFile<PropertyRecord>(dir.path(), files::kProperty).write(1, p);
    auto f = filled();
    ASSERT_EQ(f.amounts[1], "1.5E+07");
    ASSERT_TRUE(saveChargesRecord(session, f, prompter));
    EXPECT_EQ(stored().ChargeAmount[2], 1.5e7f);
    EXPECT_TRUE(prompter.asked.empty());
}

// One bad box refuses the whole save. Even the good "99" and the new description are not written.
// The message names the box by its description, or "Charge N" when it has none, and adds " Tax %"
// for rate boxes. "1,45" is refused because its grouping is not thousands.
TEST_F(Charges, ABoxThatHoldsNoAmountRefusesTheWholeSave)
{
    struct Case {
        std::size_t line;  // 0-based
        bool percent;
        std::string typed;
        std::string box;  // as the message names it
    };
    const Case cases[] = {
        {0, false, "abc", "Rent"},
        {0, false, "1,45", "Rent"},
        {1, false, "150.50abc", "Rates"},
        {3, true, "12.5x", "Cleaning Tax %"},
        {2, false, "1e2", "Charge 3"},                            // a line with no description
        {5, true, "1" + std::string(39, '0'), "Charge 6 Tax %"},  // beyond a Single
    };
    // A byte snapshot of the property file, checked after each refused save.
    const std::string property = dir.read(files::kProperty);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ScriptedPrompter p;
        auto f = filled();
        f.amounts[1] = "99";  // a good box before the bad one is not written either
        f.descriptions[4] = "Window cleaning";
        (c.percent ? f.percents : f.amounts)[c.line] = c.typed;
        EXPECT_FALSE(saveChargesRecord(session, f, p));
        EXPECT_EQ(p.texts(), std::vector<std::string>{c.box + ": \"" + c.typed +
                                                      "\" is not an amount. Type a number "
                                                      "such as 1450.50."});
        EXPECT_EQ(dir.read(files::kProperty), property);
        EXPECT_EQ(dir.read(files::kDescriptions), "");
        // The refused box keeps what was typed, so it can be corrected.
        EXPECT_EQ((c.percent ? f.percents : f.amounts)[c.line], c.typed);  // as typed
    }
}

// Box 3 is the Cleaning line. Figures up to 200000.50 are stored as typed. 200000.01 and larger
// cent figures are refused with amountNotKeptMessage, and the record is left as it was.
TEST_F(Charges, AnAmountASingleCannotKeepToTheCentIsRefused)
{
    struct Case {
        const char* typed;
        float stored;  // 0: refused, the record as it was
    };
    const Case cases[] = {
        {"131071.99", 131071.99f},
        {"200000.50", 200000.5f},
        {"200000.01", 0},
        {"2,000,000.13", 0},
    };
    const std::string property = dir.read(files::kProperty);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ScriptedPrompter p;
        // The record is reset from the snapshot each time, so a saved case cannot carry over into
        // the next.
        TypedFile<PropertyRecord>(dir.path(), files::kProperty)
            .write(1, PropertyRecord::decode(property));
        auto f = filled();
        f.amounts[3] = c.typed;
        const bool saved = saveChargesRecord(session, f, p);
        EXPECT_EQ(saved, c.stored != 0);
        if (saved) {
            EXPECT_EQ(stored().ChargeAmount[4], c.stored);
            EXPECT_TRUE(p.asked.empty());
            continue;
        }
        EXPECT_EQ(dir.read(files::kProperty), property);
        EXPECT_EQ(f.amounts[3], c.typed);  // kept for correcting
        EXPECT_EQ(p.texts(), std::vector<std::string>{amountNotKeptMessage("Cleaning", c.typed)});
    }
}

// Descriptions of the saved tab are merged into the file, sorted and without duplicates. Its blank
// descriptions give the single empty first line. "Water" was already present, so it is not added
// again, and the count becomes 4. A second identical save leaves the file unchanged.
TEST_F(Charges, ANewOneTimeDescriptionAddsOneLineOnce)
{
    dir.write(files::kDescriptions, "Water\r\nCleaning\r\n");
    session.DescriptionCount = ensureDescriptions(session.folder);
    auto f = filled();
    f.descriptions[3] = "Repairs";
    f.descriptions[4] = "Water";
    ASSERT_TRUE(saveChargesRecord(session, f, prompter));
    EXPECT_EQ(dir.read(files::kDescriptions), "\r\nCleaning\r\nRepairs\r\nWater\r\n");
    EXPECT_EQ(session.DescriptionCount, 4);

    ASSERT_TRUE(saveChargesRecord(session, f, prompter));
    EXPECT_EQ(dir.read(files::kDescriptions), "\r\nCleaning\r\nRepairs\r\nWater\r\n");
    EXPECT_EQ(session.DescriptionCount, 4);
}

// checkIfThirdTabChanged compares the tab with the record and asks about each difference in turn.
// Spaces alone are no difference, but "12.50" against a stored 12.5 is. A No on a changed
// description ends the check before the amounts are asked about. Only Yes saves.
TEST_F(Charges, ChangeCheckAsksPerDifference)
{
    struct Case {
        const char* name;
        void (*edit)(ChargesFields&);
        std::vector<Answer> answers;
        std::size_t questions;
        bool saved;
    };
    const Case cases[] = {
        {"unchanged", [](ChargesFields&) {}, {}, 0, false},
        {"spaces around", [](ChargesFields& f) { f.amounts[0] = " 100 "; }, {}, 0, false},
        {"number in another form",
         [](ChargesFields& f) { f.percents[3] = "12.50"; },
         {Answer::No},
         1,
         false},
        {"two amounts, no twice",
         [](ChargesFields& f) {
             f.amounts[1] = "40";
             f.amounts[2] = "1";
         },
         {Answer::No, Answer::No},
         2,
         false},
        {"first description declined ends the check",
         [](ChargesFields& f) {
             f.descriptions[0] = "Rent due";
             f.amounts[0] = "120";
         },
         {Answer::No},
         1,
         false},
        {"yes saves", [](ChargesFields& f) { f.amounts[5] = "9"; }, {Answer::Yes}, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto f = filled();
        c.edit(f);
        // Answers are given to the questions in the order listed.
        ScriptedPrompter ask(std::deque<Answer>(c.answers.begin(), c.answers.end()));
        const auto result = checkIfThirdTabChanged(session, f, ask);
        EXPECT_EQ(ask.asked.size(), c.questions);
        EXPECT_EQ(result.saved, c.saved);
        EXPECT_EQ(stored().ChargeAmount[6], c.saved ? 9.0f : 0.0f);
        EXPECT_EQ(stored().ChargeAmount[1], 100.0f);
    }
}

// ---- the description list ----

TEST(Descriptions, OpeningCreatesTheFileAndCountsItsLines)
{
    // A missing file is created empty with a count of 0. With no entries, oneTimeChargeEntries
    // gives nothing, so the combos keep their contents.
    test::TempFolder dir;
    Session s;
    s.folder = dir.path();
    s.DescriptionCount = ensureDescriptions(s.folder);
    EXPECT_TRUE(dir.exists(files::kDescriptions));
    EXPECT_EQ(s.DescriptionCount, 0);
    EXPECT_FALSE(oneTimeChargeEntries(s).has_value());  // the combos are left alone

    // The trailing empty line counts, so three lines give 3, and counting does not rewrite the
    // file.
    dir.write(files::kDescriptions, "a\r\nb\r\n\r\n");
    s.DescriptionCount = ensureDescriptions(s.folder);
    EXPECT_EQ(s.DescriptionCount, 3);
    EXPECT_EQ(dir.read(files::kDescriptions), "a\r\nb\r\n\r\n");
}

// Entries longer than 33 characters keep their rightmost 33: the 40-character entry drops its
// first seven. The padded entry is exactly 33 characters and is kept whole, spaces included.
TEST(Descriptions, CombosShowTheRightmost33Characters)
{
    test::TempFolder dir;
    const std::string padded = std::string(25, ' ') + "Plumbing";  // as the upgrade writes
    dir.write(files::kDescriptions,
              "Short\r\n" + padded + "\r\n" + "0123456789" + std::string(30, 'x') + "\r\n");
    Session s;
    s.folder = dir.path();
    s.DescriptionCount = ensureDescriptions(s.folder);
    const auto entries = oneTimeChargeEntries(s);
    ASSERT_TRUE(entries.has_value());
    EXPECT_EQ(*entries, (std::vector<std::string>{"Short", padded, "789" + std::string(30, 'x')}));
}

// The order compares each character's Windows-1252 code rather than its Unicode value. So the
// empty text, spaces and digits come first, then capitals before lowercase, then the accented
// entries by their 1252 codes.
TEST(Descriptions, SortIsByWindows1252CodeWithCapitalsFirst)
{
    const std::string eclair = std::string("\xC3\x89") + "clair";
    const std::string euro = std::string("\xE2\x82\xAC") + "uro";
    std::vector<std::string> v{"zeta", eclair, "apple", "Zulu", euro, "10", "", " pad"};
    sortDescriptions(v);
    // € is 0x80 in 1252, before É (0xC9), although it comes after it in Unicode.
    EXPECT_EQ(v,
              (std::vector<std::string>{"", " pad", "10", "Zulu", "apple", "zeta", euro, eclair}));
}

// Repeated empty texts collapse into one entry. saveDescriptions returns the sorted list, writes
// each entry as a CRLF line and sets the count to the number of lines.
TEST(Descriptions, AnEmptyComboTextIsStoredOnce)
{
    test::TempFolder dir;
    Session s;
    s.folder = dir.path();
    s.DescriptionCount = ensureDescriptions(s.folder);
    const auto list = saveDescriptions(s, {"", "", "Gas"});
    EXPECT_EQ(list, (std::vector<std::string>{"", "Gas"}));
    EXPECT_EQ(dir.read(files::kDescriptions), "\r\nGas\r\n");
    EXPECT_EQ(s.DescriptionCount, 2);
}

}  // namespace
}  // namespace rw
