// The owner, agent, purchaser and user-defined tabs driven through their controls, on a
// temporary folder with two properties whose names share their first 10 characters.

#include "platform/scripted_prompter.h"
#include "properties/agent_tab.h"
#include "properties/owner_tab.h"
#include "properties/purchaser_tab.h"
#include "properties/user_defined_tab.h"
#include "store/data_files.h"
#include "store/record_file.h"
#include "store/session.h"
#include "store/settings.h"
#include "tests/screens/lost_characters.h"
#include "tests/screens/screen_driver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace driver;

namespace {

// Builds a blank property with a code and name, with Sold stored as -1 for true and 0 for false.
rw::PropertyRecord propertyRecord(const char* code, const char* name, bool sold)
{
    rw::PropertyRecord r = rw::PropertyRecord::blank();
    r.PropertyCode = code;
    r.PropertyName = name;
    r.Sold = sold ? -1 : 0;
    return r;
}

// A temporary folder with settings (money symbol "£") and two properties: P1, which is sold, and
// P2, which is not. Their names share the first 10 characters "Harbour Vi", which is what the
// agent and user-defined tests rely on.
struct Folder {
    Folder()
    {
        session.folder = dir.path().toStdString();
        rw::createSettings(session.folder);
        rw::updateSettings(session.folder, [](rw::LandlordRecord& r) { r.MoneySymbol = "£"; });
        properties.append(propertyRecord("P1", "Harbour View North", true));
        properties.append(propertyRecord("P2", "Harbour View South", false));
        session.PropertyCount = 2;
        session.CurrentPropertyNo = 1;
    }
    // Reads stored property n, numbered from 1 as CurrentPropertyNo is, and dereferences the
    // result without a check, so n must exist.
    rw::PropertyRecord stored(int n) const { return *properties.read(n); }

    QTemporaryDir dir;
    rw::Session session;
    rw::ScriptedPrompter prompter;
    // The initializer uses dir.path(), so this member must stay declared after dir; members are
    // built in declaration order, and moving it above dir would read a folder that does not exist
    // yet.
    rw::TypedFile<rw::PropertyRecord> properties{dir.path().toStdString(), rw::files::kProperty};
};

// Pastes the partly storable text into `box` (after typing `first`, what the save needs as
// well) and saves: No writes nothing and keeps the text, Yes stores '?' for what is lost.
template <class Tab>
void savesLosingCharactersOnlyWhenAccepted(
    const char* box, const char* save,
    std::initializer_list<std::pair<const char*, const char*>> first = {})
{
    Folder f;
    Tab tab(f.session, f.prompter);
    tab.show();
    // fill loads the current property into the controls, so the pasted text replaces the stored
    // value rather than an empty box.
    tab.fill();
    for (const auto& [name, value] : first)
        type(tab, name, value);
    // This snapshot of the whole folder is what the No answer is checked against, so that answer
    // must leave every file unchanged.
    const std::string before = folderBytes(f.dir.path());
    auto* edit = child<QLineEdit>(tab, box);
    edit->selectAll();
    edit->insert(kPartlyStorable);  // pasted: keys cannot carry these

    f.prompter.script(rw::Answer::No);
    click(tab, save);
    QCOMPARE(f.prompter.texts(), std::vector<std::string>{lostCharactersQuestion()});
    // The question defaults to No, so confirming it without a choice writes nothing.
    QCOMPARE(f.prompter.asked[0].defaultAnswer, std::optional(rw::Answer::No));
    QCOMPARE(folderBytes(f.dir.path()), before);
    QCOMPARE(edit->text(), kPartlyStorable);

    f.prompter.script(rw::Answer::Yes);
    click(tab, save);
    QCOMPARE(f.prompter.asked.at(1).text, lostCharactersQuestion());
    // Refilling reads back what Yes stored, which is the text with '?' in place of each character
    // the file cannot hold.
    tab.fill();
    QCOMPARE(edit->text(), kStoredForIt);
}

}  // namespace

