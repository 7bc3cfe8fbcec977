/*
 * Checks the property screens' save and load paths against the record bytes on disk in a temporary
 * folder. It covers owner fields written into the current property record, purchaser and agent
 * records found and replaced by their key, user field values with their shared labels, and
 * purchaser deletion. Each test builds its files with TypedFile or raw bytes and calls the
 * operation with a ScriptedPrompter, which answers from a script and records every prompt it is
 * shown. It then compares the file bytes or the decoded records, and the prompt texts. The small
 * builders below set only the fields that these calls check or key on.
 */
#include "platform/scripted_prompter.h"
#include "properties/agent.h"
#include "properties/owner.h"
#include "properties/purchaser.h"
#include "properties/user_fields.h"
#include "store/data_files.h"
#include "store/record_file.h"
#include "store/settings.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

namespace rw {
namespace {

using test::TempFolder;

// Only the key, code and name are set. The key is the ten-character form that the agent tests
// match against the start of a property name.
AgentRecord agent(const std::string& key, const std::string& code, const std::string& name)
{
    AgentRecord r;
    r.PropertyKey = key;
    r.AgentCode = code;
    r.AgentName = name;
    return r;
}

// The three texts the save checks or keys on are set. The amount texts stay as constructed, and
// saves of such fields succeed below.
PurchaserFields purchaser(const std::string& propertyCode, const std::string& code,
                          const std::string& name)
{
    PurchaserFields f;
    f.propertyCode = propertyCode;
    f.purchaserCode = code;
    f.name = name;
    return f;
}

// Entries come in the iterator's unspecified order. The tests compare the list only with a single
// name, so order never matters.
std::vector<std::string> filesIn(const TempFolder& dir)
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        names.push_back(e.path().filename().string());
    return names;
}

TEST(SellingPrice, NetPlusCommissionThroughEachTabsText)
{
    struct Case {
        const char* net;
        const char* commission;
        const char* owner;      // "######.00"
        const char* purchaser;  // "#####.00", after a change of the commission
        const char* plainSum;   // after a change of the net price
    };
    const Case cases[] = {
        {"250000", "7500", "257500.00", "257500.00", "257500"},
        {"250,000", "7,500.50", "257500.50", "257500.50", "257500.5"},
        {"", "", ".00", ".00", "0"},
        {"abc", "12.5x", "12.50", "12.50", "12.5"},  // leading numbers only
        {"100.005", "0", "100.01", "100.01", "100.005"},
        {"-50", "20", "-30.00", "-30.00", "-30"},
        {"1234567.89", "1000000", "2234567.89", "2234567.89", "2234567.89"},  // never cut
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.net) + " + " + c.commission);
        EXPECT_EQ(ownerSellingPrice(c.net, c.commission), c.owner);
        EXPECT_EQ(purchaserSellingPrice(c.net, c.commission), c.purchaser);
        EXPECT_EQ(purchaserSellingSum(c.net, c.commission), c.plainSum);
    }
}

