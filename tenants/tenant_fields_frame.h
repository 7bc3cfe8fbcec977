#pragma once
// The fields of the tenant screen: the code and name lists, addresses, phones, bond,
// comments and the property the tenant rents.

#include "tenants/tenant_register.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace rw {

class TenantFieldsFrame : public QWidget {
    Q_OBJECT
public:
    explicit TenantFieldsFrame(QWidget* parent = nullptr);

    // Fills both lists and selects their first entries.
    void setLists(const std::vector<std::string>& codes, const std::vector<std::string>& names);
    void showTenant(const TenantFields& fields, const RentedProperty& rented,
                    const std::string& comments);
    // Blanks every field; the code box keeps its text when `keepCode` is set.
    void clear(bool keepCode);
    // The shown values and the comments (the user-defined pairs are not shown here and
    // come back blank).
    TenantFields fields() const;
    std::string comments() const;
    void setCode(const std::string& code);
    // A saved code cannot be edited; a new tenant's can.
    void setCodeLocked(bool locked);
    void focusCode();
    void focusName();

signals:
    void codeChosen(const QString& code);
    void nameChosen(const QString& name);

private:
    QComboBox* m_code;
    QComboBox* m_name;
    QLineEdit* m_address1;
    QLineEdit* m_address2;
    QLineEdit* m_suburb;
    QLineEdit* m_postcode;
    QLineEdit* m_phone;
    QLineEdit* m_mobile;
    QLineEdit* m_contact;
    QLineEdit* m_contactPhone;
    QLineEdit* m_fax;
    QLineEdit* m_bond;
    QPlainTextEdit* m_comments;
    QLabel* m_propertyCode;
    QLabel* m_propertyName;
};

}  // namespace rw
