/*
 * Works out each property's ledger figures in whole cents, in two ways that must agree. The free
 * functions scan a span of HistoryRecord whose entries are numbered from 1, and each applies its
 * own reader's rounding; rescanFigures puts them together for one property. LedgerIndex builds the
 * same figures for every property in a single pass, through append, and updates them on each later
 * append. It keeps a State per trimmed code, found through two open-addressed tables: one keyed by
 * the code's stored bytes, tried first, and one keyed by the trimmed text. Both tables rely on
 * m_states positions never changing once assigned.
 */
#include "ledger/ledger.h"

#include "store/data_files.h"
#include "store/file_names.h"
#include "store/numbers.h"
#include "store/record_stream.h"
#include "store/text.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace rw {

std::optional<double> entryDateKey(std::string_view entryDate, DateOrder order)
{
    const auto d = parseDate(entryDate, order);
    if (!d)
        return std::nullopt;
    return dateKey(*d);
}

bool inPeriod(double key, const Date& from, const Date& to)
{
    return dateKey(from) <= key && key <= dateKey(to);
}

bool belongsTo(const HistoryRecord& entry, std::string_view trimmedCode)
{
    return trim(entry.PropertyCode) == trimmedCode;
}

bool isBillMarker(const HistoryRecord& entry)
{
    return leftCut(entry.Description, kBillProcessed.size()) == kBillProcessed;
}

float singleFromCents(std::int64_t cents)
{
    // cents / 100 is never closer to a midpoint between two Singles than a double can
    // tell, so going through the double gives the nearest Single to the decimal figure.
    return static_cast<float>(static_cast<double>(cents) / 100.0);
}

namespace {

// The rounding is a parameter: the index takes the quick one, the rescan the plain one, so
// that testing one against the other also checks the quick rounding.
template <std::int64_t (*Cents)(double)>
std::int64_t statusStep(std::int64_t balanceCents, float charged, float tax, float received)
{
    // Unlike billBalanceStep, nothing is rounded until the whole sum is done, and then it is
    // rounded only once, by Cents. For example, 1050 cents with 20 charged, 1.5 tax and 5 received
    // gives the double 27.0, which is the value Cents then rounds.
    const double sum = static_cast<double>(balanceCents) / 100.0 + static_cast<double>(charged) +
                       static_cast<double>(tax) - static_cast<double>(received);
    return Cents(sum);
}

}  // namespace

std::int64_t billBalanceStep(std::int64_t balanceCents, const HistoryRecord& entry)
{
    // Each amount becomes cents on its own before any adding. Charged and tax are summed first,
    // then received is taken away, and each step goes through the clamped helpers.
    return clampedDifference(
        clampedSum(balanceCents, clampedSum(toCents(entry.Charged), toCents(entry.TaxCharged))),
        toCents(entry.Received));
}

std::int64_t statusBalanceStep(std::int64_t balanceCents, const HistoryRecord& entry)
{
    return statusStep<toCents>(balanceCents, entry.Charged, entry.TaxCharged, entry.Received);
}

namespace {

std::int32_t clampedEnd(std::span<const HistoryRecord> ledger, std::int32_t n)
{
    const auto size = static_cast<std::int64_t>(ledger.size());
    // The clamp is done in 64 bits. A negative n gives 0, so the caller's loop never runs, and an
    // n past the end stops at the last entry: with 3 entries, n = 10 gives 3.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(n, 0, size));
}

const HistoryRecord& entryAt(std::span<const HistoryRecord> ledger, std::int32_t number)
{
    // Entry number 1 is ledger[0]. The number is not checked here, so callers keep it within
    // 1..size, which clampedEnd ensures.
    return ledger[static_cast<std::size_t>(number - 1)];
}

}  // namespace

std::int32_t lastBillMarker(std::span<const HistoryRecord> ledger, std::int32_t n,
                            std::string_view code)
{
    // The code is trimmed once, outside the loop; belongsTo trims each entry's own code as it
    // goes.
    const std::string c = trim(code);
    std::int32_t last = 0;
    const std::int32_t end = clampedEnd(ledger, n);
    for (std::int32_t i = 1; i <= end; ++i) {
        const auto& e = entryAt(ledger, i);
        if (belongsTo(e, c) && isBillMarker(e))
            last = i;
    }
    return last;
}