TEST(OwnerRecord, SaveChangesOnlyTheOwnerFieldsOfTheCurrentProperty)
{
    TempFolder dir;
    // Every byte of both records differs from its neighbours, with NUL runs in fields that
    // were never written, so any byte the save rewrites by mistake shows.
    auto pattern = [](char base) {
        std::string bytes(PropertyRecord::kLength, ' ');
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>(base + static_cast<char>(i % 23));
        // The zeroed runs at offsets 20, 730 and 1141 stand in the reserved fields. A save that
        // rewrites those NULs with anything else shows up in the comparisons below.
        bytes.replace(20, 10, std::string(10, '\0'));   // Reserved1
        bytes.replace(730, 50, std::string(50, '\0'));  // Reserved3
        bytes.replace(1141, 3, std::string(3, '\0'));   // Reserved6
        return bytes;
    };
    const std::string first = pattern('A');
    const std::string second = pattern('a');
    // The two records are written back to back. CurrentPropertyNo 2 selects the second, so the
    // first must come back byte for byte.
    dir.write(files::kProperty, first + second);
    Session s;
    s.folder = dir.path();
    s.PropertyCount = 2;
    s.CurrentPropertyNo = 2;

    OwnerFields f;
    f.name = std::string(45, 'N');  // wider than its 40 characters
    f.address1 = "1 Quay St";
    f.suburb = "Harbourside";
    f.phone = "5550199";
    f.fax = "owner@example.org";  // wider than its 10 characters
    f.netPrice = "250000";
    f.commission = "7500";
    f.forSale = true;
    ScriptedPrompter prompter;
    // Overflowing texts neither fail the save nor prompt. They are cut to their field width, as
    // the decoded record shows: 45 Ns become 40, and the fax keeps its first 10 characters.
    ASSERT_TRUE(SaveOwnerRecord(s, f, prompter));

    const std::string after = dir.read(files::kProperty);
    // Only bytes 830–1029 and 1040–1043 of the second record may change. The three comparisons
    // below cover every other byte, including the 10 reserved bytes between those two spans.
    ASSERT_EQ(after.size(), 2 * PropertyRecord::kLength);
    EXPECT_EQ(after.substr(0, PropertyRecord::kLength), first);
    const std::string rec2 = after.substr(PropertyRecord::kLength);
    EXPECT_EQ(rec2.substr(0, 830), second.substr(0, 830));
    EXPECT_EQ(rec2.substr(1030, 10), second.substr(1030, 10));  // Reserved5
    EXPECT_EQ(rec2.substr(1044), second.substr(1044));

    const PropertyRecord r = PropertyRecord::decode(rec2);
    EXPECT_EQ(r.OwnerName, std::string(40, 'N'));
    EXPECT_EQ(r.OwnerAddress1, "1 Quay St");
    EXPECT_EQ(r.OwnerAddress2, "");
    EXPECT_EQ(r.OwnerSuburb, "Harbourside");
    EXPECT_EQ(r.OwnerFax, "owner@exam");
    EXPECT_EQ(r.OwnerNetPrice, "250000");
    // A ticked box is stored as -1 and an unticked one as 0.
    EXPECT_EQ(r.ForSale, -1);
    EXPECT_EQ(r.Sold, 0);

    // Shown again: the amounts through the owner mask.
    const OwnerFields shown = ownerFieldsOf(r);
    // The stored text 250000 comes back through the owner mask with two decimals, the same form
    // ownerSellingPrice gives.
    EXPECT_EQ(shown.netPrice, "250000.00");
    EXPECT_EQ(shown.commission, "7500.00");
    EXPECT_TRUE(shown.forSale);
    EXPECT_FALSE(shown.sold);
}

// Builds the expected refusal message: the box's caption, then the text exactly as typed inside
// quotes.
std::string notAnAmount(const std::string& box, const std::string& typed)
{
    return box + ": \"" + typed + "\" is not an amount. Type a number such as 1450.50.";
}

TEST(OwnerRecord, PricesStoreTheTypedNumberWithoutSeparators)
{
    TempFolder dir;
    // One blank record gives property 1 a place on file, and every case saves over it.
    TypedFile<PropertyRecord>(dir.path(), files::kProperty).append(PropertyRecord::blank());
    Session s;
    s.folder = dir.path();
    s.PropertyCount = 1;
    s.CurrentPropertyNo = 1;
    struct Case {
        const char* typed;
        const char* stored;  // 10 characters at most
    };
    const Case cases[] = {
        {"1,450", "1450"},
        {"1,450.50", "1450.50"},
        {"", ""},
        {"1,234,567.50", "1234567.50"},
        {"1,234,567.500", "1234567.5"},  // the same number, made to fit
    };
    ScriptedPrompter prompter;
    // Each case saves over the same record and reads it back, so each check sees only that case's
    // texts. Separators are stripped and the number is kept as typed. In the last row, 1234567.500
    // is 11 characters and drops its trailing zero to fit 10.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        OwnerFields f;
        f.netPrice = c.typed;
        f.commission = c.typed;
        ASSERT_TRUE(SaveOwnerRecord(s, f, prompter));
        const PropertyRecord r = *TypedFile<PropertyRecord>(dir.path(), files::kProperty).read(1);
        EXPECT_EQ(r.OwnerNetPrice, c.stored);
        EXPECT_EQ(r.OwnerCommission, c.stored);
    }
    // Valid amounts, blanks included, never raise a prompt.
    EXPECT_TRUE(prompter.asked.empty());
}

