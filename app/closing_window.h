#pragma once
// The small window left on the screen when the main window closes; its Exit starts the
// shut-down, which main() wires to exitRequested().

#include <QWidget>

namespace rw {

class ClosingWindow : public QWidget {
    Q_OBJECT
public:
    explicit ClosingWindow(QWidget* parent = nullptr);

signals:
    void exitRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
};

}  // namespace rw
