#pragma once
// The ways into backup from the main window's File menu: Backup, Restore and Export.

#include "ledger/ledger_book.h"
#include "screens/screen_context.h"

namespace rw {

// File > Backup: the backup screen, modeless; a second choice brings the open one to the
// front. Its "Back Up and Exit" ends the program.
void startBackup(ScreenContext& context);
// File > Restore: the restore screen, modal. Its Exit also closes an open backup screen;
// after a restore the program opens the data folder again.
void startRestore(ScreenContext& context);
// File > Export: the export screen, modeless.
void startExport(ScreenContext& context);
// The ledger's File > Export: the export screen, modal, with the ledger chosen and the
// entries the ledger lists under `filter`.
void startLedgerExport(ScreenContext& context, const LedgerFilter& filter);

}  // namespace rw