class TestOwnerTabs : public QObject {
    Q_OBJECT
private slots:
    void ownerPriceFrameFollowsForSaleAndPriceFollowsTyping();
    void ownerSaveWritesTheOwnerFieldsAndCancelRestoresThem();
    void agentIsSharedByNamesWithTheSameStart();
    void purchaserFollowsTheSoldFlagAndTheChosenCode();
    void purchaserSaveAndDelete();
    void pricesThatAreNoAmountAreRefused();
    void userDefinedSaveWritesValuesAndSharedLabels();
    void backButtonsAskToLeave();
    void charactersTheFilesCannotHoldAreNamedBeforeSaving();
};

// P1 is current and is not for sale, so the price frame starts hidden and the empty net price
// shows as ".00".
void TestOwnerTabs::ownerPriceFrameFollowsForSaleAndPriceFollowsTyping()
{
    Folder f;
    rw::OwnerTab tab(f.session, f.prompter);
    tab.show();
    tab.fill();
    QCOMPARE(text(tab, "txtDescription2"), QString("Harbour View North"));
    QCOMPARE(child<QLabel>(tab, "Label534")->text(), QString("P1"));
    auto* frame = child<QGroupBox>(tab, "FrmPrice");
    QVERIFY(!frame->isVisible());
    QCOMPARE(text(tab, "OwnerNetPricetxt"), QString(".00"));

    QTest::mouseClick(child<QCheckBox>(tab, "ChkForSale"), Qt::LeftButton);
    QVERIFY(frame->isVisible());
    type(tab, "OwnerNetPricetxt", "250000");
    // The sell price is net plus commission, kept to two decimals: 250000 shows as "250000.00",
    // and adding a commission of 7500 gives "257500.00".
    QCOMPARE(text(tab, "OwnerSellPriceTxt"), QString("250000.00"));
    type(tab, "OwnerCommissionTxt", "7500");
    QCOMPARE(text(tab, "OwnerSellPriceTxt"), QString("257500.00"));
    QVERIFY(child<QLineEdit>(tab, "OwnerSellPriceTxt")->isReadOnly());
    QCOMPARE(child<QLabel>(tab, "LblMoneySymbol5_2")->text(), QString("£"));

    QTest::mouseClick(child<QCheckBox>(tab, "ChkForSale"), Qt::LeftButton);
    QVERIFY(!frame->isVisible());
}

// The test works on P2, so the check of P1 below shows that Save rewrites only the current record.
void TestOwnerTabs::ownerSaveWritesTheOwnerFieldsAndCancelRestoresThem()
{
    Folder f;
    f.session.CurrentPropertyNo = 2;
    const rw::PropertyRecord before = f.stored(2);
    rw::OwnerTab tab(f.session, f.prompter);
    tab.show();
    tab.fill();
    QVERIFY(!child<QCheckBox>(tab, "ChkSold")->isChecked());

    // Typing 45 characters into a box that holds 40 leaves 40, which is what gets stored.
    type(tab, "TxtOwnerName", QString(45, 'N'));  // the box holds 40
    type(tab, "TxtPhone2", "5550199");
    type(tab, "TxtFax2", "owner@example.org");
    QTest::mouseClick(child<QCheckBox>(tab, "ChkForSale"), Qt::LeftButton);
    QTest::mouseClick(child<QCheckBox>(tab, "ChkSold"), Qt::LeftButton);
    type(tab, "OwnerNetPricetxt", "250000");
    click(tab, "CmdSave5");

    const rw::PropertyRecord after = f.stored(2);
    QCOMPARE(after.OwnerName, std::string(40, 'N'));
    QCOMPARE(after.OwnerPhone, std::string("5550199"));
    // Only the first 10 characters of the fax text are stored.
    QCOMPARE(after.OwnerFax, std::string("owner@exam"));
    // The net price is stored as the typed text "250000", while the box shows it with two decimals
    // after a reload.
    QCOMPARE(after.OwnerNetPrice, std::string("250000"));
    QCOMPARE(after.ForSale, std::int16_t{-1});
    QCOMPARE(after.Sold, std::int16_t{-1});
    QCOMPARE(after.PropertyName, before.PropertyName);
    // Property 1 is compared by its encoded bytes, so any stray write to it would fail this check.
    QCOMPARE(f.stored(1).encode(), propertyRecord("P1", "Harbour View North", true).encode());

    type(tab, "TxtOwnerName", "Someone Else");
    QTest::mouseClick(child<QCheckBox>(tab, "ChkForSale"), Qt::LeftButton);
    // Cancel reloads the saved record, undoing the typed name and the cleared For Sale box; the
    // price frame shows again because For Sale is checked once more.
    click(tab, "CmdCancel5");
    QCOMPARE(text(tab, "TxtOwnerName"), QString(40, 'N'));
    QCOMPARE(text(tab, "OwnerNetPricetxt"), QString("250000.00"));
    QVERIFY(child<QCheckBox>(tab, "ChkForSale")->isChecked());
    QVERIFY(child<QGroupBox>(tab, "FrmPrice")->isVisible());
    QVERIFY(f.prompter.asked.empty());
}

