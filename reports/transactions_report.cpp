/*
 * Builds the Transactions reports as fixed-column text with CR LF line ends, together with month
 * totals for the chart. runTransactionsReport reads the registers and settings through
 * readReportSources and passes the archive ledger, then the current one, to
 * buildTransactionsReport. The income report comes from one pass of IncomeReport over the ledger
 * entries, which gathers each group's sums and, for the detail, each entry's formatted lines. The
 * groups are then written in key order with their totals and a grand total, and the position of
 * each group name is recorded for bold. The expenses report first numbers codes and properties in
 * an ExpenseSheet, then writes one of four layouts from its in-range items or its
 * per-code-and-property sums.
 */
#include "reports/transactions_report.h"

#include "expenses/expense_register.h"
#include "ledger/ledger.h"
#include "store/codec.h"
#include "store/data_files.h"
#include "store/file_names.h"
#include "store/record_file.h"
#include "store/record_stream.h"
#include "store/settings.h"
#include "store/text.h"
#include "store/text_file.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <span>
#include <unordered_map>

#include <sys/mman.h>

namespace rw {

namespace {

// Every line the reports write ends in CR LF; shownForm in the Transactions screen strips the CRs
// before showing.
constexpr std::string_view NL = "\r\n";
const std::string kDots = "........";

// The layouts' S(n): n spaces, none below zero, so a wide amount moves the rest of its line
// right instead of breaking it.
struct S {
    explicit constexpr S(int count) : n(count) {}
    int n;
};

// An amount as the "######.00" and "#######.00" masks show it (the two give the same text),
// laid out without going through the general mask code: the reports show one per line.
class Figure {
public:
    // Works on the magnitude as an unsigned number, so the most negative value needs no overflow,
    // and writes the digits backwards into m_text. Example: -1234 cents writes 4, 3, the point, 2,
    // 1 and the sign, giving "-12.34" with the point at 4. 5 cents gives ".05" with the point at
    // 1.
    explicit Figure(Cents c)
    {
        const std::int64_t v = c.value();
        std::uint64_t size =
            v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
        const bool negative = v < 0;
        // Written from the right: two decimals, the point, the whole part (none below 1).
        char* out = m_text + sizeof m_text;
        *--out = static_cast<char>('0' + size % 10);
        size /= 10;
        *--out = static_cast<char>('0' + size % 10);
        size /= 10;
        *--out = '.';
        char* const point = out;
        while (size != 0) {
            *--out = static_cast<char>('0' + size % 10);
            size /= 10;
        }
        if (negative)
            *--out = '-';
        m_begin = static_cast<std::size_t>(out - m_text);
        m_point = static_cast<int>(point - out) + 1;
    }
    std::string_view view() const { return {m_text + m_begin, sizeof m_text - m_begin}; }
    // Position, counted from 1, of the point in the text.
    int p() const { return m_point; }

private:
    // 32 bytes hold the widest 64-bit magnitude's 20 digits, the point and a sign.
    char m_text[32];
    std::size_t m_begin = sizeof m_text;  // an offset: the figure is copied by value
    int m_point = 0;
};

// A detail report's text runs to tens of megabytes written once from end to end: reserved
// with 2 MiB pages where the system allows, so filling it takes a few dozen page faults
// instead of thousands.
void reserveLarge(std::string& text, std::size_t size)
{
    text.reserve(size);
    constexpr std::size_t kPage = std::size_t{1} << 21;
    char* const data = text.data();
    // skip is how far data lies before the next 2 MiB boundary. The advice covers only whole
    // aligned huge pages inside the capacity: a buffer starting 1 MiB past a boundary skips that
    // first MiB, and a capacity too small for one aligned page gets no advice.
    const std::size_t skip = (kPage - reinterpret_cast<std::uintptr_t>(data) % kPage) % kPage;
    if (text.capacity() >= skip + kPage)  // only a hint: a refusal changes nothing
        madvise(data + skip, (text.capacity() - skip) / kPage * kPage, MADV_HUGEPAGE);
}

void put(std::string& out, std::string_view s) { out.append(s); }
void put(std::string& out, S s)
{
    // A zero or negative count adds nothing, as with S(66 - 70) for a very wide figure.
    if (s.n > 0)
        out.append(static_cast<std::size_t>(s.n), ' ');
}
void put(std::string& out, const Figure& f) { out.append(f.view()); }

// Appends the pieces in order, without a temporary for each join.
template <class... Parts>
void append(std::string& out, const Parts&... parts)
{
    (put(out, parts), ...);
}

Figure M6(Cents c) { return Figure(c); }
Figure M7(Cents c) { return Figure(c); }
// Where the point falls in c's text. It is used as S(column - p(c)) so that every figure's point
// lands in one column: with column 66, "12.34" (p 3) gets 63 spaces and "1234.56" (p 5) gets 61.
int p(Cents c) { return Figure(c).p(); }

// A field of plain ASCII with no NUL: its bytes are what getText gives, padded to the
// field's width. Eight bytes at a time (the last eight overlapping): widths of 8 and more.
template <FieldSpan Field>
bool plainField(std::string_view record)
{
    static_assert(Field.width >= 8);
    // (w - kOnes) & ~w & kTops is nonzero exactly when some byte of w is zero, and w & kTops
    // catches any byte of 0x80 or above. Both are ORed into odd, so one such byte anywhere fails
    // the field.
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kTops = 0x8080808080808080ULL;
    // A record too short to hold the field is not plain.
    if (record.size() < Field.offset + Field.width)
        return false;
    const char* const p = record.data() + Field.offset;
    std::uint64_t odd = 0;
    const auto look = [&](std::size_t i) {
        std::uint64_t w = 0;
        std::memcpy(&w, p + i, 8);
        odd |= (w & kTops) | ((w - kOnes) & ~w & kTops);  // a top bit set, or a NUL
    };
    for (std::size_t i = 0; i + 8 <= Field.width; i += 8)
        look(i);
    // For a width of 10 this reads bytes 0 to 7, then 2 to 9; reading some bytes twice changes
    // nothing for an OR.
    if constexpr (Field.width % 8 != 0)
        look(Field.width - 8);
    return odd == 0;
}

// An entry's lines, gathered in a small buffer and added to the report text at once by
// flush (not by a destructor: adding to tens of megabytes may throw).
class LineBuffer {
public:
    explicit LineBuffer(std::string& out) : m_out(out) {}

