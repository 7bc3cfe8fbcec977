// The line files: the comment files ("comments.dat", "RentalComments.dat"), the code lists
// ("expcodes.dat", "Descriptions.dat") and the comma-delimited reading they share. The same
// bytes are every one of these files.
// Promises: no exception; lines hold no line end and write back to the same lines; comment
// pairs come from the lines; list items are trimmed; values without quotes, commas or line
// ends survive the quoted "Write" form.

#include "expenses/expense_register.h"
#include "fuzz/fuzz_support.h"
#include "properties/comments.h"
#include "properties/descriptions.h"
#include "store/codec.h"
#include "store/data_files.h"
#include "store/text.h"
#include "store/text_file.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

bool writable(const std::string& value)
{
    return value.find_first_of("\",\r\n") == std::string::npos && rw::trim(value) == value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes = rw::fuzz::asText(data, size);
    const auto& folder = rw::fuzz::freshFolder();
    for (const char* name : {rw::files::kComments, rw::files::kRentalComments, rw::files::kExpCodes,
                             rw::files::kDescriptions}) {
        rw::fuzz::writeFile(folder / name, bytes);
    }

    const auto lines = rw::readLines(folder / rw::files::kExpCodes);
    RW_FUZZ_CHECK(lines.has_value());
    RW_FUZZ_CHECK(lines->size() <= static_cast<std::size_t>(std::ranges::count(bytes, '\n')) + 1);
    for (const auto& line : *lines) {
        RW_FUZZ_CHECK(line.find('\n') == std::string::npos);
    }
    rw::writeLines(folder / "lines.dat", *lines);
    RW_FUZZ_CHECK(rw::readLines(folder / "lines.dat") == lines);

    const auto comments = rw::readCommentPairs(folder, rw::files::kComments);
    RW_FUZZ_CHECK(comments.pairs.size() * 2 <= lines->size());
    const auto rental = rw::readCommentPairs(folder, rw::files::kRentalComments);
    RW_FUZZ_CHECK(rental.pairs.size() == comments.pairs.size());

    for (const auto& item : rw::readExpenseList(folder / rw::files::kExpCodes)) {
        RW_FUZZ_CHECK(rw::trim(item) == item);
    }
    RW_FUZZ_CHECK(rw::descriptionArray(folder).size() == lines->size());

    const auto values = rw::readDelimitedValues(rw::cp1252ToUtf8(bytes));
    std::vector<rw::WriteField> fields;
    std::vector<std::string> kept;
    for (const auto& value : values) {
        if (writable(value)) {
            fields.push_back({value, true});
            kept.push_back(value);
        }
    }
    if (!fields.empty())
        RW_FUZZ_CHECK(rw::readDelimitedValues(rw::writeForm(fields)) == kept);
    return 0;
}
