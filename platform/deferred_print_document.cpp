/*
 * Records each drawing call as a Step in m_steps and replays the steps in order onto another
 * PrintDocument. Measuring, page size and picture reading go straight to the measure document, so
 * a layout built here matches that printer.
 */
#include "platform/deferred_print_document.h"

#include <algorithm>

namespace rw {

void DeferredPrintDocument::playOnto(PrintDocument& target) const
{
    for (const Step& step : m_steps) {
        switch (step.kind) {
        case Step::Kind::Text: target.drawText(step.x, step.y, step.font, step.text); break;
        case Step::Kind::Line: target.drawLine(step.x, step.y, step.x2, step.y2); break;
        case Step::Kind::Picture:
            // The target reads the picture itself; one it cannot read is left out there too.
            if (target.readPicture(step.text))
                target.paintPicture(step.text, step.x, step.y, PictureSize{step.x2, step.y2});
            break;
        case Step::Kind::NewPage: target.startNewPage(); break;
        case Step::Kind::EndDocument: target.finishDocument(); break;
        }
    }
}

// Counts the EndDocument steps, one for each finishDocument call.
int DeferredPrintDocument::documents() const
{
    return static_cast<int>(std::count_if(m_steps.begin(), m_steps.end(), [](const Step& s) {
        return s.kind == Step::Kind::EndDocument;
    }));
}

int DeferredPrintDocument::measureText(const PrintFont& font, std::string_view text) const
{
    return m_measure->measureText(font, text);
}

int DeferredPrintDocument::averageCharWidth(const PrintFont& font) const
{
    return m_measure->averageCharWidth(font);
}

int DeferredPrintDocument::fontLineHeight(const PrintFont& font) const
{
    return m_measure->fontLineHeight(font);
}

void DeferredPrintDocument::drawText(int x, int y, const PrintFont& font, std::string_view text)
{
    // The text is copied into the step because the string_view need not outlive the call.
    m_steps.push_back({Step::Kind::Text, x, y, 0, 0, font, std::string(text)});
}

void DeferredPrintDocument::drawLine(int x1, int y1, int x2, int y2)
{
    // A line keeps its end point in x2 and y2, with no font or text.
    m_steps.push_back({Step::Kind::Line, x1, y1, x2, y2, {}, {}});
}

// Read from the measure document, so the caller gets the size that printer gives.
std::optional<PictureSize> DeferredPrintDocument::readPicture(const std::string& file)
{
    return m_measure->readPicture(file);
}

bool DeferredPrintDocument::paintPicture(const std::string& file, int x, int y, PictureSize size)
{
    // The width and height go in x2 and y2 and the file name in text. Nothing is painted yet, so
    // success is reported here and an unreadable picture is dropped at replay.
    m_steps.push_back({Step::Kind::Picture, x, y, size.width, size.height, {}, file});
    return true;
}

void DeferredPrintDocument::startNewPage()
{
    m_steps.push_back({Step::Kind::NewPage, 0, 0, 0, 0, {}, {}});
}

void DeferredPrintDocument::finishDocument()
{
    m_steps.push_back({Step::Kind::EndDocument, 0, 0, 0, 0, {}, {}});
}

}  // namespace rw
