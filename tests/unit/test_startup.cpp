/*
 * Drives the program's start-up on temporary data folders, with a fixed clock, scripted answers
 * and hooks that count the windows shown. The checks cover the first start, a later start,
 * settings written at older data versions, and the files those starts create, upgrade or rebuild.
 * Launch mirrors the launch order: on a first run, startUp is called once, then the data folder is
 * written, then startUp runs again. Most upgrade tests build the old state with prepareVersion,
 * which does one full first launch and then rewrites the settings record. The last test checks the
 * backup question asked at shutdown.
 */
#include "app/startup.h"
#include "no_free_descriptors.h"
#include "platform/fixed_clock.h"
#include "platform/scripted_prompter.h"
#include "store/codec.h"
#include "store/data_files.h"
#include "store/file_names.h"
#include "store/record_file.h"
#include "store/records.h"
#include "store/settings.h"
#include "store/text.h"
#include "store/text_file.h"
#include "store/upgrade.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>

namespace rw {
namespace {

using test::TempFolder;

// The default day for every Launch. The tests that need another day reset the clock.
const Date kToday{2026, 12, 16};

// The expected report settings file: d is the start date and t the end date of each of the three
// sections. The line of five spaces is part of the expected text.
std::vector<std::string> report440(const std::string& d, const std::string& t)
{
    return {";Rprtdata.lst",
            "",
            "[Income]",
            "Tenant=no",
            "Property=yes",
            "Description=no",
            "Charges=yes",
            "Receipt=no",
            "SortIncomeBy=Property ID",
            "Totals=no",
            "DateStart=" + d,
            "DateEnd=" + t,
            "",
            "[Expenses]",
            "DateStartExpenses=" + d,
            "DateEndExpenses=" + t,
            "ExpenseTotals=no",
            "ReportExpensesBy=Description",
            "",
            "[Description]",
            "DateStartDescription=" + d,
            "DateEndDescription=" + t,
            "TotalsDescription=no",
            "     ",
            "[Report]",
            "LastReportBy=PropertyID",
            "LastReportType=Income",
            "IncludeCharges=yes",
            "IncludeReceipts=yes"};
}

// A file that cannot be read gives no lines, so a missing file compares as empty.
std::vector<std::string> lines(const TempFolder& dir, const char* name)
{
    auto l = readLines(dir / name);
    return l ? *l : std::vector<std::string>{};
}

// Runs the launch order of the program: a first run starts up twice.
struct Launch {
    explicit Launch(const TempFolder& dir) { session.folder = dir.path(); }

    // The hooks are set on each run and capture this. The configuration hook stands in for a user
    // who applies chosenDateFormat when one is given. isFirstRun must be asked before the first
    // startUp, because that call creates the settings. A first run that ends stops without writing
    // the data folder; otherwise startUp runs once more after writeDataFolder.
    StartResult run()
    {
        hooks.showConfiguration = [this] {
            ++configurationShown;
            if (chosenDateFormat) {
                updateSettings(session.folder,
                               [this](LandlordRecord& r) { r.DateFormat = *chosenDateFormat; });
            }
        };
        hooks.showClosingWindow = [this] { ++closingShown; };
        hooks.askPassword = [this] {
            ++passwordAsked;
            return passwordAnswer;
        };
        if (isFirstRun(session.folder) &&
            startUp(session, prompter, clock, hooks) == StartResult::EndProgram)
            return StartResult::EndProgram;
        writeDataFolder(session.folder);
        return startUp(session, prompter, clock, hooks);
    }

