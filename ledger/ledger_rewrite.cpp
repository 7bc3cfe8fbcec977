// The ledger's single-entry edits and its whole-file rewrites (delete, archive, sort). Every
// rewrite builds the new file whole in memory and puts it in place by temp + rename.

#include "ledger/ledger_book.h"
#include "ledger/ledger_pass.h"

#include "store/atomic_file.h"
#include "store/codec.h"
#include "store/data_files.h"
#include "store/file_names.h"
#include "store/journal.h"
#include "store/record_file.h"
#include "store/record_stream.h"
#include "store/store_error.h"
#include "store/text.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>

namespace rw {

namespace {

std::filesystem::path historyPath(const std::filesystem::path& folder)
{
    return resolveFile(folder, files::kHistory);
}

std::vector<HistoryRecord> readAllEntries(const std::filesystem::path& file)
{
    std::vector<HistoryRecord> entries;
    RecordStream stream(file, HistoryRecord::kLength);
    entries.reserve(static_cast<std::size_t>(stream.count()));
    while (const auto bytes = stream.next())
        entries.push_back(HistoryRecord::decode(*bytes));
    return entries;
}

// A copied entry carries the eight fields that mean something; the spare ones are 0 and
// blank in the copy.
HistoryRecord carriedCopy(const HistoryRecord& e)
{
    HistoryRecord copy;
    copy.PropertyCode = e.PropertyCode;
    copy.TenantCode = e.TenantCode;
    copy.EntryDate = e.EntryDate;
    copy.Description = e.Description;
    copy.Charged = e.Charged;
    copy.TaxCharged = e.TaxCharged;
    copy.Received = e.Received;
    copy.Reference = e.Reference;
    return copy;
}

void appendEncoded(std::string& bytes, const HistoryRecord& e) { bytes += e.encode(); }

std::string outOfRange(std::int32_t n, std::int32_t count)
{
    return "Ledger entry " + std::to_string(n) + " does not exist: the ledger holds " +
           std::to_string(count) + (count == 1 ? " entry." : " entries.");
}

}  // namespace

// --- Single entries --------------------------------------------------------------------

HistoryRecord readLedgerEntry(const std::filesystem::path& folder, std::int32_t n)
{
    const RecordFile file(folder, files::kHistory, HistoryRecord::kLength);
    const auto raw = file.readRaw(n);
    if (!raw)
        throw StoreError(outOfRange(n, file.count()));
    return HistoryRecord::decode(*raw);
}

void writeLedgerEntry(const std::filesystem::path& folder, std::int32_t n,
                      const HistoryRecord& entry, const Notice& tell)
{
    const std::int32_t count = RecordFile(folder, files::kHistory, HistoryRecord::kLength).count();
    if (n < 1 || n > count + 1)
        throw StoreError(outOfRange(n, count));
    if (n == count + 1)
        keepPartialTail(folder, files::kHistory, HistoryRecord::kLength, tell);
    RecordWriter writer(folder, files::kHistory, HistoryRecord::kLength);
    if (n == count + 1)
        writer.append({entry.encode()});
    else
        writer.write(n, entry.encode());
}

std::int32_t deleteLedgerEntry(const std::filesystem::path& folder, std::int32_t n,
                               const Notice& tell)
{
    const std::filesystem::path history = historyPath(folder);
    const std::vector<HistoryRecord> entries = readAllEntries(history);
    const auto count = static_cast<std::int32_t>(entries.size());
    if (n < 1 || n > count)
        throw StoreError(outOfRange(n, count));
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(count - 1) * HistoryRecord::kLength);
    for (std::int32_t i = 1; i <= count; ++i) {
        if (i != n)
            appendEncoded(bytes, carriedCopy(entries[static_cast<std::size_t>(i - 1)]));
    }
    keepPartialTail(folder, files::kHistory, HistoryRecord::kLength, tell);
    // The copy stays on disk as it always has; History.dat itself is replaced whole.
    removeFile(folder, files::kTmpHistory);
    replaceFileAtomically(folder / files::kTmpHistory, bytes);
    replaceFileAtomically(history, bytes);
    return count - 1;
}

// --- Sort ------------------------------------------------------------------------------