void TestOwnerTabs::agentIsSharedByNamesWithTheSameStart()
{
    Folder f;
    rw::AgentTab tab(f.session, f.prompter);
    tab.show();
    tab.fill();
    QCOMPARE(text(tab, "TxtAgentCode"), QString());

    type(tab, "TxtAgentName", "Quayside Agency");
    // Saving with no agent code is refused with an error, and the agent file stays absent or
    // empty.
    click(tab, "CmdSaveAgent");
    QCOMPARE(f.prompter.texts(), std::vector<std::string>{"ERROR - Requires an Agent Code!!."});
    QVERIFY(!QFile::exists(f.dir.filePath("agent.dat")) ||
            QFileInfo(f.dir.filePath("agent.dat")).size() == 0);

    type(tab, "TxtAgentCode", "AGENT-CODE-LONG");
    // The agent code box cuts "AGENT-CODE-LONG" to its first 10 characters.
    QCOMPARE(text(tab, "TxtAgentCode"), QString("AGENT-CODE"));
    type(tab, "TxtAgentPhone", "5550123");
    click(tab, "CmdSaveAgent");
    // The prompter log still holds only the earlier error, so the valid save asked nothing.
    QCOMPARE(f.prompter.asked.size(), std::size_t{1});

    // Switching to P2, whose name starts with the same 10 characters, shows the same agent, so
    // agents are shared by the start of the name.
    f.session.CurrentPropertyNo = 2;
    tab.fill();
    QCOMPARE(text(tab, "txtDescription3"), QString("Harbour View South"));
    QCOMPARE(text(tab, "TxtAgentCode"), QString("AGENT-CODE"));
    QCOMPARE(text(tab, "TxtAgentName"), QString("Quayside Agency"));
    QCOMPARE(text(tab, "TxtAgentPhone"), QString("5550123"));
}

