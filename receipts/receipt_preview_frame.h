#pragma once
// The printed receipt shown on the screen: the layout drawn on a recording document and
// painted from its items, scaled to the window.

#include "platform/recording_print_document.h"
#include "receipts/receipt_print.h"

#include <QDialog>
#include <QFrame>

namespace rw {

class ReceiptPreviewFrame : public QFrame {
    Q_OBJECT
public:
    explicit ReceiptPreviewFrame(const ReceiptForm& form, QWidget* parent = nullptr);
    const RecordingPrintDocument& document() const { return m_doc; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    RecordingPrintDocument m_doc;
};

class ReceiptPreviewDialog : public QDialog {
    Q_OBJECT
public:
    explicit ReceiptPreviewDialog(const ReceiptForm& form, QWidget* parent = nullptr);
};

}  // namespace rw
