#pragma once
// The ledger's two printed documents, drawn on a PrintDocument: the ledger report (the
// lines the viewer lists, under the letterhead, with the report dates, the dotted rules and
// the column totals) and the copy receipt of one entry. Plain drawing: the screens and the
// batch command choose the printer and work out the figures.
// Nothing here throws.

#include "ledger/ledger_book.h"
#include "platform/print_document.h"
#include "store/dates.h"
#include "store/records.h"

#include <optional>
#include <span>
#include <string>

namespace rw {

inline constexpr const char* kLedgerTitle = "Ledger";
inline constexpr const char* kReceiptTitle = "Receipt";

// Two empty lines, the letterhead lines 1-5 each centred in its own font, an empty line and
// the title centred in the bill title's font.
void printLedgerHeading(PrintDocument& doc, const LandlordRecord& settings,
                        const std::string& title);

// The report dates as the data holds dates (the data's order, whatever the system's).
struct ReportDates {
    Date from;
    Date to;
    DateOrder order = DateOrder::DayFirst;
    std::string systemPattern;  // the system's short-date pattern (formatDataDate)
};
// "      Report Dates:   " + from + " to " + to.
std::string reportDatesLine(const ReportDates& dates);

// The whole report of `listing` (its brought-forward and entry lines, then the rules and its
// totals), ending the document. Pages break where a line does not fit; the letterhead is on the
// first only.
void printLedgerReport(PrintDocument& doc, const LandlordRecord& settings, const ReportDates& dates,
                       const LedgerListing& listing);

// What a copy receipt shows beside the entry: the tenant and the property found by the
// entry's codes (none when no record has the code: the lines then print blank), and the
// property's balance before the entry (calcBalance).
struct CopyReceipt {
    HistoryRecord entry;
    std::optional<TenantRecord> tenant;
    std::optional<PropertyRecord> property;
    float amountDue = 0;
};
// The receipt's figures as printed: "Amount Due.." through "#####.00", the received amount
// and the balance (due less received, each through "#######.00") as plain numbers.
struct CopyReceiptFigures {
    std::string amountDue;
    std::string received;
    std::string balance;
};
CopyReceiptFigures copyReceiptFigures(float amountDue, float received);

// The copy receipt, ending the document.
void printCopyReceipt(PrintDocument& doc, const LandlordRecord& settings,
                      const CopyReceipt& receipt);

// The property's balance before entry `entryNumber` as the copy receipt takes it: over the
// entries that come before it in `view` (the ledger in date order; `numbers[i]` is the entry
// number of view[i]). 0 when the entry is not in the view.
float balanceBeforeInView(std::span<const HistoryRecord> view,
                          std::span<const std::int32_t> numbers, std::int32_t entryNumber);

// The first record of Property.dat / Tenant.dat in `folder` whose trimmed code equals the
// trimmed code; none for a blank code or no match. StoreError when a file cannot be read.
std::optional<PropertyRecord> propertyWithCode(const std::filesystem::path& folder,
                                               std::string_view code);
std::optional<TenantRecord> tenantWithCode(const std::filesystem::path& folder,
                                           std::string_view code);

}  // namespace rw
