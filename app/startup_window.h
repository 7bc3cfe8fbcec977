#pragma once
// The plain window that stays behind every other window for the whole run.

#include <QWidget>

namespace rw {

class StartupWindow : public QWidget {
    Q_OBJECT
public:
    explicit StartupWindow(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_placed = false;
};

}  // namespace rw
