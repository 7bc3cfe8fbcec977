#pragma once
// A whole billing period without windows: the default period text, the batch runs
// (print every bill, post every bill, or both) and their messages. The screens and the
// command-line front end drive these. File errors come up as StoreError.

#include "ledger/ledger.h"
#include "platform/print_document.h"
#include "platform/prompter.h"
#include "store/dates.h"
#include "store/session.h"

#include <functional>
#include <string>

namespace rw {

inline constexpr const char* kUpdateLedgerQuestion = "Update Ledger when Printed? ";
inline constexpr const char* kNoPropertiesOnFile = "No Properties on File!";
inline constexpr const char* kSentAndUpdated = "Bills have been sent to Printer and Ledger Updated";
inline constexpr const char* kSentToPrinter = "Bills have been sent to Printer";
inline constexpr const char* kLedgerUpdated = "Ledger has been Updated";
inline constexpr const char* kPostedThisMonth =
    "Bills have already been posted this month. Post again?";

// The refusal of a property without a tenant, as the print-all run and the billing screen
// say it: "No Tenant for " + the trimmed name + ". No Bill will be printed".
std::string noTenantMessage(const std::string& propertyName);

enum class BillingMode { PrintAll, ViewEach, PostOnly, MultiplePeriods };

// The period text the "Select Process" dialog proposes for the billing unit.
std::string defaultPeriodText(const std::string& chargedBy, const Date& today);

// The messages of a print run whose printer or PDF file cannot be opened or could not
// finish, each followed by the system's reason. A run that posts too delivers its output
// before it posts, so a failure of either kind leaves the ledger as it was.
inline constexpr const char* kNothingPrintedOrPosted = "Nothing was printed or posted: ";
inline constexpr const char* kNothingPrinted = "Nothing was printed: ";
inline constexpr const char* kNotPrinted = "The bills could not be printed: ";
// A posting run that failed part way is undone whole; the StoreError it ends with starts so.
inline constexpr const char* kRunUndone = "Nothing was posted (the run has been undone): ";

// The final message of a run that left some properties unbilled (invalidChargeMessage): the
// run's own words with the properties named, "Ledger has been Updated, except for these
// properties, which were not billed: P1, P7"; when no bill at all was made, "No bills were
// made; these properties were not billed: P1, P7".
std::string notBilledMessage(const std::string& done, const std::vector<std::string>& codes,
                             bool nothingBilled);

// Some property already has a bill marker dated in the month of `billDate`, the date the
// bills about to be posted carry (marker dates read in the session's order).
bool billsPostedInMonthOf(const Session& s, const Date& billDate);

struct BatchRun {
    BillingMode mode = BillingMode::PostOnly;  // PrintAll or PostOnly
    bool post = true;                          // print-all: "Update Ledger when Printed? "
    std::string periodCommencing;
    std::string billDate;  // date text of the bills, in the data's order
    Date today;            // dates the late-fee entries (none in a batch run)
};

struct BatchResult {
    int properties = 0;
    int printed = 0;
    int posted = 0;
    int entriesAppended = 0;
    std::vector<std::string> noTenant;   // the messages, in property order
    std::vector<std::string> invalid;    // properties skipped for a damaged charge
    std::vector<std::string> notBilled;  // their trimmed codes, in property order
    std::string printFailure;            // why printing failed; empty when it did not
    std::string finalMessage;            // empty when nothing ran
};

// Runs the period over every property in record order. A run that posts keeps a journal
// (store/journal.h) from its first write to its last: it happens whole or not at all. Each "No
// Tenant for ..." message, each damaged-charge message (invalidChargeMessage: that property is
// neither printed nor posted) and the final message go through `tell` (the screens show them in a
// message box, the command line writes them out). `printer` is needed for print-all: it is opened
// before the first property, and when it cannot be the run stops there with the reason, before
// anything is posted. A print-all that posts draws every bill and closes the output (the job
// delivered, a PDF file complete and in its place) before its first posting write, and posts
// nothing when that fails; one that does not post closes it at the end. The final message
// tells when the output failed instead of claiming it was printed, and names the properties
// that were not billed.
// `progress(i, n)` follows the properties. Reads the tenants and the ledger once and keeps the
// figures current as bills are posted.
BatchResult runBatch(Session& s, const BatchRun& run, PrintDocument* printer,
                     const std::function<void(const std::string&)>& tell,
                     const std::function<void(int, int)>& progress = {});
// The same over a ledger index the caller has just read (for example to ask whether bills
// were posted this month), so that the run does not read the ledger again.
BatchResult runBatch(Session& s, const BatchRun& run, LedgerIndex& ledger, PrintDocument* printer,
                     const std::function<void(const std::string&)>& tell,
                     const std::function<void(int, int)>& progress = {});

}  // namespace rw
