/*
 * Shows the printed receipt on screen. The frame draws the receipt layout into its recording
 * document once, when it is built, and each paintEvent replays the recorded lines and texts,
 * scaled so the whole layout fits the frame. The dialog holds one frame and a Close button that
 * accepts it.
 */
#include "receipts/receipt_preview_frame.h"

#include "platform/qt_print_document.h"
#include "screens/screen_helpers.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QVBoxLayout>

namespace rw {
namespace {

// Twips on the screen: 15 to a pixel at 96 dots per inch.
constexpr double kTwipsPerPixel = 15.0;

}  // namespace

ReceiptPreviewFrame::ReceiptPreviewFrame(const ReceiptForm& form, QWidget* parent) : QFrame(parent)
{
    setObjectName("ReceiptPreview");
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    printReceipt(m_doc, form);
}

QSize ReceiptPreviewFrame::sizeHint() const
{
    // The layout plus 240 twips, at 15 twips to a pixel: (9915 + 240) / 15 = 677 by (6075 + 240) /
    // 15 = 421 pixels.
    return {static_cast<int>((kReceiptLayoutWidth + 240) / kTwipsPerPixel),
            static_cast<int>((kReceiptLayoutHeight + 240) / kTwipsPerPixel)};
}

void ReceiptPreviewFrame::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The smaller ratio keeps the layout's proportions and all of it visible. Dividing by 15 maps
    // twips to pixels, so a 677-pixel-wide frame gets a scale of 1/15.
    const double scale = std::min(width() / static_cast<double>(sizeHint().width()),
                                  height() / static_cast<double>(sizeHint().height())) /
                         kTwipsPerPixel;
    painter.scale(scale, scale);
    // 15 twips is one pixel at the natural size.
    painter.setPen(QPen(Qt::black, kTwipsPerPixel));
    for (const PrintItem& item : m_doc.items()) {
        if (item.kind == PrintItem::Kind::Line) {
            painter.drawLine(QPointF(item.x, item.y), QPointF(item.x2, item.y2));
        } else if (item.kind == PrintItem::Kind::Text) {
            QFont font = QtPrintDocument::qtFont(item.font);
            // Points to twips: 20 twips a point.
            font.setPixelSize(static_cast<int>(item.font.size * 20));
            painter.setFont(font);
            const QFontMetricsF metrics(font);
            // The recorded y is taken as the top of the text. The ascent is added because drawText
            // places the baseline.
            painter.drawText(QPointF(item.x, item.y + metrics.ascent()), qs(item.text));
        }
    }
}

ReceiptPreviewDialog::ReceiptPreviewDialog(const ReceiptForm& form, QWidget* parent)
    : QDialog(parent)
{
    setObjectName("ReceiptPreviewDialog");
    setWindowTitle("Receipt");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new ReceiptPreviewFrame(form, this));
    auto* close = namedButton(this, "PreviewCloseCmd", "&Close");
    layout->addWidget(close, 0, Qt::AlignRight);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace rw
