#include "store/numbers.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace rw {
namespace {

// An exact decimal: value = (-1)^negative x digits x 10^exponent (digits may have leading
// zeros).
struct Decimal {
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

// Reads the text std::to_chars writes: "-1.005", "1e+20", "1.5e-05", "123".
Decimal parseDecimal(std::string_view text)
{
    Decimal d;
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-') {
        d.negative = true;
        ++i;
    }
    int fractionDigits = 0;
    bool inFraction = false;
    for (; i < text.size() && text[i] != 'e'; ++i) {
        if (text[i] == '.') {
            inFraction = true;
        } else {
            d.digits.push_back(text[i]);
            if (inFraction)
                ++fractionDigits;
        }
    }
    int exponent = 0;
    if (i < text.size()) {
        ++i;  // 'e'
        if (i < text.size() && text[i] == '+')
            ++i;
        std::from_chars(text.data() + i, text.data() + text.size(), exponent);
    }
    d.exponent = exponent - fractionDigits;
    return d;
}

bool isSingleExact(double value)
{
    if (std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max()))
        return false;
    return static_cast<double>(static_cast<float>(value)) == value;
}

// The decimal a finite amount stands for (see the header for why).
Decimal amountDecimal(double value)
{
    char buf[64];
    std::to_chars_result r{};
    if (isSingleExact(value))
        r = std::to_chars(buf, buf + sizeof buf, static_cast<float>(value));
    else
        r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
    return parseDecimal(std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)));
}

std::string stripLeadingZeros(std::string s)
{
    s.erase(0, s.find_first_not_of('0'));
    return s;
}

// The value in units of 10^-places, rounded half away from zero: digits without leading
// zeros, empty for zero.
std::string roundedUnits(const Decimal& d, int places)
{
    std::string units = d.digits;
    const int shift = d.exponent + places;
    if (shift >= 0) {
        units.append(static_cast<std::size_t>(shift), '0');
        return stripLeadingZeros(std::move(units));
    }
    const auto dropped = static_cast<std::size_t>(-shift);
    if (dropped > units.size())
        return {};
    const bool up = dropped > 0 && units[units.size() - dropped] >= '5';
    units.resize(units.size() - dropped);
    if (up) {
        std::size_t k = units.size();
        while (k > 0 && units[k - 1] == '9') {
            units[k - 1] = '0';
            --k;
        }
        if (k == 0)
            units.insert(units.begin(), '1');
        else
            ++units[k - 1];
    }
    return stripLeadingZeros(std::move(units));
}

struct MaskShape {
    std::size_t places = 0;
    std::size_t minIntegerDigits = 0;
};

MaskShape maskShape(std::string_view mask)
{
    MaskShape shape;
    const auto point = mask.find('.');
    for (std::size_t i = 0; i < mask.size(); ++i) {
        if (mask[i] != '0')
            continue;
        if (point != std::string_view::npos && i > point)
            ++shape.places;
        else
            ++shape.minIntegerDigits;
    }
    return shape;
}

std::string layOut(bool negative, std::string units, std::string_view mask)
{
    const MaskShape shape = maskShape(mask);
    if (units.empty())
        negative = false;
    const std::size_t wanted = shape.places + shape.minIntegerDigits;
    if (units.size() < wanted)
        units.insert(0, wanted - units.size(), '0');
    const std::size_t integerDigits = units.size() - shape.places;
    std::string out = negative ? "-" : "";
    out += units.substr(0, integerDigits);
    if (shape.places > 0) {
        out += '.';
        out += units.substr(integerDigits);
    }
    return out;
}

