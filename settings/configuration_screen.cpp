/*
 * Runs the configuration dialog: four tabs plus a hidden letterhead panel, all over one settings
 * buffer. open reads the buffer, fills every tab from formFromSettings and snapshots the controls
 * in m_kept. Apply collects the form, checks the typed text and hands it to applyConfiguration.
 * Exit and Escape both go through leave, which asks before dropping unapplied changes and writes
 * the buffer through exitConfiguration. The password tick and the Font menu change the buffer at
 * once and update m_kept to match, and reads and writes of the record run inside guarded, which
 * shows any exception as an error.
 */
#include "settings/configuration_screen.h"

#include "platform/clock.h"
#include "platform/prompter.h"
#include "platform/qt_placement.h"
#include "screens/keys.h"
#include "screens/typed_text.h"
#include "screens/window_fit.h"
#include "settings/config_access_tab.h"
#include "settings/config_backup_tab.h"
#include "settings/config_company_tab.h"
#include "settings/config_general_tab.h"
#include "settings/configuration.h"
#include "settings/font_line_edit.h"
#include "settings/manager_info_panel.h"
#include "settings/password_dialogs.h"
#include "settings/passwords.h"
#include "store/session.h"
#include "store/settings.h"
#include "store/store_error.h"

#include <QAction>
#include <QApplication>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <exception>

namespace rw {

namespace {

// Indices follow the order the tabs are added in the constructor.
enum Tab { GeneralTab = 0, BackupTab = 1, CompanyTab = 2, AccessTab = 3 };

std::optional<QFont> systemFontChooser(QWidget* parent, const QFont& start)
{
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, start, parent, "Font");
    // A cancelled dialog gives no font, so chooseFont leaves the box as it is.
    if (!ok)
        return std::nullopt;
    return chosen;
}

QPushButton* button(const QString& caption, const QString& name, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // Enter in a text box must not apply or leave.
    b->setAutoDefault(false);
    b->setMinimumWidth(90);
    return b;
}

}  // namespace

