/*
 * Runs the tenant register window, which shows one tenant at a time from the session's tenant file
 * and passes each button, menu item and list pick to the register functions. State is shared
 * through the Session's TenantCount, CurrentTenantNo and pending code, and through m_state.adding,
 * which marks the blank form as a new tenant. While add's new tenant is entered, Exit is disabled
 * until endAdding. Each slot's work runs inside guarded, so a file error is shown instead of
 * escaping. After any change to the file the lists are refilled before the current tenant is shown
 * again, and showTenant ends by updating which buttons apply.
 */
#include "tenants/tenant_frm.h"

#include "platform/qt_placement.h"
#include "properties/change_check.h"
#include "properties/register.h"
#include "screens/keys.h"
#include "screens/screen_helpers.h"
#include "screens/typed_text.h"
#include "settings/passwords.h"
#include "store/settings.h"
#include "store/text.h"
#include "tenants/tenant_comments.h"
#include "tenants/tenant_fields_frame.h"
#include "tenants/tenant_sort_dialog.h"
#include "tenants/user_defined_frm.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace rw {

TenantFrm::TenantFrm(Session& session, Prompter& prompter, const Clock& /*clock*/, QWidget* parent)
    : QDialog(parent), m_session(session), m_prompter(prompter)
{
    setObjectName("TenantFrm");
    setWindowTitle("Tenants");

    m_fields = new TenantFieldsFrame(this);
    m_position = new QLabel(this);
    m_position->setObjectName("txtTENANT_NO");
    // Sized for a three-digit position, so the browse row does not shift as the text changes.
    m_position->setMinimumWidth(m_position->fontMetrics().horizontalAdvance("Record  000 of  000"));
    m_previous = namedButton(this, "cmdPreviousTenant", "<<");
    m_next = namedButton(this, "cmdNextTenant", ">>");
    m_add = namedButton(this, "Command2", "+", "Add a New Tenant");
    m_delete = namedButton(this, "Command3", "-", "Delete this Tenant");
    for (auto* b : {m_previous, m_next, m_add, m_delete})
        b->setFixedWidth(40);
    auto* moreButton = namedButton(this, "Command1", "&More......");
    m_save = namedButton(this, "cmdSaveTen", "&Save");
    m_cancel = namedButton(this, "CmdCancel4", "&Cancel");
    m_exit = namedButton(this, "ExitCmd", "E&xit");
    m_progress = new QProgressBar(this);
    m_progress->setObjectName("ProgressBar1");
    // Hidden except while a sort runs.
    m_progress->hide();

    auto* browseRow = new QHBoxLayout;
    browseRow->addWidget(m_previous);
    browseRow->addWidget(m_position);
    browseRow->addWidget(m_next);
    browseRow->addSpacing(16);
    browseRow->addWidget(m_add);
    browseRow->addWidget(m_delete);
    browseRow->addStretch();
    browseRow->addWidget(moreButton);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(m_save);
    buttonRow->addWidget(m_cancel);
    buttonRow->addStretch();
    buttonRow->addWidget(m_exit);

    auto* layout = new QVBoxLayout(this);
    // buildMenus calls layout() and sets the menu bar on it, so it has to run after the
    // QVBoxLayout is installed on the dialog.
    buildMenus();
    layout->addWidget(m_fields, 1);
    layout->addLayout(browseRow);
    layout->addWidget(m_progress);
    layout->addLayout(buttonRow);
    resizeWithin(*this, QSize(760, 560));

    // A code or name picked from a list is looked up in the index; choose ignores the result while
    // a new tenant is being entered.
    connect(m_fields, &TenantFieldsFrame::codeChosen, this, [this](const QString& code) {
        guarded([&] { choose(findTenantByCode(m_session, code.toStdString())); });
    });
    connect(m_fields, &TenantFieldsFrame::nameChosen, this, [this](const QString& name) {
        guarded([&] { choose(findTenantByName(m_session, name.toStdString())); });
    });
    connect(m_previous, &QPushButton::clicked, this, [this] { browse(-1); });
    connect(m_next, &QPushButton::clicked, this, [this] { browse(+1); });
    connect(m_add, &QPushButton::clicked, this, &TenantFrm::add);
    connect(m_delete, &QPushButton::clicked, this, &TenantFrm::remove);
    connect(m_save, &QPushButton::clicked, this, &TenantFrm::save);
    connect(m_cancel, &QPushButton::clicked, this, &TenantFrm::cancel);
    // Connecting to &QDialog::reject still calls this class's override, since the call is virtual,
    // so Exit gets the same save question as Escape and the close button.
    connect(m_exit, &QPushButton::clicked, this, &QDialog::reject);
    connect(moreButton, &QPushButton::clicked, this, &TenantFrm::more);
    // A new tenant has its own save question on the way out; edits of a shown one get this.
    onEscape(*this, [this] {
        if (m_state.adding || mayLeaveTypedWork(*this, m_prompter))
            reject();
    });

    // Order matters. applyGate sets m_editAllowed before showTenant's updateButtons reads it, and
    // recountTenants sets TenantCount before the adding flag and the lists use it. With no tenants
    // on file, the form opens blank in adding mode and reads "Record  1 of  0".
    guarded([&] {
        applyGate();
        recountTenants(m_session);
        m_state.adding = m_session.TenantCount == 0;
        refillLists();
        m_session.CurrentTenantNo = 1;
        showTenant(1);
    });
}

