#pragma once
// Money and percentage boxes of the property tabs as a save reads them: a number, with or
// without thousands separators ("1,450.50"), or a blank box, which reads 0. Anything else
// is refused before the save builds its record, so a refused save writes nothing: the
// refusal names the box (notAnAmountMessage), goes through the Prompter, and the save
// returns false with the typed text left as it was.

#include "platform/prompter.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace rw {

// The text a text field `width` characters wide stores for the amount typed in `box`: the
// plain number ("1,450.50" gives "1450.50"), "" for a blank box. When the number is wider
// than the field, zeros after the point are dropped if that makes it fit ("1450.50" in 6
// characters is kept as "1450.5"); a number that still does not fit is refused, as cutting
// it would store another number.
std::optional<std::string> amountText(std::string_view box, std::string_view typed,
                                      std::size_t width, Prompter& prompter);

// The Single stored for the amount typed in `box`; 0 for a blank box. The shortest form in
// which a tab shows a Single ("1.5E+07") is taken back as well. A number beyond a Single's
// range is refused, and so is one whose Single would read back as other cents
// (amountNotKeptMessage: from 131,072 up not every cent exists).
std::optional<float> amountValue(std::string_view box, std::string_view typed, Prompter& prompter);

// A box's figure as the running totals and selling prices read it while the user types: an
// amount by its value ("1,450" is 1450), any other text by its leading number (a save then
// refuses it).
double shownAmount(std::string_view typed);

}  // namespace rw