std::int64_t billBalanceCents(std::span<const HistoryRecord> ledger, std::int32_t upTo,
                              std::string_view code)
{
    const std::string c = trim(code);
    std::int64_t balance = 0;
    const std::int32_t end = clampedEnd(ledger, upTo);
    for (std::int32_t i = 1; i <= end; ++i) {
        const auto& e = entryAt(ledger, i);
        if (belongsTo(e, c))
            balance = billBalanceStep(balance, e);
    }
    return balance;
}

std::int64_t receivedCents(std::span<const HistoryRecord> ledger, std::int32_t from,
                           std::int32_t to, std::string_view code)
{
    const std::string c = trim(code);
    std::int64_t paid = 0;
    const std::int32_t end = clampedEnd(ledger, to);
    // A from below 1 starts at entry 1. If from is past end, the loop never runs and the sum is 0.
    for (std::int32_t i = std::max<std::int32_t>(from, 1); i <= end; ++i) {
        const auto& e = entryAt(ledger, i);
        if (belongsTo(e, c))
            paid += toCents(e.Received);
    }
    return paid;
}

ChargedCents chargedCents(std::span<const HistoryRecord> ledger, std::int32_t from, std::int32_t to,
                          std::string_view code)
{
    const std::string c = trim(code);
    ChargedCents out;
    const std::int32_t end = clampedEnd(ledger, to);
    for (std::int32_t i = std::max<std::int32_t>(from, 1); i <= end; ++i) {
        const auto& e = entryAt(ledger, i);
        if (!belongsTo(e, c))
            continue;
        // Charged and tax are summed, each converted on its own. The late-fee test compares the
        // whole trimmed description, not just its start.
        const std::int64_t charged = toCents(e.Charged) + toCents(e.TaxCharged);
        out.all += charged;
        if (trim(e.Description) == kLateFee)
            out.lateFees += charged;
    }
    return out;
}

std::int64_t statusBalanceCents(std::span<const HistoryRecord> ledger, std::string_view code)
{
    const std::string c = trim(code);
    std::int64_t balance = 0;
    for (const auto& e : ledger) {
        if (belongsTo(e, c))
            balance = statusBalanceStep(balance, e);
    }
    return balance;
}

float calcBalance(std::span<const HistoryRecord> ledger, std::string_view code, std::int32_t c)
{
    const std::string trimmed = trim(code);
    float total = 0;
    // Only entries before c are counted. A c of 1 or less gives an end of 0, so the balance is 0.
    const std::int32_t end = clampedEnd(ledger, c - 1);
    for (std::int32_t i = 1; i <= end; ++i) {
        const auto& e = entryAt(ledger, i);
        if (!belongsTo(e, trimmed))
            continue;
        total = total + e.Charged + e.TaxCharged - e.Received;
        // The check runs after every entry. This stops a float remainder left by a charge that was
        // paid off from being carried into the later steps.
        if (std::fabs(static_cast<double>(total)) < 0.005)
            total = 0;
    }
    return total;
}

bool isLargeLedger(std::int64_t count) { return count > kLargeLedgerEntries; }

LedgerFigures rescanFigures(std::span<const HistoryRecord> ledger, std::string_view code)
{
    const std::string c = trim(code);
    const auto n = static_cast<std::int32_t>(ledger.size());
    LedgerFigures f;
    f.lastMarker = lastBillMarker(ledger, n, c);
    // With the last marker at entry 7, the previous balance covers entries 1..7, including the
    // marker's own amounts, and the "since" figures cover 8..n. With no marker, m is n, so the
    // since ranges n+1..n are empty and come to 0.
    const std::int32_t m = f.lastMarker == 0 ? n : f.lastMarker;
    f.prevBalanceCents = billBalanceCents(ledger, m, c);
    f.sincePaidCents = receivedCents(ledger, m + 1, n, c);
    const ChargedCents since = chargedCents(ledger, m + 1, n, c);
    f.chargedSinceCents = since.all;
    f.lateFeesSinceCents = since.lateFees;
    f.balanceCents = statusBalanceCents(ledger, c);
    for (const auto& e : ledger) {
        if (belongsTo(e, c)) {
            ++f.entryCount;
            // Each matching entry overwrites this, so the last entry's code remains, padded to the
            // stored width.
            f.lastEntryCode = padRight(e.PropertyCode, HistoryRecord::kPropertyCode.width);
        }
    }
    return f;
}

