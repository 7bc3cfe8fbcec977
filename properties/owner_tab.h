#pragma once
// The "Owner" tab of the second tab set: the owner's details, the For Sale and Sold flags
// and the owner's asking price of the property on screen.

#include <QWidget>

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace rw {

class Prompter;
struct Session;

class OwnerTab : public QWidget {
    Q_OBJECT
public:
    OwnerTab(Session& session, Prompter& prompter, QWidget* parent = nullptr);

    // Shows property session.CurrentPropertyNo as stored.
    void fill();

signals:
    void backRequested();

private:
    void save();
    void showSellingPrice();

    Session& m_session;
    Prompter& m_prompter;
    QLineEdit* m_propertyName;
    QLabel* m_propertyCode;
    QLineEdit* m_name;
    QLineEdit* m_address1;
    QLineEdit* m_address2;
    QLineEdit* m_suburb;
    QLineEdit* m_contact;
    QLineEdit* m_phone;
    QLineEdit* m_fax;
    QCheckBox* m_forSale;
    QCheckBox* m_sold;
    QGroupBox* m_priceFrame;
    QLineEdit* m_netPrice;
    QLineEdit* m_commission;
    QLineEdit* m_sellPrice;
    std::array<QLabel*, 3> m_moneySymbols{};
};

}  // namespace rw
