/*
 * ExpensesFrm lists the expense register through a filter and edits one record at a time. fill()
 * reads the file into m_expenses, chooses the 1-based record numbers to show into m_listed, and
 * ExpenseLinesModel makes the list lines from those two vectors by pointer. m_loaded holds the
 * record in the edit fields: 0 for none, one past the last while adding. While m_adding is set,
 * every other choice is disabled until Save or Cancel. Most handlers run through guarded, so an
 * error shows a message and the screen stays open; a save or delete rewrites the file and then
 * refills the list from it.
 */
#include "expenses/expenses_frm.h"

#include "expenses/expense_print.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "platform/qt_placement.h"
#include "properties/register.h"
#include "screens/date_box.h"
#include "screens/keys.h"
#include "screens/screen_helpers.h"
#include "screens/typed_text.h"
#include "store/data_files.h"
#include "store/file_names.h"
#include "store/numbers.h"
#include "store/record_file.h"
#include "store/session.h"
#include "store/settings.h"
#include "store/text.h"

#include <QAbstractListModel>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>

#include <algorithm>

namespace rw {

// The list's lines, made on demand from the records they show.
class ExpenseLinesModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    // Keeps the pointers, not copies: both vectors must outlive the model, and fill() replaces
    // their contents right before this call, whose reset makes the view read them again.
    void setLines(const std::vector<ExpenseRecord>* expenses,
                  const std::vector<std::int32_t>* listed)
    {
        beginResetModel();
        m_expenses = expenses;
        m_listed = listed;
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = {}) const override
    {
        // A flat list has rows only under the root: a valid parent, or no lines set yet, gives 0
        // rows.
        return parent.isValid() || !m_listed ? 0 : static_cast<int>(m_listed->size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || !m_listed || index.row() < 0 || index.row() >= rowCount())
            return {};
        // Rows hold 1-based record numbers; row 0 holding 7 shows m_expenses[6].
        const std::int32_t n = (*m_listed)[static_cast<std::size_t>(index.row())];
        return qs(expenseListLine((*m_expenses)[static_cast<std::size_t>(n - 1)]));
    }

private:
    const std::vector<ExpenseRecord>* m_expenses = nullptr;
    const std::vector<std::int32_t>* m_listed = nullptr;
};

namespace {

constexpr const char* kSelectLineCaption =
    "To edit an entry, select the required line, make the correction and Save.";
constexpr const char* kLimitedCaption =
    "To edit an entry, select \"ALL\" in both boxes and  make \"Period\" dates blank.";
constexpr const char* kAddCaption = "Enter information and Save.";
constexpr const char* kDatesRequired = "Enter Date Ranges.";
constexpr const char* kDeleteQuestion = "Delete this expense?";

// With no "All" item findText gives -1, which leaves the box with no current item.
void chooseAll(QComboBox* box)
{
    const int at = box->findText(QString::fromLatin1(kAllFilter.data(), kAllFilter.size()));
    box->setCurrentIndex(at);
}

// Replaces the items, with "All" first when asked. clear() also empties an editable box's text, so
// that text is saved before and put back after; a box that is not editable loses its choice and
// the caller picks again.
void refill(QComboBox* box, const std::vector<std::string>& items, bool withAll)
{
    const QString keep = box->isEditable() ? box->currentText() : QString();
    box->clear();
    if (withAll)
        box->addItem(QString::fromLatin1(kAllFilter.data(), kAllFilter.size()));
    for (const auto& item : items)
        box->addItem(qs(item));
    if (box->isEditable())
        box->setEditText(keep);
}

}  // namespace

// The controls exist before the model is set and the signals are connected; fillOnOpening runs
// under guarded, so its messages come through the prompter.
ExpensesFrm::ExpensesFrm(ScreenContext& context)
    : QDialog(context.parent), m_context(context), m_c(layOutExpensesControls(*this))
{
    setObjectName("ExpensesFrm");
    setWindowTitle("Expenses");
    setModal(true);
    m_model = new ExpenseLinesModel(m_c.list);
    m_c.list->setModel(m_model);
    connectControls();
    guarded([this] { fillOnOpening(); });
    // 10,065 x 7,725 twips, widened to the 84 columns of the list.
    resizeWithin(*this, sizeHint().expandedTo(QSize(671, 515)));
}

