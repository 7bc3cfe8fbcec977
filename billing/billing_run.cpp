#include "billing/billing_run.h"

#include "billing/bill_calc.h"
#include "billing/invoice.h"
#include "billing/messages.h"
#include "billing/posting.h"
#include "ledger/ledger.h"
#include "store/data_files.h"
#include "store/file_names.h"
#include "store/journal.h"
#include "store/partial_tail.h"
#include "store/record_file.h"
#include "store/record_stream.h"
#include "store/records.h"
#include "store/settings.h"
#include "store/store_error.h"
#include "store/text.h"

#include <optional>

namespace rw {

std::string defaultPeriodText(const std::string& chargedBy, const Date& today)
{
    // The year is the one of the month named: December proposes January of the next.
    const Date next = addMonths(Date{today.year, today.month, 1}, 1);
    const std::string unit = trim(chargedBy);
    const std::string year = std::to_string(next.year);
    if (unit == "Month")
        return monthName(next.month) + "  " + year;
    if (unit == "Year") {
        const std::string m = monthNameShort(next.month);
        return m + " " + year + " to " + m + " " + std::to_string(next.year + 1);
    }
    return formatDatePattern(today, "d-MMM-yyyy");
}

std::string noTenantMessage(const std::string& propertyName)
{
    return "No Tenant for " + trim(propertyName) + ". No Bill will be printed";
}

std::string notBilledMessage(const std::string& done, const std::vector<std::string>& codes,
                             bool nothingBilled)
{
    std::string names;
    for (const auto& code : codes)
        names += (names.empty() ? "" : ", ") + code;
    if (nothingBilled)
        return "No bills were made; these properties were not billed: " + names;
    return done + ", except for these properties, which were not billed: " + names;
}

bool billsPostedInMonthOf(const Session& s, const Date& billDate)
{
    return LedgerIndex::read(s.folder).billMarkedInMonthOf(billDate, s.DateFormat);
}

namespace {

BatchResult runPeriod(Session& s, const BatchRun& run, LedgerIndex* preread, PrintDocument* printer,
                      const std::function<void(const std::string&)>& tell,
                      const std::function<void(int, int)>& progress)
{
    BatchResult result;
    const bool printing = run.mode == BillingMode::PrintAll;
    // Each record is read once, in order, as the run comes to it.
    std::optional<RecordStream> properties;
    if (fileExists(s.folder, files::kProperty))
        properties.emplace(resolveFile(s.folder, files::kProperty), PropertyRecord::kLength);
    result.properties = properties ? properties->count() : 0;
    if (result.properties == 0) {
        tell(kNoPropertiesOnFile);
        return result;
    }
    Session posting = s;
    posting.PostToLedger = run.mode == BillingMode::PostOnly || run.post;
    const bool post = posting.PostToLedger;
    if (printing && printer) {
        // Nothing is posted before the output is known to take the bills.
        if (const auto why = printer->openOutput()) {
            result.printFailure = *why;
            result.finalMessage = (post ? kNothingPrintedOrPosted : kNothingPrinted) + *why;
            tell(result.finalMessage);
            return result;
        }
    }
    const LandlordRecord settings = loadSettings(s.folder);
    // Decoded straight into their places: Tenant.dat is read once, in blocks.
    std::vector<TenantRecord> tenants;
    if (fileExists(s.folder, files::kTenant)) {
        RecordStream stream(resolveFile(s.folder, files::kTenant), TenantRecord::kLength);
        tenants.reserve(static_cast<std::size_t>(stream.count()));
        while (const auto bytes = stream.next())
            tenants.push_back(TenantRecord::decode(*bytes));
    }
    std::optional<LedgerIndex> own;
    if (!preread)
        own.emplace(LedgerIndex::read(s.folder));
    LedgerIndex& ledger = preread ? *preread : *own;
    const std::string globalMessage = readGlobalMessage(s.folder);
    s.PostToLedger = posting.PostToLedger;
    s.PeriodCommencing = run.periodCommencing;

    BillRequest request;
    request.folder = s.folder;
    request.tenantCount = static_cast<std::int32_t>(tenants.size());
    request.billDate = run.billDate;
    request.globalMessage = globalMessage;
    request.tenants = &tenants;
    const auto tenantByCode = tenantIndexByCode(tenants, request.tenantCount);
    request.tenantByCode = &tenantByCode;
    // A posting run works every bill out before it writes a thing, each from the figures the
    // bills before it will leave, as when each is posted in turn: its journal then knows the
    // very entries it appends, and one that prints makes its printout whole first, so a PDF
    // that cannot be written leaves the ledger alone.
    const bool printFirst = printing && printer && post;
    std::optional<LedgerIndex> foreseen;
    if (post)
        foreseen.emplace(ledger);
    request.ledger = post ? &*foreseen : &ledger;
    struct ToPost {
        std::int32_t propertyNo;
        ComputedBill computed;
    };
    std::vector<ToPost> toPost;
    // A posting run happens whole or not at all: the ledger's length and the property
    // records it rewrites are kept until the last bill is posted.
    std::optional<Journal> journal;
    std::vector<std::string> foreseenEntries;
    PostingHandles handles;
    const auto postOne = [&](const ComputedBill& computed, std::int32_t n) {
        const auto appended = postAndCleanUp(posting, computed, n, run.today, &ledger, &handles);
        if (appended > 0) {
            ++result.posted;
            result.entriesAppended += appended;
        }
    };
    try {
        for (std::int32_t n = 1; n <= result.properties; ++n) {
            if (progress)
                progress(n, result.properties);
            request.propertyNo = n;
            ComputedBill computed =
                computeBill(request, PropertyRecord::decode(*properties->next()));
            if (!computed.property)
                continue;
            if (!computed.bill.TenantFound) {
                const std::string message =
                    printing ? noTenantMessage(computed.property->PropertyName)
                             : "No Tenant for " + padRight(computed.property->PropertyName, 40) +
                                   " No Bill will be printed";
                result.noTenant.push_back(message);
                tell(message);
                continue;
            }
            if (auto damaged = invalidChargeMessage(computed)) {
                result.invalid.push_back(*damaged);
                result.notBilled.push_back(computed.bill.PropertyCode);
                tell(*damaged);
                continue;
            }
            if (printing && printer) {
                printInvoice(*printer, settings, computed.bill, run.periodCommencing);
                ++result.printed;
            }
            if (post) {
                for (std::string& e : foreseePosting(posting, computed, run.today, *foreseen))
                    foreseenEntries.push_back(std::move(e));
                toPost.push_back({n, std::move(computed)});
            }
        }
        if (printFirst) {
            // The output is delivered (a PDF file complete, synced and in its place) before
            // the first posting write; when it fails nothing is posted.
            if (const auto why = printer->closeOutput()) {
                result.printed = 0;
                result.printFailure = *why;
                result.finalMessage = kNothingPrintedOrPosted + *why;
                tell(result.finalMessage);
                return result;
            }
        }
        if (post) {
            // The first entry goes where a part of one too short to count may lie: keep it.
            keepPartialTail(s.folder, files::kHistory, HistoryRecord::kLength, tell);
            journal.emplace(s.folder, JournalKind::BillingRun,
                            postingJournalFiles(result.properties, foreseenEntries));
            for (const ToPost& bill : toPost)
                postOne(bill.computed, bill.propertyNo);
        }
        handles.ledger.reset();
        handles.properties.reset();
        if (journal)
            journal->commit();
    } catch (const StoreError& e) {
        handles.ledger.reset();
        handles.properties.reset();
        if (journal)
            journal->rollback();
        throw StoreError(std::string(kRunUndone) + e.what());
    }
    s.HistoryCount = ledger.count();
    if (printing && printer && !printFirst) {
        if (const auto why = printer->closeOutput())
            result.printFailure = *why;
    }
    if (!result.printFailure.empty())
        result.finalMessage = kNotPrinted + result.printFailure;
    else if (printing && !(printer && printer->declined()))
        result.finalMessage = post ? kSentAndUpdated : kSentToPrinter;
    else if (post)
        result.finalMessage = kLedgerUpdated;
    if (!result.notBilled.empty() && result.printFailure.empty() &&
        !(printing && printer && printer->declined()))
        result.finalMessage = notBilledMessage(result.finalMessage, result.notBilled,
                                               result.printed == 0 && result.posted == 0);
    // Bills looked at in the preview and not printed, and nothing posted: nothing to say.
    if (!result.finalMessage.empty())
        tell(result.finalMessage);
    return result;
}

}  // namespace

BatchResult runBatch(Session& s, const BatchRun& batch, PrintDocument* printer,
                     const std::function<void(const std::string&)>& tell,
                     const std::function<void(int, int)>& progress)
{
    return runPeriod(s, batch, nullptr, printer, tell, progress);
}

BatchResult runBatch(Session& s, const BatchRun& batch, LedgerIndex& ledger, PrintDocument* printer,
                     const std::function<void(const std::string&)>& tell,
                     const std::function<void(int, int)>& progress)
{
    return runPeriod(s, batch, &ledger, printer, tell, progress);
}

}  // namespace rw