TEST(OwnerRecord, APriceThatIsNoNumberOrTooWideWritesNothing)
{
    TempFolder dir;
    auto p = PropertyRecord::blank();
    p.OwnerNetPrice = "250000";
    p.OwnerCommission = "7500";
    TypedFile<PropertyRecord>(dir.path(), files::kProperty).append(p);
    const std::string before = dir.read(files::kProperty);
    Session s;
    s.folder = dir.path();
    s.PropertyCount = 1;
    s.CurrentPropertyNo = 1;
    struct Case {
        const char* net;
        const char* commission;
        const char* box;
        const char* refused;
    };
    const Case cases[] = {
        {"abc", "7500", "Net Price", "abc"},
        {"250000", "1,45", "Commission", "1,45"},
        {"250000", "7.5%", "Commission", "7.5%"},
        {"123,456,789.50", "7500", "Net Price", "123,456,789.50"},  // 11 even as "...789.5"
    };
    // A fresh prompter per case lets exactly one message be expected, naming the refused box by
    // its caption. 1,45 is refused although 1,450 is accepted in the test above. The last net
    // price would still need 11 characters after losing its separators and trailing zero. Because
    // the file keeps its earlier bytes, neither the name nor the ticked box was written.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refused);
        ScriptedPrompter prompter;
        OwnerFields f;
        f.name = "Not written";
        f.netPrice = c.net;
        f.commission = c.commission;
        f.forSale = true;
        EXPECT_FALSE(SaveOwnerRecord(s, f, prompter));
        EXPECT_EQ(prompter.texts(), std::vector<std::string>{notAnAmount(c.box, c.refused)});
        EXPECT_EQ(dir.read(files::kProperty), before);
    }
}

TEST(Purchaser, AmountsStoreTheTypedNumberAndAnythingElseWritesNothing)
{
    TempFolder dir;
    ScriptedPrompter prompter;
    PurchaserFields f = purchaser("P1", "B1", "Bob");
    f.occupationalRent = "1,450";
    f.netPrice = "1,450.50";
    f.commission = "";
    ASSERT_TRUE(savePurchaser(dir.path(), f, prompter));
    const TypedFile<PurchaserRecord> file(dir.path(), files::kPurchasers);
    // Purchaser amounts are stored as single-precision floats, not text, so 1,450.50 becomes
    // 1450.5f and a blank becomes 0.
    EXPECT_EQ(file.read(1)->OccupationalRent, 1450.0f);
    EXPECT_EQ(file.read(1)->NetPrice, 1450.5f);
    EXPECT_EQ(file.read(1)->Commission, 0.0f);
    EXPECT_TRUE(prompter.asked.empty());

    const std::string before = dir.read(files::kPurchasers);
    struct Case {
        const char* box;
        std::string PurchaserFields::*field;
        std::string typed;
    };
    const Case cases[] = {
        {"Occupational Rent", &PurchaserFields::occupationalRent, "abc"},
        {"Net Price", &PurchaserFields::netPrice, "1,45"},
        {"Commission", &PurchaserFields::commission, "12.5x"},
        {"Net Price", &PurchaserFields::netPrice, "9" + std::string(40, '9')},  // beyond a Single
    };
    // g.*c.field sets only the amount under test, through a pointer to member, and leaves the
    // others valid. The 41-digit text exceeds the float range and is refused like a non-number. In
    // every case the purchasers file keeps its bytes, so B2 is never added.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ScriptedPrompter refused;
        PurchaserFields g = purchaser("P1", "B2", "Carol");
        g.*c.field = c.typed;
        EXPECT_FALSE(savePurchaser(dir.path(), g, refused));
        EXPECT_EQ(refused.texts(), std::vector<std::string>{notAnAmount(c.box, c.typed)});
        EXPECT_EQ(dir.read(files::kPurchasers), before);
    }
}

TEST(Agent, PropertiesSharingTenNameCharactersShareTheFirstAgent)
{
    TempFolder dir;
    const TypedFile<AgentRecord> file(dir.path(), files::kAgent);
    file.append(agent("Harbour Vi", "A1", "First Agency"));
    file.append(agent("Harbour Vi", "A2", "Second Agency"));
    file.append(agent("Ocean Driv", "A3", "Third Agency"));

    // All three names reduce to the key Harbour Vi: the first ten characters, after leading blanks
    // are dropped. Two records share that key, and the first one (A1) wins. Harbour alone matches
    // no record.
    for (const char* name : {"Harbour View North", "Harbour View South", "  Harbour Vi"}) {
        const auto found = findAgent(dir.path(), name);
        ASSERT_TRUE(found) << name;
        EXPECT_EQ(found->code, "A1") << name;
        EXPECT_EQ(found->name, "First Agency") << name;
    }
    EXPECT_FALSE(findAgent(dir.path(), "Harbour"));
}

