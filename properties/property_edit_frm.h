#pragma once
// The main window: the property register on its tabs, the toolbar and the menus that
// lead to every other screen. What those entries open is attached with setAction() (app/
// does it from its one table); until then the toolbar buttons and the menu entries of other
// subsystems stay disabled.

#include "properties/register.h"

#include <QMainWindow>

#include <functional>
#include <map>
#include <optional>
#include <string>

class QAction;
class QStackedWidget;
class QTabWidget;
class QToolBar;

namespace rw {

class AgentTab;
class ChargesTab;
class Clock;
class DetailsTab;
class OwnerTab;
class PurchaserTab;
class RentalTab;
class SortFrame;
class UserDefinedTab;

class PropertyEditFrm : public QMainWindow {
    Q_OBJECT
public:
    PropertyEditFrm(Session& session, Prompter& prompter, const Clock& clock,
                    QWidget* parent = nullptr);
    ~PropertyEditFrm() override;

    // Attaches what a toolbar button, menu entry or Rental Details' "CmdChangeMessage" does
    // (by object name, e.g. "BtnTenants", "mnuTenant") and enables it; password gates stay
    // with the caller. False when the window has no entry of that name.
    bool setAction(const QString& name, std::function<void()> action);
    // Reloads the register after another screen changed the files.
    void reload();
    // Shows the current property again on the tab in front (after another screen wrote it).
    void refreshShown();
    // Before the shown property is left (the window closed, another data folder opened): true
    // when nothing typed on it would be lost, or the user chose to leave it (No is the
    // default and keeps everything typed).
    bool leaveTypedWork();
    // Before the data files are replaced as a whole (a restore): as leaveTypedWork(), but what
    // was typed stays marked as typed, so it is asked about again should nothing be replaced.
    bool mayLeaveTypedWork();
    // The data files were replaced under the window: what was typed on the old data is given
    // up (the user was asked before), so closing asks nothing and takes no blank record of a
    // property being added out of the new files.
    void dataFilesReplaced();
    // Brings the window to the front on its first tab (leaving a tab saves it, as ever).
    void showFirstTab();
    DetailsTab* detailsTab() const { return m_details; }

signals:
    // A tenant code no tenant has was typed on Property Details.
    void unknownTenantTyped(const QString& code);
    // The user moved to another tab of the register (the day's reminders are shown anew).
    void tabSwitched();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void buildToolbar();
    void applyWords();
    void applyGate();
    void fillFirstTab();
    void fillShownTab();
    void rebuildCodes();
    void showCodes(const std::vector<std::string>& codes, const std::string& shown);
    void browse(int step);
    // "Save Changes ?" for the shown tab; false when a Yes was refused (stay where it is).
    bool checkShownTab();
    bool saveTab(int tab);
    void tabChanged(int tab);
    void codeChosen(const QString& code);
    void save();
    void add();
    void cancel();
    void remove();
    void startSort();
    void finishSort();
    void endSort();
    void picture();
    void showAdvanced(int tab);
    void tenantCodeLeft(const QString& code);
    // Runs a slot's work, showing a file error instead of letting it escape.
    void guarded(const std::function<void()>& work);
    // Text typed and not saved yet: on the property tab in front (what filling the tabs anew
    // would drop), and on the owner, agent, purchaser or user-defined tab while it is shown.
    bool typedOnShownTab() const;
    bool typedOnSidePage() const;
    // Marks what was typed as no longer pending (it stays shown).
    void forgetTypedWork();
    // The shown property as on file, and how many there are: what typing on it stands on.
    std::string shownPropertyOnFile() const;
    // A screen opened from here has closed and the tabs are to be filled anew: true when what
    // the user typed stays instead, because the property under it did not change or the user
    // chose to keep it.
    bool keepTypedOverRefill();

    Session& m_session;
    Prompter& m_prompter;
    const Clock& m_clock;
    RegisterState m_state;
    int m_shownTab = 0;
    bool m_messageWired = false;  // Edit > Property Message has its screen
    // The shown property as on file when another screen was opened from here, while it is open.
    std::optional<std::string> m_beforeScreen;

    QStackedWidget* m_pages;
    QTabWidget* m_tabs;
    QTabWidget* m_advanced;
    DetailsTab* m_details;
    RentalTab* m_rental;
    ChargesTab* m_charges;
    OwnerTab* m_owner;
    AgentTab* m_agent;
    PurchaserTab* m_purchaser;
    UserDefinedTab* m_userDefined;
    SortFrame* m_sortFrame;
    QToolBar* m_toolbar = nullptr;
    QMenu* m_fileMenu = nullptr;
    QMenu* m_editMenu = nullptr;
    std::map<QString, QAction*> m_actions;
};

}  // namespace rw
