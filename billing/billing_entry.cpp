/*
 * Starts the billing work of the main window. startBilling lets the user choose a process and a
 * period, then runChoice either opens the billing screen for one bill at a time or runs a batch
 * that prints and/or posts every bill under a progress window. Before any posting, the ledger
 * index is read once to ask whether the month already has posted bills, and the same index is
 * handed to the batch. The message entries open their editors.
 */
#include "billing/billing_entry.h"

#include "billing/billing_screen.h"
#include "billing/global_message_dialog.h"
#include "billing/processing_bills_window.h"
#include "billing/property_message_dialog.h"
#include "billing/select_process_dialog.h"
#include "ledger/ledger.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "screens/updating_ledger_note.h"
#include "store/session.h"
#include "store/settings.h"
#include "store/store_error.h"

#include <optional>

namespace rw {

namespace {

// Before posting a second time in the bills' month the user confirms; No stops the run.
// The ledger read for the question is the one the run goes on with.
bool confirmPostingAgain(const ScreenContext& c, const Date& billDay,
                         std::optional<LedgerIndex>& ledger)
{
    // The index is filled even when the answer is No, and the caller passes it to the batch when
    // the run goes ahead.
    ledger = LedgerIndex::read(c.session.folder);
    // No bill marked in the bills' month needs no question; otherwise the default answer is No.
    if (!ledger->billMarkedInMonthOf(billDay, c.session.DateFormat))
        return true;
    return c.prompter.ask(kPostedThisMonth, Buttons::YesNo, Icon::Question, kProgramTitle,
                          Answer::No) == Answer::Yes;
}

void runBatchWithProgress(const ScreenContext& c, const BatchRun& run,
                          std::optional<LedgerIndex>& ledger)
{
    // Whatever the run leaves in CurrentPropertyNo, the main window gets back the property it
    // showed before.
    const std::int32_t mainPosition = c.session.CurrentPropertyNo;
    std::unique_ptr<ScreenPrinter> printer;
    std::shared_ptr<PrintDocument> job;
    if (run.mode == BillingMode::PrintAll) {
        const std::string title = printTitle("Invoices", c.clock.today());
        printer = c.printers();
        printer->choose(c.parent, title);
        job = printer->startJob(title);  // one job: every invoice of the run, one per page
    }
    ProcessingBillsWindow progress(c.parent);
    progress.show();
    const auto tell = [&c](const std::string& text) { c.prompter.tell(text); };
    const auto step = [&progress](int i, int n) { progress.setProgress(i, n); };
    // Without a ledger index (printing without posting) the batch uses its other overload.
    if (ledger)
        runBatch(c.session, run, *ledger, job.get(), tell, step);
    else
        runBatch(c.session, run, job.get(), tell, step);
    // The job is released before the progress window closes.
    job.reset();
    progress.hide();
    c.session.CurrentPropertyNo = mainPosition;
}

}  // namespace

bool runChoice(const ScreenContext& c, BillingMode mode, const std::string& period)
{
    c.session.PeriodCommencing = period;
    // The note is shown for any setting other than -1.
    if (loadSettings(c.session.folder).HideLedgerInfo != -1) {
        UpdatingLedgerNote note(c.session.folder, c.prompter, c.parent);
        note.exec();
    }

    BatchRun run;
    run.mode = mode;
    run.periodCommencing = period;
    run.today = c.clock.today();
    // The runs date their bills today, in the data's order whatever the system's.
    run.billDate = formatDataDate(run.today, c.session.DateFormat, c.clock.shortDatePattern());
    switch (mode) {
    case BillingMode::PrintAll: {
        const Answer a = c.prompter.ask(kUpdateLedgerQuestion, Buttons::YesNoCancel, Icon::Question,
                                        kProgramTitle);
        if (a == Answer::Cancel)
            return false;
        // Yes prints and posts; No only prints, so no ledger is read and the run skips the month
        // check.
        run.post = a == Answer::Yes;
        std::optional<LedgerIndex> ledger;
        if (run.post && !confirmPostingAgain(c, run.today, ledger))
            return false;
        runBatchWithProgress(c, run, ledger);
        return true;
    }
    case BillingMode::PostOnly: {
        std::optional<LedgerIndex> ledger;
        // Posting without printing always goes through the month check.
        if (!confirmPostingAgain(c, run.today, ledger))
            return false;
        runBatchWithProgress(c, run, ledger);
        return true;
    }
    case BillingMode::ViewEach: {
        BillingScreen screen(c.session, c.prompter, c.clock, c.printers, c.parent);
        screen.exec();
        return true;
    }
    case BillingMode::MultiplePeriods: return false;  // never offered
    }
    return false;
}

void startBilling(ScreenContext& context)
{
    try {
        SelectProcessDialog dialog(context.session, context.prompter, context.clock,
                                   context.parent);
        if (dialog.exec() != QDialog::Accepted)
            return;
        // The return value is ignored here: a cancelled choice and a finished run end the same
        // way.
        runChoice(context, dialog.mode(), dialog.periodText().toStdString());
    } catch (const StoreError& e) {
        context.prompter.tell(e.what(), Icon::Critical);
    }
    // Posting writes the property records: the main window shows them again.
    context.changed(DataChange::CurrentProperty);
    if (QWidget* window = context.parent) {
        window->show();
        window->raise();
        window->activateWindow();
    }
}

void startGlobalMessage(ScreenContext& context)
{
    GlobalMessageDialog editor(context.session.folder, context.prompter, context.parent);
    editor.exec();
}

void startPropertyMessage(ScreenContext& context)
{
    PropertyMessageDialog dialog(context.session, context.prompter, context.parent);
    dialog.exec();
    // The main window is told the current property may have changed, however the dialog was
    // closed.
    context.changed(DataChange::CurrentProperty);
}

}  // namespace rw