ExpensesFrm::~ExpensesFrm() = default;

void ExpensesFrm::connectControls()
{
    // Wraps a member function so that its signal runs it through guarded; the exit handlers below
    // are not wrapped.
    const auto slot = [this](void (ExpensesFrm::*work)()) {
        return [this, work] { guarded([this, work] { (this->*work)(); }); };
    };
    connect(m_c.cboProperty, &QComboBox::activated, this, slot(&ExpensesFrm::okStep));
    connect(m_c.cboExpenseCode, &QComboBox::activated, this, slot(&ExpensesFrm::okStep));
    connect(m_c.periodFrom, &QLineEdit::returnPressed, this, slot(&ExpensesFrm::okStep));
    connect(m_c.periodTo, &QLineEdit::returnPressed, this, slot(&ExpensesFrm::okStep));
    // currentChanged fires for keyboard moves as well as clicks, so moving the current line loads
    // its record.
    connect(m_c.list->selectionModel(), &QItemSelectionModel::currentChanged, this,
            slot(&ExpensesFrm::lineSelected));
    // Enter on a line takes the keyboard into its fields.
    connect(m_c.list, &QListView::activated, this, [this] {
        if (m_c.editFields->isEnabled())
            m_c.cboPropertyId->setFocus();
    });
    connect(m_c.cost, &QLineEdit::returnPressed, this, slot(&ExpensesFrm::save));
    connect(m_c.cmdSave, &QPushButton::clicked, this, slot(&ExpensesFrm::save));
    connect(m_c.cmdCancel, &QPushButton::clicked, this, slot(&ExpensesFrm::cancel));
    connect(m_c.cmdDelete, &QPushButton::clicked, this, slot(&ExpensesFrm::remove));
    connect(m_c.cmdOk, &QPushButton::clicked, this, slot(&ExpensesFrm::okStep));
    connect(m_c.addCmd, &QPushButton::clicked, this, slot(&ExpensesFrm::add));
    connect(m_c.mnuAdd, &QAction::triggered, this, slot(&ExpensesFrm::add));
    connect(m_c.cmdPrint, &QPushButton::clicked, this, slot(&ExpensesFrm::print));
    connect(m_c.mnuPrint, &QAction::triggered, this, slot(&ExpensesFrm::print));
    connect(m_c.cmdExit, &QPushButton::clicked, this, [this] { exitScreen(); });
    connect(m_c.mnuExit, &QAction::triggered, this, [this] { exitScreen(); });
    connect(m_c.mnuByProperty, &QAction::triggered, this,
            [this] { guarded([this] { chooseView(ExpenseView::ByProperty); }); });
    connect(m_c.mnuByCode, &QAction::triggered, this,
            [this] { guarded([this] { chooseView(ExpenseView::ByCode); }); });
    connect(m_c.mnuByDate, &QAction::triggered, this,
            [this] { guarded([this] { chooseView(ExpenseView::ByDate); }); });
}

