/*
 * Builds and draws the one-page printed receipt. receiptForm gathers every printed text from the
 * settings, the tenant and the entered values, already trimmed and formatted. printReceipt draws
 * that form on any PrintDocument at fixed twip positions, using text to place each string in its
 * box and font to switch the typeface and size between blocks.
 */
#include "receipts/receipt_print.h"

#include "receipts/receipt.h"
#include "store/numbers.h"
#include "store/text.h"

namespace rw {
namespace {

constexpr const char* kVerdana = "Verdana";

enum class Align { Left, Centre, Right };

// A text in a box of the layout: left, centred or right-aligned in `width` twips.
void text(PrintDocument& doc, int x, int y, int width, Align align, const std::string& s)
{
    // Empty strings draw nothing, which also leaves the document's current position unchanged.
    if (s.empty())
        return;
    // Centred example: a box from x 2100 and 6135 wide holding a 1135-wide text starts it at 2100
    // + 2500 = 4600. A text wider than its box starts left of x.
    const int w = doc.textWidth(s);
    int left = x;
    if (align == Align::Centre)
        left = x + (width - w) / 2;
    else if (align == Align::Right)
        left = x + width - w;
    doc.setCurrentX(left);
    doc.setCurrentY(y);
    doc.print(s);
}

// Every font change also turns underline off, so the underlined title does not carry its underline
// into later text.
void font(PrintDocument& doc, double size, bool bold = false, const char* name = kVerdana)
{
    doc.setFont(name, size, bold);
    doc.setUnderline(false);
}

}  // namespace

ReceiptForm receiptForm(const LandlordRecord& settings, const TenantRecord* tenant,
                        const std::string& date, const std::string& amountText,
                        const std::string& reference, const std::string& paidTo,
                        std::int64_t balanceCents)
{
    ReceiptForm f;
    f.businessName = trim(settings.HeadingLine1);
    f.businessAddress = trim(settings.HeadingLine2);
    f.date = date;
    // With no tenant, the three tenant lines stay empty.
    if (tenant) {
        f.tenantName = trim(tenant->TenantName);
        f.tenantAddress1 = trim(tenant->Address1);
        f.tenantAddress2 = trim(tenant->Address2);
    }
    f.moneySymbol = trim(settings.MoneySymbol);
    // The amount as the receipt posted it: "1,450.50" or "1.450,50" is 1450.50, not 1.
    const auto plain = typedAmount(amountText);
    f.amount = formatMask(leadingNumber(plain ? *plain : trim(amountText)), "#####.00");
    f.reference = storedReference(reference);  // as the ledger keeps it
    f.paidTo = trim(paidTo);
    f.balance = formatCents(balanceCents, "#####.00");
    return f;
}

void printReceipt(PrintDocument& doc, const ReceiptForm& f)
{
    // The outer frame.
    doc.line(480, 960, kReceiptLayoutWidth, 960);
    doc.line(kReceiptLayoutWidth, 960, kReceiptLayoutWidth, kReceiptLayoutHeight);
    doc.line(kReceiptLayoutWidth, kReceiptLayoutHeight, 480, kReceiptLayoutHeight);
    doc.line(480, kReceiptLayoutHeight, 480, 960);

    font(doc, 13.5);
    text(doc, 2100, 1440, 6135, Align::Centre, f.businessName);
    font(doc, 8.25);
    text(doc, 2160, 1860, 6135, Align::Centre, f.businessAddress);

    font(doc, 18, false, "MS Sans Serif");
    doc.setUnderline(true);
    text(doc, 600, 2280, 9195, Align::Centre, "Receipt");

    font(doc, 9.75);
    text(doc, 6900, 2760, 7620 - 6900, Align::Right, "  Date ");
    text(doc, 7620, 2820, 1395, Align::Left, f.date);
    // The caption's box is two lines high and too narrow for both words on one.
    text(doc, 1380, 3540, 1035, Align::Right, "Received");
    // One line of the current 9.75-point font below "Received".
    text(doc, 1380, 3540 + doc.lineHeight(), 1035, Align::Right, "from ");

    font(doc, 12, true);
    text(doc, 2760, 3540, 4335, Align::Left, f.tenantName);
    text(doc, 7440, 3660, 315, Align::Right, f.moneySymbol);
    text(doc, 7800, 3600, 1575, Align::Left, f.amount);
    font(doc, 9.75, true);
    text(doc, 2760, 3840, 4335, Align::Left, f.tenantAddress1);
    text(doc, 2760, 4080, 4335, Align::Left, f.tenantAddress2);

    doc.line(900, 4740, 9600, 4740);

    font(doc, 8.25);
    // The reference and paid-to lines print only when the field has text, and their captions print
    // only with them.
    if (!f.reference.empty()) {
        text(doc, 1500, 5040, 1080, Align::Left, "Reference ");
        text(doc, 2580, 5040, 2775, Align::Left, f.reference);
    }
    if (!f.paidTo.empty()) {
        text(doc, 1500, 5340, 1080, Align::Left, "Paid upto ");
        text(doc, 2580, 5340, 2475, Align::Left, f.paidTo);
    }
    text(doc, 6540, 5220, 1455, Align::Right, "Account Balance ");
    text(doc, 8100, 5220, 360, Align::Left, f.moneySymbol);
    font(doc, 9.75);
    text(doc, 8460, 5220, 1095, Align::Left, f.balance);
    // Ends the document, so each call produces one complete document.
    doc.endDocument();
}

}  // namespace rw
