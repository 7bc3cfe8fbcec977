/*
 * Lists every reminder and drives Add, Delete, Edit and Sort from both the File menu and the
 * buttons, which call the same slots. m_selected is the chosen record number, always list row + 1,
 * with 0 for none, and every slot reads it. Each change to the file goes through ReminderBook,
 * either directly (delete, sort) or inside the modal ReminderEditDialog (add, edit). Afterwards
 * list() refills the lines with signals blocked and selectLine puts the choice back. Sort shows a
 * frame where a second key can be picked and applied with Ok.
 */
#include "reminders/reminder_view_frm.h"

#include "platform/clock.h"
#include "platform/prompter.h"
#include "platform/qt_placement.h"
#include "reminders/reminder_book.h"
#include "reminders/reminder_edit_dialog.h"
#include "screens/screen_helpers.h"
#include "screens/window_fit.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace rw {

ReminderViewFrm::ReminderViewFrm(std::filesystem::path folder, DateOrder order, Prompter& prompter,
                                 const Clock& clock, std::string shownCode, std::int32_t selected,
                                 QWidget* parent)
    : QDialog(parent),
      m_folder(std::move(folder)),
      m_order(order),
      m_prompter(prompter),
      m_clock(clock),
      m_shownCode(std::move(shownCode)),
      m_selected(selected)
{
    setObjectName("ReminderView2");
    setWindowTitle("Data");

    auto* menus = new QMenuBar(this);
    auto* file = menus->addMenu("&File");
    file->setObjectName("mnuFile");
    // Gives each menu action an object name, as the buttons get.
    auto menuAction = [file](const char* name, const char* text) {
        auto* a = file->addAction(text);
        a->setObjectName(name);
        return a;
    };
    connect(menuAction("mnuAdd", "&Add"), &QAction::triggered, this, &ReminderViewFrm::add);
    connect(menuAction("mnuDelete", "&Delete"), &QAction::triggered, this,
            &ReminderViewFrm::remove);
    connect(menuAction("mnuEdit", "&Edit"), &QAction::triggered, this, &ReminderViewFrm::edit);
    connect(menuAction("mnuSort", "&Sort"), &QAction::triggered, this, &ReminderViewFrm::sort);

    auto* heading = new QLabel("Reminders", this);
    heading->setObjectName("lblHeading");
    QFont big = heading->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    heading->setFont(big);
    // The column captions in the list's own fixed-pitch font, each over its column.
    const QFont fixed = registerListFont();
    auto* columns = new QLabel(qs(reminderListHeading()), this);
    columns->setObjectName("lblColumns");
    columns->setFont(fixed);

    m_list = new QListWidget(this);
    m_list->setObjectName("List1");
    m_list->setFont(fixed);
    alignHeadingOverList(*columns, *m_list);
    // Wide enough for 82 characters of the fixed font plus 30 pixels.
    m_list->setMinimumWidth(m_list->fontMetrics().horizontalAdvance(QString(82, QChar('M'))) + 30);

    m_sortFrame = new QGroupBox("Sort by", this);
    m_sortFrame->setObjectName("fraSort");
    m_byYearMonth = new QRadioButton("Year + Month", m_sortFrame);
    m_byYearMonth->setObjectName("optYearMonth");
    m_byMonthDay = new QRadioButton("Month + Day", m_sortFrame);
    m_byMonthDay->setObjectName("optMonthDay");
    // The first Sort click uses Month + Day unless Year + Month was picked earlier.
    m_byMonthDay->setChecked(true);
    auto* sortOk = namedButton(m_sortFrame, "cmdSortOk", "&Ok");
    auto* sortLayout = new QHBoxLayout(m_sortFrame);
    sortLayout->addWidget(m_byYearMonth);
    sortLayout->addWidget(m_byMonthDay);
    sortLayout->addStretch();
    sortLayout->addWidget(sortOk);
    m_sortFrame->hide();
    // Shown by Sort in room kept for it: the window neither grows nor moves its buttons.
    keepRoomWhenHidden(m_sortFrame);

    auto* addButton = namedButton(this, "cmdAdd", "&Add");
    auto* deleteButton = namedButton(this, "cmdDelete", "&Delete");
    auto* editButton = namedButton(this, "cmdEdit", "&Edit");
    auto* sortButton = namedButton(this, "cmdSort", "&Sort");
    auto* exitButton = namedButton(this, "cmdExit", "E&xit");
    auto* buttons = new QHBoxLayout;
    for (auto* b : {addButton, deleteButton, editButton, sortButton})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(exitButton);

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menus);
    layout->addWidget(heading);
    layout->addWidget(columns);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_sortFrame);
    layout->addLayout(buttons);

    connect(addButton, &QPushButton::clicked, this, &ReminderViewFrm::add);
    connect(deleteButton, &QPushButton::clicked, this, &ReminderViewFrm::remove);
    connect(editButton, &QPushButton::clicked, this, &ReminderViewFrm::edit);
    connect(sortButton, &QPushButton::clicked, this, &ReminderViewFrm::sort);
    connect(sortOk, &QPushButton::clicked, this, &ReminderViewFrm::sortAgain);
    connect(exitButton, &QPushButton::clicked, this, &QDialog::accept);
    // Row -1, meaning nothing current, makes m_selected 0.
    connect(m_list, &QListWidget::currentRowChanged, this,
            [this](int row) { m_selected = row + 1; });
    // A double-click or Enter on a line edits that line's reminder.
    connect(m_list, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        m_selected = m_list->row(item) + 1;
        edit();
    });

    // Errors while opening are reported and construction goes on with whatever list() can read.
    // Damage messages are joined with newlines into one warning, so two damaged records give
    // "a\nb".
    showingErrors(m_prompter, [&] {
        const ReminderBook book(m_folder);
        book.open();
        // Damaged reminders stay listed and in the file; the user hears of them here.
        std::string damaged;
        for (const std::string& message : book.damaged())
            damaged += (damaged.empty() ? "" : "\n") + message;
        if (!damaged.empty())
            m_prompter.tell(damaged, Icon::Warning);
    });
    list();
    selectLine(m_selected);
    // Keeps the natural width and asks for a height of 460.
    resizeWithin(*this, QSize(sizeHint().width(), 460));
}

