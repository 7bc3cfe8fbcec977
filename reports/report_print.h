#pragma once
// The printed income or expense report: its heading, then the report text line by line,
// then (when there is one) the chart as a picture on a page of its own.

#include "platform/print_document.h"
#include "reports/report_choices.h"
#include "reports/transactions_report.h"

#include <string>
#include <string_view>

namespace rw {

struct ReportPrintHeading {
    std::string businessName;  // the settings' first heading line
    std::string startText;     // the range's dates as date text
    std::string endText;
};

// The size the chart is printed in: the page's printable width, three fifths of it high
// (less where the page is not that high).
PictureSize reportChartSize(const PrintDocument& doc);

// `chartPicture` is a picture file of the chart, or empty for none; it is printed on a page
// of its own after the text, centred (full width when made in reportChartSize).
void printTransactionsReport(PrintDocument& doc, const TransactionsReport& report, ReportType type,
                             const ReportPrintHeading& heading,
                             const std::string& chartPicture = {});

}  // namespace rw
