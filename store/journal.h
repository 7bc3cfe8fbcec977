#pragma once
// All-or-nothing operations. Before an operation that changes more than one record writes
// anything, it records in "Rentwick.journal" what it will change: the length of each file it
// appends to, a copy of each file it rewrites in place, and a second name of each file it
// replaces whole. The journal is synced before the first change and removed when the
// operation has finished; a failed write undoes the operation at once, and a start that
// finds a journal (the program was killed, the machine stopped) undoes it then.
//
// The journal is a versioned text header, the saved files and a checksum line at the end:
// a journal cut short while it was being written fails the checksum and means nothing was
// changed yet, so it is simply removed. Errors throw StoreError.

#include <filesystem>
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
    std::string name;  // canonical name; an existing file of another spelling is used
    JournalSave save = JournalSave::Length;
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
    // Undoes the operation now (a write failed); the journal is gone afterwards.
    void rollback();

private:
    std::filesystem::path m_folder;
    bool m_open = true;
};

// At start, with the folder lock held: undoes the operation a journal records and returns
// the message for the user; a journal cut short is removed (nothing had been changed), as
// are saved files without a journal. Nothing when there was nothing to undo. Throws
// StoreError when the operation cannot be undone (the journal then stays for another try).
std::optional<std::string> recoverInterruptedOperation(const std::filesystem::path& folder);

}  // namespace rw
