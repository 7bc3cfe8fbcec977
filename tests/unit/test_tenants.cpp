// The tenant register: code and name rules, saving, deleting, the sort, the comments in
// "comments.dat" and the user-defined pairs.

#include "platform/scripted_prompter.h"
#include "properties/comments.h"
#include "record_builders.h"
#include "store/codec.h"
#include "store/data_files.h"
#include "store/numbers.h"
#include "store/record_file.h"
#include "store/text.h"
#include "temp_folder.h"
#include "tenants/tenant_comments.h"
#include "tenants/tenant_register.h"
#include "tenants/tenant_sort.h"
#include "tenants/user_defined.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <random>

namespace rw {
namespace {

using test::propertyRecord;
using test::TempFolder;
using test::typedTenant;

// Every field is derived from the code and the name, so records differ from one another. The
// address and suburb are never blank, so the fields read back through tenantFields pass those save
// checks.
TenantRecord tenant(const std::string& code, const std::string& name)
{
    TenantRecord t;
    t.TenantCode = code;
    t.TenantName = name;
    t.Address1 = name + " House";
    t.Suburb = "Town";
    t.Phone = "555 " + code;
    t.UserFieldLabel[0] = "Car";
    t.UserFieldValue[0] = "Rego of " + code;
    return t;
}

// A session pointed at a fresh folder holding the given tenants and properties. dir is declared
// before file, so the folder exists when file is built from its path.
struct Register {
    explicit Register(const std::vector<TenantRecord>& tenants,
                      const std::vector<PropertyRecord>& properties = {})
    {
        // The folder is set before recountTenants, which takes its count from the files in that
        // folder.
        s.folder = dir.path();
        for (const auto& t : tenants)
            file.append(t);
        for (const auto& p : properties)
            TypedFile<PropertyRecord>(dir.path(), files::kProperty).append(p);
        // The properties are appended straight to the file, so the session's count is set here by
        // hand; TenantCount comes from recountTenants.
        s.PropertyCount = static_cast<std::int32_t>(properties.size());
        recountTenants(s);
        // The current tenant starts at 1, even when the tenant file is empty.
        s.CurrentTenantNo = 1;
    }
    // The codes in record order, so a check after a save or sort sees the file's order.
    std::vector<std::string> codes() const { return tenantCodes(s); }