    void put(std::string_view s)
    {
        // A piece that does not fit flushes first. A piece longer than the whole buffer then goes
        // straight to the output, so the pieces always keep their order.
        if (s.size() > sizeof m_text - m_used) {
            flush();
            if (s.size() > sizeof m_text) {
                m_out.append(s);
                return;
            }
        }
        std::memcpy(m_text + m_used, s.data(), s.size());
        m_used += s.size();
    }
    // S(n): none below zero.
    void spaces(int count)
    {
        if (count <= 0)
            return;
        const auto n = static_cast<std::size_t>(count);
        if (n > sizeof m_text - m_used) {
            flush();
            if (n > sizeof m_text) {
                m_out.append(n, ' ');
                return;
            }
        }
        std::memset(m_text + m_used, ' ', n);
        m_used += n;
    }
    // The user of the buffer must call this; lines calls it on each of its return paths.
    void flush()
    {
        m_out.append(m_text, m_used);
        m_used = 0;
    }

private:
    std::string& m_out;
    char m_text[512];
    std::size_t m_used = 0;
};

// Values worked out from the raw bytes of a short fixed-width field (a code, a date): a
// ledger repeats a few thousand of them, so each distinct one is worked out once.
template <class Value>
class FieldCache {
public:
    template <class Make>
    const Value& get(std::string_view raw, Make&& make)
    {
        // The last key asked is checked first, for runs of equal fields. After that comes linear
        // probing in a power-of-two table that is kept at most half full. make runs only for a key
        // not yet stored, and its result is kept for the cache's lifetime.
        const Key key = keyOf(raw);
        if (m_last && m_last->key == key)
            return m_last->value;
        // The table grows before the probe, so the slot found stays in it: 1024 slots at first,
        // doubling after that.
        if (2 * (m_used + 1) > m_slots.size())
            grow();
        std::size_t i = slotOf(key);
        while (m_slots[i].used && !(m_slots[i].key == key))
            i = (i + 1) & (m_slots.size() - 1);
        Slot& slot = m_slots[i];
        if (!slot.used) {
            slot = {key, make(raw), true};
            ++m_used;
        }
        // The returned reference and m_last point into m_slots, so they last only until a later
        // get grows the table; the callers here copy the value at once.
        m_last = &slot;
        return slot.value;
    }

private:
    struct Key {
        std::uint64_t a = 0, b = 0;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct Slot {
        Key key;
        Value value{};
        bool used = false;
    };
    // One cache sees one field, so one width: for 8 to 16 bytes the first eight and the
    // last eight (overlapping) tell every byte apart, in two plain loads.
    static Key keyOf(std::string_view raw)
    {
        Key k;
        if (raw.size() >= 8 && raw.size() <= 16) {
            std::memcpy(&k.a, raw.data(), 8);
            std::memcpy(&k.b, raw.data() + raw.size() - 8, 8);
            return k;
        }
        // Raw texts shorter than 8 or longer than 16 bytes are keyed by their first 16 bytes, with
        // zeros after a short one.
        char bytes[16] = {};
        std::memcpy(bytes, raw.data(), std::min(raw.size(), sizeof bytes));
        std::memcpy(&k.a, bytes, 8);
        std::memcpy(&k.b, bytes + 8, 8);
        return k;
    }
    std::size_t slotOf(const Key& k) const
    {
        // Multiplies the two halves, mixes them, folds the high bits down and masks the result to
        // the table's power-of-two size.
        const std::uint64_t h = (k.a * 0x9E3779B97F4A7C15ULL) ^ (k.b * 0xC2B2AE3D27D4EB4FULL);
        return static_cast<std::size_t>(h ^ (h >> 29)) & (m_slots.size() - 1);
    }
    void grow()
    {
        std::vector<Slot> old(m_slots.empty() ? 1024 : 2 * m_slots.size());
        old.swap(m_slots);
        // m_last points into the old table, which is freed when this method returns.
        m_last = nullptr;
        for (Slot& s : old) {
            if (!s.used)
                continue;
            std::size_t i = slotOf(s.key);
            while (m_slots[i].used)
                i = (i + 1) & (m_slots.size() - 1);
            m_slots[i] = std::move(s);
        }
    }
    std::vector<Slot> m_slots;
    std::size_t m_used = 0;
    const Slot* m_last = nullptr;
};

// The layouts of the income report: which entries a group lists and how.
enum class Member {
    None = 0,
    TenantBoth = 1,
    TenantCharges,
    TenantReceipts,
    PropertyBoth,
    PropertyCharges,
    PropertyReceipts,
    ExpenseCodeTotals = 7,
    ExpenseDetail = 10
};

Member incomeMember(const ReportChoices& c)
{
    // Charges and Receipts both checked give the Both layout for the tenant or property grouping;
    // neither checked gives None, which lists nothing.
    const bool tenant = c.by == ReportBy::Tenant;
    if (c.charges && c.receipts)
        return tenant ? Member::TenantBoth : Member::PropertyBoth;
    if (c.charges)
        return tenant ? Member::TenantCharges : Member::PropertyCharges;
    if (c.receipts)
        return tenant ? Member::TenantReceipts : Member::PropertyReceipts;
    return Member::None;
}

// The entry's trimmed description is `ascii` (plain ASCII, so the stored bytes can be
// compared as they are).
bool hasDescription(const HistoryView& v, std::string_view ascii)
{
    std::string_view d =
        v.bytes().substr(HistoryRecord::kDescription.offset, HistoryRecord::kDescription.width);
    // The stored description is cut at its first NUL and trimmed before the compare.
    d = d.substr(0, d.find('\0'));
    return trimmedView(d) == ascii;
}

bool isReceiptEntry(const HistoryView& v) { return hasDescription(v, "Receipt"); }

// A balance the archive brought forward: what was owed, not income of its date.
bool isBroughtForwardEntry(const HistoryView& v) { return hasDescription(v, kPrevBalanceBFwd); }

bool chargesOnly(Member m) { return m == Member::TenantCharges || m == Member::PropertyCharges; }
bool receiptsOnly(Member m) { return m == Member::TenantReceipts || m == Member::PropertyReceipts; }

void setLabels(TransactionsReport& r, Member m)
{
    // Sets the title, the printed subtitle and the shown subtitle together; None leaves all three
    // as they were.
    switch (m) {
    case Member::TenantBoth:
    case Member::TenantCharges:
        r.title = "Income Report", r.printSubtitle = "Report by Tenants", r.subtitle = "by Tenants";
        break;
    case Member::TenantReceipts:
        r.title = "Income Report", r.printSubtitle = "Receipts by Tenants",
        r.subtitle = "by Tenants";
        break;
    case Member::PropertyBoth:
    case Member::PropertyCharges:
        r.title = "Income Report", r.printSubtitle = "Report by Properties",
        r.subtitle = "by Properties";
        break;
    case Member::PropertyReceipts:
        r.title = "Income Report", r.printSubtitle = "Receipts by Properties",
        r.subtitle = "by Properties";
        break;
    case Member::ExpenseCodeTotals:
        r.title = "Expenses Report", r.printSubtitle = "Report by Descriptions",
        r.subtitle = "by Descriptions";
        break;
    case Member::ExpenseDetail:
        r.title = "Expenses Report", r.printSubtitle = "Expenses Report",
        r.subtitle = "by Properties";
        break;
    case Member::None: break;
    }
}

// Date texts repeat (a billing run dates every entry alike): each is parsed once.
class DateReader {
public:
    explicit DateReader(DateOrder order) : m_order(order) {}
    std::optional<Date> operator()(std::string_view text)
    {
        // Unreadable dates are cached too, as an empty optional, so each bad text is parsed only
        // once. m_last survives inserts because unordered_map never moves its elements on rehash.
        if (m_last && m_last->first == text)
            return m_last->second;
        auto it = m_seen.find(text);
        if (it == m_seen.end())
            it = m_seen.emplace(std::string(text), parseDate(text, m_order)).first;
        m_last = &*it;
        return it->second;
    }

private:
    // The transparent hash together with equal_to<> lets find take a string_view without building
    // a string.
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const
        {
            return std::hash<std::string_view>{}(s);
        }
    };
    DateOrder m_order;
    std::unordered_map<std::string, std::optional<Date>, Hash, std::equal_to<>> m_seen;
    const std::pair<const std::string, std::optional<Date>>* m_last = nullptr;  // runs of one date
};

// The months of the range, with the totals the chart draws.
class MonthSheet {
public:
    MonthSheet(const Date& start, const Date& end)
    {
        // One slot per calendar month, from start's month to end's, both included: November to
        // February of the next year gives four. An end before the start gives none, and the loop
        // stops once 1201 slots are made.
        for (int y = start.year, m = start.month;
             (y < end.year || (y == end.year && m <= end.month));) {
            m_months.push_back({y, m, {}, {}});
            if (++m > 12)
                m = 1, ++y;
            if (m_months.size() > 1200)  // a century of bars says nothing more
                break;
        }
    }
    // The month's place in the sheet; -1 for a month beyond it.
    int slot(const Date& d) const
    {
        if (m_months.empty())
            return -1;
        // Months counted from the first slot: a date two months after the first month gives 2, and
        // a date before that month comes out negative and gets -1.
        const long at = (static_cast<long>(d.year) - m_months.front().year) * 12 + d.month -
                        m_months.front().month;
        return at >= 0 && at < static_cast<long>(m_months.size()) ? static_cast<int>(at) : -1;
    }
    void add(int slot, Cents charges, Cents receipts)
    {
        // Dates outside the sheet add to no month.
        if (slot < 0)
            return;
        MonthTotals& t = m_months[static_cast<std::size_t>(slot)];
        t.charges += charges;
        t.receipts += receipts;
    }
    void add(const Date& d, Cents charges, Cents receipts) { add(slot(d), charges, receipts); }
    std::vector<MonthTotals> take() { return std::move(m_months); }

private:
    std::vector<MonthTotals> m_months;
};

// Both ends of the range are included.
bool inRange(const ReportChoices& c, const Date& d) { return c.start <= d && d <= c.end; }

// The name of every trimmed code: the first record's with that code.
std::unordered_map<std::string, std::string> namesByCode(const std::vector<RegisterLine>& records)
{
    std::unordered_map<std::string, std::string> names;
    for (const RegisterLine& r : records)
        names.try_emplace(trim(r.code), trim(r.name));
    return names;
}

// ---------------------------------------------------------------------------------------
// Income

// A text key (trimmed code) to its position, looked up without building a string.
struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using KeyIndex = std::unordered_map<std::string, std::size_t, KeyHash, std::equal_to<>>;

class IncomeReport {
public:
    IncomeReport(const ReportChoices& c, const ReportSources& s, TransactionsReport& out)
        : m_c(c), m_s(s), m_out(out), m_member(incomeMember(c)), m_months(c.start, c.end)
    {
        // The names come from the register that readReportSources read for this grouping: tenants
        // for the tenant grouping, properties otherwise.
        if (c.by == ReportBy::Tenant)
            m_names = namesByCode(s.tenants);
        else
            m_names = namesByCode(s.properties);
    }

