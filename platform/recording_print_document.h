#pragma once
// A PrintDocument that keeps what is printed instead of painting it: every text with its
// font, position and the column it starts at, every line and picture, new pages and ends of
// documents. Tests assert on the items or compare listing() with a golden file; a preview
// can draw the items.
//
// Its metrics are fixed, the same for every font name, so results never depend on the
// fonts installed:
// - average character width (one column) = font size x 12 twips (10 pt: 120 twips);
// - text width = characters x that width (every character is one column wide);
// - line height = font size x 24 twips (10 pt: 240 twips).
// Pictures are not read from disk: addPicture() names the files that "exist" and their
// natural sizes; any other file cannot be read.

#include "platform/print_document.h"

#include <map>
#include <string>
#include <vector>

namespace rw {

struct PrintItem {
    enum class Kind { Text, Line, Picture, NewPage, EndDocument };

    Kind kind = Kind::Text;
    int x = 0;  // text and picture: top-left corner; line: start
    int y = 0;
    int x2 = 0;  // line: end
    int y2 = 0;
    int width = 0;  // picture
    int height = 0;
    int column = 0;      // text: the column of its first character (1 is x = 0)
    int lastColumn = 0;  // text: the column of its last character
    PrintFont font;      // text
    std::string text;    // text; picture: the file
};

class RecordingPrintDocument final : public PrintDocument {
public:
    // Letter paper less a quarter inch on every side.
    static constexpr int kDefaultWidth = 11520;
    static constexpr int kDefaultHeight = 15120;

    explicit RecordingPrintDocument(int printableWidth = kDefaultWidth,
                                    int printableHeight = kDefaultHeight);

    void addPicture(const std::string& file, PictureSize size);

    const std::vector<PrintItem>& items() const { return m_items; }
    // The text items only, in the order printed.
    std::vector<PrintItem> texts() const;
    // One line per item, for golden files:
    //   text x=.. y=.. col=.. font="Name" size [bold] [italic] [underline] "text"
    //   line x=.. y=.. x2=.. y2=..
    //   picture x=.. y=.. w=.. h=.. "file"
    //   page / end
    std::string listing() const;

    int printableWidth() const override { return m_width; }
    int printableHeight() const override { return m_height; }

    // An output that will not take the job (a full disk): closeOutput() gives the reason.
    void failOnClose(std::string reason) { m_closeFailure = std::move(reason); }
    std::optional<std::string> closeOutput() override { return m_closeFailure; }

    static int charWidth(double points);
    static int lineHeightOf(double points);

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
    int m_width;
    int m_height;
    std::map<std::string, PictureSize> m_pictures;
    std::vector<PrintItem> m_items;
    std::optional<std::string> m_closeFailure;
};

}  // namespace rw
