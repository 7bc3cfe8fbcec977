// The number readers: the leading-number parse of stored and typed text, the money box's
// typed amounts and Cents read from text. Promises: no fault and a finite number; a typed
// amount's plain text is itself a typed amount of the same text; an amount formatted
// through a mask reads back as its readBack().

#include "fuzz/fuzz_support.h"
#include "store/numbers.h"

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = rw::fuzz::asText(data, size);

    const double leading = rw::leadingNumber(text);
    RW_FUZZ_CHECK(std::isfinite(leading));

    if (const auto typed = rw::typedAmount(text)) {
        RW_FUZZ_CHECK(rw::typedAmount(*typed) == typed);
    }

    const rw::Cents cents = rw::Cents::fromText(text);
    // Figures a register can hold: the formatted text reads back as readBack() says (the
    // same cents, but among millions a Single's shortest text decides: 1199999.75 -> .80).
    if (std::llabs(cents.value()) < 100'000'000'000'000LL) {
        for (const char* mask : {"#####.00", "##.00", "0.00"}) {
            RW_FUZZ_CHECK(rw::Cents::fromText(cents.format(mask)) == cents.readBack());
        }
        if (std::llabs(cents.value()) < 100'000'000)
            RW_FUZZ_CHECK(cents.readBack() == cents);
    }
    (void)rw::formatMask(leading, "#######.00");
    (void)rw::plainNumber(leading);
    (void)rw::shortNumber(static_cast<float>(leading));
    return 0;
}