LedgerIndex::LedgerIndex(std::span<const HistoryRecord> ledger)
{
    for (const auto& e : ledger)
        append(e);
}

LedgerIndex LedgerIndex::read(const std::filesystem::path& folder)
{
    LedgerIndex index;
    // A folder with no History file gives an empty index, with a count of 0.
    if (!fileExists(folder, files::kHistory))
        return index;
    forEachHistoryEntry(resolveFile(folder, files::kHistory),
                        [&](const HistoryView& e) { index.append(e); });
    return index;
}

void LedgerIndex::append(const HistoryRecord& entry)
{
    const bool marker = isBillMarker(entry);
    // The marker date is passed only for markers; any other entry passes an empty view.
    add(entry.PropertyCode, marker, trim(entry.Description) == kLateFee, entry.Charged,
        entry.TaxCharged, entry.Received,
        marker ? std::string_view(entry.EntryDate) : std::string_view());
}

void LedgerIndex::append(const HistoryView& entry)
{
    const bool marker = entry.descriptionStartsWith(kBillProcessed);
    std::optional<std::string_view> date;
    std::string decodedDate;
    // The date is read from the stored bytes when they are plain ASCII; otherwise it is decoded.
    // decodedDate must outlive markerDate, because markerDate may point into it until addAmounts
    // has stored it.
    if (marker) {
        date = entry.asciiEntryDate();
        if (!date)
            decodedDate = entry.EntryDate();
    }
    const std::string_view markerDate = date ? *date : std::string_view(decodedDate);
    // Only a charge needs its description read in full.
    const bool lateFee = !marker && (entry.Charged() != 0 || entry.TaxCharged() != 0) &&
                         entry.descriptionStartsWith(kLateFee) &&
                         trim(entry.Description()) == kLateFee;
    // Most entries' codes are found by their stored bytes alone.
    const RawCode raw = RawCode::of(entry.bytes());
    if (const std::int32_t at = findRaw(raw); at >= 0) {
        State& s = m_states[static_cast<std::size_t>(at)];
        // A raw hit can only be for bytes that addRaw registered, and it registers only ASCII
        // codes with no blanks to trim. So the code is known to be trimmed, and m_previous is
        // updated to keep findOrAdd's shortcut in step.
        s.lastCodeIsTrimmed = true;
        m_previous = at;
        addAmounts(s, marker, lateFee, entry.Charged(), entry.TaxCharged(), entry.Received(),
                   markerDate);
        return;
    }
    // Codes of plain ASCII are their own bytes: no need to go through the codec.
    const auto code = entry.asciiPropertyCode();
    const std::string decodedCode = code ? std::string() : entry.PropertyCode();
    const std::int32_t at = add(code ? *code : std::string_view(decodedCode), marker, lateFee,
                                entry.Charged(), entry.TaxCharged(), entry.Received(), markerDate);
    // The same bytes always give this code; one with blanks in front keeps its own text.
    if (code && m_states[static_cast<std::size_t>(at)].lastCodeIsTrimmed)
        addRaw(raw, at);
}

std::int32_t LedgerIndex::add(std::string_view propertyCode, bool marker, bool lateFee,
                              float charged, float tax, float received, std::string_view markerDate)
{
    const std::int32_t at = findOrAdd(trimmedView(propertyCode));
    State& s = m_states[static_cast<std::size_t>(at)];
    // The trimmed code is a part of the stored one: the same length means the same text, and
    // the figure is made from the code itself when asked for (no string per entry).
    s.lastCodeIsTrimmed = propertyCode.size() == s.code.size();
    if (!s.lastCodeIsTrimmed)
        s.lastEntryCode = padRight(propertyCode, HistoryRecord::kPropertyCode.width);
    addAmounts(s, marker, lateFee, charged, tax, received, markerDate);
    return at;
}

