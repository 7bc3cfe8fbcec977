// The Rental Details tab's rules on a temporary data folder.

#include <gtest/gtest.h>

#include "platform/scripted_prompter.h"
#include "properties/comments.h"
#include "properties/rental_details.h"
#include "store/data_files.h"
#include "store/record_file.h"
#include "store/records.h"
#include "temp_folder.h"

#include <string>
#include <vector>

namespace rw {
namespace {

// Each test gets a fresh temporary folder holding one property, ELM, let to tenant SMITH, with its
// late fee ticked in the per-period form of 5 every 7 days. The session's counts and current
// property number point at that single record, so fillSecondTab and saveSecondTab work on record
// 1.
class RentalDetails : public ::testing::Test {
protected:
    RentalDetails()
    {
        session.folder = dir.path();
        auto p = PropertyRecord::blank();
        p.PropertyCode = "ELM";
        p.PropertyName = "Elm Cottage";
        p.TenantCode = "SMITH";
        p.LeaseStart = "1/02/2026";
        p.LeaseEnd = "31/01/2027";
        p.RentReview = "1/08/2026";
        p.PaymentDue = "Fortnightly";
        p.CommencingRent = "850";
        p.BillMessage = "Rent rises in May";
        p.PropertyDescription = "Two bedrooms";
        // The tick says on (-1) while the text switch says "no". The fill test shows that the tab
        // follows the tick, not the text.
        p.LateFeeOn = -1;
        p.LateFeeYesNo = "no";
        p.LateFeeEvery = "7";
        p.LateFeeAmount = "5";
        store(p);
        TenantRecord t;
        t.TenantCode = "SMITH";
        t.TenantName = "J Smith";
        // The tenant is appended straight to the tenant file, so TenantCount is set by hand; only
        // store() keeps PropertyCount in step.
        TypedFile<TenantRecord>(dir.path(), files::kTenant).append(t);
        session.TenantCount = 1;
    }

    // Records are numbered from 1, so after an append PropertyCount equals the new record's
    // number, and making it current lets stored() and the tab read it.
    void store(const PropertyRecord& p)
    {
        TypedFile<PropertyRecord>(dir.path(), files::kProperty).append(p);
        session.PropertyCount += 1;
        session.CurrentPropertyNo = session.PropertyCount;
    }
    // Reads the current record fresh from the file on every call and dereferences it unchecked, so
    // the record must be on file; tests call it after each save to see what was really written.
    PropertyRecord stored() const
    {
        return *TypedFile<PropertyRecord>(dir.path(), files::kProperty)
                    .read(session.CurrentPropertyNo);
    }
    // EXPECT rather than ASSERT, so a failed fill is reported and the test goes on with
    // default-built fields.
    RentalDetailsFields filled()
    {
        auto f = fillSecondTab(session, prompter);
        EXPECT_TRUE(f.has_value());
        return f.value_or(RentalDetailsFields{});
    }

