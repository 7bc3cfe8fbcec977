/*
 * Builds the frameless tool window left on screen at shut-down, which shows the program title, its
 * version and an Exit button. Clicking Exit only emits exitRequested and does not close the window
 * itself. paintEvent draws the border the frameless window lacks, and showEvent centres the window
 * each time it is shown.
 */
#include "app/closing_window.h"

#include "app/startup.h"
#include "platform/prompter.h"
#include "platform/qt_placement.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace rw {

namespace {
// Applied through the palette together with setAutoFillBackground, so the whole window area is
// filled with it.
const QColor kBackground(0xd6, 0xe8, 0xf8);
const QColor kFrameLine(0x4a, 0x6f, 0x96);
}  // namespace

ClosingWindow::ClosingWindow(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName("ClosingWindow");
    setWindowTitle(kProgramTitle);
    QPalette blue = palette();
    blue.setColor(QPalette::Window, kBackground);
    setPalette(blue);
    setAutoFillBackground(true);

    auto* product = new QLabel(kProgramTitle, this);
    product->setObjectName("lblProduct");
    QFont big = product->font();
    big.setPointSize(28);
    big.setBold(true);
    product->setFont(big);
    product->setAlignment(Qt::AlignCenter);

    auto* version =
        new QLabel(QStringLiteral("Version ") + QString::fromStdString(versionText()), this);
    version->setObjectName("lblVersion");
    version->setAlignment(Qt::AlignCenter);

    auto* exitButton = new QPushButton("&Exit", this);
    exitButton->setObjectName("cmdExit");
    // The button is connected straight to the signal; what Exit does is left to whoever connects
    // to exitRequested.
    connect(exitButton, &QPushButton::clicked, this, &ClosingWindow::exitRequested);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(36, 24, 36, 24);
    layout->setSpacing(10);
    layout->addWidget(product);
    layout->addWidget(version);
    layout->addSpacing(8);
    layout->addWidget(exitButton, 0, Qt::AlignHCenter);

    // The window is fixed at no less than 320 by 180 pixels, and larger only when the labels and
    // button need it.
    setFixedSize(sizeHint().expandedTo(QSize(320, 180)));
}

void ClosingWindow::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    // Two thin frame lines: the window has no border of its own.
    QPainter painter(this);
    painter.setPen(QPen(kFrameLine, 1));
    // Shrinking the rectangle by one pixel keeps the 1-pixel pen's right and bottom lines inside
    // the widget; the second rectangle sits 4 pixels further in.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.drawRect(rect().adjusted(4, 4, -5, -5));
}

void ClosingWindow::showEvent(QShowEvent* event)
{
    // Centring before the base handler places the window before it first appears.
    centreOnScreen(*this);
    QWidget::showEvent(event);
}

}  // namespace rw
