/*
 * Carries "Billing" from the toolbar to a finished run. startBilling checks the password and lets
 * Select Process pick a mode and period, then hands both to runChoice. runChoice sets the
 * session's period, shows the ledger note and asks its questions, then runs a batch or opens the
 * billing screen. runBatchWithProgress opens one print job for a printing run, drives the progress
 * window and restores the session's current property. File errors end at startBilling's catch, and
 * the main window is refreshed and raised after every path.
 */
#include "billing/billing_start_dialog.h"

#include "app/updating_ledger_note.h"
#include "billing/billing_screen.h"
#include "billing/processing_bills_window.h"
#include "billing/select_process_dialog.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "properties/main_window.h"
#include "settings/passwords.h"
#include "store/session.h"
#include "store/settings.h"
#include "store/store_error.h"

namespace rw {

namespace {

// Before posting a second time in the bills' month the user confirms; No stops the run.
bool confirmPostingAgain(const BillingRunContext& c, const Date& billDay)
{
    // Asks only when the bills' month has already been posted in; otherwise posting goes ahead
    // without a question.
    if (!billsPostedInMonthOf(c.session, billDay))
        return true;
    // No is the default answer here, and only a Yes lets the posting go ahead.
    return c.prompter.ask(kPostedThisMonth, Buttons::YesNo, Icon::Question, kProgramTitle,
                          Answer::No) == Answer::Yes;
}

void runBatchWithProgress(const BillingRunContext& c, const BatchRun& run)
{
    // Saved so the main window gets back the property it showed once the batch is over.
    const std::int32_t mainPosition = c.session.CurrentPropertyNo;
    std::unique_ptr<BillingPrinter> printer;
    std::shared_ptr<PrintDocument> job;
    // Only a printing run chooses a printer; for PostOnly the job stays null and runBatch gets a
    // null document.
    if (run.mode == BillingMode::PrintAll) {
        printer = c.printers();
        printer->choose(c.parent);
        job = printer->startJob();  // one job: every invoice of the run, one per page
    }
    ProcessingBillsWindow progress(c.parent);
    progress.show();
    runBatch(
        c.session, run, job.get(), [&c](const std::string& text) { c.prompter.tell(text); },
        [&progress](int i, int n) { progress.setProgress(i, n); });
    job.reset();
    progress.hide();
    c.session.CurrentPropertyNo = mainPosition;
}

}  // namespace

bool runChoice(const BillingRunContext& c, BillingMode mode, const std::string& period)
{
    c.session.PeriodCommencing = period;
    // A HideLedgerInfo of -1 hides the note; any other value, 0 included, shows it.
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
        const Answer a =
            c.prompter.ask(kUpdateLedgerQuestion, Buttons::YesNoCancel, Icon::Question,
                           kProgramTitle);
        if (a == Answer::Cancel)
            return false;
        // Yes prints and posts, No prints only; Cancel has already returned false above.
        run.post = a == Answer::Yes;
        // The second-posting question is asked only when this run posts.
        if (run.post && !confirmPostingAgain(c, run.today))
            return false;
        runBatchWithProgress(c, run);
        return true;
    }
    case BillingMode::PostOnly:
        if (!confirmPostingAgain(c, run.today))
            return false;
        runBatchWithProgress(c, run);
        return true;
    case BillingMode::ViewEach: {
        // The view-each mode runs the screen modally and reports true whatever was done on it.
        BillingScreen screen(c.session, c.prompter, c.clock, c.printers, c.parent);
        screen.exec();
        return true;
    }
    case BillingMode::MultiplePeriods:
        return false;  // never offered
    }
    // Reached only for a value outside the enum's listed cases.
    return false;
}

void startBilling(Session& session, Prompter& prompter, const Clock& clock,
                  PropertyEditFrm& mainWindow)
{
    try {
        if (!allowedOrTell(session, prompter, Protect::Billing))
            return;
        SelectProcessDialog dialog(session, prompter, clock, &mainWindow);
        if (dialog.exec() != QDialog::Accepted)
            return;
        runChoice({session, prompter, clock, &mainWindow}, dialog.mode(),
                  dialog.periodText().toStdString());
    } catch (const StoreError& e) {
        prompter.tell(e.what(), Icon::Critical);
    }
    // Runs after success, a closed dialog, a refusal or a file error alike, since each return and
    // the catch all lead here.
    mainWindow.refreshShown();
    mainWindow.show();
    mainWindow.raise();
    mainWindow.activateWindow();
}

}  // namespace rw
