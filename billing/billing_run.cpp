#include "billing/billing_run.h"

#include "billing/bill_calc.h"
#include "billing/invoice.h"
#include "billing/messages.h"
#include "billing/posting.h"
#include "ledger/ledger.h"
#include "store/data_files.h"
#include "store/record_file.h"
#include "store/records.h"
#include "store/settings.h"
#include "store/text.h"

namespace rw {

std::string defaultPeriodText(const std::string& chargedBy, const Date& today)
{
    const int next = today.month == 12 ? 1 : today.month + 1;
    const std::string unit = trim(chargedBy);
    const std::string year = std::to_string(today.year);
    if (unit == "Month")
        return monthName(next) + "  " + year;
    if (unit == "Year") {
        const std::string m = monthNameShort(next);
        return m + " " + year + " to " + m + " " + std::to_string(today.year + 1);
    }
    return formatDatePattern(today, "d-MMM-yyyy");
}

bool billsPostedThisMonth(const Session& s, const Date& today)
{
    const DateOrder order = dateOrderFromFormat(s.DateFormat);
    for (const auto& h : TypedFile<HistoryRecord>(s.folder, files::kHistory).readAll()) {
        if (!isBillMarker(h))
            continue;
        const auto d = parseDate(h.EntryDate, order);
        if (d && d->year == today.year && d->month == today.month)
            return true;
    }
    return false;
}

BatchResult runBatch(Session& s, const BatchRun& run, PrintDocument* printer,
                     const std::function<void(const std::string&)>& tell,
                     const std::function<void(int, int)>& progress)
{
    BatchResult result;
    const bool printing = run.mode == BillingMode::PrintAll;
    const TypedFile<PropertyRecord> properties(s.folder, files::kProperty);
    result.properties = properties.count();
    if (result.properties == 0) {
        tell(kNoPropertiesOnFile);
        return result;
    }
    const LandlordRecord settings = loadSettings(s.folder);
    const std::vector<TenantRecord> tenants =
        TypedFile<TenantRecord>(s.folder, files::kTenant).readAll();
    LedgerIndex ledger = LedgerIndex::read(s.folder);
    const std::string globalMessage = readGlobalMessage(s.folder);
    Session posting = s;
    posting.PostToLedger = (run.mode == BillingMode::PostOnly || run.post) ? "yes" : "no";
    s.PostToLedger = posting.PostToLedger;
    s.PeriodCommencing = run.periodCommencing;

    BillRequest request;
    request.folder = s.folder;
    request.tenantCount = static_cast<std::int32_t>(tenants.size());
    request.billDate = run.billDate;
    request.globalMessage = globalMessage;
    request.tenants = &tenants;
    request.ledger = &ledger;
    for (std::int32_t n = 1; n <= result.properties; ++n) {
        if (progress)
            progress(n, result.properties);
        request.propertyNo = n;
        const ComputedBill computed = computeBill(request);
        if (!computed.property)
            continue;
        if (!computed.bill.TenantFound) {
            const std::string message =
                printing ? "No Tenant for " + trim(computed.property->PropertyName) +
                               ". No Bill will be printed"
                         : "No Tenant for " + padRight(computed.property->PropertyName, 40) +
                               " No Bill will be printed";
            result.noTenant.push_back(message);
            tell(message);
            continue;
        }
        if (printing && printer) {
            printInvoice(*printer, settings, computed.bill, run.periodCommencing);
            ++result.printed;
        }
        if (posting.PostToLedger == "yes") {
            const auto appended = postAndCleanUp(posting, computed, n, run.today, &ledger);
            if (appended > 0) {
                ++result.posted;
                result.entriesAppended += appended;
            }
        }
    }
    s.HistoryCount = ledger.count();
    if (printing)
        result.finalMessage = posting.PostToLedger == "yes" ? kSentAndUpdated : kSentToPrinter;
    else
        result.finalMessage = kLedgerUpdated;
    tell(result.finalMessage);
    return result;
}

}  // namespace rw
