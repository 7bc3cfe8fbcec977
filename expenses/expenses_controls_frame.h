#pragma once
// The controls of the "Expenses" screen, laid out and named as the program names them; the
// screen (expenses_frm.h) connects them and holds the state.

class QAction;
class QComboBox;
class QDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;
class QWidget;

namespace rw {

class DateBox;

inline constexpr const char* kLimitedViewMode = "Limited View Mode";

struct ExpensesControls {
    // Filters, with the arrows that show which one the view goes by.
    QLabel* lblChooseProp = nullptr;
    QComboBox* cboProperty = nullptr;
    QLabel* lblChooseCode = nullptr;
    QComboBox* cboExpenseCode = nullptr;
    QLabel* arrowProperty = nullptr;
    QLabel* arrowCode = nullptr;
    QLabel* arrowPeriod = nullptr;
    // The "Period" frame; its fields are hidden behind frmPeriodHide outside the date view.
    QGroupBox* period = nullptr;
    QStackedWidget* periodPages = nullptr;
    QWidget* periodFields = nullptr;
    QLabel* periodHide = nullptr;
    QLabel* lblFrom = nullptr;
    QLineEdit* periodFrom = nullptr;
    QLineEdit* periodTo = nullptr;
    QLabel* lblDatesRequired = nullptr;
    // The list under its heading.
    QLabel* heading = nullptr;
    QListView* list = nullptr;
    // The edit frame and its cover.
    QGroupBox* editFrame = nullptr;
    QStackedWidget* editPages = nullptr;
    QWidget* editFields = nullptr;
    QWidget* editCover = nullptr;
    QLabel* lblPropId = nullptr;
    QComboBox* cboPropertyId = nullptr;
    DateBox* date = nullptr;
    QComboBox* cboExpense = nullptr;
    QComboBox* cboPayTo = nullptr;
    QLabel* moneySymbol = nullptr;
    QLineEdit* cost = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdDelete = nullptr;
    // Buttons beside the list.
    QPushButton* cmdOk = nullptr;
    QPushButton* addCmd = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdExit = nullptr;
    // Menus.
    QAction* mnuPrint = nullptr;
    QAction* mnuExit = nullptr;
    QAction* mnuEdit = nullptr;  // the Edit menu itself
    QAction* mnuAdd = nullptr;
    QAction* mnuByProperty = nullptr;
    QAction* mnuByCode = nullptr;
    QAction* mnuByDate = nullptr;
};

// Lays the controls out on `window`; nothing is connected here.
ExpensesControls layOutExpensesControls(QDialog& window);

}  // namespace rw
