#include "platform/qt_print_document.h"

#include "store/atomic_file.h"

#include <QFile>
#include <QFontMetricsF>
#include <QImageReader>
#include <QPainter>
#include <QPen>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

std::string systemReason(int error) { return std::generic_category().message(error); }

// The fault tests' full disk for the PDF writer: with RW_FAULT_PDF_AT=N in the environment
// (read once) the PDF's file holds at most N bytes. The writer writes a page out when the next
// one starts and the rest when the job ends; when a file has grown past N bytes by then it is
// cut back to N, and the page start or the end fails as on a disk that filled up there.
std::optional<std::uintmax_t> pdfRoomForTests()
{
    static const std::optional<std::uintmax_t> room = []() -> std::optional<std::uintmax_t> {
        const char* at = std::getenv("RW_FAULT_PDF_AT");
        if (!at || *at == '\0')
            return std::nullopt;
        return std::strtoumax(at, nullptr, 10);
    }();
    return room;
}

// False when the seam above finds `file` past its room (the file is then cut back to it).
bool withinTestRoom(const std::string& file)
{
    const auto room = pdfRoomForTests();
    if (!room || file.empty())
        return true;
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec || size <= *room)
        return true;
    std::filesystem::resize_file(file, *room, ec);
    return false;
}

std::string pdfName(const QString& file) { return "the PDF file \"" + file.toStdString() + "\""; }

// An empty file of its own beside `target`, with the permissions a new file gets: its name,
// or the reason it cannot be made (no such folder, a file where the folder should be, no
// right to write there, a full disk).
std::string makeTempBeside(const std::filesystem::path& target, std::string& reason)
{
    std::error_code ec;
    if (std::filesystem::is_directory(target, ec)) {
        reason = systemReason(EISDIR);
        return {};
    }
    // Hidden, and named so that the next opening of a data folder knows it as ours.
    const std::string pattern = temporaryPattern(target, true);
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        reason = systemReason(errno);
        return {};
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    ::close(fd);
    return name.data();
}

// The written PDF ends with its end-of-file mark: a write that failed part way (a full disk)
// leaves it without.
bool pdfComplete(const std::string& file)
{
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : 0;
    if (size <= 0)
        return false;
    const std::streamoff tail = std::min<std::streamoff>(size, 64);
    std::string last(static_cast<std::size_t>(tail), '\0');
    in.seekg(size - tail);
    in.read(last.data(), tail);
    return in && last.find("%%EOF") != std::string::npos;
}

// The complete temporary file flushed to disk and renamed over the target; the reason when
// that fails.
std::optional<std::string> putInPlace(const std::string& temp, const std::string& target)
{
    if (!pdfComplete(temp))
        return "it could not be written completely (the disk may be full)";
    const int fd = ::open(temp.c_str(), O_RDONLY);
    if (fd < 0 || ::fsync(fd) != 0) {
        const int error = errno;
        if (fd >= 0)
            ::close(fd);
        return systemReason(error);
    }
    ::close(fd);
    if (std::rename(temp.c_str(), target.c_str()) != 0)
        return systemReason(errno);
    // The new name on disk too: a run posts once the file is in place, and a machine that
    // stops after the posting must not come back without it.
    std::filesystem::path folder = std::filesystem::path(target).parent_path();
    if (folder.empty())
        folder = ".";
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        const bool synced = ::fsync(dir) == 0 || errno == EINVAL;
        const int error = errno;
        ::close(dir);
        if (!synced)
            return systemReason(error);
    }
    return std::nullopt;
}

}  // namespace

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

QtPrintDocument::~QtPrintDocument() { finish(); }

bool QtPrintDocument::finish() { return !closeOutput().has_value(); }

void QtPrintDocument::fail(std::string reason)
{
    if (!m_failed)
        m_error = std::move(reason);
    m_failed = true;
}

