/*
 * Runs the modal ledger screen: it lists ledger entries for one property or all of them,
 * optionally within a From–To period, and edits, adds or deletes entries through the edit frame.
 * It also re-prints copy receipts from a date-ordered view, sends a leading run of entries to the
 * archive, shows the archive, prints a report, sorts and exports. Four flags (m_adding,
 * m_viewingArchive, m_reprinting, m_selectingArchiveEnd) decide what fill() lists, which menus are
 * live and whether a selected line loads into the edit frame. m_loaded is non-zero only while the
 * frame shows an editable entry. openLedger() prepares the screen before the first listing, and
 * every user action runs through guarded().
 */
#include "ledger/history_frm.h"

#include "backup/backup_entry.h"
#include "ledger/history_controls_frame.h"
#include "ledger/history_edit_frame.h"
#include "ledger/ledger_print.h"
#include "ledger/ledger_sort_dialog.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "platform/qt_placement.h"
#include "properties/register.h"
#include "screens/date_box.h"
#include "screens/keys.h"
#include "screens/screen_helpers.h"
#include "screens/typed_text.h"
#include "settings/passwords.h"
#include "store/data_files.h"
#include "store/record_file.h"
#include "store/session.h"
#include "store/settings.h"
#include "store/store_error.h"
#include "store/text.h"

#include <QAbstractListModel>
#include <QComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QTimer>

#include <algorithm>