ConfigurationScreen::ConfigurationScreen(Session& session, Prompter& prompter,
                                         const Clock& /*clock*/, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_session(session),
      m_prompter(prompter),
      m_fontChooser(systemFontChooser)
{
    setObjectName("ConfigurationScreen");
    setWindowTitle("Configuration");
    setModal(true);

    auto* menuBar = new QMenuBar(this);
    m_fontAction = menuBar->addAction("&Font");
    m_fontAction->setObjectName("mnuFont");

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName("SSTab1");
    m_general = new ConfigGeneralTab(m_tabs);
    m_backup = new ConfigBackupTab(prompter, m_tabs);
    m_company = new ConfigCompanyTab(prompter, m_tabs);
    m_access = new ConfigAccessTab(m_tabs);
    m_tabs->addTab(m_general, "General");
    m_tabs->addTab(m_backup, "Backing up");
    m_tabs->addTab(m_company, "  Company Details");
    m_tabs->addTab(m_access, "Access");

    m_panel = new ManagerInfoPanel(this);
    m_panel->hide();

    auto* apply = button("&Apply", "CmdApply", this);
    auto* exit = button("E&xit", "cmdExit", this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(apply);
    buttons->addWidget(exit);

    // The tabs scroll where the screen is too small for them; Apply and Exit stay in sight.
    auto* body = new QWidget(this);
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->addWidget(m_tabs, 1);
    bodyLayout->addWidget(m_panel, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->addWidget(scrollingPart(body, this, "configurationScroll"), 1);
    layout->addLayout(buttons);
    fitToContents(*this, QSize(600, 0));

    connect(m_fontAction, &QAction::triggered, this, &ConfigurationScreen::chooseFont);
    connect(m_tabs, &QTabWidget::currentChanged, this, &ConfigurationScreen::tabChanged);
    // Focus is tracked application-wide so the Font menu can follow which text box is being
    // edited; focusMoved drops widgets outside this dialog.
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { focusMoved(now); });
    connect(m_general, &ConfigGeneralTab::passwordClicked, this,
            &ConfigurationScreen::passwordClicked);
    connect(m_general, &ConfigGeneralTab::changePasswordsRequested, this,
            &ConfigurationScreen::changePasswords);
    connect(m_company, &ConfigCompanyTab::managerRequested, this,
            &ConfigurationScreen::openManagerPanel);
    connect(m_panel, &ManagerInfoPanel::exitPressed, this, &ConfigurationScreen::closeManagerPanel);
    connect(apply, &QPushButton::clicked, this, &ConfigurationScreen::apply);
    connect(exit, &QPushButton::clicked, this, &ConfigurationScreen::leave);

    open();
}

template <class Step>
bool ConfigurationScreen::guarded(Step&& step)
{
    try {
        step();
        return true;
    } catch (const StoreError& e) {
        // Both branches only show the message and fall through to false, telling the caller the
        // step did not finish.
        m_prompter.tell(e.what(), Icon::Critical);
    } catch (const std::exception& e) {
        m_prompter.tell(e.what(), Icon::Critical);
    }
    return false;
}

void ConfigurationScreen::open()
{
    // The Font menu starts disabled and is enabled only when focus enters a font box.
    m_fontAction->setEnabled(false);
    // If the record cannot be read, m_bufferRead stays false and the controls fill from the buffer
    // as it stood; Apply, password changes and Exit then write nothing.
    m_bufferRead = guarded([this] { m_buffer = loadSettings(m_session.folder); });
    const ConfigurationForm form = formFromSettings(m_buffer);
    m_panel->fill(form);
    m_general->fill(form);
    m_backup->fill(form);
    m_company->fill(form, QString::fromStdString(m_session.folder.string()));
    m_access->fill(form);
    showChangePasswords();

    // A Level 2 user loses the password switch and the Access tab, and General is made current.
    if (m_session.Level2PasswordGiven) {
        m_general->hidePasswordSwitch();
        m_tabs->setTabVisible(AccessTab, false);
        m_tabs->setCurrentIndex(GeneralTab);
    }
    if (m_session.FirstRunMessage)
        buildFirstRunNote();
    // The snapshot is taken last, after every tab is filled, so an untouched screen compares equal
    // on Exit.
    m_kept = collect();
}

void ConfigurationScreen::buildFirstRunNote()
{
    m_note = new QWidget(this, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    m_note->setObjectName("FirstRunNote");
    m_note->setWindowTitle(kProgramTitle);
    auto* layout = new QVBoxLayout(m_note);
    int n = 0;
    for (const char* text : {kFirstRunNote1, kFirstRunNote2, kFirstRunNote3}) {
        auto* label = new QLabel(text, m_note);
        // The pre-increment names the labels lblNote1 to lblNote3.
        label->setObjectName(QStringLiteral("lblNote%1").arg(++n));
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    // Narrow enough to stand beside the window at 150 %, and as tall as its wrapped text.
    constexpr int noteWidth = 220;
    m_note->setFixedWidth(noteWidth);
    // The height is the layout's wrapped height at the fixed width, so all three notes show in
    // full.
    m_note->setMinimumHeight(layout->totalHeightForWidth(noteWidth));
}

void ConfigurationScreen::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The note is placed and shown once, the first time the dialog is shown; later show events
    // leave it alone.
    if (m_note && !m_note->isVisible()) {
        placeBeside(*m_note, *this);
        m_note->show();
    }
}

void ConfigurationScreen::reject() { leave(); }

void ConfigurationScreen::done(int result)
{
    // The note is a separate tool window, so it is closed along with the dialog.
    if (m_note)
        m_note->close();
    QDialog::done(result);
}

ConfigurationForm ConfigurationScreen::collect() const
{
    // Each part writes its own fields into the form; any field none of them writes keeps
    // ConfigurationForm's default.
    ConfigurationForm form;
    m_panel->collect(form);
    m_general->collect(form);
    m_backup->collect(form);
    m_company->collect(form);
    m_access->collect(form);
    return form;
}

void ConfigurationScreen::apply()
{
    if (!m_bufferRead)
        return;
    const ConfigurationForm form = collect();
    // The five heading lines and seven other free-text fields are checked together; if
    // storableOrAccepted gives false, nothing is applied.
    std::vector<std::string> typed(form.headingLine.begin(), form.headingLine.end());
    typed.insert(typed.end(), {form.businessCode, form.billTitle, form.periodHeading,
                               form.moneySymbol, form.taxName, form.logoFolder, form.logoFile});
    if (!storableOrAccepted(m_prompter, typed))
        return;
    // Starting from a stop value means an exception inside applyConfiguration leaves m_kept
    // unchanged, so Exit still asks.
    ApplyResult result = ApplyResult::StoppedChargedBy;
    guarded([&] { result = applyConfiguration(m_buffer, form, m_session, m_prompter); });
    // An Apply that stopped took only part of the form: the rest is still to be applied.
    if (result == ApplyResult::Applied) {
        m_kept = form;
        typedWorkKept(*this);
    }
}

bool ConfigurationScreen::mayLeave() const
{
    // There is no prompt only when nothing typed is pending and the controls still equal the
    // snapshot; otherwise the user decides.
    if (!typedWorkPending(*this) && collect() == m_kept)
        return true;
    return userLeavesTypedWork(m_prompter);
}

void ConfigurationScreen::leave()
{
    if (!mayLeave())
        return;
    ExitResult result = ExitResult::Closed;
    // With an unread record the dialog closes without writing anything.
    if (m_bufferRead)
        guarded([&] { result = exitConfiguration(m_buffer, m_session, m_prompter); });
    // The signal goes out before accept, while the dialog is still open.
    if (result == ExitResult::EndProgram)
        emit endProgramRequested();
    accept();
}

void ConfigurationScreen::showChangePasswords()
{
    // The change-passwords button shows only when protection is ticked and the user did not enter
    // with the Level 2 password.
    m_general->showChangePasswords(m_general->passwordTicked() && !m_session.Level2PasswordGiven);
}

void ConfigurationScreen::passwordClicked(bool ticked)
{
    setPasswordTick(m_buffer, m_session, ticked);
    m_kept.passwordOn = ticked;  // the record follows the tick without Apply
    showChangePasswords();
}

void ConfigurationScreen::changePasswords()
{
    if (!m_bufferRead)
        return;
    guarded([this] {
        // The buffer is saved first so the password dialog starts from the record as this screen
        // holds it.
        saveSettings(m_session.folder, m_buffer);
        PasswordsDialog passwords(m_session, m_prompter, this);
        passwords.exec();
        // The password screen wrote the record: carry its passwords on in the buffer.
        m_buffer = loadSettings(m_session.folder);
    });
    showChangePasswords();
    // Access is made current even when the save, the dialog or the reload failed.
    m_tabs->setCurrentIndex(AccessTab);
}

void ConfigurationScreen::openManagerPanel()
{
    guarded([this] {
        // Manager protection is checked before anything is shown; a refusal leaves the tabs in
        // place.
        if (!allowedOrTell(m_session, m_prompter, Protect::Manager))
            return;
        // The headings are refilled from a fresh read of the record rather than from the buffer;
        // the hidden business code box keeps its text.
        m_panel->fillHeadings(formFromSettings(loadSettings(m_session.folder)));
        m_tabs->hide();
        m_panel->show();
        m_panel->headingBoxes().front()->setFocus();
    });
}

// The panel hides itself before emitting exitPressed, so only the tabs need showing again.
void ConfigurationScreen::closeManagerPanel() { m_tabs->show(); }

void ConfigurationScreen::focusMoved(QWidget* now)
{
    // Focus landing in another window is ignored, so the target box survives while the font
    // chooser is open.
    if (!now || !isAncestorOf(now))
        return;
    auto* box = qobject_cast<FontLineEdit*>(now);
    m_fontAction->setEnabled(box != nullptr);
    // Moving to a control that is not a font box disables the menu but keeps the last target.
    if (box)
        m_fontTarget = box;
}

void ConfigurationScreen::tabChanged(int index)
{
    // Leaving General disables the menu; returning does not enable it until a font box takes
    // focus.
    if (index != GeneralTab)
        m_fontAction->setEnabled(false);
}

void ConfigurationScreen::chooseFont()
{
    if (!m_fontTarget)
        return;
    if (const auto chosen = m_fontChooser(this, m_fontTarget->font())) {
        m_fontTarget->takeFont(*chosen);
        const auto& boxes = m_panel->headingBoxes();
        // Only the five heading boxes are written to the buffer at once; the bill title box, also
        // a font box, keeps its new font in the control until Apply collects it.
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i] != m_fontTarget)
                continue;
            setHeadingFont(m_buffer, i, m_fontTarget->text().toStdString(), m_fontTarget->choice());
            // The heading line and its font are kept without Apply.
            m_kept.headingLine[i] = m_fontTarget->text().toStdString();
            m_kept.headingFont[i] = m_fontTarget->choice();
            // The box is marked unmodified to match the snapshot just updated.
            m_fontTarget->setModified(false);
        }
    }
}

}  // namespace rw
