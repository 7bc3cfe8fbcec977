#pragma once
// Numbers as the program shows and reads them: amount masks, the leading-number parse,
// whole-number rounding and the plain general number text.

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace rw {

// How an amount is rounded to cents (toCents, formatMask): from the decimal number the
// value stands for, not from its binary expansion, so 1.005 gives 1.01 and 2.675 gives 2.68.
// A value that a Single holds exactly (every stored amount, widened to double) stands for
// the Single's shortest decimal text: (double)1.005f is 1.00499999523..., yet shows 1.01.
// Any other double stands for its first 15 significant digits, which also absorbs the error
// of double arithmetic (4.1 * 15 / 100 gives 0.6149999999999999, taken as 0.615: ".62").
// So pass Singles as they are (or as float results), not after mixing them into doubles.
// Values that are not finite numbers (only damaged data holds them) count as zero.

// Whole cents of an amount, halves away from zero (what a mask shows); clamped to the
// int64 range.
std::int64_t toCents(double amount);
// The same figure, without going through text when the amount is within a twentieth of a
// cent of a whole cent (the decimal it stands for is then nearer than half a cent to it).
// Inline for a ledger's common cases, as reports take it for every amount of every entry:
// a blank amount, and one under 2^17 near a whole cent; toCentsQuickRest does the rest.
std::int64_t toCentsQuickRest(double amount);
// Sums of amounts read from records: a damaged record's absurd amount stays at the end of
// the range instead of wrapping round.
inline std::int64_t clampedSum(std::int64_t a, std::int64_t b)
{
    std::int64_t r = 0;
    if (__builtin_add_overflow(a, b, &r))
        return b < 0 ? std::numeric_limits<std::int64_t>::min()
                     : std::numeric_limits<std::int64_t>::max();
    return r;
}
inline std::int64_t clampedDifference(std::int64_t a, std::int64_t b)
{
    std::int64_t r = 0;
    if (__builtin_sub_overflow(a, b, &r))
        return b > 0 ? std::numeric_limits<std::int64_t>::min()
                     : std::numeric_limits<std::int64_t>::max();
    return r;
}

inline std::int64_t toCentsQuick(double amount)
{
    if (amount == 0)
        return 0;
    if (std::fabs(amount) < 131072.0) {
        const double units = amount * 100.0;
        const auto whole = static_cast<std::int64_t>(units + (units < 0 ? -0.5 : 0.5));
        if (std::fabs(units - static_cast<double>(whole)) < 0.05)
            return whole;
    }
    return toCentsQuickRest(amount);
}

// Formats through an amount mask of number signs, a point and two zeros ("####.00",
// "#####.00", "#######.00", "###.00", "##.00"): no grouping, nothing before the point
// below 1 (".50", "-.50"), ".00" for zero, a leading "-" for negatives, rounded half away
// from zero, never cut when wider than the mask, never padded to the mask's width.
// The zeros after the point give the number of decimals; a "0" before the point would ask
// for that many integer digits at least ("0.00" shows "0.50"). A value that rounds to zero
// has no sign: -0.001 shows ".00".
std::string formatMask(double amount, std::string_view mask);
std::string formatCents(std::int64_t cents, std::string_view mask);

// Money in whole cents. Made only through the named functions (no conversion from a float
// or double happens by itself), so a total cannot pick up an unrounded figure on the way.
class Cents {
public:
    constexpr Cents() = default;
    // A count of whole cents.
    static constexpr Cents count(std::int64_t cents) { return Cents(cents); }
    // Half away from zero from the decimal the amount stands for (see above): what the
    // masks show. Pass a Single as it is. Taken by the shortcut, which gives toCents' figure.
    static Cents rounded(double amount) { return Cents(toCentsQuick(amount)); }
    // The same figure by the shortcut of toCentsQuick.
    static Cents roundedQuick(double amount) { return Cents(toCentsQuick(amount)); }
    // A figure as shown or typed, read back: the leading-number parse, then rounded.
    static Cents fromText(std::string_view text);

    constexpr std::int64_t value() const { return m_cents; }
    // cents / 100: the number the formatted figure reads back as.
    double toDouble() const;
    // The formatted figure read back and rounded again, as the rules take a shown amount
    // into a later step. The same figure, except that among millions a Single holds exactly
    // its shortest text decides (4127744.75 reads back as 4127744.80).
    Cents readBack() const { return rounded(toDouble()); }
    // The Single nearest to cents / 100, as a masked amount is stored.
    float toSingle() const;
    // Through an amount mask (formatCents).
    std::string format(std::string_view mask) const { return formatCents(m_cents, mask); }

    constexpr Cents operator-() const { return Cents(-m_cents); }
    constexpr Cents& operator+=(Cents other)
    {
        m_cents += other.m_cents;
        return *this;
    }
    constexpr Cents& operator-=(Cents other)
    {
        m_cents -= other.m_cents;
        return *this;
    }
    friend constexpr Cents operator+(Cents a, Cents b) { return a += b; }
    friend constexpr Cents operator-(Cents a, Cents b) { return a -= b; }
    friend constexpr bool operator==(Cents a, Cents b) { return a.m_cents == b.m_cents; }
    friend constexpr bool operator!=(Cents a, Cents b) { return !(a == b); }
    friend constexpr bool operator<(Cents a, Cents b) { return a.m_cents < b.m_cents; }
    friend constexpr bool operator>(Cents a, Cents b) { return b < a; }
    friend constexpr bool operator<=(Cents a, Cents b) { return !(b < a); }
    friend constexpr bool operator>=(Cents a, Cents b) { return !(a < b); }

private:
    explicit constexpr Cents(std::int64_t cents) : m_cents(cents) {}
    std::int64_t m_cents = 0;
};

// Whether a Single keeps an amount to the cent: the Single nearest to it reads back,
// rounded as the masks round, as the same cents. Every amount up to kEveryCentKept does;
// above it a Single's steps are wider than a cent and only some amounts survive (200000.50
// does, 200000.01 would come back as 200000.02). A box takes an amount only when this holds,
// so no figure is stored other than the one typed.
bool singleKeepsCents(Cents amount);
inline constexpr std::int64_t kEveryCentKeptCents = 13107199;  // 131071.99
// The refusal of an amount a Single cannot keep, naming the box and the largest amount up to
// which every cent is kept.
std::string amountNotKeptMessage(std::string_view box, std::string_view typed);

// The leading-number parse of typed or stored text: leading blanks skipped, then an
// optional sign, digits and one decimal point (and an exponent: E or D, optional sign,
// digits); stops at the first character that does not fit. Blanks (space, tab, line feed)
// inside the number are skipped too ("1 2" reads 12). Blank or no number reads 0, and so
// does a number too large for a double. "&H" and "&O" forms are not read (they give 0).
double leadingNumber(std::string_view text);

// The separators a user types amounts with: the program's own form is '.' for the decimal
// point and ',' between groups of three; a locale such as German uses ',' and '.'.
struct AmountSeparators {
    char decimal = '.';
    char group = ',';
};
// The typing separators of the user's locale, set once when the program starts (the program's
// own form until then). Files read by the program use the program's form, not these.
void setTypingSeparators(AmountSeparators seps);
AmountSeparators typingSeparators();

// An amount or percentage as typed into a money box: blanks around it, an optional sign,
// digits with or without group separators in groups of three ("1,450.50"), an optional
// decimal separator and decimals. The program's form is always taken; the locale's separators
// too ("1.450,50" when they are ',' and '.'). Gives the plain number text the box stores
// ("1450.50", "-.5" stays as typed apart from the separators), "" for a blank box (which
// reads 0), and nothing when the text is not such a number ("abc", "1,45" in the program's
// form, "1.2.3", "12abc") or when it can be read two ways: one separator that may be either
// a decimal or a group mark, followed by three digits ("1,234" where ',' is the decimal
// separator: 1234 or 1.234). The one-argument form uses typingSeparators().
std::optional<std::string> typedAmount(std::string_view text, AmountSeparators seps);
std::optional<std::string> typedAmount(std::string_view text);
// Whether typedAmount refuses the text only because it can be read two ways.
bool ambiguousAmount(std::string_view text, AmountSeparators seps);
// The refusal of such a text, showing both readings and how to type each:
// Cost: "1,234" can mean 1234,00 or 1,23. Type 1234 or 1.234,00 for the first, 1,23 for ...
std::string ambiguousAmountMessage(std::string_view box, std::string_view typed,
                                   AmountSeparators seps);

// What a money or percentage box says when its text is not an amount, naming the box by its
// caption: Rent: "1,45" is not an amount. Type a number such as 1450.50. A text that can be
// read two ways gets ambiguousAmountMessage instead.
std::string notAnAmountMessage(std::string_view box, std::string_view typed);

// Whole-number rounding with halves to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
// NaN gives 0; values beyond the int64 range are clamped.
std::int64_t roundHalfEven(double value);
// Greatest whole number not above value (Int: -2.5 -> -3). Clamped like roundHalfEven.
std::int64_t intFloor(double value);

// The plain general number text of a single-precision value: a leading space for zero and
// positive numbers, "-" for negatives, up to 7 significant digits, no trailing zeros and no
// trailing point, no zero before the point (" 5", " 5.3", "-.5", " .25"). Numbers of 1E+07
// and above, or below 1E-04 in size, are written with an exponent (" 1E+07", "-1.5E-05").
// A value that is not a finite number (damaged data) shows as " 0".
std::string plainNumber(float value);
// The same for a double-precision value, with up to 15 significant digits (exponent from
// 1E+15 on).
std::string plainNumber(double value);
// Whole numbers (Integer and Long values): " 5", "-3".
std::string plainWholeNumber(std::int64_t value);
template <typename T>
requires std::is_integral_v<T> std::string plainNumber(T value)
{
    return plainWholeNumber(static_cast<std::int64_t>(value));
}

// The short general number text, as a number is shown in a box or compared as text: like
// plainNumber but without the leading space and with the zero before the point ("0", "5.3",
// "0.5", "-0.25", "1E+07").
std::string shortNumber(float value);
std::string shortNumber(double value);
std::string shortWholeNumber(std::int64_t value);
template <typename T>
requires std::is_integral_v<T> std::string shortNumber(T value)
{
    return shortWholeNumber(static_cast<std::int64_t>(value));
}

}  // namespace rw
