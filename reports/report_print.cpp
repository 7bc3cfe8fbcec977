/*
 * Lays out the printed income or expense report on a PrintDocument and sizes the chart picture for
 * it. reportChartSize gives the size to draw the chart file at; printTransactionsReport then
 * prints the heading, the column captions, the report text and finally that picture.
 */
#include "reports/report_print.h"

#include "store/text.h"

#include <algorithm>

namespace rw {

PictureSize reportChartSize(const PrintDocument& doc)
{
    const int width = doc.printableWidth();
    // Room below the line that starts the chart's page.
    const int room = doc.printableHeight() - 2 * doc.lineHeight();
    // Example: width 10000 and room 4000 give min(6000, 4000) = 4000 high. A page too short for
    // two lines gives 0, never a negative height.
    return {width, std::max(0, std::min(width * 3 / 5, room))};
}

void printTransactionsReport(PrintDocument& doc, const TransactionsReport& report, ReportType type,
                             const ReportPrintHeading& heading, const std::string& chartPicture)
{
    doc.printLine();
    doc.setFont("Arial", 10);
    doc.printCentredLine(trim(heading.businessName));
    doc.setFont("Arial", 18);
    doc.printCentredLine(std::string(type == ReportType::Expenses ? "Expenses" : "Income") +
                         " Report");
    doc.setFont("Arial", 10);
    doc.printCentredLine(report.printSubtitle);
    doc.setFontSize(8);
    doc.printCentredLine(heading.startText + " - " + heading.endText);
    doc.setFont("Courier New", 8);
    doc.setCurrentX(6000);
    // The Courier caption sits at x 6000. Expense reports print an empty line in its place, so the
    // text starts at the same height.
    doc.printLine(type == ReportType::Income ? "Charges   Receipts" : "");
    doc.printLine(std::string(80, '.') + spaces(5));
    doc.printLine();
    std::string_view text = report.text;
    // Splits on '\n' and drops a trailing '\r', so CRLF text prints the same way. A last line
    // without a newline is still printed.
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        doc.printLine(line);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    if (!chartPicture.empty()) {
        // A picture whose size cannot be read is skipped, and the document still ends.
        if (const auto size = doc.pictureSize(chartPicture)) {
            // A page of its own: a blank past this page's end starts the next one.
            doc.setCurrentY(doc.printableHeight());
            doc.printLine(" ");
            doc.drawPicture(chartPicture, std::max(0, (doc.printableWidth() - size->width) / 2),
                            doc.currentY());
        }
    }
    doc.endDocument();
}

}  // namespace rw