void LedgerIndex::addAmounts(State& s, bool marker, bool lateFee, float charged, float tax,
                             float received, std::string_view markerDate)
{
    // m_count is this entry's number in the whole ledger, counting every property. That makes
    // lastMarker the same number that lastBillMarker returns.
    ++m_count;
    // billBalanceStep's sum, in the quick rounding.
    const std::int64_t receivedCents = toCentsQuick(received);
    const std::int64_t chargedNow = clampedSum(toCentsQuick(charged), toCentsQuick(tax));
    // The order is billBalanceStep's: charged and tax together, then received taken away, but each
    // amount is rounded with toCentsQuick.
    s.billRunning = clampedDifference(clampedSum(s.billRunning, chargedNow), receivedCents);
    s.statusBalance = statusStep<toCentsQuick>(s.statusBalance, charged, tax, received);
    ++s.entries;
    if (marker) {
        // The marker's own amounts belong to the balance it closes.
        s.lastMarker = m_count;
        s.prevAtMarker = s.billRunning;
        // The "since" sums start again at zero, so they hold only the entries after this marker.
        s.paidAfterMarker = 0;
        s.chargedAfterMarker = 0;
        s.lateFeesAfterMarker = 0;
        // The lookup uses string_view and goes through TextHash, so a date already stored builds
        // no string.
        if (m_markerDates.find(markerDate) == m_markerDates.end())
            m_markerDates.emplace(markerDate);
        if (std::find(s.markerDates.begin(), s.markerDates.end(), markerDate) ==
            s.markerDates.end())
            s.markerDates.emplace_back(markerDate);
    } else {
        s.paidAfterMarker = clampedSum(s.paidAfterMarker, receivedCents);
        s.chargedAfterMarker = clampedSum(s.chargedAfterMarker, chargedNow);
        if (lateFee)
            s.lateFeesAfterMarker = clampedSum(s.lateFeesAfterMarker, chargedNow);
    }
}

LedgerIndex::RawCode LedgerIndex::RawCode::of(std::string_view record)
{
    RawCode raw;
    std::memcpy(&raw.head, record.data(), sizeof raw.head);
    std::memcpy(&raw.tail, record.data() + sizeof raw.head, sizeof raw.tail);
    return raw;
}

std::size_t LedgerIndex::RawCode::hash() const
{
    // tail is spread by a multiply before it is mixed into head. The final shift brings the high
    // bits down into the low bits that the mask keeps.
    const std::uint64_t h =
        (head ^ (std::uint64_t{tail} * 0x9E3779B97F4A7C15ULL)) * 0xFF51AFD7ED558CCDULL;
    return static_cast<std::size_t>(h ^ (h >> 32));
}

std::int32_t LedgerIndex::findRaw(const RawCode& raw) const
{
    if (m_rawSlots.empty())
        return -1;
    const std::size_t mask = m_rawSlots.size() - 1;
    // This is a linear probe. It always ends, because the table is never more than half full, so a
    // free slot (state -1) lies ahead; reaching one returns -1, meaning not found.
    for (std::size_t i = raw.hash() & mask;; i = (i + 1) & mask) {
        const RawCode& slot = m_rawSlots[i];
        if (slot.state < 0 || (slot.head == raw.head && slot.tail == raw.tail))
            return slot.state;
    }
}

void LedgerIndex::addRaw(RawCode raw, std::int32_t at)
{
    raw.state = at;
    // The table is grown before it would pass half full. With m_rawCount 32, 64 slots is fewer
    // than 66, so it grows to bit_ceil(max(64, 132)), which is 256.
    if (m_rawSlots.size() < 2 * (m_rawCount + 1)) {
        // Kept at most half full, like the code table.
        const std::vector<RawCode> old = std::move(m_rawSlots);
        m_rawSlots.assign(std::bit_ceil(std::max<std::size_t>(64, 4 * (m_rawCount + 1))), {});
        // Only occupied slots are placed again, because the new hash mask differs from the old
        // one.
        for (const RawCode& r : old) {
            if (r.state >= 0)
                placeRaw(r);
        }
    }
    placeRaw(raw);
    ++m_rawCount;
}

void LedgerIndex::placeRaw(const RawCode& raw)
{
    const std::size_t mask = m_rawSlots.size() - 1;
    std::size_t i = raw.hash() & mask;
    // Nothing here checks for a duplicate: addRaw is reached only after findRaw has missed.
    while (m_rawSlots[i].state >= 0)
        i = (i + 1) & mask;
    m_rawSlots[i] = raw;
}