void ReminderViewFrm::list()
{
    // Refilling is no choice of the user's: the chosen reminder stays chosen.
    const QSignalBlocker quiet(m_list);
    // clear() would otherwise emit currentRowChanged with -1 and wipe m_selected to 0. The blocker
    // keeps the number so selectLine can restore it.
    m_list->clear();
    showingErrors(m_prompter, [&] {
        for (const auto& line :
             ReminderBook(m_folder).listLines(m_order, m_clock.shortDatePattern()))
            m_list->addItem(qs(line));
    });
}

void ReminderViewFrm::selectLine(std::int32_t recordNo)
{
    // Out-of-range numbers become 0. With 5 lines, 7 selects nothing, while 3 selects row 2.
    m_selected = recordNo >= 1 && recordNo <= m_list->count() ? recordNo : 0;
    if (m_selected == 0) {
        m_list->setCurrentRow(-1);
        m_list->clearSelection();
        return;
    }
    m_list->setCurrentRow(m_selected - 1);
}

void ReminderViewFrm::openEditor(std::int32_t recordNo)
{
    std::vector<std::string> codes;
    // If the codes cannot be read, the editor opens with an empty property list.
    showingErrors(m_prompter, [&] { codes = propertyCodesOf(m_folder); });
    ReminderEditDialog editor(m_folder, m_order, m_prompter, m_clock.today(), codes, m_shownCode,
                              recordNo, this);
    // The list is reloaded however the editor closed, because only the file knows whether a save
    // happened.
    editor.exec();
    list();
    selectLine(m_selected);
}

void ReminderViewFrm::add() { openEditor(0); }

void ReminderViewFrm::edit()
{
    // Nothing chosen: the first reminder; none in the file: nothing to edit.
    if (m_list->count() == 0)
        return;
    // An out-of-range choice falls back to the first reminder.
    if (m_selected < 1 || m_selected > m_list->count())
        m_selected = 1;
    openEditor(m_selected);
}

void ReminderViewFrm::remove()
{
    if (m_selected < 1 || m_selected > m_list->count())
        return;
    if (m_prompter.ask(std::string(kDeleteReminderQuestion), Buttons::YesNo, Icon::Question,
                       kProgramTitle, Answer::No) != Answer::Yes)
        return;
    showingErrors(m_prompter, [&] {
        // Deleting record 3 then selects record 2. Deleting record 1 selects nothing.
        const std::int32_t gone = m_selected;
        ReminderBook(m_folder, keptTailNotice(m_prompter)).remove(gone);
        list();
        selectLine(gone - 1);
    });
}

void ReminderViewFrm::sort()
{
    showingErrors(m_prompter, [&] {
        // Uses whichever key is checked, which is Month + Day on the first click.
        ReminderBook(m_folder, keptTailNotice(m_prompter))
            .sort(m_byYearMonth->isChecked() ? ReminderBook::SortKey::YearMonth
                                             : ReminderBook::SortKey::MonthDay);
        list();
        // What Delete and Edit act on stays in sight.
        selectLine(m_selected);
        // The frame shows only after a sort succeeds, because a thrown error skips these lines.
        m_sortFrame->show();
        m_byMonthDay->setFocus();
    });
}

void ReminderViewFrm::sortAgain()
{
    // Sorts again with the key now chosen in the frame, then hides the frame.
    sort();
    m_sortFrame->hide();
    selectLine(m_selected);
}

}  // namespace rw
