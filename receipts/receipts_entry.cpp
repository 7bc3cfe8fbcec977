/*
 * Opens the receipt screen from the main window. It first counts the records in Property.dat and
 * shows a notice without opening the screen when there are none. A StoreError raised while
 * counting or while the screen runs is shown as a critical message instead of propagating.
 */
#include "receipts/receipts_entry.h"

#include "platform/prompter.h"
#include "receipts/receipt.h"
#include "receipts/receipts_frm.h"
#include "store/data_files.h"
#include "store/record_file.h"
#include "store/session.h"
#include "store/store_error.h"

namespace rw {

void startReceipts(ScreenContext& context)
{
    try {
        const RecordFile properties(context.session.folder, files::kProperty,
                                    PropertyRecord::kLength);
        // Counts records, not codes, so a file whose properties all have blank codes still opens
        // the screen.
        if (properties.count() == 0) {
            context.prompter.tell(std::string(kNoReceiptProperties));
            return;
        }
        ReceiptsFrm screen(context.session, context.prompter, context.clock, context.printers,
                           context.parent);
        screen.exec();
    } catch (const StoreError& e) {
        context.prompter.tell(e.what(), Icon::Critical);
    }
}

}  // namespace rw
