/*
 * Holds what every printer implementation shares: the current font, the print position, and the
 * boxes of text printed on the current page. Actual drawing and measuring go through the protected
 * virtual hooks. print() breaks the page when a text would run off the bottom. printLine() and
 * tab() only move the position. clearOfText() reads the recorded boxes. newPage() and
 * endDocument() reset the per-page and per-document state.
 */
#include "platform/print_document.h"

#include "store/numbers.h"

#include <algorithm>
#include <cstdlib>

namespace rw {

// Bold is always set, off by default; italic and underline keep their earlier values.
void PrintDocument::setFont(std::string_view name, double points, bool bold)
{
    m_font.name = name;
    m_font.size = points;
    m_font.bold = bold;
}

int PrintDocument::centredX(std::string_view text) const
{
    // Example: a width of 11000 and a text of 3000 gives 4000. A text wider than the page gives a
    // negative x, which is clamped to 0.
    const double x = (printableWidth() - textWidth(text)) / 2.0;
    return static_cast<int>(std::max<std::int64_t>(0, roundHalfEven(x)));
}

int PrintDocument::columnWidth() const
{
    // A zero width would stack every column on x = 0.
    return std::max(1, averageCharWidth(m_font));
}

void PrintDocument::print(std::string_view text)
{
    // An empty text draws nothing and records no box, so it can never break a page.
    if (text.empty())
        return;
    const int height = lineHeight();
    if (m_y > 0 && m_y + height > printableHeight()) {
        startNewPage();
        m_textBoxes.clear();
        m_y = 0;
    }
    drawText(m_x, m_y, m_font, text);
    const int width = textWidth(text);
    m_textBoxes.push_back({m_x, m_y, m_x + width, m_y + height});
    m_x += width;
}

void PrintDocument::printLine(std::string_view text)
{
    print(text);
    m_x = 0;
    m_y += lineHeight();
}

void PrintDocument::tab(int column)
{
    // Example: column 5 at 120 twips per column gives 480.
    const int target = (std::max(column, 1) - 1) * columnWidth();
    if (m_x > target)
        m_y += lineHeight();
    m_x = target;
}

int PrintDocument::clearOfText(int y, int x1, int x2) const
{
    const int left = std::min(x1, x2);
    const int right = std::max(x1, x2);
    // Only boxes overlapping the span strictly in x count, so a box that merely touches at its
    // side is left out.
    std::vector<TextBox> across;
    for (const auto& box : m_textBoxes) {
        if (left < box.right && right > box.left)
            across.push_back(box);
    }
    // A height is clear when it lies strictly inside no box; a box's own edges count as clear.
    const auto clear = [&across](int at) {
        return std::none_of(across.begin(), across.end(),
                            [at](const TextBox& box) { return at > box.top && at < box.bottom; });
    };
    if (clear(y))
        return y;
    // Candidates are the clear edges of the overlapping boxes. The nearest one wins, and the
    // higher one wins a tie. Example: y 1100 in a box 1000–1240 gives 1000. With no clear edge, y
    // is returned.
    int best = y;
    int distance = -1;
    for (const auto& box : across) {
        for (const int edge : {box.top, box.bottom}) {
            const int d = std::abs(edge - y);
            if (clear(edge) && (distance < 0 || d < distance || (d == distance && edge < best))) {
                best = edge;
                distance = d;
            }
        }
    }
    return best;
}

std::optional<PictureSize> PrintDocument::drawPicture(const std::string& file, int x, int y)
{
    const auto size = readPicture(file);
    if (!size || !paintPicture(file, x, y, *size))
        return std::nullopt;
    return size;
}

void PrintDocument::newPage()
{
    startNewPage();
    m_textBoxes.clear();
    m_x = 0;
    m_y = 0;
}

void PrintDocument::endDocument()
{
    finishDocument();
    m_textBoxes.clear();
    // Each document starts again in the default font.
    m_font = PrintFont{};
    m_x = 0;
    m_y = 0;
}

}  // namespace rw