// Reads the settings and the data's date order first, since the captions, the date box format and
// all later date reads depend on them. The register file is made if missing, the code and payee
// lists fill their boxes, and chooseView does the first fill.
void ExpensesFrm::fillOnOpening()
{
    const std::filesystem::path& folder = m_context.session.folder;
    m_settings = loadSettings(folder);
    m_order = m_context.session.DateFormat;
    // A blank property word falls back to "Property"; the View menu caption changes only for
    // another word, so "Unit" gives "by &Unit".
    const std::string word =
        trim(m_settings.PropertyWord).empty() ? "Property" : trim(m_settings.PropertyWord);
    m_c.lblChooseProp->setText(qs("Choose " + word));
    m_c.lblPropId->setText(qs(word + " ID"));
    m_c.heading->setText(qs(expenseListHeading(word)));
    if (word != "Property")
        m_c.mnuByProperty->setText(qs("by &" + word));
    m_c.moneySymbol->setText(qs(trim(m_settings.MoneySymbol)));
    m_c.date->setDisplayFormat(qs(dataDatePattern(m_order, m_context.clock.shortDatePattern())));
    m_c.date->setPrompter(m_context.prompter);

    RecordFile(folder, files::kExpenses, ExpenseRecord::kLength).ensureExists();
    fillCodeBoxes(readExpenseList(resolveFile(folder, files::kExpCodes)));
    fillPayees(readExpenseList(resolveFile(folder, files::kPayToCodes)));
    const std::vector<std::string> codes = propertyCodes(m_context.session);
    refill(m_c.cboProperty, codes, true);
    chooseAll(m_c.cboProperty);
    refill(m_c.cboPropertyId, codes, false);
    // With no properties on file the edit box shows no choice.
    m_c.cboPropertyId->setCurrentIndex(codes.empty() ? -1 : 0);
    chooseView(ExpenseView::ByProperty);
    // Damaged records stay listed and in the file; the user hears of them once, here.
    std::string damaged;
    // All messages go into one warning, one per line.
    for (const std::string& message : damagedExpenses(folder, m_order))
        damaged += (damaged.empty() ? "" : "\n") + message;
    if (!damaged.empty())
        m_context.prompter.tell(damaged, Icon::Warning);
}

// The edit box gets the codes alone; the filter box gets "All" first and stands at "All" again
// after every refill.
void ExpensesFrm::fillCodeBoxes(const std::vector<std::string>& codes)
{
    refill(m_c.cboExpense, codes, false);
    refill(m_c.cboExpenseCode, codes, true);
    chooseAll(m_c.cboExpenseCode);
}

void ExpensesFrm::fillPayees(const std::vector<std::string>& payees)
{
    refill(m_c.cboPayTo, payees, false);
}

// An add in progress is cancelled first. The date view fills the period from the earliest readable
// expense date (today when none can be read) to today; the other views blank it. The code filter
// always returns to "All", and the property filter returns to it outside the property view. The
// property box stays enabled in the date view, since that view filters by the chosen property too.
// okStep then refills the list.
void ExpensesFrm::chooseView(ExpenseView view)
{
    if (m_adding)
        cancel();
    m_view = view;
    const bool byProperty = view == ExpenseView::ByProperty;
    const bool byCode = view == ExpenseView::ByCode;
    const bool byDate = view == ExpenseView::ByDate;
    m_c.arrowProperty->setVisible(byProperty);
    m_c.arrowCode->setVisible(byCode);
    m_c.arrowPeriod->setVisible(byDate);
    if (byDate) {
        const Date today = m_context.clock.today();
        const Date from =
            earliestExpenseDate(readExpenses(m_context.session.folder), m_order).value_or(today);
        const std::string pattern = m_context.clock.shortDatePattern();
        m_c.periodFrom->setText(qs(formatDataDate(from, m_order, pattern)));
        m_c.periodTo->setText(qs(formatDataDate(today, m_order, pattern)));
        m_c.lblDatesRequired->setText(kDatesRequired);
    } else {
        m_c.periodFrom->clear();
        m_c.periodTo->clear();
        m_c.lblDatesRequired->clear();
    }
    if (!byProperty)
        chooseAll(m_c.cboProperty);
    chooseAll(m_c.cboExpenseCode);
    m_c.cboProperty->setEnabled(!byCode);
    m_c.lblChooseProp->setEnabled(byProperty);
    m_c.cboExpenseCode->setEnabled(byCode);
    m_c.lblChooseCode->setEnabled(byCode);
    m_c.period->setEnabled(byDate);
    m_c.periodPages->setCurrentWidget(byDate ? m_c.periodFields : m_c.periodHide);
    okStep();
}

