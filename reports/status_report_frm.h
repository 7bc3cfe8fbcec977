#pragma once
// The "Property Status Report" screen: who owes what, for all properties or only those that
// owe, printed on request; a line chosen offers a late fee for that property's next bill.

#include "reports/status_report.h"
#include "screens/screen_context.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QGroupBox;

namespace rw {

class StatusReportFrm : public QDialog {
    Q_OBJECT
public:
    explicit StatusReportFrm(ScreenContext& context);

    // False (after the message) when there are no properties to report.
    bool openReport();
    // A late fee was written into a property: the main window must read it again.
    bool propertiesChanged() const { return m_changed; }

private:
    void buildControls();
    void showReport();
    void lineChosen();
    void apply();
    void print();
    bool unpaidOnly() const;

    ScreenContext& m_context;
    std::vector<StatusRow> m_rows;
    bool m_changed = false;

    QLabel* m_businessName = nullptr;
    QLabel* m_date = nullptr;
    QListWidget* m_list = nullptr;
    QRadioButton* m_showAll = nullptr;
    QRadioButton* m_showUnpaid = nullptr;
    QGroupBox* m_panel = nullptr;
    QLineEdit* m_fee = nullptr;
    QLineEdit* m_tax = nullptr;
    QPushButton* m_apply = nullptr;
    QLabel* m_enteredFor = nullptr;
    QLabel* m_enteredName = nullptr;
};

}  // namespace rw
