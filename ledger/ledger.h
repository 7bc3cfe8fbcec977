#pragma once
// Ledger entries and balances: the fixed descriptions, the date key of an entry, the one
// balance rule with each reader's rounding, the size warnings, and LedgerIndex, the
// per-property figures of a whole portfolio from one read of History.dat.
// Errors: StoreError from the store passes up; the rules themselves do not fail.

#include "store/dates.h"
#include "store/record_stream.h"
#include "store/records.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace rw {

// The descriptions the program itself writes.
inline constexpr std::string_view kBillProcessed = "..    Bill Processed";  // bill marker
inline constexpr std::string_view kPrevBalanceBFwd = "Prev. Balance B/Fwd.";
inline constexpr std::string_view kLateFee = "Late Fee";
inline constexpr std::string_view kReceipt = "Receipt";

// --- Dates --------------------------------------------------------------------------
// The key of a Date is rw::dateKey (store/dates.h). An entry's date text is read in the
// settings' order; text that is not a date has no key.
std::optional<double> entryDateKey(std::string_view entryDate, DateOrder order);
// Both ends included.
bool inPeriod(double key, const Date& from, const Date& to);

// --- The balance rule ---------------------------------------------------------------
// An entry belongs to a property when the trimmed codes are equal (letter case counts).
bool belongsTo(const HistoryRecord& entry, std::string_view trimmedCode);
// The first 20 characters of the description are the bill marker.
bool isBillMarker(const HistoryRecord& entry);

// A masked amount as a writer stores it: the Single nearest to cents / 100.
float singleFromCents(std::int64_t cents);

// One step of each reader's running balance, in whole cents.
// The bill's previous balance: each amount through its mask, then summed.
std::int64_t billBalanceStep(std::int64_t balanceCents, const HistoryRecord& entry);
// The status report (and the receipt screen, whose balance comes to the same figure):
// balance + amounts as stored, rounded through "#####.00" after each entry.
std::int64_t statusBalanceStep(std::int64_t balanceCents, const HistoryRecord& entry);

// Entries are numbered from 1: ledger[0] is entry 1. Ranges past the end stop there.
// Number of the property's last bill marker among entries 1..n; 0 when it has none.
std::int32_t lastBillMarker(std::span<const HistoryRecord> ledger, std::int32_t n,
                            std::string_view code);
// The bill's balance of the property over entries 1..upTo.
std::int64_t billBalanceCents(std::span<const HistoryRecord> ledger, std::int32_t upTo,
                              std::string_view code);
// Received, each through "####.00", over the property's entries from..to.
std::int64_t receivedCents(std::span<const HistoryRecord> ledger, std::int32_t from,
                           std::int32_t to, std::string_view code);
// What the property was charged over entries from..to (Charged and TaxCharged, each through
// its mask): all of it, and the part charged as "Late Fee" (a receipt's late fee).
struct ChargedCents {
    std::int64_t all = 0;
    std::int64_t lateFees = 0;
};
ChargedCents chargedCents(std::span<const HistoryRecord> ledger, std::int32_t from, std::int32_t to,
                          std::string_view code);
// The status report's balance over all the property's entries.
std::int64_t statusBalanceCents(std::span<const HistoryRecord> ledger, std::string_view code);
// CalcBalance: the property's balance before entry c (entries 1..c-1), amounts as stored,
// kept in single precision; a total under 0.005 in size becomes 0 after each step.
float calcBalance(std::span<const HistoryRecord> ledger, std::string_view code, std::int32_t c);

// --- Size --------------------------------------------------------------------------
// The ledger has no size limit (counts are 32-bit and no pass holds it in a list of fixed
// size); past this many entries the screen suggests an archive in a quiet note, never a box.
inline constexpr std::int64_t kLargeLedgerEntries = 5500;
inline constexpr std::string_view kLargeLedgerNote =
    "This ledger is large: archiving older entries (Edit > Archive > Send to Archive) keeps "
    "it quick.";
bool isLargeLedger(std::int64_t count);

