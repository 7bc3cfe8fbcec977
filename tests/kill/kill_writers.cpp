// The writers of the screens, run on their own for the kill harness: each runs the plain
// operation a screen calls when the user saves, sorts or applies, in the data folder given,
// so the write-fault seam (RW_FAULT_WRITE_AT, RW_FAULT_WRITE_FROM) can fail its writes.
//
// kill_writers FOLDER OPERATION [BACKUP-FOLDER]; exit 0 done, 1 failed (the reason on
// standard error), 2 usage.

#include "expenses/expense_register.h"
#include "guidance/setup_wizard.h"
#include "ledger/ledger_book.h"
#include "reminders/reminder_book.h"
#include "reports/status_report.h"
#include "store/dates.h"
#include "store/store_error.h"

#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

namespace {

constexpr rw::DateOrder kOrder = rw::DateOrder::DayFirst;

int run(const std::filesystem::path& folder, const std::string& op,
        const std::filesystem::path& backup)
{
    if (op == "ledger-sort") {
        rw::sortLedger(folder, rw::LedgerSortKey::Property, kOrder, "dd/MM/yyyy");
    } else if (op == "expense-save" || op == "expense-add") {
        const auto count = static_cast<std::int32_t>(rw::readExpenses(folder).size());
        rw::ExpenseFields f;
        f.propertyCode = "P3";
        f.date = "15/11/2026";
        f.expenseCode = "Plumbing";
        f.cost = 120.5f;
        f.payTo = "Pipes Ltd";
        rw::saveExpense(folder, op == "expense-add" ? count + 1 : 2, f, kOrder);
    } else if (op == "reminder-save" || op == "reminder-add") {
        const rw::ReminderBook book(folder);
        book.open();
        rw::ReminderRecord r = rw::newReminder(rw::Date{2026, 12, 12}, "P4");
        r.ReminderMessage = "Gas safety check";
        r.RepeatKind = 0;
        book.save(op == "reminder-add" ? 0 : 2, r);
    } else if (op == "status-apply") {
        const rw::LateFeeResult r = rw::applyLateFee(folder, 2, "25.00", "10");
        if (r.outcome != rw::LateFeeOutcome::Applied) {
            std::cerr << "the late fee was not applied\n";
            return 1;
        }
    } else if (op == "wizard-clear") {
        const rw::ClearReport r = rw::clearForNewSystem(folder, backup, rw::Date{2026, 12, 12});
        if (!r.failed.empty()) {
            for (const auto& f : r.failed)
                std::cerr << f << "\n";
            return 1;
        }
    } else {
        std::cerr << "unknown operation " << op << "\n";
        return 2;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::cerr << "usage: kill_writers FOLDER OPERATION [BACKUP-FOLDER]\n";
        return 2;
    }
    try {
        return run(argv[1], argv[2], argc > 3 ? argv[3] : "");
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
}
