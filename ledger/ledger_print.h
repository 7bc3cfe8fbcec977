#pragma once
// The ledger's two printed documents, drawn on a PrintDocument: the ledger report (the
// lines the viewer lists, under the letterhead, with the report dates, the dotted rules and
// the column totals) and the copy receipt of a receipt entry, with the figures that receipt
// printed. The screens and the batch command choose the printer.
// Drawing does not throw; the readers of the data files pass StoreError up.

#include "ledger/ledger_book.h"
#include "platform/print_document.h"
#include "store/dates.h"
#include "store/records.h"

#include <cstdint>
#include <filesystem>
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
// The dates a report of `listing` shows: those given when the listing is of a period;
// otherwise the earliest and latest listed entry dates, the given ones standing in when
// no listed entry has a date.
ReportDates listedReportDates(ReportDates given, const LedgerListing& listing);

// The captions over the report's lines, each over its column in the same fixed-pitch font,
// with the settings' tax name (trimmed here).
std::string ledgerReportHeading(std::string_view taxName);

// The whole report of `listing` (its brought-forward and entry lines, then the rules and its
// totals), ending the document. The letterhead is on the first page only; every page is
// numbered and starts its lines under the column headings.
void printLedgerReport(PrintDocument& doc, const LandlordRecord& settings, const ReportDates& dates,
                       const LedgerListing& listing);

// A copy receipt is printed for a receipt entry only (trimmed description "Receipt").
inline constexpr const char* kOnlyReceiptsReprinted =
    "Only a receipt can be printed as a copy receipt: select a Receipt line, then click Print.";
bool isReceiptEntry(const HistoryRecord& entry);

// What a copy receipt shows beside the entry: the tenant and the property found by the
// entry's codes (none when no record has the code: the lines then print blank), and the
// property's balance before the entry, over the ledger in its own order (entries 1 to the
// entry's number less one) with the receipt screen's rounding: the balance that was owed when
// the receipt was posted.
struct CopyReceipt {
    HistoryRecord entry;
    std::optional<TenantRecord> tenant;
    std::optional<PropertyRecord> property;
    std::int64_t amountDueCents = 0;
};
// The receipt's figures as printed, each through "#####.00": "Amount Due..", the amount
// received and "Balance Owing..", the balance after the entry (as the receipt printed it).
struct CopyReceiptFigures {
    std::string amountDue;
    std::string received;
    std::string balance;
};
CopyReceiptFigures copyReceiptFigures(std::int64_t amountDueCents, const HistoryRecord& entry);

// The copy receipt, ending the document.
void printCopyReceipt(PrintDocument& doc, const LandlordRecord& settings,
                      const CopyReceipt& receipt);

// The balance of entry n's property before entry n: the receipt screen's rounding over the
// property's entries 1 .. n - 1 in ledger order. 0 when there is no entry n.
std::int64_t balanceBeforeEntry(std::span<const HistoryRecord> ledger, std::int32_t n);

// The copy receipt of ledger entry n of History.dat in `folder`, read once up to that entry;
// none when there is no entry n or it is not a receipt. StoreError when a file cannot be read.
std::optional<CopyReceipt> readCopyReceipt(const std::filesystem::path& folder, std::int32_t n);

// The first record of Property.dat / Tenant.dat in `folder` whose trimmed code equals the
// trimmed code; none for a blank code or no match. StoreError when a file cannot be read.
std::optional<PropertyRecord> propertyWithCode(const std::filesystem::path& folder,
                                               std::string_view code);
std::optional<TenantRecord> tenantWithCode(const std::filesystem::path& folder,
                                           std::string_view code);

}  // namespace rw