// Copies the boxes into `filter`. In the date view each side must be blank or a date; the first
// that is neither brings a warning with a sample date in the data's order and returns false.
bool ExpensesFrm::filterShown(ExpenseFilter& filter) const
{
    filter.view = m_view;
    filter.property = m_c.cboProperty->currentText().toStdString();
    filter.code = m_c.cboExpenseCode->currentText().toStdString();
    filter.period = {};
    if (m_view != ExpenseView::ByDate)
        return true;
    const std::string from = m_c.periodFrom->text().toStdString();
    const std::string to = m_c.periodTo->text().toStdString();
    for (const std::string* text : {&from, &to}) {
        if (!trim(*text).empty() && !parseDate(*text, m_order)) {
            const std::string sample =
                formatDataDate(Date{2026, 3, 31}, m_order, m_context.clock.shortDatePattern());
            m_context.prompter.tell("\"" + trim(*text) + "\" is not a date. Type a date such as " +
                                        sample + ", or leave the box blank.",
                                    Icon::Warning);
            return false;
        }
    }
    filter.period = expensePeriod(from, to, m_order);
    return true;
}

// On a refused period nothing changes and false is returned. Otherwise the register is read again
// on every call; m_filling keeps lineSelected from loading a record while the reset moves the
// selection, and m_loaded drops to 0 because no line is current after the reset.
bool ExpensesFrm::fill()
{
    ExpenseFilter filter;
    if (!filterShown(filter))
        return false;
    m_filling = true;
    m_expenses = readExpenses(m_context.session.folder);
    m_listed = selectExpenses(m_expenses, filter, m_order);
    m_filter = filter;
    m_model->setLines(&m_expenses, &m_listed);
    m_loaded = 0;
    m_filling = false;
    afterFill();
    return true;
}

void ExpensesFrm::afterFill()
{
    // Adding and the Edit menu are allowed only when the filter lists everything; after every fill
    // the edit fields are covered, with the caption telling how to edit.
    const bool everything = m_filter.everything();
    m_c.addCmd->setEnabled(everything);
    m_c.mnuAdd->setEnabled(everything);
    m_c.mnuEdit->setEnabled(everything);
    m_c.cmdExit->setEnabled(true);
    m_c.mnuExit->setEnabled(true);
    setCovered(true, everything ? kSelectLineCaption : kLimitedCaption);
}

// Disabling the fields keeps focus and keys out of them while the cover shows; save checks the
// current page before writing.
void ExpensesFrm::setCovered(bool covered, const char* caption)
{
    m_c.editPages->setCurrentWidget(covered ? m_c.editCover : m_c.editFields);
    m_c.editFields->setEnabled(!covered);
    m_c.editFrame->setTitle(caption);
}

// m_loaded is cleared first, so it names a record only once load has filled the fields. Under a
// limited filter the frame stays covered and no record loads; a row outside m_listed, as after a
// reset, also leaves it covered.
void ExpensesFrm::lineSelected()
{
    if (m_filling || m_adding)
        return;
    const int row = m_c.list->currentIndex().row();
    m_loaded = 0;
    if (!m_filter.everything()) {
        setCovered(true, kLimitedCaption);
        return;
    }
    if (row < 0 || static_cast<std::size_t>(row) >= m_listed.size()) {
        setCovered(true, kSelectLineCaption);
        return;
    }
    m_c.cmdOk->setEnabled(true);
    load(m_listed[static_cast<std::size_t>(row)]);
    setCovered(false, kSelectLineCaption);
    m_c.mnuEdit->setEnabled(false);
}

