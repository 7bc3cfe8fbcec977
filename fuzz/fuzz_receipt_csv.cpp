// The receipts CSV, read from any text under both date orders.
// Promises: no exception; either a fault is told, or every row taken is sound: a date from
// 2000 on, a known property, an amount that is a finite number above 0, rows in file order
// after the header.

#include "fuzz/fuzz_support.h"
#include "receipts/receipt_import.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = rw::fuzz::asText(data, size);
    const std::set<std::string, std::less<>> codes{"A1", "B2", "Flat 3"};
    for (const auto order : {rw::DateOrder::DayFirst, rw::DateOrder::MonthFirst}) {
        const auto import = rw::readReceiptCsv(text, order, codes);
        if (import.error) {
            RW_FUZZ_CHECK(!import.error->empty());
            continue;
        }
        int lastRow = 1;
        for (const auto& r : import.receipts) {
            RW_FUZZ_CHECK(r.row > lastRow);
            lastRow = r.row;
            RW_FUZZ_CHECK(r.date.year >= 2000);
            RW_FUZZ_CHECK(rw::isValidDate(r.date.year, r.date.month, r.date.day));
            RW_FUZZ_CHECK(codes.contains(r.property));
            RW_FUZZ_CHECK(std::isfinite(r.amount) && r.amount > 0);
        }
    }
    return 0;
}