void TenantFrm::buildMenus()
{
    auto* bar = new QMenuBar(this);
    bar->setObjectName("mnuBar");
    auto* file = bar->addMenu("&File");
    file->setObjectName("mnuFile");
    m_exitAction = file->addAction("E&xit");
    m_exitAction->setObjectName("mnuExit");
    connect(m_exitAction, &QAction::triggered, this, &QDialog::reject);

    m_editMenu = bar->addMenu("&Edit");
    m_editMenu->setObjectName("mnuEdit");
    auto* addAction = m_editMenu->addAction("&Add");
    addAction->setObjectName("mnuAdd");
    m_deleteAction = m_editMenu->addAction("&Delete");
    m_deleteAction->setObjectName("mnuDelete");
    m_sortAction = m_editMenu->addAction("&Sort");
    m_sortAction->setObjectName("mnuSort");
    connect(addAction, &QAction::triggered, this, &TenantFrm::add);
    connect(m_deleteAction, &QAction::triggered, this, &TenantFrm::remove);
    connect(m_sortAction, &QAction::triggered, this, &TenantFrm::sort);
    // Placing the bar through the layout puts it above all the layout's content; the cast relies
    // on the dialog's layout being the QVBoxLayout made in the constructor.
    static_cast<QVBoxLayout*>(layout())->setMenuBar(bar);
}

void TenantFrm::guarded(const std::function<void()>& work) { showingErrors(m_prompter, work); }

void TenantFrm::applyGate()
{
    const GateSettings gate = gateSettings(m_session.folder);
    // The warning only logs; whatever gateSettings returned still decides through allowed.
    if (!gate.unreadable.empty())
        qWarning("Tenant screen: settings unreadable, editing locked: %s", gate.unreadable.c_str());
    m_editAllowed = allowed(m_session, gate.settings, Protect::Editing);
    m_editMenu->setEnabled(m_editAllowed);
    // m_editAllowed also decides the Delete button in updateButtons.
    m_save->setEnabled(m_editAllowed);
}

void TenantFrm::refillLists()
{
    m_fields->setLists(tenantCodes(m_session), tenantNames(m_session));
}

void TenantFrm::showTenant(std::int32_t n)
{
    const std::int32_t count = m_session.TenantCount;
    // A number outside 1..count falls back to the last shown tenant while it is still on file,
    // else to 1; for example with 5 tenants and 3 last shown, showTenant(9) shows tenant 3.
    if (n < 1 || n > count)
        n = m_lastShown >= 1 && m_lastShown <= count ? m_lastShown : 1;
    m_showingStored = count > 0;
    // With no tenants nothing is read; CurrentTenantNo keeps its value for the position text.
    if (!m_showingStored) {
        m_fields->clear(false);
        m_pairs = {};
    } else {
        m_session.CurrentTenantNo = n;
        m_lastShown = n;
        const TenantFields f = tenantFields(readTenant(m_session, n));
        m_pairs = f.pairs;
        // The comments are read under the tenant's code, so a comment file error throws here and
        // is shown by the caller's guarded.
        m_fields->showTenant(f, findRentedProperty(m_session, f.code),
                             showTenantComments(m_session, f.code, m_prompter));
    }
    m_position->setText(
        QString::fromStdString(tenantPositionText(m_session.CurrentTenantNo, count)));
    updateButtons();
}

