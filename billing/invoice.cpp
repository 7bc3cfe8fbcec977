#include "billing/invoice.h"

#include "store/numbers.h"
#include "store/text.h"

#include <algorithm>
#include <array>
#include <functional>
#include <initializer_list>
#include <utility>

namespace rw {

namespace {

constexpr const char* kCourier = "Courier New";
constexpr const char* kArial = "Arial";

bool isTrue(const std::string& flag) { return equalsIgnoreCase(trim(flag), "true"); }

int len(std::string_view text) { return static_cast<int>(charCount(text)); }

// A computed position: rounded to whole twips, never left of the printable area.
int position(double twips)
{
    return static_cast<int>(std::max<std::int64_t>(0, roundHalfEven(twips)));
}

// Tab(end + 1 - length) then the text: the text's last character stands in column `end`.
void printEndingIn(PrintDocument& doc, int end, const std::string& text)
{
    doc.tab(end + 1 - len(text));
    doc.print(text);
}

struct HeadingLine {
    const std::string& text;
    const std::string& font;
    float size;
    const std::string& italic;
};

std::array<HeadingLine, 5> headingLines(const LandlordRecord& s)
{
    return {{{s.HeadingLine1, s.HeadingFont1, s.HeadingSize1, s.HeadingItalic1},
             {s.HeadingLine2, s.HeadingFont2, s.HeadingSize2, s.HeadingItalic2},
             {s.HeadingLine3, s.HeadingFont3, s.HeadingSize3, s.HeadingItalic3},
             {s.HeadingLine4, s.HeadingFont4, s.HeadingSize4, s.HeadingItalic4},
             {s.HeadingLine5, s.HeadingFont5, s.HeadingSize5, s.HeadingItalic5}}};
}

// x of a letterhead text from the printable width and the text's width.
using Placement = std::function<int(int width, int textWidth)>;

int centred(int width, int textWidth) { return position((width - textWidth) / 2.0); }

void printLetterhead(PrintDocument& doc, const LandlordRecord& s, const Placement& place)
{
    for (const auto& line : headingLines(s)) {
        doc.setFontName(line.font);
        doc.setFontSize(line.size);
        doc.setItalic(isTrue(line.italic));
        doc.setBold(false);
        const std::string text = trim(line.text);
        doc.setCurrentX(place(doc.printableWidth(), doc.textWidth(text)));
        doc.printLine(text);
    }
}

// The title `gap` twips below the print position.
void printTitle(PrintDocument& doc, const LandlordRecord& s, int gap, const Placement& place)
{
    doc.setFontName(s.BillTitleFont);
    doc.setFontSize(s.BillTitleSize);
    doc.setItalic(isTrue(s.BillTitleItalic));
    const std::string title = trim(s.BillTitle);
    doc.setCurrentY(doc.currentY() + gap);
    doc.setCurrentX(place(doc.printableWidth(), doc.textWidth(title)));
    doc.printLine(title);
}

void setCourier(PrintDocument& doc, double size, bool bold = false)
{
    doc.setFont(kCourier, size, bold);
}

// Two rules from left to right at `top` and `rule`, then the uprights from `top` down to
// `bottom`.
void box(PrintDocument& doc, int left, int right, int top, int rule,
         std::initializer_list<int> uprights, int bottom)
{
    doc.line(left, top, right, top);
    doc.line(left, rule, right, rule);
    for (const int x : uprights)
        doc.line(x, top, x, bottom);
}

}  // namespace

std::string logoPath(const LandlordRecord& settings)
{
    return trim(settings.LogoFolder) + "/" + trim(settings.LogoFile);
}

int headNoLogo(PrintDocument& doc, const LandlordRecord& settings)
{
    doc.setCurrentY(0);
    doc.printLine();
    doc.printLine();
    printLetterhead(doc, settings, centred);
    printTitle(doc, settings, 200, centred);
    doc.printLine();
    return doc.currentY();
}

int headLogoLeft(PrintDocument& doc, const LandlordRecord& settings)
{
    doc.printLine();
    doc.printLine();
    printLetterhead(doc, settings,
                    [](int width, int textWidth) { return position(width - textWidth - 500); });
    printTitle(doc, settings, 800, centred);
    doc.drawPicture(logoPath(settings), 100, 500);
    doc.printLine();
    return doc.currentY();
}

int headLogoRight(PrintDocument& doc, const LandlordRecord& settings)
{
    doc.printLine();
    doc.printLine();
    printLetterhead(doc, settings, [](int, int) { return 400; });
    printTitle(doc, settings, 800, [](int, int) { return 4000; });
    const std::string logo = logoPath(settings);
    if (const auto size = doc.pictureSize(logo))
        doc.drawPicture(logo, position(doc.printableWidth() - size->width - 400.0), 500);
    doc.printLine();
    return doc.currentY();
}

int headLogoCenter(PrintDocument& doc, const LandlordRecord& settings)
{
    const std::string logo = logoPath(settings);
    int logoHeight = 0;
    if (const auto size = doc.pictureSize(logo)) {
        doc.drawPicture(logo, position(doc.printableWidth() / 2.0 - size->width / 2.0), 500);
        logoHeight = size->height;
    }
    doc.printLine();
    doc.setCurrentY(logoHeight);
    doc.printLine();
    doc.printLine();
    printLetterhead(doc, settings, centred);
    printTitle(doc, settings, 200, centred);
    doc.printLine();
    return doc.currentY();
}

int headMailingAddress(PrintDocument& doc, const LandlordRecord& settings, const Bill& bill,
                       const std::string& periodCommencing, int y)
{
    setCourier(doc, 10);
    doc.tab(65);
    doc.print("Date   " + bill.BillDate);

    if (trim(bill.Addressee[0]).empty())
        return y;

    // Each row: the tenant's line on the left, a property line on the right.
    const auto row = [&doc](const std::string& left, int column, const std::string& right) {
        doc.setFont(kArial, 10, true);
        doc.tab(15);
        doc.print(left);
        setCourier(doc, 10);
        doc.tab(column);
        doc.printLine(right);
    };
    row(bill.Addressee[0], 56, trim(settings.PeriodHeading) + "   " + periodCommencing);
    row(bill.Addressee[1], 65, "Code   " + leftCut(trim(bill.PropertyCode), 25));
    row(bill.Addressee[2], 61, "Property   " + leftCut(trim(bill.PropertyName), 25));
    row(bill.Addressee[3], 72, trim(bill.PropertyAddress1));

    const int top = y + 150;
    const int bottom = y + 1400;
    doc.line(1200, top, 5500, top);
    doc.line(5500, top, 5500, bottom);
    doc.line(5500, bottom, 1200, bottom);
    doc.line(1200, bottom, 1200, top);

    // Fold marks at the page edges; a frame low on the page gets a second pair above it,
    // beside the letterhead. A pair stays level and off the letterhead's text, which on a wide
    // page reaches the right-hand mark.
    const auto foldMarks = [&doc](int at) {
        at = doc.clearOfText(doc.clearOfText(at, 11000, 11300), 10, 300);
        doc.line(10, at, 300, at);
        doc.line(11000, at, 11300, at);
    };
    foldMarks(bottom + 1000);
    if (bottom > 5000)
        foldMarks(bottom - 4000);
    return y + 1400;
}

void printInvoice(PrintDocument& doc, const LandlordRecord& settings, const Bill& bill,
                  const std::string& periodCommencing)
{
    int y = 0;
    if (settings.ShowLogo != 0) {
        if (settings.LogoRight != 0)
            y = headLogoRight(doc, settings);
        if (settings.LogoLeft != 0)
            y = headLogoLeft(doc, settings);
        if (settings.LogoCenter != 0)
            y = headLogoCenter(doc, settings);
    } else {
        y = headNoLogo(doc, settings);
    }
    y = headMailingAddress(doc, settings, bill, periodCommencing, y);

    y += 200;
    doc.line(800, y, 11000, y);

    const std::string symbol = trim(settings.MoneySymbol);
    const std::string prev = bill.PrevBalance.shown();
    const std::string since = bill.SincePaid.shown();
    const std::string outstanding =
        (bill.PrevBalance.cents.readBack() - bill.SincePaid.cents.readBack()).format("#####.00");

    // The balance strip: the headings, then the amounts framed by the box. The two rows follow
    // each other with no room between for the box's top rule, so the headings stand up clear
    // of it and the amounts keep their row.
    y += 250;
    const int stripTop = y + 100;
    setCourier(doc, 10);
    const int amountsRow = y + doc.lineHeight();
    doc.setCurrentY(std::min(y, stripTop - doc.lineHeight()));
    doc.tab(34);
    doc.print("Prev. Bal.");
    doc.tab(53);
    doc.print("Since Paid");
    doc.tab(74);
    doc.printLine("Outstanding");
    doc.setCurrentY(amountsRow);
    setCourier(doc, 10);
    for (const auto& [column, amount] : {std::pair{32, &prev}, {52, &since}, {72, &outstanding}}) {
        doc.tab(column);
        doc.print(symbol);
        printEndingIn(doc, column + 10, *amount);
    }
    doc.printLine();

    y += 100;
    box(doc, 3050, 10400, y, y + 600, {3050, 5850, 8300, 10400}, y + 600);

    // The charge table.
    y += 1100;
    doc.setCurrentY(y);
    setCourier(doc, 10, true);
    doc.tab(28);
    doc.print("Description");
    doc.tab(59);
    doc.print("Net");
    doc.tab(78);
    doc.printLine(padRight(settings.TaxName, 8));
    const int headingBottom = doc.currentY();
    doc.printLine();
    const int firstRow = doc.currentY();

    // A row without tax ends without a line break: the next row's first tab starts the
    // new line, which is what leaves one empty row for a run of unused lines.
    for (int k = 1; k <= 7; ++k) {
        const BillLine& line = bill.Lines[static_cast<std::size_t>(k)];
        setCourier(doc, 10);
        printEndingIn(doc, 46, trim(line.Description));
        const std::string net = line.Net.shown();
        if (line.Net.cents != Cents()) {
            doc.tab(55);
            doc.print(symbol);
            printEndingIn(doc, 63, net);
        }
        if (line.Tax.cents != Cents()) {
            doc.tab(75);
            doc.print(symbol);
            printEndingIn(doc, 82, line.Tax.shown());
            doc.printLine();
        }
    }

    setCourier(doc, 10);
    doc.printLine();
    setCourier(doc, 10);
    doc.tab(55);
    doc.print(".........");
    doc.tab(75);
    doc.printLine("........");

    setCourier(doc, 10);
    doc.tab(41);
    doc.print("Totals");
    doc.tab(55);
    doc.print(symbol);
    printEndingIn(doc, 63, shownAmount(bill.ChargesTotal));
    doc.tab(75);
    doc.print(symbol);
    printEndingIn(doc, 82, shownAmount(bill.TaxTotal));
    doc.printLine();

    // The table's two top rules run in the empty row between the heading and the charges.
    y += 130;
    box(doc, 950, 10400, std::clamp(y, headingBottom, firstRow),
        std::clamp(y + 400, headingBottom, firstRow), {950, 5850, 8300, 10400}, y + 2800);
    doc.line(950, y + 2800, 10400, y + 2800);

    // Totals under the table.
    doc.setCurrentY(y + 3300);
    setCourier(doc, 12);
    doc.tab(54);
    doc.print("Outstanding");
    doc.tab(68);
    doc.print(symbol);
    printEndingIn(doc, 76, outstanding);
    doc.printLine();

    // What was charged since the last bill (a late fee taken with a receipt) is owed as well:
    // each on a row of its own, so the amount due adds up on the page.
    for (const auto& [caption, charged] : chargedSinceRows(bill)) {
        if (charged == Cents())
            continue;
        printEndingIn(doc, 64, caption);
        doc.tab(68);
        doc.print(symbol);
        printEndingIn(doc, 76, shownAmount(charged));
        doc.printLine();
    }

    doc.tab(53);
    doc.print("Net. Charges");
    doc.tab(68);
    doc.print(symbol);
    printEndingIn(doc, 76, shownNetCharges(bill));
    doc.printLine();

    printEndingIn(doc, 64, trim(settings.TaxName));
    doc.tab(68);
    doc.print(symbol);
    printEndingIn(doc, 76, shownNetChargesTax(bill));
    doc.printLine();
    const int taxBottom = doc.currentY();
    doc.printLine();

    setCourier(doc, 14, true);
    const int dueTop = doc.currentY();
    doc.tab(43);
    doc.print("Amount Due");
    doc.tab(57);
    doc.print(symbol);
    printEndingIn(doc, 65, shownAmount(bill.AmountDue));
    doc.printLine();
    const int dueBottom = doc.currentY();

    const bool italic = isTrue(settings.HeadingItalic1);
    doc.setFont(kArial, 7);
    doc.setItalic(italic);
    doc.printLine();
    doc.tab(165);
    const int closingTop = doc.currentY();
    doc.printLine("E.& O.E.");

    doc.setFont(kArial, 10);
    doc.setItalic(italic);
    doc.tab(80);
    doc.printLine("Payment Due by " + bill.PaymentDue);
    doc.printLine();

    doc.setFont(kArial, 10);
    doc.tab(15);
    doc.printLine(bill.PropertyMessage);
    doc.printLine();
    doc.printLine();
    doc.tab(15);
    doc.printLine(bill.GlobalMessage);

    // The Amount Due box frames its row alone: its rules stay off the tax row above and the
    // closing line below, whatever the fonts' line heights.
    y += 700;
    const int dueBoxTop = std::clamp(y + 3800, taxBottom, dueTop);
    const int dueBoxBottom = std::clamp(y + 4250, dueBottom, closingTop);
    doc.line(6550, dueBoxTop, 6550, dueBoxBottom);
    doc.line(11000, dueBoxTop, 11000, dueBoxBottom);
    doc.line(6550, dueBoxTop, 11000, dueBoxTop);
    doc.line(6550, dueBoxBottom, 11000, dueBoxBottom);

    doc.endDocument();
}

}  // namespace rw
