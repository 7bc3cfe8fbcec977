// The held print job behind the preview: what it plays onto a printer must be exactly what
// drawing straight on that printer gives, page breaks and pictures included.

#include "platform/deferred_print_document.h"
#include "platform/recording_print_document.h"

#include <gtest/gtest.h>

namespace {

// Two invoices' worth of drawing: tabs, fonts, a line, a picture, one that cannot be read, and
// enough lines to run onto a second page of the short page below.
void drawSample(rw::PrintDocument& doc)
{
    for (int invoice = 0; invoice < 2; ++invoice) {
        doc.setFont("Courier New", 12, true);
        doc.printCentredLine("INVOICE");
        doc.setFont("Arial", 10);
        doc.print("Rent");
        doc.tab(40);
        doc.printLine("500.00");
        doc.line(0, doc.currentY(), doc.printableWidth(), doc.currentY());
        EXPECT_TRUE(doc.drawPicture("logo.png", 100, doc.currentY()));
        EXPECT_FALSE(doc.drawPicture("missing.png", 100, 0));
        for (int i = 0; i < 12; ++i)
            doc.printLine("line " + std::to_string(i));
        doc.endDocument();
    }
}

rw::RecordingPrintDocument shortPage()
{
    rw::RecordingPrintDocument doc(9000, 2400);
    doc.addPicture("logo.png", {1440, 720});
    return doc;
}

TEST(DeferredPrintDocument, PlaysBackWhatADirectPrintDraws)
{
    auto direct = shortPage();
    drawSample(direct);

    auto printer = shortPage();
    rw::DeferredPrintDocument held(printer);
    drawSample(held);
    EXPECT_TRUE(printer.items().empty()) << "nothing reaches the printer before it is played";
    EXPECT_EQ(held.documents(), 2);
    EXPECT_EQ(held.printableWidth(), 9000);

    held.playOnto(printer);
    EXPECT_EQ(printer.listing(), direct.listing());
    // A preview repaints: a second play gives the same drawing again.
    auto preview = shortPage();
    held.playOnto(preview);
    held.playOnto(preview);
    EXPECT_EQ(preview.items().size(), 2 * direct.items().size());
}

TEST(DeferredPrintDocument, NothingDrawnIsEmpty)
{
    auto printer = shortPage();
    rw::DeferredPrintDocument held(printer);
    EXPECT_TRUE(held.empty());
    held.tab(10);  // moves only
    EXPECT_TRUE(held.empty());
    held.print("x");
    EXPECT_FALSE(held.empty());
}

}  // namespace
