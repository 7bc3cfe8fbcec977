/*
 * Tests how the settings record's stored words and -1/0 flags become session values, and how the
 * configuration screen moves settings between file, buffer and form. The Screen fixture makes a
 * fresh settings file. open() loads the record into a buffer and fills a form from it.
 * applyConfiguration copies the form into the buffer step by step, stopping with a prompt at the
 * first bad entry. exitConfiguration writes the buffer back to landlord.dat and may end the
 * program. Tests that change the file with updateSettings do so before open(), so buffer and form
 * see the change.
 */
#include "platform/scripted_prompter.h"
#include "settings/configuration.h"
#include "settings/passwords.h"
#include "store/settings.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

namespace rw {
namespace {

// The settings record's words and the session's values: what start-up and Apply translate.
TEST(SessionSettings, WordsOfTheSettingsRecord)
{
    // Only the exact lowercase word "yes", once surrounding spaces are trimmed, reads as true.
    // "Yes", "YES" and "yess" are all false, and so is an empty field.
    const std::pair<const char*, bool> yes[] = {{"yes", true},  {"  yes ", true}, {"Yes", false},
                                                {"YES", false}, {"no", false},    {"", false},
                                                {"yess", false}};
    for (const auto& [stored, on] : yes)
        EXPECT_EQ(settingsYes(stored), on) << "'" << stored << "'";
    EXPECT_EQ(settingsYesText(true), "yes");
    EXPECT_EQ(settingsYesText(false), "no");

    // Boolean fields are stored as -1 for true and 0 for false, and the two helpers convert in
    // both directions.
    EXPECT_TRUE(settingsFlag(-1));
    EXPECT_FALSE(settingsFlag(0));
    EXPECT_EQ(settingsFlagValue(true), -1);
    EXPECT_EQ(settingsFlagValue(false), 0);

    // Only "aus" after trimming gives DayFirst. "AUS", "usa" and an empty word all fall back to
    // MonthFirst, so month first is the default for anything unrecognised.
    const std::pair<const char*, DateOrder> orders[] = {{"aus", DateOrder::DayFirst},
                                                        {" aus  ", DateOrder::DayFirst},
                                                        {"usa", DateOrder::MonthFirst},
                                                        {"AUS", DateOrder::MonthFirst},
                                                        {"", DateOrder::MonthFirst}};
    for (const auto& [stored, order] : orders)
        EXPECT_EQ(settingsDateOrder(stored), order) << "'" << stored << "'";
    EXPECT_EQ(settingsDateFormatText(DateOrder::DayFirst), "aus");
    EXPECT_EQ(settingsDateFormatText(DateOrder::MonthFirst), "usa");
}

using test::TempFolder;

// The constructor body uses dir, which works because dir is declared before session, prompter,
// buffer and form and so is built first. Call open() again after any updateSettings, or buffer and
// form keep the older values.
struct Screen {
    Screen()
    {
        createSettings(dir.path());
        applyCaptionWords(dir.path(), true);
        session.folder = dir.path();
    }
    void open()
    {
        buffer = loadSettings(dir.path());
        form = formFromSettings(buffer);
    }
    TempFolder dir;
    Session session;
    ScriptedPrompter prompter;
    LandlordRecord buffer;
    ConfigurationForm form;
};

// With no Apply, exit still writes the buffer back, and the file must stay byte for byte as it
// was.
TEST(Configuration, ExitWithoutApplyWritesTheRecordBackUnchanged)
{
    Screen s;
    const std::string before = s.dir.read("landlord.dat");
    s.open();
    EXPECT_EQ(exitConfiguration(s.buffer, s.session, s.prompter), ExitResult::Closed);
    EXPECT_EQ(s.dir.read("landlord.dat"), before);
}

TEST(Configuration, OpeningFillsTheFormFromTheSettings)
{
    Screen s;
    // The lambda edits the record on disk, so open() must follow for the form to show these
    // values.
    updateSettings(s.dir.path(), [](LandlordRecord& r) {
        r.ChargedBy = "Weekly";
        r.HeadingItalic2 = "TRUE";
        r.DontBackupOnExit = -1;
        r.AutoBackupOnExit = -1;
    });
    s.open();
    // chargedByChoice maps the stored word to a list choice, so "Weekly" shows as "Week" and
    // "Yearly" as "Year". An empty word stays empty.
    EXPECT_EQ(s.form.chargedBy, "Week");
    EXPECT_TRUE(s.form.headingFont[1].italic);
    EXPECT_FALSE(s.form.headingFont[0].italic);  // "false"
    EXPECT_EQ(s.form.headingFont[0].size, 20.0f);
    EXPECT_TRUE(s.form.dontBackupOnExit);
    EXPECT_FALSE(s.form.autoBackupOnExit);  // "Ask" is shown while backups are off
    EXPECT_EQ(s.form.logoPosition, LogoPosition::Center);
    EXPECT_EQ(chargedByChoice(""), "");
    EXPECT_EQ(chargedByChoice("Yearly"), "Year");
}

TEST(Configuration, DateFormatShownIsTheOrderInUse)
{
    // Whatever the system's order: a folder never applied works month first and says so.
    const std::pair<const char*, const char*> cases[] = {
        {"aus", "dd/mm/yy"}, {" aus ", "dd/mm/yy"}, {"usa", "mm/dd/yy"}, {"", "mm/dd/yy"}};
    for (const auto& [stored, shown] : cases) {
        Screen s;
        const std::string text = stored;
        updateSettings(s.dir.path(), [&](LandlordRecord& r) { r.DateFormat = text; });
        s.open();
        EXPECT_EQ(s.form.dateFormat, shown) << "'" << stored << "'";
    }
}

// Apply works in a fixed order. The letterhead lines and fonts are written to the file before the
// charged-by check, but the money symbol comes later and is not applied. Here it stays "$" in both
// the file and the buffer until a later Apply with "Week" succeeds.
TEST(Configuration, IllegalUnitStopsApplyAfterTheLetterhead)
{
    Screen s;
    updateSettings(s.dir.path(), [](LandlordRecord& r) { r.ChargedBy.clear(); });
    s.open();
    EXPECT_EQ(s.form.chargedBy, "");
    s.form.headingLine[0] = "Harbour Lettings";
    s.form.headingFont[0] = {"Verdana", 16, true};
    s.form.moneySymbol = "EUR";
    s.form.dateFormat = kDateFormatDayFirst;
    EXPECT_EQ(applyConfiguration(s.buffer, s.form, s.session, s.prompter),
              ApplyResult::StoppedChargedBy);
    EXPECT_EQ(s.prompter.texts(), std::vector<std::string>{"Illegal \"Charged by \" entry"});
    const LandlordRecord onFile = loadSettings(s.dir.path());
    EXPECT_EQ(onFile.HeadingLine1, "Harbour Lettings");
    EXPECT_EQ(onFile.HeadingFont1, "Verdana");
    EXPECT_EQ(onFile.HeadingSize1, 16.0f);
    // The italic tick is stored as the word "True", not as a -1 flag.
    EXPECT_EQ(onFile.HeadingItalic1, "True");
    EXPECT_EQ(onFile.MoneySymbol, "$");
    EXPECT_EQ(s.buffer.MoneySymbol, "$");

    s.form.chargedBy = "Week";
    EXPECT_EQ(applyConfiguration(s.buffer, s.form, s.session, s.prompter), ApplyResult::Applied);
    EXPECT_EQ(s.buffer.MoneySymbol, "EUR");
    EXPECT_EQ(s.buffer.DateFormat, "aus");
    EXPECT_EQ(s.session.DateFormat, DateOrder::DayFirst);
    // Apply leaves the rest to Exit.
    EXPECT_EQ(loadSettings(s.dir.path()).MoneySymbol, "$");
    exitConfiguration(s.buffer, s.session, s.prompter);
    EXPECT_EQ(loadSettings(s.dir.path()).MoneySymbol, "EUR");
    EXPECT_EQ(loadSettings(s.dir.path()).ChargedBy, "Week");
}

// Ticking the logo with no file chosen stops Apply with an OK/Cancel prompt whose default is
// Cancel. The backup flag, set before that step, reaches the buffer, while ShowLogo and the
// access-list flags after it stay 0.
TEST(Configuration, LogoWithoutAFileStopsBeforeTheAccessList)
{
    Screen s;
    s.open();
    s.form.dontBackupOnExit = true;
    s.form.showLogo = true;
    s.form.protectBilling = true;
    s.prompter.script(Answer::Ok);
    EXPECT_EQ(applyConfiguration(s.buffer, s.form, s.session, s.prompter),
              ApplyResult::StoppedNoLogo);
    ASSERT_EQ(s.prompter.asked.size(), 1u);
    EXPECT_EQ(s.prompter.asked[0].text, "No Logo file Selected");
    EXPECT_EQ(s.prompter.asked[0].buttons, Buttons::OkCancel);
    EXPECT_EQ(s.prompter.asked[0].icon, Icon::Critical);
    EXPECT_EQ(s.prompter.asked[0].defaultAnswer, Answer::Cancel);
    EXPECT_EQ(s.buffer.DontBackupOnExit, -1);
    EXPECT_EQ(s.buffer.ShowLogo, 0);
    EXPECT_EQ(s.buffer.ProtectBilling, 0);

    // Once a file is given, the position flags are exclusive (Right -1, Center 0), and LogoDrive
    // takes the root of the folder, "/". Ticking protectEditing sets all three editing levels.
    s.form.logoFile = "logo.jpg";
    s.form.logoFolder = "/home/me/pictures";
    s.form.logoPosition = LogoPosition::Right;
    s.form.protectEditing = true;
    EXPECT_EQ(applyConfiguration(s.buffer, s.form, s.session, s.prompter), ApplyResult::Applied);
    EXPECT_EQ(s.buffer.ShowLogo, -1);
    EXPECT_EQ(s.buffer.LogoRight, -1);
    EXPECT_EQ(s.buffer.LogoCenter, 0);
    EXPECT_EQ(s.buffer.LogoDrive, "/");
    EXPECT_EQ(s.buffer.ProtectBilling, -1);
    EXPECT_EQ(s.buffer.ProtectEditing1, -1);
    EXPECT_EQ(s.buffer.ProtectEditing2, -1);
    EXPECT_EQ(s.buffer.ProtectEditing3, -1);
}

TEST(Configuration, ProtectionTickedEndsTheProgramOnExit)
{
    // Whether or not protection was already on, ticking it sets PasswordJustSet. Exit then shows
    // one password message, saves PasswordOn as -1 and asks the program to end.
    for (bool wasOn : {false, true}) {
        Screen s;
        if (wasOn)
            updateSettings(s.dir.path(), [](LandlordRecord& r) { r.PasswordOn = -1; });
        s.open();
        setPasswordTick(s.buffer, s.session, true);
        s.form.passwordOn = true;
        applyConfiguration(s.buffer, s.form, s.session, s.prompter);
        EXPECT_TRUE(s.session.PasswordJustSet);
        EXPECT_EQ(exitConfiguration(s.buffer, s.session, s.prompter), ExitResult::EndProgram);
        ASSERT_EQ(s.prompter.asked.size(), 1u);
        EXPECT_EQ(s.prompter.asked[0].text, "Rentwick will Exit for Password to take effect.");
        EXPECT_EQ(s.prompter.asked[0].title, "Password Message");
        EXPECT_EQ(loadSettings(s.dir.path()).PasswordOn, -1);
    }
}

// Unticking protection clears every stored hash, so level 1 no longer has a password. Exit closes
// normally, without the end-program message.
TEST(Configuration, ProtectionUntickedClearsBothPasswords)
{
    Screen s;
    updateSettings(s.dir.path(), [](LandlordRecord& r) {
        setPasswords(r, "boss", "clerk");
        r.PasswordOn = -1;
    });
    s.open();
    setPasswordTick(s.buffer, s.session, false);
    s.form.passwordOn = false;
    applyConfiguration(s.buffer, s.form, s.session, s.prompter);
    EXPECT_EQ(exitConfiguration(s.buffer, s.session, s.prompter), ExitResult::Closed);
    const LandlordRecord r = loadSettings(s.dir.path());
    EXPECT_EQ(r.PasswordOn, 0);
    EXPECT_TRUE(r.PasswordHashes.empty());
    EXPECT_FALSE(levelHasPassword(r, PasswordLevel::Level1));
}

}  // namespace
}  // namespace rw

namespace rw {
namespace {

// setHeadingFont takes a zero-based line index, so 2 fills the third line's text, font and size in
// the buffer at once. The italic word stays "False", and the first line is untouched.
TEST(Configuration, HeadingFontReachesTheBufferAtOnceButNotItsItalic)
{
    LandlordRecord b;
    b.HeadingItalic3 = "False";
    setHeadingFont(b, 2, "Third line", {"Verdana", 14, true});
    EXPECT_EQ(b.HeadingLine3, "Third line");
    EXPECT_EQ(b.HeadingFont3, "Verdana");
    EXPECT_EQ(b.HeadingSize3, 14.0f);
    EXPECT_EQ(b.HeadingItalic3, "False");
    EXPECT_EQ(b.HeadingLine1, "");
}

}  // namespace
}  // namespace rw
