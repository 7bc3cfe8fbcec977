// The setup wizard on the real main window and tenant screen: a folder with data in use is
// cleared (after the question, with its copy) and the first property, two charges and the
// tenant are entered through the yellow frames; Cancel keeps what was entered.

#include "app/screen_table.h"
#include "guidance/setup_wizard.h"
#include "platform/fixed_clock.h"
#include "platform/scripted_prompter.h"
#include "properties/property_edit_frm.h"
#include "screens/screen_context.h"
#include "settings/passwords.h"
#include "store/data_files.h"
#include "store/record_file.h"
#include "store/session.h"
#include "store/settings.h"
#include "store/text.h"
#include "tests/screens/screen_driver.h"

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>

namespace fs = std::filesystem;
using namespace driver;

namespace {

// A folder in use: two properties, a tenant, ledger bytes and the settings.
struct Folder {
    Folder()
    {
        session.folder = pathOf(dir);
        rw::createSettings(session.folder);
        rw::applyCaptionWords(session.folder, true);
        rw::TypedFile<rw::PropertyRecord> properties(session.folder, rw::files::kProperty);
        for (int i = 1; i <= 2; ++i) {
            rw::PropertyRecord p = rw::PropertyRecord::blank();
            p.PropertyCode = "OLD" + std::to_string(i);
            p.PropertyName = "Old property " + std::to_string(i);
            p.Address1 = "1 Old Road";
            properties.append(p);
        }
        rw::TypedFile<rw::TenantRecord> tenants(session.folder, rw::files::kTenant);
        rw::TenantRecord t;
        t.TenantCode = "OLDT";
        t.TenantName = "Old Tenant";
        tenants.append(t);
        std::ofstream(session.folder / rw::files::kHistory, std::ios::binary) << "ledger bytes";
        settings = fileBytes(session.folder / rw::files::kLandlord);
    }
    std::uintmax_t size(const char* name) const { return fs::file_size(session.folder / name); }

    QTemporaryDir dir;
    rw::Session session;
    rw::ScriptedPrompter prompter;
    rw::FixedClock clock{{2026, 12, 16}};
    std::string settings;
};

bool shown(QWidget& window, const QString& frame)
{
    return child<QFrame>(window, frame)->isVisible();
}

// "Next" on a frame, then what its label shows.
QString next(QWidget& window, const QString& suffix)
{
    click(window, "SWNextCmd" + suffix);
    return text(window, "Label7" + suffix);
}

// Help > Setup Wizard, the clearing answered Yes, and the property typed through step 7.
void throughTheProperty(QWidget& window, Folder& folder)
{
    trigger(window, "mnuSetupWizard");
    QVERIFY(shown(window, "SWFrame"));
    QCOMPARE(text(window, "Label7"), QString(rw::kWizardStartText));
    QVERIFY(next(window, "").startsWith("In order to setup a New System"));
    folder.prompter.script(rw::Answer::Yes);
    QVERIFY(next(window, "").startsWith("Enter a unique \"Property Code\""));
    type(window, "cboPropertyId", "UNIT1");
    QVERIFY(next(window, "").startsWith("Enter a \"Property Name\""));
    type(window, "txtDescription", "Unit One");
    next(window, "");
    type(window, "txtADDRESS1", "Ajax Apartments");
    next(window, "");
    type(window, "txtADDRESS2", "21 Johns Road");
    QVERIFY(next(window, "").startsWith("Enter the \"Suburb\""));
    type(window, "txtSUBURB", "Thistown 30011");
}

}  // namespace

class TestSetupWizard : public QObject {
    Q_OBJECT
private slots:
    void firstPropertyTwoChargesAndItsTenant();
    void aLevelTwoUserIsRefusedAtOnce();
    void cancelKeepsWhatWasEntered();
};

