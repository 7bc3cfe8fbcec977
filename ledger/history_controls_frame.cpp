/*
 * Builds every control of the Property History dialog and returns pointers to them in a
 * HistoryControls, for the screen to connect. The dialog is one vertical layout under a menu bar.
 * From the top, it holds the property and period filter row, the heading label over the list, a
 * row of progress and archive messages, the large-ledger note, and the edit frame beside a column
 * of buttons. All the message labels, the note and three of the buttons start hidden.
 */
#include "ledger/history_controls_frame.h"

#include "ledger/history_edit_frame.h"
#include "ledger/ledger.h"
#include "screens/date_box.h"
#include "screens/keys.h"
#include "screens/screen_helpers.h"
#include "screens/window_fit.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace rw {

namespace {

constexpr const char* kArchiveLine1 = "Select the LAST LINE of the group to be Archived,";
constexpr const char* kArchiveLine2 = "then Hit Ok.";

// Fills the File and Edit menus and the Archive submenu nested in Edit. It stores each action in
// `c` so the screen can connect it; the menus themselves are not returned.
void buildMenus(QMenuBar* bar, HistoryControls& c)
{
    QMenu* file = bar->addMenu("&File");
    file->setObjectName("mnuFile");
    c.mnuExport = namedAction(file, "mnuExport", "&Export");
    c.mnuPrintCopyReceipt = namedAction(file, "mnuPrintCopyReceipt", "Print Cop&y Receipt");
    c.mnuExit = namedAction(file, "mnuExit", "E&xit");
    QMenu* edit = bar->addMenu("&Edit");
    edit->setObjectName("mnuEditMenu");
    c.mnuEdit = namedAction(edit, "mnuEdit", "&Edit");
    c.mnuAdd = namedAction(edit, "mnuAdd", "&Add");
    c.mnuDelete = namedAction(edit, "mnuDelete", "&Delete");
    c.mnuSort = namedAction(edit, "mnuSort", "&Sort");
    QMenu* archive = edit->addMenu("A&rchive");
    archive->setObjectName("mnuArchive");
    c.mnuSendToArchive = namedAction(archive, "mnuSendToArchive", "&Send to Archive");
    c.mnuViewArchive = namedAction(archive, "mnuViewArchive", "&View Archive");
}

}  // namespace

