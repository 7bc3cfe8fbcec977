#pragma once
// A PrintDocument that holds what is drawn instead of drawing it, until it is played onto
// another document: first onto a preview, then onto the printer once the user agrees. Its page
// size and font measures are those of the document it is told to measure with (the printer
// the job is for), so the layout held is the one that printer gives, and playing it onto that
// printer draws exactly what a direct print would have drawn.

#include "platform/print_document.h"

#include <string>
#include <vector>

namespace rw {

class DeferredPrintDocument : public PrintDocument {
public:
    // `measure` must outlive this object; pictures are read through it too.
    explicit DeferredPrintDocument(PrintDocument& measure) : m_measure(&measure) {}

    // Draws everything held onto `target`, in the order drawn, new pages and ends of documents
    // included. May be called more than once (a preview repaints).
    void playOnto(PrintDocument& target) const;
    // Nothing at all was drawn.
    bool empty() const { return m_steps.empty(); }
    // The number of ends of documents held (one invoice is one document).
    int documents() const;

    int printableWidth() const override { return m_measure->printableWidth(); }
    int printableHeight() const override { return m_measure->printableHeight(); }

protected:
    int measureText(const PrintFont& font, std::string_view text) const override;
    int averageCharWidth(const PrintFont& font) const override;
    int fontLineHeight(const PrintFont& font) const override;
    void drawText(int x, int y, const PrintFont& font, std::string_view text) override;
    void drawLine(int x1, int y1, int x2, int y2) override;
    std::optional<PictureSize> readPicture(const std::string& file) override;
    bool paintPicture(const std::string& file, int x, int y, PictureSize size) override;
    void startNewPage() override;
    void finishDocument() override;

private:
    struct Step {
        enum class Kind { Text, Line, Picture, NewPage, EndDocument };
        Kind kind = Kind::Text;
        int x = 0;
        int y = 0;
        int x2 = 0;  // line: end; picture: width and height
        int y2 = 0;
        PrintFont font;
        std::string text;  // text; picture: the file
    };

    PrintDocument* m_measure;
    std::vector<Step> m_steps;
};

}  // namespace rw
