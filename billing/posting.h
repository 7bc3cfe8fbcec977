#pragma once
// Posting a computed bill to the ledger (History.dat) and the clean-up that follows: the
// charge entries, the late fee and the bill marker the next bill splits its balance at.
// Errors: StoreError from the store passes up (an append that fails ends the posting).

#include "billing/bill.h"
#include "billing/bill_calc.h"
#include "ledger/ledger.h"
#include "store/dates.h"
#include "store/journal.h"
#include "store/partial_tail.h"
#include "store/record_stream.h"
#include "store/records.h"
#include "store/session.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace rw {

// The entries of one bill, in order: one per charge line whose amount is not between
// -0.005 and 0.005 (dated with the bill date), the late fee when line 7 has a net amount
// (dated today as "dd/mm/yyyy" or "mm/dd/yyyy" by dateOrder), then the marker.
// `property` is the record the bill was computed from.
std::vector<HistoryRecord> billEntries(const Bill& bill, const PropertyRecord& property,
                                       DateOrder dateOrder, const Date& today);

// SaveHistoryRecord: appends billEntries to History.dat unless session.PostToLedger is
// off or the property has no tenant code. Returns how many entries were
// appended (0 when nothing was posted); `index`, when given, sees each of them. The
// entries go in one write, through `ledger` when given (a run's handle, opened here at
// its first use) or through a handle of their own.
std::int32_t saveHistoryRecord(const Session& session, const Bill& bill,
                               const PropertyRecord& property, const Date& today,
                               LedgerIndex* index = nullptr,
                               std::optional<RecordWriter>* ledger = nullptr);

// The entries saveHistoryRecord would append for the bill, given to `index` with nothing
// written and returned encoded: a run that prints every bill before it posts one works each
// bill out from the figures the bills before it will leave.
std::vector<std::string> foreseePosting(const Session& session, const ComputedBill& computed,
                                        const Date& today, LedgerIndex& index);

// What a posting of `bills` bills changes: History.dat is appended to (at most each bill's
// entries; exactly `entries`, encoded, when they are known before the first write),
// Property.dat records are rewritten without their one-time items.
std::vector<JournalFile> postingJournalFiles(
    std::int32_t bills, const std::optional<std::vector<std::string>>& entries = std::nullopt);

// The files a run keeps open for all its bills, each opened at its first use.
struct PostingHandles {
    std::optional<RecordWriter> ledger;      // History.dat
    std::optional<RecordWriter> properties;  // Property.dat
};

// Posting and clean-up of one property: saveHistoryRecord, then, when it wrote entries,
// removeOneTimeCharges and removeOneTimeMessage on record propertyNo (the property just
// billed, whatever the main window shows). Returns the entries appended. Without
// `handles` (one bill, the billing screen's Update Ledger) it is all-or-nothing on its own
// journal; a run's journal covers the bills posted through its handles. With `handles`
// (a run's), the clean-up starts from the bytes the bill was computed from, which in a run
// are the record as it stands, and the entries and the record go through the handles.
// Without `handles`, a part of an entry at the end of History.dat is first kept in a file of
// its own (keepPartialTail) and `tell` names it; a run does that once for all its bills.
std::int32_t postAndCleanUp(const Session& session, const ComputedBill& computed,
                            std::int32_t propertyNo, const Date& today,
                            LedgerIndex* index = nullptr, PostingHandles* handles = nullptr,
                            const Notice& tell = {});

}  // namespace rw