// --- Portfolio figures --------------------------------------------------------------
struct LedgerFigures {
    std::int64_t prevBalanceCents = 0;  // bill rounding, entries up to the last marker
    std::int64_t sincePaidCents = 0;    // received after the last marker
    // Charged (with tax) after the last marker, and the late fees among it; 0 with no marker,
    // as the previous balance then takes every entry.
    std::int64_t chargedSinceCents = 0;
    std::int64_t lateFeesSinceCents = 0;
    std::int32_t lastMarker = 0;    // entry number of the last marker, 0 when none
    std::int64_t balanceCents = 0;  // status report balance over all entries
    std::int32_t entryCount = 0;    // the property's entries
    std::string lastEntryCode;      // PropertyCode of its last entry, 10 wide as stored
    friend bool operator==(const LedgerFigures&, const LedgerFigures&) = default;
};

// The figures of one property over the whole of `ledger`, by scanning it.
LedgerFigures rescanFigures(std::span<const HistoryRecord> ledger, std::string_view code);

// The figures of every property from one pass over the ledger, kept current by append().
// Each figure equals rescanFigures over the same entries.
class LedgerIndex {
public:
    LedgerIndex() = default;
    explicit LedgerIndex(std::span<const HistoryRecord> ledger);
    // Reads History.dat once (an empty or missing file gives an empty index).
    static LedgerIndex read(const std::filesystem::path& folder);

    // An entry appended to the ledger as number count() + 1.
    void append(const HistoryRecord& entry);
    void append(const HistoryView& entry);

    std::int32_t count() const { return m_count; }
    LedgerFigures figures(std::string_view code) const;
    // Some property has a bill marker dated (read in `order`) in the month of `day`.
    bool billMarkedInMonthOf(const Date& day, DateOrder order) const;
    // The property has a bill marker dated in the month of `day`.
    bool billMarkedInMonthOf(std::string_view code, const Date& day, DateOrder order) const;

private:
    struct State {
        std::string code;  // trimmed
        std::int64_t billRunning = 0;
        std::int64_t prevAtMarker = 0;
        std::int64_t paidAfterMarker = 0;
        std::int64_t chargedAfterMarker = 0;
        std::int64_t lateFeesAfterMarker = 0;
        std::vector<std::string> markerDates;  // one of each, as stored
        std::int32_t lastMarker = 0;
        std::int64_t statusBalance = 0;
        std::int32_t entries = 0;
        bool lastCodeIsTrimmed = true;  // the last entry's code had no blanks to trim
        std::string lastEntryCode;      // else its code, 10 wide as stored
    };
    // The stored bytes of an entry's code field: most entries are found by these alone.
    struct RawCode {
        std::uint64_t head = 0;  // bytes 1-8
        std::uint16_t tail = 0;  // bytes 9-10
        std::int32_t state = -1;
        static RawCode of(std::string_view record);
        std::size_t hash() const;
    };
    // Adds an entry of a code as stored (right-trimmed); returns its state's position.
    std::int32_t add(std::string_view propertyCode, bool marker, bool lateFee, float charged,
                     float tax, float received, std::string_view markerDate);
    void addAmounts(State& s, bool marker, bool lateFee, float charged, float tax, float received,
                    std::string_view markerDate);
    std::int32_t findRaw(const RawCode& raw) const;
    void addRaw(RawCode raw, std::int32_t at);
    void placeRaw(const RawCode& raw);
    // The state of a trimmed code: its position in m_states, -1 when it has none.
    std::int32_t find(std::string_view code) const;
    std::int32_t findOrAdd(std::string_view code);
    void placeInSlots(std::int32_t at);

    // A small open-addressed table over flat arrays: one lookup per entry of a large
    // ledger, so it must stay in the cache and build no string.
    std::vector<State> m_states;
    std::vector<std::int32_t> m_slots;  // positions in m_states, -1 free; size a power of 2
    std::int32_t m_previous = -1;       // the previous entry's state: bills come in runs
    std::vector<RawCode> m_rawSlots;    // size a power of 2, state -1 free
    std::size_t m_rawCount = 0;
    // As stored, one of each; a hashed set, as every marker of the ledger is looked up.
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const
        {
            return std::hash<std::string_view>{}(s);
        }
    };
    std::unordered_set<std::string, TextHash, std::equal_to<>> m_markerDates;
    std::int32_t m_count = 0;
};

}  // namespace rw