void TenantFrm::endAdding()
{
    m_state.adding = false;
    m_exit->setEnabled(true);
    m_exitAction->setEnabled(true);
}

void TenantFrm::updateButtons()
{
    const std::int32_t n = m_session.CurrentTenantNo;
    const std::int32_t count = m_session.TenantCount;
    // For example on tenant 1 of 3, Previous is off and Next is on; with a blank new form
    // (m_showingStored false) both are off.
    m_previous->setEnabled(m_showingStored && n > 1);
    m_next->setEnabled(m_showingStored && n < count);
    // Deleting, like saving, is editing: the protection that disables Save covers it.
    m_delete->setEnabled(m_showingStored && m_editAllowed);
    // These menu items need no editing check here, because applyGate disables the whole Edit menu
    // for a refused user.
    m_deleteAction->setEnabled(m_showingStored);
    m_sortAction->setEnabled(m_showingStored);
    // A saved code cannot be edited; with no tenants on file typing a code starts a new one.
    m_fields->setCodeLocked(!m_state.adding && count > 0);
}

void TenantFrm::browse(int step)
{
    guarded([&] {
        // Browsing drops a new tenant's typed text without asking.
        endAdding();
        const std::int32_t count = m_session.TenantCount;
        // The max keeps the upper bound at least 1, so clamp never gets a bound below its lower
        // one when the file is empty; for example step -1 on tenant 1 of 4 gives clamp(0, 1, 4) =
        // 1.
        showTenant(std::clamp(m_session.CurrentTenantNo + step, 1, std::max(count, 1)));
        m_fields->focusCode();
    });
}

void TenantFrm::choose(std::optional<std::int32_t> n)
{
    // While adding, the code and name boxes are where the new tenant's are typed: a code or
    // name that matches one on file (leaving a box with it counts as choosing it) belongs to
    // the new tenant, whose save refuses it, and never brings up the tenant who has it.
    if (!n || m_state.adding)
        return;
    showTenant(*n);
}

void TenantFrm::add()
{
    guarded([&] {
        m_state.adding = true;
        // With Exit disabled, leaving a new tenant goes through Escape or the close button, both
        // of which reach reject and its save question.
        m_exit->setEnabled(false);
        m_exitAction->setEnabled(false);
        // The typed code is kept only when the file is empty, where the code box was left editable
        // for starting a new tenant.
        m_fields->clear(m_session.TenantCount == 0);
        m_pairs = {};
        m_showingStored = false;
        updateButtons();
        // A code handed over from the main window fills the code box and focus goes to the name;
        // the flag is cleared so a later add starts blank.
        if (m_session.AddTenantPending) {
            m_fields->setCode(m_session.PendingTenantCode);
            m_fields->focusName();
            m_session.AddTenantPending = false;
        } else {
            m_fields->focusCode();
        }
    });
}

void TenantFrm::startAddingWithCode(const QString& code)
{
    m_prompter.ask(kUnknownTenant, Buttons::OkCancel, Icon::Critical, kProgramTitle);
    m_session.AddTenantPending = true;
    // The code is trimmed before add reads it from the session.
    m_session.PendingTenantCode = trim(code.toStdString());
    add();
}

void TenantFrm::save()
{
    guarded([&] { saveShown(); });
}

