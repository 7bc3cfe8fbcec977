#pragma once
// "Tenants": the tenant register. Browsing, adding, saving, deleting and sorting tenants,
// their comments, user-defined pairs and the property each one rents. Opened modally from
// the main window and modeless when an unknown tenant code was typed there.

#include "tenants/tenant_register.h"

#include <QDialog>

#include <functional>

class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;

namespace rw {

class Clock;
class TenantFieldsFrame;

class TenantFrm : public QDialog {
    Q_OBJECT
public:
    // The clock is taken for the same signature as the other register screens; this
    // screen shows no dates.
    TenantFrm(Session& session, Prompter& prompter, const Clock& clock, QWidget* parent = nullptr);

    // The hand-over from the main window: tells that the typed tenant is not yet recorded
    // and starts adding a tenant with that code.
    void startAddingWithCode(const QString& code);

    // Escape and the window's close button come here as well as Exit. While a new tenant
    // holds typed text, "Save Changes ?" is asked first, so it is never dropped unasked.
    void reject() override;

private:
    void buildMenus();
    void applyGate();
    void refillLists();
    // Shows tenant n (the last shown, or 1, when n is not a record number).
    void showTenant(std::int32_t n);
    // The adding state ends: Exit is enabled again.
    void endAdding();
    void updateButtons();
    void browse(int step);
    void choose(std::optional<std::int32_t> n);
    void add();
    void save();
    // Saves the shown tenant and its comments; false when refused (the form keeps its text).
    bool saveShown();
    void cancel();
    void remove();
    void sort();
    void more();
    // Runs a slot's work, showing a file error instead of letting it escape.
    void guarded(const std::function<void()>& work);

    Session& m_session;
    Prompter& m_prompter;
    TenantState m_state;
    UserPairs m_pairs;             // the pairs of the tenant on show
    bool m_showingStored = false;  // a tenant of the file is on show, not a blank new one
    bool m_editAllowed = true;     // the editing protection does not refuse this user
    std::int32_t m_lastShown = 0;

    TenantFieldsFrame* m_fields;
    QLabel* m_position;
    QPushButton* m_previous;
    QPushButton* m_next;
    QPushButton* m_add;
    QPushButton* m_delete;
    QPushButton* m_save;
    QPushButton* m_cancel;
    QPushButton* m_exit;
    QProgressBar* m_progress;
    QMenu* m_editMenu = nullptr;
    QAction* m_exitAction = nullptr;
    QAction* m_deleteAction = nullptr;
    QAction* m_sortAction = nullptr;
};

}  // namespace rw
