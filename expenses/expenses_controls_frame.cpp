/*
 * Builds every widget of the Expenses screen on one dialog and hands back pointers to them in an
 * ExpensesControls, connecting no signal. layOutExpensesControls stacks the menu bar, the filter
 * block, the list heading and list, and a lower row of edit frame and side buttons in one vertical
 * layout. The helpers buildMenus, filters and editFrame each fill their own fields of the same
 * ExpensesControls as they create the widgets. Two stacked widgets let the screen swap contents
 * without moving anything: the period fields against an empty label, and the edit fields against a
 * grey cover. Each widget is created with a parent inside the dialog, so the returned pointers
 * stay valid for the dialog's life.
 */
#include "expenses/expenses_controls_frame.h"

#include "screens/date_box.h"
#include "screens/keys.h"
#include "screens/screen_helpers.h"
#include "store/records.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace rw {

namespace {

// The width of a list line in characters, the same 84 that expenseListLine produces; the list's
// minimum width adds four more characters.
constexpr int kListColumns = 84;

// Every box gets a minimum width of 12 characters. An editable box does not add typed text to its
// items (NoInsert), so a new code joins the list only when the screen refills it, and typing is
// capped at maxLength; a box that is not editable ignores maxLength.
QComboBox* combo(QWidget* parent, const char* name, bool editable, int maxLength = 0)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(editable);
    if (editable) {
        c->setInsertPolicy(QComboBox::NoInsert);
        c->lineEdit()->setMaxLength(maxLength);
    }
    c->setMinimumContentsLength(12);
    return c;
}

// The marker beside the filter that the current view goes by; the screen shows one of the three at
// a time and hides the other two.
QLabel* arrow(QWidget* parent, const char* name)
{
    QLabel* a = namedLabel(parent, name, QString::fromUtf8("\u25B6"));
    a->setToolTip("The list goes by this choice.");
    // Showing another arrow moves nothing.
    QSizePolicy keep = a->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    a->setSizePolicy(keep);
    return a;
}

// Fills the bar with File, Edit and View menus. The Edit menu's own action is kept as mnuEdit, so
// the screen can enable or disable the whole menu at once; Add is its only item.
void buildMenus(QMenuBar* bar, ExpensesControls& c)
{
    QMenu* file = bar->addMenu("&File");
    file->setObjectName("mnuFile");
    c.mnuPrint = namedAction(file, "mnuPrint", "&Print");
    c.mnuExit = namedAction(file, "mnuExit", "&Exit");
    QMenu* edit = bar->addMenu("&Edit");
    edit->setObjectName("mnuEditMenu");
    c.mnuEdit = edit->menuAction();
    c.mnuEdit->setObjectName("mnuEdit");
    c.mnuAdd = namedAction(edit, "mnuAdd", "&Add");
    QMenu* view = bar->addMenu("&View");
    view->setObjectName("mnuView");
    c.mnuByProperty = namedAction(view, "mnuByProperty", "by &Property");
    c.mnuByCode = namedAction(view, "mnuByExpenseCode", "by &Expense Code");
    c.mnuByDate = namedAction(view, "mnuByDate", "by &Date");
}