    Session session;
    ScriptedPrompter prompter;
    FixedClock clock{kToday};
    StartUpHooks hooks;
    std::optional<std::string> chosenDateFormat;  // saved by the configuration when given
    int configurationShown = 0;
    int closingShown = 0;
    int passwordAsked = 0;
    // The password hook answers yes unless a test sets this to false.
    bool passwordAnswer = true;
};

// Only regular files are listed, so the Backup folder is left out of the set.
std::set<std::string> filesIn(const TempFolder& dir)
{
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        if (e.is_regular_file())
            names.insert(e.path().filename().string());
    }
    return names;
}

// The first start creates exactly these 13 files and the Backup folder. Every file except the
// settings and the report settings is empty, and the settings record is 1790 bytes long. The start
// shows the configuration once, asks no password and no question, and finds no properties or
// tenants.
TEST(FirstStart, CreatesExactlyTheDataFilesAndTheSettings)
{
    TempFolder dir;
    Launch launch(dir);
    ASSERT_EQ(launch.run(), StartResult::Ready);

    const std::set<std::string> expected = {
        "landlord.dat", "Property.dat",    "History.dat",  "history.old",      "purchasers.dat",
        "expenses.dat", "paytocodes.dat",  "expcodes.dat", "Descriptions.dat", "Global.dat",
        "comments.dat", "chargesdesc.dat", "Rprtdata.lst"};
    EXPECT_EQ(filesIn(dir), expected);
    for (const auto& name : expected) {
        if (name != "landlord.dat" && name != "Rprtdata.lst") {
            EXPECT_EQ(dir.read(name).size(), 0u) << name;
        }
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir / "Backup"));
    EXPECT_EQ(dir.read("landlord.dat").size(), 1790u);
    // Fields the start sets to blank are written as blanks, not left as they were made.
    EXPECT_EQ(dir.read("landlord.dat").substr(1750, 20), std::string(20, ' '));  // LogoFile

    const LandlordRecord r = loadSettings(dir.path());
    EXPECT_EQ(r.DataVersion, "5.3");
    EXPECT_EQ(r.TaxName, "Tax");
    EXPECT_EQ(r.ShowTaxColumn, -1);
    EXPECT_EQ(r.ChargedBy, "Month");
    EXPECT_EQ(r.BillCopies, 1);
    EXPECT_EQ(r.BusinessCode, "MyBus");
    EXPECT_EQ(r.PropertyWord, "Property");
    EXPECT_EQ(r.TenantWord, "Tenant");
    EXPECT_EQ(r.PropertyPicture, "bl00130.jpg");
    EXPECT_EQ(r.DataFolder, dir.path().string());
    EXPECT_EQ(r.BackupFolder, (dir / "Backup").string());
    EXPECT_EQ(r.BackupDrive, "/");
    const float sizes[] = {r.HeadingSize1, r.HeadingSize2, r.HeadingSize3,
                           r.HeadingSize4, r.HeadingSize5, r.BillTitleSize};
    const float expectedSizes[] = {20, 12, 12, 10, 10, 18};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(sizes[i], expectedSizes[i]) << i;

    // The 4.40 report settings with the lines of the "[Report]" step, dated today in the
    // system's order, which the first start proposes and keeps.
    EXPECT_EQ(lines(dir, "Rprtdata.lst"), report440("16/12/2026", "16/12/2026"));

    EXPECT_EQ(launch.configurationShown, 1);
    EXPECT_TRUE(launch.session.FirstRunMessage);
    EXPECT_EQ(launch.passwordAsked, 0);
    EXPECT_TRUE(launch.session.PostToLedger);
    EXPECT_FALSE(launch.session.PrintReceipts);
    EXPECT_EQ(launch.session.PropertyCount, 0);
    EXPECT_EQ(launch.session.TenantCount, 0);
    EXPECT_TRUE(launch.prompter.asked.empty());
}

// A later start is not a first run, so startUp runs once. It shows the closing window but not the
// configuration, and leaves the report settings untouched even though the day has moved.
TEST(FirstStart, SecondStartShowsNoConfigurationAndRewritesNothing)
{
    TempFolder dir;
    Launch(dir).run();
    const std::string report = dir.read("Rprtdata.lst");

    Launch second(dir);
    second.clock.setToday({2027, 1, 5});
    ASSERT_EQ(second.run(), StartResult::Ready);
    EXPECT_EQ(second.configurationShown, 0);
    EXPECT_FALSE(second.session.FirstRunMessage);
    EXPECT_EQ(second.closingShown, 1);
    EXPECT_EQ(dir.read("Rprtdata.lst"), report);
    EXPECT_EQ(loadSettings(dir.path()).DataVersion, "5.3");
}

