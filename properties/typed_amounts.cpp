#include "properties/typed_amounts.h"

#include "store/numbers.h"
#include "store/text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace rw {

namespace {

void refuse(Prompter& prompter, std::string_view box, std::string_view typed)
{
    prompter.tell(notAnAmountMessage(box, typed), Icon::Warning);
}

// The value of a plain number text as typedAmount gives it; nothing beyond a double's range.
std::optional<double> valueOf(const std::string& plain)
{
    double value = 0;
    if (plain.empty())
        return value;
    const char* last = plain.data() + plain.size();
    const auto r = std::from_chars(plain.data(), last, value);
    if (r.ec != std::errc() || r.ptr != last)
        return std::nullopt;
    return value;
}

}  // namespace

std::optional<std::string> amountText(std::string_view box, std::string_view typed,
                                      std::size_t width, Prompter& prompter)
{
    auto plain = typedAmount(typed);
    if (plain && plain->size() > width && plain->find('.') != std::string::npos) {
        while (plain->back() == '0')
            plain->pop_back();
        if (plain->back() == '.')
            plain->pop_back();
        if (plain->empty() || *plain == "-")
            plain->assign(1, '0');  // "-.000000": all zeros
    }
    if (!plain || plain->size() > width) {
        refuse(prompter, box, typed);
        return std::nullopt;
    }
    return plain;
}

std::optional<float> amountValue(std::string_view box, std::string_view typed, Prompter& prompter)
{
    const auto plain = typedAmount(typed);
    auto value = plain ? valueOf(*plain) : std::nullopt;
    if (!plain) {
        // A stored Single shows in its shortest form, with an exponent from 1E+07 on
        // ("1.5E+07"); the tab saves that text back as it stands.
        const auto shown = static_cast<float>(leadingNumber(typed));
        if (trim(typed) == shortNumber(shown))
            value = shown;
    }
    if (!value || std::fabs(*value) > std::numeric_limits<float>::max()) {
        refuse(prompter, box, typed);
        return std::nullopt;
    }
    // Above 131,071.99 a Single skips cents: what would be stored must read back as typed.
    const Cents cents = Cents::rounded(*value);
    const auto stored = static_cast<float>(*value);
    if (!singleKeepsCents(cents) || Cents::rounded(stored) != cents) {
        prompter.tell(amountNotKeptMessage(box, trim(typed)), Icon::Warning);
        return std::nullopt;
    }
    return stored;
}

double shownAmount(std::string_view typed)
{
    const auto plain = typedAmount(typed);
    return leadingNumber(plain ? std::string_view(*plain) : typed);
}

}  // namespace rw
