/*
 * Checks the money helpers of store/numbers.h. Amounts are rounded to whole cents half away from
 * zero, and floats are rounded from their shortest decimal text rather than their binary value.
 * Rounded cents are laid out against masks such as "####.00". Figures are read back from text,
 * typed amounts are checked against the grouping and decimal separators, and whole numbers and
 * general-form text are produced. Sweeps over many cents and fixed-seed random amounts check that
 * showing a figure and reading it again gives the same cents. setTypingSeparators changes shared
 * state, so the test that sets it puts the default back with {}.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "store/numbers.h"

namespace {

// Out-of-range amounts clamp to these int64 limits. NaN and infinity model damaged stored data.
constexpr auto kInt64Max = std::numeric_limits<std::int64_t>::max();
constexpr auto kInt64Min = std::numeric_limits<std::int64_t>::min();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(FormatMask, AmountsShowAsPeopleWriteThem)
{
    struct Case {
        double amount;
        const char* mask;
        std::string expected;
    };
    // A '#' before the point prints no leading zero (0.5 gives .50), while a '0' forces one (0.5
    // with "0.00" gives 0.50). A result that rounds to zero loses its minus sign, so -0.0049 gives
    // .00. The '#' run sets no width, so 1e20 still prints all 21 digits and 99.995 with "##.00"
    // prints 100.00. Halves round away from zero: -0.005 gives -.01, and 2.5 with "####" gives 3.
    const std::vector<Case> cases = {
        {0.125, "####.00", ".13"},
        {-0.125, "####.00", "-.13"},
        {123456.78, "####.00", "123456.78"},
        {0.5, "####.00", ".50"},
        {-0.5, "####.00", "-.50"},
        {0.0, "####.00", ".00"},
        {-0.0, "####.00", ".00"},
        {-0.001, "####.00", ".00"},
        {-0.0049, "####.00", ".00"},
        {-0.005, "####.00", "-.01"},
        {0.005, "####.00", ".01"},
        {500.0, "####.00", "500.00"},
        {-50.0, "####.00", "-50.00"},
        {1.0, "##.00", "1.00"},
        {9.995, "####.00", "10.00"},
        {99.995, "##.00", "100.00"},
        {-0.995, "####.00", "-1.00"},
        {1e20, "####.00", "100000000000000000000.00"},
        {1234567.891, "#######.00", "1234567.89"},
        // Decimal halves that binary doubles hold just below the half.
        {1.005, "####.00", "1.01"},
        {2.675, "####.00", "2.68"},
        {-2.675, "####.00", "-2.68"},
        {1.115, "####.00", "1.12"},
        // Arithmetic error of doubles.
        {33.33 * 0.1, "####.00", "3.33"},
        {4.35 * 100, "####.00", "435.00"},
        {4.1 * 15 / 100, "####.00", ".62"},  // 0.6149999999999999
        {16.9 * 15 / 100, "####.00", "2.54"},
        {0.1 + 0.2, "####.00", ".30"},
        {1.0 / 3.0, "####.00", ".33"},
        // Singles widened to double round from the Single's own decimal text.
        {static_cast<double>(1.005f), "####.00", "1.01"},
        {static_cast<double>(2.675f), "####.00", "2.68"},
        {static_cast<double>(0.285f), "####.00", ".29"},
        {static_cast<double>(-0.015f), "####.00", "-.02"},
        {static_cast<double>(0.1f), "####.00", ".10"},
        {static_cast<double>(33.33f * 3.0f), "####.00", "99.99"},
        {static_cast<double>(123456.78f), "####.00", "123456.78"},
        // Other shapes of mask.
        {0.5, "0.00", "0.50"},
        {2.5, "####", "3"},
        {-2.5, "####", "-3"},
        {1.25, "#.0", "1.3"},
        // Damaged data never throws or prints garbage.
        {kNaN, "####.00", ".00"},
        {kInf, "####.00", ".00"},
        {-kInf, "####.00", ".00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rw::formatMask(c.amount, c.mask), c.expected)
            << "amount " << c.amount << " mask " << c.mask;
}

TEST(FormatMask, FloatArgumentsRoundFromTheirShortestText)
{
    // 1.005f is held as 1.00499999523..., yet its shortest text, 1.005, rounds up to 1.01.
    EXPECT_EQ(rw::formatMask(1.005f, "####.00"), "1.01");
    EXPECT_EQ(rw::formatMask(0.125f, "####.00"), ".13");
    EXPECT_EQ(rw::formatMask(-36.665f, "####.00"), "-36.67");
}

// Infinity gives 0 here while 1e300 clamps to kInt64Max, so only finite amounts clamp. The
// whole-number helpers below clamp infinity instead.
TEST(ToCents, WholeCentsHalfAwayFromZero)
{
    struct Case {
        double amount;
        std::int64_t expected;
    };
    const std::vector<Case> cases = {
        {0.125, 13},
        {-0.125, -13},
        {1.005, 101},
        {static_cast<double>(1.005f), 101},
        {2.675, 268},
        {-2.675, -268},
        {0.004999, 0},
        {-0.004999, 0},
        {0.005, 1},
        {-0.005, -1},
        // A Single holding 0.005 sits just below it in binary; it still counts as a cent.
        {static_cast<double>(0.005f), 1},
        {static_cast<double>(-0.005f), -1},
        {123456.78, 12345678},
        {0.0, 0},
        {1e300, kInt64Max},
        {-1e300, kInt64Min},
        {kNaN, 0},
        {kInf, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rw::toCents(c.amount), c.expected) << "amount " << c.amount;
}

// toCentsQuick must give exactly the cents toCents gives. The fixed list holds the amounts where a
// float's text and its binary value round differently. The random loop then covers the sums a
// running balance produces.
TEST(ToCents, QuickRoundingGivesTheSameCents)
{
    // Where text and binary part ways: halves of a cent, Singles just under one, large
    // Singles whose shortest text drops a digit, sums of double arithmetic.
    const double fixed[] = {1.005f,
                            2.675,
                            0.615,
                            4.1 * 15 / 100,
                            1234567.25f,
                            1234567.2,
                            131071.99f,
                            131072.01f,
                            99999.995,
                            -0.005,
                            -1.015f,
                            0.0,
                            -0.0,
                            1e9 + 0.004,
                            5e12,
                            std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN()};
    for (const double a : fixed)
        EXPECT_EQ(rw::toCentsQuick(a), rw::toCents(a)) << a;
    // Running balances as the ledger makes them: cents / 100 plus stored Singles.
    std::mt19937_64 rng(5);
    // Balances range over ±5,000,000.00. Typed amounts reach ±9999999 before division, and the
    // fixed seed above makes every run try the same 200000 values.
    std::uniform_int_distribution<std::int64_t> cents(-500000000, 500000000);
    std::uniform_int_distribution<int> typed(-9999999, 9999999);
    for (int i = 0; i < 200000; ++i) {
        // Every third amount is divided by 1000 and carries three decimals, so some land on half
        // cents. The others carry two decimals, as typed.
        const float amount = static_cast<float>(typed(rng)) / (i % 3 == 0 ? 1000.0f : 100.0f);
        const double sum = static_cast<double>(cents(rng)) / 100.0 + static_cast<double>(amount);
        // ASSERT stops at the first mismatch, so a broken rounding reports one value rather than
        // thousands.
        ASSERT_EQ(rw::toCentsQuick(sum), rw::toCents(sum)) << sum;
        ASSERT_EQ(rw::toCentsQuick(amount), rw::toCents(amount)) << amount;
    }
}

// formatCents works on the integer count, so the int64 extremes print exactly. A whole-number mask
// rounds the cents half away from zero: 250 gives 3, 249 gives 2 and -250 gives -3.
TEST(FormatCents, LaysOutWholeCents)
{
    struct Case {
        std::int64_t cents;
        const char* mask;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {0, "####.00", ".00"},
        {50, "####.00", ".50"},
        {-50, "####.00", "-.50"},
        {-1, "####.00", "-.01"},
        {100, "###.00", "1.00"},
        {12345678, "####.00", "123456.78"},
        {kInt64Min, "####.00", "-92233720368547758.08"},
        {kInt64Max, "####.00", "92233720368547758.07"},
        {5, "0.00", "0.05"},
        {250, "####", "3"},
        {-250, "####", "-3"},
        {249, "####", "2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rw::formatCents(c.cents, c.mask), c.expected)
            << "cents " << c.cents << " mask " << c.mask;
}

// Every cent up to 199.99 in size, then a sparser sweep up to 9999.99 (beyond it a Single
// no longer holds every cent).
std::vector<std::int64_t> sweptCents()
{
    std::vector<std::int64_t> all;
    for (std::int64_t cents = -19999; cents <= 19999; ++cents)
        all.push_back(cents);
    // A step of 37 adds 26487 values on each side, from 200.00 to 9999.99, while still varying the
    // last two digits.
    for (std::int64_t cents = 20000; cents <= 999999; cents += 37) {
        all.push_back(cents);
        all.push_back(-cents);
    }
    return all;
}

// Billing re-reads every amount it shows, so showing and reading back must be stable for
// doubles and for the Singles the records hold.
TEST(FormatMask, ShownAmountsReadBackToTheSameCents)
{
    for (const std::int64_t cents : sweptCents()) {
        const std::string text = rw::formatCents(cents, "####.00");
        // leadingNumber reads the formatted text back. For example, cents 1234 give "12.34", which
        // reads as 12.34 and must round to 1234 again.
        const double value = rw::leadingNumber(text);
        ASSERT_EQ(rw::toCents(value), cents) << text;
        ASSERT_EQ(rw::formatMask(value, "####.00"), text);
        const auto single = static_cast<float>(value);
        ASSERT_EQ(rw::toCents(single), cents) << text;
        // The wider mask prints the same text, because '#' adds no padding (0.5 prints .50, not "
        // .50").
        ASSERT_EQ(rw::formatMask(single, "#####.00"), text);
    }
}

TEST(FormatMask, HalfCentsRoundAwayFromZeroAsDoublesAndSingles)
{
    for (const std::int64_t cents : sweptCents()) {
        const std::int64_t magnitude = cents < 0 ? -cents : cents;
        char text[32];
        // For cents 1234 this writes 12.345, and for -1234 it writes -12.345: half a cent past the
        // figure.
        std::snprintf(text, sizeof text, "%s%lld.%02lld5", cents < 0 ? "-" : "",
                      static_cast<long long>(magnitude / 100),
                      static_cast<long long>(magnitude % 100));
        const double value = rw::leadingNumber(text);
        // Half away from zero: 12.345 must become 1235 cents and -12.345 must become -1235.
        const std::int64_t away = cents < 0 ? cents - 1 : cents + 1;
        ASSERT_EQ(rw::toCents(value), away) << text;
        // The float nearest the text may sit on either side of the half. Rounding from its
        // shortest text still gives the away value.
        ASSERT_EQ(rw::toCents(static_cast<float>(value)), away) << text;
    }
}

// Money can only be made through the named rounding, never from a bare float or double.
static_assert(!std::is_constructible_v<rw::Cents, double>);
// With the line above, the build fails if Cents gains a constructor from float or double, or an
// implicit conversion to double or int64. Money therefore enters only through rounded,
// roundedQuick, count or fromText.
static_assert(!std::is_constructible_v<rw::Cents, float>);
static_assert(!std::is_convertible_v<rw::Cents, double>);
static_assert(!std::is_convertible_v<rw::Cents, std::int64_t>);

TEST(Cents, RoundsAsTheMasksDo)
{
    struct Case {
        double amount;
        std::int64_t cents;
    };
    // Where a float's binary value and its shortest text round differently, the text decides.
    // Out-of-range amounts clamp, and non-finite amounts count as zero, matching toCents.
    const Case cases[] = {
        {1.005f, 101},                  // 1.00499999523... as a Single, yet shown 1.01
        {2.675f, 268},                  //
        {0.125f, 13},                   // exact in binary: the half goes up
        {-0.125f, -13},                 // and away from zero below it
        {-36.665f, -3667},              //
        {-1.005f, -101},                //
        {0.005f, 1},                    //
        {-0.005f, -1},                  //
        {0.0049f, 0},                   //
        {19.99 * 12.5 / 100, 250},      // tax arithmetic in doubles: 2.49875
        {4.1 * 15 / 100, 62},           // a double result: 0.6149999999999999 stands for 0.615
        {99999.995f, 9999999},          // the Single is 99999.9921875
        {1048576.25f, 104857620},       // the Single's shortest text is 1048576.2
        {1234567.5f, 123456750},        //
        {-8388607.5f, -838860750},      //
        {16777217.0, 1677721700},       // a double no Single holds
        {1e15f, 100000000000000000},    // large: the shortest text, not the binary value
        {-1e15f, -100000000000000000},  //
        {3e38f, kInt64Max},             // beyond the int64 range: clamped
        {-3e38f, kInt64Min},            //
        {kNaN, 0},                      // damaged data counts as zero
        {kInf, 0},                      //
        {-kInf, 0},                     //
    };
    for (const auto& c : cases) {
        const rw::Cents cents = rw::Cents::rounded(c.amount);
        EXPECT_EQ(cents.value(), c.cents) << c.amount;
        EXPECT_EQ(cents.value(), rw::toCents(c.amount)) << c.amount;
        EXPECT_EQ(rw::Cents::roundedQuick(c.amount).value(), rw::toCentsQuick(c.amount))
            << c.amount;
        // Non-finite and clamped amounts are left out here. 3e38f clamps to kInt64Max cents, while
        // formatMask prints the full figure, as the 1e20 case above shows, so the two texts would
        // differ.
        if (std::isfinite(c.amount) && std::fabs(c.amount) < 1e16) {
            EXPECT_EQ(cents.format("####.00"), rw::formatMask(c.amount, "####.00")) << c.amount;
        }
    }
}

TEST(Cents, ReadBackIsTheShownTextReadAgain)
{
    // A bill keeps the rounded cents where it used to keep the shown text, and reads a
    // figure back where it used to read the text: both must agree with the text, for
    // Singles of every size a charge can hold and for the doubles of the tax arithmetic.
    std::mt19937 gen(20261216);
    std::uniform_real_distribution<float> amounts(-2e7f, 2e7f);
    std::uniform_real_distribution<float> rates(0.0f, 30.0f);
    std::uniform_int_distribution<int> digits(0, 7);
    for (int i = 0; i < 20000; ++i) {
        // Amounts of a few to many digits, many with exactly two decimals as typed.
        const float scale = std::pow(10.0f, static_cast<float>(digits(gen) - 7));
        float amount = amounts(gen) * scale;
        // On even iterations the amount is rounded to two decimals in double and stored back as a
        // float, the way a typed figure reaches a record.
        if (i % 2 == 0)
            amount = static_cast<float>(std::round(static_cast<double>(amount) * 100) / 100);
        const std::string shown = rw::formatMask(amount, "####.00");
        const rw::Cents net = rw::Cents::rounded(amount);
        ASSERT_EQ(net.format("#####.00"), shown);
        ASSERT_EQ(net.readBack(), rw::Cents::fromText(shown)) << shown;
        ASSERT_EQ(net.toDouble(), rw::leadingNumber(shown)) << shown;
        // The tax is computed in double from the rounded net. Its rounding and read-back must
        // match formatMask's text in the same way.
        const double taxValue = net.toDouble() * static_cast<double>(rates(gen)) / 100.0;
        const std::string taxShown = rw::formatMask(taxValue, "####.00");
        const rw::Cents tax = rw::Cents::rounded(taxValue);
        ASSERT_EQ(tax.format("####.00"), taxShown);
        ASSERT_EQ(tax.readBack(), rw::Cents::fromText(taxShown)) << taxValue;
    }
    // Where reading back changes the figure: a Single holds the shown figure exactly and
    // its shortest text is shorter. Taken from the random amounts above.
    struct Case {
        double amount;
        std::int64_t shown;
        std::int64_t readBack;
    };
    const Case cases[] = {
        {-4127744.747036743, -412774475, -412774480},
        {1048576.2500001, 104857625, 104857620},
        {1234.125, 123413, 123413},  // 1234.13 is no Single: read back unchanged
        {2.675, 268, 268},
    };
    for (const auto& c : cases) {
        const rw::Cents cents = rw::Cents::rounded(c.amount);
        EXPECT_EQ(cents.value(), c.shown) << c.amount;
        EXPECT_EQ(cents.readBack().value(), c.readBack) << c.amount;
        // In every case readBack equals fromText of the formatted text. So -4127744.747... shows
        // as -4127744.75 but reads back as -4127744.80, as the table states.
        EXPECT_EQ(cents.readBack(), rw::Cents::fromText(rw::formatMask(c.amount, "###.00")));
    }
    // Beyond 2^53 cents the read-back still reads the text.
    for (const std::int64_t big : {kInt64Max / 16, -(kInt64Max / 16), kInt64Max, kInt64Min + 1}) {
        const rw::Cents cents = rw::Cents::count(big);
        const std::string text = cents.format("####.00");
        EXPECT_EQ(cents.toDouble(), rw::leadingNumber(text)) << text;
        EXPECT_EQ(cents.readBack(), rw::Cents::fromText(text)) << text;
    }
}

TEST(Cents, ArithmeticTextAndSingle)
{
    using rw::Cents;
    const Cents a = Cents::count(12345);
    const Cents b = Cents::count(-2050);
    EXPECT_EQ((a + b).value(), 10295);
    EXPECT_EQ((a - b).value(), 14395);
    EXPECT_EQ((-a).value(), -12345);
    Cents sum;
    sum += a;
    sum -= b;
    EXPECT_EQ(sum, a - b);
    EXPECT_LT(b, a);
    EXPECT_LT(Cents(), a);
    EXPECT_NE(a, b);
    // The parse reads -1 and stops at the comma, giving -100 cents.
    EXPECT_EQ(Cents::fromText("  -1,5"), Cents::count(-100));  // the leading-number parse
    EXPECT_EQ(Cents::fromText(""), Cents());
    EXPECT_EQ(Cents::count(-50).format("###.00"), "-.50");
    for (const std::int64_t cents : sweptCents()) {
        const std::string text = rw::formatCents(cents, "####.00");
        const Cents c = Cents::count(cents);
        ASSERT_EQ(c.format("####.00"), text);
        ASSERT_EQ(Cents::fromText(text), c) << text;
        ASSERT_EQ(c.toDouble(), rw::leadingNumber(text)) << text;
        // The Single a writer stores is the one nearest to the decimal figure.
        ASSERT_EQ(c.toSingle(), std::strtof(text.c_str(), nullptr)) << text;
    }
}

TEST(Cents, ASingleKeepsEveryCentUpToTheLimitAndOnlySomeAbove)
{
    using rw::Cents;
    // Every cent up to the limit, both signs, reads back from its Single unchanged.
    for (std::int64_t c = 0; c <= rw::kEveryCentKeptCents; ++c) {
        ASSERT_TRUE(rw::singleKeepsCents(Cents::count(c))) << c;
        ASSERT_TRUE(rw::singleKeepsCents(Cents::count(-c))) << c;
    }
    struct Case {
        std::int64_t cents;
        bool kept;
    };
    // Above 131072 (2^17), neighbouring floats are 1/64 = 0.015625 apart, more than a cent, so
    // only some cent counts survive. 200000.50 is held exactly, while 200000.01 comes back as
    // 200000.02.
    for (const Case& c : std::vector<Case>{{13107200, true},  // 131072.00
                                           {13107201, false},
                                           {20000001, false},  // would be 200000.02
                                           {20000050, true},
                                           {123456789, false},  // would be 1234567.88
                                           {12345678, true},
                                           {9999999999900, false},
                                           {-20000001, false}})
        EXPECT_EQ(rw::singleKeepsCents(Cents::count(c.cents)), c.kept) << c.cents;
    EXPECT_EQ(rw::amountNotKeptMessage("Amount", "200000.01"),
              "Amount: \"200000.01\" cannot be kept to the cent; amounts up to 131071.99 are "
              "kept exactly, larger ones only in some steps. Type the amount again, rounded to a "
              "figure that is kept (such as a whole number).");
}

TEST(LeadingNumber, ReadsTheNumberAtTheStart)
{
    struct Case {
        std::string text;
        double expected;
    };
    // Leading blanks are skipped, and spaces or line breaks inside the number are ignored: "1 2"
    // gives 12, and "- 3" gives -3. Only one sign is taken. Reading stops at a comma or a second
    // point. 'd' and 'D' act as exponent markers like 'e', and an unfinished exponent is dropped,
    // so "1e+" gives 1. An exponent that overflows or underflows gives 0, and "&H" text is not
    // read.
    const std::vector<Case> cases = {
        {"12abc", 12.0},    {"abc", 0.0},        {"", 0.0},       {"   ", 0.0},
        {" -3.5x", -3.5},   {"\t 7", 7.0},       {"1,000", 1.0},  {"1 2", 12.0},
        {"1\n2", 12.0},     {" 1 2 . 5 ", 12.5}, {"- 3", -3.0},   {"+4", 4.0},
        {"--3", 0.0},       {"+-3", 0.0},        {"-", 0.0},      {".", 0.0},
        {".50", 0.5},       {"-.50", -0.5},      {"5.", 5.0},     {"1.2.3", 1.2},
        {"123.45", 123.45}, {"3 apples", 3.0},   {"1e3", 1000.0}, {"1E-2", 0.01},
        {"2d2", 200.0},     {"2D+2", 200.0},     {"1e", 1.0},     {"1e+", 1.0},
        {"1ex", 1.0},       {"1 e 2", 100.0},    {"e5", 0.0},     {"1e400", 0.0},
        {"1e-400", 0.0},    {"&H10", 0.0},       {"0.1", 0.1},    {"99999999999999999999", 1e20},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(rw::leadingNumber(c.text), c.expected) << "text '" << c.text << "'";
}

TEST(TypedAmounts, SeparatorsAcceptedAnythingElseRefused)
{
    struct Case {
        const char* text;
        const char* stored;  // nullptr: refused
    };
    // Default separators: a comma groups only exactly three digits after a leading group, so
    // "1,45", "1,4500" and ",450" are refused. The stored text drops grouping commas, surrounding
    // blanks and a plus sign, and keeps the decimals as typed ("5." stays "5."). Blank text is
    // accepted as empty. Unlike leadingNumber, inner spaces, exponents and trailing letters are
    // refused.
    const std::vector<Case> cases = {
        {"1450", "1450"},
        {"1,450", "1450"},
        {"1,450.50", "1450.50"},
        {" 12.5 ", "12.5"},
        {"-1,000,000", "-1000000"},
        {"+7", "7"},
        {".50", ".50"},
        {"5.", "5."},
        {"", ""},
        {"   ", ""},
        {"abc", nullptr},
        {"1,45", nullptr},
        {"1,4500", nullptr},
        {"1450,", nullptr},
        {",450", nullptr},
        {"1234,567", nullptr},
        {"1.2.3", nullptr},
        {"12abc", nullptr},
        {"-", nullptr},
        {".", nullptr},
        {"1 2", nullptr},
        {"1e3", nullptr},
        {"1.5,0", nullptr},
        {"--3", nullptr},
    };
    for (const auto& c : cases) {
        const auto got = rw::typedAmount(c.text);
        if (c.stored == nullptr) {
            EXPECT_FALSE(got.has_value()) << "text '" << c.text << "'";
        } else {
            ASSERT_TRUE(got.has_value()) << "text '" << c.text << "'";
            EXPECT_EQ(*got, c.stored) << "text '" << c.text << "'";
        }
    }
}

TEST(TypedAmounts, RefusalNamesTheBoxAndQuotesTheText)
{
    EXPECT_EQ(rw::notAnAmountMessage("Rent", "1,45"),
              "Rent: \"1,45\" is not an amount. Type a number such as 1450.50.");
    EXPECT_EQ(rw::notAnAmountMessage("Net Price", " abc "),
              "Net Price: \" abc \" is not an amount. Type a number such as 1450.50.");
}

TEST(TypedAmounts, LocaleSeparatorsAndTextsReadTwoWays)
{
    // An AmountSeparators holds the decimal mark first and the grouping mark second. Stored text
    // always uses '.' for decimals and no grouping.
    const rw::AmountSeparators english{'.', ','};
    const rw::AmountSeparators german{',', '.'};
    struct Case {
        const char* text;
        rw::AmountSeparators seps;
        const char* stored;  // nullptr: refused
        bool ambiguous;
    };
    // With a decimal comma, "1,234" could be a decimal or a three-digit group, so it is refused
    // and reported as ambiguous. "1,23" and "1234,567" can only be decimals. A lone point is still
    // read as the decimal point.
    const Case cases[] = {
        // English: a comma only ever groups, so "1,234" keeps its meaning.
        {"1,234", english, "1234", false},
        {"1,234.50", english, "1234.50", false},
        {"1.234", english, "1.234", false},
        {"1,23", english, nullptr, false},
        {"1.234,50", english, nullptr, false},
        // German: a comma may be the decimal separator or (in the program's form) a group mark.
        {"1,234", german, nullptr, true},
        {"-12,345", german, nullptr, true},
        {"1,23", german, "1.23", false},
        {"1234,567", german, "1234.567", false},
        {"1.234,00", german, "1234.00", false},
        {"1.234.567,5", german, "1234567.5", false},
        {"1,234.50", german, "1234.50", false},
        {"1.234", german, "1.234", false},  // a lone point is the point the boxes show
        {"1.2.3", german, nullptr, false},
        {"1.23,4", german, nullptr, false},
        {"", german, "", false},
    };
    for (const auto& c : cases) {
        const auto got = rw::typedAmount(c.text, c.seps);
        if (c.stored == nullptr)
            EXPECT_FALSE(got.has_value()) << c.text;
        else
            EXPECT_EQ(got.value_or("refused"), c.stored) << c.text;
        EXPECT_EQ(rw::ambiguousAmount(c.text, c.seps), c.ambiguous) << c.text;
    }

    EXPECT_EQ(rw::ambiguousAmountMessage("Cost", "1,234", german),
              "Cost: \"1,234\" can mean 1234,00 or 1,23. Type 1234 or 1.234,00 for the first, "
              "1,23 for the second.");
    // The box's refusal follows the separators the program was started with.
    rw::setTypingSeparators(german);
    EXPECT_FALSE(rw::typedAmount("1,234").has_value());
    EXPECT_EQ(rw::notAnAmountMessage("Cost", "1,234"),
              rw::ambiguousAmountMessage("Cost", "1,234", german));
    rw::setTypingSeparators({});
    EXPECT_EQ(rw::typedAmount("1,234").value_or("refused"), "1234");
}

TEST(WholeNumbers, HalvesToEvenAndFloor)
{
    struct Case {
        double value;
        std::int64_t halfEven;
        std::int64_t floor;
    };
    // Ties go to the even neighbour (12.5 gives 12, 13.5 gives 14, -2.5 gives -2), while intFloor
    // rounds toward minus infinity (-0.5 gives -1). 2^52 + 1 is held exactly and comes back whole.
    // Both functions clamp infinity and out-of-range values to the int64 limits, and NaN gives 0.
    const std::vector<Case> cases = {
        {12.5, 12, 12},
        {13.5, 14, 13},
        {-2.5, -2, -3},
        {-3.5, -4, -4},
        {0.5, 0, 0},
        {-0.5, 0, -1},
        {1.5, 2, 1},
        {2.4999999, 2, 2},
        {2.5000001, 3, 2},
        {-2.5000001, -3, -3},
        {-0.1, 0, -1},
        {3.0, 3, 3},
        {-3.0, -3, -3},
        {0.0, 0, 0},
        {4503599627370497.0, 4503599627370497, 4503599627370497},
        {1e30, kInt64Max, kInt64Max},
        {-1e30, kInt64Min, kInt64Min},
        {kInf, kInt64Max, kInt64Max},
        {kNaN, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rw::roundHalfEven(c.value), c.halfEven) << "value " << c.value;
        EXPECT_EQ(rw::intFloor(c.value), c.floor) << "value " << c.value;
    }
}

TEST(PlainNumber, SingleGeneralForm)
{
    struct Case {
        float value;
        std::string plain;
        std::string shortText;
    };
    // Non-negative values get a leading space and lose the zero before the point (.5). Floats show
    // at most 7 significant digits, so 1234567.8 gives 1234568. Exponent form starts at 1e7 and
    // below 1e-4, with a signed two-digit exponent. shortNumber drops the space and keeps the zero
    // (0.5). Negative zero and NaN both give 0.
    const std::vector<Case> cases = {
        {5.0f, " 5", "5"},
        {150.5f, " 150.5", "150.5"},
        {150.0f, " 150", "150"},
        {-3.25f, "-3.25", "-3.25"},
        {0.5f, " .5", "0.5"},
        {-0.5f, "-.5", "-0.5"},
        {0.25f, " .25", "0.25"},
        {0.0f, " 0", "0"},
        {-0.0f, " 0", "0"},
        {5.3f, " 5.3", "5.3"},
        {33.33f, " 33.33", "33.33"},
        {1.0f / 3.0f, " .3333333", "0.3333333"},
        {1234567.8f, " 1234568", "1234568"},
        {9999999.0f, " 9999999", "9999999"},
        {1e7f, " 1E+07", "1E+07"},
        {1.5e7f, " 1.5E+07", "1.5E+07"},
        {1e20f, " 1E+20", "1E+20"},
        {-1e20f, "-1E+20", "-1E+20"},
        {0.0001f, " .0001", "0.0001"},
        {0.00015f, " .00015", "0.00015"},
        {0.00001f, " 1E-05", "1E-05"},
        {-1.5e-5f, "-1.5E-05", "-1.5E-05"},
        {std::numeric_limits<float>::quiet_NaN(), " 0", "0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rw::plainNumber(c.value), c.plain) << "value " << c.value;
        EXPECT_EQ(rw::shortNumber(c.value), c.shortText) << "value " << c.value;
    }
}

TEST(PlainNumber, DoubleGeneralForm)
{
    struct Case {
        double value;
        std::string plain;
        std::string shortText;
    };
    // Doubles show up to 15 significant digits, so 0.1 + 0.2 shows .3 and 1/3 shows fifteen 3s.
    // Exponent form starts at 1e15, and the exponent widens to three digits for 1E+100.
    const std::vector<Case> cases = {
        {150.5, " 150.5", "150.5"},
        {-3.25, "-3.25", "-3.25"},
        {0.5, " .5", "0.5"},
        {1.0 / 3.0, " .333333333333333", "0.333333333333333"},
        {0.1 + 0.2, " .3", "0.3"},
        {static_cast<double>(1.005f), " 1.00499999523163", "1.00499999523163"},
        {123456789012345.0, " 123456789012345", "123456789012345"},
        {1e15, " 1E+15", "1E+15"},
        {1e20, " 1E+20", "1E+20"},
        {1e100, " 1E+100", "1E+100"},
        {-1.25e-7, "-1.25E-07", "-1.25E-07"},
        {2.0 / 3.0 * 100.0, " 66.6666666666667", "66.6666666666667"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rw::plainNumber(c.value), c.plain) << "value " << c.value;
        EXPECT_EQ(rw::shortNumber(c.value), c.shortText) << "value " << c.value;
    }
}

TEST(PlainNumber, WholeNumbers)
{
    // Whole numbers follow the same sign rule, and the int64 minimum prints in full.
    EXPECT_EQ(rw::plainNumber(5), " 5");
    EXPECT_EQ(rw::plainNumber(static_cast<std::int16_t>(-3)), "-3");
    EXPECT_EQ(rw::plainNumber(0L), " 0");
    EXPECT_EQ(rw::plainNumber(kInt64Min), "-9223372036854775808");
    EXPECT_EQ(rw::shortNumber(42), "42");
    EXPECT_EQ(rw::shortNumber(-7), "-7");
}

}  // namespace