TEST(Agent, SaveWritesOverTheRecordOfItsCodeOrAppends)
{
    TempFolder dir;
    const TypedFile<AgentRecord> file(dir.path(), files::kAgent);
    file.append(agent("Harbour Vi", "A1", "First Agency"));
    file.append(agent("Ocean Driv", "A2", "Second Agency"));
    ScriptedPrompter prompter;

    // A1 saved for another property moves there: same record, new key.
    AgentFields moved;
    moved.code = " A1 ";
    moved.name = "First Agency Ltd";
    moved.phone = "5550123";
    // The code is trimmed before matching, so " A1 " finds record 1. That record is written over
    // in place with the new property's key and details, the count stays 2, and Harbour View is
    // left without an agent.
    ASSERT_TRUE(saveAgent(dir.path(), "Ocean Drive Villa", moved, prompter));
    ASSERT_EQ(file.count(), 2);
    EXPECT_EQ(file.read(1)->PropertyKey, "Ocean Driv");
    EXPECT_EQ(file.read(1)->AgentName, "First Agency Ltd");
    EXPECT_FALSE(findAgent(dir.path(), "Harbour View"));

    AgentFields added;
    added.code = "A9";
    added.name = "New Agency";
    // A9 matches no code, so it is appended as record 3 under the key Harbour Vi.
    ASSERT_TRUE(saveAgent(dir.path(), "Harbour View", added, prompter));
    ASSERT_EQ(file.count(), 3);
    EXPECT_EQ(findAgent(dir.path(), "Harbour View North")->name, "New Agency");
    // Ocean Drive's first agent is still the moved one.
    EXPECT_EQ(findAgent(dir.path(), "Ocean Drive")->phone, "5550123");
    EXPECT_TRUE(prompter.asked.empty());
}

