#include "platform/print_document.h"

#include <algorithm>

namespace rw {

void PrintDocument::setFont(std::string_view name, double points, bool bold)
{
    m_font.name = name;
    m_font.size = points;
    m_font.bold = bold;
}

int PrintDocument::columnWidth() const
{
    // A zero width would stack every column on x = 0.
    return std::max(1, averageCharWidth(m_font));
}

void PrintDocument::print(std::string_view text)
{
    if (text.empty())
        return;
    const int height = lineHeight();
    if (m_y > 0 && m_y + height > printableHeight()) {
        startNewPage();
        m_y = 0;
    }
    drawText(m_x, m_y, m_font, text);
    m_x += textWidth(text);
}

void PrintDocument::printLine(std::string_view text)
{
    print(text);
    m_x = 0;
    m_y += lineHeight();
}

void PrintDocument::tab(int column)
{
    const int target = (std::max(column, 1) - 1) * columnWidth();
    if (m_x > target)
        m_y += lineHeight();
    m_x = target;
}

std::optional<PictureSize> PrintDocument::drawPicture(const std::string& file, int x, int y)
{
    const auto size = readPicture(file);
    if (!size || !paintPicture(file, x, y, *size))
        return std::nullopt;
    return size;
}

void PrintDocument::endDocument()
{
    finishDocument();
    m_font = PrintFont{};
    m_x = 0;
    m_y = 0;
}

} // namespace rw
