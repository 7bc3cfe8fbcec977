#pragma once
// The "Purchaser" tab of the second tab set: the purchaser of a sold property. Its code
// list holds every property code; choosing one shows that property's purchaser.

#include <QWidget>

#include <array>
#include <cstdint>
#include <string>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace rw {

class Prompter;
struct PurchaserFields;
struct Session;

class PurchaserTab : public QWidget {
    Q_OBJECT
public:
    PurchaserTab(Session& session, Prompter& prompter, QWidget* parent = nullptr);

    // Refills the code list, selects property session.CurrentPropertyNo and, when it is
    // Sold, shows its purchaser; otherwise the price frame is disabled and its boxes hidden.
    void fill();
    // Edit > Property > Delete while this tab is shown: asks, then removes the purchaser
    // shown and shows the tab again.
    void deletePurchaser();

signals:
    void backRequested();
    // A code chosen or typed in the list is a property's: it is now
    // session.CurrentPropertyNo (record number recordNo), for the first tab to show.
    void propertyChosen(int recordNo);

private:
    void chooseCode(const QString& code);
    void showPurchaser(const std::string& propertyCode);
    void showFields(const PurchaserFields& f);
    void fillCodeList(const std::string& selected);
    void showPriceBoxes(bool sold);
    void save();

    Session& m_session;
    Prompter& m_prompter;
    std::string m_shownCode;  // property code of the purchaser on screen, "" when none
    QLineEdit* m_propertyName;
    QComboBox* m_codes;
    QLineEdit* m_purchaserCode;
    QLineEdit* m_name;
    QLineEdit* m_address1;
    QLineEdit* m_address2;
    QLineEdit* m_suburb;
    QLineEdit* m_contact;
    QLineEdit* m_phone;
    QLineEdit* m_fax;
    QLineEdit* m_occupancyDate;
    QLineEdit* m_occupationalRent;
    QGroupBox* m_priceFrame;
    QWidget* m_priceBoxes;
    QLineEdit* m_netPrice;
    QLineEdit* m_commission;
    QLineEdit* m_sellPrice;
    QLineEdit* m_saleDate;
    QLineEdit* m_transferDate;
    std::array<QLabel*, 4> m_moneySymbols{};
};

}  // namespace rw