std::int64_t unitsToInt(bool negative, const std::string& units)
{
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    std::uint64_t magnitude = 0;
    const auto parsed = std::from_chars(units.data(), units.data() + units.size(), magnitude);
    if (parsed.ec == std::errc::result_out_of_range)
        return negative ? kMin : kMax;
    if (negative) {
        if (magnitude > static_cast<std::uint64_t>(kMax))
            return kMin;
        return -static_cast<std::int64_t>(magnitude);
    }
    return magnitude > static_cast<std::uint64_t>(kMax) ? kMax
                                                        : static_cast<std::int64_t>(magnitude);
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// 2^63: the first double beyond the int64 range.
constexpr double kTwo63 = 9223372036854775808.0;

std::int64_t clampedWhole(double whole)
{
    if (std::isnan(whole))
        return 0;
    if (whole >= kTwo63)
        return std::numeric_limits<std::int64_t>::max();
    if (whole < -kTwo63)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(whole);
}

// The general number form: `precision` significant digits, no trailing zeros, an exponent
// for large and very small numbers. `str` selects the printed form (leading space for
// non-negatives, no zero before the point) over the short form.
template <class T>
std::string generalNumber(T value, int precision, bool str)
{
    if (!std::isfinite(value))
        value = 0;
    char buf[64];
    const auto r =
        std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, precision - 1);
    const std::string_view text(buf, static_cast<std::size_t>(r.ptr - buf));
    const bool negative = text.front() == '-';
    const auto e = text.find('e');
    std::string digits;
    for (char c : text.substr(negative ? 1 : 0, e - (negative ? 1 : 0)))
        if (c != '.')
            digits.push_back(c);
    int exponent = 0;
    const auto expText = text.substr(e + 1);
    std::from_chars(expText.data() + (expText.front() == '+' ? 1 : 0),
                    expText.data() + expText.size(), exponent);
    const auto last = digits.find_last_not_of('0');
    if (last == std::string::npos)
        return str ? " 0" : "0";
    digits.resize(last + 1);

    std::string out = negative ? "-" : (str ? " " : "");
    if (exponent < -4 || exponent >= precision) {
        out += digits[0];
        if (digits.size() > 1) {
            out += '.';
            out += digits.substr(1);
        }
        const int size = exponent < 0 ? -exponent : exponent;
        out += exponent < 0 ? "E-" : "E+";
        if (size < 10)
            out += '0';
        out += std::to_string(size);
    } else if (exponent >= 0) {
        const auto integerDigits = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= integerDigits) {
            out += digits;
            out.append(integerDigits - digits.size(), '0');
        } else {
            out += digits.substr(0, integerDigits);
            out += '.';
            out += digits.substr(integerDigits);
        }
    } else {
        out += str ? "." : "0.";
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out += digits;
    }
    return out;
}

}  // namespace

std::int64_t toCents(double amount)
{
    if (!std::isfinite(amount))
        return 0;
    const Decimal d = amountDecimal(amount);
    return unitsToInt(d.negative, roundedUnits(d, 2));
}

std::int64_t toCentsQuickRest(double amount)
{
    // A Single's shortest text is within half its step of it: under 2^17 that is at most
    // 1/256, so with the 1/2000 below the text is still nearer than 1/200 to the cent.
    // Fifteen digits of any other double under 1e9 are within 1/2,000,000 of it.
    if (amount == 0)
        return 0;  // most entries leave two of their three amounts blank
    const double size = std::fabs(amount);
    if (size < 1e9 && (size < 131072.0 || !isSingleExact(amount))) {
        const double units = amount * 100.0;
        // The nearest whole number by a plain conversion (under 1e11 it fits): a tie is
        // 0.5 away and fails the test below whichever way it went.
        const auto whole = static_cast<std::int64_t>(units + (units < 0 ? -0.5 : 0.5));
        if (std::fabs(units - static_cast<double>(whole)) < 0.05)
            return whole;
    }
    return toCents(amount);
}

std::string formatMask(double amount, std::string_view mask)
{
    if (!std::isfinite(amount))
        amount = 0;
    const Decimal d = amountDecimal(amount);
    return layOut(d.negative, roundedUnits(d, static_cast<int>(maskShape(mask).places)), mask);
}

std::string formatCents(std::int64_t cents, std::string_view mask)
{
    Decimal d;
    d.negative = cents < 0;
    const std::uint64_t magnitude =
        d.negative ? 0 - static_cast<std::uint64_t>(cents) : static_cast<std::uint64_t>(cents);
    d.digits = std::to_string(magnitude);
    d.exponent = -2;
    return layOut(d.negative, roundedUnits(d, static_cast<int>(maskShape(mask).places)), mask);
}