std::vector<std::int32_t> ledgerSortOrder(std::span<const HistoryRecord> entries, LedgerSortKey key,
                                          DateOrder order)
{
    std::vector<std::int32_t> numbers(entries.size());
    std::iota(numbers.begin(), numbers.end(), 1);
    const auto at = [&](std::int32_t number) -> const HistoryRecord& {
        return entries[static_cast<std::size_t>(number - 1)];
    };
    if (key == LedgerSortKey::Date) {
        // Text that is not a date sorts before every date; among itself it keeps its order.
        std::vector<std::optional<double>> keys(entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i)
            keys[i] = entryDateKey(entries[i].EntryDate, order);
        std::stable_sort(numbers.begin(), numbers.end(), [&](std::int32_t a, std::int32_t b) {
            const auto& ka = keys[static_cast<std::size_t>(a - 1)];
            const auto& kb = keys[static_cast<std::size_t>(b - 1)];
            if (!kb)
                return false;
            return !ka || *ka < *kb;
        });
        return numbers;
    }
    // Text keys compare by character code: the bytes of UTF-8 order as the code points do.
    std::vector<std::string> keys(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        keys[i] =
            trim(key == LedgerSortKey::Property ? at(static_cast<std::int32_t>(i + 1)).PropertyCode
                                                : at(static_cast<std::int32_t>(i + 1)).TenantCode);
    std::stable_sort(numbers.begin(), numbers.end(), [&](std::int32_t a, std::int32_t b) {
        return keys[static_cast<std::size_t>(a - 1)] < keys[static_cast<std::size_t>(b - 1)];
    });
    return numbers;
}

void sortLedger(const std::filesystem::path& folder, LedgerSortKey key, DateOrder order,
                std::string_view systemPattern, const LedgerProgress& progress, const Notice& tell)
{
    const std::filesystem::path history = historyPath(folder);
    const std::vector<HistoryRecord> entries = readAllEntries(history);
    const auto count = static_cast<std::int32_t>(entries.size());
    const std::vector<std::int32_t> sorted = ledgerSortOrder(entries, key, order);
    std::string bytes;
    bytes.reserve(entries.size() * HistoryRecord::kLength);
    std::int32_t done = 0;
    for (const std::int32_t number : sorted) {
        const HistoryRecord& e = entries[static_cast<std::size_t>(number - 1)];
        HistoryRecord out = carriedCopy(e);
        out.PropertyCode = trim(e.PropertyCode);
        out.TenantCode = trim(e.TenantCode);
        // A date is written again by the data date rule; a text that is not one stays.
        if (const auto date = parseDate(e.EntryDate, order))
            out.EntryDate = formatDataDate(*date, order, systemPattern);
        // The sorted entries hold their amounts as the list shows them, and no "0" reference.
        out.Charged = Cents::rounded(e.Charged).toSingle();
        out.TaxCharged = Cents::rounded(e.TaxCharged).toSingle();
        out.Received = Cents::rounded(e.Received).toSingle();
        if (trim(e.Reference) == "0")
            out.Reference = "";
        appendEncoded(bytes, out);
        ++done;
        if (progress && (done % kLedgerProgressStep == 0 || done == count))
            progress(done, count);
    }
    keepPartialTail(folder, files::kHistory, HistoryRecord::kLength, tell);
    replaceFileAtomically(history, bytes);
}

// --- Archive ---------------------------------------------------------------------------

namespace {

std::vector<std::string> propertyCodesInOrder(const std::filesystem::path& folder)
{
    std::vector<std::string> codes;
    RecordStream stream(resolveFile(folder, files::kProperty), PropertyRecord::kLength);
    while (const auto bytes = stream.next()) {
        codes.push_back(trim(getText(*bytes, PropertyRecord::kPropertyCode.offset,
                                     PropertyRecord::kPropertyCode.width)));
    }
    return codes;
}

// The balance of one code over the archived range, and its last archived entry.
struct Carried {
    double sum = 0;
    std::int32_t last = 0;  // entry number of the code's last entry in the range
};

}  // namespace

ArchiveResult archiveLedger(const std::filesystem::path& folder, std::int32_t through,
                            const std::function<void(const std::string& step)>& step,
                            const LedgerProgress& progress, const Notice& tell)
{
    const std::filesystem::path history = historyPath(folder);
    const std::vector<HistoryRecord> entries = readAllEntries(history);
    const auto count = static_cast<std::int32_t>(entries.size());
    if (through < 1 || through > count) {
        throw StoreError("Cannot archive through entry " + std::to_string(through) +
                         ": the ledger holds " + std::to_string(count) +
                         (count == 1 ? " entry." : " entries."));
    }
    const auto entryAt = [&](std::int32_t n) -> const HistoryRecord& {
        return entries[static_cast<std::size_t>(n - 1)];
    };
    const auto report = [&](const std::string& text) {
        if (step)
            step(text);
    };
    const auto advance = [&](std::int32_t done) {
        if (progress && (done % kLedgerProgressStep == 0 || done == count))
            progress(done, count);
    };
    ArchiveResult result;

    // The archive: its old whole records, then the copies of the range without the earlier
    // balances brought forward.
    const std::filesystem::path archivePath = resolveFile(folder, files::kHistoryOld);
    std::string archive = readWholeFile(archivePath);
    archive.resize(static_cast<std::size_t>(recordCount(archive.size(), HistoryRecord::kLength)) *
                       HistoryRecord::kLength,
                   '\0');
    for (std::int32_t r = 1; r <= through; ++r) {
        const HistoryRecord& e = entryAt(r);
        if (trim(e.Description) != kPrevBalanceBFwd) {
            appendEncoded(archive, carriedCopy(e));
            ++result.archived;
        }
        advance(r);
    }

    // The balance of every code over the range, in one pass: codes of properties first in
    // Property.dat order, then codes on no property in order of first appearance.
    std::unordered_map<std::string, Carried> carried;
    std::vector<std::string> appearance;
    for (std::int32_t r = 1; r <= through; ++r) {
        const HistoryRecord& e = entryAt(r);
        std::string code = trim(e.PropertyCode);
        auto [it, added] = carried.try_emplace(code);
        if (added)
            appearance.push_back(std::move(code));
        it->second.sum += static_cast<double>(e.Charged) + static_cast<double>(e.TaxCharged) -
                          static_cast<double>(e.Received);
        it->second.last = r;
    }
    std::vector<std::string> order;
    std::unordered_map<std::string, bool> placed;
    for (auto& code : propertyCodesInOrder(folder)) {
        if (placed.try_emplace(code, true).second)
            order.push_back(std::move(code));
    }
    for (const auto& code : appearance) {
        if (placed.try_emplace(code, true).second)
            order.push_back(code);
    }

    std::string ledger;
    for (const auto& code : order) {
        report("Calculating Balance B/Fwd. for " + code);
        const auto it = carried.find(code);
        // The balance is written in whole cents: a sum that rounds to none carries nothing.
        if (it == carried.end() || Cents::rounded(it->second.sum).value() == 0)
            continue;
        const HistoryRecord& last = entryAt(it->second.last);
        HistoryRecord balance;
        balance.PropertyCode = last.PropertyCode;
        balance.TenantCode = last.TenantCode;
        balance.EntryDate = last.EntryDate;
        balance.Description = std::string(kPrevBalanceBFwd);
        balance.Charged = Cents::rounded(it->second.sum).toSingle();
        appendEncoded(ledger, balance);
        ++result.broughtForward;
    }
    report("Processing Archive File.");
    for (std::int32_t r = through + 1; r <= count; ++r) {
        appendEncoded(ledger, carriedCopy(entryAt(r)));
        advance(r);
    }
    result.newCount = static_cast<std::int32_t>(ledger.size() / HistoryRecord::kLength);

    // Both files are written whole from their counted entries: a part of one at either end is
    // kept first.
    keepPartialTail(folder, files::kHistoryOld, HistoryRecord::kLength, tell);
    keepPartialTail(folder, files::kHistory, HistoryRecord::kLength, tell);
    // Both files change or neither: a stop between the two is undone from the journal.
    JournalFile oldEntries(files::kHistoryOld, JournalSave::Keep);
    oldEntries.replacement = archive;
    JournalFile current(files::kHistory, JournalSave::Keep);
    current.replacement = ledger;
    Journal journal(folder, JournalKind::Archive, {oldEntries, current});
    replaceFileAtomically(archivePath, archive);
    replaceFileAtomically(history, ledger);
    journal.commit();
    return result;
}

}  // namespace rw
