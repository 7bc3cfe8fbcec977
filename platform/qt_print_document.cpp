#include "platform/qt_print_document.h"

#include <QFontMetricsF>
#include <QImageReader>
#include <QPainter>
#include <QPen>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace rw {

namespace {

// Lines are drawn half a point wide: thin, yet still visible on paper and on screen.
constexpr int kPenTwips = 10;

// Frequency weights (per thousand) of the small letters and the space: the average
// character width the original fonts carry is this weighted average.
constexpr std::array<std::pair<char, int>, 27> kLetterWeights{{
    {'a', 64}, {'b', 14}, {'c', 27}, {'d', 35}, {'e', 100}, {'f', 20},  {'g', 14},
    {'h', 42}, {'i', 63}, {'j', 3},  {'k', 6},  {'l', 35},  {'m', 20},  {'n', 56},
    {'o', 56}, {'p', 17}, {'q', 4},  {'r', 49}, {'s', 56},  {'t', 71},  {'u', 31},
    {'v', 10}, {'w', 18}, {'x', 3},  {'y', 18}, {'z', 2},   {' ', 166},
}};

} // namespace

QtPrintDocument::QtPrintDocument(const PrinterChoice& choice)
    : m_ownPrinter(std::make_unique<QPrinter>(QPrinter::HighResolution)),
      m_printer(m_ownPrinter.get())
{
    if (!choice.pdfFile.empty()) {
        m_printer->setOutputFormat(QPrinter::PdfFormat);
        m_printer->setOutputFileName(QString::fromStdString(choice.pdfFile));
    } else if (!choice.printerName.empty()) {
        m_printer->setPrinterName(QString::fromStdString(choice.printerName));
    }
}

QtPrintDocument::QtPrintDocument(QPrinter& printer) : m_printer(&printer) {}

QtPrintDocument::~QtPrintDocument()
{
    finish();
}

bool QtPrintDocument::finish()
{
    if (m_painter) {
        if (!m_painter->end())
            m_failed = true;
        m_painter.reset();
    }
    return !m_failed;
}

double QtPrintDocument::toDevice(int twips) const
{
    return twips * static_cast<double>(m_printer->resolution()) / kTwipsPerInch;
}

int QtPrintDocument::toTwips(double device) const
{
    return static_cast<int>(std::lround(device * kTwipsPerInch / m_printer->resolution()));
}

int QtPrintDocument::printableWidth() const
{
    return toTwips(m_printer->width());
}

int QtPrintDocument::printableHeight() const
{
    return toTwips(m_printer->height());
}

QFont QtPrintDocument::qtFont(const PrintFont& font)
{
    QFont result(QString::fromStdString(font.name));
    // A size never written (0) would be refused; the smallest size keeps the text visible.
    result.setPointSizeF(std::max(font.size, 1.0));
    result.setBold(font.bold);
    result.setItalic(font.italic);
    result.setUnderline(font.underline);
    // Unhinted outlines keep widths proportional to the size, as on paper.
    result.setHintingPreference(QFont::PreferNoHinting);
    return result;
}

int QtPrintDocument::measureText(const PrintFont& font, std::string_view text) const
{
    const QFontMetricsF metrics(qtFont(font), m_printer);
    return toTwips(metrics.horizontalAdvance(
        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))));
}

int QtPrintDocument::averageCharWidth(const PrintFont& font) const
{
    const QFontMetricsF metrics(qtFont(font), m_printer);
    double sum = 0;
    for (const auto& [letter, weight] : kLetterWeights)
        sum += weight * metrics.horizontalAdvance(QChar(letter));
    return toTwips(sum / 1000);
}

int QtPrintDocument::fontLineHeight(const PrintFont& font) const
{
    return toTwips(QFontMetricsF(qtFont(font), m_printer).lineSpacing());
}

bool QtPrintDocument::ready()
{
    if (m_failed)
        return false;
    if (!m_painter) {
        m_painter = std::make_unique<QPainter>();
        if (!m_painter->begin(m_printer)) {
            m_painter.reset();
            m_failed = true;
            return false;
        }
        QPen pen(Qt::black);
        pen.setWidthF(toDevice(kPenTwips));
        m_painter->setPen(pen);
    } else if (m_sheetPending && !m_printer->newPage()) {
        m_failed = true;
        return false;
    }
    m_sheetPending = false;
    m_pageUsed = true;
    return true;
}

void QtPrintDocument::drawText(int x, int y, const PrintFont& font, std::string_view text)
{
    if (!ready())
        return;
    const QFont qfont = qtFont(font);
    m_painter->setFont(qfont);
    const QFontMetricsF metrics(qfont, m_printer);
    m_painter->drawText(QPointF(toDevice(x), toDevice(y) + metrics.ascent()),
                        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void QtPrintDocument::drawLine(int x1, int y1, int x2, int y2)
{
    if (!ready())
        return;
    m_painter->drawLine(QPointF(toDevice(x1), toDevice(y1)), QPointF(toDevice(x2), toDevice(y2)));
}

std::optional<PictureSize> QtPrintDocument::readPicture(const std::string& file)
{
    const QString name = QString::fromStdString(file);
    if (name != m_pictureFile || m_picture.isNull()) {
        QImageReader reader(name);
        m_picture = reader.read();
        m_pictureFile = name;
    }
    if (m_picture.isNull())
        return std::nullopt;
    // Dots per inch of the picture; a missing or absurd resolution counts as the screen's.
    const auto dpi = [](int dotsPerMeter) {
        const double perInch = dotsPerMeter * 0.0254;
        return perInch >= 10 ? perInch : 96.0;
    };
    return PictureSize{static_cast<int>(std::lround(m_picture.width() * kTwipsPerInch /
                                                    dpi(m_picture.dotsPerMeterX()))),
                       static_cast<int>(std::lround(m_picture.height() * kTwipsPerInch /
                                                    dpi(m_picture.dotsPerMeterY())))};
}

bool QtPrintDocument::paintPicture(const std::string& file, int x, int y, PictureSize size)
{
    if (!readPicture(file) || !ready())
        return false;
    m_painter->drawImage(
        QRectF(toDevice(x), toDevice(y), toDevice(size.width), toDevice(size.height)), m_picture);
    return true;
}

void QtPrintDocument::startNewPage()
{
    if (m_painter && m_pageUsed && !m_printer->newPage())
        m_failed = true;
    m_pageUsed = false;
}

void QtPrintDocument::finishDocument()
{
    if (m_pageUsed)
        m_sheetPending = true;
    m_pageUsed = false;
}

PrinterChoice choosePrinter(QWidget* parent, QPrinter& printer)
{
    QPrintDialog dialog(&printer, parent);
    PrinterChoice choice;
    if (dialog.exec() != QDialog::Accepted) {
        choice.cancelled = true;
        return choice;
    }
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        choice.pdfFile = printer.outputFileName().toStdString();
    else
        choice.printerName = printer.printerName().toStdString();
    return choice;
}

} // namespace rw