namespace rw {

// The list's lines, shown as they are built: one row per line, the text made on demand.
class LedgerLinesModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    // The model keeps only a pointer to the caller's vector, so the vector must stay alive and
    // unchanged while it is set. The reset tells the view to drop every row it holds before the
    // pointer changes.
    void setLines(const std::vector<LedgerLine>* lines)
    {
        beginResetModel();
        m_lines = lines;
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = {}) const override
    {
        // A valid parent would be a row's child, and a flat list has none. A null pointer means an
        // empty list.
        return parent.isValid() || !m_lines ? 0 : static_cast<int>(m_lines->size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // Only display text is given. Other roles and out-of-range rows return an empty QVariant,
        // so the view uses its defaults.
        if (role != Qt::DisplayRole || !m_lines || index.row() < 0 || index.row() >= rowCount())
            return {};
        return qs((*m_lines)[static_cast<std::size_t>(index.row())].text);
    }

private:
    const std::vector<LedgerLine>* m_lines = nullptr;
};

namespace {

constexpr const char* kDeleteQuestion = "Delete the Highlighted line ?.";
constexpr const char* kCantEditPeriod = "Can't edit while 'Period' Dates are set";
constexpr const char* kSelectReceipt = "Select Receipt to re-Print then click Print.";
constexpr const char* kSelectLine = "Select line to re-Print then click Print.";

}  // namespace

HistoryFrm::HistoryFrm(ScreenContext& context)
    : QDialog(context.parent), m_context(context), m_filter()
{
    setObjectName("PropHistoryFrm");
    setWindowTitle("Property History");
    setModal(true);
    buildControls();
    // Room for the 99 columns of the list and a dozen of its lines.
    resizeWithin(*this, sizeHint().expandedTo(QSize(900, 640)));
}

HistoryFrm::~HistoryFrm() = default;

// Copies the widget pointers made by layOutHistoryControls into members, then wires each signal.
// Most handlers go through guarded().
void HistoryFrm::buildControls()
{
    const HistoryControls c = layOutHistoryControls(*this);
    m_property = c.property;
    m_label1 = c.label1;
    m_cmdClear = c.cmdClear;
    m_from = c.from;
    m_to = c.to;
    m_heading = c.heading;
    m_list = c.list;
    m_edit = c.edit;
    m_cmdOk = c.cmdOk;
    m_command1 = c.command1;
    m_cmdOk2 = c.cmdOk2;
    m_cmdCancel2 = c.cmdCancel2;
    m_print2 = c.print2;
    m_copyReceipt = c.copyReceipt;
    m_printCmd = c.printCmd;
    m_cmdExit = c.cmdExit;
    m_retrieving = c.retrieving;
    m_recordNum = c.recordNum;
    m_archiveMsg1 = c.archiveMsg1;
    m_archiveMsg2 = c.archiveMsg2;
    m_selectArchiveList = c.selectArchiveList;
    m_reprintTxt = c.reprintTxt;
    m_largeLedger = c.largeLedger;
    m_mnuEdit = c.mnuEdit;
    m_mnuAdd = c.mnuAdd;
    m_mnuDelete = c.mnuDelete;
    m_mnuSendToArchive = c.mnuSendToArchive;
    m_mnuViewArchive = c.mnuViewArchive;
    // The model is parented to the list, so it is destroyed with it.
    m_model = new LedgerLinesModel(m_list);
    m_list->setModel(m_model);
    connectMenus(c);

    // activated fires when an item is picked, and returnPressed fires when the text was typed.
    // Both list with the current text through okStep().
    connect(m_property, &QComboBox::activated, this, [this] { guarded([this] { okStep(); }); });
    connect(m_property->lineEdit(), &QLineEdit::returnPressed, this,
            [this] { guarded([this] { okStep(); }); });
    // Typing decides only the copy receipt button; the list is filled on a choice.
    connect(m_property, &QComboBox::editTextChanged, this, [this](const QString& text) {
        // The button turns on only when the trimmed text is exactly the all-properties word. Any
        // property code, or a partial word, turns it off.
        m_copyReceipt->setEnabled(text.trimmed() == QLatin1String(kAllProperties.data()));
    });
    // With WidgetWithChildrenShortcut, Ctrl+F2 fires only while focus is in the property box or
    // its line edit.
    auto* ctrlF2 = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F2), m_property);
    ctrlF2->setContext(Qt::WidgetWithChildrenShortcut);
    connect(ctrlF2, &QShortcut::activated, this,
            [this] { guarded([this] { beginReprint(kSelectLine); }); });
    connect(m_cmdClear, &QPushButton::clicked, this,
            [this] { guarded([this] { periodToggle(); }); });
    // The code sets both pickers itself under m_fillingPickers, so those setDate calls cause no
    // refill. While the pickers are disabled there is no period, so a date change has nothing to
    // refill.
    const auto pickerChanged = [this] {
        if (!m_fillingPickers && m_from->isEnabled())
            guarded([this] { fillAndSelectLast(); });
    };
    connect(m_from, &DateBox::dateChanged, this, pickerChanged);
    connect(m_to, &DateBox::dateChanged, this, pickerChanged);
    // currentChanged, unlike a click signal, also fires on keyboard moves and on selectLine(), so
    // each new current line is loaded or covered.
    connect(m_list->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { guarded([this] { lineSelected(); }); });
    // Enter on a line takes the keyboard into its fields.
    connect(m_list, &QListView::activated, this, [this] {
        if (!m_edit->covered())
            m_edit->focusFirstField();
    });
    connect(m_edit->saveButton(), &QPushButton::clicked, this,
            [this] { guarded([this] { save(); }); });
    connect(m_edit->cancelButton(), &QPushButton::clicked, this,
            [this] { guarded([this] { cancelEdit(); }); });
    connect(m_edit->deleteButton(), &QPushButton::clicked, this,
            [this] { guarded([this] { remove(); }); });
    connect(m_cmdOk, &QPushButton::clicked, this, [this] { guarded([this] { okStep(); }); });
    connect(m_cmdOk2, &QPushButton::clicked, this, [this] {
        m_cmdOk2->hide();
        guarded([this] { fillAndSelectLast(); });
    });
    connect(m_command1, &QPushButton::clicked, this,
            [this] { guarded([this] { archiveChosen(); }); });
    connect(m_cmdCancel2, &QPushButton::clicked, this, [this] { guarded([this] { cancel2(); }); });
    // Exit runs unguarded because it touches no file.
    connect(m_cmdExit, &QPushButton::clicked, this, [this] { exitScreen(); });
    connect(m_print2, &QPushButton::clicked, this, [this] { guarded([this] { printReport(); }); });
    connect(m_copyReceipt, &QPushButton::clicked, this,
            [this] { guarded([this] { beginReprint(kSelectReceipt); }); });
    connect(m_printCmd, &QPushButton::clicked, this,
            [this] { guarded([this] { printCopyReceipt(); }); });
}

void HistoryFrm::connectMenus(const HistoryControls& c)
{
    connect(c.mnuExport, &QAction::triggered, this,
            [this] { guarded([this] { exportLedger(); }); });
    connect(c.mnuPrintCopyReceipt, &QAction::triggered, this,
            [this] { guarded([this] { beginReprint(kSelectReceipt); }); });
    connect(c.mnuExit, &QAction::triggered, this, [this] { exitScreen(); });
    connect(m_mnuEdit, &QAction::triggered, this, [this] { guarded([this] { editMenu(); }); });
    connect(m_mnuAdd, &QAction::triggered, this, [this] { guarded([this] { add(); }); });
    connect(m_mnuDelete, &QAction::triggered, this, [this] { guarded([this] { remove(); }); });
    connect(c.mnuSort, &QAction::triggered, this,
            [this] { guarded([this] { sortLedgerScreen(); }); });
    connect(m_mnuSendToArchive, &QAction::triggered, this,
            [this] { guarded([this] { sendToArchive(); }); });
    connect(m_mnuViewArchive, &QAction::triggered, this,
            [this] { guarded([this] { viewArchive(); }); });
}

