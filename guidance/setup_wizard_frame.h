#pragma once
// The setup wizard on the screens: the yellow "Setup Wizard" frames (SWFrame on the main
// window, SWFrameb on its Charges tab, SWFramec on the tenant screen) and the controller that
// does what the wizard's steps ask of the main window and the tenant screen.

#include "guidance/setup_wizard.h"
#include "screens/screen_context.h"

#include <QFrame>
#include <QPointer>

class QLabel;
class QPushButton;

namespace rw {

class PropertyEditFrm;

// One yellow frame: a picture, the prompt and the Next and Cancel buttons. The suffix names
// its controls ("" for SWFrame/Label7/SWNextCmd/SWCancelCmd, "b", "c").
class WizardFrame : public QFrame {
    Q_OBJECT
public:
    WizardFrame(const QString& suffix, QWidget* parent = nullptr);
    void setText(const QString& text);
    QPushButton* nextButton() const { return m_next; }
    QPushButton* cancelButton() const { return m_cancel; }

private:
    QLabel* m_text;
    QPushButton* m_next;
    QPushButton* m_cancel;
};

class SetupWizardController : public QObject, public WizardScreen {
    Q_OBJECT
public:
    SetupWizardController(PropertyEditFrm& window, ScreenContext& context);
    ~SetupWizardController() override;

    // Help > Setup Wizard.
    void start();
    const WizardState& state() const { return m_state; }

    void setMainText(const std::string& text) override;
    void setChargesText(const std::string& text) override;
    void showMainFrame(bool shown) override;
    void showChargesFrame(bool shown) override;
    void focus(WizardField field) override;
    void clear(WizardField field) override;
    void saveFirstProperty() override;
    void saveDetails() override;
    void saveCharges() override;
    void reopen() override;

protected:
    // Watches for the tenant screen opening and closing.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SetupWizard wizard();
    void tenantScreenOpened(QWidget& screen);
    void tenantNext();
    void tenantScreenClosed();

    PropertyEditFrm& m_window;
    ScreenContext& m_context;
    WizardState m_state;
    WizardFrame* m_main;
    WizardFrame* m_charges;
    QPointer<QWidget> m_tenantScreen;
    QPointer<WizardFrame> m_tenantFrame;
};

// True while the wizard runs on the main window (from its start until Cancel or its end).
bool setupWizardShown(const QWidget& window);

// Help > Setup Wizard from the main window (the controller lives as long as the window).
void startSetupWizard(ScreenContext& context);

}  // namespace rw
