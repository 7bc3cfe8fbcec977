#pragma once
// The ledger screen "Property History": the ledger's entries as fixed-width lines with a
// running balance and column totals, filtered by property and by an optional period; the
// editing of single entries; the ledger report and copy receipts; the archive, its view,
// the sort and the export. Every list line keeps the number of the entry it shows, and
// every action on an entry goes by that number, never by the line's position.

#include "ledger/ledger_book.h"
#include "screens/screen_context.h"

#include <QDialog>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QListView;
class QPushButton;

namespace rw {

class DateBox;

class HistoryEditFrame;
struct HistoryControls;
class LedgerLinesModel;

class HistoryFrm : public QDialog {
    Q_OBJECT
public:
    // exec() gives this when the sort asked for the screen to be opened again.
    static constexpr int kReopen = 2;

    explicit HistoryFrm(ScreenContext& context);
    ~HistoryFrm() override;

    // The opening steps; false when the screen is to stay closed (access refused).
    bool openLedger();

    // The entry each list line shows (0 for the totals line), as last filled.
    const LedgerListing& listing() const { return m_listing; }
    // The filter of the last fill.
    const LedgerFilter& listedFilter() const { return m_filter; }

public slots:
    void reject() override;  // Escape: Cancel while editing, else Exit

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildControls();
    void connectMenus(const HistoryControls& c);
    void applyWords();
    LedgerFilter filterShown() const;
    // Fills the list; false when the screen closed (the ledger became empty).
    bool fill();
    void fillAndSelectLast();
    void menusAfterFill();
    void selectLine(int row);
    void lineSelected();
    void loadEntry(std::int32_t n);
    bool editAllowedOn(std::int32_t entry) const;
    void cover();
    void okStep();
    void periodToggle();
    void setPeriod(bool on);
    void save();
    void cancelEdit();
    void add();
    void remove();
    void editMenu();
    void exitScreen();
    void cancel2();
    // Copy receipts: the date-ordered view of the ledger, in memory.
    void beginReprint(const char* message);
    void printCopyReceipt();
    void endReprint();
    void printReport();
    void sendToArchive();
    void archiveChosen();
    void endArchiveSelection();
    void viewArchive();
    void sortLedgerScreen();
    void exportLedger();
    void showProgress(bool on);
    std::filesystem::path ledgerFile() const;
    // Runs a slot's work, showing a file error instead of letting it escape.
    void guarded(const std::function<void()>& work);

    ScreenContext& m_context;
    DateOrder m_order = DateOrder::DayFirst;
    std::string m_taxName;
    std::vector<std::string> m_propertyCodes;
    Date m_earliest;

    LedgerListing m_listing;
    LedgerFilter m_filter;
    std::int32_t m_selected = 0;  // entry of the selected line; 0 for none or the totals
    std::int32_t m_loaded = 0;    // entry shown in the edit fields; 0 for none
    HistoryRecord m_loadedEntry;
    bool m_adding = false;
    bool m_printing = false;
    bool m_viewingArchive = false;
    bool m_selectingArchiveEnd = false;
    bool m_reprinting = false;
    bool m_fillingPickers = false;
    bool m_focusListOnActivation = false;
    // The ledger in date order while a copy receipt is being chosen, with each entry's number.
    std::vector<HistoryRecord> m_dateView;
    std::vector<std::int32_t> m_dateViewNumbers;

    QComboBox* m_property;
    QLabel* m_label1;
    QPushButton* m_cmdClear;
    DateBox* m_from;
    DateBox* m_to;
    QLabel* m_heading;
    QListView* m_list;
    LedgerLinesModel* m_model;
    HistoryEditFrame* m_edit;
    QPushButton* m_cmdOk;
    QPushButton* m_cmdCancel2;
    QPushButton* m_cmdExit;
    QPushButton* m_print2;
    QPushButton* m_copyReceipt;
    QPushButton* m_printCmd;
    QPushButton* m_command1;
    QPushButton* m_cmdOk2;
    QLabel* m_retrieving;
    QLabel* m_recordNum;
    QLabel* m_archiveMsg1;
    QLabel* m_archiveMsg2;
    QLabel* m_selectArchiveList;
    QLabel* m_reprintTxt;
    QLabel* m_largeLedger;
    QAction* m_mnuEdit;
    QAction* m_mnuAdd;
    QAction* m_mnuDelete;
    QAction* m_mnuSendToArchive;
    QAction* m_mnuViewArchive;
};

}  // namespace rw
