/*
 * Builds the fixed-size progress dialog of a billing run, a bold title over a progress bar, placed
 * over the centre of its parent's top-level window or else on the screen. The run calls
 * setProgress at each step, which moves the bar and lets the dialog repaint while the run keeps
 * the thread busy.
 */
#include "billing/processing_bills_window.h"

#include "platform/qt_placement.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace rw {

ProcessingBillsWindow::ProcessingBillsWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName("ProcessingBillsfrm");
    setWindowTitle("Processing Bills");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* label = new QLabel("Processing Bills", this);
    label->setObjectName("lblProcessing");
    label->setAlignment(Qt::AlignCenter);
    QFont big = label->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    label->setFont(big);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName("ProgressBar1");
    // A range of 0 to 1 at value 0 shows an empty bar until the first setProgress call.
    m_bar->setRange(0, 1);
    m_bar->setValue(0);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 18);
    layout->setSpacing(14);
    layout->addWidget(label);
    layout->addWidget(m_bar);
    setFixedSize(360, 130);
    if (parent) {
        QRect frame = frameGeometry();
        // Centred on the parent's top-level window, not on the parent widget itself.
        frame.moveCenter(parent->window()->frameGeometry().center());
        move(frame.topLeft());
    } else {
        centreOnScreen(*this);
    }
}

void ProcessingBillsWindow::setProgress(int i, int n)
{
    // The range is set on every call, so n may change during a run; an n of 0 turns the bar into
    // Qt's busy indicator.
    m_bar->setRange(0, n);
    m_bar->setValue(i);
    // The run holds the event loop; let the window paint the step.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace rw