    TempFolder dir;
    Session s;
    TenantState st;
    ScriptedPrompter prompter;
    TypedFile<TenantRecord> file{dir.path(), files::kTenant};
};

// Every line ends in CR LF, the last one too, which is the form the tests expect "comments.dat" to
// hold.
std::string crlf(const std::vector<std::string>& lines)
{
    std::string out;
    for (const auto& l : lines)
        out += l + "\r\n";
    return out;
}

TEST(TenantRegister, PositionTextHasOneBlankBeforeEachNumber)
{
    // Each number is written with a leading blank, so the string holds two blanks before 3 and
    // before 12.
    EXPECT_EQ(tenantPositionText(3, 12), "Record  3 of  12");
}

TEST(TenantSave, RefusalsShowTheirMessageAndWriteNothing)
{
    // Forty characters is the stored name width, so a longer name cut to 40 matches this tenant's
    // name.
    const std::string longName(40, 'N');
    struct Case {
        const char* what;
        std::function<void(TenantFields&)> edit;
        const char* message;
        SaveOutcome outcome;
    };
    // Every case starts from valid fields and breaks one rule. "LONGCODE99" is cut to eight and
    // meets "LONGCODE". " Jane Smith " is trimmed before the comparison. " AB" fails the letter
    // check because its first character, a blank, is checked untrimmed.
    const Case cases[] = {
        {"blank code", [](TenantFields& f) { f.code = "   "; }, kNoTenantCode,
         SaveOutcome::Refused},
        {"digit first", [](TenantFields& f) { f.code = "9LIVES"; }, kTenantCodeNotALetter,
         SaveOutcome::Refused},
        {"below A", [](TenantFields& f) { f.code = "@HOME"; }, kTenantCodeNotALetter,
         SaveOutcome::Refused},
        {"above z", [](TenantFields& f) { f.code = "{X}"; }, kTenantCodeNotALetter,
         SaveOutcome::Refused},
        {"accented first", [](TenantFields& f) { f.code = "\xC3\x89MILE"; }, kTenantCodeNotALetter,
         SaveOutcome::Refused},
        {"leading blank", [](TenantFields& f) { f.code = " AB"; }, kTenantCodeNotALetter,
         SaveOutcome::Refused},
        // The code is checked before the name: one message only.
        {"digit and no name",
         [](TenantFields& f) {
             f.code = "1A";
             f.name.clear();
         },
         kTenantCodeNotALetter, SaveOutcome::Refused},
        {"blank name", [](TenantFields& f) { f.name = "  "; }, kNoTenantName, SaveOutcome::Refused},
        {"blank mail address", [](TenantFields& f) { f.address1.clear(); }, kNoMailAddress,
         SaveOutcome::Refused},
        {"blank suburb", [](TenantFields& f) { f.suburb = " "; }, kNoSuburb, SaveOutcome::Refused},
        {"code in use", [](TenantFields& f) { f.code = "SMITH"; }, kTenantCodeInUse,
         SaveOutcome::Refused},
        {"code in use after the cut", [](TenantFields& f) { f.code = "LONGCODE99"; },
         kTenantCodeInUse, SaveOutcome::Refused},
        {"name in use under another code", [](TenantFields& f) { f.name = " Jane Smith "; },
         kTenantNameInUse, SaveOutcome::Refused},
        {"name in use after the cut to 40",
         [&](TenantFields& f) { f.name = longName + " and more"; }, kTenantNameInUse,
         SaveOutcome::Refused},
        {"property code", [](TenantFields& f) { f.code = "FLAT1"; }, kCodeIsPropertyCode,
         SaveOutcome::Refused},
    };
    for (const auto& c : cases) {
        // A fresh register for each case, so nothing one case writes can reach the next.
        Register reg({tenant("SMITH", "Jane Smith"), tenant("LONGCODE", longName)},
                     {propertyRecord("FLAT1", "Flat One", "SMITH")});
        const std::string before = reg.dir.read(files::kTenant);
        reg.st.adding = true;
        TenantFields f = typedTenant("NEWBIE", "New Person");
        c.edit(f);
        EXPECT_EQ(saveTenant(reg.s, reg.st, f, reg.prompter), c.outcome) << c.what;
        // texts holds every message shown, so a second failed check would add a second entry here.
        EXPECT_EQ(reg.prompter.texts(), std::vector<std::string>{c.message}) << c.what;
        EXPECT_EQ(reg.dir.read(files::kTenant), before) << c.what;
        // The count stays 2 because a refusal adds no record.
        EXPECT_EQ(reg.s.TenantCount, 2) << c.what;
        // Every refusal keeps the adding state: the typed tenant stays to be corrected.
        EXPECT_TRUE(reg.st.adding) << c.what;
    }
}

TEST(TenantSave, ADuplicateNameWhileEditingIsRefusedAndTheTenantStaysAsItWas)
{
    // Editing tenant 2 and giving it tenant 1's name is refused like an add would be. The current
    // record stays 2, and adding stays false.
    Register reg({tenant("T1", "One"), tenant("T2", "Two")});
    const std::string before = reg.dir.read(files::kTenant);
    reg.s.CurrentTenantNo = 2;
    TenantFields f = tenantFields(*reg.file.read(2));
    f.name = "One";
    EXPECT_EQ(saveTenant(reg.s, reg.st, f, reg.prompter), SaveOutcome::Refused);
    EXPECT_EQ(reg.prompter.texts(), std::vector<std::string>{kTenantNameInUse});
    EXPECT_EQ(reg.dir.read(files::kTenant), before);
    EXPECT_FALSE(reg.st.adding);
    EXPECT_EQ(reg.s.CurrentTenantNo, 2);
}

TEST(TenantSave, BondTakesAnAmountWithOrWithoutSeparators)
{
    struct Case {
        std::string typed;
        std::optional<std::string> stored;  // nothing: refused
    };
    // Blanks are trimmed and commas removed. A blank bond is stored as empty, and ".5" is kept as
    // typed. A two-digit group after a comma, letters, a second point and a currency sign are all
    // refused.
    const Case cases[] = {
        {"1450.50", "1450.50"},
        {"1,450.50", "1450.50"},
        {" 12,000 ", "12000"},
        {"", ""},
        {"   ", ""},
        {".5", ".5"},
        {"1,45", std::nullopt},
        {"abc", std::nullopt},
        {"12abc", std::nullopt},
        {"1.2.3", std::nullopt},
        {"$500", std::nullopt},
    };
    for (const auto& c : cases) {
        Register reg({tenant("OLD", "Old Tenant")});
        const std::string before = reg.dir.read(files::kTenant);
        reg.st.adding = true;
        TenantFields f = typedTenant("NEW", "New Tenant");
        f.bond = c.typed;
        const SaveOutcome outcome = saveTenant(reg.s, reg.st, f, reg.prompter);
        if (c.stored) {
            ASSERT_EQ(outcome, SaveOutcome::Saved) << c.typed;
            EXPECT_TRUE(reg.prompter.asked.empty()) << c.typed;
            // The old tenant is record 1, so the new one is read back as record 2.
            EXPECT_EQ(reg.file.read(2)->Bond, *c.stored) << c.typed;
        } else {
            EXPECT_EQ(outcome, SaveOutcome::Refused) << c.typed;
            // The message is built from the field's label and the text exactly as typed.
            EXPECT_EQ(reg.prompter.texts(),
                      std::vector<std::string>{notAnAmountMessage("Bond/Deposit", c.typed)})
                << c.typed;
            EXPECT_EQ(reg.dir.read(files::kTenant), before) << c.typed;
            EXPECT_EQ(f.bond, c.typed) << c.typed;  // the form keeps what was typed
            EXPECT_TRUE(reg.st.adding) << c.typed;
        }
    }
}

TEST(TenantSave, ACommentWithADoubleQuoteRefusesTheWholeSave)
{
    Register reg({tenant("OLD", "Old Tenant")});
    const std::string before = reg.dir.read(files::kTenant);
    reg.s.CurrentTenantNo = 1;
    // The save also changes the suburb, and the quote in the comments refuses that change too: the
    // file keeps its earlier bytes.
    TenantFields f = tenantFields(*reg.file.read(1));
    f.suburb = "Moved";
    f.comments = "Fitted a 6\" pipe";
    EXPECT_EQ(saveTenant(reg.s, reg.st, f, reg.prompter), SaveOutcome::Refused);
    EXPECT_EQ(reg.prompter.texts(), std::vector<std::string>{kQuoteInComment});
    EXPECT_EQ(reg.dir.read(files::kTenant), before);
}

TEST(TenantSave, NewCodesAreCutToEightAndNeedOnlyAFirstLetter)
{
    struct Case {
        std::string typed;
        std::string stored;
    };
    // Only the first character must lie from 65 ('A') to 122 ('z'), so '_' at 95 passes. Later
    // characters may be blanks or digits.
    const Case cases[] = {
        {"ABCDEFGHIJ", "ABCDEFGH"},  // ten typed, eight kept
        {"_under", "_under"},        // code 95 lies between 65 and 122
        {"zed", "zed"},              // 122
        {"A", "A"},                  // 65
        {"Q 2", "Q 2"},
    };
    for (const auto& c : cases) {
        Register reg({tenant("OLD", "Old Tenant")});
        reg.st.adding = true;
        TenantFields f = typedTenant(c.typed, "Someone New");
        ASSERT_EQ(saveTenant(reg.s, reg.st, f, reg.prompter), SaveOutcome::Saved) << c.typed;
        EXPECT_TRUE(reg.prompter.asked.empty()) << c.typed;
        // saveTenant writes the cut code back into the fields it was given.
        EXPECT_EQ(f.code, c.stored);
        EXPECT_EQ(reg.codes(), (std::vector<std::string>{"OLD", c.stored}));
        EXPECT_EQ(reg.s.TenantCount, 2);
        // The new tenant is appended and becomes the current one, with adding cleared.
        EXPECT_EQ(reg.s.CurrentTenantNo, 2);
        EXPECT_FALSE(reg.st.adding);
    }
}

TEST(TenantSave, FirstTenantOfAnEmptyFileIsAddedWhateverTheFlag)
{
    // st.adding is left false here, yet with no records the save still appends record 1.
    Register reg({});
    reg.s.CurrentTenantNo = 1;
    TenantFields f = typedTenant("FIRST", "First Tenant");
    f.address2 = "Second line";
    f.bond = "1200.00";
    f.pairs[7] = {"Pet", "Cat"};
    ASSERT_EQ(saveTenant(reg.s, reg.st, f, reg.prompter), SaveOutcome::Saved);
    EXPECT_EQ(reg.s.TenantCount, 1);
    const TenantRecord saved = *reg.file.read(1);
    EXPECT_EQ(saved.Address2, "Second line");
    EXPECT_EQ(saved.Bond, "1200.00");
    EXPECT_EQ(saved.UserFieldLabel[7], "Pet");
    EXPECT_EQ(saved.UserFieldValue[7], "Cat");
    // The unused slots 8-10 are blank in a new record.
    EXPECT_EQ(saved.encode().substr(280UL + 8UL * 25UL, 3UL * 25UL), std::string(75, ' '));
    EXPECT_EQ(saved.encode().substr(555UL + 8UL * 40UL, 3UL * 40UL), std::string(120, ' '));
}

TEST(TenantSave, AnExistingTenantKeepsItsCodeAndItsUntouchedBytes)
{
    // A ten-character code is longer than a new code may be; the save below must leave it as
    // stored.
    TenantRecord old = tenant("KEEPCODE10", "Kept Tenant");  // an older ten-character code
    std::string bytes = old.encode();
    // Phone sits at offset 170 and is 20 bytes wide; label slot 9 starts at 280 + 225 = 505.
    bytes.replace(170, 20, "  0400 111 222      ");  // Phone with leading blanks
    bytes.replace(280 + 9 * 25, 25, "slot nine label          ");
    Register reg({tenant("OTHER", "Other Tenant")});
    reg.file.appendRaw(bytes);
    // appendRaw bypasses the session, so the count is rebuilt before choosing record 2.
    recountTenants(reg.s);
    reg.s.CurrentTenantNo = 2;

    TenantFields f = tenantFields(*reg.file.read(2));
    f.code = "CHANGED";  // a saved code cannot change
    f.suburb = "Moved Town";
    ASSERT_EQ(saveTenant(reg.s, reg.st, f, reg.prompter), SaveOutcome::Saved);
    EXPECT_TRUE(reg.prompter.asked.empty());
    EXPECT_EQ(reg.s.TenantCount, 2);

    // Only the suburb's 20 bytes at offset 140 change. The code, the phone's leading blanks and
    // slot nine's label survive the save.
    std::string expected = bytes;
    expected.replace(140, 20, "Moved Town          ");
    EXPECT_EQ(reg.file.readRaw(2), expected);
}

TEST(TenantSave, OverlongTextIsCutAtItsFieldAndSparesTheNext)
{
    Register reg({});
    // Name 45 characters, kept 40; address 50, kept 40; postcode 12, kept 10. Address2 and Phone
    // stay empty, which shows no text spills into the next field.
    TenantFields f = typedTenant("LONG", std::string(45, 'n'));
    f.address1 = std::string(50, 'a');
    f.postcode = "123456789012";
    ASSERT_EQ(saveTenant(reg.s, reg.st, f, reg.prompter), SaveOutcome::Saved);
    const TenantRecord saved = *reg.file.read(1);
    EXPECT_EQ(saved.TenantName, std::string(40, 'n'));
    EXPECT_EQ(saved.Address1, std::string(40, 'a'));
    EXPECT_EQ(saved.Address2, "");
    EXPECT_EQ(saved.Postcode, "1234567890");
    EXPECT_EQ(saved.Phone, "");
}

TEST(TenantDelete, RemovesTheCurrentTenantAndItsOldCommentFile)
{
    struct Case {
        int count;
        int current;
        std::vector<std::string> left;
        int currentAfter;
    };
    // Deleting record 2 of 3 leaves record 2 current, which is now T3. Deleting the last record
    // moves back to record 2.
    const Case cases[] = {
        {3, 2, {"T1", "T3"}, 2},
        {3, 3, {"T1", "T2"}, 2},
        {1, 1, {}, 0},  // the only tenant: nothing left, and the screen is adding
    };
    for (const auto& c : cases) {
        std::vector<TenantRecord> all;
        for (int i = 1; i <= c.count; ++i)
            all.push_back(tenant("T" + std::to_string(i), "Name " + std::to_string(i)));
        Register reg(all);
        const std::string doomed = "T" + std::to_string(c.current);
        // Only the deleted tenant's "<code>.cmt" is removed. T0's file, and that tenant's pair in
        // "comments.dat", stay as they were.
        reg.dir.write(doomed + ".cmt", "old comments");
        reg.dir.write("T0.cmt", "someone else's");
        reg.dir.write(files::kComments, crlf({doomed, "stays in comments.dat"}));
        reg.s.CurrentTenantNo = c.current;
        reg.prompter.script(Answer::Yes);
        ASSERT_TRUE(deleteTenant(reg.s, reg.st, reg.prompter));
        EXPECT_EQ(reg.prompter.texts(), std::vector<std::string>{kDeleteTenantQuestion});
        // The confirmation question defaults to No.
        EXPECT_EQ(reg.prompter.asked.front().defaultAnswer, Answer::No);
        EXPECT_EQ(reg.codes(), c.left);
        EXPECT_EQ(reg.s.TenantCount, static_cast<int>(c.left.size()));
        EXPECT_EQ(reg.s.CurrentTenantNo, c.currentAfter);
        // The tenant now shown is edited, not added; adding only when none is left.
        EXPECT_EQ(reg.st.adding, c.left.empty());
        EXPECT_FALSE(reg.dir.exists(doomed + ".cmt"));
        EXPECT_TRUE(reg.dir.exists("T0.cmt"));
        EXPECT_EQ(reg.dir.read(files::kComments), crlf({doomed, "stays in comments.dat"}));
    }
}

TEST(TenantDelete, TheTenantShownAfterwardsCanBeEditedAndSaved)
{
    Register reg({tenant("T1", "One"), tenant("T2", "Two"), tenant("T3", "Three")});
    reg.s.CurrentTenantNo = 1;
    reg.prompter.script(Answer::Yes);
    ASSERT_TRUE(deleteTenant(reg.s, reg.st, reg.prompter));
    // After record 1 is deleted, the records move down, so record 1 is now T2. The save below
    // rewrites T2 in place.
    ASSERT_EQ(reg.s.CurrentTenantNo, 1);
    TenantFields f = tenantFields(*reg.file.read(1));
    f.suburb = "Moved Town";
    EXPECT_EQ(saveTenant(reg.s, reg.st, f, reg.prompter), SaveOutcome::Saved);
    // The only message is the delete question, so the save was accepted without any prompt.
    EXPECT_EQ(reg.prompter.texts(), std::vector<std::string>{kDeleteTenantQuestion});
    EXPECT_EQ(reg.codes(), (std::vector<std::string>{"T2", "T3"}));
    EXPECT_EQ(reg.file.read(1)->Suburb, "Moved Town");
}

TEST(TenantDelete, NoLeavesEverythingAsItWas)
{
    Register reg({tenant("T1", "One"), tenant("T2", "Two")});
    const std::string before = reg.dir.read(files::kTenant);
    reg.s.CurrentTenantNo = 2;
    reg.prompter.script(Answer::No);
    // Answering No returns false and leaves the file, the count and the adding state unchanged.
    EXPECT_FALSE(deleteTenant(reg.s, reg.st, reg.prompter));
    EXPECT_EQ(reg.dir.read(files::kTenant), before);
    EXPECT_EQ(reg.s.TenantCount, 2);
    EXPECT_FALSE(reg.st.adding);
}

TEST(TenantLookup, RentedPropertyIsTheFirstWithTheTrimmedCode)
{
    Register reg({tenant("AB", "A B")},
                 {propertyRecord("P1", "Vacant", ""), propertyRecord("P2", "Lower case", "ab"),
                  propertyRecord("P3", "First", "AB"), propertyRecord("P4", "Second", "AB")});
    struct Case {
        std::string code;
        std::string property;
        std::string name;
    };
    // The code is trimmed and compared with case kept: "ab" finds only P2, and "AB" finds P3, the
    // first of P3 and P4. A blank code does not match P1, whose tenant code is blank.
    const Case cases[] = {
        {"AB", "P3", "First"}, {" AB ", "P3", "First"}, {"ab", "P2", "Lower case"}, {"ZZ", "", ""},
        {"", "", ""},  // a blank code rents no vacant property
    };
    for (const auto& c : cases) {
        const RentedProperty r = findRentedProperty(reg.s, c.code);
        EXPECT_EQ(r.code, c.property) << c.code;
        EXPECT_EQ(r.name, c.name) << c.code;
    }
}

// The sort the register always made, applied to whole records: walk the neighbours,
// exchange a pair when the first key is greater, and start again from the top after an
// exchange further down.
std::vector<std::string> exchangeSort(std::vector<std::string> raw, TenantSortKey key)
{
    // The key is the trimmed code or name turned into CP1252, so a two-byte UTF-8 letter becomes
    // one byte and sorts by that byte.
    auto keyOf = [key](const std::string& bytes) {
        const TenantRecord r = TenantRecord::decode(bytes);
        return utf8ToCp1252(trim(key == TenantSortKey::Code ? r.TenantCode : r.TenantName));
    };
    auto greater = [](const std::string& a, const std::string& b) {
        // Comparing b before a with unsigned bytes answers whether a sorts after b. A byte of 0xC9
        // therefore comes after 'z'.
        return std::lexicographical_compare(
            b.begin(), b.end(), a.begin(), a.end(), [](char x, char y) {
                return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
            });
    };
    std::size_t j = 0;
    // Equal keys are never exchanged, so their order holds. For keys B, C, A: C and A are
    // exchanged at j = 1 and j returns to 0, then B and A are exchanged at j = 0 and j goes on to
    // 1, ending with A, B, C.
    while (j + 1 < raw.size()) {
        if (greater(keyOf(raw[j]), keyOf(raw[j + 1]))) {
            std::swap(raw[j], raw[j + 1]);
            if (j > 0) {
                j = 0;
                continue;
            }
        }
        ++j;
    }
    return raw;
}

TEST(TenantSort, ByNamePutsCapitalsFirst)
{
    Register reg({tenant("C1", "apple"), tenant("C2", "Banana"), tenant("C3", "Apple"),
                  tenant("C4", "\xC3\x89mile"), tenant("C5", "zed")});
    ASSERT_TRUE(sortTenants(reg.s, TenantSortKey::Name, reg.prompter));
    // In byte order capitals come before small letters ('A' 65, 'a' 97), and the accented É, as
    // CP1252 byte 0xC9, comes after "zed".
    EXPECT_EQ(tenantNames(reg.s),
              (std::vector<std::string>{"Apple", "Banana", "apple", "zed", "\xC3\x89mile"}));
    ASSERT_TRUE(sortTenants(reg.s, TenantSortKey::Code, reg.prompter));
    // Sorting by code afterwards puts C1 to C5 back in order, with no prompt along the way.
    EXPECT_EQ(reg.codes(), (std::vector<std::string>{"C1", "C2", "C3", "C4", "C5"}));
    EXPECT_TRUE(reg.prompter.asked.empty());
}

TEST(TenantSort, EqualKeysKeepTheirOrderAndEveryRecordIsWrittenOnce)
{
    // Older data may hold two tenants of one name.
    Register reg(
        {tenant("C", "Smith"), tenant("A", "Jones"), tenant("B", "Smith"), tenant("D", "Adams")});
    const auto before = reg.file.readAllRaw();
    std::vector<std::pair<int, int>> progress;
    ASSERT_TRUE(sortTenants(reg.s, TenantSortKey::Name, reg.prompter,
                            [&](int done, int total) { progress.emplace_back(done, total); }));
    // By name the order is Adams, Jones, then the two Smiths, which keep their file order: C stays
    // before B.
    EXPECT_EQ(reg.file.readAllRaw(),
              (std::vector<std::string>{before[3], before[1], before[0], before[2]}));
    EXPECT_EQ(reg.s.TenantCount, 4);
    ASSERT_FALSE(progress.empty());
    // The callback's last call reports all 4 records done out of 4.
    EXPECT_EQ(progress.back(), std::make_pair(4, 4));
}

TEST(TenantSort, MatchesTheExchangeSortOnGeneratedRegisters)
{
    // A fixed seed gives the same registers on every run, so a failing round repeats.
    std::mt19937 rng(20240611);
    const std::vector<std::string> pieces = {"a", "A", "b", "B", "_", "Z", " ", "\xC3\xA9"};
    // Each word is "K" followed by up to two pieces. The pieces include a blank, an underscore and
    // a two-byte accented letter, so trimming, capitals and CP1252 bytes all play a part.
    auto word = [&] {
        std::string w = "K";
        const int n = static_cast<int>(rng() % 3);
        for (int i = 0; i < n; ++i)
            w += pieces[rng() % pieces.size()];
        return w;
    };
    for (int round = 0; round < 60; ++round) {
        std::vector<TenantRecord> all;
        // A register may have from 0 to 9 tenants, so the empty register is covered too.
        const int n = static_cast<int>(rng() % 10);
        for (int i = 0; i < n; ++i) {
            TenantRecord t = tenant(word(), word());
            t.Mobile = std::to_string(i);  // tells records with equal keys apart
            all.push_back(t);
        }
        // Odd rounds sort by name and even rounds by code.
        const TenantSortKey key = round % 2 ? TenantSortKey::Name : TenantSortKey::Code;
        Register reg(all);
        const auto expected = exchangeSort(reg.file.readAllRaw(), key);
        ASSERT_TRUE(sortTenants(reg.s, key, reg.prompter));
        ASSERT_EQ(reg.file.readAllRaw(), expected) << "round " << round;
    }
}

TEST(TenantSort, NoKeyChosenLeavesTheFileAndSaysSo)
{
    Register reg({tenant("B", "Bee"), tenant("A", "Ay")});
    reg.s.TenantSortBy = TenantSortKey::Name;  // a key chosen for an earlier sort does not count
    const std::string before = reg.dir.read(files::kTenant);
    // With no key given, the sort returns false, leaves the file as it was and shows
    // kTenantsNotSorted.
    EXPECT_FALSE(sortTenants(reg.s, std::nullopt, reg.prompter));
    EXPECT_EQ(reg.dir.read(files::kTenant), before);
    EXPECT_EQ(reg.prompter.texts(), std::vector<std::string>{kTenantsNotSorted});
}

TEST(TenantComments, SavedPiecesComeFirstAndShowOnePerLine)
{
    Register reg({tenant("AB", "A B")});
    reg.dir.write(files::kComments, crlf({"XY", "other tenant", "P1", "a property's"}));
    // The code is trimmed and the text split at line ends. Each line is trimmed and blank lines
    // are dropped. Each line is stored as a code line plus a quoted text line, and the new pairs
    // go before the pairs of the other tenants.
    saveTenantComments(reg.s, "AB ", "  Pays weekly, by card\r\n\r\nKey held  \n");
    EXPECT_EQ(reg.dir.read(files::kComments),
              crlf({"AB", "\"Pays weekly, by card\"", "AB", "\"Key held\"", "XY", "other tenant",
                    "P1", "a property's"}));
    // Showing removes the quotes and ends each text with a newline.
    EXPECT_EQ(showTenantComments(reg.s, "AB", reg.prompter), "Pays weekly, by card\nKey held\n");

    // Another tenant's save copies these pairs in their quoted form.
    saveTenantComments(reg.s, "XY", "x, again");
    // XY's old pair is replaced. AB's pairs follow in their quoted form, and P1's unquoted text is
    // left as it was.
    EXPECT_EQ(reg.dir.read(files::kComments),
              crlf({"XY", "\"x, again\"", "AB", "\"Pays weekly, by card\"", "AB", "\"Key held\"",
                    "P1", "a property's"}));
    saveTenantComments(reg.s, "XY", "other tenant");

    // Saving an empty box removes the tenant's pairs and nothing else.
    saveTenantComments(reg.s, "AB", " \n ");
    EXPECT_EQ(reg.dir.read(files::kComments),
              crlf({"XY", "\"other tenant\"", "P1", "a property's"}));
    EXPECT_EQ(showTenantComments(reg.s, "AB", reg.prompter), "");
    EXPECT_TRUE(reg.prompter.asked.empty());
}

TEST(TenantComments, ADoubleQuoteIsRefusedAndNothingIsWritten)
{
    Register reg({tenant("AB", "A B")});
    const std::string before = crlf({"AB", "\"kept, as it was\""});
    reg.dir.write(files::kComments, before);
    // A double quote makes the save throw CommentRefused before anything is written.
    EXPECT_THROW(saveTenantComments(reg.s, "AB", "The 6\" pipe, again"), CommentRefused);
    EXPECT_EQ(reg.dir.read(files::kComments), before);
}

TEST(TenantComments, ADamagedFileKeepsTheOtherTenantsComments)
{
    struct Case {
        const char* what;
        std::string file;
        std::string after;  // once "ME" saved "mine"
    };
    // A key without a text line is kept with an empty text line after it. A file whose line ends
    // are lone carriage returns is read as one key line. A last text without a line end gets CR LF
    // once the file is rewritten.
    const Case cases[] = {
        {"last key without its text", crlf({"A", "a1", "ME", "old", "B"}),
         crlf({"ME", "\"mine\"", "A", "a1", "B", ""})},
        {"a key line lost in the middle", crlf({"A", "a1", "b1", "C", "c1"}),
         crlf({"ME", "\"mine\"", "A", "a1", "b1", "C", "c1", ""})},
        {"line ends of carriage returns only", "A\ra1\rB\rb1\r",
         crlf({"ME", "\"mine\"", "A\ra1\rB\rb1", ""})},
        {"no line end after the last text", "A\r\na1\r\nB\r\nb1",
         crlf({"ME", "\"mine\"", "A", "a1", "B", "b1"})},
    };
    for (const auto& c : cases) {
        Register reg({tenant("ME", "Me")});
        reg.dir.write(files::kComments, c.file);
        saveTenantComments(reg.s, "ME", "mine");
        EXPECT_EQ(reg.dir.read(files::kComments), c.after) << c.what;
    }
}

TEST(TenantComments, ShowingADamagedFileReportsItAndShowsWhatCanBeRead)
{
    Register reg({tenant("AB", "A B")});
    reg.dir.write(files::kComments, crlf({"AB", "first", "XY", "x", "AB"}));
    reg.prompter.script(Answer::Ok);
    // The trailing "AB" has no text, so only "first" is shown.
    EXPECT_EQ(showTenantComments(reg.s, "AB", reg.prompter), "first\n");
    ASSERT_EQ(reg.prompter.asked.size(), 1u);
    // The damage is reported by one prompt with OK and Cancel buttons.
    EXPECT_EQ(reg.prompter.asked[0].buttons, Buttons::OkCancel);
}

TEST(TenantUserPairs, SavingChangesOnlyThePairsOfThatTenant)
{
    Register reg({tenant("T1", "One"), tenant("T2", "Two"), tenant("T3", "Three")});
    const auto before = reg.file.readAllRaw();
    UserPairs pairs;
    pairs[0] = {"Car", "ABC 123"};
    // The label is 30 characters and the value 45; they are kept as 25 and 40, the slot widths.
    pairs[3] = {std::string(30, 'L'), std::string(45, 'V')};
    pairs[7] = {"Emergency contact", "Mum"};
    ASSERT_TRUE(saveUserPairs(reg.s, 3, pairs));

    const auto after = reg.file.readAllRaw();
    EXPECT_EQ(after[0], before[0]);
    EXPECT_EQ(after[1], before[1]);
    // Outside the used label and value slots record 3 is unchanged.
    EXPECT_EQ(after[2].substr(0, 280), before[2].substr(0, 280));
    EXPECT_EQ(after[2].substr(480, 75), before[2].substr(480, 75));
    EXPECT_EQ(after[2].substr(875), before[2].substr(875));

    UserPairs expected = pairs;
    expected[3] = {std::string(25, 'L'), std::string(40, 'V')};
    EXPECT_EQ(readUserPairs(reg.s, 3), expected);
    // There is no record 4 among 3 tenants, so the save returns false and adds no record.
    EXPECT_FALSE(saveUserPairs(reg.s, 4, pairs));
    EXPECT_EQ(reg.file.count(), 3);
}

}  // namespace
}  // namespace rw
