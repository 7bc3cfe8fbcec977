// "reminder.dat", read from any bytes: the main window's due lines, the list lines, the
// sorts and the removal of past one-off reminders.
// Promises: no exception; a due reminder is due within its days ahead and is not damaged;
// a sort keeps every reminder (damaged ones last) and puts the readable dates in order;
// dropping past dates keeps every other reminder.

#include "fuzz/fuzz_support.h"
#include "reminders/reminder_book.h"
#include "store/data_files.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::vector<std::string> encoded(const std::vector<rw::ReminderRecord>& records)
{
    std::vector<std::string> out;
    out.reserve(records.size());
    for (const auto& r : records) {
        out.push_back(r.encode());
    }
    std::ranges::sort(out);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto& folder = rw::fuzz::freshFolder();
    rw::fuzz::writeFile(folder / rw::files::kReminder, rw::fuzz::asText(data, size));
    const rw::ReminderBook book(folder);
    const rw::Date today{2026, 2, 28};

    const auto before = book.readAll();
    RW_FUZZ_CHECK(static_cast<std::int32_t>(before.size()) == book.open());
    for (const auto& due : book.due(today)) {
        RW_FUZZ_CHECK(due.recordNo >= 1 &&
                      due.recordNo <= static_cast<std::int32_t>(before.size()));
        const auto& r = before[static_cast<std::size_t>(due.recordNo - 1)];
        RW_FUZZ_CHECK(!rw::reminderDamaged(r));
        const auto days = rw::dueInDays(r, today);
        RW_FUZZ_CHECK(days && *days >= 0 && *days <= std::max<int>(r.DaysAhead, 0));
    }
    (void)book.listLines(rw::DateOrder::DayFirst, "d/MM/yyyy");
    (void)book.listLines(rw::DateOrder::MonthFirst, "M/d/yyyy");

    book.sort(rw::ReminderBook::SortKey::YearMonth);
    const auto sorted = book.readAll();
    RW_FUZZ_CHECK(encoded(sorted) == encoded(before));
    bool damagedSeen = false;
    std::optional<rw::Date> previous;
    for (const auto& r : sorted) {
        const auto d = rw::reminderDate(r);
        if (!d) {
            damagedSeen = true;
            continue;
        }
        RW_FUZZ_CHECK(!damagedSeen);
        RW_FUZZ_CHECK(!previous || !(*d < *previous));
        previous = d;
    }
    book.sort(rw::ReminderBook::SortKey::MonthDay);
    RW_FUZZ_CHECK(encoded(book.readAll()) == encoded(before));

    const int dropped = book.checkPastDates(today);
    RW_FUZZ_CHECK(dropped >= 0 &&
                  book.count() + dropped == static_cast<std::int32_t>(before.size()));
    return 0;
}