// Every handler's work runs inside showingErrors with the screen's prompter. archiveChosen()
// rethrows into this wrapper after restoring the screen.
void HistoryFrm::guarded(const std::function<void()>& work)
{
    showingErrors(m_context.prompter, work);
}

std::filesystem::path HistoryFrm::ledgerFile() const
{
    // The ledger file's path from the session folder and the fixed record length.
    return RecordFile(m_context.session.folder, files::kHistory, HistoryRecord::kLength).path();
}

// The entry count is read before the protection check. The check is the only path that returns
// false. Words, date format, property list and pickers are then set up before the first listing.
bool HistoryFrm::openLedger()
{
    Session& s = m_context.session;
    const std::int32_t count =
        RecordFile(s.folder, files::kHistory, HistoryRecord::kLength).count();
    if (!allowedOrTell(s, m_context.prompter, Protect::Ledger))
        return false;
    applyWords();
    m_order = s.DateFormat;
    m_edit->setDateOrder(m_order);
    // Only two orders exist: day first gets dd/MM/yyyy, and every other order gets MM/dd/yyyy.
    const QString format = m_order == DateOrder::DayFirst ? "dd/MM/yyyy" : "MM/dd/yyyy";
    m_from->setDisplayFormat(format);
    m_to->setDisplayFormat(format);
    m_from->setPrompter(m_context.prompter);
    m_to->setPrompter(m_context.prompter);
    m_edit->setPrompter(m_context.prompter);

    s.PropertyCount = countProperties(s);
    m_propertyCodes = propertyCodes(s);
    // The all-properties word is added to the codes, sorted and de-duplicated. A property whose
    // code equals that word therefore appears once.
    std::vector<std::string> sorted = m_propertyCodes;
    sorted.emplace_back(kAllProperties);
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    m_property->clear();
    for (const auto& code : sorted)
        m_property->addItem(qs(code));
    m_property->setCurrentText(qs(std::string(kAllProperties)));

    // m_earliest starts at today and is lowered below to the oldest listed date. Enabling the
    // period then spans from the first entry to today.
    const Date today = m_context.clock.today();
    m_earliest = today;
    // Both pickers are set under the flag, so no refill runs before the ledger is listed.
    m_fillingPickers = true;
    m_to->setDate(qdate(today));
    m_from->setDate(qdate(today));
    m_fillingPickers = false;
    s.HistoryCount = count;
    // No fill runs for an empty ledger. menusAfterFill() leaves Add on, and the three lines after
    // it turn off what needs an entry.
    if (count == 0) {
        // An empty ledger opens covered, with only Add to start it.
        setPeriod(false);
        m_model->setLines(nullptr);
        menusAfterFill();
        m_mnuEdit->setEnabled(false);
        m_mnuDelete->setEnabled(false);
        m_mnuSendToArchive->setEnabled(false);
        cover();
        return true;
    }
    setPeriod(false);
    fillAndSelectLast();
    // Compared through dateKey, so the order does not depend on the date format. With no dated
    // entry, m_earliest stays today.
    if (m_listing.earliest && dateKey(*m_listing.earliest) < dateKey(m_earliest))
        m_earliest = *m_listing.earliest;
    m_fillingPickers = true;
    m_from->setDate(qdate(m_earliest));
    m_fillingPickers = false;
    m_list->setFocus();
    return true;
}

void HistoryFrm::showEvent(QShowEvent* event)
{
    // The zero-delay timer runs after the dialog has handled its own show and placed its first
    // focus. Focusing the list here directly would be overridden.
    QDialog::showEvent(event);
    // The keyboard starts on the list, its last entry selected (once the dialog has placed
    // its own first focus).
    QTimer::singleShot(0, m_list, [this] { m_list->setFocus(); });
    // Kept for changeEvent(), for window systems that activate the window later.
    m_focusListOnActivation = true;
}

void HistoryFrm::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // A window system may make the window active only after it is shown.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_focusListOnActivation) {
        // Cleared on first use, so later activations leave focus where the user put it.
        m_focusListOnActivation = false;
        m_list->setFocus();
    }
}

// Label example: a word of "Unit" gives "Choose Unit", while "Property" or an empty word gives
// "Choose Property". Empty tenant and property words fall back to the defaults passed to the edit
// frame. The trimmed tax name also builds the list heading.
void HistoryFrm::applyWords()
{
    const LandlordRecord settings = loadSettings(m_context.session.folder);
    const std::string propertyWord = trim(settings.PropertyWord);
    m_label1->setText(propertyWord == "Property" || propertyWord.empty()
                          ? QString("Choose Property")
                          : qs("Choose " + propertyWord));
    m_taxName = trim(settings.TaxName);
    m_edit->setWords(propertyWord.empty() ? "Property" : propertyWord,
                     trim(settings.TenantWord).empty() ? "Tenant" : trim(settings.TenantWord),
                     m_taxName);
    m_heading->setText(qs(ledgerHeading(m_taxName)));
}

