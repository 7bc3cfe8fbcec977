#pragma once
// The "Charges" tab of the main window: three permanent and three one-time charge lines with
// their tax percentages and totals. The window moves CurrentPropertyNo and calls fill().

#include "platform/prompter.h"
#include "properties/charges.h"
#include "store/session.h"

#include <QWidget>

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;

namespace rw {

class Clock;

class ChargesTab : public QWidget {
    Q_OBJECT
public:
    ChargesTab(Session& session, Prompter& prompter, const Clock& clock, QWidget* parent = nullptr);

    // FillThirdTab for record CurrentPropertyNo.
    void fill();
    // SaveChargesRecord; false when nothing was saved (the editing lock or a check refused
    // it).
    bool save();
    // CheckIfThirdTabChanged.
    ChangeCheckResult checkChanged();

    // The hidden code list the window fills with every property code.
    QComboBox* propertyIdList() const { return m_propertyId; }

private:
    void display(const ChargesFields& f);
    ChargesFields collect() const;
    // Asks before the descriptions lose characters the file cannot hold; false on No.
    bool storable(const ChargesFields& f);
    void showTotals();
    void fillOneTimeCombos();
    void clear();
    template <class F>
    void guarded(F&& step);

    Session& m_session;
    Prompter& m_prompter;
    ChargesFields m_shown;

    QComboBox* m_propertyId;
    QLabel* m_propertyName;
    QLabel* m_tenantName;
    QLabel* m_moneySymbol;
    std::array<QLineEdit*, 3> m_permanent{};
    std::array<QComboBox*, 3> m_oneTime{};
    std::array<QLineEdit*, kChargeLines> m_amounts{};
    std::array<QLineEdit*, kChargeLines> m_percents{};
    std::array<QLineEdit*, kChargeLines> m_totals{};
    QLineEdit* m_grossTotal;
    QLineEdit* m_taxTotal;
    QLineEdit* m_netTotal;
};

}  // namespace rw
