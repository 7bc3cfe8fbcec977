#pragma once
// The run-wide session: one object, made by the program at start and handed to every
// screen and operation that needs it. It holds typed values; the settings file's words
// ("yes"/"no", -1/0, "aus"/"usa") are translated by the functions below where the session
// is loaded from or saved to the settings record, and nowhere else.

#include "store/dates.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace rw {

struct RegisterIndex;

// The order the tenant screen last sorted Tenant.dat by.
enum class TenantSortKey { Code, Name };

struct Session {
    // The data folder: the current folder when the program starts.
    std::filesystem::path folder;

    std::int32_t PropertyCount = 0;
    std::int32_t TenantCount = 0;
    std::int32_t HistoryCount = 0;
    std::int32_t DescriptionCount = 0;

    std::int32_t CurrentPropertyNo = 1;
    std::int32_t CurrentTenantNo = 1;
    // The record handed from one screen to the next; the toolbar sets it to the shown
    // property before it opens a screen.
    std::int32_t SelectedRecNo = 0;

    // The settings' DateFormat; before it is read (blank) dates are month first.
    DateOrder DateFormat = DateOrder::MonthFirst;
    bool PostToLedger = false;   // entries go to the ledger now
    bool PrintReceipts = false;  // print a receipt for every receipt
    bool PasswordOn = false;
    bool AdminPasswordGiven = false;
    bool Level2PasswordGiven = false;
    // The password was switched on in this run: the program ends on leaving the
    // configuration screen so that it takes effect.
    bool PasswordJustSet = false;
    // This is the first run: the configuration screen opens at start, with its note.
    bool FirstRunConfigure = false;
    bool FirstRunMessage = false;
    std::string PeriodCommencing;
    std::int32_t StartTab = 0;
    TenantSortKey TenantSortBy = TenantSortKey::Code;
    std::string ExportKind;

    // A tenant code typed on the main window that the tenant screen is to add.
    bool AddTenantPending = false;
    std::string PendingTenantCode;

    // The in-memory indexes of Property.dat and Tenant.dat (store/register_index.h), made
    // on first use and shared by every screen of the run; each is checked against its file
    // before use.
    mutable std::shared_ptr<RegisterIndex> registerIndex;
};

// The settings record's words for the session's values.
// A "yes"/"no" field: set when the trimmed text is "yes".
bool settingsYes(std::string_view stored);
std::string settingsYesText(bool on);  // "yes" / "no"
// A -1/0 field: set when not 0.
bool settingsFlag(std::int16_t stored);
std::int16_t settingsFlagValue(bool on);  // -1 / 0
// DateFormat: "aus" (after trimming) is day first; anything else month first.
DateOrder settingsDateOrder(std::string_view stored);
std::string settingsDateFormatText(DateOrder order);  // "aus" / "usa"

}  // namespace rw
