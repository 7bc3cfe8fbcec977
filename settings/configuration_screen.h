#pragma once
// "Configuration": edits the settings record through one buffer, read when the screen
// opens and written when it is left with Exit. A thin window over its four tabs and the
// letterhead panel; the rules live in settings/configuration.h.

#include "settings/configuration.h"
#include "store/records.h"

#include <QDialog>
#include <QFont>
#include <QPointer>

#include <functional>
#include <optional>

class QAction;
class QTabWidget;

namespace rw {

class Clock;
class ConfigAccessTab;
class ConfigBackupTab;
class ConfigCompanyTab;
class ConfigGeneralTab;
class FontLineEdit;
class ManagerInfoPanel;
class Prompter;
struct Session;

class ConfigurationScreen : public QDialog {
    Q_OBJECT
public:
    // Shows a font chooser preset with `start`; nothing when the user cancels.
    using FontChooser = std::function<std::optional<QFont>(QWidget* parent, const QFont& start)>;

    ConfigurationScreen(Session& session, Prompter& prompter, const Clock& clock,
                        QWidget* parent = nullptr);

    // The system font chooser is used unless another is set.
    void setFontChooser(FontChooser chooser) { m_fontChooser = std::move(chooser); }

    // Escape does what Exit does (the screen has no close box).
    void reject() override;
    void done(int result) override;

signals:
    // Exit after switching password protection on: the program is to end.
    void endProgramRequested();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildFirstRunNote();
    void open() override;
    ConfigurationForm collect() const;
    void apply();
    void leave();
    // Exit with settings changed but not applied asks first; true when the screen may go.
    bool mayLeave() const;
    void passwordClicked(bool ticked);
    void changePasswords();
    void openManagerPanel();
    void closeManagerPanel();
    void focusMoved(QWidget* now);
    void tabChanged(int index);
    void chooseFont();
    void showChangePasswords();
    template <class Step>
    bool guarded(Step&& step);

    Session& m_session;
    Prompter& m_prompter;
    LandlordRecord m_buffer;
    // What the controls held when the screen opened or last applied (or took at once a
    // choice that needs no Apply): Exit asks before dropping anything else.
    ConfigurationForm m_kept;
    // Nothing is written over a settings record that could not be read.
    bool m_bufferRead = false;

    QAction* m_fontAction;
    QTabWidget* m_tabs;
    ConfigGeneralTab* m_general;
    ConfigBackupTab* m_backup;
    ConfigCompanyTab* m_company;
    ConfigAccessTab* m_access;
    ManagerInfoPanel* m_panel;
    QWidget* m_note = nullptr;
    QPointer<FontLineEdit> m_fontTarget;
    FontChooser m_fontChooser;
};

}  // namespace rw