Cents Cents::fromText(std::string_view text) { return Cents(toCents(leadingNumber(text))); }

double Cents::toDouble() const
{
    // Below 2^53 both steps are exact but the last, which rounds as the parse does.
    constexpr std::int64_t kExact = std::int64_t{1} << 53;
    if (m_cents > -kExact && m_cents < kExact)
        return static_cast<double>(m_cents) / 100.0;
    return leadingNumber(formatCents(m_cents, "#.00"));
}

float Cents::toSingle() const
{
    // cents / 100 is never closer to a midpoint between two Singles than a double can
    // tell, so going through the double gives the nearest Single to the decimal figure.
    return static_cast<float>(static_cast<double>(m_cents) / 100.0);
}

namespace {

AmountSeparators g_typingSeparators;

struct TypedReading {
    std::optional<std::string> plain;
    bool ambiguous = false;
    // The digits on either side of the one separator of an ambiguous text.
    std::string sign, before, after;
};

// Groups of three after a first group of one to three digits.
bool validGroups(const std::vector<std::string>& groups)
{
    if (groups.empty() || groups.front().empty() || groups.front().size() > 3)
        return false;
    for (std::size_t i = 1; i < groups.size(); ++i) {
        if (groups[i].size() != 3)
            return false;
    }
    return true;
}

TypedReading readTyped(std::string_view text, AmountSeparators seps)
{
    TypedReading r;
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    if (text.empty()) {
        r.plain = std::string();
        return r;
    }
    std::size_t i = 0;
    if (text[i] == '+' || text[i] == '-') {
        if (text[i] == '-')
            r.sign = "-";
        ++i;
    }
    // The program's own form ("1,450.50") is taken everywhere; the user's locale adds its
    // decimal and group separators ("1.450,50").
    const auto canBeDecimal = [&](char c) { return c == '.' || c == seps.decimal; };
    const auto canBeGroup = [&](char c) { return c == ',' || c == seps.group; };
    std::vector<std::string> parts(1);
    std::string marks;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (isDigit(c)) {
            parts.back().push_back(c);
        } else if (c == '.' || c == ',') {
            marks.push_back(c);
            parts.emplace_back();
        } else {
            return r;
        }
    }
    std::string digits;
    for (const auto& part : parts)
        digits += part;
    if (digits.empty())
        return r;
    if (marks.empty()) {
        r.plain = r.sign + digits;
        return r;
    }
    const char last = marks.back();
    const bool oneKind = marks.find_first_not_of(last) == std::string::npos;
    if (!oneKind) {
        // Two kinds: the last is the decimal separator, every one before it a group mark.
        const char group = marks.front();
        const std::vector<std::string> whole(parts.begin(), parts.end() - 1);
        if (!canBeDecimal(last) || !canBeGroup(group) || group == last ||
            marks.substr(0, marks.size() - 1).find_first_not_of(group) != std::string::npos ||
            !validGroups(whole))
            return r;
        std::string out = r.sign;
        for (const auto& part : whole)
            out += part;
        r.plain = out + "." + parts.back();
        return r;
    }
    if (marks.size() > 1) {
        if (canBeGroup(last) && validGroups(parts))
            r.plain = r.sign + digits;
        return r;
    }
    // A lone point is always the decimal point: the boxes show figures with one ("7.125" in a
    // tax box reads back as shown), so it is never taken as a group mark on its own.
    const bool groupShape =
        last != '.' && canBeGroup(last) && validGroups(parts) && parts[1].size() == 3;
    const bool decimalShape = canBeDecimal(last);
    if (groupShape && decimalShape) {
        // "1,234" where the comma may be either: a thousand and more, or three decimals.
        r.ambiguous = true;
        r.before = parts[0];
        r.after = parts[1];
        return r;
    }
    if (groupShape)
        r.plain = r.sign + digits;
    else if (decimalShape)
        r.plain = r.sign + parts[0] + "." + parts[1];
    return r;
}

}  // namespace

void setTypingSeparators(AmountSeparators seps) { g_typingSeparators = seps; }
AmountSeparators typingSeparators() { return g_typingSeparators; }

std::optional<std::string> typedAmount(std::string_view text, AmountSeparators seps)
{
    return readTyped(text, seps).plain;
}