namespace {

// One of the date texts, read in `order`, lies in the month of `day`.
template <typename Texts>
bool anyInMonthOf(const Texts& texts, const Date& day, DateOrder order)
{
    return std::any_of(texts.begin(), texts.end(), [&](const auto& text) {
        // Texts that do not parse as dates are skipped, not counted.
        const auto d = parseDate(text, order);
        return d && d->year == day.year && d->month == day.month;
    });
}

}  // namespace

bool LedgerIndex::billMarkedInMonthOf(const Date& day, DateOrder order) const
{
    return anyInMonthOf(m_markerDates, day, order);
}

bool LedgerIndex::billMarkedInMonthOf(std::string_view code, const Date& day, DateOrder order) const
{
    // An unknown code gives -1, so the answer is false without scanning any dates.
    const std::int32_t at = find(trimmedView(code));
    return at >= 0 && anyInMonthOf(m_states[static_cast<std::size_t>(at)].markerDates, day, order);
}

namespace {

// Codes are a few bytes: compared in line, without a library call.
bool sameCode(const std::string& a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < b.size(); ++i) {
        if (a[i] != b[i])
            return false;
    }
    return true;
}

std::size_t codeHash(std::string_view code)
{
    std::uint64_t h = 14695981039346656037ull;  // FNV-1a: codes are a few bytes
    for (const char c : code) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    // The final xor folds the high bits into the low bits that the slot mask uses.
    return static_cast<std::size_t>(h ^ (h >> 29));
}

}  // namespace

std::int32_t LedgerIndex::find(std::string_view code) const
{
    if (m_slots.empty())
        return -1;
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = codeHash(code) & mask;; i = (i + 1) & mask) {
        const std::int32_t at = m_slots[i];
        if (at < 0 || sameCode(m_states[static_cast<std::size_t>(at)].code, code))
            return at;
    }
}

std::int32_t LedgerIndex::findOrAdd(std::string_view code)
{
    // When an entry has the same code as the entry before it, as in a run of one property's
    // entries, the hashing is skipped.
    if (m_previous >= 0 && sameCode(m_states[static_cast<std::size_t>(m_previous)].code, code))
        return m_previous;
    std::int32_t at = find(code);
    if (at < 0) {
        at = static_cast<std::int32_t>(m_states.size());
        m_states.emplace_back().code = code;
        // The slot table grows once the state count passes half its size. With 33 states, 64 < 66,
        // so the new size is bit_ceil(max(64, 132)), which is 256; states 0..at-1 are then placed
        // again before the new one.
        if (m_slots.size() < 2 * m_states.size()) {
            // Kept at most half full, so that a probe ends soon at a free slot.
            m_slots.assign(std::bit_ceil(std::max<std::size_t>(64, 4 * m_states.size())), -1);
            for (std::int32_t k = 0; k < at; ++k)
                placeInSlots(k);
        }
        placeInSlots(at);
    }
    m_previous = at;
    return at;
}

void LedgerIndex::placeInSlots(std::int32_t at)
{
    const std::size_t mask = m_slots.size() - 1;
    std::size_t i = codeHash(m_states[static_cast<std::size_t>(at)].code) & mask;
    while (m_slots[i] >= 0)
        i = (i + 1) & mask;
    m_slots[i] = at;
}

LedgerFigures LedgerIndex::figures(std::string_view code) const
{
    LedgerFigures f;
    const std::int32_t at = find(trimmedView(code));
    if (at < 0)
        return f;
    const State& s = m_states[static_cast<std::size_t>(at)];
    f.lastMarker = s.lastMarker;
    // With no marker the previous balance runs to the end and nothing is "since".
    f.prevBalanceCents = s.lastMarker == 0 ? s.billRunning : s.prevAtMarker;
    f.sincePaidCents = s.lastMarker == 0 ? 0 : s.paidAfterMarker;
    f.chargedSinceCents = s.lastMarker == 0 ? 0 : s.chargedAfterMarker;
    f.lateFeesSinceCents = s.lastMarker == 0 ? 0 : s.lateFeesAfterMarker;
    f.balanceCents = s.statusBalance;
    f.entryCount = s.entries;
    // When the last entry's code had no blanks to trim, the stored code is rebuilt by padding the
    // trimmed one to the field width.
    f.lastEntryCode = s.lastCodeIsTrimmed ? padRight(s.code, HistoryRecord::kPropertyCode.width)
                                          : s.lastEntryCode;
    return f;
}

}  // namespace rw
