#pragma once
// The controls of the ledger screen "Property History", laid out and named as the program
// names them; the screen (history_frm.h) connects them and holds the state.

class QAction;
class QComboBox;
class QDialog;
class QLabel;
class QListView;
class QPushButton;

namespace rw {

class DateBox;

class HistoryEditFrame;

inline constexpr const char* kSelectArchiveList =
    "Select the last entry of the list to be Archived, then hit Ok.";

struct HistoryControls {
    QComboBox* property = nullptr;  // cboProperty, editable
    QLabel* label1 = nullptr;
    QPushButton* cmdClear = nullptr;
    DateBox* from = nullptr;
    DateBox* to = nullptr;
    QLabel* heading = nullptr;  // Label4
    QListView* list = nullptr;  // lstHistory, in a fixed-width font
    HistoryEditFrame* edit = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* command1 = nullptr;  // hidden until Send to Archive
    QPushButton* cmdOk2 = nullptr;    // hidden
    QPushButton* cmdCancel2 = nullptr;
    QPushButton* print2 = nullptr;
    QPushButton* copyReceipt = nullptr;
    QPushButton* printCmd = nullptr;  // hidden until a copy receipt is chosen
    QPushButton* cmdExit = nullptr;
    // Progress and messages, all hidden at first.
    QLabel* retrieving = nullptr;
    QLabel* recordNum = nullptr;
    QLabel* archiveMsg1 = nullptr;
    QLabel* archiveMsg2 = nullptr;
    QLabel* selectArchiveList = nullptr;
    QLabel* reprintTxt = nullptr;
    // The note that suggests an archive for a large ledger; hidden until one is listed.
    QLabel* largeLedger = nullptr;
    // Menus: File and Edit (with Archive).
    QAction* mnuExport = nullptr;
    QAction* mnuPrintCopyReceipt = nullptr;
    QAction* mnuExit = nullptr;
    QAction* mnuEdit = nullptr;
    QAction* mnuAdd = nullptr;
    QAction* mnuDelete = nullptr;
    QAction* mnuSort = nullptr;
    QAction* mnuSendToArchive = nullptr;
    QAction* mnuViewArchive = nullptr;
};

// Lays the controls out on `window`; nothing is connected here.
HistoryControls layOutHistoryControls(QDialog& window);

}  // namespace rw