std::optional<std::string> typedAmount(std::string_view text)
{
    return typedAmount(text, g_typingSeparators);
}

bool ambiguousAmount(std::string_view text, AmountSeparators seps)
{
    return readTyped(text, seps).ambiguous;
}

std::string ambiguousAmountMessage(std::string_view box, std::string_view typed,
                                   AmountSeparators seps)
{
    const TypedReading r = readTyped(typed, seps);
    const char group = seps.group == '.' || seps.group == ',' ? seps.group : ',';
    const std::string large = r.sign + r.before + r.after;
    const std::string largeGrouped = r.sign + r.before + group + r.after + seps.decimal + "00";
    const std::string small = r.sign + r.before + seps.decimal + r.after.substr(0, 2);
    std::string text(box);
    text += ": \"";
    text += typed;
    text += "\" can mean " + large + seps.decimal + "00 or " + small + ". Type " + large + " or " +
            largeGrouped + " for the first, " + small + " for the second.";
    return text;
}

std::string notAnAmountMessage(std::string_view box, std::string_view typed)
{
    if (ambiguousAmount(typed, g_typingSeparators))
        return ambiguousAmountMessage(box, typed, g_typingSeparators);
    std::string text(box);
    text += ": \"";
    text += typed;
    text += "\" is not an amount. Type a number such as 1450.50.";
    return text;
}

bool singleKeepsCents(Cents amount)
{
    const float stored = amount.toSingle();
    return std::isfinite(stored) && Cents::rounded(stored) == amount;
}

std::string amountNotKeptMessage(std::string_view box, std::string_view typed)
{
    std::string text(box);
    text += ": \"";
    text += typed;
    text += "\" cannot be kept to the cent; amounts up to ";
    text += formatCents(kEveryCentKeptCents, "#######.00");
    text += " are kept exactly, larger ones only in some steps. Type the amount again, "
            "rounded to a figure that is kept (such as a whole number).";
    return text;
}

double leadingNumber(std::string_view text)
{
    std::string number;
    std::size_t i = 0;
    const auto skipBlanks = [&] {
        while (i < text.size() && isBlank(text[i]))
            ++i;
    };
    skipBlanks();
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-')
            number.push_back('-');
        ++i;
    }
    bool anyDigit = false;
    bool point = false;
    for (;;) {
        skipBlanks();
        if (i >= text.size())
            break;
        const char c = text[i];
        if (isDigit(c)) {
            anyDigit = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
        number.push_back(c);
        ++i;
    }
    if (!anyDigit)
        return 0.0;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
        std::string exponent = "e";
        ++i;
        skipBlanks();
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            if (text[i] == '-')
                exponent.push_back('-');
            ++i;
        }
        bool expDigit = false;
        for (;;) {
            skipBlanks();
            if (i >= text.size() || !isDigit(text[i]))
                break;
            exponent.push_back(text[i]);
            expDigit = true;
            ++i;
        }
        if (expDigit)
            number += exponent;
    }
    double value = 0.0;
    // Out of range reads 0: below the smallest double that is right, above the largest it
    // keeps an infinity out of the money figures.
    const auto parsed = std::from_chars(number.data(), number.data() + number.size(), value);
    if (parsed.ec != std::errc())
        return 0.0;
    return value;
}

std::int64_t roundHalfEven(double value)
{
    if (std::isnan(value))
        return 0;
    double whole = std::floor(value);
    const double fraction = value - whole;  // exact for every double
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0))
        whole += 1.0;
    return clampedWhole(whole);
}

std::int64_t intFloor(double value) { return clampedWhole(std::floor(value)); }

std::string plainNumber(float value) { return generalNumber(value, 7, true); }

std::string plainNumber(double value) { return generalNumber(value, 15, true); }

std::string plainWholeNumber(std::int64_t value)
{
    return (value < 0 ? "" : " ") + std::to_string(value);
}

std::string shortNumber(float value) { return generalNumber(value, 7, false); }

std::string shortNumber(double value) { return generalNumber(value, 15, false); }

std::string shortWholeNumber(std::int64_t value) { return std::to_string(value); }

}  // namespace rw
