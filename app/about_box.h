#pragma once
// Help > About: product name, version and the two description lines.

#include <QDialog>

namespace rw {

class AboutBox : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(QWidget* parent = nullptr);
};

}  // namespace rw
