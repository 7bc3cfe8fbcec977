// The printed invoice through the recording printer (one column = size x 12 twips, one line
// = size x 24 twips): whole pages against golden listings, and the layout rules that are
// easy to get wrong asserted directly.
//
// The golden listings live in tests/fixtures/invoice_*.txt. After a deliberate layout
// change, run the tests once with the environment variable RW_UPDATE_GOLDEN set: they then
// rewrite the listings instead of comparing, and the diff shows what moved.

#include <gtest/gtest.h>

#include "billing/invoice.h"
#include "platform/recording_print_document.h"
#include "store/text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace rw {
namespace {

// A bill line from the texts it shows.
rw::BillLine shownLine(std::string description, std::string_view net, std::string_view tax,
                       std::string_view total)
{
    // The three amounts are given as the texts the printed row shows, so a test can compare them
    // directly with the listing, for example "500.00" appears as "500.00" in its column.
    return {std::move(description), rw::BillAmount::fromShown(net), rw::BillAmount::fromShown(tax),
            rw::BillAmount::fromShown(total)};
}

// The size registered for the logo in printed() and returned by FacePrintDocument, so positions
// derived from it hold on both printers: a right logo sits at printableWidth - 1800 - 400, and a
// centred one pushes the letterhead down to 1200 + 480.
constexpr int kLogoWidth = 1800;
constexpr int kLogoHeight = 1200;

// ShowLogo and the three logo position flags are not set here; each test that wants a logo sets
// them. The logo path matches the picture printed() registers.
LandlordRecord sampleSettings()
{
    LandlordRecord s;
    s.HeadingLine1 = "Harbourside Lettings";
    s.HeadingLine2 = "14 Quay Street";
    s.HeadingLine3 = "Port Ellis 3021";
    s.HeadingLine4 = "ph: 555 0142";
    s.HeadingLine5 = "accounts@harbourside.example";
    s.HeadingFont1 = s.HeadingFont2 = s.HeadingFont3 = s.HeadingFont4 = s.HeadingFont5 = "Arial";
    s.HeadingSize1 = 20;
    s.HeadingSize2 = s.HeadingSize3 = 12;
    s.HeadingSize4 = s.HeadingSize5 = 10;
    // Italic flags are texts; the italic test shows "TRUE" prints italic and "False" does not, so
    // the comparison ignores case.
    s.HeadingItalic1 = s.HeadingItalic2 = s.HeadingItalic3 = s.HeadingItalic4 = s.HeadingItalic5 =
        "false";
    s.BillTitle = "INVOICE";
    s.BillTitleFont = "Arial";
    s.BillTitleSize = 18;
    s.BillTitleItalic = "false";
    s.MoneySymbol = "$";
    s.TaxName = "Tax";
    s.PeriodHeading = "Rental Period";
    s.LogoFolder = "/logos";
    s.LogoFile = "crest.bmp";
    return s;
}

Bill sampleBill()
{
    Bill b;
    b.PropertyCode = "QUAY14";
    b.TenantCode = "T0042";
    b.TenantFound = true;
    // Four address lines; the fourth is expected on the fourth row of the address block.
    b.Addressee = {"Jane Holloway", "7 Elm Court", "Northfield", "Port Ellis   3022"};
    b.PropertyName = "Quay Street Flat 2";
    b.PropertyAddress1 = "14 Quay Street";
    // The trailing spaces are kept: the tests look up "Payment Due by 1st of the month    " with
    // them, so the text is printed as given.
    b.PaymentDue = "1st of the month    ";
    b.Lines[1] = shownLine("Rent", "500.00", "50.00", "550.00");
    b.Lines[2] = shownLine("Water Rates", "33.33", "3.33", "36.66");
    b.Lines[4] = shownLine("Cleaning", "80.00", ".00", "80.00");
    b.Lines[7] = shownLine("Late Fee", "21.00", "2.10", "23.10");
    b.TaxTotal = rw::Cents::fromText("55.43");
    b.ChargesTotal = rw::Cents::fromText("634.33");
    b.NetCharges = rw::Cents::fromText("634.33");
    b.NetChargesTax = rw::Cents::fromText("55.43");
    b.PrevBalance = rw::BillAmount::fromShown("300.00");
    b.SincePaid = rw::BillAmount::fromShown("120.00");
    b.AmountDue = rw::Cents::fromText("869.76");
    b.GlobalMessage = "Our bank details have changed: see the enclosed letter.";
    b.PropertyMessage = "Thank you for your prompt payments.";
    b.BillDate = "15/03/2024";
    return b;
}

// A bill with only the given lines, for the table rules.
Bill tableBill(std::initializer_list<std::pair<int, BillLine>> lines)
{
    // Starting from sampleBill keeps every other field, and clearing Lines leaves all lines unused
    // before the given ones are set. Keys index Lines directly, so they are the bill's line
    // numbers (1 to 7 in these tests).
    Bill b = sampleBill();
    b.Lines = {};
    for (const auto& [k, line] : lines)
        b.Lines[static_cast<std::size_t>(k)] = line;
    return b;
}

// The picture is registered under the path logoPath builds from sampleSettings, so a logo setting
// that names crest.bmp finds it and any other file name does not. "1/03/2024" is the period start
// printed after the period heading.
RecordingPrintDocument printed(const LandlordRecord& settings, const Bill& bill)
{
    RecordingPrintDocument doc;
    doc.addPicture("/logos/crest.bmp", {kLogoWidth, kLogoHeight});
    printInvoice(doc, settings, bill, "1/03/2024");
    return doc;
}

// The n-th (0-based) text item that reads exactly `text`.
PrintItem textItem(const RecordingPrintDocument& doc, const std::string& text, int n = 0)
{
    // n-- == 0 tests the value before the decrement, so n = 1 skips the first match and returns
    // the second. A miss is a non-fatal failure and returns a default item, so the test goes on
    // with its fields.
    for (const auto& item : doc.texts()) {
        if (item.text == text && n-- == 0)
            return item;
    }
    ADD_FAILURE() << "no text \"" << text << "\"";
    return {};
}

// Items keep print order, and the tests compare rows as ordered vectors, so the order in which a
// row is printed is part of what they check.
std::vector<PrintItem> textsAt(const RecordingPrintDocument& doc, int y)
{
    std::vector<PrintItem> row;
    for (const auto& item : doc.texts()) {
        if (item.y == y)
            row.push_back(item);
    }
    return row;
}

// Rules in drawing order; the frame test compares them in that order.
std::vector<PrintItem> linesOf(const RecordingPrintDocument& doc)
{
    std::vector<PrintItem> lines;
    for (const auto& item : doc.items()) {
        if (item.kind == PrintItem::Kind::Line)
            lines.push_back(item);
    }
    return lines;
}

// Columns are the recording printer's columns of the item's own font; lastColumn is column +
// characters - 1, as in "Rent" at 43..46.
struct Placed {
    std::string text;
    int column;
    int lastColumn;
    bool operator==(const Placed&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages, so a
// mismatch reads "Rent" 43..46 rather than raw bytes.
void PrintTo(const Placed& p, std::ostream* out)
{
    *out << '"' << p.text << "\" " << p.column << ".." << p.lastColumn;
}

std::vector<Placed> placed(const std::vector<PrintItem>& row)
{
    std::vector<Placed> result;
    for (const auto& item : row)
        result.push_back({item.text, item.column, item.lastColumn});
    return result;
}

// Binary mode makes the comparison byte for byte, line endings included.
std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(Invoice, WholePageMatchesItsGoldenListingForEachLetterhead)
{
    struct Case {
        const char* file;
        std::int16_t showLogo, left, center, right;
    };
    // -1 switches a flag on and 0 leaves it off; the first case prints no logo at all.
    const Case cases[] = {
        {"invoice_no_logo.txt", 0, 0, 0, 0},
        {"invoice_logo_left.txt", -1, -1, 0, 0},
        {"invoice_logo_right.txt", -1, 0, 0, -1},
        {"invoice_logo_center.txt", -1, 0, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        LandlordRecord settings = sampleSettings();
        settings.ShowLogo = c.showLogo;
        settings.LogoLeft = c.left;
        settings.LogoCenter = c.center;
        settings.LogoRight = c.right;
        const std::string actual = printed(settings, sampleBill()).listing();

        const std::filesystem::path golden = std::filesystem::path(RW_FIXTURES_DIR) / c.file;
        // In update mode the listing is written and the comparison skipped for that case, so such
        // a run passes whatever the layout.
        if (std::getenv("RW_UPDATE_GOLDEN")) {
            std::ofstream(golden, std::ios::binary) << actual;
            continue;
        }
        // An ASSERT inside the loop ends the whole test at the first missing listing, leaving the
        // later letterheads unchecked.
        ASSERT_TRUE(std::filesystem::exists(golden)) << golden;
        EXPECT_EQ(readFile(golden), actual);
    }
}

TEST(Invoice, ChargeRowAlignsDescriptionAndAmountsOnTheirColumns)
{
    const auto doc =
        printed(sampleSettings(), tableBill({{1, shownLine("Rent", "500.00", "50.00", "550.00")}}));
    const int row = textItem(doc, "Rent").y;
    // Only description, net and tax appear on the row; the line total is not printed here. The
    // description ends at column 46, as "Totals" does in the totals row, and both tax amounts end
    // at 82.
    const std::vector<Placed> expected = {
        {"Rent", 43, 46}, {"$", 55, 55}, {"500.00", 58, 63}, {"$", 75, 75}, {"50.00", 78, 82}};
    EXPECT_EQ(placed(textsAt(doc, row)), expected);
    // The heading row sits two rows above the first charge row.
    const PrintItem heading = textItem(doc, "Description");
    // 480 is two rows of 240, the line height of the default size-10 font.
    EXPECT_EQ(heading.y, row - 480);
    EXPECT_TRUE(heading.font.bold);
    EXPECT_EQ(heading.column, 28);
    // The tax heading is printed with its trailing padding, so it is looked up with it.
    EXPECT_EQ(textItem(doc, "Tax     ").column, 78);
}

TEST(Invoice, NetTooWideForItsColumnMovesToTheNextRow)
{
    // "123456.00" has nine characters, more than the net column takes.
    const auto doc = printed(sampleSettings(),
                             tableBill({{1, shownLine("Rent", "123456.00", "", "123456.00")}}));
    const PrintItem description = textItem(doc, "Rent");
    // at(1) is the second item on the description row and throws if the row holds only the
    // description. The symbol keeps column 55 and the amount moves one row down into that same
    // column.
    const PrintItem symbol = textsAt(doc, description.y).at(1);
    EXPECT_EQ(symbol.text, "$");
    EXPECT_EQ(symbol.column, 55);
    const PrintItem net = textItem(doc, "123456.00");
    EXPECT_EQ(net.y, description.y + 240);
    EXPECT_EQ(net.column, 55);
}

TEST(Invoice, UnusedLinesLeaveOneEmptyRowBetweenUsedOnes)
{
    const BillLine noTax = shownLine("", "100.00", "", "100.00");
    const BillLine withTax = shownLine("", "100.00", "10.00", "110.00");
    struct Case {
        const char* name;
        std::vector<int> used;
        BillLine line;
        std::vector<int> rows;  // rows of the used lines, counted from the heading row
    };
    const Case cases[] = {
        {"1 and 4 without tax", {1, 4}, noTax, {2, 4}},
        {"1 and 4 with tax", {1, 4}, withTax, {2, 4}},
        {"1 and 2 without tax", {1, 2}, noTax, {2, 3}},
        {"first line unused", {2, 3}, noTax, {3, 4}},
        {"all without tax", {1, 2, 3, 4, 5, 6, 7}, noTax, {2, 3, 4, 5, 6, 7, 8}},
        {"all with tax", {1, 2, 3, 4, 5, 6, 7}, withTax, {2, 3, 4, 5, 6, 7, 8}},
        {"7 alone with tax", {7}, withTax, {3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bill bill = tableBill({});
        // Each used line gets its own description so it can be found by text.
        for (const int k : c.used) {
            bill.Lines[static_cast<std::size_t>(k)] = c.line;
            bill.Lines[static_cast<std::size_t>(k)].Description = "L" + std::to_string(k);
        }
        const auto doc = printed(sampleSettings(), bill);
        const int heading = textItem(doc, "Description").y;
        // The first dotted text bounds the table from below; only rows between it and the heading
        // are counted.
        const int dots = textItem(doc, ".........").y;
        // Every row of the table that has anything on it.
        std::set<int> rows;
        // Integer division files every item under its row; gathering all texts, not just the
        // descriptions, also fails the test if anything of a line lands on a row of its own.
        for (const auto& item : doc.texts()) {
            if (item.y > heading && item.y < dots)
                rows.insert((item.y - heading) / 240);
        }
        std::vector<int> used;
        for (const int k : c.used)
            used.push_back((textItem(doc, "L" + std::to_string(k)).y - heading) / 240);
        EXPECT_EQ(used, c.rows);
        EXPECT_EQ(std::vector<int>(rows.begin(), rows.end()), c.rows);
    }
}

TEST(Invoice, BalanceStripAndOutstandingRow)
{
    const auto doc = printed(sampleSettings(), sampleBill());
    const PrintItem heading = textItem(doc, "Prev. Bal.");
    EXPECT_EQ(heading.column, 34);
    EXPECT_EQ(textItem(doc, "Since Paid").column, 53);
    // The strip prints each amount after its symbol; 180.00 is the outstanding balance, 300 less
    // 120.
    const std::vector<Placed> strip = {{"$", 32, 32},      {"300.00", 37, 42}, {"$", 52, 52},
                                       {"120.00", 57, 62}, {"$", 72, 72},      {"180.00", 77, 82}};
    // The amounts stand below their headings, with the box's top rule between the two rows.
    const int amounts = textItem(doc, "300.00").y;
    EXPECT_GE(amounts, heading.y + 240);
    EXPECT_EQ(placed(textsAt(doc, amounts)), strip);

    // The second text reading "Outstanding"; the first is elsewhere on the page.
    const PrintItem outstanding = textItem(doc, "Outstanding", 1);
    EXPECT_EQ(outstanding.font, (PrintFont{"Courier New", 12}));
    // Columns scale with the font: in size 12 a column is 144 twips, so column 54 starts at 7776.
    EXPECT_EQ(outstanding.column, 54);
    const std::vector<Placed> row = {{"Outstanding", 54, 64}, {"$", 68, 68}, {"180.00", 71, 76}};
    EXPECT_EQ(placed(textsAt(doc, outstanding.y)), row);
}

TEST(Invoice, TotalsAmountDueAndClosingLines)
{
    Bill bill = sampleBill();
    // A credit that matches no sum of the other amounts: the Amount Due row prints bill.AmountDue
    // as given, sign included.
    bill.AmountDue = rw::Cents::fromText("-25.50");  // a credit
    bill.PrevBalance = rw::BillAmount::fromShown("-715.52");
    bill.SincePaid = rw::BillAmount::fromShown("");
    const auto doc = printed(sampleSettings(), bill);

    const std::vector<Placed> totals = {
        {"Totals", 41, 46}, {"$", 55, 55}, {"634.33", 58, 63}, {"$", 75, 75}, {"55.43", 78, 82}};
    EXPECT_EQ(placed(textsAt(doc, textItem(doc, "Totals").y)), totals);

    const PrintItem net = textItem(doc, "Net. Charges");
    // 288 is one line of a size-12 font, so the tax row is the row directly below Net. Charges.
    EXPECT_EQ(placed(textsAt(doc, net.y + 288)),
              (std::vector<Placed>{{"Tax", 62, 64}, {"$", 68, 68}, {"55.43", 72, 76}}));

    const PrintItem due = textItem(doc, "Amount Due");
    EXPECT_EQ(due.font, (PrintFont{"Courier New", 14, true}));
    // 3 * 288 is the tax row, an empty line, then Amount Due.
    EXPECT_EQ(due.y, net.y + 3 * 288);  // the tax row, then an empty line
    EXPECT_EQ(placed(textsAt(doc, due.y)),
              (std::vector<Placed>{{"Amount Due", 43, 52}, {"$", 57, 57}, {"-25.50", 60, 65}}));

    const PrintItem eoe = textItem(doc, "E.& O.E.");
    EXPECT_EQ(eoe.font, (PrintFont{"Arial", 7}));
    EXPECT_EQ(eoe.column, 165);
    // 336 is the size-14 line of Amount Due and 168 one line of Arial 7, so one empty small line
    // lies between them.
    EXPECT_EQ(eoe.y, due.y + 336 + 168);
    const PrintItem payment = textItem(doc, "Payment Due by 1st of the month    ");
    EXPECT_EQ(payment.column, 80);
    EXPECT_EQ(payment.y, eoe.y + 168);
    const PrintItem message = textItem(doc, "Thank you for your prompt payments.");
    EXPECT_EQ(message.column, 15);
    // Two lines of the default font, 2 * 240, separate the payment line from the property message.
    EXPECT_EQ(message.y, payment.y + 480);
    // The global message follows the property message after three default lines.
    EXPECT_EQ(textItem(doc, sampleBill().GlobalMessage).y, message.y + 3 * 240);
}

TEST(Invoice, ItalicLetterheadSettingCarriesToTheClosingLines)
{
    LandlordRecord settings = sampleSettings();
    settings.HeadingItalic1 = "TRUE";
    settings.HeadingItalic2 = "False";
    const auto doc = printed(settings, sampleBill());
    EXPECT_TRUE(textItem(doc, "Harbourside Lettings").font.italic);
    EXPECT_FALSE(textItem(doc, "14 Quay Street").font.italic);
    EXPECT_TRUE(textItem(doc, "E.& O.E.").font.italic);
    EXPECT_TRUE(textItem(doc, "Payment Due by 1st of the month    ").font.italic);
    EXPECT_TRUE(textItem(doc, sampleBill().GlobalMessage).font.italic);
    EXPECT_FALSE(textItem(doc, "Amount Due").font.italic);
}

TEST(Invoice, NoTenantLeavesOutAddressFrameAndFoldMarks)
{
    Bill bill = sampleBill();
    bill.TenantFound = false;
    // Both the flag and the address lines are cleared, so nothing of the addressee can leak into
    // the page.
    bill.Addressee = {};
    const auto doc = printed(sampleSettings(), bill);

    RecordingPrintDocument head;
    // headNoLogo on a separate document gives the Y at which the letterhead ends for these
    // settings; without a tenant the date row starts right there.
    const int y = headNoLogo(head, sampleSettings());

    const PrintItem date = textItem(doc, "Date   15/03/2024");
    EXPECT_EQ(date.column, 65);
    EXPECT_EQ(date.y, y);
    for (const auto& item : doc.texts()) {
        EXPECT_EQ(item.text.find("Rental Period"), std::string::npos);
        // The addressee name is the Arial bold text of the address block, so no bold Arial text
        // means the block was left out.
        EXPECT_FALSE(item.font.name == "Arial" && item.font.bold) << item.text;
    }
    const auto lines = linesOf(doc);
    ASSERT_FALSE(lines.empty());
    // The first line is the rule across the page, 200 twips below the unchanged Y.
    EXPECT_EQ(lines.front().x, 800);
    EXPECT_EQ(lines.front().y, y + 200);
    for (const auto& line : lines) {
        // x 1200 is the address frame's left edge and x 10 the left end of a fold mark; neither
        // may appear.
        EXPECT_NE(line.x, 1200);
        EXPECT_NE(line.x, 10);
    }
}

TEST(Invoice, AddressBlockFrameAndFoldMarks)
{
    struct Case {
        int y;
        std::vector<int> marks;
    };
    // The frame's bottom is y + 1400: 4800, 5000 and 5200.
    const Case cases[] = {{3400, {5800}}, {3600, {6000}}, {3800, {6200, 1200}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        RecordingPrintDocument doc;
        // The current Y is set to the same value that is passed in, so the block starts where the
        // document already stands.
        doc.setCurrentY(c.y);
        // The returned Y is the frame's bottom, from which the rest of the page continues.
        EXPECT_EQ(headMailingAddress(doc, sampleSettings(), sampleBill(), "1/03/2024", c.y),
                  c.y + 1400);

        const std::vector<Placed> first = {{"Jane Holloway", 15, 27},
                                           {"Rental Period   1/03/2024", 56, 80}};
        EXPECT_EQ(placed(textsAt(doc, c.y + 240)), first);
        EXPECT_TRUE(textsAt(doc, c.y + 240).front().font.bold);
        EXPECT_EQ(textItem(doc, "Code   QUAY14").column, 65);
        EXPECT_EQ(textItem(doc, "Property   Quay Street Flat 2").column, 61);
        EXPECT_EQ(textItem(doc, "Port Ellis   3022").y, c.y + 4 * 240);
        EXPECT_EQ(textItem(doc, "14 Quay Street").column, 72);

        std::vector<std::array<int, 4>> lines;
        for (const auto& line : linesOf(doc))
            lines.push_back({line.x, line.y, line.x2, line.y2});
        const int top = c.y + 150;
        const int bottom = c.y + 1400;
        // The frame is drawn clockwise from its top-left corner, each side ending where the next
        // begins.
        std::vector<std::array<int, 4>> expected = {{1200, top, 5500, top},
                                                    {5500, top, 5500, bottom},
                                                    {5500, bottom, 1200, bottom},
                                                    {1200, bottom, 1200, top}};
        // Each mark is a pair of short rules, one at each edge of the page.
        for (const int mark : c.marks) {
            expected.push_back({10, mark, 300, mark});
            expected.push_back({11000, mark, 11300, mark});
        }
        EXPECT_EQ(lines, expected);
    }
}

TEST(Invoice, PropertyLinesAreCutToTwentyFiveCharacters)
{
    Bill bill = sampleBill();
    // A code of 28 characters and a name of 32; only the value after the label is cut.
    bill.PropertyCode = "ABCDEFGHIJKLMNOPQRSTUVWXYZ12";
    bill.PropertyName = "The Old Harbour Master's Cottage";
    RecordingPrintDocument doc;
    headMailingAddress(doc, sampleSettings(), bill, "", 0);
    EXPECT_EQ(textItem(doc, "Code   ABCDEFGHIJKLMNOPQRSTUVWXY").column, 65);
    // Cutting to 25 characters keeps the trailing space of "The Old Harbour Master's ".
    EXPECT_EQ(textItem(doc, "Property   The Old Harbour Master's ").column, 61);
}

TEST(Invoice, LetterheadWithoutLogoIsCentredWithTheTitleBelow)
{
    LandlordRecord settings = sampleSettings();
    settings.HeadingFont1 = "Times New Roman";
    settings.HeadingSize1 = 18;
    RecordingPrintDocument doc;
    const int y = headNoLogo(doc, settings);

    const int width = doc.printableWidth();
    const PrintItem name = textItem(doc, "Harbourside Lettings");
    EXPECT_EQ(name.font, (PrintFont{"Times New Roman", 18}));
    EXPECT_EQ(name.y, 480);  // two empty lines in the default font
    // Centred by the recorded width: 20 characters at 18 x 12 = 216 twips each.
    EXPECT_EQ(name.x, (width - 20 * 216) / 2);
    const PrintItem street = textItem(doc, "14 Quay Street");
    EXPECT_EQ(street.x, (width - 14 * 144) / 2);

    const PrintItem last = textItem(doc, "accounts@harbourside.example");
    const PrintItem title = textItem(doc, "INVOICE");
    // 240 is the size-10 line of the last heading line, plus a gap of 200 before the title.
    EXPECT_EQ(title.y, last.y + 240 + 200);
    EXPECT_EQ(title.x, (width - 7 * 216) / 2);
    // 432 is one line of the size-18 title: the title line and one empty line of the same size.
    EXPECT_EQ(y, title.y + 2 * 432);
}

TEST(Invoice, LogoPlacementAndAnUnreadableLogo)
{
    LandlordRecord settings = sampleSettings();
    settings.ShowLogo = -1;
    settings.LogoRight = -1;
    // logoPath drops the folder's trailing spaces and the spaces around the file name and joins
    // them with one slash.
    settings.LogoFolder = "/logos   ";
    settings.LogoFile = "  crest.bmp  ";
    EXPECT_EQ(logoPath(settings), "/logos/crest.bmp");

    const auto withLogo = printed(settings, sampleBill());
    const auto& items = withLogo.items();
    const auto picture = std::find_if(items.begin(), items.end(), [](const PrintItem& item) {
        return item.kind == PrintItem::Kind::Picture;
    });
    ASSERT_NE(picture, items.end());
    // A right logo sits 400 twips in from the right edge, 500 down.
    EXPECT_EQ(picture->x, withLogo.printableWidth() - kLogoWidth - 400);
    EXPECT_EQ(picture->y, 500);
    // With the logo on the right the letterhead and the title move to fixed left positions instead
    // of being centred.
    EXPECT_EQ(textItem(withLogo, "Harbourside Lettings").x, 400);
    EXPECT_EQ(textItem(withLogo, "INVOICE").x, 4000);

    // The same letterhead, only the picture missing.
    settings.LogoFile = "missing.bmp";
    const auto without = printed(settings, sampleBill());
    std::string expected = withLogo.listing();
    const auto start = expected.find("picture ");
    ASSERT_NE(start, std::string::npos);
    // Removing just the picture line must give the listing of the unreadable case: everything else
    // stays where it was with the logo.
    expected.erase(start, expected.find('\n', start) + 1 - start);
    EXPECT_EQ(without.listing(), expected);

    // Centred: the letterhead starts below the logo's height, or at the top without it.
    settings.LogoRight = 0;
    settings.LogoCenter = -1;
    settings.LogoFile = "crest.bmp";
    // A centred logo is printed above the letterhead, which then starts after its height and the
    // two default lines.
    EXPECT_EQ(textItem(printed(settings, sampleBill()), "Harbourside Lettings").y,
              kLogoHeight + 480);
    settings.LogoFile = "missing.bmp";
    EXPECT_EQ(textItem(printed(settings, sampleBill()), "Harbourside Lettings").y, 480);
}

// What a rule may not cross: a text's box runs from its left edge over its width, and from the
// top of its line down one line height (text is drawn from the top of its line).
struct TextBox {
    std::string text;
    int left, top, right, bottom;
};

struct Rule {
    int x1, y1, x2, y2;
};

struct Page {
    std::vector<TextBox> texts;
    std::vector<Rule> rules;
};

// Widths come from the character count times the recording's column width for the size, heights
// from its line height; the face name plays no part, as in the recording.
Page pageOf(const RecordingPrintDocument& doc)
{
    Page page;
    for (const auto& item : doc.items()) {
        if (item.kind == PrintItem::Kind::Text) {
            const int width = static_cast<int>(charCount(item.text)) *
                              RecordingPrintDocument::charWidth(item.font.size);
            page.texts.push_back({item.text, item.x, item.y, item.x + width,
                                  item.y + RecordingPrintDocument::lineHeightOf(item.font.size)});
        } else if (item.kind == PrintItem::Kind::Line) {
            page.rules.push_back({item.x, item.y, item.x2, item.y2});
        }
    }
    return page;
}

// A rule crosses a text when it lies strictly inside the box across its direction and
// overlaps the box along it; a rule on an edge only touches.
bool crosses(const Rule& r, const TextBox& t)
{
    const auto overlaps = [](int a, int b, int low, int high) {
        return std::min(a, b) < high && std::max(a, b) > low;
    };
    if (r.y1 == r.y2)
        return r.y1 > t.top && r.y1 < t.bottom && overlaps(r.x1, r.x2, t.left, t.right);
    if (r.x1 == r.x2)
        return r.x1 > t.left && r.x1 < t.right && overlaps(r.y1, r.y2, t.top, t.bottom);
    // A slanted rule is a failure of its own and also counted as a crossing, so it cannot go
    // unnoticed.
    ADD_FAILURE() << "slanted line " << r.x1 << "," << r.y1 << " " << r.x2 << "," << r.y2;
    return true;
}

std::vector<std::string> crossings(const Page& page)
{
    std::vector<std::string> found;
    // Every pair is checked and every crossing listed, so one failure shows them all.
    for (const auto& r : page.rules) {
        for (const auto& t : page.texts) {
            if (crosses(r, t))
                found.push_back("line " + std::to_string(r.x1) + "," + std::to_string(r.y1) + "-" +
                                std::to_string(r.x2) + "," + std::to_string(r.y2) + " through \"" +
                                t.text + "\" at y=" + std::to_string(t.top));
        }
    }
    return found;
}

// A printer with the proportions of the installed faces rather than the recording's round
// numbers: lines about 1.13 em apart for Courier New and 1.15 em for the others (the recording
// has 1.2 em), and columns of the proportional faces narrower than Courier's (Arial 10 has
// 88 twips). Rules placed for one set of metrics only would cross text on the other.
class FacePrintDocument final : public PrintDocument {
public:
    Page page;

    // The same page size as the recording, so positions that depend on the width are comparable.
    int printableWidth() const override { return RecordingPrintDocument::kDefaultWidth; }
    int printableHeight() const override { return RecordingPrintDocument::kDefaultHeight; }

protected:
    static bool courier(const PrintFont& font)
    {
        return equalsIgnoreCase(font.name, "Courier New");
    }
    int averageCharWidth(const PrintFont& font) const override
    {
        // Arial 10 gives 88 twips a column, Courier New 10 gives 120.
        return static_cast<int>(std::lround(font.size * (courier(font) ? 12 : 8.8)));
    }
    int measureText(const PrintFont& font, std::string_view text) const override
    {
        // Every character counts as the average width, so proportional faces are measured as fixed
        // pitch.
        return static_cast<int>(charCount(text)) * averageCharWidth(font);
    }
    int fontLineHeight(const PrintFont& font) const override
    {
        // Courier New 10 rounds 226.6 to 227 twips, the other faces at size 10 give 230, against
        // the recording's 240.
        return static_cast<int>(std::lround(font.size * 20 * (courier(font) ? 1.133 : 1.15)));
    }
    void drawText(int x, int y, const PrintFont& font, std::string_view text) override
    {
        // Boxes are stored as drawn, top at the given y, matching pageOf.
        page.texts.push_back(
            {std::string(text), x, y, x + measureText(font, text), y + fontLineHeight(font)});
    }
    void drawLine(int x1, int y1, int x2, int y2) override
    {
        page.rules.push_back({x1, y1, x2, y2});
    }
    std::optional<PictureSize> readPicture(const std::string&) override
    {
        // Any path reads as the logo, so every logo setting prints one on this printer.
        return PictureSize{kLogoWidth, kLogoHeight};
    }
    bool paintPicture(const std::string&, int, int, PictureSize) override { return true; }
    void startNewPage() override {}
    void finishDocument() override {}
};

LandlordRecord withLetterhead(std::int16_t showLogo, std::int16_t left, std::int16_t center,
                              std::int16_t right)
{
    LandlordRecord settings = sampleSettings();
    settings.ShowLogo = showLogo;
    settings.LogoLeft = left;
    settings.LogoCenter = center;
    settings.LogoRight = right;
    return settings;
}

TEST(Invoice, NoRuleCrossesAnyTextUnderAnyLetterhead)
{
    const std::pair<const char*, LandlordRecord> letterheads[] = {
        {"no logo", withLetterhead(0, 0, 0, 0)},
        {"logo left", withLetterhead(-1, -1, 0, 0)},
        {"logo right", withLetterhead(-1, 0, 0, -1)},
        {"logo centred", withLetterhead(-1, 0, -1, 0)},
    };
    for (const auto& [name, settings] : letterheads) {
        SCOPED_TRACE(name);
        const Page recorded = pageOf(printed(settings, sampleBill()));
        // More than ten rules must be present, so an empty page cannot pass the crossing check.
        ASSERT_GT(recorded.rules.size(), 10U);
        EXPECT_EQ(crossings(recorded), std::vector<std::string>{});
        FacePrintDocument faces;
        // The same letterhead printed with the installed faces' metrics must also leave every text
        // clear of every rule.
        printInvoice(faces, settings, sampleBill(), "1/03/2024");
        EXPECT_EQ(crossings(faces.page), std::vector<std::string>{}) << "installed faces";
    }
}

TEST(Invoice, NoLogoPositionSetMeansNoLetterhead)
{
    LandlordRecord settings = sampleSettings();
    // The logo is switched on but LogoLeft, LogoCenter and LogoRight stay as sampleSettings leaves
    // them.
    settings.ShowLogo = -1;
    const auto doc = printed(settings, sampleBill());
    const PrintItem date = textItem(doc, "Date   15/03/2024");
    // Without a letterhead the date is the first text and prints at the top of the page, and the
    // document still ends properly.
    EXPECT_EQ(date.y, 0);
    EXPECT_EQ(doc.texts().front().text, date.text);
    EXPECT_EQ(doc.items().back().kind, PrintItem::Kind::EndDocument);
}

}  // namespace
}  // namespace rw