void TestSetupWizard::firstPropertyTwoChargesAndItsTenant()
{
    Folder folder;
    rw::PropertyEditFrm window(folder.session, folder.prompter, folder.clock);
    rw::ScreenContext context(folder.session, folder.prompter, folder.clock);
    QCOMPARE(rw::attachScreens(window, context), QStringList());
    showActive(window);

    throughTheProperty(window, folder);
    // The clearing: the listed files empty, a copy of them kept, the settings as they were.
    QCOMPARE(folder.size(rw::files::kTenant), std::uintmax_t{0});
    QCOMPARE(folder.size(rw::files::kHistory), std::uintmax_t{0});
    const fs::path copy = folder.session.folder / "Backup" / "Before Setup Wizard 2026-12-16";
    QCOMPARE(fileBytes(copy / rw::files::kHistory), std::string("ledger bytes"));
    QCOMPARE(fs::file_size(copy / rw::files::kProperty), std::uintmax_t{2288});
    QCOMPARE(fileBytes(folder.session.folder / rw::files::kLandlord), folder.settings);

    // Step 8: the property saved with the payment text of the wizard and no tenant code yet.
    QVERIFY(next(window, "").startsWith("Click \"Save\". You must now enter the Rental"));
    {
        const auto saved =
            rw::TypedFile<rw::PropertyRecord>(folder.session.folder, rw::files::kProperty)
                .readAll();
        QCOMPARE(saved.size(), std::size_t{1});
        QCOMPARE(rw::trim(saved[0].PropertyCode), std::string("UNIT1"));
        QCOMPARE(rw::trim(saved[0].TenantCode), std::string());
        QCOMPARE(rw::trim(saved[0].PaymentDue), std::string("1st of the Month"));
        QCOMPARE(rw::trim(saved[0].Address3), std::string("Thistown 30011"));
    }

    child<QTabWidget>(window, "SSTab1")->setCurrentIndex(2);
    QVERIFY(shown(window, "SWFrameb"));
    QVERIFY(next(window, "b").startsWith("Enter a description for \"Permanant Charge\""));
    QVERIFY(!shown(window, "SWFrame"));  // one instruction at a time
    type(window, "txtPERM_CHARGES1", "Rent");
    next(window, "b");
    type(window, "txtCHARGES1", "1200");
    next(window, "b");
    type(window, "txtPercent1", "0");
    folder.prompter.script(rw::Answer::Yes);
    QVERIFY(next(window, "b").startsWith("Enter a description for the next"));
    type(window, "txtPERM_CHARGES2", "Rates");
    next(window, "b");
    type(window, "txtCHARGES2", "45.50");
    next(window, "b");
    type(window, "txtPercent2", "10");
    folder.prompter.script(rw::Answer::No);
    QCOMPARE(next(window, "b"),
             QString("Click \"Update and Save\" then Click \"Tenants\" button to enter Tenant "
                     "info."));
    {
        const auto saved =
            rw::TypedFile<rw::PropertyRecord>(folder.session.folder, rw::files::kProperty)
                .readAll();
        QCOMPARE(rw::trim(saved[0].ChargeDesc[2]), std::string("Rates"));
        QCOMPARE(saved[0].ChargeAmount[2], 45.5F);
        QCOMPARE(saved[0].ChargeTaxPct[2], 10.0F);
    }

    // A tenant entered since the clearing stays tenant 1: the wizard's tenant goes after it.
    {
        rw::TenantRecord first;
        first.TenantCode = "FIRST";
        first.TenantName = "First Tenant";
        rw::TypedFile<rw::TenantRecord>(folder.session.folder, rw::files::kTenant).append(first);
    }

    // The tenant screen runs its part when it opens.
    QStringList tenantTexts;
    whenShown<QDialog>([&](QDialog& tenants) {
        tenantTexts << text(tenants, "Label7c");
        QVERIFY(!child<QWidget>(tenants, "SWCancelCmdc")->isVisible());
        type(tenants, "cboTenantCode", "smith");
        for (const char* box : {"cboTenantName", "txtAddr1", "txtAddr2", "txtSub", "txtPOSTCODE"}) {
            tenantTexts << next(tenants, "c");
            type(tenants, box, "x");
        }
        tenantTexts << next(tenants, "c");
        QVERIFY(!child<QWidget>(tenants, "SWNextCmdc")->isVisible());
        click(tenants, "cmdSaveTen");
        click(tenants, "ExitCmd");
    });
    trigger(window, "BtnTenants");
    QCOMPARE(tenantTexts.size(), 7);
    QVERIFY(tenantTexts[0].startsWith("Tenant Info will now be entered."));
    QCOMPARE(tenantTexts[5], QString("Input the \"PostCode\" (Zip) for this Tenant."));
    QVERIFY(tenantTexts[6].startsWith("One more thing to do."));
    const auto tenants =
        rw::TypedFile<rw::TenantRecord>(folder.session.folder, rw::files::kTenant).readAll();
    QCOMPARE(tenants.size(), std::size_t{2});
    QCOMPARE(rw::trim(tenants[0].TenantCode), std::string("FIRST"));
    QCOMPARE(rw::trim(tenants[1].TenantCode), std::string("smith"));

    // Back on the main window the wizard goes on at the link step: the property now names the
    // tenant just entered, and the main window shows it.
    QVERIFY(shown(window, "SWFrame"));
    QCOMPARE(text(window, "Label7"), QString(rw::kWizardLinked));
    QCOMPARE(rw::trim(rw::TypedFile<rw::PropertyRecord>(folder.session.folder, rw::files::kProperty)
                          .read(1)
                          ->TenantCode),
             std::string("smith"));
    QCOMPARE(text(window, "txtTenCode_Tab1"), QString("smith"));
    next(window, "");
    QVERIFY(next(window, "").startsWith("You can now proceed"));
    click(window, "SWNextCmd");
    QVERIFY(!shown(window, "SWFrame"));
    QVERIFY(!shown(window, "SWFrameb"));
}