// The first start dates the report settings before the configuration chooses the date
// order; afterwards they read as the same day in the order chosen.
TEST(FirstStart, ReportSettingsDatesFollowTheDateOrderChosen)
{
    struct Case {
        const char* chosen;
        const char* date;
    };
    // For 5 December 2026, day-first "aus" gives "5/12/2026" and month-first "usa" gives
    // "12/05/2026". Each of these dates parses back to the same day under the order chosen.
    const Case cases[] = {{"aus", "5/12/2026"}, {"usa", "12/05/2026"}};
    for (const Case& c : cases) {
        TempFolder dir;
        Launch launch(dir);
        launch.clock.setToday({2026, 12, 5});
        launch.chosenDateFormat = c.chosen;
        ASSERT_EQ(launch.run(), StartResult::Ready) << c.chosen;
        EXPECT_EQ(launch.configurationShown, 1);
        EXPECT_EQ(lines(dir, "Rprtdata.lst"), report440(c.date, c.date)) << c.chosen;
        EXPECT_EQ(parseDate(c.date, settingsDateOrder(c.chosen)), (Date{2026, 12, 5}));
    }
}

// What the first configuration shows is the order the data is kept in, whether the user
// applies it, chooses the other one, or leaves without Apply.
TEST(FirstStart, TheDataTakesTheSystemsDateOrderUnlessAnotherIsChosen)
{
    struct Case {
        const char* systemPattern;
        std::optional<std::string> chosen;
        const char* stored;
    };
    // The system's date pattern sets the stored order when the configuration applies nothing.
    // Month-first "M/d/yy" gives "usa", while "d/MM/yyyy" and "dd.MM.yy" give "aus", and a chosen
    // order always wins. The session then holds the same order as the settings.
    const Case cases[] = {{"d/MM/yyyy", std::nullopt, "aus"},
                          {"M/d/yy", std::nullopt, "usa"},
                          {"dd.MM.yy", std::nullopt, "aus"},
                          {"d/MM/yyyy", "usa", "usa"},
                          {"M/d/yy", "aus", "aus"}};
    for (const Case& c : cases) {
        TempFolder dir;
        Launch launch(dir);
        launch.clock = FixedClock(kToday, c.systemPattern);
        launch.chosenDateFormat = c.chosen;
        ASSERT_EQ(launch.run(), StartResult::Ready) << c.systemPattern;
        EXPECT_EQ(trim(loadSettings(dir.path()).DateFormat), c.stored) << c.systemPattern;
        EXPECT_EQ(launch.session.DateFormat, settingsDateOrder(c.stored)) << c.systemPattern;
    }
}

TEST(FirstStart, SampleFilesAreCopiedIn)
{
    TempFolder dir;
    // Spaces only, sized as three property records of 1144 bytes and two tenant records of 995
    // bytes. The counts come out at 3 and 2, and the sample file stays in place after the copy.
    dir.write("PropertySample.tmp", std::string(std::size_t{1144} * 3, ' '));
    dir.write("TenantSample.tmp", std::string(std::size_t{995} * 2, ' '));
    Launch launch(dir);
    launch.run();
    EXPECT_EQ(launch.session.PropertyCount, 3);
    EXPECT_EQ(launch.session.TenantCount, 2);
    EXPECT_TRUE(dir.exists("PropertySample.tmp"));
}

// A settings record written at an earlier version, with the rest of the start's files.
void prepareVersion(const TempFolder& dir, const std::string& version)
{
    // A full first launch writes everything first. The version is then rewritten, TaxName is
    // cleared and ShowTaxColumn is set to 0, and Rprtdata.lst is removed, so the steps that set
    // these or recreate the file can be seen.
    Launch(dir).run();
    updateSettings(dir.path(), [&](LandlordRecord& r) {
        r.DataVersion = version;
        r.TaxName.clear();
        r.ShowTaxColumn = 0;
    });
    std::filesystem::remove(dir / "Rprtdata.lst");
}

