#pragma once
// The "Transactions" screen: the income and expense reports over a date range, the report
// text in a fixed-pitch view with the group names in bold and, beside it, a bar chart of
// the report's month totals. Ok saves the choices in "Rprtdata.lst" and builds the report
// again from them; "Ledger" with Ok asks for the status report instead.

#include "reports/report_choices.h"
#include "reports/transactions_report.h"
#include "screens/screen_context.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;
class QTextEdit;

namespace rw {

class DateBox;

class ReportChartFrame;

class TransactionsFrm : public QDialog {
    Q_OBJECT
public:
    // The result when the user chose "Ledger" and pressed Ok.
    static constexpr int kOpenStatusReport = 2;

    explicit TransactionsFrm(ScreenContext& context);

    const TransactionsReport& report() const { return m_report; }
    // The report as it shows: the text without carriage returns.
    QString shownText() const;

private:
    void buildControls();
    void typeChosen();
    // The saved choices into the controls, then the report built from them.
    void loadAndBuild();
    ReportChoices shownChoices() const;
    void buildReport(const ReportChoices& choices);
    void ok();
    void print();

    ScreenContext& m_context;
    DateOrder m_order;
    ReportChoices m_built;  // the choices the shown report was built from
    TransactionsReport m_report;

    QComboBox* m_type = nullptr;
    QRadioButton* m_byProperty = nullptr;
    QRadioButton* m_byTenant = nullptr;
    QRadioButton* m_byDescription = nullptr;
    QLabel* m_include = nullptr;
    QCheckBox* m_charges = nullptr;
    QCheckBox* m_receipts = nullptr;
    QCheckBox* m_totals = nullptr;
    DateBox* m_start = nullptr;
    DateBox* m_end = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_subtitle = nullptr;
    QLabel* m_dates = nullptr;
    QLabel* m_chargesHeading = nullptr;
    QLabel* m_receiptsHeading = nullptr;
    QTextEdit* m_text = nullptr;
    ReportChartFrame* m_chart = nullptr;
};

}  // namespace rw
