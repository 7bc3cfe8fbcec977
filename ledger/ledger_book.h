#pragma once
// The ledger as the viewer, its printing, the archive, the sort and the export see it:
// the fixed-width list lines with their running balance and totals, each line keeping the
// number of the entry it shows, and the whole-file rewrites (delete, archive, sort), each
// written completely to a temporary file and renamed over the old one.
// Errors: StoreError when a file cannot be read or written; the file is then unchanged.

#include "ledger/ledger.h"
#include "store/dates.h"
#include "store/numbers.h"
#include "store/partial_tail.h"
#include "store/records.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rw {

inline constexpr std::string_view kAllProperties = "All";
inline constexpr std::string_view kLedgerFileEmpty = "Ledger File Empty";

// Called now and then during a long pass: entries done, entries in all.
using LedgerProgress = std::function<void(std::int32_t done, std::int32_t count)>;

// --- The list ----------------------------------------------------------------------

// Label4: the column heading over the list, with the settings' tax name (trimmed here).
std::string ledgerHeading(std::string_view taxName);

// The first line of a list over a period: what was owed when the period began.
inline constexpr std::string_view kBalanceBroughtForward = "Balance B/Fwd.";

// Which entries are listed: a trimmed property code or "All", and the period when it is on.
struct LedgerFilter {
    std::string property = std::string(kAllProperties);
    std::optional<Date> from;  // the period is on when both are set; both ends included
    std::optional<Date> to;
    // The system's short-date pattern, for the period's start on the brought-forward line
    // (formatDataDate); empty gives the fixed form of the data's order.
    std::string systemPattern;
    bool allProperties() const { return property == kAllProperties; }
    bool periodOn() const { return from.has_value() && to.has_value(); }
    // Editing, Send to Archive and Save act only where every entry is listed in number order.
    bool listsEverything() const { return allProperties() && !periodOn(); }
};

// The ledger viewer's 99-character lines, or the archive view's 96-character ones.
enum class LedgerLineStyle { Ledger, Archive };

struct LedgerLine {
    std::int32_t entry = 0;  // the entry this line shows; 0 for the totals line and the
                             // balance brought forward
    std::string text;
    bool broughtForward = false;  // the balance brought forward (entry 0)
};

struct LedgerListing {
    // With the period on, first the balance brought forward; then the listed entries in
    // order, then the totals line.
    std::vector<LedgerLine> lines;
    std::int32_t entryCount = 0;  // entries in the file (listed or not)
    Cents charged;                // column totals of the listed entries, as shown
    Cents tax;
    Cents received;
    std::optional<Date> earliest;  // the earliest entry date that reads as a date
    // With the period off, the earliest and latest dates of the listed entries that read as
    // dates (none when no listed date reads); with the period on, none.
    std::optional<Date> listedFrom;
    std::optional<Date> listedTo;
    // The number of the last listed entry; 0 when none was listed.
    std::int32_t lastEntry() const;
};

// One entry's line with the running balance after it (amounts as stored, the running
// total kept unrounded and shown through the mask). A figure too wide for its column
// widens it, one space before the figure: no digit is cut and no two figures touch.
std::string ledgerEntryLine(const HistoryRecord& entry, double runningBalance,
                            LedgerLineStyle style);
std::string ledgerTotalsLine(Cents charged, Cents tax, Cents received, LedgerLineStyle style);
// The brought-forward line: the property code (blank for "All"), the period's start as date
// text, "Balance B/Fwd." and the balance in the balance column, the amount columns blank.
std::string broughtForwardLine(std::string_view property, std::string_view dateText,
                               double balance);

// Lists the entries of a ledger file (History.dat, or history.old for the archive view) that
// pass the filter, in one streamed pass. An entry whose date does not read in `order` is
// never inside a period, nor before it. A missing file lists nothing (entryCount 0).
// With the period on the running balance starts from the balance brought forward: every
// entry of the chosen property (of all for "All") dated before the period's start, added
// in ledger order by the viewer's rule; it is the list's first line.
LedgerListing listLedgerFile(const std::filesystem::path& file, const LedgerFilter& filter,
                             DateOrder order, LedgerLineStyle style,
                             const LedgerProgress& progress = {});