void TestOwnerTabs::purchaserFollowsTheSoldFlagAndTheChosenCode()
{
    Folder f;
    f.session.CurrentPropertyNo = 2;
    rw::PurchaserTab tab(f.session, f.prompter);
    QSignalSpy chosen(&tab, &rw::PurchaserTab::propertyChosen);
    tab.show();
    tab.fill();

    auto* codes = child<QComboBox>(tab, "CboPurchasers7");
    // The combo lists both property codes and starts on the current one, P2.
    QCOMPARE(codes->count(), 2);
    QCOMPARE(codes->currentText(), QString("P2"));
    // Not sold: no lookup, the purchaser code box holds the property's name (cut to 10).
    QCOMPARE(text(tab, "PropID7"), QString("Harbour Vi"));
    QVERIFY(!child<QGroupBox>(tab, "Frame3")->isEnabled());
    QVERIFY(!child<QLineEdit>(tab, "TxtNetPrice7")->isVisible());

    // Typing a property code makes it current and shows its purchaser (none yet).
    codes->lineEdit()->clear();
    // Typing a code into the combo emits propertyChosen with the property number (1 for P1) and
    // moves the session's current property to it.
    QTest::keyClicks(codes->lineEdit(), "P1");
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.at(0).at(0).toInt(), 1);
    QCOMPARE(f.session.CurrentPropertyNo, 1);
    QCOMPARE(text(tab, "TxtDescription4"), QString("Harbour View North"));
    QVERIFY(child<QGroupBox>(tab, "Frame3")->isEnabled());
    QVERIFY(child<QLineEdit>(tab, "TxtNetPrice7")->isVisible());
    QCOMPARE(text(tab, "PropID7"), QString());
    // With no purchaser stored, the net price shows "0" while the sell price shows the masked
    // ".00".
    QCOMPARE(text(tab, "TxtNetPrice7"), QString("0"));
    QCOMPARE(text(tab, "TxtSellPrice7"), QString(".00"));
    QCOMPARE(child<QLabel>(tab, "LblMoneySymbol7_1")->text(), QString("£"));

    // The selling price is masked after a change of the commission only.
    type(tab, "TxtNetPrice7", "250000");
    // A change to the net price leaves the sum unmasked ("250000"), while a change to the
    // commission masks it: 250000 + 7500 gives "257500.00".
    QCOMPARE(text(tab, "TxtSellPrice7"), QString("250000"));
    type(tab, "TxtCommission7", "7500");
    QCOMPARE(text(tab, "TxtSellPrice7"), QString("257500.00"));
}

void TestOwnerTabs::purchaserSaveAndDelete()
{
    Folder f;
    rw::PurchaserTab tab(f.session, f.prompter);
    tab.show();
    tab.fill();
    QCOMPARE(text(tab, "TxtDescription4"), QString("Harbour View North"));

    // A save with no purchaser code is refused before anything is written.
    click(tab, "CmdSave7");
    QCOMPARE(f.prompter.texts(), std::vector<std::string>{"ERROR!! Requires a Purchaser Code!!."});
    type(tab, "PropID7", "BUYER1");
    type(tab, "TxtPurchaserName", "Carol Byers");
    type(tab, "TxtNetPrice7", "250000");
    type(tab, "TxtCommission7", "7500");
    type(tab, "TxtSaleDate", "1/02/2026");
    click(tab, "CmdSave7");
    type(tab, "TxtPurchaserName", "Carol Byers-Smith");
    // The second save updates the same purchaser rather than adding one, so the file keeps a count
    // of 1 with the later name.
    click(tab, "CmdSave7");

    const rw::TypedFile<rw::PurchaserRecord> file(f.session.folder, rw::files::kPurchasers);
    QCOMPARE(file.count(), 1);
    QCOMPARE(file.read(1)->PurchaserName, std::string("Carol Byers-Smith"));
    QCOMPARE(file.read(1)->NetPrice, 250000.0f);

    // Shown again from the file after Cancel.
    type(tab, "TxtPurchaserName", "unsaved");
    click(tab, "CmdCancel7");
    QCOMPARE(text(tab, "TxtPurchaserName"), QString("Carol Byers-Smith"));
    QCOMPARE(text(tab, "TxtNetPrice7"), QString("250000.00"));
    QCOMPARE(text(tab, "TxtSellPrice7"), QString("257500.00"));
    // The selling price comes back through the mask even when the commission box already
    // holds the stored text.
    type(tab, "TxtNetPrice7", "1");
    // After Cancel the commission box holds the stored 7500, and typing a net price of 1 gives the
    // unmasked sum "7501".
    QCOMPARE(text(tab, "TxtSellPrice7"), QString("7501"));
    click(tab, "CmdCancel7");
    QCOMPARE(text(tab, "TxtSellPrice7"), QString("257500.00"));

    // Answering No to the delete question keeps the record; answering Yes removes it and empties
    // the form, with the net price back to "0".
    f.prompter.script(rw::Answer::No);
    tab.deletePurchaser();
    QCOMPARE(file.count(), 1);
    f.prompter.script(rw::Answer::Yes);
    tab.deletePurchaser();
    QCOMPARE(f.prompter.texts().back(), std::string("Delete this Purchaser?"));
    QCOMPARE(file.count(), 0);
    QCOMPARE(text(tab, "TxtPurchaserName"), QString());
    QCOMPARE(text(tab, "TxtNetPrice7"), QString("0"));
}