    test::TempFolder dir;
    Session session;
    ScriptedPrompter prompter;
};

// The list holds one text per day, 31 in all, indexed by day minus one. 11, 12 and 13 take "th"
// although they end in 1, 2 and 3, while 21, 22, 23 and 31 take st, nd, rd and st. Every text ends
// with a period.
TEST(LateFeeDays, OrdinalSuffixes)
{
    const auto days = lateFeeDayTexts();
    ASSERT_EQ(days.size(), 31u);
    const std::pair<int, const char*> cases[] = {
        {1, "1st."},   {2, "2nd."},   {3, "3rd."},   {4, "4th."},   {10, "10th."},
        {11, "11th."}, {12, "12th."}, {13, "13th."}, {20, "20th."}, {21, "21st."},
        {22, "22nd."}, {23, "23rd."}, {24, "24th."}, {30, "30th."}, {31, "31st."},
    };
    for (const auto& [day, text] : cases)
        EXPECT_EQ(days[static_cast<std::size_t>(day - 1)], text);
}

// The fill shows amounts with two decimals ("850" becomes "850.00", "5" becomes "5.00"). A stored
// LateFeeEvery selects the by-period form and leaves both day boxes blank, and the view then
// enables only the period boxes.
TEST_F(RentalDetails, FillShowsTheRecord)
{
    const auto f = filled();
    EXPECT_EQ(f.propertyCode, "ELM");
    EXPECT_EQ(f.propertyName, "Elm Cottage");
    EXPECT_EQ(f.tenantName, "J Smith");
    EXPECT_EQ(f.leaseStart, "1/02/2026");
    EXPECT_EQ(f.paymentDue, "Fortnightly");
    EXPECT_EQ(f.commencingRent, "850.00");
    EXPECT_EQ(f.billMessage, "Rent rises in May");
    EXPECT_TRUE(f.lateFeeOn);
    EXPECT_EQ(f.form, LateFeeForm::ByPeriod);
    EXPECT_EQ(f.periodAmount, "5.00");
    EXPECT_EQ(f.periodDays, "7");
    EXPECT_EQ(f.dayAmount, "");
    EXPECT_EQ(f.dayOfMonth, "");
    const auto v = lateFeeView(f);
    EXPECT_TRUE(v.controlsVisible);
    EXPECT_TRUE(v.periodBoxesEnabled);
    EXPECT_FALSE(v.dayBoxesEnabled);
}

// With PropertyCount at zero, the fill returns nothing and the save refuses, even though record 1
// is still on file.
TEST_F(RentalDetails, NothingToFillWithoutProperties)
{
    session.PropertyCount = 0;
    EXPECT_FALSE(fillSecondTab(session, prompter).has_value());
    RentalDetailsFields f;
    EXPECT_FALSE(saveSecondTab(session, f, prompter));
}

// A stored amount of "0" shows the tick cleared although LateFeeOn is still -1. The change check
// compares against what was shown, so it asks nothing. The showing rule then writes LateFeeOn 0
// and "no", leaving the amount as it was.
TEST_F(RentalDetails, ALateFeeOfZeroShowsTheBoxClearedAndShowingStoresIt)
{
    auto p = stored();
    p.LateFeeAmount = "0";
    TypedFile<PropertyRecord>(dir.path(), files::kProperty).write(1, p);
    const auto f = filled();
    EXPECT_FALSE(f.lateFeeOn);
    EXPECT_FALSE(lateFeeView(f).controlsVisible);
    // The unchanged tab asks nothing although the record still says on.
    auto shown = f;
    EXPECT_FALSE(checkIfSecondTabChanged(session, shown, prompter).declined);
    EXPECT_TRUE(prompter.asked.empty());

    storeLateFeeShowingRule(session);
    EXPECT_EQ(stored().LateFeeOn, 0);
    EXPECT_EQ(stored().LateFeeAmount, "0");
    EXPECT_EQ(stored().LateFeeYesNo, "no");
}

// Each row gives the stored tick, amount and text switch, then what the showing rule leaves. The
// tick stays on only with an amount above zero, the text switch always ends up matching the tick,
// and the amount is never touched.
TEST_F(RentalDetails, ShowingMakesTheTextSwitchSayWhatTheTickSays)
{
    struct Case {
        std::int16_t on;
        const char* amount;
        const char* yesNo;
        std::int16_t onAfter;
        const char* yesNoAfter;
    };
    // A "no" beside a fee that is on was left by an older code-list rebuild; billing and
    // receipts follow the tick, so the record is brought into step when it is shown.
    for (const Case& c : std::vector<Case>{{-1, "5", "no", -1, "yes"},
                                           {-1, "5", "yes", -1, "yes"},
                                           {-1, "0", "yes", 0, "no"},
                                           {0, "5", "yes", 0, "no"},
                                           {0, "5", "no", 0, "no"}}) {
        auto p = stored();
        p.LateFeeOn = c.on;
        p.LateFeeAmount = c.amount;
        p.LateFeeYesNo = c.yesNo;
        TypedFile<PropertyRecord>(dir.path(), files::kProperty).write(1, p);
        storeLateFeeShowingRule(session);
        EXPECT_EQ(stored().LateFeeOn, c.onAfter) << c.on << c.amount << c.yesNo;
        EXPECT_EQ(stored().LateFeeYesNo, c.yesNoAfter) << c.on << c.amount << c.yesNo;
        EXPECT_EQ(stored().LateFeeAmount, c.amount);
        // Once in step, showing again writes nothing.
        const auto before = dir.read(files::kProperty);
        storeLateFeeShowingRule(session);
        EXPECT_EQ(dir.read(files::kProperty), before);
    }
}

// With the tick on and the by-period form chosen, a click keeps the period amount and blanks the
// day boxes. Once the tick is cleared, the next click blanks the period boxes too and hides the
// controls.
TEST_F(RentalDetails, TheCheckBoxBlanksTheBoxesOfTheOtherForm)
{
    auto f = filled();
    f.dayAmount = "9";
    f.dayOfMonth = "3rd.";
    lateFeeBoxClicked(f);
    EXPECT_EQ(f.periodAmount, "5.00");
    EXPECT_EQ(f.dayAmount, "");
    EXPECT_EQ(f.dayOfMonth, "");

    f.lateFeeOn = false;
    lateFeeBoxClicked(f);
    EXPECT_EQ(f.periodAmount, "");
    EXPECT_EQ(f.periodDays, "");
    EXPECT_FALSE(lateFeeView(f).controlsVisible);
}

// Saving the by-day form also blanks the form-one boxes in the caller's fields and stores an empty
// LateFeeEvery. On the next fill, that empty LateFeeEvery beside a LateFeeDay brings the by-day
// form back with the amount as typed.
TEST_F(RentalDetails, FormTwoStoresABlankPeriodAndShowsFormTwoAgain)
{
    auto f = filled();
    f.form = LateFeeForm::ByDay;
    f.dayAmount = "12.50";
    f.dayOfMonth = "10th.";
    ASSERT_TRUE(saveSecondTab(session, f, prompter));
    EXPECT_EQ(f.periodAmount, "");  // the form-1 boxes are blanked
    EXPECT_EQ(f.periodDays, "");
    const auto p = stored();
    EXPECT_EQ(p.LateFeeEvery, "");
    EXPECT_EQ(p.LateFeeDay, "10th.");
    EXPECT_EQ(p.LateFeeAmount, "12.50");
    EXPECT_EQ(p.LateFeeOn, -1);
    EXPECT_EQ(p.LateFeeYesNo, "yes");

    const auto again = filled();
    EXPECT_EQ(again.form, LateFeeForm::ByDay);
    EXPECT_EQ(again.dayOfMonth, "10th.");
    EXPECT_EQ(again.dayAmount, "12.50");
    EXPECT_TRUE(lateFeeView(again).dayBoxesEnabled);
}

// The click has already blanked the period boxes, yet the stored LateFeeEvery and LateFeeAmount
// keep "7" and "5" as they were on file. Only the tick and the text switch change.
TEST_F(RentalDetails, AClearedBoxKeepsTheLateFeeFields)
{
    auto f = filled();
    f.lateFeeOn = false;
    lateFeeBoxClicked(f);
    ASSERT_TRUE(saveSecondTab(session, f, prompter));
    const auto p = stored();
    EXPECT_EQ(p.LateFeeOn, 0);
    EXPECT_EQ(p.LateFeeYesNo, "no");
    EXPECT_EQ(p.LateFeeEvery, "7");
    EXPECT_EQ(p.LateFeeAmount, "5");
}

// A tick with no form chosen is stored as a fee that is off.
TEST_F(RentalDetails, ATickWithNoFormChosenSavesTheFeeOffInBothForms)
{
    auto f = filled();
    f.form = LateFeeForm::None;
    ASSERT_TRUE(saveSecondTab(session, f, prompter));
    EXPECT_EQ(stored().LateFeeOn, 0);
    EXPECT_EQ(stored().LateFeeYesNo, "no");
}

// Each edited text is cut to its field's width, and the commas are removed from the rent before
// the width applies. The bill message box is not taken from the fields, and a description left
// empty keeps the stored one. Setting the description makes the save store it.
TEST_F(RentalDetails, SaveCutsToWidthsAndKeepsWhatTheTabDoesNotEdit)
{
    auto f = filled();
    f.leaseStart = "01/02/2026xyz";
    f.paymentDue = "On the first Monday of each month";
    f.commencingRent = "1,234,567.89";   // fits its 10 characters once the commas are out
    f.billMessage = "an older message";  // what the read-only box still showed
    f.description.reset();
    ASSERT_TRUE(saveSecondTab(session, f, prompter));
    const auto p = stored();
    EXPECT_EQ(p.LeaseStart, "01/02/2026");
    EXPECT_EQ(p.PaymentDue, "On the first Monday");
    EXPECT_EQ(p.CommencingRent, "1234567.89");
    EXPECT_EQ(p.BillMessage, "Rent rises in May");
    EXPECT_EQ(p.PropertyDescription, "Two bedrooms");
    EXPECT_EQ(p.PropertyCode, "ELM");

    f.description = "Three bedrooms";
    ASSERT_TRUE(saveSecondTab(session, f, prompter));
    EXPECT_EQ(stored().PropertyDescription, "Three bedrooms");
}

// The amounts are stored without separators and spaces, and a blank stays blank. "1450.50" fits
// the rent's 10 characters but not the fee's 6, so the fee is stored as "1450.5", the same number
// with its trailing zero dropped. None of these cases asks anything.
TEST_F(RentalDetails, RentAndLateFeeStoreTheTypedNumberWithoutSeparators)
{
    struct Case {
        LateFeeForm form;
        const char* typed;
        const char* rent;  // CommencingRent, 10 characters
        const char* fee;   // LateFeeAmount, 6 characters
    };
    const Case cases[] = {
        {LateFeeForm::ByPeriod, "1,450", "1450", "1450"},
        {LateFeeForm::ByDay, "1,450.50", "1450.50", "1450.5"},  // same number, fits the fee
        {LateFeeForm::ByPeriod, "", "", ""},
        {LateFeeForm::ByDay, " 25.00 ", "25.00", "25.00"},
        {LateFeeForm::ByPeriod, "-.5", "-.5", "-.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        auto f = filled();
        f.lateFeeOn = true;  // a fee that reads 0 or less shows the box cleared
        f.form = c.form;
        f.commencingRent = c.typed;
        (c.form == LateFeeForm::ByPeriod ? f.periodAmount : f.dayAmount) = c.typed;
        ASSERT_TRUE(saveSecondTab(session, f, prompter));
        EXPECT_EQ(stored().CommencingRent, c.rent);
        EXPECT_EQ(stored().LateFeeAmount, c.fee);
    }
    EXPECT_TRUE(prompter.asked.empty());
}

// Each row is refused: letters, a comma grouping that is not three digits ("1,45", while "1,450"
// is accepted), a rent wider than 10 characters, and a fee of seven digits that cannot be
// shortened to 6. The refusal shows one message naming the box, and no file is written, not even
// the changed comments. The boxes keep what was typed.
TEST_F(RentalDetails, AnAmountThatIsNoNumberOrTooWideRefusesTheSave)
{
    struct Case {
        const char* box;  // as the message names it
        LateFeeForm form;
        const char* rent;
        const char* fee;
        const char* refused;
    };
    const Case cases[] = {
        {"Commencing Rent", LateFeeForm::ByPeriod, "abc", "5", "abc"},
        {"Commencing Rent", LateFeeForm::ByPeriod, "1,45", "5", "1,45"},
        {"Commencing Rent", LateFeeForm::ByPeriod, "1234567.891", "5", "1234567.891"},
        {"Commencing Rent", LateFeeForm::ByPeriod, "12345678901", "5", "12345678901"},
        {"Late Fee", LateFeeForm::ByPeriod, "850", "1,45", "1,45"},
        {"Late Fee", LateFeeForm::ByDay, "850", "five", "five"},
        {"Late Fee", LateFeeForm::ByDay, "850", "1234567", "1234567"},  // wider than 6
    };
    // A snapshot of the property file before any case, so each refusal can be checked byte for
    // byte.
    const std::string property = dir.read(files::kProperty);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refused);
        ScriptedPrompter p;
        auto f = filled();
        f.leaseEnd = "1/1/2028";
        f.comments = "not written either";
        f.form = c.form;
        f.commencingRent = c.rent;
        (c.form == LateFeeForm::ByPeriod ? f.periodAmount : f.dayAmount) = c.fee;
        EXPECT_FALSE(saveSecondTab(session, f, p));
        EXPECT_EQ(p.texts(), std::vector<std::string>{std::string(c.box) + ": \"" + c.refused +
                                                      "\" is not an amount. Type a number "
                                                      "such as 1450.50."});
        EXPECT_EQ(dir.read(files::kProperty), property);
        EXPECT_EQ(dir.read(files::kRentalComments), "");
        EXPECT_EQ(f.commencingRent, c.rent);  // the boxes keep what was typed
        EXPECT_EQ(c.form == LateFeeForm::ByPeriod ? f.periodAmount : f.dayAmount, c.fee);
    }
}

// A double quote in the comments is refused before anything is written. The property file and the
// comments file stay as they were, and the comments box keeps the text.
TEST_F(RentalDetails, ACommentTheFileCannotKeepRefusesTheWholeSave)
{
    const std::string property = dir.read(files::kProperty);
    ScriptedPrompter p;
    auto f = filled();
    f.leaseEnd = "1/1/2028";
    f.comments = "the \"blue\" door";
    EXPECT_FALSE(saveSecondTab(session, f, p));
    EXPECT_EQ(p.texts(), std::vector<std::string>{kQuoteInComment});
    EXPECT_EQ(dir.read(files::kProperty), property);
    EXPECT_EQ(dir.read(files::kRentalComments), "");
    EXPECT_EQ(f.comments, "the \"blue\" door");
}

// The save trims trailing newlines from the comments box. The comments file gets the property name
// on one line and the quoted text on the next, each ending in CRLF. Reading back, the fill shows
// the comment with one trailing newline.
TEST_F(RentalDetails, SaveStoresTheCommentsUnderThePropertyName)
{
    auto f = filled();
    f.comments = "Keys with agent, spare in safe\n\n";
    ASSERT_TRUE(saveSecondTab(session, f, prompter));
    EXPECT_EQ(f.comments, "Keys with agent, spare in safe");
    EXPECT_EQ(filled().comments, "Keys with agent, spare in safe\n");
    EXPECT_EQ(dir.read(files::kRentalComments),
              "Elm Cottage\r\n\"Keys with agent, spare in safe\"\r\n");
}

// Each difference from the record asks "Save Changes ?" in turn. " 850" compares equal to the
// stored 850 as an amount, so it asks nothing, while a rent that is no amount counts as a
// difference. A No on lease end moves on to the next difference, but a No on lease start ends the
// check. A Yes saves the whole tab and asks nothing more.
TEST_F(RentalDetails, ChangeCheckAsksPerDifferenceInOrder)
{
    struct Case {
        const char* name;
        void (*edit)(RentalDetailsFields&);
        std::vector<Answer> answers;
        std::size_t questions;
        bool saved;
    };
    const Case cases[] = {
        {"unchanged", [](RentalDetailsFields&) {}, {}, 0, false},
        {"rent in another form",
         [](RentalDetailsFields& f) { f.commencingRent = " 850"; },
         {},
         0,
         false},
        {"lease end, no",
         [](RentalDetailsFields& f) { f.leaseEnd = "1/1/2028"; },
         {Answer::No},
         1,
         false},
        {"two later fields, no twice",
         [](RentalDetailsFields& f) {
             f.leaseEnd = "1/1/2028";
             f.periodDays = "14";
         },
         {Answer::No, Answer::No},
         2,
         false},
        {"lease start declined ends the check",
         [](RentalDetailsFields& f) {
             f.leaseStart = "2/02/2026";
             f.paymentDue = "Weekly";
         },
         {Answer::No},
         1,
         false},
        {"yes saves and asks no more",
         [](RentalDetailsFields& f) {
             f.rentReview = "1/09/2026";
             f.paymentDue = "Weekly";
         },
         {Answer::Yes},
         1,
         true},
        {"late fee amount",
         [](RentalDetailsFields& f) { f.periodAmount = "6"; },
         {Answer::No},
         1,
         false},
        {"rent that is no amount",
         [](RentalDetailsFields& f) { f.commencingRent = "850abc"; },
         {Answer::No},
         1,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto f = filled();
        c.edit(f);
        // The prompter gives the scripted answers in order, one per question.
        ScriptedPrompter ask(std::deque<Answer>(c.answers.begin(), c.answers.end()));
        const auto result = checkIfSecondTabChanged(session, f, ask);
        EXPECT_EQ(ask.asked.size(), c.questions);
        for (const auto& q : ask.asked)
            EXPECT_EQ(q.text, "Save Changes ?");
        EXPECT_EQ(result.saved, c.saved);
        if (c.saved) {
            EXPECT_EQ(stored().RentReview, "1/09/2026");
            EXPECT_EQ(stored().PaymentDue, "Weekly");
            auto p = stored();  // back to the fixture's values for the next case
            p.RentReview = "1/08/2026";
            p.PaymentDue = "Fortnightly";
            TypedFile<PropertyRecord>(dir.path(), files::kProperty).write(1, p);
        } else {
            EXPECT_EQ(stored().LeaseStart, "1/02/2026");
            EXPECT_EQ(stored().LeaseEnd, "31/01/2027");
        }
    }
}

// With the by-day form stored, the filled amount "5.00" matches the stored "5.00", so the
// unchanged tab is not declined. Changing the day asks once, and a No reports the check as
// declined.
TEST_F(RentalDetails, FormTwoComparesTheAmountAsStored)
{
    auto p = stored();
    p.LateFeeEvery = "";
    p.LateFeeDay = "5th.";
    p.LateFeeAmount = "5.00";
    TypedFile<PropertyRecord>(dir.path(), files::kProperty).write(1, p);
    auto f = filled();
    EXPECT_EQ(f.dayOfMonth, "5th.");
    EXPECT_FALSE(checkIfSecondTabChanged(session, f, prompter).declined);

    f.dayOfMonth = "6th.";
    ScriptedPrompter ask({Answer::No});
    EXPECT_TRUE(checkIfSecondTabChanged(session, f, ask).declined);
    EXPECT_EQ(ask.asked.size(), 1u);
}

}  // namespace
}  // namespace rw