TEST(Upgrade, VersionsAsTheChainTakesThem)
{
    {
        TempFolder dir;
        prepareVersion(dir, "4.28");
        Launch launch(dir);
        ASSERT_EQ(launch.run(), StartResult::Ready);
        const LandlordRecord r = loadSettings(dir.path());
        EXPECT_EQ(r.DataVersion, "5.3");
        EXPECT_EQ(r.TaxName, "Tax");
        EXPECT_EQ(r.ShowTaxColumn, -1);
        // In the data's order, day first since its first start.
        EXPECT_EQ(lines(dir, "Rprtdata.lst"), report440("16/12/2026", "16/12/2026"));
    }
    {
        // An old record whose newer fields were never written: the steps that clear them
        // write blanks.
        TempFolder dir;
        prepareVersion(dir, "2.40");
        std::string bytes = dir.read("landlord.dat");
        // NUL bytes in the LogoFile field stand for a field that was never written; the upgrade
        // must leave spaces there.
        bytes.replace(1750, 20, std::string(20, '\0'));
        dir.write("landlord.dat", bytes);
        ASSERT_EQ(Launch(dir).run(), StartResult::Ready);
        EXPECT_EQ(loadSettings(dir.path()).DataVersion, "5.3");
        EXPECT_EQ(dir.read("landlord.dat").substr(1750, 20), std::string(20, ' '));
    }
    {
        TempFolder dir;
        prepareVersion(dir, "3.25");
        Launch launch(dir);
        ASSERT_EQ(launch.run(), StartResult::Ready);
        EXPECT_EQ(loadSettings(dir.path()).DataVersion, "3.25");
        EXPECT_EQ(loadSettings(dir.path()).ShowTaxColumn, 0);
    }
    for (const char* tooOld : {"1.90", "", "abc"}) {
        TempFolder dir;
        prepareVersion(dir, tooOld);
        const std::string before = dir.read("landlord.dat");
        Launch launch(dir);
        EXPECT_EQ(launch.run(), StartResult::EndProgram) << tooOld;
        EXPECT_EQ(launch.prompter.texts(), std::vector<std::string>{kCannotUpgradeMessage});
        EXPECT_EQ(launch.closingShown, 0);
        EXPECT_FALSE(dir.exists("Rprtdata.lst"));
    }
}

// Ledger descriptions are trimmed, then kept once each and sorted, then right-aligned to 33
// columns ("Rent" gets 29 spaces, "Water" gets 28). Charge descriptions are trimmed and kept once
// each. The report's start date is the earliest ledger date that parses ("not a date" is passed
// over), and its end date is today.
TEST(Upgrade, LedgerDatesAndDescriptionSteps)
{
    TempFolder dir;
    prepareVersion(dir, "4.28");
    TypedFile<HistoryRecord> ledger(dir.path(), files::kHistory);
    HistoryRecord h;
    h.EntryDate = "3/02/2025";
    h.Description = "Rent";
    ledger.append(h);
    h.EntryDate = "not a date";
    h.Description = "  Water  ";
    ledger.append(h);
    h.Description = "Rent";
    ledger.append(h);
    dir.write("Descriptions.dat", "");
    dir.write("chargesdesc.dat", "Rent\r\n  Rent  \r\nWater\r\n");

    // With day-first data, "3/02/2025" reads as 3 February.
    updateSettings(dir.path(), [](LandlordRecord& r) { r.DateFormat = "aus"; });
    Launch launch(dir);
    ASSERT_EQ(launch.run(), StartResult::Ready);
    // Distinct, sorted, then right-aligned in 33 columns.
    EXPECT_EQ(
        lines(dir, "Descriptions.dat"),
        (std::vector<std::string>{std::string(29, ' ') + "Rent", std::string(28, ' ') + "Water"}));
    EXPECT_EQ(launch.session.DescriptionCount, 2);
    EXPECT_EQ(lines(dir, "chargesdesc.dat"), (std::vector<std::string>{"Rent", "Water"}));
    EXPECT_EQ(lines(dir, "Rprtdata.lst"), report440("3/02/2025", "16/12/2026"));
}