// An empty property box counts as all properties. Dates enter the filter only while the period is
// enabled; otherwise the filter keeps LedgerFilter's default dates.
LedgerFilter HistoryFrm::filterShown() const
{
    LedgerFilter f;
    const std::string typed = trim(m_property->currentText().toStdString());
    f.property = typed.empty() ? std::string(kAllProperties) : typed;
    if (m_from->isEnabled()) {
        f.from = rwdate(m_from->date());
        f.to = rwdate(m_to->date());
        f.systemPattern = m_context.clock.shortDatePattern();
    }
    return f;
}

void HistoryFrm::showProgress(bool on)
{
    m_retrieving->setVisible(on);
    m_recordNum->setVisible(on);
    if (!on)
        m_recordNum->clear();
}

// Three sources. The archive file is listed whole, the in-memory date view is used while
// re-printing, and otherwise the ledger file is listed, which also refreshes the session count and
// the large-ledger notice. Every path ends covered. A caller's selectLine() then loads the chosen
// line.
bool HistoryFrm::fill()
{
    Session& s = m_context.session;
    // The archive ignores the property box and the period.
    LedgerFilter f = m_viewingArchive ? LedgerFilter{} : filterShown();
    showProgress(true);
    const LedgerProgress progress = [this](std::int32_t done, std::int32_t) {
        m_recordNum->setText(QString::number(done));
    };
    // The model is detached before m_listing is replaced, so the view never reads the vector while
    // it is rebuilt.
    m_model->setLines(nullptr);
    if (m_viewingArchive) {
        const auto archive =
            RecordFile(s.folder, files::kHistoryOld, HistoryRecord::kLength).path();
        m_listing = listLedgerFile(archive, f, m_order, LedgerLineStyle::Archive, progress);
    } else if (m_reprinting) {
        m_listing =
            listLedgerEntries(m_dateView, m_dateViewNumbers, f, m_order, LedgerLineStyle::Ledger);
    } else {
        m_listing = listLedgerFile(ledgerFile(), f, m_order, LedgerLineStyle::Ledger, progress);
        s.HistoryCount = m_listing.entryCount;
        m_largeLedger->setVisible(isLargeLedger(m_listing.entryCount));
    }
    // Menus and editAllowedOn() use m_filter, the filter actually listed, not the live text of the
    // property box.
    m_filter = f;
    m_model->setLines(&m_listing.lines);
    showProgress(false);
    menusAfterFill();
    cover();
    return true;
}

// Edit and Delete need all properties and none of the special modes. Send to Archive also needs an
// unfiltered listing. Add stays on because add() itself leaves the special modes. Copy receipt
// stays on while re-printing but not in the archive.
void HistoryFrm::menusAfterFill()
{
    const bool all = m_filter.allProperties();
    const bool special = m_viewingArchive || m_selectingArchiveEnd || m_reprinting;
    m_mnuEdit->setEnabled(all && !special);
    m_mnuAdd->setEnabled(true);
    m_mnuDelete->setEnabled(all && !special);
    m_mnuSendToArchive->setEnabled(m_filter.listsEverything() && !special);
    m_copyReceipt->setEnabled(all && !m_viewingArchive);
}

// Lines with entry 0 are not entries, such as the totals line. Example: lines with entries {7, 8,
// 0} scan up from the bottom and select row 1, entry 8. With no entry line, nothing is selected
// and the frame stays covered from fill().
void HistoryFrm::fillAndSelectLast()
{
    fill();
    // The last entry line; none when nothing was listed.
    const auto& lines = m_listing.lines;
    for (int row = static_cast<int>(lines.size()) - 1; row >= 0; --row)
        if (lines[static_cast<std::size_t>(row)].entry != 0) {
            selectLine(row);
            return;
        }
}

// fill() has just reset the model, so the index is new and currentChanged runs lineSelected().
void HistoryFrm::selectLine(int row)
{
    const QModelIndex index = m_model->index(row);
    m_list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    m_list->scrollTo(index);
}

void HistoryFrm::cover()
{
    // With m_loaded at 0, save() has no entry to overwrite.
    m_edit->setCovered(true);
    m_loaded = 0;
}

bool HistoryFrm::editAllowedOn(std::int32_t entry) const
{
    // Editing needs a real entry in an unfiltered ledger listing and none of the special modes.
    return entry != 0 && m_filter.listsEverything() && !m_viewingArchive &&
           !m_selectingArchiveEnd && !m_reprinting;
}

