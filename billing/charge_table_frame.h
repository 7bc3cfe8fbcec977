#pragma once
// The figures of the billing screen: previous balance and payments since, what was charged
// since the last bill, the seven charge rows (description, net, tax, total, each amount with
// the money symbol), the totals row, the net charges with their tax and the amount due.

#include <QFrame>

#include <array>

class QGridLayout;
class QLabel;
class QLineEdit;

namespace rw {

struct Bill;

class ChargeTableFrame : public QFrame {
    Q_OBJECT
public:
    explicit ChargeTableFrame(QWidget* parent = nullptr);

    void setMoneySymbol(const QString& symbol);
    void setTaxName(const QString& name);
    // The tax column, the tax totals and the total column's symbols.
    void setTaxColumnShown(bool shown);
    void showBill(const Bill& bill);

private:
    struct Row {
        QLabel* description;
        QLabel* netSymbol;
        QLabel* net;
        QLabel* taxSymbol;
        QLabel* tax;
        QLabel* totalSymbol;
        QLabel* total;
    };
    QLabel* amount(const QString& name);
    QLabel* symbol();
    void showAmount(QLabel* symbol, QLabel* amount, const std::string& text);

    QString m_symbol;
    std::array<Row, 7> m_rows{};
    QLabel* m_taxHeading;
    QLabel* m_prevBalance;
    QLabel* m_sincePaid;
    QLabel* m_lateFeesCaption;
    QLabel* m_lateFeesSymbol;
    QLabel* m_lateFeesSince;
    QLabel* m_otherChargesCaption;
    QLabel* m_otherChargesSymbol;
    QLabel* m_otherChargesSince;
    QLabel* m_chargesTotal;
    QLabel* m_taxTotal;
    QLabel* m_taxTotalSymbol;
    QLabel* m_netCharges;
    QLabel* m_netTax;
    QLabel* m_netTaxCaption;
    QLineEdit* m_amountDue;
    QList<QLabel*> m_symbols;
};

}  // namespace rw