    void build(std::span<const std::filesystem::path> ledgerFiles)
    {
        collect(ledgerFiles);
        // Room for every listed line and the headings and totals around them.
        reserveLarge(m_text, m_lines.size() + m_keys.size() * 256 + 1024);
        std::vector<std::size_t> order(m_keys.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        // Groups print in the byte order of their trimmed keys, not in order of first appearance.
        std::sort(order.begin(), order.end(),
                  [this](std::size_t a, std::size_t b) { return m_keys[a] < m_keys[b]; });
        const std::vector<std::uint32_t> listed = entriesByGroup();
        for (std::size_t k : order)
            group(groupName(m_keys[k]), k, listed);
        // If no group had any entry the layout uses, nothing is kept: the headings already written
        // are dropped, no labels were set and boldNames stays empty.
        if (m_used == Member::None) {
            m_text.clear();
        } else {
            grandTotal();
            m_text += NL;
            // Every bold name gets one point size: 10 for the tenant layout with both charges and
            // receipts, 12 for the rest.
            const double points = m_used == Member::TenantBoth ? 10 : 12;
            for (BoldName& b : m_bold)
                b.points = points;
            m_out.boldNames = std::move(m_bold);
        }
        m_out.text = std::move(m_text);
        m_out.months = m_months.take();
    }

private:
    // What an entry's date means to the report: outside the range (or unreadable), or in it
    // and in which month of the chart.
    struct DatePlace {
        bool inRange = false;
        int month = -1;
    };

    // One pass over the ledger: each entry's group and sums, and for the detail the lines
    // of the entries in range, kept in file order for the groups to pick up.
    void collect(std::span<const std::filesystem::path> ledgerFiles)
    {
        // The caches work on raw bytes, so trimming and date parsing run once per distinct field
        // text.
        DateReader dateOf(m_s.order);
        FieldCache<DatePlace> places;
        FieldCache<std::size_t> groups;
        KeyIndex keyIndex;
        const bool byTenant = m_c.by == ReportBy::Tenant;
        const FieldSpan keyField =
            byTenant ? HistoryRecord::kTenantCode : HistoryRecord::kPropertyCode;
        // Numbers each new trimmed key in order of first appearance. m_keys and m_sums grow
        // together, so one number indexes both.
        const auto groupOf = [&](std::string_view raw) {
            const std::string key = trim(getText(raw, 0, keyField.width));
            auto it = keyIndex.find(key);
            if (it == keyIndex.end()) {
                it = keyIndex.emplace(key, m_keys.size()).first;
                m_keys.push_back(it->first);
                m_sums.emplace_back();
            }
            return it->second;
        };
        const auto placeOf = [&](std::string_view raw) {
            const auto d = dateOf(getText(raw, 0, HistoryRecord::kEntryDate.width));
            if (!d || !inRange(m_c, *d))
                return DatePlace{};
            return DatePlace{true, m_months.slot(*d)};
        };
        // Only the detail keeps lines. The text is reserved at two thirds of the ledger files'
        // total size, and the entry arrays at one entry per record length. A file whose size
        // cannot be read counts as zero.
        if (!m_c.totalsOnly) {
            std::uintmax_t size = 0;
            for (const std::filesystem::path& file : ledgerFiles) {
                std::error_code ec;
                const auto one = std::filesystem::file_size(file, ec);
                size += ec ? 0 : one;
            }
            reserveLarge(m_lines, static_cast<std::size_t>(size / 3 * 2));
            const auto entries = static_cast<std::size_t>(size / HistoryRecord::kLength + 1);
            m_entryGroup.reserve(entries);
            m_entryEnd.reserve(entries);
        }
        const auto visit = [&](const HistoryView& v) {
            const std::string_view bytes = v.bytes();
            // Every entry gets a group before the date and layout checks, so a key seen only
            // outside the range still gets a heading with no lines.
            const std::size_t k =
                groups.get(bytes.substr(keyField.offset, keyField.width), groupOf);
            const DatePlace place = places.get(
                bytes.substr(HistoryRecord::kEntryDate.offset, HistoryRecord::kEntryDate.width),
                placeOf);
            // Brought-forward balances are left out of every total and out of the chart.
            if (!place.inRange || !uses(v) || isBroughtForwardEntry(v))
                return;
            const Cents charged = Cents::rounded(v.Charged());
            const Cents tax = Cents::rounded(v.TaxCharged());
            const Cents received = Cents::rounded(v.Received());
            // The chart's charges are charge plus tax, the same as the group's.
            m_months.add(place.month, charged + tax, received);
            GroupSums& sums = m_sums[k];
            sums.used = true;
            sums.charges += charged + tax;
            sums.receipts += received;
            if (!m_c.totalsOnly) {
                // Only the detail lists the entries: their lines are made now, in file order.
                lines(v, charged, tax, received);
                // Entry n's lines end at m_entryEnd[n] in m_lines and start where entry n-1's end.
                m_entryGroup.push_back(static_cast<std::uint32_t>(k));
                m_entryEnd.push_back(m_lines.size());
            }
        };
        // Files are read in the order given, and that becomes the order of the entries within each
        // group.
        for (const std::filesystem::path& file : ledgerFiles)
            forEachHistoryEntry(file, visit);
    }

    // The listed entries' numbers grouped by key, each group in file order.
    std::vector<std::uint32_t> entriesByGroup()
    {
        // A counting sort that keeps file order inside each group: group g's run in the result is
        // m_groupStart[g] to m_groupStart[g + 1]. Example: entries in groups 1, 0, 1 give starts
        // 0, 1, 3 and the order 1, 0, 2.
        m_groupStart.assign(m_keys.size() + 1, 0);
        for (const std::uint32_t g : m_entryGroup)
            ++m_groupStart[g + 1];
        for (std::size_t g = 1; g < m_groupStart.size(); ++g)
            m_groupStart[g] += m_groupStart[g - 1];
        std::vector<std::uint32_t> listed(m_entryGroup.size());
        std::vector<std::size_t> next(m_groupStart.begin(), m_groupStart.end() - 1);
        for (std::size_t i = 0; i < m_entryGroup.size(); ++i)
            listed[next[m_entryGroup[i]]++] = static_cast<std::uint32_t>(i);
        return listed;
    }

    // The layout lists this entry: receipts only, charges only or every entry.
    bool uses(const HistoryView& v) const
    {
        if (m_member == Member::None)
            return false;
        if (chargesOnly(m_member))
            return !isReceiptEntry(v);
        if (receiptsOnly(m_member))
            return isReceiptEntry(v);
        // A Both layout lists every entry, receipts and charges alike.
        return true;
    }

    std::string groupName(const std::string& key) const
    {
        const auto it = m_names.find(key);
        if (it != m_names.end())
            return it->second;
        // A tenant not on file is headed by its code; a property not on file is headed by the
        // fixed not-on-file text.
        return m_c.by == ReportBy::Tenant ? key : std::string(kPropertyNameNotOnFile);
    }

    void group(const std::string& name, std::size_t k, const std::vector<std::uint32_t>& listed)
    {
        // In the property totals layout, each group starts after a blank line.
        if (m_c.by == ReportBy::Property && m_c.totalsOnly)
            m_text += NL;
        append(m_text, S(6));
        // The group's name is set in bold where its heading stands.
        if (!name.empty())
            m_bold.push_back({m_text.size(), name.size(), 12});
        m_text += name;
        m_text += NL;
        const GroupSums& sums = m_sums[k];
        // The first group with used entries sets the labels. From then on m_used stays set, so
        // every later group gets a section total.
        if (sums.used) {
            if (m_used == Member::None)
                setLabels(m_out, m_member);
            m_used = m_member;
        }
        if (!m_c.totalsOnly) {
            for (std::size_t i = m_groupStart[k]; i < m_groupStart[k + 1]; ++i) {
                const std::uint32_t n = listed[i];
                // Entry n's lines run from the end of entry n-1's lines to its own end.
                const std::size_t begin = n == 0 ? 0 : m_entryEnd[n - 1];
                m_text.append(m_lines, begin, m_entryEnd[n] - begin);
            }
        }
        m_groupCharges = sums.charges;
        m_groupReceipts = sums.receipts;
        m_reportCharges += m_groupCharges;
        m_reportReceipts += m_groupReceipts;
        if (m_used != Member::None)
            sectionTotal();
    }

    void amountLine(LineBuffer& out, std::string_view label, int spaces, Cents amount)
    {
        const Figure f(amount);
        out.put(m_prefix);
        out.put(label);
        // For labels of one width, the point lands in the same column whatever the figure's width:
        // with spaces at 8, "12.34" gets 5 spaces and "1234.56" gets 3.
        out.spaces(spaces - f.p());
        out.put(f.view());
        out.put(NL);
    }

    void lines(const HistoryView& v, Cents charged, Cents tax, Cents received)
    {
        const std::string_view bytes = v.bytes();
        // The date and code columns, then the description's; plain fields as they stand.
        constexpr FieldSpan kDate = HistoryRecord::kEntryDate;
        constexpr FieldSpan kCode = HistoryRecord::kPropertyCode;
        // Either way the prefix ends at column 30. Plain fields are copied raw at columns 6 and
        // 18; other fields are read with getText and padded to 10 columns each, with spaces
        // between.
        if (plainField<kDate>(bytes) && plainField<kCode>(bytes)) {
            m_prefix.assign(30, ' ');
            std::memcpy(m_prefix.data() + 6, bytes.data() + kDate.offset, kDate.width);
            std::memcpy(m_prefix.data() + 18, bytes.data() + kCode.offset, kCode.width);
        } else {
            m_prefix.assign(6, ' ');
            m_prefix += padRight(getText(bytes, kDate.offset, kDate.width), 10);
            m_prefix.append(2, ' ');
            m_prefix += padRight(getText(bytes, kCode.offset, kCode.width), 10);
            m_prefix.append(2, ' ');
        }
        LineBuffer out(m_lines);
        // Receipts-only lines are labelled with the trimmed description and list only entries that
        // have a receipt.
        if (receiptsOnly(m_member)) {
            if (received != Cents())
                amountLine(out, trim(v.Description()), m_member == Member::TenantReceipts ? 40 : 44,
                           received);
            out.flush();
            return;
        }
        constexpr FieldSpan kDesc = HistoryRecord::kDescription;
        // The description is padded to its field width so the amounts after it line up. m_desc
        // holds the padded copy the view points into until the next entry.
        const std::string_view desc =
            plainField<kDesc>(bytes)
                ? bytes.substr(kDesc.offset, kDesc.width)
                : std::string_view(
                      m_desc = padRight(getText(bytes, kDesc.offset, kDesc.width), kDesc.width));
        if (charged != Cents()) {
            amountLine(out, desc, 8, charged);
            // A tax line appears only under a charge line, labelled with the tax name from the
            // settings.
            if (tax != Cents())
                amountLine(out, m_s.taxName, 35, tax);
        }
        if (!chargesOnly(m_member) && received != Cents())
            amountLine(out, desc, m_member == Member::TenantBoth ? 19 : 20, received);
        out.flush();
    }

    void sectionTotal()
    {
        // Writes a dotted rule under the group's amount columns, then the group's totals, each
        // placed with S(column - p) so its point lines up. A zero total skips the section, except
        // in the property receipts layout.
        const std::string& C = m_s.moneySymbol;
        const Cents ch = m_groupCharges, rc = m_groupReceipts;
        const std::string nl(NL);
        switch (m_used) {
        case Member::TenantBoth:
            if (ch == Cents())
                return;
            if (m_c.totalsOnly)
                append(m_text, S(60), kDots, S(3), kDots, nl, S(64 - p(ch)));
            else
                append(m_text, nl, S(68 - p(ch)), kDots, S(3), kDots, nl, S(66 - p(ch)));
            append(m_text, C, S(1), M7(ch), S(7 - p(rc)), C, S(1), M7(rc), nl, nl);
            return;
        case Member::TenantCharges:
            if (ch != Cents())
                append(m_text, S(66 - p(ch)), " ........", nl, S(66 - p(ch)), C, S(1), M7(ch), nl,
                       nl);
            return;
        case Member::TenantReceipts:
            if (rc != Cents())
                append(m_text, S(77 - p(rc)), kDots, nl, S(77 - p(rc)), M6(rc), nl, nl);
            return;
        case Member::PropertyBoth:
            if (ch != Cents())
                append(m_text, S(61), " ........", S(4), kDots, nl, S(66 - p(ch)), C, S(1), M7(ch),
                       S(8 - p(rc)), C, S(1), M7(rc), nl, nl);
            return;
        case Member::PropertyCharges:
            if (ch != Cents())
                append(m_text, S(61), " ........", nl, S(66 - p(ch)), C, S(1), M7(ch), nl, nl);
            return;
        case Member::PropertyReceipts:
            append(m_text, S(74), " ........", nl, S(79 - p(rc)), C, S(1), M7(rc), nl, nl);
            return;
        default: return;
        }
    }

    void grandTotal()
    {
        const std::string& C = m_s.moneySymbol;
        const std::string nl(NL);
        const Cents ch = m_reportCharges, rc = m_reportReceipts;
        switch (m_used) {
        case Member::TenantBoth:
        case Member::PropertyBoth: {
            // The two Both layouts differ only in the lead before the labels.
            const int lead = m_used == Member::TenantBoth ? 25 : 30;
            append(m_text, S(lead), "Total Charges ", S(4), C, S(1), M6(ch), nl, nl, nl, S(lead),
                   "Total Receipts", S(4), C, S(1), M6(rc), nl, nl);
            return;
        }
        case Member::TenantCharges:
        case Member::PropertyCharges:
            // In the charges layouts a line of spaces comes first, and the property layout adds a
            // blank line before the total.
            append(m_text, S(65), nl);
            if (m_used == Member::PropertyCharges)
                m_text += nl;
            append(m_text, S(24), "Total Charges", S(4), C, S(1), M7(ch), nl, nl);
            return;
        case Member::TenantReceipts:
        case Member::PropertyReceipts:
            // The grand receipts total is left out when it is zero.
            if (rc != Cents())
                append(m_text, S(24), "Total Receipts", S(4), C, S(1), M7(rc), nl, nl);
            return;
        default: return;
        }
    }

    const ReportChoices& m_c;
    const ReportSources& m_s;
    TransactionsReport& m_out;
    const Member m_member;
    // The layout once some group has used entries; None means the report stays empty.
    Member m_used = Member::None;
    MonthSheet m_months;
    std::unordered_map<std::string, std::string> m_names;  // group key -> heading
    std::vector<std::string> m_keys;                       // in order of first appearance
    struct GroupSums {
        Cents charges;  // charge + tax of the entries the layout uses
        Cents receipts;
        bool used = false;
    };
    std::vector<GroupSums> m_sums;  // each key's
    // The detail: the listed entries' lines in file order, where each entry's lines end and
    // which group it is in, and where each group starts among them once grouped.
    std::string m_lines;
    std::vector<std::size_t> m_entryEnd;
    std::vector<std::uint32_t> m_entryGroup;
    std::vector<std::size_t> m_groupStart;
    std::string m_text;
    std::string m_prefix;  // the entry's date and code columns
    std::string m_desc;    // its description in its column
    std::vector<BoldName> m_bold;
    // Running sums for the group being written and for the whole report.
    Cents m_groupCharges, m_groupReceipts, m_reportCharges, m_reportReceipts;
};

// ---------------------------------------------------------------------------------------
// Expenses

// The expenses in range, with their codes and properties numbered: the expense codes
// (trimmed) in order of first appearance, the range ignored; the properties on file (the
// first record of each trimmed code), then codes of expenses in range no longer on file.
struct ExpenseSheet {
    struct Item {
        // Points into sources.expenses, so a sheet must not outlive the sources it was built from.
        const ExpenseLine* record;
        std::uint32_t code;
        std::uint32_t property;
        Cents cost;
    };
    // Sums per expense code and property, added in file order.
    struct Sum {
        std::uint32_t code;
        std::uint32_t property;
        Cents total;
    };
    std::vector<std::string> codes;
    std::vector<std::string> properties;
    KeyIndex propertyIndex;     // trimmed property code -> number
    std::vector<Item> inRange;  // file order
    // Sorted by code, then property, once expenseSheet finishes.
    std::vector<Sum> sums;      // by expense code, then property
    std::vector<std::string> damaged;

