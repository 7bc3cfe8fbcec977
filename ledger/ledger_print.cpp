/*
 * Prints the ledger report and copy receipts through PrintDocument, and gathers what a copy
 * receipt needs. The report takes a finished LedgerListing: the settings' five heading lines and
 * title, the report dates, then the entry and brought-forward lines under the column headings, and
 * last the rules and the totals. A copy receipt reads its entry from History.dat, adds up the
 * amount due from the earlier entries of the same property with statusBalanceStep, and looks up
 * the property and tenant by code. printCopyReceipt then lays these out with the settings' money
 * symbol.
 */
#include "ledger/ledger_print.h"

#include "ledger/ledger.h"
#include "platform/paged_listing.h"
#include "store/data_files.h"
#include "store/file_names.h"
#include "store/numbers.h"
#include "store/record_file.h"
#include "store/record_stream.h"
#include "store/text.h"

#include <algorithm>

namespace rw {

namespace {

constexpr const char* kCourier = "Courier New";
constexpr const char* kArial = "Arial";
constexpr std::size_t kNameWidth = 40;
constexpr std::string_view kFigureMask = "#####.00";

// The settings keep the italic flags as text; any case of "true", blanks trimmed, counts, and
// anything else, empty included, is false.
bool isTrue(const std::string& flag) { return equalsIgnoreCase(trim(flag), "true"); }

// Bold is switched off each time so that a bold line before does not carry into the headings.
void printCentred(PrintDocument& doc, const std::string& font, float size,
                  const std::string& italic, const std::string& text)
{
    doc.setFontName(font);
    doc.setFontSize(size);
    doc.setItalic(isTrue(italic));
    doc.setBold(false);
    doc.printCentredLine(text);
}

// A row of the receipt's figures in the current font.
void figureRow(PrintDocument& doc, const char* caption, const std::string& symbol,
               const std::string& figure)
{
    // Caption at 30, the money symbol filled out to five characters at 56, the figure at 60.
    doc.tab(30);
    doc.print(caption);
    doc.tab(56);
    doc.print(padRight(symbol, 5));
    doc.tab(60);
    doc.printLine(figure);
}

// A bold caption on a line of its own, leaving the pen where the value under it goes.
void captionAbove(PrintDocument& doc, const char* caption)
{
    // Leaves the font at Courier 12 and the pen at 30, where the caller prints the value.
    doc.setFont(kCourier, 10, true);
    doc.tab(20);
    doc.printLine(caption);
    doc.setFont(kCourier, 12);
    doc.tab(30);
}

}  // namespace

void printLedgerHeading(PrintDocument& doc, const LandlordRecord& s, const std::string& title)
{
    // Each of the five heading lines is printed, a blank one too, with its own font, size and
    // italic flag.
    doc.printLine();
    doc.printLine();
    printCentred(doc, s.HeadingFont1, s.HeadingSize1, s.HeadingItalic1, trim(s.HeadingLine1));
    printCentred(doc, s.HeadingFont2, s.HeadingSize2, s.HeadingItalic2, trim(s.HeadingLine2));
    printCentred(doc, s.HeadingFont3, s.HeadingSize3, s.HeadingItalic3, trim(s.HeadingLine3));
    printCentred(doc, s.HeadingFont4, s.HeadingSize4, s.HeadingItalic4, trim(s.HeadingLine4));
    printCentred(doc, s.HeadingFont5, s.HeadingSize5, s.HeadingItalic5, trim(s.HeadingLine5));
    doc.printLine();
    printCentred(doc, s.BillTitleFont, s.BillTitleSize, s.BillTitleItalic, title);
}

std::string reportDatesLine(const ReportDates& d)
{
    // Both dates go through the data date rule with the report's own order and pattern.
    return "      Report Dates:   " + formatDataDate(d.from, d.order, d.systemPattern) + " to " +
           formatDataDate(d.to, d.order, d.systemPattern);
}

ReportDates listedReportDates(ReportDates given, const LedgerListing& listing)
{
    // Only a list without a period sets both, and only when a listed date reads; otherwise the
    // given dates stay. Example: entries listed from March to June replace a given January to
    // December.
    if (listing.listedFrom && listing.listedTo) {
        given.from = *listing.listedFrom;
        given.to = *listing.listedTo;
    }
    return given;
}

std::string ledgerReportHeading(std::string_view taxName)
{
    // Over the columns of ledgerEntryLine: left over the codes and the description, ending
    // where the text ends over the tenant, the date and the figures.
    const std::string tax = trim(taxName);
    // Positions follow the viewer's line: the tenant column spans 12 to 21 but its text ends at
    // 19, the date ends at 31, the description starts at 33, and each ten-wide figure column ends
    // at 69, 79, 89 and 99.
    return columnCaptions({{1, "Property"},
                           {19, "Tenant", true},
                           {31, "Date", true},
                           {33, "Description"},
                           {69, "Charges", true},
                           {79, tax, true},
                           {89, "Receipts", true},
                           {99, "Balance", true}});
}

void printLedgerReport(PrintDocument& doc, const LandlordRecord& settings, const ReportDates& dates,
                       const LedgerListing& listing)
{
    const std::string heading = ledgerReportHeading(settings.TaxName);
    // Given to printPaged as well as called once below, so the column captions can be printed
    // again where the listing needs them.
    const auto headings = [&heading](PrintDocument& d) {
        d.setFont(kCourier, 8, true);
        d.printLine(heading);
    };
    printPaged(doc, headings, [&](PagedListing& pages) {
        PrintDocument& d = pages.doc();
        printLedgerHeading(d, settings, kLedgerTitle);
        d.setFont(kCourier, 12);
        d.printLine(reportDatesLine(listedReportDates(dates, listing)));
        d.printLine();
        pages.headings();
        d.setFont(kCourier, 8);
        for (const LedgerLine& line : listing.lines)
            if (line.entry != 0 || line.broughtForward) {
                pages.room();
                d.printLine(line.text);
            }
        // The empty line, the rules and the totals stay together.
        pages.room(3);
        d.printLine();
        // Dotted rules at tabs over the charges, tax and receipts columns.
        d.tab(61);
        d.print(".......");
        d.tab(72);
        d.print("......");
        d.tab(81);
        d.printLine(".......");
        // Printed in the viewer's layout whatever style the listing was built in, to sit under the
        // report heading's columns.
        d.printLine(ledgerTotalsLine(listing.charged, listing.tax, listing.received,
                                     LedgerLineStyle::Ledger));
        d.endDocument();
    });
}

bool isReceiptEntry(const HistoryRecord& entry) { return trim(entry.Description) == kReceipt; }

CopyReceiptFigures copyReceiptFigures(std::int64_t amountDueCents, const HistoryRecord& entry)
{
    // The balance owing is the amount due taken one step on by this entry, by the same rule that
    // built the amount due.
    return {formatCents(amountDueCents, kFigureMask), formatMask(entry.Received, kFigureMask),
            formatCents(statusBalanceStep(amountDueCents, entry), kFigureMask)};
}

void printCopyReceipt(PrintDocument& doc, const LandlordRecord& settings, const CopyReceipt& r)
{
    printLedgerHeading(doc, settings, kReceiptTitle);
    doc.printLine();
    doc.setFont(kCourier, 10);
    doc.tab(15);
    doc.printLine(trim(r.entry.EntryDate));
    doc.printLine();
    captionAbove(doc, "Received from");
    // A tenant not on file prints a blank name, never another record's.
    doc.printLine(padRight(r.tenant ? std::string(r.tenant->TenantName) : "", kNameWidth));
    // The property block is printed only when the tenant is on file and has a non-blank first
    // address line.
    if (r.tenant && !trim(r.tenant->Address1).empty()) {
        doc.tab(30);
        doc.printLine(padRight(r.tenant->Address1, kNameWidth));
        doc.printLine();
        captionAbove(doc, "Property");
        doc.print(padRight(r.property ? std::string(r.property->PropertyName) : "", kNameWidth));
        if (r.property && !trim(r.property->Address1).empty()) {
            doc.tab(30);
            doc.printLine(trim(r.property->Address1));
        }
    }
    const CopyReceiptFigures figures = copyReceiptFigures(r.amountDueCents, r.entry);
    doc.setFont(kArial, 14, true);
    figureRow(doc, "Amount Due..", settings.MoneySymbol, figures.amountDue);
    figureRow(doc, "Received with Thanks..", settings.MoneySymbol, figures.received);
    figureRow(doc, "Balance Owing..", settings.MoneySymbol, figures.balance);
    // The cheque or transfer the receipt was for; a stored "0" stands for none.
    if (const std::string reference = trim(r.entry.Reference);
        !reference.empty() && reference != "0") {
        doc.printLine();
        captionAbove(doc, "Reference");
        doc.printLine(reference);
    }
    doc.printLine();
    doc.setFont(kCourier, 10);
    doc.endDocument();
}

std::int64_t balanceBeforeEntry(std::span<const HistoryRecord> ledger, std::int32_t n)
{
    // Out-of-range n gives 0. Otherwise the balance runs over entries 1..n-1 for entry n's
    // property; n 1 gives an empty span.
    if (n < 1 || static_cast<std::size_t>(n) > ledger.size())
        return 0;
    return statusBalanceCents(ledger.first(static_cast<std::size_t>(n - 1)),
                              ledger[static_cast<std::size_t>(n - 1)].PropertyCode);
}

std::optional<CopyReceipt> readCopyReceipt(const std::filesystem::path& folder, std::int32_t n)
{
    // Nothing for an n outside the file or for an entry that is not a receipt.
    if (n < 1 || n > RecordFile(folder, files::kHistory, HistoryRecord::kLength).count())
        return std::nullopt;
    CopyReceipt receipt;
    receipt.entry = readLedgerEntry(folder, n);
    if (!isReceiptEntry(receipt.entry))
        return std::nullopt;
    const std::string code = trim(receipt.entry.PropertyCode);
    RecordStream stream(resolveFile(folder, files::kHistory), HistoryRecord::kLength);
    // The same sum as balanceBeforeEntry, streamed from the file instead of a ledger held in
    // memory; it stops early if the file ends first.
    for (std::int32_t i = 1; i < n; ++i) {
        const auto bytes = stream.next();
        if (!bytes)
            break;
        const HistoryView view(*bytes);
        if (view.isOfProperty(code))
            receipt.amountDueCents = statusBalanceStep(receipt.amountDueCents, view.decode());
    }
    // Either lookup may give none; the printing then leaves that name blank.
    receipt.property = propertyWithCode(folder, receipt.entry.PropertyCode);
    receipt.tenant = tenantWithCode(folder, receipt.entry.TenantCode);
    return receipt;
}

std::optional<PropertyRecord> propertyWithCode(const std::filesystem::path& folder,
                                               std::string_view code)
{
    const std::string wanted = trim(code);
    // A blank code matches nothing, so it never picks a record with a blank code.
    if (wanted.empty())
        return std::nullopt;
    const TypedFile<PropertyRecord> file(folder, files::kProperty);
    if (!file.exists())
        return std::nullopt;
    const auto n =
        file.scan([&](const PropertyRecord& r) { return trim(r.PropertyCode) == wanted; });
    return n ? file.read(*n) : std::nullopt;
}

std::optional<TenantRecord> tenantWithCode(const std::filesystem::path& folder,
                                           std::string_view code)
{
    const std::string wanted = trim(code);
    if (wanted.empty())
        return std::nullopt;
    const TypedFile<TenantRecord> file(folder, files::kTenant);
    if (!file.exists())
        return std::nullopt;
    // As for properties: a blank code or a missing Tenant file gives none, otherwise the first
    // match by trimmed code.
    const auto n = file.scan([&](const TenantRecord& r) { return trim(r.TenantCode) == wanted; });
    return n ? file.read(*n) : std::nullopt;
}

}  // namespace rw