void HistoryFrm::lineSelected()
{
    const QModelIndex index = m_list->currentIndex();
    // With no current index, row becomes a huge unsigned value, so the bounds check yields entry
    // 0.
    const auto row = static_cast<std::size_t>(index.isValid() ? index.row() : -1);
    m_selected = index.isValid() && row < m_listing.lines.size() ? m_listing.lines[row].entry : 0;
    // Archive entry numbers are never stored as the session's selected ledger record.
    if (m_selected != 0 && !m_viewingArchive)
        m_context.session.SelectedRecNo = m_selected;
    if (m_adding)
        return;  // the new entry's fields stay until Save or Cancel
    // A dated listing turns off entry menus even when the line itself is covered below.
    if (m_filter.periodOn()) {
        m_mnuEdit->setEnabled(false);
        m_mnuDelete->setEnabled(false);
        m_mnuSendToArchive->setEnabled(false);
    }
    if (!editAllowedOn(m_selected)) {
        // The totals line, a filtered or dated list, the archive and a copy receipt's
        // choice show no entry to edit.
        cover();
        return;
    }
    loadEntry(m_selected);
}

void HistoryFrm::loadEntry(std::int32_t n)
{
    // The entry is read from the file, not from the listing text. A date that does not parse shows
    // as today.
    m_loadedEntry = readLedgerEntry(m_context.session.folder, n);
    const Date date = parseDate(m_loadedEntry.EntryDate, m_order).value_or(m_context.clock.today());
    m_edit->load(m_loadedEntry, date);
    m_loaded = n;
    // A balance brought forward by the archive is never edited.
    const bool broughtForward = trim(m_loadedEntry.Description) == kPrevBalanceBFwd;
    m_edit->setCovered(broughtForward);
    if (broughtForward)
        m_loaded = 0;
}

// fill() covers the frame, so an unsaved new entry is dropped here. Clearing m_adding last stops
// lineSelected() from keeping it meanwhile. A filtered, empty or dated listing is covered again
// even after a line was selected.
void HistoryFrm::okStep()
{
    m_archiveMsg1->hide();
    m_archiveMsg2->hide();
    fillAndSelectLast();
    if (!m_filter.allProperties() || m_listing.lastEntry() == 0 || m_filter.periodOn())
        cover();
    m_adding = false;
}

void HistoryFrm::setPeriod(bool on)
{
    m_from->setEnabled(on);
    m_to->setEnabled(on);
    // The ampersand makes Alt+T the button's key.
    m_cmdClear->setText(on ? "Disable Da&tes" : "Enable Da&tes");
}

// While the archive's end is chosen, the period stays fixed. Enabling resets From to the earliest
// date and To to today under m_fillingPickers, so only the final fillAndSelectLast() lists.
void HistoryFrm::periodToggle()
{
    if (m_selectingArchiveEnd)
        return;  // the period stays as it is while the archive's end is chosen
    if (!m_from->isEnabled()) {
        m_fillingPickers = true;
        m_from->setDate(qdate(m_earliest));
        m_to->setDate(qdate(m_context.clock.today()));
        m_fillingPickers = false;
        setPeriod(true);
    } else {
        setPeriod(false);
    }
    fillAndSelectLast();
    if (m_reprinting || m_filter.periodOn())
        cover();
}

void HistoryFrm::save()
{
    // Nothing is saved unless the frame is uncovered, there is a new or loaded entry, and the
    // typed date was accepted.
    if (m_edit->covered() || (!m_adding && m_loaded == 0) || !m_edit->takeTypedDate())
        return;
    std::string error;
    // A new entry starts blank. An edit keeps the loaded record's fields that the frame does not
    // show.
    const HistoryRecord base = m_adding ? HistoryRecord{} : m_loadedEntry;
    const auto typed = m_edit->typedEntry(base, m_order, m_context.clock.shortDatePattern(), error);
    if (!typed) {
        m_context.prompter.tell(error, Icon::Warning);
        return;
    }
    if (!storableOrAccepted(m_context.prompter,
                            std::vector<std::string>{typed->PropertyCode, typed->TenantCode,
                                                     typed->Description, typed->Reference}))
        return;
    const std::string code = trim(typed->PropertyCode);
    // Any code not on the property register prompts a question whose default answer is No.
    if (std::find(m_propertyCodes.begin(), m_propertyCodes.end(), code) == m_propertyCodes.end()) {
        const std::string question =
            noPropertyWithCodeQuestion(code, "the entry will count in no property's balance");
        if (m_context.prompter.ask(question, Buttons::YesNo, Icon::Question, kProgramTitle,
                                   Answer::No) != Answer::Yes)
            return;
    }
    Session& s = m_context.session;
    if (m_adding) {
        // The count is read from the file at save time. Example: 40 entries on file means the new
        // one is written as entry 41.
        const std::int32_t count =
            RecordFile(s.folder, files::kHistory, HistoryRecord::kLength).count();
        writeLedgerEntry(s.folder, count + 1, *typed, keptTailNotice(m_context.prompter));
    } else {
        writeLedgerEntry(s.folder, m_loaded, *typed, keptTailNotice(m_context.prompter));
    }
    m_adding = false;
    cover();
    // The screen returns to all properties and selects the last entry, which for a new entry is
    // the one just written.
    m_property->setCurrentText(qs(std::string(kAllProperties)));
    okStep();
}

