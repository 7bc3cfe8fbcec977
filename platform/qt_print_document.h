#pragma once
// The PrintDocument painted with QPainter on a high-resolution QPrinter: a printer, or a PDF
// file. One print job per object: documents follow each other on new pages of the same job
// (one invoice per page of a PDF), and the job is sent or written when finish() is called or
// the object is destroyed. Nothing is started until openOutput() or the first thing drawn.
//
// Fonts: the names are given to Qt as they are; fontconfig resolves them, mapping Arial,
// Courier New, Times New Roman and Verdana to their metric-compatible faces (Liberation
// Sans, Mono and Serif, DejaVu Sans).
// Tab columns: the font's average character width taken the way the original faces' own
// tables give it, as the frequency-weighted average of the small letters and the space.
// Measured on the replacement faces (whose advances match the originals) this gives 120
// twips for 10-point Courier New and about 88 for 10-point Arial; the averages those faces
// carry in their own tables are taken over all their glyphs and would put Arial columns a
// third further right, pushing the far columns of the layouts off the page.
// Pictures: read with QImageReader; natural size from the picture's resolution (96 dpi when
// it has none).
// A PDF file is written under a temporary name in its own folder (made when the output
// opens, which is where a missing or unwritable folder shows with the system's reason) and
// renamed into place only when it is complete, so a failed job leaves no truncated file and
// an earlier file of the name stays as it was. A job that drew nothing writes no file.
// RW_FAULT_PDF_AT=N in the environment gives the PDF file room for N bytes only (the fault
// tests' full disk; see the .cpp).

#include "platform/print_document.h"

#include <QFont>
#include <QImage>
#include <QString>

#include <memory>
#include <optional>
#include <string>

class QPainter;
class QPrinter;
class QWidget;

namespace rw {

class QtPrintDocument final : public PrintDocument {
public:
    // A printer of its own set up from the choice (PDF file, named printer or the default).
    explicit QtPrintDocument(const PrinterChoice& choice);
    // A printer the caller set up, for example through the print dialog; it must outlive
    // this object.
    explicit QtPrintDocument(QPrinter& printer);
    ~QtPrintDocument() override;

    // Ends the print job. False when the output could not be started or finished (a PDF
    // file that cannot be written, a printer that is not there); closeOutput() says why.
    bool finish();

    std::optional<std::string> openOutput() override;
    std::optional<std::string> closeOutput() override;

    int printableWidth() const override;
    int printableHeight() const override;

    // The Qt font a PrintFont stands for.
    static QFont qtFont(const PrintFont& font);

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
    double toDevice(int twips) const;
    int toTwips(double device) const;
    // Begins the job, or the next sheet after an ended document. False when it cannot.
    bool ready();
    // Ends the painter and puts the PDF file in place; the reason when either fails.
    std::optional<std::string> deliver();
    void fail(std::string reason);
    void failedPageStart();

    std::unique_ptr<QPrinter> m_ownPrinter;
    QPrinter* m_printer;
    std::unique_ptr<QPainter> m_painter;
    bool m_failed = false;
    bool m_closed = false;
    bool m_drawn = false;    // anything at all was drawn in this job
    std::string m_error;     // why the job failed
    QString m_pdfFile;       // the PDF file asked for
    std::string m_tempFile;  // where it is written until complete
    bool m_pageUsed = false;
    bool m_sheetPending = false;  // a document ended on the current sheet
    QString m_pictureFile;        // the last picture read, kept for drawing it
    QImage m_picture;
};

// The print dialog on `printer` (which also offers printing to a PDF file). On OK the
// printer is set up as chosen and the result says where the output goes; on cancel the
// printer is left as it was and the result is marked cancelled.
PrinterChoice choosePrinter(QWidget* parent, QPrinter& printer);

}  // namespace rw
