#pragma once
// The printer as every printed layout sees it. Layouts are plain code that set a font, move
// the print position and print text, lines and pictures; QtPrintDocument paints that on a
// QPrinter (a printer or a PDF file), RecordingPrintDocument keeps it for tests and previews.
//
// Units and position
// - Positions and sizes are twips (1/1440 inch) from the top-left corner of the printable
//   area; y grows downwards. The print position (currentX, currentY) is the top-left corner
//   of the next text's line cell.
// - Line height is the current font's line spacing. A column is the current font's average
//   character width (columnWidth): 120 twips for 10-point Courier New. Column 1 is x = 0,
//   column n is x = (n - 1) * columnWidth.
//
// Printing text
// - print(text) draws the text at the print position and moves x on by its width; y stays.
// - printLine(text) does the same, then breaks the line: x := 0, y += line height. An empty
//   text is an empty line, or ends the line the position stands on (after print()).
// - tab(n) moves to column n (n below 1 counts as 1). When x is already past that column
//   (x > its left edge) the position goes to column n of the next line: y += line height.
//   Standing exactly on the column is not past it. So a row that ends without a line break
//   pushes the next row's first tab onto a new line when that tab lies to the left.
// - A text that would reach below the printable height starts a new page first and is
//   printed at y = 0 (x kept). Tabs and empty lines only move the position.
// - Lines and pictures are drawn where they are told and leave the print position alone.
// - The page keeps the box of every text printed on it (from the text's left edge over its
//   width, from the top of its line down one line height), so a layout can keep a line off
//   text already printed: clearOfText(). A new page or document forgets them.
//
// Documents
// - A document is one printed piece (one invoice); endDocument() ends it. The next document
//   starts on a new sheet, at (0, 0) in the default font (Arial 10, regular).
// - Font names are the system's own names ("Arial", "Courier New", "Times New Roman",
//   "Verdana"; letter case does not matter); each implementation resolves them.
//
// Nothing here throws; a picture that cannot be read is reported by its return value.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rw {

inline constexpr int kTwipsPerInch = 1440;

struct PrintFont {
    std::string name = "Arial";
    double size = 10;  // points
    bool bold = false;
    bool italic = false;
    bool underline = false;

    bool operator==(const PrintFont&) const = default;
};

// Natural size of a picture, in twips.
struct PictureSize {
    int width = 0;
    int height = 0;

    bool operator==(const PictureSize&) const = default;
};

class PrintDocument {
public:
    virtual ~PrintDocument() = default;

    void setFontName(std::string_view name) { m_font.name = name; }
    void setFontSize(double points) { m_font.size = points; }
    void setBold(bool on) { m_font.bold = on; }
    void setItalic(bool on) { m_font.italic = on; }
    void setUnderline(bool on) { m_font.underline = on; }
    // Name and size together, bold off: the usual way a layout starts a row.
    void setFont(std::string_view name, double points, bool bold = false);
    const PrintFont& font() const { return m_font; }

    int currentX() const { return m_x; }
    int currentY() const { return m_y; }
    void setCurrentX(int twips) { m_x = twips; }
    void setCurrentY(int twips) { m_y = twips; }

    void print(std::string_view text);
    void printLine(std::string_view text = {});
    void tab(int column);

    int textWidth(std::string_view text) const { return measureText(m_font, text); }
    int columnWidth() const;
    // The x at which a text in the current font stands centred on the page: the nearest
    // whole twip, never left of the page.
    int centredX(std::string_view text) const;
    // printLine() of a text centred on the page.
    void printCentredLine(std::string_view text)
    {
        setCurrentX(centredX(text));
        printLine(text);
    }
    int lineHeight() const { return fontLineHeight(m_font); }
    virtual int printableWidth() const = 0;
    virtual int printableHeight() const = 0;

    void line(int x1, int y1, int x2, int y2) { drawLine(x1, y1, x2, y2); }
    // The height nearest to `y` at which a level line from x1 to x2 runs through none of the
    // texts printed on this page: `y` itself when it does not, else the nearest top or bottom
    // edge of a text box that no other box spans (upwards on a tie). Touching an edge, or
    // only meeting a box at its side, is not running through it.
    int clearOfText(int y, int x1, int x2) const;
    // Natural size of a picture file; nothing when it cannot be read.
    std::optional<PictureSize> pictureSize(const std::string& file) { return readPicture(file); }
    // Draws the picture in its natural size with its top-left corner at (x, y). Returns its
    // size, or nothing (and draws nothing) when the file cannot be read.
    std::optional<PictureSize> drawPicture(const std::string& file, int x, int y);

    // Ends the page here: what follows starts at the top of the next one, at x = 0.
    void newPage();
    void endDocument();

    // The whole job
    // - openOutput() opens the printer or the output file now, before anything that depends
    //   on the print is done (a run posts its bills only once this succeeded). Nothing when
    //   it is ready, else the reason it cannot be, in the system's words. Without it the
    //   output opens with the first thing drawn.
    // - closeOutput() ends the job and delivers it (a file takes its name only when it is
    //   complete). Nothing when done, else the reason; asking again gives the same answer.
    virtual std::optional<std::string> openOutput() { return std::nullopt; }
    virtual std::optional<std::string> closeOutput() { return std::nullopt; }
    // The user looked at the job in a preview and chose not to print it: closeOutput()
    // delivered nothing, and that is no failure.
    virtual bool declined() const { return false; }

protected:
    // Holds a job's drawing for a preview and plays it onto the printer's own document.
    friend class DeferredPrintDocument;

    PrintDocument() = default;
    // Copied only as part of an implementation (a recording is a value); never sliced.
    PrintDocument(const PrintDocument&) = default;
    PrintDocument& operator=(const PrintDocument&) = default;

    // What each implementation provides, in twips for the given font.
    virtual int measureText(const PrintFont& font, std::string_view text) const = 0;
    virtual int averageCharWidth(const PrintFont& font) const = 0;
    virtual int fontLineHeight(const PrintFont& font) const = 0;
    // A text whose line cell has its top-left corner at (x, y); never empty.
    virtual void drawText(int x, int y, const PrintFont& font, std::string_view text) = 0;
    virtual void drawLine(int x1, int y1, int x2, int y2) = 0;
    virtual std::optional<PictureSize> readPicture(const std::string& file) = 0;
    virtual bool paintPicture(const std::string& file, int x, int y, PictureSize size) = 0;
    virtual void startNewPage() = 0;
    virtual void finishDocument() = 0;

private:
    struct TextBox {
        int left, top, right, bottom;
    };

    PrintFont m_font;
    std::vector<TextBox> m_textBoxes;  // on the current page
    int m_x = 0;
    int m_y = 0;
};

// Where printed documents go, as the user chose in the printer dialog. A cancelled choice
// keeps whatever was chosen before (the system's default printer at first).
struct PrinterChoice {
    bool cancelled = false;
    std::string printerName;  // empty: the default printer
    std::string pdfFile;      // not empty: a PDF file instead of a printer
};

}  // namespace rw