TEST(RequiredCodes, BlankCodeShowsItsMessageAndWritesNothing)
{
    TempFolder dir;
    // One agent and one purchaser on file give both files known bytes, so each refused save below
    // can be shown to have written nothing.
    TypedFile<AgentRecord>(dir.path(), files::kAgent).append(agent("Harbour Vi", "A1", "X"));
    ScriptedPrompter seed;
    ASSERT_TRUE(savePurchaser(dir.path(), purchaser("P1", "B1", "Bob"), seed));
    const std::string agentsBefore = dir.read(files::kAgent);
    const std::string purchasersBefore = dir.read(files::kPurchasers);

    struct Case {
        const char* what;
        std::function<bool(Prompter&)> save;
        const char* message;
    };
    // Each case saves through a lambda that captures the folder, and a code of blanks counts as
    // missing. When both purchaser codes are blank, only the property-code message appears,
    // because the checks stop at the first missing code.
    const Case cases[] = {
        {"agent code",
         [&](Prompter& p) {
             AgentFields f;
             f.code = "   ";
             f.name = "Nameless Agency";
             return saveAgent(dir.path(), "Harbour View", f, p);
         },
         "ERROR - Requires an Agent Code!!."},
        {"property code",
         [&](Prompter& p) { return savePurchaser(dir.path(), purchaser(" ", "B2", "Ann"), p); },
         "ERROR!! Requires a Property ID Code!!."},
        {"purchaser code",
         [&](Prompter& p) { return savePurchaser(dir.path(), purchaser("P1", "", "Ann"), p); },
         "ERROR!! Requires a Purchaser Code!!."},
        {"both codes: the property code is asked for first",
         [&](Prompter& p) { return savePurchaser(dir.path(), purchaser("", "", "Ann"), p); },
         "ERROR!! Requires a Property ID Code!!."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedPrompter prompter;
        EXPECT_FALSE(c.save(prompter));
        EXPECT_EQ(prompter.texts(), std::vector<std::string>{c.message});
        EXPECT_EQ(dir.read(files::kAgent), agentsBefore);
        EXPECT_EQ(dir.read(files::kPurchasers), purchasersBefore);
    }
}

TEST(UserFields, LastRecordOfTheKeyIsShownAndSavedOver)
{
    TempFolder dir;
    createSettings(dir.path());
    const TypedFile<UserFieldsRecord> file(dir.path(), files::kUser);
    // Two records share the key Harbour Vi. Loading takes the later one, trims its values, and
    // maps FieldValue[1..10] onto values[0..9].
    UserFieldsRecord older;
    older.PropertyKey = "Harbour Vi";
    older.FieldValue[1] = "old value";
    UserFieldsRecord newer = older;
    newer.FieldValue[1] = "  current value  ";
    newer.FieldValue[10] = "tenth";
    file.append(older);
    file.append(newer);

    for (const char* name : {"Harbour View North", "Harbour View South"}) {
        const UserFields f = loadUserFields(dir.path(), name);
        EXPECT_EQ(f.values[0], "current value") << name;
        EXPECT_EQ(f.values[9], "tenth") << name;
    }

    // Saving writes over that same later record rather than appending. The older record keeps "old
    // value" and the count stays 2.
    UserFields edited = loadUserFields(dir.path(), "Harbour View South");
    edited.values[0] = "edited";
    edited.labels[0] = "  Strata plan  ";
    edited.labels[9] = "Pool";
    const std::string settingsBefore = dir.read(files::kLandlord);
    saveUserFields(dir.path(), "Harbour View South", edited);

    ASSERT_EQ(file.count(), 2);
    EXPECT_EQ(file.read(1)->FieldValue[1], "old value");
    EXPECT_EQ(file.read(2)->FieldValue[1], "edited");
    EXPECT_EQ(loadUserFields(dir.path(), "Harbour View North").values[0], "edited");

    // The labels fill slots 1-10 of the settings and nothing else there changes.
    const LandlordRecord s = loadSettings(dir.path());
    EXPECT_EQ(s.PropertyFieldLabel[1], "Strata plan");
    EXPECT_EQ(s.PropertyFieldLabel[10], "Pool");
    const std::string settingsAfter = dir.read(files::kLandlord);
    // The ten labels sit in 50-byte slots starting at offset 924 (874 + 50), 500 bytes in all.
    // Every byte before and after that span must be unchanged, and the labels are trimmed before
    // they are stored.
    const std::size_t labels = 874 + 50;  // slot 1
    EXPECT_EQ(settingsAfter.substr(0, labels), settingsBefore.substr(0, labels));
    EXPECT_EQ(settingsAfter.substr(labels + 500), settingsBefore.substr(labels + 500));
    // Every property shows the same labels.
    EXPECT_EQ(loadUserFields(dir.path(), "Ocean Drive").labels[0], "Strata plan");
    // A property with no record of its own still gets the shared labels, but its values are blank.
    EXPECT_EQ(loadUserFields(dir.path(), "Ocean Drive").values[0], "");
}

TEST(UserFields, NameWithABlankAtItsTenthCharacterFindsItsValuesAgain)
{
    TempFolder dir;
    createSettings(dir.path());
    // Loading when the user file is missing creates the file and returns blank values.
    ASSERT_FALSE(dir.exists(files::kUser));
    EXPECT_EQ(loadUserFields(dir.path(), "Unit 5    Beach Rd").values[0], "");
    EXPECT_TRUE(dir.exists(files::kUser));  // created when missing

    UserFields f;
    f.values[0] = "first";
    // The key Unit 5 ends in four blanks. The second save must still match the record the first
    // save wrote, so the file holds one record and the load returns the later value.
    saveUserFields(dir.path(), "Unit 5    Beach Rd", f);
    f.values[0] = "second";
    saveUserFields(dir.path(), "Unit 5    Beach Rd", f);

    EXPECT_EQ(TypedFile<UserFieldsRecord>(dir.path(), files::kUser).count(), 1);
    EXPECT_EQ(loadUserFields(dir.path(), "Unit 5    Beach Rd").values[0], "second");
}

TEST(Purchaser, SaveReplacesThePurchaserOfTheSameProperty)
{
    TempFolder dir;
    ScriptedPrompter prompter;
    ASSERT_TRUE(savePurchaser(dir.path(), purchaser("P1", "B1", "Bob"), prompter));
    ASSERT_TRUE(savePurchaser(dir.path(), purchaser("P2", "B2", "Ann"), prompter));

    // Spaces around the property code are ignored, so Carol replaces Bob in record 1 instead of
    // being appended. A blank rent is stored as 0, and the leading space before 99.5 is accepted.
    PurchaserFields carol = purchaser(" P1 ", "B3", "Carol");
    carol.occupationalRent = "";
    carol.netPrice = "1,500.75";
    carol.commission = " 99.5";
    carol.saleDate = "1/02/2026";
    ASSERT_TRUE(savePurchaser(dir.path(), carol, prompter));

    const TypedFile<PurchaserRecord> file(dir.path(), files::kPurchasers);
    ASSERT_EQ(file.count(), 2);
    const PurchaserRecord r = *file.read(1);
    EXPECT_EQ(r.PropertyCode, "P1");
    EXPECT_EQ(r.PurchaserName, "Carol");
    EXPECT_EQ(r.OccupationalRent, 0.0f);
    EXPECT_EQ(r.NetPrice, 1500.75f);
    EXPECT_EQ(r.Commission, 99.5f);
    EXPECT_EQ(file.read(2)->PurchaserName, "Ann");

    // Reading back runs the stored floats through a mask, so 0 shows as .00 and 99.5 as 99.50. An
    // unknown code finds nothing, and noPurchaser supplies the empty form, whose net price is 0.
    const auto shown = FindRightPurchaser(dir.path(), "P1");
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->purchaserCode, "B3");
    EXPECT_EQ(shown->occupationalRent, ".00");
    EXPECT_EQ(shown->netPrice, "1500.75");
    EXPECT_EQ(shown->commission, "99.50");
    EXPECT_EQ(shown->saleDate, "1/02/2026");
    EXPECT_FALSE(FindRightPurchaser(dir.path(), "P3"));
    EXPECT_EQ(noPurchaser("P3").netPrice, "0");
}

