// The setup wizard's steps on a recording screen: the texts at the branch points, the
// hand-over and its resume, Cancel, and the clearing of the old data (with its copy, its
// refusals and its failure).

#include <gtest/gtest.h>

#include "backup/backup.h"
#include "guidance/setup_wizard.h"
#include "platform/scripted_prompter.h"
#include "settings/passwords.h"
#include "store/data_files.h"
#include "store/record_file.h"
#include "store/records.h"
#include "store/session.h"
#include "store/text.h"
#include "temp_folder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace rw {
namespace {

namespace fs = std::filesystem;

class RecordingScreen : public WizardScreen {
public:
    std::string mainText;
    std::string chargesText;
    bool mainShown = false;
    bool chargesShown = false;
    std::vector<WizardField> focused;
    std::vector<WizardField> cleared;
    int chargeSaves = 0;
    int firstPropertySaves = 0;
    int detailSaves = 0;
    int reopens = 0;

    void setMainText(const std::string& text) override { mainText = text; }
    void setChargesText(const std::string& text) override { chargesText = text; }
    void showMainFrame(bool shown) override { mainShown = shown; }
    void showChargesFrame(bool shown) override { chargesShown = shown; }
    void focus(WizardField field) override { focused.push_back(field); }
    void clear(WizardField field) override { cleared.push_back(field); }
    void saveFirstProperty() override { ++firstPropertySaves; }
    void saveDetails() override { ++detailSaves; }
    void saveCharges() override { ++chargeSaves; }
    void reopen() override { ++reopens; }
};

constexpr Date kToday{2027, 5, 13};
const std::string kHandOver =
    "Click \"Update and Save\" then Click the \"Tenants\" button to enter Tenant info.";

void fillDataFolder(const test::TempFolder& folder);

struct WizardRun {
    test::TempFolder folder;
    Session session;
    ScriptedPrompter prompter;
    WizardState state;
    RecordingScreen screen;
    SetupWizard wizard{session, prompter, state, kToday};

