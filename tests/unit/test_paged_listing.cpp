// Printouts that run over pages (the ledger report and the expense listing): every page
// numbered out of the count, the column headings at the top of every page above its lines,
// nothing lost at a break; and captions that stand over their columns.

#include <gtest/gtest.h>

#include "expenses/expense_print.h"
#include "ledger/ledger_book.h"
#include "ledger/ledger_print.h"
#include "platform/paged_listing.h"
#include "platform/recording_print_document.h"
#include "record_builders.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace rw {
namespace {

// The texts of each page, in order.
std::vector<std::vector<PrintItem>> pagesOf(const RecordingPrintDocument& doc)
{
    // Page one is open from the start, and each NewPage item opens another. Items that are neither
    // text nor a page break are skipped.
    std::vector<std::vector<PrintItem>> pages(1);
    for (const PrintItem& item : doc.items()) {
        if (item.kind == PrintItem::Kind::NewPage)
            pages.emplace_back();
        else if (item.kind == PrintItem::Kind::Text)
            pages.back().push_back(item);
    }
    return pages;
}

bool startsWith(const std::string& text, const std::string& start)
{
    // rfind starting at position 0 can only match at the start, so this is a prefix test.
    return text.rfind(start, 0) == 0;
}

TEST(PagedListing, EveryPageIsNumberedAndListsItsRowsUnderTheHeadings)
{
    LandlordRecord settings;
    settings.HeadingLine1 = "Harbour Lettings";
    settings.TaxName = "GST";
    settings.PropertyWord = "Unit";
    // 200 ledger entries of 10 each, and below them 150 expenses of 10 each, run over at least
    // three pages. Their totals are 2000.00 (200000 cents) and 1500.00, which the last line
    // printed must show.
    const std::vector<HistoryRecord> entries(
        200, test::ledgerEntry("P1", "T1", "01/03/2004", "Rent", 10, 0, 0));
    std::vector<std::int32_t> numbers(entries.size());
    for (std::size_t i = 0; i < numbers.size(); ++i)
        numbers[i] = static_cast<std::int32_t>(i + 1);
    const LedgerListing listing = listLedgerEntries(entries, numbers, LedgerFilter{},
                                                    DateOrder::DayFirst, LedgerLineStyle::Ledger);
    const std::vector<ExpenseRecord> expenses(
        150, test::expense("A1", "01/03/2026", "Repairs", 10, "Plumber"));

    struct Printout {
        const char* what;
        std::function<void(PrintDocument&)> print;
        std::string heading;
        std::string rowStart;
        std::size_t rows;
        std::string total;  // the last text printed
    };
    // Each printout gives its heading, the prefix every row starts with, and its row count.
    // Expense rows begin with A1 after six spaces because that column is right-aligned.
    const Printout printouts[] = {
        {"ledger report",
         [&](PrintDocument& doc) {
             printLedgerReport(doc, settings,
                               {{2004, 3, 1}, {2004, 3, 31}, DateOrder::DayFirst, ""}, listing);
         },
         ledgerReportHeading("GST"), "P1 ", entries.size(),
         ledgerTotalsLine(Cents::count(200000), Cents{}, Cents{}, LedgerLineStyle::Ledger)},
        {"expense listing",
         [&](PrintDocument& doc) {
             printExpenseReport(doc, settings, expenses, {}, DateOrder::DayFirst, "16/12/2026");
         },
         expensePrintHeading("Unit"), "      A1 ", expenses.size(), "1500.00"},
    };
    for (const Printout& p : printouts) {
        SCOPED_TRACE(p.what);
        RecordingPrintDocument doc;
        p.print(doc);
        const auto pages = pagesOf(doc);
        ASSERT_GE(pages.size(), 3u);
        const int count = static_cast<int>(pages.size());
        std::size_t rows = 0;
        // On every page, the text Page n of count sits at the top with its right edge on the
        // printable width. The heading appears exactly once and in bold. Each row lies below the
        // heading and ends within the printable height.
        for (int n = 1; n <= count; ++n) {
            SCOPED_TRACE(n);
            const auto& page = pages[static_cast<std::size_t>(n - 1)];
            const std::string number = "Page " + std::to_string(n) + " of " + std::to_string(count);
            const auto numbered = std::find_if(
                page.begin(), page.end(), [&](const PrintItem& t) { return t.text == number; });
            ASSERT_NE(numbered, page.end());
            EXPECT_EQ(numbered->y, 0);  // in the top right corner
            EXPECT_EQ(numbered->x + static_cast<int>(number.size()) *
                                        RecordingPrintDocument::charWidth(numbered->font.size),
                      doc.printableWidth());
            const auto heading = std::find_if(
                page.begin(), page.end(), [&](const PrintItem& t) { return t.text == p.heading; });
            ASSERT_NE(heading, page.end());
            EXPECT_TRUE(heading->font.bold);
            EXPECT_EQ(std::count_if(page.begin(), page.end(),
                                    [&](const PrintItem& t) { return t.text == p.heading; }),
                      1);
            std::size_t onPage = 0;
            for (const PrintItem& t : page)
                if (startsWith(t.text, p.rowStart)) {
                    ++onPage;
                    EXPECT_GT(t.y, heading->y);
                    EXPECT_LE(t.y + RecordingPrintDocument::lineHeightOf(t.font.size),
                              doc.printableHeight());
                }
            // Every page carries at least one row. The rows summed over all pages must equal the
            // entries printed, so no row is dropped or repeated at a break.
            EXPECT_GT(onPage, 0u);
            rows += onPage;
        }
        EXPECT_EQ(rows, p.rows);
        EXPECT_EQ(pages.back().back().text, p.total);
    }
}

TEST(PagedListing, ShortListingIsPageOneOfOne)
{
    RecordingPrintDocument doc;
    // An empty expense list still makes one page, and its first text is that page's number.
    printExpenseReport(doc, LandlordRecord{}, {}, {}, DateOrder::DayFirst, "16/12/2026");
    const auto pages = pagesOf(doc);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].front().text, "Page 1 of 1");
}

