// The printed receipt: what the layout holds and where its fields print.

#include <gtest/gtest.h>

#include "platform/recording_print_document.h"
#include "receipts/receipt_print.h"

#include <algorithm>
#include <string>

namespace rw {
namespace {

// This returns the first Text item whose text matches exactly, or nullptr. Captions are therefore
// searched with their trailing space.
const PrintItem* findText(const RecordingPrintDocument& doc, const std::string& text)
{
    const auto& items = doc.items();
    const auto it = std::find_if(items.begin(), items.end(), [&](const PrintItem& i) {
        return i.kind == PrintItem::Kind::Text && i.text == text;
    });
    return it == items.end() ? nullptr : &*it;
}

LandlordRecord settings()
{
    // The heading and money symbol are padded with spaces to show that receiptForm trims them.
    LandlordRecord s;
    s.HeadingLine1 = "  Acme Lettings  ";
    s.HeadingLine2 = "1 High Street ";
    s.MoneySymbol = " $ ";
    return s;
}

TEST(ReceiptPrint, FieldsPrintAtTheirPlacesWithAmountAndBalance)
{
    TenantRecord t;
    t.TenantName = " Jo Bloggs ";
    t.Address1 = "2 Low Road";
    t.Address2 = "Newtown";
    const ReceiptForm form =
        receiptForm(settings(), &t, "12/03/2026", "200", " CHQ 12 ", "31/03/2026", 35000);
    EXPECT_EQ(form.amount, "200.00");
    EXPECT_EQ(form.balance, "350.00");
    EXPECT_EQ(form.businessName, "Acme Lettings");
    EXPECT_EQ(form.reference, "CHQ 12");

    RecordingPrintDocument doc;
    printReceipt(doc, form);
    struct Case {
        std::string text;
        int x, y;  // x 0: only the height is fixed (centred or right-aligned)
    };
    const Case cases[] = {
        {"Acme Lettings", 0, 1440}, {"1 High Street", 0, 1860}, {"Receipt", 0, 2280},
        {"12/03/2026", 7620, 2820}, {"Jo Bloggs", 2760, 3540},  {"2 Low Road", 2760, 3840},
        {"Newtown", 2760, 4080},    {"200.00", 7800, 3600},     {"Reference ", 1500, 5040},
        {"CHQ 12", 2580, 5040},     {"Paid upto ", 1500, 5340}, {"31/03/2026", 2580, 5340},
        {"350.00", 8460, 5220},
    };
    // The height is always checked. The x position is checked only where a case gives one.
    for (const auto& c : cases) {
        const PrintItem* item = findText(doc, c.text);
        ASSERT_NE(item, nullptr) << c.text;
        EXPECT_EQ(item->y, c.y) << c.text;
        if (c.x != 0) {
            EXPECT_EQ(item->x, c.x) << c.text;
        }
    }
    // Right-aligned caption ends at its box's right edge.
    const PrintItem* caption = findText(doc, "Account Balance ");
    ASSERT_NE(caption, nullptr);
    // The caption is measured in its own font: its x plus its width in Verdana 8.25 must land on
    // 6540 + 1455.
    doc.setFont("Verdana", 8.25);
    EXPECT_EQ(caption->x + doc.textWidth("Account Balance "), 6540 + 1455);
    // Only the "Receipt" title is checked for underline, and the print ends the document.
    EXPECT_TRUE(findText(doc, "Receipt")->font.underline);
    EXPECT_EQ(doc.items().back().kind, PrintItem::Kind::EndDocument);
}

TEST(ReceiptPrint, EmptyReferenceAndPaidToPrintNeitherCaptionNorValue)
{
    // With no tenant, a blank reference and an empty paid-to text, the receipt still prints.
    const ReceiptForm form = receiptForm(settings(), nullptr, "12/03/2026", "550", "  ", "", 55000);
    RecordingPrintDocument doc;
    printReceipt(doc, form);
    EXPECT_EQ(findText(doc, "Reference "), nullptr);
    EXPECT_EQ(findText(doc, "Paid upto "), nullptr);
    EXPECT_NE(findText(doc, "550.00"), nullptr);
    // No tenant: the receipt still prints, with the tenant's lines blank.
    for (const PrintItem& i : doc.texts())
        EXPECT_NE(i.y, 3840) << i.text;
}

TEST(ReceiptPrint, ReferencePrintsAsTheLedgerKeepsIt)
{
    const ReceiptForm form = receiptForm(settings(), nullptr, "12/03/2026", "550",
                                         "  CHQ 0001234567890123456789012", "", 0);
    // The form trims the reference and keeps its first 16 characters, matching what the ledger
    // stores.
    EXPECT_EQ(form.reference, "CHQ 000123456789");
}

}  // namespace
}  // namespace rw