void ExpensesFrm::load(std::int32_t record)
{
    // `record` is 1-based into m_expenses; a date that cannot be read shows today.
    const ExpenseRecord& e = m_expenses[static_cast<std::size_t>(record - 1)];
    const QString code = qs(trim(e.PropertyCode));
    int at = m_c.cboPropertyId->findText(code);
    if (at < 0) {
        // A code no longer on file stays as it is, so a save does not change it.
        m_c.cboPropertyId->addItem(code);
        at = m_c.cboPropertyId->count() - 1;
    }
    m_c.cboPropertyId->setCurrentIndex(at);
    m_c.date->setDate(qdate(parseDate(e.ExpenseDate, m_order).value_or(m_context.clock.today())));
    m_c.cboExpense->setEditText(qs(trim(e.ExpenseCode)));
    m_c.cboPayTo->setEditText(qs(trim(e.PayTo)));
    // A damaged cost shows blank: a save then asks for the cost instead of writing a wrong one.
    m_c.cost->setText(expenseCostDamaged(e.Cost) ? QString() : qs(formatMask(e.Cost, "####.00")));
    m_loaded = record;
}

// Ok and Print are enabled only after a fill succeeds; a refused period leaves them as they were.
void ExpensesFrm::okStep()
{
    if (!fill())
        return;
    m_c.cmdOk->setEnabled(true);
    m_c.cmdPrint->setEnabled(true);
}

// Clearing the current line keeps lineSelected from loading a record. m_loaded becomes one past
// registerCount(), for example 13 with 12 records, which saveExpense takes as a new record. Only
// the date and cost are reset; the property, code and payee fields keep what they last held.
void ExpensesFrm::add()
{
    if (m_adding || !m_filter.everything())
        return;
    m_c.list->selectionModel()->clearCurrentIndex();
    m_c.list->clearSelection();
    m_loaded = registerCount() + 1;
    m_c.date->setDate(qdate(m_context.clock.today()));
    m_c.cost->clear();
    setCovered(false, kAddCaption);
    setAdding(true);
    m_c.cboPropertyId->setFocus();
}

// When turned off, the filter boxes get back the enabled states of the current view.
void ExpensesFrm::setAdding(bool on)
{
    m_adding = on;
    // Until Save or Cancel nothing else can be chosen.
    for (QWidget* w : std::initializer_list<QWidget*>{m_c.addCmd, m_c.cmdExit, m_c.cmdOk,
                                                      m_c.cmdPrint, m_c.cmdDelete, m_c.list})
        w->setEnabled(!on);
    for (QAction* a : {m_c.mnuAdd, m_c.mnuEdit, m_c.mnuExit, m_c.mnuPrint, m_c.mnuByProperty,
                       m_c.mnuByCode, m_c.mnuByDate})
        a->setEnabled(!on);
    m_c.cboProperty->setEnabled(!on && m_view != ExpenseView::ByCode);
    m_c.cboExpenseCode->setEnabled(!on && m_view == ExpenseView::ByCode);
    m_c.period->setEnabled(!on && m_view == ExpenseView::ByDate);
}

// Writes only when a record is loaded, the fields page is showing, and the date box takes its
// typed text. A refused cost selects the cost text for retyping. The code lists are updated under
// their own guards, so a list that fails to write does not stop the refill. saveExpense returns
// the record's number after the date sort, which selectRecord uses to find the line again.
void ExpensesFrm::save()
{
    if (m_loaded < 1 || m_c.editPages->currentWidget() != m_c.editFields || !m_c.date->takeTyped())
        return;
    const CostResult cost = expenseCost(m_c.cost->text().toStdString());
    if (!cost.cost) {
        m_context.prompter.tell(cost.refusal, Icon::Warning);
        m_c.cost->setFocus();
        m_c.cost->selectAll();
        return;
    }
    if (!storableOrAccepted(m_context.prompter,
                            {m_c.cboPropertyId->currentText(), m_c.cboExpense->currentText(),
                             m_c.cboPayTo->currentText()}))
        return;
    ExpenseFields fields;
    fields.propertyCode = m_c.cboPropertyId->currentText().toStdString();
    fields.date =
        formatDataDate(rwdate(m_c.date->date()), m_order, m_context.clock.shortDatePattern());
    fields.expenseCode = m_c.cboExpense->currentText().toStdString();
    fields.cost = *cost.cost;
    fields.payTo = m_c.cboPayTo->currentText().toStdString();
    const std::filesystem::path& folder = m_context.session.folder;
    // A failed write leaves the screen as it was, so the user can try again.
    const std::int32_t saved =
        saveExpense(folder, m_loaded, fields, m_order, keptTailNotice(m_context.prompter));

    if (m_adding)
        setAdding(false);
    guarded([&] {
        fillCodeBoxes(updateExpenseList(resolveFile(folder, files::kExpCodes), fields.expenseCode));
    });
    guarded([&] {
        fillPayees(updateExpenseList(resolveFile(folder, files::kPayToCodes), fields.payTo));
    });
    if (fill())
        selectRecord(saved);
}

