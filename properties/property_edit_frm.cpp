/*
 * Runs the property window, a stack of two pages. Page 0 holds the details, rental and charges
 * tabs; page 1 holds the owner, agent, purchaser and user-defined side tabs. The session carries
 * the current property number and the property count. m_state carries the record as last read
 * (buffer) and whether a new property is being added. Leaving a tab saves it, browsing checks it
 * for changes first, and typing left unsaved is asked about before it is dropped. Actions attached
 * from outside through setAction snapshot the shown property first, so a later reload or
 * refreshShown can keep the typing when that screen left the property as it was.
 */
#include "properties/property_edit_frm.h"

#include "platform/qt_placement.h"

#include "platform/clock.h"
#include "platform/qt_choosers.h"
#include "properties/agent_tab.h"
#include "properties/charges_tab.h"
#include "properties/comments.h"
#include "properties/descriptions.h"
#include "properties/details_tab.h"
#include "properties/editing_lock.h"
#include "properties/owner_tab.h"
#include "properties/picture.h"
#include "properties/purchaser_tab.h"
#include "properties/rental_tab.h"
#include "properties/sort_frame.h"
#include "properties/user_defined_tab.h"
#include "screens/keys.h"
#include "screens/screen_helpers.h"
#include "screens/typed_text.h"
#include "screens/window_fit.h"
#include "store/settings.h"
#include "store/store_error.h"
#include "store/text.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QPushButton>

#include <QKeySequence>
#include <QLineEdit>
#include <QMenuBar>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

