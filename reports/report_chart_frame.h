#pragma once
// The bar chart beside the report text: the report's totals per month of its range, charges
// and receipts for income, costs for expenses. The same chart is drawn into a picture for
// the printed report's last page.

#include "reports/transactions_report.h"

#include <QWidget>

#include <vector>

class QChartView;
class QChart;

namespace rw {

struct ChartContents {
    std::vector<MonthTotals> months;
    ReportType type = ReportType::Income;
    bool charges = true;   // income: a bar for the charges
    bool receipts = true;  // income: a bar for the receipts
};

class ReportChartFrame : public QWidget {
    Q_OBJECT
public:
    explicit ReportChartFrame(QWidget* parent = nullptr);

    void showContents(const ChartContents& contents);
    // Draws the chart into a PNG file whose natural size is the given size (twips), laid out
    // for that size with its labels whole; false when there is nothing to draw or the file
    // cannot be written.
    bool saveForPrint(const QString& file, int widthTwips, int heightTwips) const;

private:
    ChartContents m_contents;
    QChartView* m_view = nullptr;
};

// A chart of the contents; the caller owns it.
QChart* makeReportChart(const ChartContents& contents);

}  // namespace rw