// The same over entries held in memory; `numbers[i]` is the entry number of entries[i]
// (the copy receipt lists a date-ordered view of the ledger under the entries' own numbers).
LedgerListing listLedgerEntries(std::span<const HistoryRecord> entries,
                                std::span<const std::int32_t> numbers, const LedgerFilter& filter,
                                DateOrder order, LedgerLineStyle style);

// --- Single entries (History.dat in `folder`) ----------------------------------------

// Entry n (1-based); StoreError when n is outside 1..count.
HistoryRecord readLedgerEntry(const std::filesystem::path& folder, std::int32_t n);
// Writes entry n in place (n in 1..count), or appends it as count + 1 (n == count + 1).
// Texts are cut to their fields; spare fields are written as the record holds them.
// Every write below that would go over or drop a part of an entry at the end of a ledger file
// first keeps that part in a file of its own (keepPartialTail) and names it through `tell`.
void writeLedgerEntry(const std::filesystem::path& folder, std::int32_t n,
                      const HistoryRecord& entry, const Notice& tell = {});
// Removes entry n; the entries after it move up one. The copy "TmpHistory.dat" is left on
// disk; History.dat is replaced by temp + rename. Removing the only entry leaves an empty
// file. Returns the new count.
std::int32_t deleteLedgerEntry(const std::filesystem::path& folder, std::int32_t n,
                               const Notice& tell = {});

// --- Archive -------------------------------------------------------------------------

struct ArchiveResult {
    std::int32_t archived = 0;        // entries appended to history.old
    std::int32_t broughtForward = 0;  // "Prev. Balance B/Fwd." entries written
    std::int32_t newCount = 0;        // entries in History.dat afterwards
};
// Archives entries 1..through (StoreError-free refusal is the caller's: through must be in
// 1..count). Every code with a non-zero sum over the range gets a balance entry, properties
// in Property.dat order first, then codes on no property in order of first appearance.
// history.old and History.dat are each written whole (temp + fsync + rename), the archive
// first. `step` gets the progress texts ("Calculating Balance B/Fwd. for P1", ...).
ArchiveResult archiveLedger(const std::filesystem::path& folder, std::int32_t through,
                            const std::function<void(const std::string& step)>& step = {},
                            const LedgerProgress& progress = {}, const Notice& tell = {});

// --- Sort ----------------------------------------------------------------------------

enum class LedgerSortKey { Date, Property, Tenant };
// The entry numbers of `entries` (1-based positions) in stable order of the key. Dates that
// do not read in `order` come first, in their old order.
std::vector<std::int32_t> ledgerSortOrder(std::span<const HistoryRecord> entries, LedgerSortKey key,
                                          DateOrder order);
// Sorts History.dat: readable dates are rewritten by the data date rule (formatDataDate with
// `systemPattern`), unreadable ones kept as they were; spare fields become 0 and blank.
// Replaced by temp + rename. Any number of entries.
void sortLedger(const std::filesystem::path& folder, LedgerSortKey key, DateOrder order,
                std::string_view systemPattern, const LedgerProgress& progress = {},
                const Notice& tell = {});

// --- Export --------------------------------------------------------------------------

// Session::ExportKind of the ledger, and the export file's default name.
inline constexpr const char* kLedgerExportKind = "HistoryDat";
inline constexpr const char* kLedgerExportFile = "History.csv";
// The entries the viewer lists under `filter`, as CSV: a header row, then date, property,
// tenant, description, charged, tax, received, reference; every value quoted, quotes
// doubled, UTF-8, CR LF. Returns the number of entries written.
std::int32_t exportLedgerCsv(const std::filesystem::path& folder, const LedgerFilter& filter,
                             DateOrder order, const std::filesystem::path& out);

}  // namespace rw