std::optional<std::string> QtPrintDocument::openOutput()
{
    if (m_failed)
        return m_error;
    if (m_closed)
        return std::string("the print job has already ended");
    if (m_painter)
        return std::nullopt;
    const bool pdf =
        m_printer->outputFormat() == QPrinter::PdfFormat && !m_printer->outputFileName().isEmpty();
    if (pdf) {
        // Made first, so that the system says why the folder will not take the file.
        m_pdfFile = m_printer->outputFileName();
        std::string reason;
        m_tempFile = makeTempBeside(QFile::encodeName(m_pdfFile).toStdString(), reason);
        if (m_tempFile.empty()) {
            fail(pdfName(m_pdfFile) + " cannot be written: " + reason);
            return m_error;
        }
        m_printer->setOutputFileName(QFile::decodeName(m_tempFile.c_str()));
        m_printer->setOutputFormat(QPrinter::PdfFormat);
    }
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(m_printer)) {
        m_painter.reset();
        if (pdf) {
            std::remove(m_tempFile.c_str());
            m_tempFile.clear();
            m_printer->setOutputFileName(m_pdfFile);
            fail(pdfName(m_pdfFile) + " cannot be written");
        } else {
            const QString name = m_printer->printerName();
            fail(name.isEmpty() ? std::string("the default printer cannot be opened")
                                : "the printer \"" + name.toStdString() + "\" cannot be opened");
        }
        return m_error;
    }
    QPen pen(Qt::black);
    pen.setWidthF(toDevice(kPenTwips));
    m_painter->setPen(pen);
    return std::nullopt;
}

std::optional<std::string> QtPrintDocument::closeOutput()
{
    if (!m_closed) {
        m_closed = true;
        if (auto why = deliver())
            fail(std::move(*why));
    }
    if (m_failed)
        return m_error;
    return std::nullopt;
}

std::optional<std::string> QtPrintDocument::deliver()
{
    std::optional<std::string> why;
    if (m_painter) {
        if (!m_drawn) {
            // Nothing to print: no empty sheet goes to the printer.
            m_printer->abort();
            m_painter->end();
        } else if (!m_painter->end() && !m_failed) {
            why = m_pdfFile.isEmpty() ? std::string("the printer could not finish the job")
                                      : pdfName(m_pdfFile) + " could not be finished";
        }
        // What the end wrote may not have found room: the check of the whole file says so.
        withinTestRoom(m_tempFile);
        m_painter.reset();
    }
    if (m_tempFile.empty())
        return why;
    // The printer may be the caller's: it gets the file name it was given back.
    m_printer->setOutputFileName(m_pdfFile);
    if (!why && !m_failed && m_drawn) {
        if (auto reason = putInPlace(m_tempFile, QFile::encodeName(m_pdfFile).toStdString()))
            why = pdfName(m_pdfFile) + " could not be written: " + *reason;
    }
    if (why || m_failed || !m_drawn)
        std::remove(m_tempFile.c_str());
    m_tempFile.clear();
    return why;
}

void QtPrintDocument::failedPageStart()
{
    // The writer writes the page before out as the next one starts: for a file that is
    // where a full disk shows.
    if (m_pdfFile.isEmpty())
        fail("a new page could not be started");
    else
        fail(pdfName(m_pdfFile) +
             " could not be written: a new page could not be started (the disk may be full)");
}

double QtPrintDocument::toDevice(int twips) const
{
    return twips * static_cast<double>(m_printer->resolution()) / kTwipsPerInch;
}

int QtPrintDocument::toTwips(double device) const
{
    return static_cast<int>(std::lround(device * kTwipsPerInch / m_printer->resolution()));
}

int QtPrintDocument::printableWidth() const { return toTwips(m_printer->width()); }

int QtPrintDocument::printableHeight() const { return toTwips(m_printer->height()); }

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
        if (openOutput())
            return false;
    } else if (m_sheetPending && (!m_printer->newPage() || !withinTestRoom(m_tempFile))) {
        failedPageStart();
        return false;
    }
    m_sheetPending = false;
    m_pageUsed = true;
    m_drawn = true;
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
    if (m_painter && m_pageUsed && (!m_printer->newPage() || !withinTestRoom(m_tempFile)))
        failedPageStart();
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

}  // namespace rw