namespace rw {

namespace {

// The edit caption is shown while adding, and add puts it back; fillFirstTab switches to the view
// caption once a stored property is shown.
constexpr const char* kEditCaption = "Edit Rental Properties";
constexpr const char* kViewCaption = "View Properties";
constexpr const char* kNoFileSelected = "You must first select a file!";

}  // namespace

// The tabs and the sort frame are built before any signal is connected, and reload runs last, so
// its first fill reaches every tab with all handlers in place.
PropertyEditFrm::PropertyEditFrm(Session& session, Prompter& prompter, const Clock& clock,
                                 QWidget* parent)
    : QMainWindow(parent), m_session(session), m_prompter(prompter), m_clock(clock)
{
    setObjectName("PropertyEditFrm");
    setWindowTitle(kEditCaption);

    m_details = new DetailsTab(this);
    m_details->setPictureFolder(m_session.folder);
    m_rental = new RentalTab(session, prompter, clock, this);
    m_charges = new ChargesTab(session, prompter, clock, this);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName("SSTab1");
    // Each page scrolls on its own on a small screen (a large scaling): the tallest one then
    // does not push the shorter ones' buttons out of sight.
    m_tabs->addTab(scrollingPart(m_details, this, "detailsScroll"), "Property Details");
    m_tabs->addTab(scrollingPart(m_rental, this, "rentalScroll"), "Rental Details");
    m_tabs->addTab(scrollingPart(m_charges, this, "chargesScroll"), "Charges");
    // The charges tab's code box lists the same codes: one list of thousands, not two.
    m_charges->propertyIdList()->setModel(m_details->codeList());

    m_owner = new OwnerTab(session, prompter, this);
    m_agent = new AgentTab(session, prompter, this);
    m_purchaser = new PurchaserTab(session, prompter, this);
    m_userDefined = new UserDefinedTab(session, prompter, this);
    m_advanced = new QTabWidget(this);
    m_advanced->setObjectName("SSTab2");
    m_advanced->addTab(scrollingPart(m_owner, this, "ownerScroll"), "Owner");
    m_advanced->addTab(scrollingPart(m_agent, this, "agentScroll"), "Agent");
    m_advanced->addTab(scrollingPart(m_purchaser, this, "purchaserScroll"), "Purchaser");
    m_advanced->addTab(scrollingPart(m_userDefined, this, "userDefinedScroll"), "User Defined");

    m_pages = new QStackedWidget(this);
    m_pages->addWidget(m_tabs);
    m_pages->addWidget(m_advanced);
    // The sort frame stands over the window while it is used: shown inside it, it pushed the
    // tabs down and grew the window.
    m_sortFrame = new SortFrame(this);
    // The sort frame is a separate tool window with a title only. It is ended through its OK and
    // Cancel signals, which reach finishSort and endSort.
    m_sortFrame->setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    m_sortFrame->setWindowTitle(m_sortFrame->title());
    m_sortFrame->hide();
    auto* centre = new QWidget(this);
    auto* layout = new QVBoxLayout(centre);
    layout->addWidget(m_pages, 1);
    setCentralWidget(centre);

    buildMenus();
    buildToolbar();

    // Switching a first-page tab goes through tabChanged, which saves the tab being left.
    connect(m_tabs, &QTabWidget::currentChanged, this, &PropertyEditFrm::tabChanged);
    connect(m_details, &DetailsTab::codeChosen, this, &PropertyEditFrm::codeChosen);
    connect(m_details, &DetailsTab::previousRequested, this, [this] { browse(-1); });
    connect(m_details, &DetailsTab::nextRequested, this, [this] { browse(+1); });
    connect(m_details, &DetailsTab::addRequested, this, &PropertyEditFrm::add);
    connect(m_details, &DetailsTab::deleteRequested, this, &PropertyEditFrm::remove);
    connect(m_details, &DetailsTab::saveRequested, this, &PropertyEditFrm::save);
    connect(m_details, &DetailsTab::cancelRequested, this, &PropertyEditFrm::cancel);
    // Side-tab index 0 is Owner; moreRequested below opens index 3, User Defined.
    connect(m_details, &DetailsTab::advancedRequested, this, [this] { showAdvanced(0); });
    connect(m_details, &DetailsTab::pictureRequested, this, &PropertyEditFrm::picture);
    connect(m_details, &DetailsTab::tenantCodeLeft, this, &PropertyEditFrm::tenantCodeLeft);
    connect(m_rental, &RentalTab::previousRequested, this, [this] { browse(-1); });
    connect(m_rental, &RentalTab::nextRequested, this, [this] { browse(+1); });
    connect(m_rental, &RentalTab::advancedRequested, this, [this] { showAdvanced(0); });
    connect(m_rental, &RentalTab::moreRequested, this, [this] { showAdvanced(3); });
    // Back returns the stack to page 0. When typing on the side tab is dropped, typedWorkKept
    // marks it as dealt with, so it is not asked about again later.
    auto back = [this] {
        // Back drops what was typed on the side tab: asked first, as on leaving the window.
        if (typedOnSidePage()) {
            if (!userLeavesTypedWork(m_prompter))
                return;
            typedWorkKept(*m_advanced->currentWidget());
        }
        m_pages->setCurrentIndex(0);
    };
    // The purchaser tab turns Edit > Property Message off; back on the property's own tabs it
    // is offered again.
    connect(m_pages, &QStackedWidget::currentChanged, this, [this](int page) {
        if (page == 0)
            m_actions["mnuChangeMessage"]->setEnabled(m_messageWired);
    });
    connect(m_owner, &OwnerTab::backRequested, this, back);
    connect(m_agent, &AgentTab::backRequested, this, back);
    connect(m_purchaser, &PurchaserTab::backRequested, this, back);
    connect(m_userDefined, &UserDefinedTab::backRequested, this, back);
    // Rental Details saves the description shown on the first tab.
    m_rental->setDescriptionSource([this] { return m_details->fields().description; });
    // The property message screen comes with billing; until then its button stays off.
    if (auto* message = m_rental->findChild<QPushButton*>("CmdChangeMessage"))
        message->setEnabled(false);
    connect(m_advanced, &QTabWidget::currentChanged, this, [this](int tab) {
        // Index 2 is the purchaser tab, where Sort, Add and Property Message are turned off. Each
        // side tab is filled when it comes up, so it shows the current property.
        guarded([&] {
            // On the purchaser tab Edit > Property > Delete deletes the purchaser.
            const bool purchaser = tab == 2;
            m_editMenu->setEnabled(true);
            m_actions["mnuSortProperties"]->setEnabled(!purchaser);
            m_actions["mnuAdd"]->setEnabled(!purchaser);
            m_actions["mnuChangeMessage"]->setEnabled(m_messageWired && !purchaser);
            switch (tab) {
            case 0: m_owner->fill(); break;
            case 1: m_agent->fill(); break;
            case 2: m_purchaser->fill(); break;
            default: m_userDefined->fill(); break;
            }
        });
    });
    connect(m_purchaser, &PurchaserTab::propertyChosen, this, [this](int recordNo) {
        // While adding, the new property stays the current one, with what was typed for it.
        if (m_state.addingNew) {
            // With 5 properties on file, the property being added stays number 6, one past the
            // count.
            m_session.CurrentPropertyNo = m_session.PropertyCount + 1;
            return;
        }
        m_session.CurrentPropertyNo = recordNo;
        guarded([&] { fillFirstTab(); });
    });
    // The code box picks the property shown; only while adding is a code typed there work.
    markAsChoice(*m_details->findChild<QComboBox*>("cboPropertyId"));
    connect(m_sortFrame, &SortFrame::okPressed, this, &PropertyEditFrm::finishSort);
    connect(m_sortFrame, &SortFrame::cancelPressed, this, &PropertyEditFrm::endSort);
    fitToContents(*this, QSize(940, 0));
    reload();
}

PropertyEditFrm::~PropertyEditFrm()
{
    // The tabs are deleted after this window's own members. What they signal on the way out
    // (a tab taken away, the code box losing the focus and matching its text to a code) must
    // not reach handlers that use those members.
    for (QObject* part :
         std::initializer_list<QObject*>{m_tabs, m_advanced, m_details, m_rental, m_charges,
                                         m_owner, m_agent, m_purchaser, m_userDefined, m_sortFrame})
        disconnect(part, nullptr, this, nullptr);
}

// Every handler sends its work through showingErrors with this window's prompter. applyWords
// relies on this, so a failed settings load leaves its default words in place.
void PropertyEditFrm::guarded(const std::function<void()>& work)
{
    showingErrors(m_prompter, work);
}

void PropertyEditFrm::buildMenus()
{
    // Each action is registered in m_actions under its object name; setAction, applyGate and the
    // tab handlers find it there by that name.
    auto addAction = [this](QMenu* menu, const char* name, const char* text) {
        auto* a = menu->addAction(text);
        a->setObjectName(name);
        m_actions[name] = a;
        return a;
    };
    m_fileMenu = menuBar()->addMenu("&File");
    m_fileMenu->setObjectName("mnuFile");
    // Switching folders is attached by the program (app/); the menu only holds its place.
    addAction(m_fileMenu, "mnuOpenDataFolder", "&Open Data Folder...")->setEnabled(false);
    m_fileMenu->addMenu("Recent &Folders")->setObjectName("mnuRecentFolders");
    m_fileMenu->addSeparator();
    addAction(m_fileMenu, "mnuBackup", "&Backup");
    addAction(m_fileMenu, "mnuRestore", "&Restore");
    addAction(m_fileMenu, "mnuExport", "&Export")->setEnabled(false);
    m_fileMenu->addSeparator();
    // Exit closes the window, so it passes through closeEvent and its question about unsaved
    // typing.
    connect(addAction(m_fileMenu, "mnuEXIT", "E&xit"), &QAction::triggered, this, &QWidget::close);

    m_editMenu = menuBar()->addMenu("&Edit");
    m_editMenu->setObjectName("mnuEdit");
    auto* property = m_editMenu->addMenu("&Property");
    property->setObjectName("mnuProperty");
    connect(addAction(property, "mnuAdd", "&Add"), &QAction::triggered, this,
            &PropertyEditFrm::add);
    connect(addAction(property, "mnuDeleteProperty", "&Delete"), &QAction::triggered, this,
            &PropertyEditFrm::remove);
    connect(addAction(property, "mnuSortProperties", "&Sort"), &QAction::triggered, this,
            &PropertyEditFrm::startSort);
    addAction(m_editMenu, "mnuTenant", "&Tenant")->setEnabled(false);
    auto* manager = addAction(m_editMenu, "mnuManager", "&Manager/Landlord");
    manager->setVisible(false);
    manager->setEnabled(false);
    addAction(m_editMenu, "mnuLedger", "&Ledger")->setEnabled(false);
    addAction(m_editMenu, "mnuGlobalMessage", "&Billing Message(Global)")->setEnabled(false);
    addAction(m_editMenu, "mnuChangeMessage", "Property M&essage")->setEnabled(false);
    addAction(m_editMenu, "mnuReminder", "&Reminders")->setEnabled(false);
    addAction(m_editMenu, "mnuConfigure", "&Configure");

    auto* help = menuBar()->addMenu("&Help");
    help->setObjectName("mnuHelp");
    addAction(help, "mnuHelpMenu", "&Contents")->setEnabled(false);
    addAction(help, "mnuGetStarted", "&Getting Started")->setEnabled(false);
    addAction(help, "mnuSetupWizard", "&Setup Wizard")->setEnabled(false);
    addAction(help, "mnuAbout", "&About");
}

void PropertyEditFrm::buildToolbar()
{
    m_toolbar = addToolBar("Toolbar1");
    m_toolbar->setObjectName("Toolbar1");
    m_toolbar->setMovable(false);
    const std::pair<const char*, std::pair<const char*, const char*>> buttons[] = {
        {"BtnTenants", {"Tenants", "View Tenants"}},
        {"BtnReceipts", {"Receipts", "Enter Receipts"}},
        {"BtnExpenses", {"Expenses", "Enter Expenses"}},
        {"BtnBilling", {"Billing", "Produce Bills"}},
        {"BtnLedger", {"Ledger", "View Ledger"}},
        {"BtnReports", {"Reports", "Get Reports"}},
        {"BtnReminders", {"Reminders", "Edit Reminders"}},
    };
    // The toolbar's buttons take no keyboard focus: Ctrl+1 to Ctrl+7 reach them, in order.
    int key = Qt::Key_1;
    // Key_1 to Key_7 are consecutive, so the seven buttons get Ctrl+1 to Ctrl+7 in list order. The
    // first tooltip reads, for example, "View Tenants (Ctrl+1)".
    for (const auto& [name, texts] : buttons) {
        auto* a = m_toolbar->addAction(texts.first);
        a->setObjectName(name);
        const QKeySequence shortcut(Qt::CTRL | static_cast<Qt::Key>(key++));
        a->setShortcut(shortcut);
        a->setToolTip(
            QString("%1 (%2)").arg(texts.second, shortcut.toString(QKeySequence::NativeText)));
        a->setEnabled(false);
        m_actions[name] = a;
    }
}

// Returns false for a name with no matching action or button. The property message button lives on
// the rental tab, so it is connected through RentalTab's signal rather than m_actions.
bool PropertyEditFrm::setAction(const QString& name, std::function<void()> action)
{
    if (name == "CmdChangeMessage") {
        auto* message = m_rental->findChild<QPushButton*>("CmdChangeMessage");
        if (!message)
            return false;
        message->setEnabled(true);
        connect(m_rental, &RentalTab::changeMessageRequested, this,
                [this, action = std::move(action)] {
                    // The snapshot lets reload or refreshShown, called by the action's screen,
                    // tell whether that screen changed the shown property. It is cleared once the
                    // action returns.
                    m_beforeScreen = shownPropertyOnFile();
                    guarded(action);
                    m_beforeScreen.reset();
                });
        return true;
    }
    auto it = m_actions.find(name);
    if (it == m_actions.end())
        return false;
    QAction* a = it->second;
    // Toolbar buttons are named "Btn...". Before they run, they pass the shown property on as the
    // selected record.
    const bool toolbar = name.startsWith("Btn");
    // Earlier triggered handlers are dropped, so attaching a name twice replaces the work instead
    // of running both.
    disconnect(a, &QAction::triggered, nullptr, nullptr);
    connect(a, &QAction::triggered, this, [this, toolbar, action = std::move(action)] {
        if (toolbar)
            m_session.SelectedRecNo = m_session.CurrentPropertyNo;
        m_beforeScreen = shownPropertyOnFile();
        guarded(action);
        m_beforeScreen.reset();
    });
    a->setEnabled(true);
    // m_messageWired lets the page and side-tab handlers turn Property Message back on only when
    // work has been attached to it.
    if (name == "mnuChangeMessage")
        m_messageWired = true;
    // applyGate runs again because setAction just enabled the action, which might be one the
    // password settings keep off.
    applyGate();
    return true;
}

// The words default to "Property" and "Tenant". They are replaced only when the settings load;
// with a PropertyWord of "Unit  ", the first tab reads "Unit Details".
void PropertyEditFrm::applyWords()
{
    std::string propertyWord = "Property";
    std::string tenantWord = "Tenant";
    guarded([&] {
        const LandlordRecord r = loadSettings(m_session.folder);
        propertyWord = trim(r.PropertyWord);
        tenantWord = trim(r.TenantWord);
    });
    m_tabs->setTabText(0, QString::fromStdString(propertyWord + " Details"));
    m_details->setWords(propertyWord, tenantWord);
}

// When the settings cannot be read, or no password is set, or the administrator password was
// given, nothing is turned off. Otherwise Manager and Configure are always turned off, and the
// Edit menu and Ledger are turned off when their protect value is -1.
void PropertyEditFrm::applyGate()
{
    LandlordRecord r;
    try {
        r = loadSettings(m_session.folder);
    } catch (const std::exception& e) {
        // The menus stay enabled; each function's own gate still refuses.
        qWarning("Property screen: menus not gated, settings unreadable: %s", e.what());
        return;
    }
    if (!m_session.PasswordOn || m_session.AdminPasswordGiven)
        return;
    if (r.ProtectEditing3 == -1)
        m_editMenu->setEnabled(false);
    if (r.ProtectLedger == -1)
        m_actions["mnuLedger"]->setEnabled(false);
    m_actions["mnuManager"]->setEnabled(false);
    m_actions["mnuConfigure"]->setEnabled(false);
}

// When the user keeps what was typed, only the words and the gate are refreshed and the screen
// stays as it is. Otherwise everything is read again from property 1.
void PropertyEditFrm::reload()
{
    guarded([&] {
        if (keepTypedOverRefill()) {
            applyWords();
            applyGate();
            return;
        }
        m_shownTab = 0;
        m_session.DescriptionCount = ensureDescriptions(m_session.folder);
        applyWords();
        applyGate();
        m_session.PropertyCount = countProperties(m_session);
        m_state.addingNew = m_session.PropertyCount == 0;
        m_session.CurrentPropertyNo = 1;
        const auto codes = propertyCodes(m_session);
        showCodes(codes, codes.empty() ? std::string() : codes.front());
        // A single record with an empty code is taken as a blank property still being added.
        if (m_session.PropertyCount == 1 && codes.front().empty())
            m_state.addingNew = true;
        // Blocked so that setting the start tab does not run tabChanged and save the tab being
        // left. A StartTab of 5 is clamped to 2, Charges.
        const QSignalBlocker block(m_tabs);
        m_tabs->setCurrentIndex(std::clamp(m_session.StartTab, 0, 2));
        m_shownTab = m_tabs->currentIndex();
        fillFirstTab();
        m_rental->fill();
        m_charges->fill();
    });
}

void PropertyEditFrm::refreshShown()
{
    guarded([&] {
        if (keepTypedOverRefill())
            return;
        // The first tab is always refilled as well, because the code list and the position live
        // there.
        fillShownTab();
        if (m_tabs->currentIndex() != 0)
            fillFirstTab();
    });
}

void PropertyEditFrm::showFirstTab()
{
    m_pages->setCurrentIndex(0);
    m_tabs->setCurrentIndex(0);
    show();
    raise();
    activateWindow();
}

// A current number of 0 or below becomes 1. With n = 1 of 3 properties, Previous is off and Next
// is on. The record read into buffer is what checkShownTab later compares the boxes with.
void PropertyEditFrm::fillFirstTab()
{
    if (m_session.CurrentPropertyNo <= 0)
        m_session.CurrentPropertyNo = 1;
    const std::int32_t n = m_session.CurrentPropertyNo;
    m_details->setBrowseEnabled(n > 1, n < m_session.PropertyCount);
    m_state.buffer = readProperty(m_session, n);
    FirstTabFields f = firstTabFields(m_state.buffer);
    // While adding, the tenant code is cleared and no tenant name is looked up.
    if (m_state.addingNew)
        f.tenantCode.clear();
    m_details->show(f, m_state.addingNew ? std::string() : tenantNameFor(m_session, f.tenantCode));
    m_details->setPosition(positionText(n, m_session.PropertyCount));
    if (!m_state.addingNew)
        setWindowTitle(kViewCaption);
}

void PropertyEditFrm::fillShownTab()
{
    switch (m_tabs->currentIndex()) {
    case 1: m_rental->fill(); break;
    case 2: m_charges->fill(); break;
    default: fillFirstTab(); break;
    }
}

// The charges tab's hidden code box shares the details model, so refilling the model moves it too;
// it is set back to the first entry.
void PropertyEditFrm::showCodes(const std::vector<std::string>& codes, const std::string& shown)
{
    m_details->setCodes(codes, shown);
    QComboBox* hidden = m_charges->propertyIdList();
    if (hidden->count() > 0)
        hidden->setCurrentIndex(0);  // where a refill leaves it
}

void PropertyEditFrm::rebuildCodes()
{
    // The code now in the code box is kept as the one shown after the list is rebuilt.
    showCodes(propertyCodes(m_session), trim(m_details->fields().code));
}

// Returns false only when the user refused a save. A declined save is remembered in m_state. The
// first tab compares the boxes with buffer and saves through saveTab(0) when the user agrees.
bool PropertyEditFrm::checkShownTab()
{
    ChangeCheckResult r;
    switch (m_tabs->currentIndex()) {
    case 1: r = m_rental->checkChanged(); break;
    case 2: r = m_charges->checkChanged(); break;
    default: {
        FirstTabFields shown = m_details->fields();
        r = checkIfFirstTabChanged(m_state.buffer, shown, m_prompter, [&] { return saveTab(0); });
        break;
    }
    }
    m_state.declinedSave = r.declined;
    return !r.refused;
}

void PropertyEditFrm::browse(int step)
{
    guarded([&] {
        // A refused save keeps the user on the property with what was typed.
        if (!editingLocked(m_session) && !checkShownTab())
            return;
        // Moving away from a new property that was not saved abandons it.
        if (m_state.addingNew)
            cancelAdding(m_session, m_state);
        // Worked example: from property 1, a step of -1 stays at 1. With no properties the upper
        // bound is still 1, so the number never drops to 0.
        m_session.CurrentPropertyNo =
            std::clamp(m_session.CurrentPropertyNo + step, 1, std::max(m_session.PropertyCount, 1));
        fillShownTab();
        if (m_tabs->currentIndex() != 0)
            fillFirstTab();
    });
}

bool PropertyEditFrm::saveTab(int tab)
{
    switch (tab) {
    case 1: return m_rental->save();
    case 2: return m_charges->save();
    default: {
        FirstTabFields f = m_details->fields();
        // The seven text fields must be storable or accepted by the user before saveFirstTab runs.
        // After a save, the name and the code list are refreshed, since the code may have changed.
        if (!storableOrAccepted(m_prompter, {f.code, f.tenantCode, f.name, f.address1, f.address2,
                                             f.address3, f.description}) ||
            !saveFirstTab(m_session, m_state, f, m_prompter))
            return false;
        m_details->setName(f.name);
        rebuildCodes();
        return true;
    }
    }
}

void PropertyEditFrm::tabChanged(int tab)
{
    guarded([&] {
        // No save is made when there are no properties or editing is locked.
        if (tab != m_shownTab && m_session.PropertyCount > 0 && !editingLocked(m_session) &&
            !saveTab(m_shownTab)) {
            // The save of the tab being left was refused: stay on it with what was typed.
            const QSignalBlocker block(m_tabs);
            m_tabs->setCurrentIndex(m_shownTab);
            return;
        }
        m_shownTab = tab;
        const bool first = tab == 0;
        m_actions["mnuSortProperties"]->setEnabled(first);
        m_actions["mnuAdd"]->setEnabled(first);
        if (tab == 1)
            m_rental->showing();
        else if (tab == 2)
            m_charges->fill();
        else if (!m_state.addingNew)
            fillFirstTab();  // while adding, the boxes keep what was typed for the new property
        // Any first-page tab switch also brings page 0 forward.
        m_pages->setCurrentIndex(0);
        emit tabSwitched();
    });
}

void PropertyEditFrm::codeChosen(const QString& code)
{
    // While adding, the code box is where the new code is typed: a code picked or typed
    // there is the new property's, even one in use (its save refuses that), and never brings
    // up the property that has it.
    if (m_state.addingNew)
        return;
    guarded([&] {
        // An unknown code leaves the current number as it was, and the refill puts that property's
        // code back in the box.
        if (auto n = findPropertyByCode(m_session, code.toStdString()))
            m_session.CurrentPropertyNo = *n;
        fillFirstTab();
    });
}

void PropertyEditFrm::save()
{
    guarded([&] {
        if (!editingAllowedOrTell(m_session, m_prompter))
            return;
        // A refused save keeps what the user typed on the screen.
        if (saveTab(0))
            fillFirstTab();
    });
}

void PropertyEditFrm::add()
{
    guarded([&] {
        // Add is ignored while a property is already being added.
        if (m_state.addingNew || !editingAllowedOrTell(m_session, m_prompter))
            return;
        addProperty(m_session, m_state);
        m_tabs->setCurrentIndex(0);
        m_details->clearForAdding();
        m_details->setPosition(positionText(m_session.CurrentPropertyNo, m_session.PropertyCount));
        setWindowTitle(kEditCaption);
    });
}

void PropertyEditFrm::cancel()
{
    guarded([&] {
        cancelAdding(m_session, m_state);
        fillFirstTab();
    });
}

void PropertyEditFrm::remove()
{
    guarded([&] {
        // On the purchaser side tab, Delete removes the purchaser, not the property.
        if (m_pages->currentIndex() == 1 && m_advanced->currentIndex() == 2) {
            m_purchaser->deletePurchaser();
            return;
        }
        // Outside that case, properties are deleted only from the details tab.
        if (m_tabs->currentIndex() != 0 || !editingAllowedOrTell(m_session, m_prompter))
            return;
        if (!deleteProperty(m_session, m_state, m_details->fields().code, m_prompter))
            return;
        m_details->clearForAdding();
        rebuildCodes();
        fillFirstTab();
    });
}

// File is turned off and the details tab switches to sorting mode until finishSort or endSort
// runs.
void PropertyEditFrm::startSort()
{
    if (!editingAllowedOrTell(m_session, m_prompter))
        return;
    m_fileMenu->setEnabled(false);
    m_details->setSorting(true);
    m_sortFrame->show();
}

void PropertyEditFrm::finishSort()
{
    guarded([&] {
        // The records are sorted only when the details tab is shown; the rest of the refresh runs
        // either way.
        if (m_tabs->currentIndex() == 0)
            sortProperties(m_session, m_sortFrame->key(),
                           [this](int done, int total) { m_sortFrame->progress(done, total); });
        // progress(0, 1) sets the sort frame's progress back to the start after the sort.
        m_sortFrame->progress(0, 1);
        // A count or current number of 0 becomes 1, so readProperty below asks for record 1.
        if (m_session.PropertyCount == 0)
            m_session.PropertyCount = 1;
        if (m_session.CurrentPropertyNo == 0)
            m_session.CurrentPropertyNo = 1;
        m_state.buffer = readProperty(m_session, m_session.CurrentPropertyNo);
        rebuildCodes();
        fillFirstTab();
        m_rental->fill();
    });
    // endSort runs even when the work above failed, so the sort frame never stays up.
    endSort();
}

void PropertyEditFrm::endSort()
{
    m_sortFrame->hide();
    m_fileMenu->setEnabled(true);
    m_details->setSorting(false);
    // With property 1 of 1, both browse buttons are off.
    m_details->setBrowseEnabled(m_session.CurrentPropertyNo != 1,
                                m_session.CurrentPropertyNo != m_session.PropertyCount);
}

void PropertyEditFrm::picture()
{
    guarded([&] {
        if (!editingAllowedOrTell(m_session, m_prompter))
            return;
        // The picture button toggles: with a picture shown, it removes the picture and stores an
        // empty path.
        if (m_details->hasPicture()) {
            m_details->clearPicture();
            storePicturePath(m_session, m_state, {});
            return;
        }
        const QString chosen =
            chooseFile(this, "Insert Picture", {}, "Graphic files (*.jpg *.jpeg *.gif *.bmp)");
        if (chosen.isEmpty()) {
            m_prompter.tell(kNoFileSelected);
            return;
        }
        // pictureToStore may ask to copy the file. When the user says No, it returns nothing and
        // the property is left as it was.
        const auto stored = pictureToStore(m_session.folder, chosen.toStdString(), m_prompter);
        if (!stored)
            return;
        const std::string& path = *stored;
        m_details->showPicture(path);
        storePicturePath(m_session, m_state, path);
        FirstTabFields f = m_details->fields();
        f.picturePath = path;
        // A true result from saveNewProperty also rebuilds the code list; the first tab is
        // refilled either way.
        if (saveNewProperty(m_session, m_state, f, m_prompter))
            rebuildCodes();
        fillFirstTab();
    });
}

void PropertyEditFrm::showAdvanced(int tab)
{
    guarded([&] {
        // Moving to Rental Details goes through tabChanged, so the tab being left is saved first.
        if (m_tabs->currentIndex() != 1)
            m_tabs->setCurrentIndex(1);
        m_pages->setCurrentIndex(1);
        // When the wanted side tab is already current, another is selected with signals blocked.
        // The setCurrentIndex below then emits currentChanged, and the tab is filled again.
        // Example: with tab 0 current, 1 is set silently, then 0 is set with its signal.
        if (m_advanced->currentIndex() == tab) {
            const QSignalBlocker block(m_advanced);
            m_advanced->setCurrentIndex(tab == 0 ? 1 : 0);
        }
        m_advanced->setCurrentIndex(tab);
    });
}

void PropertyEditFrm::tenantCodeLeft(const QString& code)
{
    guarded([&] {
        const std::string typed = trim(code.toStdString());
        m_details->setTenantName(tenantNameFor(m_session, typed));
        // An empty code only clears the tenant name. A non-empty code with no tenant emits
        // unknownTenantTyped.
        if (!typed.empty() && !tenantExists(m_session, typed))
            emit unknownTenantTyped(QString::fromStdString(typed));
    });
}

bool PropertyEditFrm::typedOnShownTab() const
{
    if (editingLocked(m_session))
        return false;  // nothing typed here could be saved
    if (m_state.addingNew && m_tabs->currentIndex() == 0) {
        auto* code = m_details->findChild<QComboBox*>("cboPropertyId");
        // While adding, a code typed into the code box counts as unsaved typing on its own.
        if (code->lineEdit()->isModified())
            return true;
    }
    return typedWorkPending(*m_tabs->currentWidget());
}

bool PropertyEditFrm::typedOnSidePage() const
{
    return m_pages->currentIndex() == 1 && !editingLocked(m_session) &&
           typedWorkPending(*m_advanced->currentWidget());
}

// After the user agrees to leave, the typing is forgotten so closing does not ask twice.
// mayLeaveTypedWork below only asks and forgets nothing.
bool PropertyEditFrm::leaveTypedWork()
{
    if (!typedOnShownTab() && !typedOnSidePage())
        return true;
    if (!userLeavesTypedWork(m_prompter))
        return false;
    // Left as the user chose: no second question on the way out.
    forgetTypedWork();
    return true;
}

bool PropertyEditFrm::mayLeaveTypedWork()
{
    return (!typedOnShownTab() && !typedOnSidePage()) || userLeavesTypedWork(m_prompter);
}

void PropertyEditFrm::dataFilesReplaced()
{
    // Typing on the screen belonged to the old files and is dropped unasked.
    forgetTypedWork();
    // The blank record of a property being added was in the files replaced: none to take
    // out of the new ones.
    m_state.addingNew = false;
}

void PropertyEditFrm::forgetTypedWork()
{
    typedWorkKept(*m_tabs->currentWidget());
    typedWorkKept(*m_advanced->currentWidget());
    m_details->findChild<QComboBox*>("cboPropertyId")->lineEdit()->setModified(false);
}

std::string PropertyEditFrm::shownPropertyOnFile() const
{
    try {
        const std::int32_t count = countProperties(m_session);
        const std::int32_t n = m_session.CurrentPropertyNo;
        // The snapshot is the count, a colon and the encoded record. With 3 properties and a
        // current number of 5, it is just "3:".
        std::string onFile = std::to_string(count) + ":";
        if (n >= 1 && n <= count)
            onFile += readProperty(m_session, n).encode();
        return onFile;
    } catch (const std::exception&) {
        return {};  // unreadable: taken as changed, so the user is asked
    }
}

bool PropertyEditFrm::keepTypedOverRefill()
{
    if (!typedOnShownTab())
        return false;
    // Another screen that left the shown property as it was: the typing stays, unasked.
    if (m_beforeScreen && !m_beforeScreen->empty() && *m_beforeScreen == shownPropertyOnFile())
        return true;
    // Returns true, keeping the screen, only when the user chose not to drop the typing.
    return !userLeavesTypedWork(m_prompter);
}

void PropertyEditFrm::closeEvent(QCloseEvent* event)
{
    // File > Exit, the close box, the closing window's Exit and another data folder all end
    // here.
    if (!leaveTypedWork()) {
        event->ignore();
        return;
    }
    // With editing unlocked, a property being added is abandoned and old comments are removed
    // before the window closes.
    guarded([&] {
        if (editingLocked(m_session))
            return;
        cancelAdding(m_session, m_state);
        removeOldComments(m_session.folder);
    });
    QMainWindow::closeEvent(event);
}

}  // namespace rw
