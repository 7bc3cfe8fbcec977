/*
 * Tests how the two password levels are stored in a LandlordRecord and matched against it, how the
 * startup check and the password screen set a Session's flags, and how the gate functions refuse
 * Level 2 where the record flags a function as protected. setPasswords writes hashes into
 * PasswordHashes, and matchPassword turns an entry into a PasswordLevel. allowed and allowedOrTell
 * combine the Session's flags with the record's Protect fields. Tests that touch the file first
 * create the settings in a TempFolder, and a ScriptedPrompter answers from a script and captures
 * every message.
 */
#include "no_free_descriptors.h"
#include "platform/scripted_prompter.h"
#include "properties/editing_lock.h"
#include "settings/passwords.h"
#include "store/settings.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

namespace rw {
namespace {

using test::TempFolder;
using L = PasswordLevel;

TEST(Passwords, HashedLevelsMatchTheirEntriesOnly)
{
    LandlordRecord r;
    // Level 1 is given with spaces around it, so the cases below show that a padded entry and a
    // bare one both match it.
    setPasswords(r, "  boss ", "clerk");
    // The hashes of both levels must fit the record's 60-character field. Neither plain password
    // may appear in that field or in the plain fields.
    EXPECT_LE(r.PasswordHashes.size(), 60u);
    EXPECT_EQ(r.PasswordHashes.find("boss"), std::string::npos);
    EXPECT_EQ(r.PasswordHashes.find("clerk"), std::string::npos);
    EXPECT_TRUE(r.AdminPassword.empty());
    EXPECT_TRUE(r.Level2Password.empty());

    // The field survives the record's 60-character width and a trip through the file.
    TempFolder dir;
    saveSettings(dir.path(), r);
    const LandlordRecord back = loadSettings(dir.path());
    EXPECT_EQ(back.PasswordHashes, r.PasswordHashes);

    // Worked: 'clerk XY' cut to six characters is 'clerk ', which trims to 'clerk', so it opens
    // Level 2. 'Boss' shows that matching is case-sensitive, and 'bos' shows that a prefix opens
    // nothing.
    const std::pair<const char*, L> cases[] = {
        {"boss", L::Level1},     {" boss ", L::Level1}, {"clerk", L::Level2},
        {"clerk XY", L::Level2},  // entries are cut to 6 characters, then trimmed
        {"Boss", L::None},       {"", L::None},         {"bos", L::None},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(matchPassword(back, cases[i].first), cases[i].second) << "case " << i;
}

TEST(Passwords, EqualPasswordsOfBothLevelsHashDifferently)
{
    LandlordRecord r;
    setPasswords(r, "same", "same");
    // The search starts at offset 3 and takes the text between the first '$' and the next one,
    // then the text after that. The two parts must differ, so equal passwords do not leave equal
    // stored text.
    const auto first = r.PasswordHashes.find('$', 3);
    const auto second = r.PasswordHashes.find('$', first + 1);
    EXPECT_NE(r.PasswordHashes.substr(first + 1, second - first - 1),
              r.PasswordHashes.substr(second + 1));
    // With one password for both levels, Level 1 wins.
    EXPECT_EQ(matchPassword(r, "same"), L::Level1);
}

TEST(Passwords, LevelsWithoutPasswordAreMatchedByAnEmptyEntry)
{
    LandlordRecord none;
    // A level without a password is opened by an empty entry, and the highest such level is given,
    // which here is Level 1.
    EXPECT_EQ(matchPassword(none, ""), L::Level1);

    LandlordRecord onlyLevel2;
    setPasswords(onlyLevel2, "", "clerk");
    EXPECT_FALSE(levelHasPassword(onlyLevel2, L::Level1));
    EXPECT_EQ(matchPassword(onlyLevel2, ""), L::Level1);
    EXPECT_EQ(matchPassword(onlyLevel2, "clerk"), L::Level2);

    LandlordRecord onlyLevel1;
    setPasswords(onlyLevel1, "boss", "");
    // With only Level 1 protected, an empty entry gives Level 2, and a wrong entry opens nothing
    // rather than falling back to the open level.
    EXPECT_EQ(matchPassword(onlyLevel1, ""), L::Level2);
    EXPECT_EQ(matchPassword(onlyLevel1, "x"), L::None);
}

TEST(Passwords, ChangingOneLevelKeepsTheOther)
{
    LandlordRecord r;
    setPasswords(r, "boss", "clerk");
    // An empty argument keeps that level's hash; only Level 2 is replaced, so the old Level 2
    // password stops matching.
    setPasswords(r, "", "desk");
    EXPECT_EQ(matchPassword(r, "boss"), L::Level1);
    EXPECT_EQ(matchPassword(r, "desk"), L::Level2);
    EXPECT_EQ(matchPassword(r, "clerk"), L::None);
}

TEST(Passwords, PlainPasswordsOfEarlierDataAreAcceptedThenHashed)
{
    // Records written before hashing hold plain passwords in AdminPassword and Level2Password, and
    // matchPassword still accepts these.
    LandlordRecord r;
    r.AdminPassword = "old1";
    r.Level2Password = "old2";
    EXPECT_EQ(matchPassword(r, "old1"), L::Level1);
    EXPECT_EQ(matchPassword(r, "old2"), L::Level2);

    LandlordRecord level2Only;
    level2Only.Level2Password = "old2";
    // Even with Level 1 unset, the plain Level 2 password maps to Level 2.
    EXPECT_EQ(matchPassword(level2Only, "old2"), L::Level2);

    // Any setPasswords call, even with both arguments empty, moves the plain passwords into
    // PasswordHashes and clears the plain fields, and both passwords still match afterwards.
    setPasswords(r, "", "");
    EXPECT_TRUE(r.AdminPassword.empty());
    EXPECT_TRUE(r.Level2Password.empty());
    EXPECT_FALSE(r.PasswordHashes.empty());
    EXPECT_EQ(matchPassword(r, "old1"), L::Level1);
    EXPECT_EQ(matchPassword(r, "old2"), L::Level2);
}

TEST(Passwords, UnreadableHashFieldOpensNothing)
{
    LandlordRecord r;
    // A field that cannot be parsed counts as a Level 1 password and matches no entry, not even an
    // empty one or its own text, so damage locks rather than opens.
    r.PasswordHashes = "garbage$";
    EXPECT_TRUE(levelHasPassword(r, L::Level1));
    EXPECT_EQ(matchPassword(r, ""), L::None);
    EXPECT_EQ(matchPassword(r, "garbage"), L::None);
}

TEST(Passwords, StartupPromptSetsTheLevelOrTellsIllegalPassword)
{
    TempFolder dir;
    createSettings(dir.path());
    updateSettings(dir.path(), [](LandlordRecord& r) { setPasswords(r, "boss", "clerk"); });
    Session s;
    s.folder = dir.path();
    ScriptedPrompter prompter;
    // A right entry sets only its own level's flag and clears the other, so the second call
    // replaces the first; no message is asked.
    EXPECT_EQ(checkStartupPassword(s, prompter, "clerk"), PasswordCheck::Opened);
    EXPECT_TRUE(s.Level2PasswordGiven);
    EXPECT_FALSE(s.AdminPasswordGiven);
    EXPECT_EQ(checkStartupPassword(s, prompter, "boss"), PasswordCheck::Opened);
    EXPECT_TRUE(s.AdminPasswordGiven);
    EXPECT_FALSE(s.Level2PasswordGiven);
    EXPECT_TRUE(prompter.asked.empty());

    // A wrong entry: OK gives another try, Cancel ends the program.
    const std::pair<Answer, PasswordCheck> answers[] = {{Answer::Ok, PasswordCheck::TryAgain},
                                                        {Answer::Cancel, PasswordCheck::End}};
    // Each pass clears earlier questions and scripts one answer. A wrong entry asks exactly one
    // question, whose answer picks the result, and leaves both flags cleared.
    for (const auto& [answer, result] : answers) {
        prompter.asked.clear();
        prompter.script(answer);
        EXPECT_EQ(checkStartupPassword(s, prompter, "nope"), result);
        EXPECT_FALSE(s.AdminPasswordGiven);
        EXPECT_FALSE(s.Level2PasswordGiven);
        ASSERT_EQ(prompter.asked.size(), 1u);
        EXPECT_EQ(prompter.asked[0].text, "Illegal Password\n\nClick OK to type the password "
                                          "again, or Cancel to end Rentwick.");
        EXPECT_EQ(prompter.asked[0].buttons, Buttons::OkCancel);
        EXPECT_EQ(prompter.asked[0].icon, Icon::Critical);
        EXPECT_EQ(prompter.asked[0].title, "Password Message");
        EXPECT_EQ(prompter.asked[0].defaultAnswer, Answer::Ok);
    }
}

TEST(Passwords, PasswordScreenTurnsProtectionOnOnlyWithAPassword)
{
    TempFolder dir;
    createSettings(dir.path());
    Session s;
    s.folder = dir.path();
    // Spaces alone count as no password, so protection stays off, stored as 0.
    savePasswordScreen(s, "  ", "");
    EXPECT_EQ(loadSettings(dir.path()).PasswordOn, 0);
    EXPECT_FALSE(s.PasswordOn);
    // A Level 2 password alone turns protection on, stored as -1 in the file and mirrored on the
    // Session.
    savePasswordScreen(s, "", "clerk");
    EXPECT_EQ(loadSettings(dir.path()).PasswordOn, -1);
    EXPECT_TRUE(s.PasswordOn);
    EXPECT_EQ(matchPassword(loadSettings(dir.path()), "clerk"), L::Level2);
}

TEST(PasswordGate, RefusesOnlyLevel2OnProtectedFunctions)
{
    struct Case {
        bool on;
        bool admin;
        std::int16_t flag;
        bool allowed;
    };
    // A flag of -1 protects the function, and 0 leaves it open to Level 2.
    const Case cases[] = {
        {false, false, -1, true},  // protection off
        {true, true, -1, true},    // Level 1 goes everywhere
        {true, false, -1, false},  // Level 2 refused where flagged
        {true, false, 0, true},
    };
    for (const auto& c : cases) {
        Session s;
        s.PasswordOn = c.on;
        s.AdminPasswordGiven = c.admin;
        LandlordRecord r;
        r.ProtectLedger = c.flag;
        // Protect::Editing is governed by the ProtectEditing3 field.
        r.ProtectEditing3 = c.flag;
        EXPECT_EQ(allowed(s, r, Protect::Ledger), c.allowed);
        EXPECT_EQ(allowed(s, r, Protect::Editing), c.allowed);
        // Billing's flag is never set here, so Billing stays allowed in every case.
        EXPECT_TRUE(allowed(s, r, Protect::Billing));
        // configurationAllowed depends only on the Session: it allows when protection is off or
        // Level 1 was given.
        EXPECT_EQ(configurationAllowed(s), !c.on || c.admin);
    }

    TempFolder dir;
    createSettings(dir.path());
    updateSettings(dir.path(), [](LandlordRecord& r) { r.ProtectExpenses = -1; });
    Session s;
    s.folder = dir.path();
    s.PasswordOn = true;
    ScriptedPrompter prompter;
    // allowedOrTell reads the saved settings through s.folder. Only Expenses is flagged, so one
    // refusal is told and Receipts passes silently.
    EXPECT_FALSE(allowedOrTell(s, prompter, Protect::Expenses));
    EXPECT_TRUE(allowedOrTell(s, prompter, Protect::Receipts));
    EXPECT_EQ(prompter.texts(), std::vector<std::string>{"Access Denied - PassWord Protected"});
}

// Settings that cannot be read lock every protected function for Level 2, and the refusal
// says why instead of only blaming the password.
TEST(PasswordGate, UnreadableSettingsRefuseWithTheReason)
{
    TempFolder dir;
    createSettings(dir.path());
    GateSettings gate;
    {
        test::NoFreeDescriptors noneFree;  // the settings file cannot be opened
        // The inner scope ends the descriptor shortage right after this call, so the readable case
        // below opens the file normally.
        gate = gateSettings(dir.path());
    }
    EXPECT_NE(gate.unreadable.find("landlord.dat"), std::string::npos) << gate.unreadable;
    const std::string told = accessDeniedText(gate);
    EXPECT_TRUE(told.starts_with(kPassWordMessage)) << told;
    EXPECT_NE(told.find("The settings could not be read: " + gate.unreadable), std::string::npos)
        << told;
    // With unreadable settings, even Billing and Receipts, which were open in the earlier test,
    // are refused to Level 2.
    for (const Protect what : {Protect::Billing, Protect::Receipts, Protect::Ledger,
                               Protect::Expenses, Protect::Manager, Protect::Editing}) {
        Session s;
        s.PasswordOn = true;
        EXPECT_FALSE(allowed(s, gate.settings, what));
        // Level 1 passes without the settings.
        s.AdminPasswordGiven = true;
        EXPECT_TRUE(allowed(s, gate.settings, what));
    }

    // Readable settings keep the plain message.
    const GateSettings readable = gateSettings(dir.path());
    EXPECT_TRUE(readable.unreadable.empty());
    EXPECT_EQ(accessDeniedText(readable), kPassWordMessage);
}

TEST(PasswordGate, EditingLockRefusesLevel2OnlyWhereEditingIsProtected)
{
    struct Case {
        bool on;
        bool admin;
        std::int16_t flag;
        bool allowed;
    };
    const Case cases[] = {{false, false, -1, true},
                          {true, true, -1, true},
                          {true, false, -1, false},
                          {true, false, 0, true}};
    for (const auto& c : cases) {
        TempFolder dir;
        createSettings(dir.path());
        // Each case writes its flag to its own folder, since editingLocked and
        // editingAllowedOrTell read ProtectEditing3 from the saved settings rather than from a
        // record passed in.
        updateSettings(dir.path(), [&](LandlordRecord& r) { r.ProtectEditing3 = c.flag; });
        Session s;
        s.folder = dir.path();
        s.PasswordOn = c.on;
        s.AdminPasswordGiven = c.admin;
        ScriptedPrompter prompter;
        EXPECT_EQ(editingLocked(s), !c.allowed);
        EXPECT_EQ(editingAllowedOrTell(s, prompter), c.allowed);
        // A refusal tells the plain message once; an allowed edit tells nothing.
        EXPECT_EQ(prompter.texts(), c.allowed ? std::vector<std::string>{}
                                              : std::vector<std::string>{kPassWordMessage});
    }
}

}  // namespace
}  // namespace rw
