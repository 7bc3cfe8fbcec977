#pragma once
// A listing printed over as many pages as it takes: "Page N of M" in the top right corner of
// every page, and the column headings again at the top of every page after the first, so a
// later page reads on its own. The layout asks room() before each row, so no row breaks a page
// by itself. printPaged() draws the listing twice: once held, to count its pages, then on the
// document.

#include "platform/print_document.h"

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

namespace rw {

// A caption over a column of fixed-pitch lines: starting at the column (1 is the first), or
// ending at it over a column whose texts are right-aligned.
struct ColumnCaption {
    std::size_t column = 1;
    std::string_view text;
    bool endsThere = false;
};
// The captions in order on one line, each in its place, or one space after the caption before
// when that place is taken. A blank caption is left out.
std::string columnCaptions(std::initializer_list<ColumnCaption> captions);

// "Page 2 of 3".
std::string pageNumberText(int page, int pages);

class PagedListing {
public:
    // Prints the column headings at the print position, in their own font.
    using Headings = std::function<void(PrintDocument&)>;

    PagedListing(const PagedListing&) = delete;
    PagedListing& operator=(const PagedListing&) = delete;

    PrintDocument& doc() { return m_doc; }
    // The headings at the print position: under the first page's title.
    void headings() { m_headings(m_doc); }
    // Room for `lines` more lines of the current font: when they would reach below the page,
    // the next page starts with its number and the headings, and the current font is set again.
    void room(int lines = 1);
    int page() const { return m_page; }

private:
    friend void printPaged(PrintDocument& doc, const Headings& headings,
                           const std::function<void(PagedListing&)>& draw);
    // Numbers the first page at once; the print position is left where it was.
    PagedListing(PrintDocument& doc, Headings headings, int pages);
    void printPageNumber();

    PrintDocument& m_doc;
    Headings m_headings;
    int m_pages;
    int m_page = 1;
};

// Draws `draw` on a fresh document, numbering its pages out of the count it comes to.
void printPaged(PrintDocument& doc, const PagedListing::Headings& headings,
                const std::function<void(PagedListing&)>& draw);

}  // namespace rw