TEST(Purchaser, DeleteRemovesOnlyTheShownPurchaserAndKeepsTheCountAtLeastOne)
{
    struct Case {
        const char* what;
        std::vector<std::string> codes;  // purchasers on file, in order
        std::string deleted;
        Answer answer;
        std::vector<std::string> left;
        bool removed;
        std::int32_t count;
    };
    // The cases delete the only record, where the count returned stays 1 though the file empties,
    // and a middle record. They also refuse the question, and pass an empty shown code, which is
    // confirmed yet removes nothing.
    const Case cases[] = {
        {"the only purchaser", {"P1"}, "P1", Answer::Yes, {}, true, 1},
        {"the middle one of three", {"P1", "P2", "P3"}, "P2", Answer::Yes, {"P1", "P3"}, true, 2},
        {"answered No", {"P1", "P2"}, "P2", Answer::No, {"P1", "P2"}, false, 0},
        {"no purchaser shown", {"P1", "P2"}, "", Answer::Yes, {"P1", "P2"}, false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        ScriptedPrompter seed;
        // Each purchaser's code is B followed by its property code, and its name is the property
        // code, so every record's bytes differ.
        for (const auto& code : c.codes)
            ASSERT_TRUE(savePurchaser(dir.path(), purchaser(code, "B" + code, code), seed));
        const TypedFile<PurchaserRecord> file(dir.path(), files::kPurchasers);
        const auto before = file.readAllRaw();

        // The prompter answers the single Yes/No question from the case. d.count is checked only
        // when the deletion was confirmed.
        ScriptedPrompter prompter({c.answer});
        const PurchaserDeletion d = DeletePurchaser(dir.path(), c.deleted, prompter);
        EXPECT_EQ(prompter.texts(), std::vector<std::string>{"Delete this Purchaser?"});
        EXPECT_EQ(prompter.asked[0].buttons, Buttons::YesNo);
        EXPECT_EQ(d.confirmed, c.answer == Answer::Yes);
        EXPECT_EQ(d.removed, c.removed);
        if (d.confirmed) {
            EXPECT_EQ(d.count, c.count);
        }

        // The survivors keep their bytes and their order; no scratch file is left.
        std::vector<std::string> expected;
        // The expected survivors are the original raw records whose code is in left, in their
        // original order.
        for (std::size_t i = 0; i < c.codes.size(); ++i) {
            if (std::find(c.left.begin(), c.left.end(), c.codes[i]) != c.left.end())
                expected.push_back(before[i]);
        }
        EXPECT_EQ(file.readAllRaw(), expected);
        // A file size of whole records only shows that no part record is left at its end.
        EXPECT_EQ(dir.read(files::kPurchasers).size(), c.left.size() * PurchaserRecord::kLength);
        EXPECT_EQ(filesIn(dir), std::vector<std::string>{files::kPurchasers});
    }
}

}  // namespace
}  // namespace rw
