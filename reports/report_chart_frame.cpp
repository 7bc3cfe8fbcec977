/*
 * Turns ChartContents into a bar chart of monthly totals, both for the on-screen frame and for
 * printing. makeReportChart builds a new chart every time. ReportChartFrame keeps the last
 * contents, swaps a fresh chart into its view and deletes the old one. saveForPrint builds another
 * chart from the kept contents in a scene of its own, lays it out at a fixed resolution and
 * renders it into a PNG at a higher one.
 */
#include "reports/report_chart_frame.h"

#include "platform/print_document.h"
#include "store/dates.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace rw {

namespace {

// True only when there are months to show and a set to fill: expense reports always have one,
// while income reports need charges or receipts.
bool hasBars(const ChartContents& c)
{
    return !c.months.empty() && (c.type == ReportType::Expenses || c.charges || c.receipts);
}

}  // namespace

QChart* makeReportChart(const ChartContents& contents)
{
    auto* chart = new QChart();
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setAlignment(Qt::AlignBottom);
    // An empty or bar-less report still gets a chart, titled rather than drawn.
    if (!hasBars(contents)) {
        chart->setTitle("Nothing to chart");
        return chart;
    }
    auto* series = new QBarSeries(chart);
    QBarSet* first = nullptr;
    QBarSet* second = nullptr;
    // Expense costs come from the charges field of each month, under the name "Costs".
    if (contents.type == ReportType::Expenses) {
        first = new QBarSet("Costs");
    } else {
        if (contents.charges)
            first = new QBarSet("Charges");
        if (contents.receipts)
            second = new QBarSet("Receipts");
    }
    QStringList categories;
    double top = 0;
    // Each month is labelled from its first day, for example "Jan 24", and `top` tracks the
    // largest value across the sets in use.
    for (const MonthTotals& m : contents.months) {
        categories << QString::fromStdString(formatDatePattern(Date{m.year, m.month, 1}, "MMM yy"));
        if (first) {
            first->append(m.charges.toDouble());
            top = std::max(top, m.charges.toDouble());
        }
        if (second) {
            second->append(m.receipts.toDouble());
            top = std::max(top, m.receipts.toDouble());
        }
    }
    // Income reports that ask for only one of the two sets add just that one.
    for (QBarSet* set : {first, second})
        if (set)
            series->append(set);
    chart->addSeries(series);
    chart->setTitle(contents.type == ReportType::Expenses ? "Costs by month" : "Income by month");

    auto* months = new QBarCategoryAxis(chart);
    months->append(categories);
    // More than a year of months stand upright, so that each keeps its whole label.
    if (contents.months.size() > 12)
        months->setLabelsAngle(-90);
    chart->addAxis(months, Qt::AlignBottom);
    series->attachAxis(months);
    auto* amounts = new QValueAxis(chart);
    // Leaves 10% headroom before rounding, so a top of 500 asks for 0 to 550. All-zero months get
    // 0 to 100 so the axis is never empty.
    amounts->setRange(0, top > 0 ? top * 1.1 : 100);
    amounts->applyNiceNumbers();
    amounts->setLabelFormat("%.0f");
    chart->addAxis(amounts, Qt::AlignLeft);
    series->attachAxis(amounts);
    return chart;
}

ReportChartFrame::ReportChartFrame(QWidget* parent) : QWidget(parent)
{
    setObjectName("ReportChart");
    m_view = new QChartView(this);
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->setMinimumSize(320, 240);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    // Starts with the placeholder "Nothing to chart".
    showContents({});
}

void ReportChartFrame::showContents(const ChartContents& contents)
{
    m_contents = contents;
    // The view drops the old chart without deleting it, so it is deleted here only after the new
    // one is in place.
    QChart* old = m_view->chart();
    m_view->setChart(makeReportChart(contents));
    delete old;
}

bool ReportChartFrame::saveForPrint(const QString& file, int widthTwips, int heightTwips) const
{
    // Returns false without writing a file when there is nothing to chart or the size is not
    // positive.
    if (!hasBars(m_contents) || widthTwips <= 0 || heightTwips <= 0)
        return false;
    // Laid out at 120 dots per inch (room for a year of month labels, whole), drawn at 200.
    constexpr double kLaidOutDpi = 120;
    constexpr double kDrawnDpi = 200;
    // A box 6 inches wide is laid out 720 units wide and drawn 1200 pixels wide.
    const QSizeF laidOut(widthTwips * kLaidOutDpi / kTwipsPerInch,
                         heightTwips * kLaidOutDpi / kTwipsPerInch);
    const QSize drawn(static_cast<int>(std::lround(widthTwips * kDrawnDpi / kTwipsPerInch)),
                      static_cast<int>(std::lround(heightTwips * kDrawnDpi / kTwipsPerInch)));
    // The chart in a scene of its own, given its size at once: a view that is never shown
    // would lay it out only when shown, leaving it at its small first size.
    QGraphicsScene scene;
    QChart* chart = makeReportChart(m_contents);
    // The scene takes the chart and deletes it when the scene goes out of scope.
    scene.addItem(chart);
    chart->setGeometry(QRectF(QPointF(0, 0), laidOut));
    if (chart->layout())
        chart->layout()->activate();
    scene.setSceneRect(QRectF(QPointF(0, 0), laidOut));
    QImage image(drawn, QImage::Format_RGB32);
    image.fill(Qt::white);
    // Marks the image as 200 dots per inch, 0.0254 metres to the inch, so readers of the PNG see
    // its true size.
    const int dotsPerMeter = static_cast<int>(std::lround(kDrawnDpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // Scales the laid-out scene onto the larger image, which draws lines and text sharper
        // without changing their layout.
        scene.render(&painter, QRectF(QPointF(0, 0), QSizeF(drawn)),
                     QRectF(QPointF(0, 0), laidOut));
    }
    // The result is whether the PNG could be written.
    return image.save(file, "PNG");
}

}  // namespace rw
