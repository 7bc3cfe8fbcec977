#pragma once
// The "Expenses" screen: the expense register as fixed-width lines, by property, by expense
// code or by date, with an edit frame for one expense, Add, Save, Delete and the printed
// listing. Every list line keeps the number of the record it shows; Save and Delete act on
// the record loaded into the edit fields, and printing leaves both alone.

#include "expenses/expense_register.h"
#include "expenses/expenses_controls_frame.h"
#include "screens/screen_context.h"

#include <QDialog>

#include <cstdint>
#include <string>
#include <vector>

namespace rw {

class ExpenseLinesModel;

class ExpensesFrm : public QDialog {
    Q_OBJECT
public:
    explicit ExpensesFrm(ScreenContext& context);
    ~ExpensesFrm() override;

    // The record each list line shows, as last filled.
    const std::vector<std::int32_t>& listedRecords() const { return m_listed; }
    // The filter of the last fill.
    const ExpenseFilter& listedFilter() const { return m_filter; }
    // The record in the edit fields: 0 for none, one past the last while adding.
    std::int32_t loadedRecord() const { return m_loaded; }

public slots:
    void reject() override;  // Escape: Cancel while adding, else Exit

private:
    void connectControls();
    void fillOnOpening();
    void fillCodeBoxes(const std::vector<std::string>& codes);
    void fillPayees(const std::vector<std::string>& payees);
    // The filter the controls show now; false (with a message) when a period text is no date.
    bool filterShown(ExpenseFilter& filter) const;
    // Reads the register and lists what the controls choose; false when nothing was filled.
    bool fill();
    void afterFill();
    void setCovered(bool covered, const char* caption);
    void lineSelected();
    void load(std::int32_t record);
    void chooseView(ExpenseView view);
    void okStep();
    void add();
    void setAdding(bool on);
    void save();
    void cancel();
    void remove();
    void print();
    void exitScreen();
    void selectRecord(std::int32_t record);
    std::int32_t registerCount() const { return static_cast<std::int32_t>(m_expenses.size()); }
    void guarded(const std::function<void()>& work);

    ScreenContext& m_context;
    ExpensesControls m_c;
    ExpenseLinesModel* m_model;
    LandlordRecord m_settings;
    DateOrder m_order = DateOrder::DayFirst;

    ExpenseView m_view = ExpenseView::ByProperty;
    ExpenseFilter m_filter;
    std::vector<ExpenseRecord> m_expenses;
    std::vector<std::int32_t> m_listed;
    std::int32_t m_loaded = 0;
    bool m_adding = false;
    bool m_filling = false;
};

}  // namespace rw