// When adding is cancelled, lineSelected() runs with m_adding already cleared, so the current line
// is loaded or covered again.
void HistoryFrm::cancelEdit()
{
    m_cmdOk2->hide();
    const bool wasAdding = m_adding;
    m_adding = false;
    cover();
    if (wasAdding) {
        lineSelected();
        return;
    }
    // Reload what is on file, dropping what was typed.
    if (editAllowedOn(m_selected))
        loadEntry(m_selected);
}

// Any special mode is left first, re-enabling the controls those modes turned off.
void HistoryFrm::add()
{
    if (m_viewingArchive || m_reprinting || m_selectingArchiveEnd) {
        m_viewingArchive = false;
        m_cmdClear->setEnabled(true);
        m_print2->setEnabled(true);
        if (m_reprinting)
            endReprint();
        if (m_selectingArchiveEnd)
            endArchiveSelection();
        m_property->setEnabled(true);
        m_label1->setEnabled(true);
        m_cmdOk->setEnabled(true);
        m_cmdCancel2->setEnabled(true);
    }
    m_property->setCurrentText(qs(std::string(kAllProperties)));
    // With the period on, the list is refilled without it. fill() covers, but m_adding is still
    // false then, so nothing typed is lost.
    if (m_from->isEnabled()) {
        // The list shows what the new entry will join: every entry, without the period.
        setPeriod(false);
        fill();
    }
    // m_adding is set before the current index is cleared. The resulting lineSelected() then
    // returns early instead of covering the blank entry.
    m_adding = true;
    m_list->selectionModel()->clearCurrentIndex();
    m_list->clearSelection();
    HistoryRecord blank;
    m_edit->load(blank, m_context.clock.today());
    m_edit->setCovered(false);
    m_edit->focusFirstField();
}

void HistoryFrm::remove()
{
    // Deletion needs an editable selected entry and is refused while a new entry is being typed.
    if (m_adding || !editAllowedOn(m_selected))
        return;
    const std::int32_t n = m_selected;
    // The entry is loaded so the user sees what the question refers to. The default answer is No.
    loadEntry(n);
    if (m_context.prompter.ask(kDeleteQuestion, Buttons::YesNo, Icon::Question, kProgramTitle,
                               Answer::No) != Answer::Yes)
        return;
    Session& s = m_context.session;
    // deleteLedgerEntry returns the new entry count. At zero, the screen closes after telling the
    // user the file is empty.
    s.HistoryCount = deleteLedgerEntry(s.folder, n, keptTailNotice(m_context.prompter));
    if (s.HistoryCount == 0) {
        s.SelectedRecNo = 0;
        m_model->setLines(nullptr);
        cover();
        m_context.prompter.tell(std::string(kLedgerFileEmpty));
        done(QDialog::Accepted);
        return;
    }
    m_property->setCurrentText(qs(std::string(kAllProperties)));
    m_printing = false;
    fillAndSelectLast();
}

void HistoryFrm::editMenu()
{
    // A dated listing refuses editing with a message and turns the entry menus off.
    if (m_filter.periodOn()) {
        m_context.prompter.tell(kCantEditPeriod);
        m_mnuEdit->setEnabled(false);
        m_mnuDelete->setEnabled(false);
        m_mnuSendToArchive->setEnabled(false);
        return;
    }
    if (editAllowedOn(m_selected)) {
        loadEntry(m_selected);
        if (!m_edit->covered())
            m_edit->focusFirstField();
    }
}

// Leaves archive selection, relists and shows Ok again. The frame is covered even though a line is
// reselected.
void HistoryFrm::cancel2()
{
    m_archiveMsg1->hide();
    m_archiveMsg2->hide();
    m_command1->hide();
    if (m_selectingArchiveEnd)
        endArchiveSelection();
    fillAndSelectLast();
    cover();
    m_cmdOk->show();
}