// The report settings' dates are written in the data's order on a system of either order,
// by the upgrade step and by a start that finds the file missing.
TEST(Upgrade, ReportDatesFollowTheDataOrderNotTheSystem)
{
    struct Case {
        const char* dateFormat;
        const char* system;
        const char* firstEntry;  // in the data's order
    };
    // Each row gives the data's order, the system's pattern and a first ledger entry of 4 March
    // 2025 in the data's order. An empty order reads that entry month first, as "usa" does.
    const Case cases[] = {
        {"usa", "d/MM/yyyy", "03/04/2025"}, {"", "d/MM/yyyy", "03/04/2025"},
        {"usa", "M/d/yyyy", "3/4/2025"},    {"aus", "M/d/yyyy", "04/03/2025"},
        {"aus", "d/MM/yyyy", "4/03/2025"},
    };
    // 4.28 goes through the upgrade step, while 5.3 only finds the report settings missing; both
    // must write the same dates.
    for (const char* version : {"4.28", "5.3"}) {
        for (const auto& c : cases) {
            TempFolder dir;
            prepareVersion(dir, version);
            updateSettings(dir.path(), [&](LandlordRecord& r) { r.DateFormat = c.dateFormat; });
            HistoryRecord h;
            h.EntryDate = c.firstEntry;
            h.Description = "Rent";
            TypedFile<HistoryRecord>(dir.path(), files::kHistory).append(h);
            Launch launch(dir);
            launch.clock = FixedClock(Date{2026, 12, 5}, c.system);
            ASSERT_EQ(launch.run(), StartResult::Ready);
            const DateOrder order = dateOrderFromFormat(c.dateFormat);
            std::map<std::string, std::optional<Date>> dates;
            for (const auto& line : lines(dir, "Rprtdata.lst")) {
                const auto eq = line.find('=');
                // Only keys starting with "Date" are kept, six in all. Keys holding "Start" must
                // parse to the earliest ledger date, and the rest to today.
                if (line.starts_with("Date") && eq != std::string::npos)
                    dates[line.substr(0, eq)] = parseDate(line.substr(eq + 1), order);
            }
            const std::string where = std::string(version) + " '" + c.dateFormat + "' " + c.system;
            ASSERT_EQ(dates.size(), 6u) << where;
            for (const auto& [key, date] : dates) {
                const Date expected =
                    key.find("Start") != std::string::npos ? Date{2025, 3, 4} : Date{2026, 12, 5};
                EXPECT_EQ(date, std::optional<Date>(expected)) << where << " " << key;
            }
        }
    }
}

// A file step that fails is skipped and the chain goes on, as before; the reason now reaches
// the caller instead of vanishing.
TEST(Upgrade, SkippedFileStepsReportTheirReason)
{
    {
        // The report section cannot be appended: the report settings "file" is a folder.
        TempFolder dir;
        prepareVersion(dir, "5.23");
        // A folder at the report settings' path makes that step's append fail. The chain still
        // reaches 5.3, and the one reason reported names both the step and the file.
        std::filesystem::create_directory(dir / "Rprtdata.lst");
        Launch launch(dir);
        std::vector<std::string> reported;
        launch.hooks.reportSkipped = [&](const std::string& r) { reported.push_back(r); };
        ASSERT_EQ(launch.run(), StartResult::Ready);
        EXPECT_EQ(loadSettings(dir.path()).DataVersion, "5.3");
        ASSERT_EQ(reported.size(), 1u);
        EXPECT_TRUE(reported[0].starts_with("upgrade step 5.23 to 5.25: ")) << reported[0];
        EXPECT_NE(reported[0].find("Rprtdata.lst"), std::string::npos) << reported[0];
    }
    {
        // An unreadable ledger gives today's date, and says so.
        TempFolder dir;
        HistoryRecord h;
        h.EntryDate = "3/02/2025";
        TypedFile<HistoryRecord>(dir.path(), files::kHistory).append(h);
        std::vector<std::string> skipped;
        // The step is called directly, with the skipped pointer collecting reasons.
        UpgradeContext ctx;
        ctx.folder = dir.path();
        ctx.today = kToday;
        ctx.skipped = &skipped;
        std::string date;
        {
            // While noneFree exists the ledger read fails, so the earliest date falls back to
            // today, written day first as "16/12/2026", and one reason is recorded.
            test::NoFreeDescriptors noneFree;
            date = earliestLedgerDate(ctx, DateOrder::DayFirst);
        }
        EXPECT_EQ(date, "16/12/2026");
        ASSERT_EQ(skipped.size(), 1u);
        EXPECT_TRUE(skipped[0].starts_with("the ledger's first date (today used): ")) << skipped[0];
    }
}

// A ledger with a single entry leaves Descriptions.dat empty.
TEST(Upgrade, OneLedgerEntryWritesNoDescription)
{
    TempFolder dir;
    prepareVersion(dir, "4.30");
    HistoryRecord h;
    h.Description = "Rent";
    TypedFile<HistoryRecord>(dir.path(), files::kHistory).append(h);
    dir.write("Descriptions.dat", "");
    Launch(dir).run();
    EXPECT_EQ(dir.read("Descriptions.dat"), "");
}