// A grid of two rows: arrow, caption and box for the property in row 0 and for the expense code in
// row 1, columns 0 to 2; the Period frame and its arrow span both rows in columns 3 and 4. Column
// 5 takes all spare width, so the filters stay packed to the left.
QWidget* filters(QDialog& window, ExpensesControls& c)
{
    auto* box = new QWidget(&window);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    c.arrowProperty = arrow(box, "lblArrowProperty");
    c.lblChooseProp = namedLabel(box, "lblChooseProp", "Choose Property");
    c.cboProperty = combo(box, "cboProperty", false);
    c.lblChooseProp->setBuddy(c.cboProperty);
    c.arrowCode = arrow(box, "lblArrowCode");
    c.lblChooseCode = namedLabel(box, "lblChooseCode", "Choose Expense Code");
    c.cboExpenseCode = combo(box, "cboExpenseCode", false);
    c.lblChooseCode->setBuddy(c.cboExpenseCode);
    grid->addWidget(c.arrowProperty, 0, 0);
    grid->addWidget(c.lblChooseProp, 0, 1);
    grid->addWidget(c.cboProperty, 0, 2);
    grid->addWidget(c.arrowCode, 1, 0);
    grid->addWidget(c.lblChooseCode, 1, 1);
    grid->addWidget(c.cboExpenseCode, 1, 2);

    c.arrowPeriod = arrow(box, "lblArrowPeriod");
    c.period = new QGroupBox("Period", box);
    c.period->setObjectName("frmPeriod");
    auto* periodLayout = new QVBoxLayout(c.period);
    markAsChoice(*c.period);  // the dates listed, not an expense
    // Page 0 holds the From and To fields, page 1 the empty frmPeriodHide label; the screen shows
    // page 1 outside the date view, so the fields vanish while the frame keeps its place.
    c.periodPages = new QStackedWidget(c.period);
    c.periodFields = new QWidget(c.periodPages);
    auto* row = new QHBoxLayout(c.periodFields);
    row->setContentsMargins(0, 0, 0, 0);
    c.lblFrom = namedLabel(c.periodFields, "lblFrom", "From");
    c.periodFrom = new QLineEdit(c.periodFields);
    c.periodFrom->setObjectName("PeriodFromTxt");
    c.periodFrom->setMaxLength(10);
    c.lblFrom->setBuddy(c.periodFrom);
    c.periodTo = new QLineEdit(c.periodFields);
    c.periodTo->setObjectName("PeriodToTxt");
    c.periodTo->setMaxLength(10);
    row->addWidget(c.lblFrom);
    row->addWidget(c.periodFrom);
    row->addWidget(namedLabel(c.periodFields, "lblTo", "To"));
    row->addWidget(c.periodTo);
    c.periodHide = namedLabel(c.periodPages, "frmPeriodHide", "");
    c.periodPages->addWidget(c.periodFields);
    c.periodPages->addWidget(c.periodHide);
    // Empty here; the screen writes its prompt into it in the date view and clears it in the
    // others.
    c.lblDatesRequired = namedLabel(c.period, "lblDatesRequired", "");
    periodLayout->addWidget(c.periodPages);
    periodLayout->addWidget(c.lblDatesRequired);
    grid->addWidget(c.arrowPeriod, 0, 3, 2, 1);
    grid->addWidget(c.period, 0, 4, 2, 1);
    grid->setColumnStretch(5, 1);
    return box;
}

// The frame holds two pages: the fields with Save, Cancel and Delete, and a grey cover reading
// kLimitedViewMode. The screen chooses the page and the frame title together through setCovered.
QGroupBox* editFrame(QDialog& window, ExpensesControls& c)
{
    c.editFrame = new QGroupBox(&window);
    c.editFrame->setObjectName("PropExpEditfrm");
    auto* outer = new QVBoxLayout(c.editFrame);
    c.editPages = new QStackedWidget(c.editFrame);
    outer->addWidget(c.editPages);

    c.editFields = new QWidget(c.editPages);
    auto* grid = new QGridLayout(c.editFields);
    grid->setContentsMargins(0, 0, 0, 0);
    c.lblPropId = namedLabel(c.editFields, "lblPropId", "Property ID");
    c.cboPropertyId = combo(c.editFields, "cboPropertyId", false);
    c.date = new DateBox(c.editFields);
    c.date->setObjectName("DTPicker1");
    // The typed code is capped at the length of the record's expense code field, so whatever is
    // typed fits it; the payee box below is capped the same way by its field.
    c.cboExpense = combo(c.editFields, "cboExpense", true, ExpenseRecord::kExpenseCode.maxLength());
    c.cboExpense->setMinimumContentsLength(24);
    c.cboPayTo = combo(c.editFields, "cboPayTo", true, ExpenseRecord::kPayTo.maxLength());
    c.cboPayTo->setMinimumContentsLength(18);
    // Empty until the screen writes the money symbol from the settings.
    c.moneySymbol = namedLabel(c.editFields, "Label7", "");
    c.cost = new QLineEdit(c.editFields);
    c.cost->setObjectName("txtPermCharges");
    c.cost->setAlignment(Qt::AlignRight);
    c.cost->setMaximumWidth(110);
    // The caption and field rows, top to bottom. A row with a null caption reuses lblPropId
    // instead of making a label, because the screen renames that label with the property word.
    const struct {
        const char* name;
        const char* caption;
        QWidget* field;
    } rows[] = {
        {"lblPropIdCaption", nullptr, c.cboPropertyId},
        {"lblDate", "Date", c.date},
        {"lblDescription", "Description", c.cboExpense},
        {"lblPayTo", "Pay To", c.cboPayTo},
    };
    int r = 0;
    for (const auto& row : rows) {
        QLabel* caption =
            row.caption ? namedLabel(c.editFields, row.name, row.caption) : c.lblPropId;
        caption->setBuddy(row.field);
        grid->addWidget(caption, r, 0, Qt::AlignRight);
        // Each field spans columns 1 and 2 and is left-aligned; column 2 takes the stretch, so
        // fields keep their natural widths.
        grid->addWidget(row.field, r, 1, 1, 2, Qt::AlignLeft);
        ++r;
    }
    QLabel* costCaption = namedLabel(c.editFields, "lblCost", "Cost");
    costCaption->setBuddy(c.cost);
    grid->addWidget(costCaption, r, 0, Qt::AlignRight);
    // The money symbol sits right before the cost box; the stretch keeps both at the left of the
    // row.
    auto* costRow = new QHBoxLayout;
    costRow->addWidget(c.moneySymbol);
    costRow->addWidget(c.cost);
    costRow->addStretch();
    grid->addLayout(costRow, r, 1, 1, 2);
    ++r;
    auto* buttons = new QHBoxLayout;
    c.cmdSave = namedButton(c.editFields, "cmdSave", "&Save");
    c.cmdCancel = namedButton(c.editFields, "cmdCancel", "&Cancel");
    c.cmdDelete = namedButton(c.editFields, "cmdDelete", "&Delete");
    buttons->addWidget(c.cmdSave);
    buttons->addWidget(c.cmdCancel);
    buttons->addWidget(c.cmdDelete);
    buttons->addStretch();
    grid->addLayout(buttons, r, 1, 1, 2);
    grid->setColumnStretch(2, 1);

    // autoFillBackground and a style sheet selected by the object name paint the cover grey
    // without reaching its label.
    c.editCover = new QWidget(c.editPages);
    c.editCover->setObjectName("EditHideFrm");
    c.editCover->setAutoFillBackground(true);
    c.editCover->setStyleSheet("QWidget#EditHideFrm { background-color: #b0b0b0; }");
    auto* coverLayout = new QVBoxLayout(c.editCover);
    QLabel* limited = namedLabel(c.editCover, "lblLimitedViewMode", kLimitedViewMode);
    QFont big = limited->font();
    // The caption is bold at 1.4 times the font's point size, for example 9 pt becomes 12.6 pt.
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    limited->setFont(big);
    coverLayout->addWidget(limited, 0, Qt::AlignCenter);
    // The screen selects these pages by widget, never by index, so their order here sets only
    // which page shows first.
    c.editPages->addWidget(c.editFields);
    c.editPages->addWidget(c.editCover);
    return c.editFrame;
}

}  // namespace

