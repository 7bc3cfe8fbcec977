#pragma once
// The setup wizard's rules: the steps of the main window's "Next" (the property, its
// permanent charges, the hand-over to the tenant screen), the tenant screen's own steps, the
// two Cancels, and the clearing of the old data that starts a new system. The screens carry
// the frames and do what a step asks through WizardScreen.

#include "store/dates.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace rw {

class Prompter;
struct Session;

inline constexpr const char* kWizardStartText =
    "I will now help you Setup your first property in Rentwick......";
// What step 8 puts in the payment-due box.
inline constexpr const char* kWizardPaymentDue = "1st of the Month";
inline constexpr const char* kWizardLinked =
    "You have successfully entered the important info. for the first Property and Tenant.";
// At the link step when no tenant was saved in the tenant part: nothing is linked yet.
inline constexpr const char* kWizardNoTenantYet =
    "No Tenant has been saved yet, so this Property is not linked to a Tenant. Click the "
    "\"Tenants\" button, enter the Tenant info., Click \"Save\" then Click \"Exit\".";
inline constexpr const char* kAnotherChargeQuestion =
    "is there another Permanant Charge eg:Rates,Taxes etc?";

// The controls a step puts the focus in (and clears, for the charge amounts and taxes).
enum class WizardField {
    PropertyCode,
    PropertyName,
    Address1,
    Address2,
    Address3,
    ChargeDescription1,
    ChargeAmount1,
    ChargeTax1,
    ChargeDescription2,
    ChargeAmount2,
    ChargeTax2,
    ChargeDescription3,
    ChargeAmount3,
    ChargeTax3,
};

// What the main window does for the wizard.
class WizardScreen {
public:
    virtual ~WizardScreen() = default;
    virtual void setMainText(const std::string& text) = 0;     // Label7 of SWFrame
    virtual void setChargesText(const std::string& text) = 0;  // Label7b of SWFrameb
    virtual void showMainFrame(bool shown) = 0;                // SWFrame
    virtual void showChargesFrame(bool shown) = 0;             // SWFrameb
    virtual void focus(WizardField field) = 0;
    virtual void clear(WizardField field) = 0;
    // Step 8: "1st of the Month" as payment due, then the details and the Rental Details
    // saved. The tenant code stays blank: the tenant is entered later and linked then.
    virtual void saveFirstProperty() = 0;
    virtual void saveDetails() = 0;
    virtual void saveCharges() = 0;
    // Reads the register afresh (after the data was cleared).
    virtual void reopen() = 0;
};

// The run's wizard state: the main window's step counter and the two flags.
struct WizardState {
    std::int16_t step = 0;
    bool active = false;             // the charge part is done; resume when back on the main window
    bool tenantWizard = false;       // the tenant screen runs its part when it opens
    bool running = false;            // the frames are shown
    int tenantStep = 0;              // the tenant screen's own counter
    std::int32_t propertyNo = 0;     // the property the wizard saved at step 8
    std::int32_t tenantsBefore = 0;  // the tenant records on file when the tenant part began
};

// The files a new system starts without (names as kept in the data folder).
const std::vector<std::string>& wizardClearedFiles();

struct ClearReport {
    std::filesystem::path backupCopy;  // the dated folder holding the copies
    std::vector<std::string> failed;   // files that could not be copied or cleared, with why
};

// Copies every data file that exists into a new dated folder inside `backupFolder`
// ("Before Setup Wizard YYYY-MM-DD", a number added when taken), then leaves each listed
// file empty. Nothing is cleared when the copy fails.
ClearReport clearForNewSystem(const std::filesystem::path& dataFolder,
                              const std::filesystem::path& backupFolder, Date today);

class SetupWizard {
public:
    SetupWizard(Session& session, Prompter& prompter, WizardState& state, Date today)
        : m_session(session), m_prompter(prompter), m_state(state), m_today(today)
    {
    }

    // Help > Setup Wizard: the first frame at step 1. A Level 2 user is refused at once
    // (the wizard clears the whole data set), and nothing is shown.
    void start(WizardScreen& screen);
    // "Next" on SWFrame or SWFrameb: raise the step and do it.
    void next(WizardScreen& screen);
    // Either main-window "Cancel".
    void cancel(WizardScreen& screen);
    // Back on the main window while the charge part is done: resume at the hand-over, where
    // the property is linked to the tenant the tenant part saved.
    void resume(WizardScreen& screen);
    // The tenant screen begins its part (its step 1, before the new tenant is started).
    void tenantPartStarted();

private:
    bool clearData(WizardScreen& screen);
    bool anotherCharge();
    void handOver(WizardScreen& screen, const char* text);
    bool linkTenant(WizardScreen& screen);

    Session& m_session;
    Prompter& m_prompter;
    WizardState& m_state;
    Date m_today;
};

// The tenant screen's part: the texts of its steps 1 to 7 (empty past them).
std::string tenantWizardText(int step);

}  // namespace rw