// Undoes the archive view's disabled controls before closing with Accepted.
void HistoryFrm::exitScreen()
{
    m_viewingArchive = false;
    m_cmdOk->setEnabled(true);
    m_cmdCancel2->setEnabled(true);
    m_property->setEnabled(true);
    m_label1->setEnabled(true);
    done(QDialog::Accepted);
}

void HistoryFrm::reject()
{
    // Escape and close leave one layer at a time. Unsaved typing asks first, then archive
    // selection ends, then re-printing ends, and only then does the screen close.
    if (m_adding || (!m_edit->covered() && m_edit->modified())) {
        if (mayLeaveTypedWork(*m_edit, m_context.prompter))
            guarded([this] { cancelEdit(); });
    } else if (m_selectingArchiveEnd) {
        guarded([this] { cancel2(); });
    } else if (m_reprinting) {
        guarded([this] { endReprint(); });
    } else {
        exitScreen();
    }
}

// --- Printing ----------------------------------------------------------------------

void HistoryFrm::beginReprint(const char* message)
{
    // Not offered while the archive is shown or its end is chosen.
    if (m_viewingArchive || m_selectingArchiveEnd)
        return;
    // The date order is made in memory: the ledger on disk stays as it is.
    const TypedFile<HistoryRecord> file(m_context.session.folder, files::kHistory);
    const std::vector<HistoryRecord> entries =
        file.exists() ? file.readAll() : std::vector<HistoryRecord>{};
    // ledgerSortOrder gives one-based entry numbers in date order. Example: numbers {3, 1, 2} make
    // the view entries 3, 1 and 2, and the numbers list keeps each line's real entry number.
    m_dateViewNumbers = ledgerSortOrder(entries, LedgerSortKey::Date, m_order);
    m_dateView.clear();
    m_dateView.reserve(entries.size());
    for (const std::int32_t n : m_dateViewNumbers)
        m_dateView.push_back(entries[static_cast<std::size_t>(n - 1)]);
    m_adding = false;
    m_reprinting = true;
    // With m_reprinting already set, fill() lists the date view. The toggle also switches the
    // period.
    periodToggle();
    cover();
    m_reprintTxt->setText(message);
    m_reprintTxt->show();
    m_printCmd->show();
    m_print2->hide();
    m_list->setFocus();
}

void HistoryFrm::endReprint()
{
    m_reprinting = false;
    m_dateView.clear();
    m_dateViewNumbers.clear();
    m_reprintTxt->hide();
    m_printCmd->hide();
    m_print2->show();
    fillAndSelectLast();
}

void HistoryFrm::printCopyReceipt()
{
    if (!m_reprinting)
        return;
    // m_selected is the real ledger entry number, taken from the date view's numbers.
    const std::int32_t n = m_selected;
    if (n == 0) {
        m_context.prompter.tell(kSelectLine);
        return;
    }
    const auto& folder = m_context.session.folder;
    // The figures are those of the receipt when it was posted: the ledger in its own order,
    // not the date order the lines are listed in. Another line can be chosen after a refusal.
    const auto receipt = readCopyReceipt(folder, n);
    // Lines that are not receipts are refused, and the screen stays in re-print mode for another
    // choice.
    if (!receipt) {
        m_context.prompter.tell(kOnlyReceiptsReprinted);
        return;
    }
    const LandlordRecord settings = loadSettings(folder);
    const std::string title =
        printTitle("Receipt " + trim(receipt->entry.PropertyCode), m_context.clock.today());
    auto printer = m_context.printers();
    if (printer->chooseOrCancel(this, title)) {
        printJob(*printer, m_context.prompter, "receipt", title,
                 [&](PrintDocument& doc) { rw::printCopyReceipt(doc, settings, *receipt); });
    }
    // Re-printing ends whether or not a printer was chosen.
    endReprint();
}

void HistoryFrm::printReport()
{
    if (m_viewingArchive || m_reprinting)
        return;
    const auto& folder = m_context.session.folder;
    // The pickers' dates are read even when disabled. listedReportDates turns them into the dates
    // the listing really covers.
    ReportDates dates{rwdate(m_from->date()), rwdate(m_to->date()), m_order,
                      m_context.clock.shortDatePattern()};
    // The question names the dates the report will show.
    const ReportDates shown = listedReportDates(dates, m_listing);
    const std::string from = formatDataDate(shown.from, m_order, shown.systemPattern);
    const std::string to = formatDataDate(shown.to, m_order, shown.systemPattern);
    if (m_context.prompter.ask("About to Print Report from " + from + " to " + to, Buttons::YesNo,
                               Icon::Question, kProgramTitle) != Answer::Yes) {
        m_printing = false;
        return;
    }
    const std::string title = printTitle("Ledger", m_context.clock.today());
    auto printer = m_context.printers();
    if (!printer->chooseOrCancel(this, title)) {
        m_printing = false;
        return;
    }
    // The listing is refilled before and after the job, so the report and the screen use a fresh
    // listing.
    m_printing = true;
    fillAndSelectLast();
    const LandlordRecord settings = loadSettings(folder);
    printJob(*printer, m_context.prompter, "report", title,
             [&](PrintDocument& doc) { printLedgerReport(doc, settings, dates, m_listing); });
    m_printing = false;
    fillAndSelectLast();
}

