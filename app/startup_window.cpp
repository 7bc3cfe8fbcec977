#include "app/startup_window.h"

#include "platform/prompter.h"
#include "platform/qt_placement.h"

#include <QPalette>

namespace rw {

StartupWindow::StartupWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName("StartupWindow");
    setWindowTitle(kProgramTitle);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);
    resizeWithin(*this, QSize(640, 480));
}

void StartupWindow::showEvent(QShowEvent* event)
{
    // Centred once, on first showing; later the user may move it.
    if (!m_placed) {
        centreOnScreen(*this);
        m_placed = true;
    }
    QWidget::showEvent(event);
}

}  // namespace rw
