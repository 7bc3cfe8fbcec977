#pragma once
// "Processing Bills": the progress window of a batch billing run.

#include <QDialog>

class QProgressBar;

namespace rw {

class ProcessingBillsWindow : public QDialog {
    Q_OBJECT
public:
    explicit ProcessingBillsWindow(QWidget* parent = nullptr);

    // Property i of n is being billed.
    void setProgress(int i, int n);

private:
    QProgressBar* m_bar;
};

}  // namespace rw