HistoryControls layOutHistoryControls(QDialog& window)
{
    HistoryControls c;
    auto* top = new QVBoxLayout(&window);
    auto* bar = new QMenuBar(&window);
    buildMenus(bar, c);
    // setMenuBar places the bar above all of the layout's rows rather than adding it as a row of
    // its own.
    top->setMenuBar(bar);

    // The property filter and the period.
    auto* filterRow = new QHBoxLayout;
    c.label1 = namedLabel(&window, "Label1", "Choose Property");
    c.property = new QComboBox(&window);
    c.property->setObjectName("cboProperty");
    c.property->setEditable(true);
    markAsChoice(*c.property);  // which ledger is listed
    // Typing in the box does not add an entry: with NoInsert, the item list holds only what the
    // screen puts in it.
    c.property->setInsertPolicy(QComboBox::NoInsert);
    c.property->setToolTip("Select Property to View");
    c.property->setMinimumContentsLength(12);
    // The buddy makes the caption pass focus to the property box.
    c.label1->setBuddy(c.property);
    filterRow->addWidget(c.label1);
    filterRow->addWidget(c.property);
    auto* period = new QGroupBox("Period", &window);
    period->setObjectName("frmSelectDate");
    auto* periodRow = new QHBoxLayout(period);
    c.cmdClear = namedButton(period, "cmdClear", "Disable Dates");
    c.from = new DateBox(period);
    c.from->setObjectName("DateFromTxt");
    c.to = new DateBox(period);
    c.to->setObjectName("DateToTxt");
    periodRow->addWidget(c.cmdClear);
    periodRow->addWidget(namedLabel(period, "lblFrom", "From"));
    periodRow->addWidget(c.from);
    periodRow->addWidget(namedLabel(period, "lblTo", "To"));
    periodRow->addWidget(c.to);
    filterRow->addWidget(period);
    filterRow->addStretch();
    top->addLayout(filterRow);

    // The list in a fixed-width font; its heading in the small proportional font its spacing was
    // made for.
    const QFont fixed = registerListFont();
    // The heading starts empty, and its font differs from the list's, as the comment above
    // explains.
    c.heading = namedLabel(&window, "Label4", "");
    c.heading->setFont(registerHeadingFont());
    top->addWidget(c.heading);
    c.list = new QListView(&window);
    c.list->setObjectName("lstHistory");
    c.list->setFont(fixed);
    c.list->setUniformItemSizes(true);
    c.list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    c.list->setSelectionMode(QAbstractItemView::SingleSelection);
    // The minimum width is measured in the list's own font, so it follows whatever
    // registerListFont returns rather than the dialog's font.
    c.list->setMinimumWidth(QFontMetrics(fixed).horizontalAdvance(QString(102, 'M')));
    top->addWidget(c.list, 1);

    // Progress and the messages of the archive and the copy receipt.
    auto* messages = new QHBoxLayout;
    c.retrieving = namedLabel(&window, "RetrievingRecordTxt", "Retrieving Record");
    c.recordNum = namedLabel(&window, "RecordNumTxt", "");
    c.archiveMsg1 = namedLabel(&window, "ArchiveMsg1", kArchiveLine1);
    c.archiveMsg2 = namedLabel(&window, "ArchiveMsg2", kArchiveLine2);
    c.selectArchiveList = namedLabel(&window, "SelectArchiveListFrm", kSelectArchiveList);
    c.reprintTxt = namedLabel(&window, "RePrintTxt", "");
    for (QLabel* l : {c.retrieving, c.recordNum, c.archiveMsg1, c.archiveMsg2, c.selectArchiveList,
                      c.reprintTxt}) {
        // A message never widens the window.
        l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        messages->addWidget(l);
        l->hide();
    }
    messages->addStretch();
    top->addLayout(messages);
    // The note takes the same Ignored width policy as the messages, so its long text cannot widen
    // the window either.
    c.largeLedger = namedLabel(&window, "lblLargeLedger", qs(std::string(kLargeLedgerNote)));
    c.largeLedger->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Unlike the messages above, only this note goes through keepRoomWhenHidden before it is
    // hidden.
    keepRoomWhenHidden(c.largeLedger);
    c.largeLedger->hide();
    top->addWidget(c.largeLedger);

    auto* lower = new QHBoxLayout;
    c.edit = new HistoryEditFrame(&window);
    lower->addWidget(c.edit, 1);
    auto* buttons = new QVBoxLayout;
    c.cmdOk = namedButton(&window, "cmdOk", "&Ok");
    c.command1 = namedButton(&window, "Command1", "Ok");
    c.cmdOk2 = namedButton(&window, "CmdOK2", "Ok");
    c.cmdCancel2 = namedButton(&window, "cmdCancel2", "&Cancel");
    c.print2 = namedButton(&window, "Print2Cmd", "Print &Report");
    c.copyReceipt = namedButton(&window, "CopyReceiptCmd", "Print Cop&y Receipt");
    c.printCmd = namedButton(&window, "PrintCmd", "Print");
    c.cmdExit = namedButton(&window, "cmdExit", "E&xit");
    // The buttons stack from the top in this order, and the stretch below keeps them at the top.
    // Hiding three of them leaves no gap, because a hidden widget takes no space in a box layout.
    for (QPushButton* b : {c.cmdOk, c.command1, c.cmdOk2, c.cmdCancel2, c.print2, c.copyReceipt,
                           c.printCmd, c.cmdExit})
        buttons->addWidget(b);
    buttons->addStretch();
    // Command1 and CmdOK2 both read "Ok" with no mnemonic, unlike cmdOk, so only their visibility
    // tells them apart on screen.
    c.command1->hide();
    c.cmdOk2->hide();
    c.printCmd->hide();
    lower->addLayout(buttons);
    top->addLayout(lower);

    // Keyboard order: filter, period, list, edit fields, buttons.
    QWidget::setTabOrder(c.property, c.cmdClear);
    QWidget::setTabOrder(c.cmdClear, c.from);
    QWidget::setTabOrder(c.from, c.to);
    // Only the top of the chain is set here; HistoryEditFrame sets the order among its own fields
    // and buttons.
    QWidget::setTabOrder(c.to, c.list);
    return c;
}

}  // namespace rw