// Each comment file, whatever the case of its .cmt extension, adds its stem before each of its
// comments. An unquoted line is split at commas, while a quoted line stays whole, and the old
// files are then removed. Charge descriptions come from the ledger trimmed, in first-seen order,
// each kept once, without "Prev. Balance B/Fwd.".
TEST(Rebuilds, CommentsFromOldFilesAndChargeDescriptionsFromLedger)
{
    TempFolder dir;
    dir.write("AB1.cmt", "first note, second\r\n\"quoted, one\"\r\n");
    dir.write("zz.CMT", "solo");
    TypedFile<HistoryRecord> ledger(dir.path(), files::kHistory);
    for (const char* d : {"Rent", "Prev. Balance B/Fwd.", " Rent ", "Rates"}) {
        HistoryRecord h;
        h.Description = d;
        ledger.append(h);
    }
    buildComments(dir.path());
    buildChargeDescriptions(dir.path());
    EXPECT_EQ(lines(dir, "comments.dat"),
              (std::vector<std::string>{"AB1", "first note", "AB1", "second", "AB1", "quoted, one",
                                        "zz", "solo"}));
    EXPECT_FALSE(dir.exists("AB1.cmt"));
    EXPECT_FALSE(dir.exists("zz.CMT"));
    EXPECT_EQ(lines(dir, "chargesdesc.dat"), (std::vector<std::string>{"Rent", "Rates"}));

    // Both only when missing.
    dir.write("new.cmt", "x");
    // comments.dat now exists, so no rebuild runs and new.cmt stays.
    buildComments(dir.path());
    EXPECT_TRUE(dir.exists("new.cmt"));
}

// A lowercase ledger, one 170-byte record, is renamed to the exact name History.dat with its
// contents kept.
TEST(StartUp, LowerCaseLedgerIsRenamed)
{
    TempFolder dir;
    dir.write("history.dat", std::string(170, ' '));
    Launch launch(dir);
    launch.run();
    EXPECT_TRUE(existsWithExactName(dir.path(), "History.dat"));
    EXPECT_FALSE(existsWithExactName(dir.path(), "history.dat"));
    EXPECT_EQ(dir.read("History.dat").size(), 170u);
}

TEST(StartUp, CaptionWordsOnlyWhenNeverWritten)
{
    TempFolder dir;
    Launch(dir).run();
    std::string raw = dir.read("landlord.dat");
    // TenantWord occupies 15 bytes at offset 1541 and PropertyWord 15 bytes at 1476. Only the
    // field of NULs gets its default word, and the field of spaces stays blank.
    raw.replace(1541, 15, std::string(15, '\0'));  // TenantWord never written
    raw.replace(1476, 15, std::string(15, ' '));   // PropertyWord of spaces
    dir.write("landlord.dat", raw);
    Launch(dir).run();
    const LandlordRecord r = loadSettings(dir.path());
    EXPECT_EQ(r.TenantWord, "Tenant");
    EXPECT_EQ(r.PropertyWord, "");
}

// A PasswordOn of -1 makes the start ask once and set the session flag. A wrong answer ends the
// program before the closing window.
TEST(StartUp, PasswordAskedWhenProtectedAndWrongOneEnds)
{
    TempFolder dir;
    Launch(dir).run();
    updateSettings(dir.path(), [](LandlordRecord& r) { r.PasswordOn = -1; });
    Launch right(dir);
    EXPECT_EQ(right.run(), StartResult::Ready);
    EXPECT_EQ(right.passwordAsked, 1);
    EXPECT_TRUE(right.session.PasswordOn);

    Launch wrong(dir);
    wrong.passwordAnswer = false;
    EXPECT_EQ(wrong.run(), StartResult::EndProgram);
    EXPECT_EQ(wrong.closingShown, 0);
}