    WizardRun()
    {
        session.folder = folder.path();
        session.CurrentPropertyNo = 1;
    }
    // What the screens write: the wizard's property (step 8) and the tenant of the tenant part.
    void saveProperty(const char* code) const
    {
        PropertyRecord p = PropertyRecord::blank();
        p.PropertyCode = code;
        p.PropertyName = "Shop";
        TypedFile<PropertyRecord>(session.folder, files::kProperty).write(1, p);
    }
    void saveTenant(const char* code) const
    {
        TenantRecord t;
        t.TenantCode = code;
        TypedFile<TenantRecord>(session.folder, files::kTenant).append(t);
    }
    std::string linkedTenant() const
    {
        const auto p = TypedFile<PropertyRecord>(session.folder, files::kProperty).read(1);
        EXPECT_TRUE(p.has_value()) << "the wizard's property is not on file";
        return p ? trim(p->TenantCode) : std::string("(no property)");
    }
    void nextTimes(int n)
    {
        for (int i = 0; i < n; ++i)
            wizard.next(screen);
    }
    // From the start through the clearing (answered Yes) to step 11, the first tax.
    void throughFirstCharge()
    {
        wizard.start(screen);
        prompter.script(Answer::Yes);
        nextTimes(10);
        ASSERT_EQ(state.step, 11);
    }
};

TEST(SetupWizard, NoAtTheFirstChargeQuestionHandsOverAndNextShowsTheLinkTexts)
{
    WizardRun run;
    run.wizard.start(run.screen);
    EXPECT_EQ(run.screen.mainText, kWizardStartText);
    EXPECT_TRUE(run.screen.mainShown);
    run.throughFirstCharge();
    EXPECT_EQ(run.screen.chargesText, "Enter the Tax % if applicable. Then click \"Next\"");
    EXPECT_EQ(run.screen.firstPropertySaves, 1);
    EXPECT_TRUE(run.screen.chargesShown);

    run.prompter.script(Answer::No);
    run.wizard.next(run.screen);  // step 12
    const AskedQuestion& asked = run.prompter.asked.back();
    EXPECT_EQ(asked.text, kAnotherChargeQuestion);
    EXPECT_EQ(asked.defaultAnswer, Answer::No);
    EXPECT_EQ(run.screen.chargesText, kHandOver);
    EXPECT_EQ(run.state.step, 22);
    EXPECT_TRUE(run.state.active);
    EXPECT_TRUE(run.state.tenantWizard);
    EXPECT_EQ(run.screen.chargeSaves, 2);

    run.saveProperty("UNIT1");
    run.saveTenant("SMITH");
    run.wizard.next(run.screen);
    EXPECT_EQ(run.state.step, 23);
    EXPECT_EQ(run.screen.mainText, kWizardLinked);
    EXPECT_TRUE(run.screen.mainShown);
    EXPECT_FALSE(run.screen.chargesShown);
    EXPECT_EQ(run.linkedTenant(), "SMITH");
}

TEST(SetupWizard, YesTwiceAndAThirdChargeLeadToTheHandOverText)
{
    WizardRun run;
    run.throughFirstCharge();
    run.prompter.script(Answer::Yes);
    run.nextTimes(3);  // 12 (Yes), 13, 14
    EXPECT_EQ(run.screen.focused.back(), WizardField::ChargeTax2);
    run.prompter.script(Answer::Yes);
    run.wizard.next(run.screen);  // 15 (Yes)
    EXPECT_EQ(run.screen.chargesText, "Enter a description for the next \"Permanant Charge\", "
                                      "eg: Rubbish Surcharge etc. Then click \"Next\".");
    run.nextTimes(2);  // 16, 17
    EXPECT_EQ(run.state.step, 21);
    EXPECT_EQ(run.screen.chargesText, "Enter the Tax % if applicable. Then click \"Next\".");
    EXPECT_FALSE(run.state.tenantWizard);

    run.wizard.next(run.screen);  // 22
    EXPECT_EQ(run.screen.chargesText, kHandOver);
    EXPECT_TRUE(run.state.active);
    EXPECT_TRUE(run.state.tenantWizard);
    // Each charge's amount and tax were cleared before they were typed.
    const std::vector<WizardField> cleared = {
        WizardField::ChargeAmount1, WizardField::ChargeTax1,         WizardField::ChargeAmount2,
        WizardField::ChargeTax2,    WizardField::ChargeDescription3, WizardField::ChargeAmount3,
        WizardField::ChargeTax3};
    EXPECT_EQ(run.screen.cleared, cleared);
}

TEST(SetupWizard, NoAtTheSecondQuestionHandsOverWithItsOwnText)
{
    WizardRun run;
    run.throughFirstCharge();
    run.prompter.script(Answer::Yes);
    run.nextTimes(3);
    run.prompter.script(Answer::No);
    run.wizard.next(run.screen);  // 15
    EXPECT_EQ(run.screen.chargesText,
              "Click \"Update and Save\" then Click \"Tenants\" button to enter Tenant info.");
    EXPECT_EQ(run.state.step, 22);
    EXPECT_TRUE(run.state.tenantWizard);
}

TEST(SetupWizard, ResumeOnTheMainWindowGoesToTheLinkStepThenTheEnd)
{
    WizardRun run;
    run.throughFirstCharge();
    run.prompter.script(Answer::No);
    run.wizard.next(run.screen);
    run.saveProperty("UNIT1");
    run.saveTenant("SMITH");
    run.state.step = 5;  // wherever the counter stands, the resume goes to the hand-over's next
    run.wizard.resume(run.screen);
    EXPECT_EQ(run.state.step, 23);
    EXPECT_EQ(run.screen.mainText, kWizardLinked);
    run.nextTimes(3);  // 24, 25, 26
    EXPECT_EQ(run.screen.detailSaves, 1);
    EXPECT_FALSE(run.state.active);
    EXPECT_FALSE(run.state.tenantWizard);
    EXPECT_FALSE(run.screen.mainShown);

    // Not resumed when the charge part was not reached.
    WizardRun fresh;
    fresh.wizard.start(fresh.screen);
    fresh.wizard.resume(fresh.screen);
    EXPECT_EQ(fresh.state.step, 1);
}

TEST(SetupWizard, ThePropertyIsLinkedToTheTenantTheTenantPartSaved)
{
    WizardRun run;
    run.throughFirstCharge();
    // Step 8's save is the window's (no made-up tenant code there: the screen test); here the
    // property is on file from the start of the charges.
    // One instruction at a time: the charges frame alone leads through the charges.
    EXPECT_FALSE(run.screen.mainShown);
    EXPECT_TRUE(run.screen.chargesShown);
    run.saveProperty("UNIT1");
    run.prompter.script(Answer::No);
    run.wizard.next(run.screen);  // 12: hand-over

    // Back without a tenant saved: nothing linked, nothing called done, the tenant part again.
    run.wizard.resume(run.screen);
    EXPECT_EQ(run.screen.mainText, kWizardNoTenantYet);
    EXPECT_TRUE(run.screen.mainShown);
    EXPECT_EQ(run.state.step, 22);
    EXPECT_TRUE(run.state.active);
    EXPECT_TRUE(run.state.tenantWizard);
    EXPECT_EQ(run.linkedTenant(), "");

    const int reopens = run.screen.reopens;
    run.saveTenant("EARLY");  // on file before the tenant part began: not the wizard's
    run.wizard.tenantPartStarted();
    run.saveTenant("SMITH");
    run.saveTenant("LATER");
    run.wizard.resume(run.screen);
    EXPECT_EQ(run.state.step, 23);
    EXPECT_EQ(run.linkedTenant(), "SMITH");
    EXPECT_EQ(run.screen.mainText, kWizardLinked);
    EXPECT_EQ(run.screen.reopens, reopens + 1);  // the main window shows the link
}

TEST(SetupWizard, ALevelTwoUserIsRefusedBeforeAnythingIsShown)
{
    WizardRun run;
    fillDataFolder(run.folder);
    run.session.PasswordOn = true;
    run.wizard.start(run.screen);
    EXPECT_EQ(run.prompter.texts(), std::vector<std::string>{kPassWordMessage});
    EXPECT_FALSE(run.screen.mainShown);
    EXPECT_FALSE(run.state.running);
    EXPECT_EQ(run.screen.reopens, 0);
    run.nextTimes(3);  // a Next of a frame left from before does nothing
    EXPECT_EQ(run.state.step, 0);
    EXPECT_EQ(run.folder.read("Property.dat"), "old Property.dat");

    run.session.AdminPasswordGiven = true;  // Level 1
    run.wizard.start(run.screen);
    EXPECT_TRUE(run.screen.mainShown);
    EXPECT_EQ(run.state.step, 1);
}

TEST(SetupWizard, CancelHidesTheFramesAndClearsTheFlags)
{
    WizardRun run;
    run.throughFirstCharge();
    run.prompter.script(Answer::No);
    run.wizard.next(run.screen);
    run.wizard.cancel(run.screen);
    EXPECT_FALSE(run.screen.mainShown);
    EXPECT_FALSE(run.screen.chargesShown);
    EXPECT_FALSE(run.state.active);
    EXPECT_FALSE(run.state.tenantWizard);
}

// A data folder in use: every data file holds data.
void fillDataFolder(const test::TempFolder& folder)
{
    for (const std::string& name : backupFileNames())
        folder.write(name, "old " + name);
}

TEST(SetupWizard, ClearingCopiesTheFilesIntoADatedBackupFolderThenEmptiesThem)
{
    WizardRun run;
    fillDataFolder(run.folder);
    run.wizard.start(run.screen);
    run.wizard.next(run.screen);
    run.prompter.script(Answer::Yes);
    run.wizard.next(run.screen);

    EXPECT_EQ(run.state.step, 3);
    const AskedQuestion& asked = run.prompter.asked.back();
    EXPECT_EQ(asked.defaultAnswer, Answer::No);
    for (const char* word : {"Tenant.dat", "History.dat", "expenses.dat", "reminder.dat"})
        EXPECT_NE(asked.text.find(word), std::string::npos) << word;
    // What a new system starts without: the ledger archive and the record of imported
    // receipts with the ledger, so the old imports do not refuse the new system's.
    const std::vector<std::string> cleared = {
        "chargesdesc.dat", "comments.dat", "Descriptions.dat", "expcodes.dat",   "expenses.dat",
        "Global.dat",      "History.dat",  "history.old",      "paytocodes.dat", "purchasers.dat",
        "reminder.dat",    "Tenant.dat",   "Property.dat",     "Imports.log"};
    const fs::path copy = run.folder / "Backup" / "Before Setup Wizard 2027-05-13";
    for (const std::string& name : backupFileNames()) {
        SCOPED_TRACE(name);
        const bool clears = std::find(cleared.begin(), cleared.end(), name) != cleared.end();
        EXPECT_EQ(run.folder.read(name), clears ? "" : "old " + name);
        // The copy holds all the data, as a backup would.
        std::ifstream in(copy / name, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old " + name);
    }
    EXPECT_EQ(run.screen.reopens, 2);
    EXPECT_EQ(run.screen.focused.back(), WizardField::PropertyCode);

    // A second clearing the same day keeps the first copy.
    const ClearReport again = clearForNewSystem(run.folder.path(), run.folder / "Backup", kToday);
    EXPECT_TRUE(again.failed.empty());
    EXPECT_EQ(again.backupCopy.filename(), "Before Setup Wizard 2027-05-13 (2)");
}

TEST(SetupWizard, ClearingRefusedOrFailedLeavesTheDataAndStaysAtStepTwo)
{
    struct Case {
        const char* name;
        Answer answer;
        bool level2;
        bool unreadableTenants;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"answered No", Answer::No, false, false, ""},
        {"a file that cannot be copied", Answer::Yes, false, true, "Tenant.dat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WizardRun run;
        fillDataFolder(run.folder);
        if (c.unreadableTenants) {
            fs::remove(run.folder / "Tenant.dat");
            fs::create_directory(run.folder / "Tenant.dat");
        }
        run.session.PasswordOn = c.level2;
        run.wizard.start(run.screen);
        run.wizard.next(run.screen);
        if (!c.level2)
            run.prompter.script(c.answer);
        run.wizard.next(run.screen);
        EXPECT_EQ(run.state.step, 2);
        EXPECT_EQ(run.folder.read("Property.dat"), "old Property.dat");
        EXPECT_EQ(run.folder.read("History.dat"), "old History.dat");
        if (!c.message.empty()) {
            EXPECT_NE(run.prompter.asked.back().text.find(c.message), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace rw