void TestOwnerTabs::pricesThatAreNoAmountAreRefused()
{
    Folder f;
    f.session.CurrentPropertyNo = 2;
    // Reads the whole named file, or returns nothing if it cannot be opened, so a refused save can
    // be compared byte for byte.
    const auto bytes = [&](const char* name) {
        QFile file(f.dir.filePath(name));
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    };
    const QByteArray before = bytes("Property.dat");
    rw::OwnerTab owner(f.session, f.prompter);
    owner.show();
    owner.fill();
    QTest::mouseClick(child<QCheckBox>(owner, "ChkForSale"), Qt::LeftButton);
    // "1,45" is refused because a comma followed by two digits is no thousands group. The message
    // quotes the input, the file is untouched, and the box keeps the typed text.
    type(owner, "OwnerNetPricetxt", "1,45");
    click(owner, "CmdSave5");
    QCOMPARE(f.prompter.texts(),
             std::vector<std::string>{
                 "Net Price: \"1,45\" is not an amount. Type a number such as 1450.50."});
    QCOMPARE(bytes("Property.dat"), before);
    QCOMPARE(text(owner, "OwnerNetPricetxt"), QString("1,45"));
    QVERIFY(child<QCheckBox>(owner, "ChkForSale")->isChecked());

    // Commas in whole groups of three are accepted and dropped, so "1,250,000.50" becomes
    // "1250000.50" both in the sell price and in the file.
    type(owner, "OwnerNetPricetxt", "1,250,000.50");  // room for the separators
    QCOMPARE(text(owner, "OwnerSellPriceTxt"), QString("1250000.50"));
    click(owner, "CmdSave5");
    // The prompter still holds only the earlier refusal, so the accepted save asked nothing.
    QCOMPARE(f.prompter.asked.size(), std::size_t{1});
    QCOMPARE(f.stored(2).OwnerNetPrice, std::string("1250000.50"));

    f.session.CurrentPropertyNo = 1;  // sold: the purchaser's prices are shown
    rw::PurchaserTab purchaser(f.session, f.prompter);
    purchaser.show();
    purchaser.fill();
    type(purchaser, "PropID7", "BUYER1");
    // A commission that is no number is refused on the purchaser tab too, and purchasers.dat is
    // left as it was.
    type(purchaser, "TxtCommission7", "abc");
    const QByteArray purchasers = bytes("purchasers.dat");
    click(purchaser, "CmdSave7");
    QCOMPARE(f.prompter.texts().back(),
             std::string("Commission: \"abc\" is not an amount. Type a number such as 1450.50."));
    QCOMPARE(bytes("purchasers.dat"), purchasers);
    QCOMPARE(text(purchaser, "TxtCommission7"), QString("abc"));
}