// Returns the controls by value; the pointers in it stay usable after the return because each
// widget belongs to `window`. The caller connects the signals and fills the boxes.
ExpensesControls layOutExpensesControls(QDialog& window)
{
    ExpensesControls c;
    auto* top = new QVBoxLayout(&window);
    auto* bar = new QMenuBar(&window);
    buildMenus(bar, c);
    top->setMenuBar(bar);
    top->addWidget(filters(window, c));

    // The heading in the list's own fixed-pitch font, where the list's text starts: each caption
    // stands over its column.
    const QFont fixed = registerListFont();
    c.heading = namedLabel(&window, "Label4", "");
    c.heading->setFont(fixed);
    top->addWidget(c.heading);
    c.list = new QListView(&window);
    alignHeadingOverList(*c.heading, *c.list);
    c.list->setObjectName("lstExpenses");
    c.list->setFont(fixed);
    c.list->setUniformItemSizes(true);
    c.list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    c.list->setSelectionMode(QAbstractItemView::SingleSelection);
    // At least 88 'M' advances of the list font: the 84 columns of a line and four more.
    c.list->setMinimumWidth(QFontMetrics(fixed).horizontalAdvance(QString(kListColumns + 4, 'M')));
    // Stretch 1 gives the list all the spare height of the window.
    top->addWidget(c.list, 1);

    auto* lower = new QHBoxLayout;
    // The edit frame takes the spare width, leaving the side buttons in a column at the right.
    lower->addWidget(editFrame(window, c), 1);
    auto* buttons = new QVBoxLayout;
    c.cmdOk = namedButton(&window, "cmdOk", "&Ok");
    c.addCmd = namedButton(&window, "AddCmd", "&Add");
    c.cmdPrint = namedButton(&window, "cmdPrint", "&Print");
    c.cmdExit = namedButton(&window, "cmdExit", "E&xit");
    for (QPushButton* b : {c.cmdOk, c.addCmd, c.cmdPrint, c.cmdExit})
        buttons->addWidget(b);
    buttons->addStretch();
    lower->addLayout(buttons);
    top->addLayout(lower);

    // Keyboard order: filters, period, list, edit fields, buttons.
    QWidget::setTabOrder(c.cboProperty, c.cboExpenseCode);
    QWidget::setTabOrder(c.cboExpenseCode, c.periodFrom);
    QWidget::setTabOrder(c.periodFrom, c.periodTo);
    QWidget::setTabOrder(c.periodTo, c.list);
    QWidget::setTabOrder(c.list, c.cboPropertyId);
    QWidget::setTabOrder(c.cboPropertyId, c.date);
    QWidget::setTabOrder(c.date, c.cboExpense);
    QWidget::setTabOrder(c.cboExpense, c.cboPayTo);
    QWidget::setTabOrder(c.cboPayTo, c.cost);
    QWidget::setTabOrder(c.cost, c.cmdSave);
    return c;
}

}  // namespace rw
