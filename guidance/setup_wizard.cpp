/*
 * Drives the setup wizard as a numbered step machine held in a shared WizardState. Each call to
 * next raises the step and carries out that step's action on a WizardScreen. The first pass
 * collects a property and up to three permanent charges, then hands over to the tenant screen.
 * Once the tenant screen closes, resume jumps back to the link step. Before any new data is
 * entered, clearForNewSystem copies the whole data set into a dated backup folder and then empties
 * each listed file. SetupWizard keeps no state of its own beyond references to the session,
 * prompter and state it was given.
 */
#include "guidance/setup_wizard.h"

#include "backup/backup.h"
#include "platform/prompter.h"
#include "settings/passwords.h"
#include "store/atomic_file.h"
#include "store/data_files.h"
#include "store/file_names.h"
#include "store/record_file.h"
#include "store/records.h"
#include "store/register_index.h"
#include "store/session.h"
#include "store/text.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

namespace rw {

namespace fs = std::filesystem;

namespace {

constexpr const char* kHandOverText =
    "Click \"Update and Save\" then Click the \"Tenants\" button to enter Tenant info.";

// Lists each cleared file on its own indented line, for the confirmation question in clearData.
std::string listOfFiles()
{
    std::string out;
    for (const std::string& name : wizardClearedFiles())
        out += "  " + name + "\n";
    return out;
}

}  // namespace

const std::vector<std::string>& wizardClearedFiles()
{
    // Built once on first call; this same list drives both the confirmation text and the files
    // actually emptied, so the two cannot disagree.
    static const std::vector<std::string> names = {
        files::kChargesDesc, files::kComments,   files::kDescriptions, files::kExpCodes,
        files::kExpenses,    files::kGlobal,     files::kHistory,      files::kHistoryOld,
        files::kPayToCodes,  files::kPurchasers, files::kReminder,     files::kTenant,
        files::kProperty,    files::kImportLog,
    };
    return names;
}

ClearReport clearForNewSystem(const fs::path& dataFolder, const fs::path& backupFolder, Date today)
{
    ClearReport report;
    const fs::path copy = datedSafetyFolder(backupFolder, "Before Setup Wizard", today);
    // Copying comes first. The returned list holds one entry per file that could not be copied.
    report.failed = copyDataFilesTo(dataFolder, copy);
    std::error_code ec;
    // The backup folder is reported whenever it exists, even after a partial copy, so the failure
    // message can point the user to whatever was saved.
    if (fs::is_directory(copy, ec))
        report.backupCopy = copy;
    // Any copy failure stops the run here, before anything is emptied: without a full copy no data
    // is destroyed.
    if (!report.failed.empty())
        return report;
    for (const std::string& name : wizardClearedFiles()) {
        try {
            // Each file is replaced by an empty one. A failure is recorded and the loop moves on,
            // so one bad file still lets the rest be cleared and every problem gets listed.
            replaceFileAtomically(resolveFile(dataFolder, name), "");
        } catch (const std::exception& e) {
            report.failed.push_back(name + ": " + e.what());
        }
    }
    return report;
}

void SetupWizard::start(WizardScreen& screen)
{
    // Refused before anything is shown: the wizard's second step clears the whole data set.
    if (!wholeDataAllowedOrTell(m_session, m_prompter))
        return;
    // A fresh state discards any leftovers from an earlier run (link target, tenant counter,
    // flags). Because next raises the step before acting, the first "Next" lands on step 2.
    m_state = WizardState{};
    m_state.running = true;
    m_state.step = 1;
    screen.reopen();
    screen.showChargesFrame(false);
    screen.showMainFrame(true);
    screen.setMainText(kWizardStartText);
}

void SetupWizard::cancel(WizardScreen& screen)
{
    screen.showMainFrame(false);
    screen.showChargesFrame(false);
    m_state.active = false;
    m_state.tenantWizard = false;
    m_state.running = false;
}

void SetupWizard::resume(WizardScreen& screen)
{
    // Only a run whose charge part is done resumes. A cancelled or finished run, with active
    // cleared, ignores a later closing of the tenant screen.
    if (!m_state.active)
        return;
    // Set one below the link step, because next raises the step before acting: resuming always
    // performs step 23.
    m_state.step = 22;
    next(screen);
}

bool SetupWizard::anotherCharge()
{
    // No is the default answer, so pressing Enter by accident ends the charge entry instead of
    // starting another charge.
    return m_prompter.ask(kAnotherChargeQuestion, Buttons::YesNo, Icon::Critical, kProgramTitle,
                          Answer::No) == Answer::Yes;
}

void SetupWizard::handOver(WizardScreen& screen, const char* text)
{
    screen.setChargesText(text);
    // Parks the counter at 22, so the next "Next" (or a resume) performs step 23, the link.
    // Setting active and tenantWizard arms the resume on return and the tenant screen's own part.
    m_state.step = 22;
    m_state.active = true;
    screen.saveCharges();
    m_state.tenantWizard = true;
}

void SetupWizard::tenantPartStarted()
{
    // The tenant the tenant part enters is the first one saved after this.
    m_state.tenantsBefore = TypedFile<TenantRecord>(m_session.folder, files::kTenant).count();
}

bool SetupWizard::linkTenant(WizardScreen& screen)
{
    const auto tenants = TypedFile<TenantRecord>(m_session.folder, files::kTenant).readAll();
    std::string code;
    // Scanning starts at the count recorded when the tenant part began, so only a tenant saved
    // after that can be linked. The first non-blank code wins. For example, with 3 tenants on file
    // beforehand, the new tenant sits at index 3 and the scan starts there. A negative count is
    // clamped to 0.
    for (std::size_t i = static_cast<std::size_t>(std::max(m_state.tenantsBefore, 0));
         i < tenants.size() && code.empty(); ++i)
        code = trim(tenants[i].TenantCode);
    if (code.empty())
        return false;
    const TypedFile<PropertyRecord> properties(m_session.folder, files::kProperty);
    auto property = properties.read(m_state.propertyNo);
    // A property that cannot be read, or one whose code is blank, is left unlinked and the step
    // reports failure.
    if (!property || trim(property->PropertyCode).empty())
        return false;
    property->TenantCode = code;
    writeProperty(m_session, m_state.propertyNo, *property);
    // Makes the linked property the current one, so the reopened register shows it.
    m_session.CurrentPropertyNo = m_state.propertyNo;
    screen.reopen();
    return true;
}

bool SetupWizard::clearData(WizardScreen& screen)
{
    // Clearing the whole data set is for the Level 1 user only.
    if (!wholeDataAllowedOrTell(m_session, m_prompter))
        return false;
    const std::string question =
        "Starting a new system clears ALL of the data now recorded: the properties, the "
        "tenants, the ledger, the expenses and their codes, the reminders, the comments, the "
        "charge descriptions, the billing message and the purchasers. These files will be "
        "emptied:\n\n" +
        listOfFiles() +
        "\nA copy of all the data is kept first in a dated folder inside the backup folder. The "
        "settings are kept.\n\nClear all of this data now?";
    if (m_prompter.ask(question, Buttons::YesNo, Icon::Warning, kProgramTitle, Answer::No) !=
        Answer::Yes)
        return false;
    // The backup goes into the stored backup folder of the data folder, under today's date taken
    // when the wizard was built.
    const ClearReport report = clearForNewSystem(
        m_session.folder, fs::path(storedBackupFolder(m_session.folder)), m_today);
    if (!report.failed.empty()) {
        std::string text = "The data could not be cleared:\n";
        for (const std::string& line : report.failed)
            text += "  " + line + "\n";
        // An empty backup path means the copy never produced a folder. Since clearing only happens
        // after a full copy, that case also means nothing was emptied.
        text += report.backupCopy.empty()
                    ? "\nNothing was changed."
                    : "\nThe copy made is in \"" + report.backupCopy.string() + "\".";
        m_prompter.tell(text, Icon::Critical);
        return false;
    }
    screen.reopen();
    return true;
}

void SetupWizard::next(WizardScreen& screen)
{
    // Does nothing once the run is cancelled or finished at step 26, so a stray click on a hidden
    // frame changes nothing.
    if (!m_state.running)
        return;
    ++m_state.step;
    switch (m_state.step) {
    case 2:
        screen.setMainText("In order to setup a New System, I will Clear the Properties "
                           "currently recorded.");
        break;
    case 3:
        if (!clearData(screen)) {
            // A refused or failed clear puts the counter back to 2, so the next "Next" asks again
            // instead of moving on to property entry over the old data.
            m_state.step = 2;
            return;
        }
        screen.showMainFrame(true);
        screen.focus(WizardField::PropertyCode);
        screen.setMainText("Enter a unique \"Property Code\" to represent this Property. [eg: "
                           "property1 or unit3 etc.]");
        break;
    case 4:
        screen.focus(WizardField::PropertyName);
        screen.setMainText("Enter a \"Property Name\" to represent this Property. eg: "
                           "\"Cnr.Shop or Unit3 etc.\"");
        break;
    case 5:
        screen.focus(WizardField::Address1);
        screen.setMainText("Enter an \"Address1\" for this Property. eg: Ajax Appartments");
        break;
    case 6:
        screen.focus(WizardField::Address2);
        screen.setMainText(
            "Enter an \"Address2\" for this Property. eg: 21 Johns Road. (may be left blank)");
        break;
    case 7:
        screen.focus(WizardField::Address3);
        screen.setMainText("Enter the \"Suburb\" and \"Zip Code\" for this Property. eg: "
                           "Thistown... 30011");
        break;
    case 8:
        screen.saveFirstProperty();
        // Relies on saving the first property to set the session's current property number. That
        // number is what the link step later updates.
        m_state.propertyNo = m_session.CurrentPropertyNo;
        screen.showChargesFrame(true);
        screen.setMainText("Click \"Save\". You must now enter the Rental and other charges for "
                           "this property. Click the \"Charges\" tab to show the Charges screen, "
                           "then click \"Next\"");
        break;
    case 9:
        // The charges frame leads until the hand-over; one instruction at a time.
        screen.showMainFrame(false);
        screen.setChargesText(
            "Enter a description for \"Permanant Charge\", eg: Rent. Then click \"Next\"");
        screen.focus(WizardField::ChargeDescription1);
        break;
    case 10:
        screen.clear(WizardField::ChargeAmount1);
        screen.focus(WizardField::ChargeAmount1);
        screen.setChargesText("Enter the Charge amount. Then click \"Next\"");
        break;
    case 11:
        screen.clear(WizardField::ChargeTax1);
        screen.focus(WizardField::ChargeTax1);
        screen.setChargesText("Enter the Tax % if applicable. Then click \"Next\"");
        break;
    case 12:
        screen.saveCharges();
        // Each charge is saved before the question, so the charge just entered is kept whatever
        // the answer. A No hands over to the tenant screen.
        if (!anotherCharge()) {
            handOver(screen, kHandOverText);
        } else {
            screen.focus(WizardField::ChargeDescription2);
            screen.setChargesText("Enter a description for the next \"Permanant Charge\", eg: "
                                  "Rates, Taxes etc. Then click \"Next\".");
        }
        break;
    case 13:
        screen.clear(WizardField::ChargeAmount2);
        screen.focus(WizardField::ChargeAmount2);
        screen.setChargesText("Enter the Charge amount. Then click \"Next\".");
        break;
    case 14:
        screen.clear(WizardField::ChargeTax2);
        screen.focus(WizardField::ChargeTax2);
        screen.setChargesText("Enter the Tax % if applicable. Then click \"Next\".");
        break;
    case 15:
        screen.saveCharges();
        if (!anotherCharge()) {
            // The same hand-over as after the first charge, with this step's own wording.
            handOver(screen, "Click \"Update and Save\" then Click \"Tenants\" button to enter "
                             "Tenant info.");
        } else {
            screen.clear(WizardField::ChargeDescription3);
            screen.focus(WizardField::ChargeDescription3);
            screen.setChargesText("Enter a description for the next \"Permanant Charge\", eg: "
                                  "Rubbish Surcharge etc. Then click \"Next\".");
        }
        break;
    case 16:
        screen.clear(WizardField::ChargeAmount3);
        screen.focus(WizardField::ChargeAmount3);
        screen.setChargesText("Enter the Charge amount. Then click \"Next\".");
        break;
    case 17:
        screen.clear(WizardField::ChargeTax3);
        screen.focus(WizardField::ChargeTax3);
        screen.setChargesText("Enter the Tax % if applicable. Then click \"Next\".");
        // Jumps past the unused steps 18 to 21, so the next "Next" performs 22, the hand-over. The
        // third charge is the last one the wizard offers.
        m_state.step = 21;
        screen.saveCharges();
        break;
    // Reached from step 17's jump, from a "Next" after a hand-over, or from a failed link (which
    // parks the counter at 22).
    case 22: handOver(screen, kHandOverText); break;
    case 23:
        screen.showMainFrame(true);
        if (!linkTenant(screen)) {
            // Nothing to link yet: the tenant part runs again when the tenant screen opens.
            screen.setMainText(kWizardNoTenantYet);
            // Back at 22 with the tenant part re-armed, so another "Next" retries the link, and
            // opening the tenant screen runs its steps again.
            m_state.step = 22;
            m_state.tenantWizard = true;
            break;
        }
        screen.setMainText(kWizardLinked);
        screen.showChargesFrame(false);
        break;
    case 24:
        screen.saveDetails();
        screen.setMainText("if there is an Outstanding amount for this Property, it should be "
                           "entered in the \"One Time Charge\" on the \"Charges\" tab.");
        screen.showChargesFrame(false);
        break;
    case 25:
        screen.setMainText("You can now proceed to enter the rest of your properties and "
                           "Tenants. Click \"Next\" then the \"+\" button.");
        break;
    case 26:
        // The last step clears all three flags and hides both frames. After this, next returns at
        // once until start is called again.
        m_state.active = false;
        m_state.tenantWizard = false;
        m_state.running = false;
        screen.showMainFrame(false);
        screen.showChargesFrame(false);
        break;
    default: break;  // steps 18 to 21 and past 26 do nothing
    }
}

std::string tenantWizardText(int step)
{
    // Step 7 is the last text. Any other step gives an empty string, which the tenant screen
    // treats as the end of its part.
    switch (step) {
    case 1:
        return "Tenant Info will now be entered. Input a \"Tenant Code\" to represent this "
               "Tenant, (eg: smith or ajax etc.)";
    case 2:
        return "Input the \"Tenant Name\" to represent this Tenant, (eg: Mr.J.Smith or Ajax "
               "Fasteners etc.)";
    case 3: return "Input the \"Mailing Address1\" for this Tenant, (eg: 65 Watson Parade etc.)";
    case 4:
        return "Input the \"Mailing Address2\" for this Tenant, (may be left blank if not "
               "reqd.)";
    case 5: return "Input the \"Suburb\" for this Tenant.";
    case 6: return "Input the \"PostCode\" (Zip) for this Tenant.";
    case 7:
        return "One more thing to do. Click \"Save\" then Click \"Exit\". The Property will then "
               "be linked to this Tenant.";
    default: return {};
    }
}

}  // namespace rw
