#pragma once
// The late-fee panel of the billing screen: days late, the tax rate on the fee and
// "Recalculate". Shown only for a property that charges a late fee and is in arrears.

#include <QGroupBox>

#include <string>

class QLineEdit;
class QPushButton;

namespace rw {

class LateFeePanelFrame : public QGroupBox {
    Q_OBJECT
public:
    explicit LateFeePanelFrame(QWidget* parent = nullptr);

    std::string daysLate() const;
    std::string taxRate() const;
    void clearBoxes();

signals:
    void recalculate();

private:
    QLineEdit* m_days;
    QLineEdit* m_rate;
};

}  // namespace rw
