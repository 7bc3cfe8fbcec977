#pragma once
// The "Rental Details" tab of the main window: lease dates, payment due, commencing rent,
// the bill message as shown, the late fee and the property's comments. The window moves
// CurrentPropertyNo and calls fill(); the tab never moves records itself.

#include "platform/clock.h"
#include "platform/prompter.h"
#include "properties/rental_details.h"
#include "store/session.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace rw {

class RentalTab : public QWidget {
    Q_OBJECT
public:
    RentalTab(Session& session, Prompter& prompter, const Clock& clock, QWidget* parent = nullptr);

    // FillSecondTab for record CurrentPropertyNo; nothing when there are no properties.
    void fill();
    // SaveSecondTab; false when nothing was saved (the editing lock or a check refused it).
    bool save();
    // CheckIfSecondTabChanged.
    ChangeCheckResult checkChanged();
    // Switching to the tab: the late-fee day list back at "10th.", the record's late-fee
    // switch made good and the tab filled.
    void showing();

    // Where a save takes PropertyDescription from (the first tab's box); unset, the
    // record's description is kept.
    void setDescriptionSource(std::function<std::string()> source);

signals:
    void previousRequested();
    void nextRequested();
    void advancedRequested();
    void moreRequested();
    void changeMessageRequested();

private:
    void display(const RentalDetailsFields& f);
    RentalDetailsFields collect() const;
    void applyLateFeeView(const LateFeeView& v);
    void setMoneySymbol();
    void lateFeeClicked();
    void formClicked();
    void insertDate();
    void changeMessage();
    // Runs a step, showing a file error through the prompter.
    template <class F>
    void guarded(F&& step);

    Session& m_session;
    Prompter& m_prompter;
    const Clock& m_clock;
    std::function<std::string()> m_descriptionSource;
    RentalDetailsFields m_shown;  // fields as last filled: what the box and labels came from

    QLabel* m_propertyName;
    QLabel* m_tenantName;
    QLineEdit* m_start;
    QLineEdit* m_end;
    QLineEdit* m_review;
    QLineEdit* m_due;
    QLineEdit* m_commence;
    QPlainTextEdit* m_message;
    QGroupBox* m_lateFeeFrame;
    QCheckBox* m_lateFee;
    QWidget* m_lateFeeControls;
    QRadioButton* m_byPeriod;
    QRadioButton* m_byDay;
    QLineEdit* m_periodAmount;
    QLineEdit* m_periodDays;
    QLineEdit* m_dayAmount;
    QComboBox* m_day;
    QList<QLabel*> m_moneySymbols;
    QPlainTextEdit* m_comments;
    QPushButton* m_previous;
    QPushButton* m_next;
};

}  // namespace rw
