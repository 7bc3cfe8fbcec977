/*
 * Keeps each drawing call as a PrintItem in m_items, in call order, instead of painting it, and
 * derives every text metric from the font size alone. Pictures are looked up in the map that
 * addPicture fills, so only registered files can be read or drawn. texts() filters the recorded
 * items, and listing() writes them one line each for comparison with golden files.
 */
#include "platform/recording_print_document.h"

#include "store/text.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <utility>

namespace rw {

RecordingPrintDocument::RecordingPrintDocument(int printableWidth, int printableHeight)
    : m_width(printableWidth), m_height(printableHeight)
{
}

void RecordingPrintDocument::addPicture(const std::string& file, PictureSize size)
{
    m_pictures[file] = size;
}

// Rounds to the nearest twip: 10 pt gives 120, and 7.3 pt gives 87.6, rounded to 88.
int RecordingPrintDocument::charWidth(double points)
{
    return static_cast<int>(std::lround(points * 12));
}

int RecordingPrintDocument::lineHeightOf(double points)
{
    // 10 pt gives 240, and 7.3 pt gives 175.2, rounded to 175.
    return static_cast<int>(std::lround(points * 24));
}

int RecordingPrintDocument::measureText(const PrintFont& font, std::string_view text) const
{
    // The width is charCount(text) columns of the one-column width, so two fonts of the same size
    // measure alike whatever their names or styles.
    return static_cast<int>(charCount(text)) * charWidth(font.size);
}

int RecordingPrintDocument::averageCharWidth(const PrintFont& font) const
{
    return charWidth(font.size);
}

int RecordingPrintDocument::fontLineHeight(const PrintFont& font) const
{
    return lineHeightOf(font.size);
}

void RecordingPrintDocument::drawText(int x, int y, const PrintFont& font, std::string_view text)
{
    PrintItem item;
    item.kind = PrintItem::Kind::Text;
    item.x = x;
    item.y = y;
    // Any size under 1/24 point rounds to 0 twips, and std::max keeps that from dividing by zero
    // below.
    const int width = std::max(1, charWidth(font.size));
    // Floor division: a text left of x = 0 still gets the column it stands in.
    item.column = (x >= 0 ? x / width : (x - width + 1) / width) + 1;
    // With a 10 pt font, x = 240 gives column 3 and x = -1 gives column 0, and a five-character
    // text at column 3 ends at column 7. An empty text gets a lastColumn one left of its column.
    item.lastColumn = item.column + static_cast<int>(charCount(text)) - 1;
    item.font = font;
    item.text = text;
    m_items.push_back(std::move(item));
}

void RecordingPrintDocument::drawLine(int x1, int y1, int x2, int y2)
{
    PrintItem item;
    item.kind = PrintItem::Kind::Line;
    item.x = x1;
    item.y = y1;
    item.x2 = x2;
    item.y2 = y2;
    m_items.push_back(std::move(item));
}

// A file never given to addPicture reads as missing, and nothing is read from disk.
std::optional<PictureSize> RecordingPrintDocument::readPicture(const std::string& file)
{
    const auto found = m_pictures.find(file);
    if (found == m_pictures.end())
        return std::nullopt;
    return found->second;
}

// Always reports success. The item keeps the file name in text and the size exactly as it was
// passed in.
bool RecordingPrintDocument::paintPicture(const std::string& file, int x, int y, PictureSize size)
{
    PrintItem item;
    item.kind = PrintItem::Kind::Picture;
    item.x = x;
    item.y = y;
    item.width = size.width;
    item.height = size.height;
    item.text = file;
    m_items.push_back(std::move(item));
    return true;
}

void RecordingPrintDocument::startNewPage()
{
    PrintItem item;
    item.kind = PrintItem::Kind::NewPage;
    m_items.push_back(std::move(item));
}

void RecordingPrintDocument::finishDocument()
{
    PrintItem item;
    item.kind = PrintItem::Kind::EndDocument;
    m_items.push_back(std::move(item));
}

// Returns copies of the text items in the order they were recorded.
std::vector<PrintItem> RecordingPrintDocument::texts() const
{
    std::vector<PrintItem> result;
    for (const auto& item : m_items) {
        if (item.kind == PrintItem::Kind::Text)
            result.push_back(item);
    }
    return result;
}

std::string RecordingPrintDocument::listing() const
{
    std::ostringstream out;
    for (const auto& item : m_items) {
        switch (item.kind) {
        case PrintItem::Kind::Text:
            // Bold, italic and underline are written only when set, so a plain text line goes
            // straight from the size to the quoted text.
            out << "text x=" << item.x << " y=" << item.y << " col=" << item.column << " font=\""
                << item.font.name << "\" " << item.font.size << (item.font.bold ? " bold" : "")
                << (item.font.italic ? " italic" : "") << (item.font.underline ? " underline" : "")
                << " \"" << item.text << "\"";
            break;
        case PrintItem::Kind::Line:
            out << "line x=" << item.x << " y=" << item.y << " x2=" << item.x2 << " y2=" << item.y2;
            break;
        case PrintItem::Kind::Picture:
            out << "picture x=" << item.x << " y=" << item.y << " w=" << item.width
                << " h=" << item.height << " \"" << item.text << "\"";
            break;
        case PrintItem::Kind::NewPage: out << "page"; break;
        case PrintItem::Kind::EndDocument: out << "end"; break;
        }
        // Every item, page and end markers included, ends with a newline, so an empty recording
        // lists as an empty string.
        out << '\n';
    }
    return out.str();
}

}  // namespace rw