// --- Archive, sort and export ------------------------------------------------------

void HistoryFrm::sendToArchive()
{
    // Archiving needs the unfiltered ledger listing and neither special view.
    if (!m_filter.listsEverything() || m_viewingArchive || m_reprinting)
        return;
    m_adding = false;
    cover();
    m_selectingArchiveEnd = true;
    m_archiveMsg1->show();
    m_archiveMsg2->show();
    m_command1->show();
    // The screen's Ok is hidden, so only the archive's own Ok, Cancel or Escape ends this mode.
    m_cmdOk->hide();
    // Nothing but its own Ok starts the archive; the list stays as it is meanwhile.
    m_cmdClear->setEnabled(false);
    m_property->setEnabled(false);
    m_from->setEnabled(false);
    m_to->setEnabled(false);
    // The mode flag is set, so this turns Edit, Delete and Send to Archive off.
    menusAfterFill();
    m_list->setFocus();
}

void HistoryFrm::archiveChosen()
{
    if (!m_selectingArchiveEnd)
        return;
    // Entries 1 through the selected number go to the archive. Example: selecting entry 25 asks
    // "Archive entries 1 to 25?".
    const std::int32_t through = m_selected;
    if (through == 0) {
        m_context.prompter.tell(kSelectArchiveList);
        return;
    }
    m_selectArchiveList->show();
    const std::string question = "Archive entries 1 to " + std::to_string(through) + "?";
    if (m_context.prompter.ask(question, Buttons::YesNo, Icon::Question, kProgramTitle,
                               Answer::No) != Answer::Yes) {
        m_selectArchiveList->hide();
        return;
    }
    // The list is emptied and progress shown while the files are rewritten.
    m_model->setLines(nullptr);
    showProgress(true);
    try {
        archiveLedger(
            m_context.session.folder, through,
            [this](const std::string& step) { m_retrieving->setText(qs(step)); },
            [this](std::int32_t done, std::int32_t) {
                m_recordNum->setText(QString::number(done));
            },
            keptTailNotice(m_context.prompter));
    } catch (...) {
        m_retrieving->setText("Retrieving Record");
        endArchiveSelection();
        fillAndSelectLast();
        throw;
    }
    m_retrieving->setText("Retrieving Record");
    endArchiveSelection();
    m_property->setCurrentText(qs(std::string(kAllProperties)));
    m_printing = false;
    fillAndSelectLast();
}

// Restores the controls sendToArchive() disabled. The period stays off.
void HistoryFrm::endArchiveSelection()
{
    m_selectingArchiveEnd = false;
    m_selectArchiveList->hide();
    m_archiveMsg1->hide();
    m_archiveMsg2->hide();
    m_command1->hide();
    m_cmdOk->show();
    m_cmdClear->setEnabled(true);
    m_property->setEnabled(true);
    setPeriod(false);
    showProgress(false);
}

// Leaves re-printing or archive selection first, then lists the archive and locks the filters. Add
// stays on as the way back to the ledger.
void HistoryFrm::viewArchive()
{
    if (m_reprinting)
        endReprint();
    if (m_selectingArchiveEnd)
        endArchiveSelection();
    m_adding = false;
    cover();
    m_property->setCurrentText(qs(std::string(kAllProperties)));
    m_viewingArchive = true;
    m_cmdOk->setEnabled(false);
    m_cmdCancel2->setEnabled(false);
    m_cmdClear->setEnabled(false);
    m_print2->setEnabled(false);
    m_property->setEnabled(false);
    m_label1->setEnabled(false);
    fillAndSelectLast();
    m_mnuEdit->setEnabled(false);
    m_mnuAdd->setEnabled(true);
    m_mnuDelete->setEnabled(false);
    m_mnuSendToArchive->setEnabled(false);
}

void HistoryFrm::sortLedgerScreen()
{
    LedgerSortDialog dialog(m_context, this);
    // An accepted sort closes this screen with kReopen instead of Accepted.
    if (dialog.exec() == QDialog::Accepted)
        done(kReopen);
}

void HistoryFrm::exportLedger()
{
    m_context.session.ExportKind = kLedgerExportKind;
    // The export screen opens over this one, with the entries as they are listed.
    ScreenContext over = m_context;
    over.parent = this;
    startLedgerExport(over, m_filter);
}

}  // namespace rw