void ExpensesFrm::cancel()
{
    // An add has no record to show again, so 0 is kept; for an edit, the refill and reselect load
    // the record again from the file, dropping the typed changes.
    const std::int32_t shown = m_adding ? 0 : m_loaded;
    if (m_adding)
        setAdding(false);
    // The record shown comes back as it is on file.
    if (fill() && shown > 0)
        selectRecord(shown);
}

// Only a record that exists can be deleted; the question defaults to No. After the delete the
// records behind it move up one number, so nothing stays loaded and the list is refilled.
void ExpensesFrm::remove()
{
    if (m_adding || m_loaded < 1 || m_loaded > registerCount())
        return;
    const Answer answer = m_context.prompter.ask(kDeleteQuestion, Buttons::YesNo, Icon::Question,
                                                 "Delete", Answer::No);
    if (answer != Answer::Yes)
        return;
    deleteExpense(m_context.session.folder, m_loaded, keptTailNotice(m_context.prompter));
    m_loaded = 0;
    fill();
}

// Prints from a fresh read of the settings and register with the filter of the last successful
// fill, not with any text typed into the filters since.
void ExpensesFrm::print()
{
    if (m_adding)
        return;
    const std::string title = printTitle("Expenses", m_context.clock.today());
    auto printer = m_context.printers();
    if (!printer->chooseOrCancel(this, title))
        return;
    const std::filesystem::path& folder = m_context.session.folder;
    const LandlordRecord settings = loadSettings(folder);
    const std::vector<ExpenseRecord> expenses = readExpenses(folder);
    const std::string today =
        formatDataDate(m_context.clock.today(), m_order, m_context.clock.shortDatePattern());
    printJob(*printer, m_context.prompter, "expense listing", title, [&](PrintDocument& doc) {
        printExpenseReport(doc, settings, expenses, m_filter, m_order, today,
                           m_context.clock.shortDatePattern());
    });
}

// A record the filter does not list is left unselected. Setting the current index fires
// currentChanged, so lineSelected loads the record into the fields.
void ExpensesFrm::selectRecord(std::int32_t record)
{
    const auto at = std::find(m_listed.begin(), m_listed.end(), record);
    if (at == m_listed.end())
        return;
    const QModelIndex index = m_model->index(static_cast<int>(at - m_listed.begin()));
    m_c.list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    m_c.list->scrollTo(index);
}

// Ignored while adding, so an add ends only by Save or Cancel.
void ExpensesFrm::exitScreen()
{
    if (!m_adding)
        accept();
}

// Escape or the window's close button: if mayLeaveTypedWork returns false the screen stays;
// otherwise an add in progress is cancelled instead of the screen closing.
void ExpensesFrm::reject()
{
    if (!mayLeaveTypedWork(*this, m_context.prompter))
        return;
    if (m_adding)
        guarded([this] { cancel(); });
    else
        exitScreen();
}

// All handlers that read or write the files come through here, so their errors reach the prompter
// instead of leaving the event loop.
void ExpensesFrm::guarded(const std::function<void()>& work)
{
    showingErrors(m_context.prompter, work);
}

}  // namespace rw