    std::uint32_t propertyOf(std::string_view code) const
    {
        // The code must already be numbered; the callers pass codes from the properties on file,
        // which expenseSheet numbers first.
        return static_cast<std::uint32_t>(propertyIndex.find(code)->second);
    }
    // The sums of one code (sorted by property) or one property (by code).
    template <class Key>
    std::pair<std::size_t, std::size_t> range(const std::vector<Sum>& sorted, std::uint32_t v,
                                              Key key) const
    {
        // Works like equal_range with a key taken from each sum. sorted must be ordered by that
        // key, and a value that is absent gives an empty range.
        const auto lo = std::partition_point(sorted.begin(), sorted.end(),
                                             [&](const Sum& x) { return key(x) < v; });
        const auto hi =
            std::partition_point(lo, sorted.end(), [&](const Sum& x) { return key(x) <= v; });
        return {static_cast<std::size_t>(lo - sorted.begin()),
                static_cast<std::size_t>(hi - sorted.begin())};
    }
};

ExpenseSheet expenseSheet(const ReportChoices& c, const ReportSources& s, MonthSheet* months)
{
    ExpenseSheet sheet;
    // Gives a key's number, adding the key at the end the first time it is seen.
    const auto number = [](KeyIndex& index, std::vector<std::string>& names, std::string_view key) {
        auto it = index.find(key);
        if (it == index.end()) {
            it = index.emplace(std::string(key), names.size()).first;
            names.emplace_back(key);
        }
        return static_cast<std::uint32_t>(it->second);
    };
    // Properties on file are numbered before any expense, so their numbers follow the file and
    // duplicate trimmed codes share one number.
    for (const RegisterLine& pr : s.properties)
        number(sheet.propertyIndex, sheet.properties, trimmedView(pr.code));
    DateReader dateOf(s.order);
    KeyIndex codeIndex;
    std::unordered_map<std::uint64_t, std::size_t> sumIndex;  // (code, property) -> sum
    for (std::size_t i = 0; i < s.expenses.size(); ++i) {
        const ExpenseLine& e = s.expenses[i];
        // A code is numbered before its date is checked, so a code used only outside the range
        // still gets a number, and a line in the code layouts.
        const std::uint32_t code = number(codeIndex, sheet.codes, trimmedView(e.ExpenseCode));
        const auto d = dateOf(e.ExpenseDate);
        const auto name = [&](std::string_view what) {
            sheet.damaged.push_back(damagedExpenseMessage(static_cast<std::int32_t>(i + 1),
                                                          e.PropertyCode, e.ExpenseDate,
                                                          e.ExpenseCode, what));
        };
        // An expense with an unreadable date is reported and skipped wherever it would fall; one
        // outside the range is skipped without a message.
        if (!d) {
            name(kDateNotDate);
            continue;
        }
        if (!inRange(c, *d))
            continue;
        // A damaged cost would count as nothing or as a figure out of all reason.
        if (expenseCostDamaged(e.Cost)) {
            name(kCostNotAmount);
            continue;
        }
        const Cents cost = Cents::rounded(e.Cost);
        // The chart shows expenses in the month's charges column.
        if (months)
            months->add(*d, cost, Cents());
        const std::uint32_t property =
            number(sheet.propertyIndex, sheet.properties, trimmedView(e.PropertyCode));
        sheet.inRange.push_back({&e, code, property, cost});
        // One sum per code and property, keyed by the code in the high 32 bits and the property in
        // the low 32.
        const auto [it, added] =
            sumIndex.try_emplace(std::uint64_t{code} << 32 | property, sheet.sums.size());
        if (added)
            sheet.sums.push_back({code, property, Cents()});
        sheet.sums[it->second].total += cost;
    }
    // Sorted after all sums are added, so range can search them.
    std::sort(sheet.sums.begin(), sheet.sums.end(), [](const auto& a, const auto& b) {
        return std::pair(a.code, a.property) < std::pair(b.code, b.property);
    });
    return sheet;
}

// The report's grand total below its groups, its point under the groups' totals' points:
// `before` is where their money symbol stands less the point's place in the figure.
void expensesGrandTotal(std::string& text, const std::string& C, Cents total, int before)
{
    // "      Total Expenses" takes 20 columns, so the money symbol starts at before - p(total) and
    // the point lands at before plus the symbol's length, the same as the groups' totals.
    append(text, NL, S(6), "Total Expenses", S(before - 20 - p(total)), C, S(1), M7(total), NL);
}

std::string expensesByCodeTotals(const ExpenseSheet& sheet, const ReportSources& s,
                                 TransactionsReport& out)
{
    std::vector<Cents> totals(sheet.codes.size());
    std::vector<bool> any(sheet.codes.size());
    for (const ExpenseSheet::Item& e : sheet.inRange) {
        totals[e.code] += e.cost;
        any[e.code] = true;
    }
    std::string text;
    Cents grand;
    for (std::size_t code = 0; code < sheet.codes.size(); ++code) {
        // Every code gets a line padded to 40 columns, even a code with nothing in range. The
        // total follows on the same line only when it is not zero.
        append(text, NL, S(6), padRight(sheet.codes[code], 40));
        if (!any[code])
            continue;
        // The labels are set only once some code has expenses in range.
        setLabels(out, Member::ExpenseCodeTotals);
        if (totals[code] != Cents())
            append(text, S(10 - p(totals[code])), s.moneySymbol, S(1), M7(totals[code]), NL, NL);
        grand += totals[code];
    }
    expensesGrandTotal(text, s.moneySymbol, grand, 56);
    return text;
}

std::string expensesByCodeDetail(const ExpenseSheet& sheet, const ReportSources& s)
{
    const std::string& C = s.moneySymbol;
    std::string text;
    Cents grand;
    for (std::uint32_t code = 0; code < sheet.codes.size(); ++code) {
        append(text, NL, S(6), sheet.codes[code], NL);
        Cents codeTotal;
        const auto [from, to] =
            sheet.range(sheet.sums, code, [](const ExpenseSheet::Sum& x) { return x.code; });
        for (std::size_t i = from; i < to; ++i) {
            const ExpenseSheet::Sum& sum = sheet.sums[i];
            if (sum.total == Cents())
                continue;
            append(text, S(15), padRight(sheet.properties[sum.property], 8), S(4),
                   S(10 - p(sum.total)), C, S(1), M6(sum.total), NL);
            codeTotal += sum.total;
        }
        // The dotted rule and the code total are written even for a code with no sums in range.
        append(text, S(43), kDots, NL, S(38), S(10 - p(codeTotal)), C, S(1), M6(codeTotal), NL);
        grand += codeTotal;
    }
    expensesGrandTotal(text, C, grand, 48);
    text += NL;
    return text;
}

std::string expensesByPropertyDetail(const ExpenseSheet& sheet, const ReportSources& s,
                                     TransactionsReport& out)
{
    // Each property's expenses in file order.
    std::vector<std::size_t> start(sheet.properties.size() + 1);
    // The same counting sort as entriesByGroup: a property's items lie in file order between
    // start[p] and start[p + 1].
    for (const ExpenseSheet::Item& e : sheet.inRange)
        ++start[e.property + 1];
    for (std::size_t i = 1; i < start.size(); ++i)
        start[i] += start[i - 1];
    std::vector<const ExpenseSheet::Item*> byProperty(sheet.inRange.size());
    std::vector<std::size_t> next(start.begin(), start.end() - 1);
    for (const ExpenseSheet::Item& e : sheet.inRange)
        byProperty[next[e.property]++] = &e;

    std::string text;
    Cents grand;
    // One section for each property record on file; records that share a trimmed code share its
    // number and its items.
    for (const RegisterLine& pr : s.properties) {
        const std::string_view code = trimmedView(pr.code);
        append(text, S(6), code, NL);
        const std::uint32_t property = sheet.propertyOf(code);
        Cents total;
        for (std::size_t i = start[property]; i < start[property + 1]; ++i) {
            const ExpenseSheet::Item& e = *byProperty[i];
            if (e.cost == Cents())
                continue;
            // The labels are set only when some expense is listed.
            setLabels(out, Member::ExpenseDetail);
            append(text, S(6), padRight(e.record->ExpenseDate, 10), S(2),
                   padRight(e.record->ExpenseCode, 30), S(2), padRight(e.record->PayTo, 20),
                   S(8 - p(e.cost)), M6(e.cost), NL);
            total += e.cost;
        }
        // The dotted rule and the property total appear only when the total is not zero.
        if (total != Cents())
            append(text, S(76 - p(total)), kDots, NL, S(76 - p(total)), s.moneySymbol, S(1),
                   M7(total), NL, NL);
        grand += total;
    }
    expensesGrandTotal(text, s.moneySymbol, grand, 76);
    return text;
}

std::string expensesByPropertyTotals(const ExpenseSheet& sheet, const ReportSources& s)
{
    // A copy sorted by property, then code, because the sheet's own sums are sorted by code first.
    std::vector<ExpenseSheet::Sum> byProperty = sheet.sums;
    std::sort(byProperty.begin(), byProperty.end(), [](const auto& a, const auto& b) {
        return std::pair(a.property, a.code) < std::pair(b.property, b.code);
    });
    const std::string& C = s.moneySymbol;
    std::string text;
    Cents grand;
    for (const RegisterLine& pr : s.properties) {
        const std::string_view code = trimmedView(pr.code);
        append(text, NL, S(6), code, NL);
        // The property's name is repeated on each of its lines, padded to 15.
        const std::string name = padRight(trim(pr.name), 15);
        Cents total;
        const auto [from, to] = sheet.range(byProperty, sheet.propertyOf(code),
                                            [](const ExpenseSheet::Sum& x) { return x.property; });
        for (std::size_t i = from; i < to; ++i) {
            const ExpenseSheet::Sum& sum = byProperty[i];
            if (sum.total == Cents())
                continue;
            append(text, S(6), name, S(5), padRight(sheet.codes[sum.code], 23), S(2),
                   S(8 - p(sum.total)), C, S(1), M6(sum.total), NL);
            total += sum.total;
        }
        if (total != Cents())
            append(text, S(54), kDots, NL, S(53), S(6 - p(total)), C, S(1), M6(total), NL);
        grand += total;
    }
    expensesGrandTotal(text, C, grand, 59);
    text += NL;
    return text;
}

}  // namespace

std::vector<std::string> descTotalsLines(const ReportChoices& choices, const ReportSources& sources)
{
    // One line per in-range expense, grouped by code in code-number order and kept in file order
    // within a code. Each line is written through writeForm as the code, the property code padded
    // to 10 and the cost. No chart totals are kept.
    const ExpenseSheet sheet = expenseSheet(choices, sources, nullptr);
    std::vector<std::vector<const ExpenseSheet::Item*>> byCode(sheet.codes.size());
    for (const ExpenseSheet::Item& e : sheet.inRange)
        byCode[e.code].push_back(&e);
    std::vector<std::string> lines;
    lines.reserve(sheet.inRange.size());
    for (std::size_t code = 0; code < sheet.codes.size(); ++code)
        for (const ExpenseSheet::Item* e : byCode[code])
            lines.push_back(writeForm({{sheet.codes[code]},
                                       {padRight(e->record->PropertyCode, 10)},
                                       {shortNumber(e->cost.toSingle()), false}}));
    return lines;
}

TransactionsReport buildTransactionsReport(const ReportChoices& choices,
                                           const ReportSources& sources,
                                           const std::filesystem::path& ledgerFile)
{
    // Passes the one path as a span of one.
    return buildTransactionsReport(choices, sources, std::span(&ledgerFile, 1));
}

TransactionsReport buildTransactionsReport(const ReportChoices& choices,
                                           const ReportSources& sources,
                                           std::span<const std::filesystem::path> ledgerFiles)
{
    TransactionsReport out;
    if (choices.type == ReportType::Income) {
        // Default labels; setLabels replaces them once a group has used entries.
        out.title = "Income Report";
        if (choices.incomeByDescriptionAsked)
            out.subtitle = "by Description";
        IncomeReport(choices, sources, out).build(ledgerFiles);
        return out;
    }
    // Any type but Income and Expenses gives an empty report.
    if (choices.type != ReportType::Expenses)
        return out;
    out.title = "Expenses Report";
    MonthSheet months(choices.start, choices.end);
    const ExpenseSheet sheet = expenseSheet(choices, sources, &months);
    out.months = months.take();
    // The description grouping uses the code layouts and any other grouping uses the property
    // layouts; the subtitle is filled only if nothing has set it already.
    if (choices.by == ReportBy::Description) {
        out.text = choices.totalsOnly ? expensesByCodeTotals(sheet, sources, out)
                                      : expensesByCodeDetail(sheet, sources);
        if (out.subtitle.empty())
            out.printSubtitle = "Report by Descriptions", out.subtitle = "by Descriptions";
    } else {
        out.text = choices.totalsOnly ? expensesByPropertyTotals(sheet, sources)
                                      : expensesByPropertyDetail(sheet, sources, out);
        if (out.subtitle.empty())
            out.printSubtitle = "Expenses Report", out.subtitle = "by Properties";
    }
    // After a blank line, each damaged-expense message is listed in the text, indented six spaces,
    // and is also returned in damaged.
    out.text += NL;
    for (const std::string& message : sheet.damaged)
        append(out.text, S(6), message, NL);
    out.damaged = sheet.damaged;
    return out;
}

TransactionsReport runTransactionsReport(const std::filesystem::path& folder,
                                         const ReportChoices& choices, bool writeWorkingList)
{
    const ReportSources sources = readReportSources(folder, choices);
    // The archive's entries first: they are the ledger's oldest, in their old order.
    const std::filesystem::path ledger[] = {resolveFile(folder, files::kHistoryOld),
                                            resolveFile(folder, files::kHistory)};
    TransactionsReport report = buildTransactionsReport(choices, sources, ledger);
    // The working list is kept for the description detail and the property totals: by Description
    // with totals off, or by any other grouping with totals on.
    const bool keepsList =
        choices.by == ReportBy::Description ? !choices.totalsOnly : choices.totalsOnly;
    if (writeWorkingList && choices.type == ReportType::Expenses && keepsList)
        writeLines(resolveFile(folder, files::kDescTotals), descTotalsLines(choices, sources));
    return report;
}

ReportSources readReportSources(const std::filesystem::path& folder, const ReportChoices& choices)
{
    ReportSources s;
    const bool income = choices.type == ReportType::Income;
    // Tenants are read only for the income report by tenant, and properties for every other
    // report. Expenses are read for every type but Income.
    if (income && choices.by == ReportBy::Tenant)
        s.tenants = readTenantLines(folder);
    else
        s.properties = readPropertyLines(folder);
    if (!income)
        s.expenses = readExpenseLines(folder);
    const LandlordRecord settings = loadSettings(folder);
    s.moneySymbol = trim(settings.MoneySymbol);
    s.taxName = trim(settings.TaxName);
    // The date order comes from the settings' date format and is used to parse every entry and
    // expense date.
    s.order = dateOrderFromFormat(settings.DateFormat);
    return s;
}

}  // namespace rw