void TestOwnerTabs::userDefinedSaveWritesValuesAndSharedLabels()
{
    Folder f;
    rw::UserDefinedTab tab(f.session, f.prompter);
    tab.show();
    tab.fill();
    // fill creates user.dat when it is not there yet.
    QVERIFY(QFile::exists(f.dir.filePath("user.dat")));
    QCOMPARE(child<QLineEdit>(tab, "UserLblTxt9")->toolTip(), QString("Enter Description"));
    QCOMPARE(child<QLineEdit>(tab, "UserTxt0")->toolTip(), QString("Enter Data"));
    QCOMPARE(child<QLineEdit>(tab, "UserTxt0")->maxLength(), 50);

    type(tab, "UserLblTxt0", "Strata plan");
    type(tab, "UserTxt0", "SP 1234");
    type(tab, "UserLblTxt9", "Pool");
    type(tab, "UserTxt9", "Heated");
    click(tab, "CmdSave");

    const rw::LandlordRecord settings = rw::loadSettings(f.session.folder);
    // Label box i is stored as PropertyFieldLabel[i + 1], so UserLblTxt0 goes to index 1 and
    // UserLblTxt9 to index 10; the settings update keeps the money symbol.
    QCOMPARE(settings.PropertyFieldLabel[1], std::string("Strata plan"));
    QCOMPARE(settings.PropertyFieldLabel[10], std::string("Pool"));
    QCOMPARE(settings.MoneySymbol, std::string("£"));

    // The second property shares the first 10 characters of the name: same values.
    f.session.CurrentPropertyNo = 2;
    type(tab, "UserTxt0", "unsaved");
    // fill discards the unsaved text and loads P2, which shares its first 10 name characters with
    // P1 and so shows P1's saved values.
    tab.fill();
    QCOMPARE(text(tab, "TxtDescription8"), QString("Harbour View South"));
    QCOMPARE(text(tab, "UserLblTxt0"), QString("Strata plan"));
    QCOMPARE(text(tab, "UserTxt0"), QString("SP 1234"));
    QCOMPARE(text(tab, "UserTxt9"), QString("Heated"));
    QVERIFY(f.prompter.asked.empty());
}

void TestOwnerTabs::backButtonsAskToLeave()
{
    Folder f;
    rw::OwnerTab owner(f.session, f.prompter);
    rw::AgentTab agent(f.session, f.prompter);
    rw::PurchaserTab purchaser(f.session, f.prompter);
    rw::UserDefinedTab user(f.session, f.prompter);
    QSignalSpy ownerBack(&owner, &rw::OwnerTab::backRequested);
    QSignalSpy agentBack(&agent, &rw::AgentTab::backRequested);
    QSignalSpy purchaserBack(&purchaser, &rw::PurchaserTab::backRequested);
    QSignalSpy userBack(&user, &rw::UserDefinedTab::backRequested);
    // Each tab's back button emits backRequested once, even though no tab is shown.
    click(owner, "CmdBack5");
    click(agent, "CmdBackAgent");
    click(purchaser, "CmdBack7");
    click(user, "CmdBack8");
    QCOMPARE(ownerBack.count(), 1);
    QCOMPARE(agentBack.count(), 1);
    QCOMPARE(purchaserBack.count(), 1);
    QCOMPARE(userBack.count(), 1);
    QCOMPARE(child<QPushButton>(user, "CmdBack8")->text(), QString("&Back"));
}

void TestOwnerTabs::charactersTheFilesCannotHoldAreNamedBeforeSaving()
{
    savesLosingCharactersOnlyWhenAccepted<rw::OwnerTab>("TxtOwnerAddress1", "CmdSave5");
    // The agent and purchaser saves need a code typed first, or they stop at the missing-code
    // error before the lost-characters question.
    savesLosingCharactersOnlyWhenAccepted<rw::AgentTab>("TxtAgentName", "CmdSaveAgent",
                                                        {{"TxtAgentCode", "AG1"}});
    savesLosingCharactersOnlyWhenAccepted<rw::PurchaserTab>("TxtPurchaserSuburb", "CmdSave7",
                                                            {{"PropID7", "BUYER1"}});
    // The labels are shared through the settings, the values kept per property.
    savesLosingCharactersOnlyWhenAccepted<rw::UserDefinedTab>("UserLblTxt0", "CmdSave");
    savesLosingCharactersOnlyWhenAccepted<rw::UserDefinedTab>("UserTxt3", "CmdSave");
}

QTEST_MAIN(TestOwnerTabs)
#include "test_owner_tabs.moc"
