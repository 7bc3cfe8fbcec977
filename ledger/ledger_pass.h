#pragma once
// The one decision of which ledger entries are listed under a filter, shared by the list,
// its printing and the export, so that they never disagree.

#include "ledger/ledger_book.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace rw {

// What a pass over the ledger saw: the entries in the file, the earliest readable date of
// them all and, without a period, the earliest and latest readable dates of those listed.
struct LedgerPassResult {
    std::int32_t count = 0;
    std::optional<Date> earliest;
    std::optional<Date> listedFrom;
    std::optional<Date> listedTo;
};

// Decides entry by entry whether the filter lists it, from the trimmed property code and
// the date text alone, and keeps the dates a LedgerPassResult gives.
class LedgerSieve {
public:
    LedgerSieve(const LedgerFilter& filter, DateOrder order);

    enum class Place {
        Listed,
        Before,  // of the filtered property(ies), dated before the period (period on only)
        Other,
    };
    Place place(std::string_view trimmedCode, std::string_view dateText);
    bool lists(std::string_view trimmedCode, std::string_view dateText)
    {
        return place(trimmedCode, dateText) == Place::Listed;
    }
    std::optional<Date> earliest() const { return m_earliest; }
    LedgerPassResult result(std::int32_t count) const
    {
        return {count, m_earliest, m_listedFrom, m_listedTo};
    }

private:
    // The date of a text, parsed once for a run of entries of the same date.
    const std::optional<Date>& dateOf(std::string_view dateText);

    std::string m_property;
    bool m_all;
    bool m_periodOn;
    double m_fromKey = 0;
    double m_toKey = 0;
    DateOrder m_order;
    std::string m_lastText;
    std::optional<Date> m_lastDate;
    bool m_haveLast = false;
    std::optional<Date> m_earliest;
    std::optional<Date> m_listedFrom;
    std::optional<Date> m_listedTo;
};

// Streams a ledger file once and calls `listed(number, entry)` for every entry the filter
// lists, decoding an entry whole only when it is listed, and `before(entry)` for every entry
// of the filtered property(ies) dated before the period. Returns the entries in the file.
LedgerPassResult forEachListedEntry(
    const std::filesystem::path& file, const LedgerFilter& filter, DateOrder order,
    const std::function<void(std::int32_t number, const HistoryRecord& entry)>& listed,
    const LedgerProgress& progress = {},
    const std::function<void(const HistoryView& entry)>& before = {});

// How often a long pass reports its progress (entries).
inline constexpr std::int32_t kLedgerProgressStep = 4096;

}  // namespace rw
