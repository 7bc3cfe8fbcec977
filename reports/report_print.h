#pragma once
// The printed income or expense report: its heading, then the report text line by line,
// then (when there is one) the chart as a picture below it.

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

// `chartPicture` is a picture file of the chart, or empty for none.
void printTransactionsReport(PrintDocument& doc, const TransactionsReport& report, ReportType type,
                             const ReportPrintHeading& heading,
                             const std::string& chartPicture = {});

}  // namespace rw