TEST(StartUp, DamagedFilesNeverStopTheStart)
{
    TempFolder dir;
    Launch(dir).run();
    // A ledger of garbage with a partial tail, a property file of odd length, NUL fields.
    std::string garbage;
    // 440 bytes of patterned garbage: two 170-byte ledger records and a 100-byte tail.
    for (int i = 0; i < 170 * 2 + 100; ++i)
        garbage += static_cast<char>((i * 37) % 256);
    dir.write("History.dat", garbage);
    // The property file holds one record plus 300 NUL bytes and the tenant file two records plus
    // 600 bytes of 0xFF. The start reports 1 property and 3 tenants, and rebuilds the missing
    // charge descriptions.
    dir.write("Property.dat", std::string(1144 + 300, '\0'));
    dir.write("Tenant.dat", std::string(995 * 2 + 600, '\xFF'));
    std::filesystem::remove(dir / "chargesdesc.dat");
    Launch launch(dir);
    EXPECT_EQ(launch.run(), StartResult::Ready);
    EXPECT_EQ(HistoryRecord::kLength, 170);
    EXPECT_EQ(launch.session.PropertyCount, 1);
    EXPECT_EQ(launch.session.TenantCount, 3);
    EXPECT_TRUE(dir.exists("chargesdesc.dat"));
}

// No settings file gives no message. 900 bytes, short of the 1790-byte record, gives a message
// naming landlord.dat and is not a first run. An empty settings file is a first run unless a data
// file beside it, matched in any letter case, holds bytes; then the message says the file "is
// empty" and it is not a first run.
TEST(StartUp, TruncatedSettingsAreReportedAndLeftAlone)
{
    TempFolder dir;
    EXPECT_FALSE(damagedSettingsMessage(dir.path()).has_value());
    dir.write("landlord.dat", std::string(900, 'x'));
    const auto msg = damagedSettingsMessage(dir.path());
    ASSERT_TRUE(msg.has_value());
    EXPECT_NE(msg->find("landlord.dat"), std::string::npos);
    EXPECT_FALSE(isFirstRun(dir.path()));
    // An empty file holds nothing to lose: it is a first run.
    dir.write("landlord.dat", "");
    EXPECT_FALSE(damagedSettingsMessage(dir.path()).has_value());
    EXPECT_TRUE(isFirstRun(dir.path()));
    // Unless there is data beside it: then the settings were lost, and a first run would
    // switch protection off. Empty data files do not count.
    dir.write("Property.dat", "");
    EXPECT_TRUE(isFirstRun(dir.path()));
    for (const char* data : {"Property.dat", "tenant.DAT", "History.dat"}) {
        TempFolder d;
        d.write("landlord.dat", "");
        d.write(data, std::string(170, ' '));
        const auto lost = damagedSettingsMessage(d.path());
        ASSERT_TRUE(lost.has_value()) << data;
        EXPECT_NE(lost->find("is empty"), std::string::npos);
        EXPECT_FALSE(isFirstRun(d.path())) << data;
    }
}

// With DontBackupOnExit at -1 the program ends without asking, whatever the other flag holds. With
// only AutoBackupOnExit at -1 it shows the backup without asking. With both at 0 it asks one
// Yes/No question, and the answer decides.
TEST(Shutdown, BackupQuestionFollowsTheTwoFlags)
{
    struct Case {
        std::int16_t dont;
        std::int16_t automatic;
        std::vector<Answer> answers;
        bool asks;
        ExitAction action;
    };
    const Case cases[] = {
        {-1, 0, {}, false, ExitAction::End},
        {-1, -1, {}, false, ExitAction::End},
        {0, -1, {}, false, ExitAction::ShowBackup},
        {0, 0, {Answer::Yes}, true, ExitAction::ShowBackup},
        {0, 0, {Answer::No}, true, ExitAction::End},
    };
    for (const auto& c : cases) {
        TempFolder dir;
        Launch(dir).run();
        updateSettings(dir.path(), [&](LandlordRecord& r) {
            r.DontBackupOnExit = c.dont;
            r.AutoBackupOnExit = c.automatic;
        });
        ScriptedPrompter prompter({c.answers.begin(), c.answers.end()});
        EXPECT_EQ(shutdownDecision(dir.path(), prompter), c.action);
        ASSERT_EQ(prompter.asked.size(), c.asks ? 1u : 0u);
        if (c.asks) {
            EXPECT_EQ(prompter.asked[0].text, "Do you wish to Backup before exiting?");
            EXPECT_EQ(prompter.asked[0].buttons, Buttons::YesNo);
            EXPECT_EQ(prompter.asked[0].icon, Icon::Question);
            EXPECT_EQ(prompter.asked[0].title, "Backup Message");
        }
    }
}

}  // namespace
}  // namespace rw