void TestSetupWizard::aLevelTwoUserIsRefusedAtOnce()
{
    Folder folder;
    folder.session.PasswordOn = true;
    rw::PropertyEditFrm window(folder.session, folder.prompter, folder.clock);
    rw::ScreenContext context(folder.session, folder.prompter, folder.clock);
    QCOMPARE(rw::attachScreens(window, context), QStringList());
    showActive(window);
    trigger(window, "mnuSetupWizard");
    QCOMPARE(folder.prompter.texts(), std::vector<std::string>{rw::kPassWordMessage});
    QVERIFY(!shown(window, "SWFrame"));
    QCOMPARE(folder.size(rw::files::kHistory), std::uintmax_t{12});
}

void TestSetupWizard::cancelKeepsWhatWasEntered()
{
    Folder folder;
    rw::PropertyEditFrm window(folder.session, folder.prompter, folder.clock);
    rw::ScreenContext context(folder.session, folder.prompter, folder.clock);
    QCOMPARE(rw::attachScreens(window, context), QStringList());
    showActive(window);
    throughTheProperty(window, folder);
    next(window, "");  // step 8 saves the property
    child<QTabWidget>(window, "SSTab1")->setCurrentIndex(2);
    next(window, "b");
    type(window, "txtPERM_CHARGES1", "Rent");
    next(window, "b");
    type(window, "txtCHARGES1", "950");
    next(window, "b");
    // While the wizard shows, an unknown tenant code typed is not offered for recording.
    emit window.unknownTenantTyped("NEWT");
    QVERIFY(!window.findChild<QDialog*>("TenantFrm"));
    click(window, "SWCancelCmdb");
    QVERIFY(!shown(window, "SWFrame"));
    QVERIFY(!shown(window, "SWFrameb"));
    // What was typed stays on the screen; what the wizard saved stays on file.
    QCOMPARE(text(window, "txtCHARGES1"), QString("950"));
    const auto saved =
        rw::TypedFile<rw::PropertyRecord>(folder.session.folder, rw::files::kProperty).readAll();
    QCOMPARE(saved.size(), std::size_t{1});
    QCOMPARE(rw::trim(saved[0].PropertyName), std::string("Unit One"));
    // After Cancel the offer is back.
    folder.prompter.script(rw::Answer::Ok);
    emit window.unknownTenantTyped("NEWT");
    auto* tenants = window.findChild<QDialog*>("TenantFrm");
    QVERIFY(tenants);
    tenants->hide();
}

QTEST_MAIN(TestSetupWizard)
#include "test_setup_wizard.moc"
