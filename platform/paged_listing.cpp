/*
 * Prints a listing over as many pages as it needs. Each page gets a number at its top right, and
 * every page after the first repeats the headings. The constructor numbers the first page at once.
 * room() starts a new page whenever the next lines would not fit. printPaged() runs the same draw
 * callback twice: first against a DeferredPrintDocument wrapping doc, to find the page count, and
 * then on doc itself with that count. This only works when draw lays out the same rows both times.
 */
#include "platform/paged_listing.h"

#include "platform/deferred_print_document.h"

#include <algorithm>
#include <utility>

namespace rw {

namespace {

constexpr const char* kPageNumberFont = "Courier New";
constexpr double kPageNumberSize = 10;

// doc.setFont() covers only name, size and bold, so italic and underline are set as well to bring
// a saved font back whole.
void setFont(PrintDocument& doc, const PrintFont& font)
{
    doc.setFont(font.name, font.size, font.bold);
    doc.setItalic(font.italic);
    doc.setUnderline(font.underline);
}

}  // namespace

std::string columnCaptions(std::initializer_list<ColumnCaption> captions)
{
    std::string line;
    for (const ColumnCaption& c : captions) {
        if (c.text.empty())
            continue;
        // Worked example: column 10, "Amount" ending there gives first = 10 + 1 - 6 = 5. So four
        // spaces go before it, and the caption fills columns 5 to 10. A caption longer than its
        // column starts at column 1.
        std::size_t first = c.column;
        if (c.endsThere)
            first = c.column >= c.text.size() ? c.column + 1 - c.text.size() : 1;
        // Turns the 1-based column into a count of leading characters; column 0 counts as column
        // 1.
        const std::size_t before = std::max<std::size_t>(first, 1) - 1;
        if (line.size() < before)
            line.append(before - line.size(), ' ');
        else if (!line.empty())
            line += ' ';
        line += c.text;
    }
    return line;
}

std::string pageNumberText(int page, int pages)
{
    return "Page " + std::to_string(page) + " of " + std::to_string(pages);
}

PagedListing::PagedListing(PrintDocument& doc, Headings headings, int pages)
    : m_doc(doc), m_headings(std::move(headings)), m_pages(pages)
{
    // printPageNumber() sets its own font and moves down a line, so the caller's font and position
    // are saved here and put back afterwards.
    const PrintFont font = m_doc.font();
    const int x = m_doc.currentX();
    const int y = m_doc.currentY();
    printPageNumber();
    m_doc.setCurrentX(x);
    m_doc.setCurrentY(y);
    setFont(m_doc, font);
}

void PagedListing::printPageNumber()
{
    m_doc.setFont(kPageNumberFont, kPageNumberSize);
    // While the pages are being counted the last page's number is not known yet.
    const std::string text = pageNumberText(m_page, std::max(m_pages, m_page));
    m_doc.setCurrentX(std::max(0, m_doc.printableWidth() - m_doc.textWidth(text)));
    m_doc.printLine(text);
}

void PagedListing::room(int lines)
{
    if (m_doc.currentY() + lines * m_doc.lineHeight() <= m_doc.printableHeight())
        return;
    // The page number and the headings change the font, so the caller's font is saved and restored
    // after them.
    const PrintFont font = m_doc.font();
    m_doc.newPage();
    ++m_page;
    printPageNumber();
    m_doc.printLine();
    m_headings(m_doc);
    setFont(m_doc, font);
}

void printPaged(PrintDocument& doc, const PagedListing::Headings& headings,
                const std::function<void(PagedListing&)>& draw)
{
    // The counting pass gets 0 pages, so each page number there shows its own page as the total.
    DeferredPrintDocument counting(doc);
    PagedListing counted(counting, headings, 0);
    draw(counted);
    PagedListing listing(doc, headings, counted.page());
    draw(listing);
}

}  // namespace rw
