/*
 * Turns a computed bill into ledger history entries, appends them and then strips the property's
 * one-time charges. billEntries builds the entries, and saveHistoryRecord encodes and appends
 * them, mirroring them in the LedgerIndex. foreseePosting predicts the entries in advance, and
 * postingJournalFiles describes what a journal protects. postAndCleanUp posts one bill, either
 * under its own journal or through shared batch handles.
 */
#include "billing/posting.h"

#include "store/data_files.h"
#include "store/numbers.h"
#include "store/record_file.h"
#include "store/text.h"

#include <algorithm>
#include <cmath>

namespace rw {
namespace {

// Charge slots 1 to 3 are multiplied by the bill's period count; slots 4 to 6 are posted once, as
// entered.
constexpr int kPermanentLines = 3;
constexpr int kChargeLineCount = 6;
constexpr std::size_t kLateFeeLine = 7;
constexpr std::size_t kDescriptionWidth = 30;

// A shown tax figure as posted: Int((t + 0.006) x 100) / 100; the 0.006 keeps a cent
// that floating point holds just below itself.
std::int64_t postedTaxCents(const BillAmount& shownTax)
{
    // For example, a tax held as 0.0999999 gives Int(10.59999) = 10 cents rather than 9.
    return intFloor((shownTax.cents.toDouble() + 0.006) * 100.0);
}

HistoryRecord entry(const Bill& bill, std::string date, std::string description,
                    std::int64_t chargedCents, std::int64_t taxCents)
{
    HistoryRecord e;
    e.PropertyCode = bill.PropertyCode;
    e.TenantCode = bill.TenantCode;
    e.EntryDate = std::move(date);
    e.Description = std::move(description);
    e.Charged = singleFromCents(chargedCents);
    e.TaxCharged = singleFromCents(taxCents);
    return e;
}

}  // namespace

std::vector<HistoryRecord> billEntries(const Bill& bill, const PropertyRecord& property,
                                       DateOrder dateOrder, const Date& today)
{
    std::vector<HistoryRecord> out;
    for (int k = 1; k <= kChargeLineCount; ++k) {
        const auto slot = static_cast<std::size_t>(k);
        const float amount = property.ChargeAmount[slot];
        // A slot under half a cent either way posts no entry.
        if (std::fabs(static_cast<double>(amount)) < 0.005)
            continue;
        const float billed =
            k <= kPermanentLines ? amount * static_cast<float>(bill.PeriodCount) : amount;
        out.push_back(entry(bill, bill.BillDate,
                            leftCut(property.ChargeDesc[slot], kDescriptionWidth), toCents(billed),
                            postedTaxCents(bill.Lines[slot].Tax)));
    }
    const BillLine& late = bill.Lines[kLateFeeLine];
    // The late fee posts only when its net is non-zero, and it is dated today in the session's
    // date order rather than on the bill date.
    if (late.Net.cents != Cents()) {
        out.push_back(entry(bill, formatDateFixed(today, dateOrder), late.Description,
                            late.Net.cents.readBack().value(), postedTaxCents(late.Tax)));
    }
    // The zero-amount marker always comes last.
    out.push_back(entry(bill, bill.BillDate, std::string(kBillProcessed), 0, 0));
    return out;
}

namespace {

// The entries a posting of the bill appends: none when posting is off or nobody is billed.
std::vector<HistoryRecord> entriesToPost(const Session& session, const Bill& bill,
                                         const PropertyRecord& property, const Date& today)
{
    // With no tenant or with posting off there are no entries, so saveHistoryRecord returns 0 and
    // postAndCleanUp skips the cleanup.
    if (trim(property.TenantCode).empty() || !session.PostToLedger)
        return {};
    return billEntries(bill, property, session.DateFormat, today);
}

}  // namespace

std::int32_t saveHistoryRecord(const Session& session, const Bill& bill,
                               const PropertyRecord& property, const Date& today,
                               LedgerIndex* index, std::optional<RecordWriter>* ledger)
{
    const auto entries = entriesToPost(session, bill, property, today);
    if (entries.empty())
        return 0;
    std::vector<std::string> bytes;
    bytes.reserve(entries.size());
    for (const auto& e : entries)
        bytes.push_back(e.encode());
    std::optional<RecordWriter> own;
    // The caller's writer is used when one is given and is opened on first use so later bills
    // reuse it; otherwise a local writer lasts for this call only.
    std::optional<RecordWriter>& handle = ledger ? *ledger : own;
    if (!handle)
        handle.emplace(session.folder, files::kHistory, HistoryRecord::kLength);
    handle->append(bytes);
    // The index is updated only after the append has returned, so an append that throws leaves the
    // index untouched.
    if (index) {
        for (const auto& e : entries)
            index->append(e);
    }
    return static_cast<std::int32_t>(entries.size());
}

std::vector<std::string> foreseePosting(const Session& session, const ComputedBill& computed,
                                        const Date& today, LedgerIndex& index)
{
    std::vector<std::string> encoded;
    // The foreseen entries also go into the index, so the caller's index looks as it will after
    // the posting.
    if (!computed.property)
        return encoded;
    for (const auto& e : entriesToPost(session, computed.bill, *computed.property, today)) {
        index.append(e);
        encoded.push_back(e.encode());
    }
    return encoded;
}

std::vector<JournalFile> postingJournalFiles(std::int32_t bills,
                                             const std::optional<std::vector<std::string>>& entries)
{
    // A bill posts its charges, a late fee and the marker.
    const auto perBill = static_cast<std::uint64_t>(kChargeLineCount + 2) * HistoryRecord::kLength;
    // The ledger allowance assumes the worst case, so 10 bills allow 80 records; a negative count
    // counts as zero.
    JournalFile ledger(files::kHistory, JournalSave::Length, HistoryRecord::kLength,
                       static_cast<std::uint64_t>(std::max(bills, 0)) * perBill);
    if (entries) {
        ledger.appends = RecordWriter::appendedBytes(*entries, HistoryRecord::kLength);
        ledger.mostAppended = ledger.appends->size();
    }
    JournalFile properties{files::kProperty, JournalSave::Copy};
    // This gives the property file's expected content after posting. Each whole record that has
    // one-time items loses them, while other records and any trailing partial record stay byte for
    // byte.
    properties.after = [](const std::string& before) {
        std::string after = before;
        for (std::size_t at = 0; at + PropertyRecord::kLength <= after.size();
             at += PropertyRecord::kLength) {
            if (const auto bytes = withoutOneTimeItems(
                    std::string_view(before).substr(at, PropertyRecord::kLength)))
                after.replace(at, PropertyRecord::kLength, *bytes);
        }
        return after;
    };
    return {ledger, properties};
}

std::int32_t postAndCleanUp(const Session& session, const ComputedBill& computed,
                            std::int32_t propertyNo, const Date& today, LedgerIndex* index,
                            PostingHandles* handles, const Notice& tell)
{
    if (!computed.property)
        return 0;
    // This is the single-bill path: the ledger append and the property change share one journal,
    // so they commit or roll back together.
    if (!handles && session.PostToLedger && !trim(computed.property->TenantCode).empty()) {
        // The appended entries start where a part of one too short to count may lie.
        keepPartialTail(session.folder, files::kHistory, HistoryRecord::kLength, tell);
        Journal journal(session.folder, JournalKind::UpdateLedger, postingJournalFiles(1));
        std::optional<LedgerIndex> before;
        // The index copy lets a failure restore the index to match the rolled-back ledger.
        if (index)
            before = *index;
        try {
            const std::int32_t appended =
                saveHistoryRecord(session, computed.bill, *computed.property, today, index);
            if (appended > 0)
                removeOneTimeItems(session.folder, propertyNo);
            journal.commit();
            return appended;
        } catch (...) {
            if (before)
                *index = std::move(*before);  // the entries are no longer there
            // Undone now; should the disk be too full for that, its words are the ones to show.
            journal.rollback();
            throw;
        }
    }
    const std::int32_t appended =
        saveHistoryRecord(session, computed.bill, *computed.property, today, index,
                          handles ? &handles->ledger : nullptr);
    if (appended == 0)
        return 0;
    // Batched calls write the cleaned record through the shared property writer, opening it on
    // first use, and do so only when withoutOneTimeItems returned bytes.
    if (!handles) {
        removeOneTimeItems(session.folder, propertyNo);
    } else if (const auto bytes = withoutOneTimeItems(*computed.property)) {
        if (!handles->properties)
            handles->properties.emplace(session.folder, files::kProperty, PropertyRecord::kLength);
        handles->properties->write(propertyNo, *bytes);
    }
    return appended;
}

}  // namespace rw
