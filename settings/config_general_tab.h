#pragma once
// The "General" tab: bill title and period heading, billing unit, date order, money and
// tax words, receipt options and the password switch.

#include "settings/configuration.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace rw {

class FontLineEdit;

class ConfigGeneralTab : public QWidget {
    Q_OBJECT
public:
    explicit ConfigGeneralTab(QWidget* parent = nullptr);

    void fill(const ConfigurationForm& form);
    void collect(ConfigurationForm& form) const;

    bool passwordTicked() const;
    void showChangePasswords(bool visible);
    // A Level 2 user may not switch protection.
    void hidePasswordSwitch();
    FontLineEdit* billTitleBox() const { return m_billTitle; }

signals:
    void passwordClicked(bool ticked);
    void changePasswordsRequested();

private:
    FontLineEdit* m_billTitle;
    QLineEdit* m_periodHeading;
    QComboBox* m_chargedBy;
    QComboBox* m_dateFormat;
    QLineEdit* m_moneySymbol;
    QLineEdit* m_taxName;
    QCheckBox* m_postNow;
    QCheckBox* m_printReceipts;
    QGroupBox* m_passwords;
    QCheckBox* m_passwordOn;
    QPushButton* m_change;
};

}  // namespace rw
