// The print position rules every layout relies on (tabs, line breaks, new pages, the end of
// a document), through the recording printer and its fixed metrics.

#include <gtest/gtest.h>

#include "platform/recording_print_document.h"

namespace rw {
namespace {

TEST(PrintDocument, TabMovesToTheColumnOrToTheSameColumnOfTheNextLine)
{
    RecordingPrintDocument doc;
    doc.setFont("Courier New", 10);
    EXPECT_EQ(doc.columnWidth(), 120);
    EXPECT_EQ(doc.lineHeight(), 240);

    doc.tab(11);
    EXPECT_EQ(doc.currentX(), 1200);
    doc.print("abcde");  // ends where column 16 begins
    doc.tab(16);         // standing on the column is not past it
    EXPECT_EQ(doc.currentX(), 1800);
    EXPECT_EQ(doc.currentY(), 0);
    doc.print("x");
    doc.tab(16);  // one character past: the next line
    EXPECT_EQ(doc.currentX(), 1800);
    EXPECT_EQ(doc.currentY(), 240);
    doc.tab(0);  // below 1 counts as column 1
    EXPECT_EQ(doc.currentX(), 0);
    EXPECT_EQ(doc.currentY(), 480);

    // Columns and line height follow the current font.
    doc.setFontSize(12);
    doc.print("ab");
    doc.tab(2);
    EXPECT_EQ(doc.currentX(), 144);
    EXPECT_EQ(doc.currentY(), 480 + 288);

    const auto texts = doc.texts();
    ASSERT_EQ(texts.size(), 3U);
    EXPECT_EQ(texts[0].column, 11);
    EXPECT_EQ(texts[0].lastColumn, 15);
    EXPECT_EQ(texts[1].column, 16);
}

TEST(PrintDocument, PrintLineEndsTheLineThePositionStandsOn)
{
    RecordingPrintDocument doc;
    doc.print("abc");
    doc.printLine();  // ends the row of "abc": no empty row
    EXPECT_EQ(doc.currentX(), 0);
    EXPECT_EQ(doc.currentY(), 240);
    doc.printLine();  // now an empty row
    doc.printLine("def");
    EXPECT_EQ(doc.currentY(), 720);
    EXPECT_EQ(doc.texts().back().y, 480);
    // Empty texts draw nothing.
    EXPECT_EQ(doc.items().size(), 2U);
}

TEST(PrintDocument, TextThatDoesNotFitStartsANewPageEmptyLinesDoNot)
{
    RecordingPrintDocument doc(11520, 1000);  // room for four 10-point lines
    for (int i = 0; i < 6; ++i)
        doc.printLine();
    EXPECT_EQ(doc.currentY(), 1440);
    EXPECT_TRUE(doc.items().empty());

    doc.setCurrentY(760);  // 760 + 240 = 1000 still fits
    doc.setCurrentX(300);
    doc.printLine("fits");
    doc.setCurrentX(300);
    doc.printLine("next page");
    const auto& items = doc.items();
    ASSERT_EQ(items.size(), 3U);
    EXPECT_EQ(items[0].y, 760);
    EXPECT_EQ(items[1].kind, PrintItem::Kind::NewPage);
    EXPECT_EQ(items[2].x, 300);
    EXPECT_EQ(items[2].y, 0);
    EXPECT_EQ(doc.currentY(), 240);
}

TEST(PrintDocument, EndDocumentStartsTheNextAtTheTopInTheDefaultFont)
{
    RecordingPrintDocument doc;
    doc.setFont("Courier New", 14, true);
    doc.setItalic(true);
    doc.setCurrentY(5000);
    doc.print("abc");
    doc.line(0, 0, 100, 100);  // lines leave the position alone
    EXPECT_EQ(doc.currentX(), 3 * 168);
    doc.endDocument();
    EXPECT_EQ(doc.currentX(), 0);
    EXPECT_EQ(doc.currentY(), 0);
    EXPECT_EQ(doc.font(), PrintFont{});
    EXPECT_EQ(doc.items().back().kind, PrintItem::Kind::EndDocument);
}

TEST(PrintDocument, PicturesAreDrawnInTheirNaturalSizeOrNotAtAll)
{
    RecordingPrintDocument doc;
    doc.addPicture("/pics/logo.bmp", {1500, 900});
    EXPECT_EQ(doc.pictureSize("/pics/logo.bmp"), (PictureSize{1500, 900}));
    EXPECT_FALSE(doc.pictureSize("/pics/other.bmp"));
    EXPECT_FALSE(doc.drawPicture("/pics/other.bmp", 10, 20));
    EXPECT_EQ(doc.drawPicture("/pics/logo.bmp", 10, 20), (PictureSize{1500, 900}));
    EXPECT_EQ(doc.listing(), "picture x=10 y=20 w=1500 h=900 \"/pics/logo.bmp\"\n");
}

TEST(PrintDocument, ClearOfTextFindsTheNearestHeightNoPrintedTextSpans)
{
    RecordingPrintDocument doc;
    doc.setFont("Courier New", 10);  // 120 twips a column, 240 a line
    doc.setCurrentY(1000);
    doc.setCurrentX(1200);
    doc.printLine("abcde");  // 1200..1800 x 1000..1240
    doc.setCurrentX(1200);
    doc.printLine("abcde");  // 1200..1800 x 1240..1480
    doc.setCurrentY(3000);
    doc.setCurrentX(6000);
    doc.print("fgh");  // 6000..6360 x 3000..3240

    struct Case {
        const char* name;
        int y, x1, x2, expected;
    };
    const Case cases[] = {
        {"above everything", 500, 0, 11000, 500},
        {"on a top edge", 1000, 0, 11000, 1000},
        {"between two rows", 1240, 1000, 2000, 1240},
        {"inside the lower row, near its bottom", 1400, 1000, 2000, 1480},
        {"inside the upper row, near its top", 1050, 1000, 2000, 1000},
        {"a tie goes up", 3120, 5000, 7000, 3000},
        {"drawn right to left", 1400, 2000, 1000, 1480},
        {"ending where the text begins", 1100, 0, 1200, 1100},
        {"beside the text", 3100, 6360, 7000, 3100},
        {"only across the second text", 3200, 6100, 6200, 3240},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(doc.clearOfText(c.y, c.x1, c.x2), c.expected);
    }

    // A new document, or a new page, forgets the texts of the last one.
    doc.endDocument();
    EXPECT_EQ(doc.clearOfText(1100, 0, 11000), 1100);
    RecordingPrintDocument short_(11520, 1000);
    short_.setCurrentY(700);
    short_.printLine("first page");
    short_.printLine("second page");  // 940 + 240 does not fit: y = 0 on a new page
    EXPECT_EQ(short_.clearOfText(800, 0, 11000), 800);
    EXPECT_EQ(short_.clearOfText(100, 0, 11000), 0);
}

}  // namespace
}  // namespace rw