TEST(PagedListing, CaptionsStandOverTheirColumns)
{
    struct Case {
        std::initializer_list<ColumnCaption> captions;
        const char* line;
    };
    // Each caption gets a 1-based column. When its flag is set, that column is where the caption
    // ends instead of starts, so abc ending at 6 gets three leading spaces. A caption that would
    // overlap the one before moves to one space after it. A blank caption adds nothing, and one
    // that would start before column 1 starts there.
    const Case cases[] = {
        {{{1, "A"}, {5, "B"}}, "A   B"},
        {{{6, "abc", true}}, "   abc"},
        {{{1, "Property"}, {5, "X"}}, "Property X"},         // its place taken: one space after
        {{{1, "A"}, {5, "", true}, {9, "C"}}, "A       C"},  // a blank caption left out
        {{{2, "Long", true}}, "Long"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(columnCaptions(c.captions), c.line);

    // Each printed heading over its layout's line: a caption starts where a left-aligned
    // column starts and ends where a right-aligned one ends.
    struct Over {
        std::string caption;
        std::string value;
        bool ends;
    };
    const std::string ledgerLine =
        ledgerEntryLine(test::ledgerEntry("P1", "T1", "15/03/2004", "Rent", 500, 50, 0), 551,
                        LedgerLineStyle::Ledger);
    const std::string expenseLine =
        expensePrintLine(test::expense("A1", "01/03/2026", "Repairs", 100, "Plumber"));
    struct Layout {
        std::string heading;
        std::string line;
        std::vector<Over> columns;
    };
    const Layout layouts[] = {
        {ledgerReportHeading("GST"),
         ledgerLine,
         {{"Property", "P1", false},
          {"Tenant", "T1", true},
          {"Date", "15/03/2004", true},
          {"Description", "Rent", false},
          {"Charges", "500.00", true},
          {"GST", "50.00", true},
          {"Receipts", " .00", true},
          {"Balance", "551.00", true}}},
        {expensePrintHeading("Unit"),
         expenseLine,
         {{"Unit", "A1", true},
          {"Date", "01/03/2026", true},
          {"Pay to", "Plumber", false},
          {"Expense", "Repairs", false},
          {"Cost", "100.00", true}}},
    };
    // find takes the first match, so each caption and value must be unique in its text. That is
    // why Receipts looks for " .00" with its leading space, which occurs in neither 500.00 nor
    // 50.00.
    for (const Layout& l : layouts) {
        for (const Over& o : l.columns) {
            const auto caption = l.heading.find(o.caption);
            const auto value = l.line.find(o.value);
            ASSERT_NE(caption, std::string::npos) << o.caption;
            ASSERT_NE(value, std::string::npos) << o.value;
            if (o.ends)
                EXPECT_EQ(caption + o.caption.size(), value + o.value.size()) << o.caption;
            else
                EXPECT_EQ(caption, value) << o.caption;
        }
    }
}

}  // namespace
}  // namespace rw
