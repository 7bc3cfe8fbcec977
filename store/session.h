#pragma once
// The run-wide session: one object, made by the program at start and handed to every
// screen and operation that needs it. Booleans are -1/0 and "yes"/"no" flags are text,
// as in the files.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace rw {

struct RegisterIndex;

struct Session {
    // The data folder: the current folder when the program starts.
    std::filesystem::path folder;

    std::int32_t PropertyRecLen = 1144;
    std::int32_t TenantRecLen = 995;
    std::int32_t HistoryRecLen = 170;
    std::int32_t PurchaserRecLen = 362;

    std::int32_t PropertyCount = 0;
    std::int32_t TenantCount = 0;
    std::int32_t HistoryCount = 0;
    std::int32_t ReminderCount = 0;
    std::int32_t DescriptionCount = 0;

    std::int32_t CurrentPropertyNo = 1;
    std::int32_t CurrentTenantNo = 1;
    std::int32_t SelectedRecNo = 0;
    std::string LedgerPropertyFilter = "All";

    std::string DateFormat;          // "aus" or "usa", trimmed copy of the settings
    std::string PostToLedger = "no";   // "yes": entries go to the ledger now
    std::string PrintReceipts = "no";  // "yes": print a receipt for every receipt
    std::int16_t PasswordOn = 0;
    std::int16_t AdminPasswordGiven = 0;
    std::int16_t Level2PasswordGiven = 0;
    std::string PasswordJustSet = "No";
    std::int16_t FirstRunConfigure = 0;
    std::string FirstRunMessage = "no";
    std::string PeriodCommencing;
    std::int32_t StartTab = 0;
    std::string TenantSortBy = "code";
    std::string ExportKind;

    // The folder backups go to in this run (chosen on the backup screen).
    std::string BackupFolderInUse;

    // The reminder list changed; the main window refreshes its list.
    bool RemindersChanged = false;
    // The setup wizard is running.
    bool WizardActive = false;
    // A tenant code typed on the main window that the tenant screen is to add.
    bool AddTenantPending = false;
    std::string PendingTenantCode;

    // The in-memory indexes of Property.dat and Tenant.dat (store/register_index.h), made
    // on first use and shared by every screen of the run; each is checked against its file
    // before use.
    mutable std::shared_ptr<RegisterIndex> registerIndex;
};

}  // namespace rw
