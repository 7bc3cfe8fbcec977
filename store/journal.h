#pragma once
// All-or-nothing operations. Before an operation that changes more than one record writes
// anything, it records in "Rentwick.journal" what it will change: the length of each file it
// appends to, a copy of each file it rewrites in place, and a second name of each file it
// replaces whole. The journal is synced before the first change and removed when the
// operation has finished; a failed write undoes the operation at once, and a start that
// finds a journal (the program was killed, the machine stopped) undoes it then.
//
// The journal is written under a temporary name, synced and only then renamed to
// "Rentwick.journal": a file of that name is always whole, and each saved file in it carries
// its length and checksum, the whole a checksum line at the end. One that does not check out
// was damaged afterwards: it is kept and the folder refused (JournalRefusal), never half
// applied. A temporary journal alone means nothing was changed and is removed.
//
// The journal also keeps what the operation will find, so that files changed since (by hand,
// by a restored copy) are refused rather than undone over: an appended file's length and its
// last bytes, a rewritten file's bytes and the ones the operation may change, the second
// name of a replaced file. Errors throw StoreError.

#include "store/store_error.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace rw {

enum class JournalKind {
    BillingRun = 1,     // print-all with posting, post-only
    UpdateLedger = 2,   // the billing screen's Update Ledger of one bill
    Receipt = 3,        // a receipt (with its late fee)
    ReceiptImport = 4,  // the receipts of a CSV file
    Archive = 5,        // ledger entries moved to history.old
    LateFeeApply = 6,   // the status report's Apply
    Restore = 7,        // the data files replaced by a backup's
};

// How a file's state before the operation is kept.
enum class JournalSave {
    Length,  // appended to: undone by cutting it back to its length
    Copy,    // records rewritten in place: its bytes are copied into the journal
    Keep,    // replaced whole by a rename: a second name keeps the old file
};

struct JournalFile {
    using After = std::function<std::string(const std::string&)>;
    JournalFile(std::string name_, JournalSave save_) : name(std::move(name_)), save(save_) {}
    JournalFile(std::string name_, JournalSave save_, std::uint64_t record_,
                std::optional<std::uint64_t> mostAppended_, After after_ = {})
        : name(std::move(name_)),
          save(save_),
          record(record_),
          mostAppended(mostAppended_),
          after(std::move(after_))
    {
    }

    std::string name;  // canonical name; an existing file of another spelling is used
    JournalSave save = JournalSave::Length;
    // Length: the size of its records, when it is appended to in whole records; an append
    // then starts at the last whole record and may overwrite a short partial one.
    std::uint64_t record = 0;
    // Length: at most this many bytes appended after the last whole record.
    std::optional<std::uint64_t> mostAppended;
    // Length: the very bytes the operation appends, when it knows them before its first
    // write; the undo then refuses added bytes that are not a beginning of them (an entry
    // added by other means after an interruption).
    std::optional<std::string> appends;
    // Keep: the bytes the operation puts in the file's place, when it knows them before its
    // first write; the undo then refuses a file in place that is neither the old one nor
    // these bytes (changed by other means after an interruption).
    std::optional<std::string> replacement;
    // Copy: the file as the operation may leave it, from its bytes before; nothing when any
    // byte may change.
    After after;
};

// For JournalFile::after: record `n` (1-based, records of `recLen` bytes) rewritten as `bytes`.
std::function<std::string(const std::string&)> recordRewritten(std::int32_t n, std::size_t recLen,
                                                               std::string bytes);

// A journal that cannot be applied: damaged, stale, or an undo the full disk stopped. The
// text is for the user as it stands; the journal stays and the folder stays closed.
class JournalRefusal : public StoreError {
public:
    using StoreError::StoreError;
};

// What a start tells the user after undoing an interrupted operation of this kind.
std::string undoneMessage(JournalKind kind);

class Journal {
public:
    // Records the files and syncs the journal. Throws StoreError when it cannot (nothing has
    // been changed then, and no journal is left).
    Journal(std::filesystem::path folder, JournalKind kind, const std::vector<JournalFile>& files);
    // Not committed: undoes the operation now. Should that fail, the journal stays and the
    // next start undoes it.
    ~Journal();
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    // The operation is whole: syncs the files it changed and removes the journal.
    void commit();
    // Undoes the operation now (a write failed); the journal is gone afterwards. Tried once:
    // should it fail (JournalRefusal with the user's words for a full disk), the journal stays
    // for the next start.
    void rollback();

private:
    std::filesystem::path m_folder;
    std::vector<std::string> m_names;  // the files it saved, as spelled in the folder
    bool m_open = true;
};

// What the user is told when the undo of an operation of this kind needs room the disk has
// not got.
std::string diskFullMessage(JournalKind kind);

// At start, with the folder lock held: undoes the operation a journal records and returns
// the message for the user; a temporary journal is removed (nothing had been changed), as
// are saved files without a journal. Nothing when there was nothing to undo. Throws
// JournalRefusal when the journal is damaged or the files changed since, StoreError when the
// operation cannot be undone now; the journal then stays.
std::optional<std::string> recoverInterruptedOperation(const std::filesystem::path& folder);

// With the folder lock held: moves the journal and its saved files, untouched, into a new
// folder "Rentwick.journal.discarded-<stamp>" beside the data and returns it; the data stay
// as they are. Nothing when there is no journal.
std::optional<std::filesystem::path> discardJournal(const std::filesystem::path& folder,
                                                    const std::string& stamp);

}  // namespace rw