bool TenantFrm::saveShown()
{
    // Checked again here because reject's Yes also saves, and that path does not pass the disabled
    // Save button.
    if (!allowedOrTell(m_session, m_prompter, Protect::Editing))
        return false;
    TenantFields f = m_fields->fields();
    // The pairs are not shown in the fields frame, so they come from m_pairs, set by showTenant or
    // by the More window.
    f.pairs = m_pairs;
    if (!storableOrAccepted(m_prompter,
                            {f.code, f.name, f.address1, f.address2, f.suburb, f.postcode, f.phone,
                             f.fax, f.contact, f.contactPhone, f.mobile, f.comments}))
        return false;
    if (saveTenant(m_session, m_state, f, m_prompter) == SaveOutcome::Refused) {
        // saveTenant has already cut f.code to the code length, so the box shows the code at the
        // width it would be stored.
        m_fields->setCode(f.code);
        return false;
    }
    endAdding();
    // The code is read back from the saved record, because an existing tenant keeps its stored
    // code whatever the box shows.
    const std::string code = readTenant(m_session, m_session.CurrentTenantNo).TenantCode;
    // A comment error is shown but does not undo the tenant's save, so the save still counts as
    // done.
    try {
        saveTenantComments(m_session, code, f.comments);
    } catch (const std::exception& e) {
        m_prompter.tell(e.what(), Icon::Critical);
    }
    // Refilled because a saved tenant may be new or renamed.
    refillLists();
    showTenant(m_session.CurrentTenantNo);
    return true;
}

void TenantFrm::reject()
{
    // Stays open unless a way out is settled: a file error while saving keeps the window.
    bool leave = false;
    guarded([&] {
        TenantFields shown = m_fields->fields();
        shown.pairs = m_pairs;
        // Only a new tenant with typed text gets the question; a shown tenant's edits are checked
        // by Escape before it calls reject.
        if (!m_state.adding || isBlank(shown)) {
            leave = true;
            return;
        }
        // Cancel is the default answer; Yes leaves only when the save went through, so a refusal
        // keeps the window open with its text.
        switch (m_prompter.ask(kSaveChangesQuestion, Buttons::YesNoCancel, Icon::Question,
                               kProgramTitle, Answer::Cancel)) {
        case Answer::Yes: leave = saveShown(); break;
        case Answer::No:
            endAdding();
            leave = true;
            break;
        default: break;
        }
    });
    // Called outside guarded, so a file error thrown inside leaves `leave` false and the window
    // open.
    if (leave)
        QDialog::reject();
}

void TenantFrm::cancel()
{
    guarded([&] {
        // Drops a new tenant, or a shown tenant's edits, by rereading the current tenant from the
        // file.
        endAdding();
        showTenant(m_session.CurrentTenantNo);
    });
}

void TenantFrm::remove()
{
    guarded([&] {
        if (!allowedOrTell(m_session, m_prompter, Protect::Editing))
            return;
        // A refusal, a No answer, or a current number outside the file leaves the form as it was.
        if (!deleteTenant(m_session, m_state, m_prompter)) {
            m_fields->focusCode();
            return;
        }
        refillLists();
        // deleteTenant has already pulled CurrentTenantNo back inside the file; at 0 showTenant
        // shows a blank form.
        showTenant(m_session.CurrentTenantNo);
    });
}

void TenantFrm::sort()
{
    guarded([&] {
        m_progress->reset();
        m_progress->show();
        TenantSortDialog options(m_session, this);
        const auto key = options.choose();
        // A range of at least 1 keeps the bar out of Qt's busy mode when total is 0. processEvents
        // without user input repaints the bar but lets no click reach the window during the sort.
        const bool sorted = sortTenants(m_session, key, m_prompter, [this](int done, int total) {
            m_progress->setRange(0, std::max(total, 1));
            m_progress->setValue(done);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
        m_progress->reset();
        m_progress->hide();
        if (!sorted)
            return;
        refillLists();
        showTenant(m_session.CurrentTenantNo);
    });
    // Hidden again here in case a thrown error skipped the hide inside guarded.
    m_progress->hide();
}

void TenantFrm::more()
{
    guarded([&] {
        // 0 tells the More window that no stored tenant is on show.
        const std::int32_t recordNo = m_showingStored ? m_session.CurrentTenantNo : 0;
        UserDefinedFrm window(m_session, m_prompter, recordNo, m_pairs, this);
        window.exec();
        // The pairs are taken only when the window reports saved(); they reach the tenant file
        // with the next saveShown.
        if (window.saved())
            m_pairs = window.pairs();
    });
}

}  // namespace rw
