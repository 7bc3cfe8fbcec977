/*
 * Unit tests for the property register. Each test builds a `Register` fixture: a temporary folder
 * whose property file is filled with records made by `property()`, plus a session, a register
 * state and a scripted prompter. Each test then drives the register calls and checks the raw file
 * bytes, the session counters and the prompter's recorded questions. Together they cover adding,
 * saving, cancelling, deleting, sorting, leaving a changed first tab and storing a picture path.
 * Questions are answered ahead of time with `prompter.script`, and `texts()` or `asked` is read
 * back afterwards.
 */
#include "platform/scripted_prompter.h"
#include "properties/comments.h"
#include "properties/register.h"
#include "store/data_files.h"
#include "store/record_file.h"
#include "store/register_index.h"
#include "store/text.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <random>

namespace rw {
namespace {

using test::TempFolder;

// Builds a record from a blank one so that every other field keeps its blank value. The address
// and owner are derived from the arguments so that records can be told apart.
PropertyRecord property(const std::string& code, const std::string& name,
                        const std::string& tenant = "")
{
    PropertyRecord p = PropertyRecord::blank();
    p.PropertyCode = code;
    p.PropertyName = name;
    p.TenantCode = tenant;
    p.Address1 = name + " Street";
    // The charge depends on the code's length, so "A1" gets 102.0 and "BAY7" gets 104.0. Code that
    // copies or clears the record then leaves a visible trace.
    p.ChargeAmount[1] = 100.0f + static_cast<float>(code.size());
    p.OwnerName = "Owner of " + code;
    return p;
}

// Fixture that owns the temporary folder and the property file inside it, with a session pointing
// at that folder.
struct Register {
    explicit Register(const std::vector<PropertyRecord>& records)
    {
        // The session must point at the temporary folder before the records are appended and
        // record 1 is read back.
        s.folder = dir.path();
        for (const auto& r : records)
            file.append(r);
        // The count is set by hand to the number of records appended. CurrentPropertyNo starts at
        // 1 even for an empty list.
        s.PropertyCount = static_cast<std::int32_t>(records.size());
        s.CurrentPropertyNo = 1;
        st.buffer = readProperty(s, 1);
    }
    // Returns the stored property codes in file order, trimmed, so that tests can compare them
    // against plain strings.
    std::vector<std::string> codes() const
    {
        std::vector<std::string> out;
        for (const auto& r : file.readAll())
            out.push_back(trim(r.PropertyCode));
        return out;
    }
    TempFolder dir;
    Session s;
    RegisterState st;
    ScriptedPrompter prompter;
    // Declared after `dir` because its initializer calls `dir.path()`. Members are built in
    // declaration order, so moving it above `dir` would use a folder that does not exist yet.
    TypedFile<PropertyRecord> file{dir.path(), files::kProperty};
};

TEST(PropertyRegister, PositionTextHasOneBlankBeforeEachNumber)
{
    // Each number is shown after two blanks. A total of 0 shows "(new)" instead of "of".
    EXPECT_EQ(positionText(3, 12), "   Record  3 of  12");
    EXPECT_EQ(positionText(1, 0), "   Record  1 (new)");
}

TEST(PropertyRegister, SavingAnotherPropertyLeavesALateFeeOn)
{
    auto a = property("A1", "Alpha");
    // Marks the first record with late-fee data. Record 1's bytes are taken before record 2 is
    // saved, so the test can show that saving another property leaves record 1 untouched, byte for
    // byte.
    a.LateFeeOn = -1;
    a.LateFeeYesNo = "yes";
    a.LateFeeAmount = "50";
    a.LateFeeDay = "5th.";
    Register reg({a, property("B1", "Beta")});
    const std::string first = reg.dir.read("Property.dat").substr(0, PropertyRecord::kLength);
    reg.s.CurrentPropertyNo = 2;
    // A fresh RegisterState is passed here, not the fixture's own, whose buffer holds record 1.
    RegisterState st;
    FirstTabFields typed = firstTabFields(*reg.file.read(2));
    typed.name = "Beta Flats";
    ScriptedPrompter prompter;
    ASSERT_TRUE(saveFirstTab(reg.s, st, typed, prompter));
    EXPECT_EQ(propertyCodes(reg.s), (std::vector<std::string>{"A1", "B1"}));
    EXPECT_EQ(reg.dir.read("Property.dat").substr(0, PropertyRecord::kLength), first);
}

TEST(PropertyRegister, AddingSavesANewRecordWithTheNameAsTyped)
{
    Register reg({property("A1", "Alpha")});
    // Adding moves to the slot after the last record and appends a blank record to the file.
    // PropertyCount is left at 1 until a save completes the add.
    addProperty(reg.s, reg.st);
    EXPECT_EQ(reg.s.CurrentPropertyNo, 2);
    EXPECT_EQ(reg.file.count(), 2);  // the blank record is written at once
    EXPECT_EQ(reg.s.PropertyCount, 1);

    FirstTabFields f{"A1", "", "12, Oak-St. & Co#", "a1", "", "Town", "", ""};
    // The first try has no tenant code and reuses "A1". It is refused with both messages in that
    // order, and the add stays open.
    EXPECT_FALSE(saveFirstTab(reg.s, reg.st, f, reg.prompter));
    EXPECT_EQ(reg.prompter.texts(), (std::vector<std::string>{kNoTenantCodeEntered, kCodeInUse}));
    EXPECT_TRUE(reg.st.addingNew);

    f.code = "C7";
    f.tenantCode = "TEN1";
    // With a free code and a tenant code, the same typed fields now save. The name is kept
    // exactly, punctuation included, and the count rises to 2.
    EXPECT_TRUE(saveFirstTab(reg.s, reg.st, f, reg.prompter));
    EXPECT_EQ(f.name, "12, Oak-St. & Co#");
    EXPECT_FALSE(reg.st.addingNew);
    EXPECT_EQ(reg.s.PropertyCount, 2);
    const PropertyRecord saved = *reg.file.read(2);
    EXPECT_EQ(saved.PropertyName, "12, Oak-St. & Co#");
    EXPECT_EQ(saved.PropertyCode, "C7");
    // The saved record starts from blank values. BillMessageKind is checked at 1 and the charge at
    // 0, not the 101.0 of the "A1" record.
    EXPECT_EQ(saved.BillMessageKind, 1);
    EXPECT_EQ(saved.OwnerName, "");  // nothing carried over from the record last read
    EXPECT_EQ(saved.ChargeAmount[1], 0.0f);
}

TEST(PropertyRegister, NamesKeepTheirPunctuationOrAreRefusedNamingTheCharacter)
{
    struct Case {
        std::string typed;
        // A null refusal means the name must save unchanged. Otherwise it is the one message
        // expected.
        const char* refusal;  // nullptr: saved as typed
    };
    const Case cases[] = {
        {"Elm (Shop) & Co. #1, O'Neil/50%", nullptr},
        {"1/5 Oak St", nullptr},
        {"M\xC3\xBCllerstra\xC3\x9F"
         "e 5 {a~b} [c]",
         nullptr},
        {"The \"Grand\" Flats", kNameQuoteRefused},
        {"Tab\there", kNameControlRefused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each name is tried through both save paths, the first-tab save and the full-check save.
        // Both paths must agree on which names they refuse.
        for (const bool fullCheck : {false, true}) {
            Register reg({property("A1", "Alpha")});
            addProperty(reg.s, reg.st);
            FirstTabFields f{"M1", "TEN1", c.typed, "a1", "", "Town", "", ""};
            const bool saved = fullCheck ? saveNewProperty(reg.s, reg.st, f, reg.prompter)
                                         : saveFirstTab(reg.s, reg.st, f, reg.prompter);
            if (c.refusal) {
                EXPECT_FALSE(saved);
                EXPECT_EQ(reg.prompter.texts(), std::vector<std::string>{c.refusal});
                EXPECT_EQ(reg.s.PropertyCount, 1);
                // A refused save must not alter the fields passed in, so the user's text survives.
                EXPECT_EQ(f.name, c.typed);  // what was typed stays in the box
            } else {
                ASSERT_TRUE(saved);
                EXPECT_EQ(reg.file.read(2)->PropertyName, c.typed);
            }
        }
    }

    // The comments of a name with commas and quotes around it come back under that name.
    Register reg({property("A1", "Elm (Shop) & Co. #1, O'Neil/50%")});
    // Comments are keyed by the property name, so a name holding commas, quotes and a slash must
    // still find its own comments. The text read back ends in a newline after the last line.
    saveComments(reg.s.folder, "RentalComments.dat", "Elm (Shop) & Co. #1, O'Neil/50%",
                 "rent due, Monday\nkeys with agent");
    EXPECT_EQ(readComments(reg.s.folder, "RentalComments.dat", "Elm (Shop) & Co. #1, O'Neil/50%",
                           reg.prompter),
              "rent due, Monday\nkeys with agent\n");
}

TEST(PropertyRegister, ANewPropertyKeepsNothingOfTheRecordShownBefore)
{
    PropertyRecord bay = property("BAY7", "Bay View", "T7");
    // Fills every optional field of the shown record, so any field carried into a new record would
    // show up in the byte comparison.
    bay.Reserved1 = "r1";
    bay.Reserved2 = "r2";
    bay.BillMessage = "Rent rises in May";
    bay.BillMessageKind = 2;
    bay.CommencingRent = "850";
    bay.LateFeeDay = "10th.";
    bay.LateFeeOn = -1;
    bay.LateFeeYesNo = "yes";
    bay.Reserved6 = "r6";
    bay.ForSale = -1;
    bay.Sold = -1;
    const FirstTabFields typed{"NEW1", "T9", "New Place", "1 New St", "", "Newtown", "", ""};
    // The expected result is a blank record holding only the typed code, tenant code, name and the
    // two address fields.
    PropertyRecord expected = PropertyRecord::blank();
    expected.PropertyCode = typed.code;
    expected.TenantCode = typed.tenantCode;
    expected.PropertyName = typed.name;
    expected.Address1 = typed.address1;
    expected.Address3 = typed.address3;

    {
        Register reg({bay});
        addProperty(reg.s, reg.st);
        // Straight after adding, the new slot encodes identically to a blank record.
        EXPECT_EQ(reg.file.read(2)->encode(), PropertyRecord::blank().encode());
    }
    // The saves that complete an add clear again whatever the new record holds by then.
    for (const bool fullCheck : {false, true}) {
        Register reg({bay});
        addProperty(reg.s, reg.st);
        // Dirties both the new file slot and the buffer with the old record. The save must then
        // rebuild the record from blank rather than patch what is there.
        reg.file.write(2, bay);
        reg.st.buffer = bay;
        FirstTabFields f = typed;
        EXPECT_TRUE(fullCheck ? saveNewProperty(reg.s, reg.st, f, reg.prompter)
                              : saveFirstTab(reg.s, reg.st, f, reg.prompter));
        EXPECT_EQ(reg.s.PropertyCount, 2);
        EXPECT_EQ(reg.file.read(2)->encode(), expected.encode()) << "full check " << fullCheck;
    }
}

TEST(PropertyRegister, CancelWhileAddingLeavesNoBlankProperty)
{
    Register reg({property("A1", "Alpha"), property("B1", "Beta")});
    const std::string before = reg.dir.read("Property.dat");
    addProperty(reg.s, reg.st);
    // Cancelling removes the appended blank record, restoring the file byte for byte, and returns
    // to record 1.
    cancelAdding(reg.s, reg.st);
    EXPECT_EQ(reg.dir.read("Property.dat"), before);
    EXPECT_FALSE(reg.st.addingNew);
    EXPECT_EQ(reg.s.CurrentPropertyNo, 1);

    // An empty register: cancelling the first add leaves an empty file.
    Register empty({});
    addProperty(empty.s, empty.st);
    cancelAdding(empty.s, empty.st);
    EXPECT_EQ(empty.file.count(), 0);
    EXPECT_EQ(empty.s.CurrentPropertyNo, 1);
}

TEST(PropertyRegister, FullCheckSaveRefusals)
{
    struct Case {
        FirstTabFields fields;
        std::string message;
    };
    // Each case fails one check: a code already used, a tenant code equal to a property code, a
    // name already used, a code found in the tenant file, and an empty code. The empty code is
    // reported with the tenant-file message.
    const Case cases[] = {
        {{"B1", "", "New", "", "", "", "", ""}, kCodeInUse},
        {{"N1", "A1", "New", "", "", "", "", ""}, kCodeIsTenantCode},
        {{"N1", "", "Alpha", "", "", "", "", ""}, kNameInUse},
        {{"TEN9", "", "New", "", "", "", "", ""}, kCodeInTenantFile},
        {{"", "", "New", "", "", "", "", ""}, kCodeInTenantFile},
    };
    for (const auto& c : cases) {
        Register reg({property("A1", "Alpha"), property("B1", "Beta")});
        TenantRecord t;
        t.TenantCode = "TEN9";
        // One tenant with code "TEN9" is written to the tenant file, so the case using that
        // property code hits the tenant-file check.
        TypedFile<TenantRecord>(reg.dir.path(), files::kTenant).append(t);
        reg.s.TenantCount = 1;
        addProperty(reg.s, reg.st);
        FirstTabFields f = c.fields;
        EXPECT_FALSE(saveNewProperty(reg.s, reg.st, f, reg.prompter)) << c.message;
        EXPECT_EQ(reg.prompter.texts().back(), c.message);
        EXPECT_EQ(reg.s.PropertyCount, 2);
        // The failed save may leave at most the blank record appended by the add, but no further
        // record.
        EXPECT_LE(reg.file.count(), 3);
    }
}

TEST(PropertyRegister, LongPicturePathAsksAndOkWritesNothing)
{
    Register reg({property("A1", "Alpha")});
    reg.st.buffer = readProperty(reg.s, 1);
    const std::string before = reg.dir.read("Property.dat");
    FirstTabFields f = firstTabFields(reg.st.buffer);
    f.tenantCode = "T1";
    f.picturePath = "/home/someone/pictures/of/rental/houses/alpha-front.jpg";
    // The 55-character path is over the 50-character field, so a question is asked with Cancel as
    // its default. Answering Ok refuses the save and leaves the file as it was.
    reg.prompter.script(Answer::Ok);
    EXPECT_FALSE(saveNewProperty(reg.s, reg.st, f, reg.prompter));
    EXPECT_EQ(reg.dir.read("Property.dat"), before);
    ASSERT_EQ(reg.prompter.asked.size(), 1u);
    EXPECT_EQ(reg.prompter.asked[0].title, "Error Message");
    EXPECT_EQ(reg.prompter.asked[0].defaultAnswer, Answer::Cancel);

    // Answering Cancel lets the save go on with the path cut to its first 50 characters.
    reg.prompter.script(Answer::Cancel);
    EXPECT_TRUE(saveNewProperty(reg.s, reg.st, f, reg.prompter));
    EXPECT_EQ(reg.file.read(1)->PictureFile, f.picturePath.substr(0, 50));
}

TEST(PropertyRegister, DeleteKeepsTheOthersWholeAndInOrder)
{
    std::vector<PropertyRecord> five;
    for (const char* c : {"P1", "P2", "P3", "P4", "P5"})
        five.push_back(property(c, std::string("Name ") + c));
    Register reg(five);
    const std::string before = reg.dir.read("Property.dat");
    // A No answer, which is also the default, leaves the file unchanged.
    reg.prompter.script(Answer::No);
    EXPECT_FALSE(deleteProperty(reg.s, reg.st, "P3", reg.prompter));
    EXPECT_EQ(reg.dir.read("Property.dat"), before);
    EXPECT_EQ(reg.prompter.asked.front().defaultAnswer, Answer::No);  // Enter keeps it

    reg.prompter.script(Answer::Yes);
    EXPECT_TRUE(deleteProperty(reg.s, reg.st, "P3", reg.prompter));
    EXPECT_EQ(reg.s.PropertyCount, 4);
    // The test treats each record as 1144 bytes. Deleting P3 must give the bytes of P1–P2 followed
    // by those of P4–P5, so the other records keep their content and order.
    EXPECT_EQ(reg.dir.read("Property.dat"),
              before.substr(0, 2 * 1144UL) + before.substr(3 * 1144UL));

    Register one({property("P1", "Only")});
    one.prompter.script(Answer::Yes);
    // Deleting the only property empties the file, and the current position stays at 1.
    EXPECT_TRUE(deleteProperty(one.s, one.st, "P1", one.prompter));
    EXPECT_EQ(one.dir.read("Property.dat"), "");
    EXPECT_EQ(one.s.PropertyCount, 1);
    EXPECT_EQ(one.s.CurrentPropertyNo, 1);
}

TEST(PropertyRegister, SortByNamePutsCapitalsFirstAndKeepsEqualKeysInOrder)
{
    auto z1 = property("Z1", "Zebra");
    auto a1 = property("A1", "apple");
    auto z2 = property("Z2", "Zebra");
    z2.OwnerName = "second zebra";
    // Sorting by name compares raw bytes, so "Zebra" comes before "apple". The two "Zebra" records
    // keep their input order, Z1 before Z2.
    Register reg({a1, z1, z2});
    const std::string unsorted = reg.dir.read("Property.dat");
    sortProperties(reg.s, SortKey::Name);
    EXPECT_EQ(reg.codes(), (std::vector<std::string>{"Z1", "Z2", "A1"}));
    // Before sorting, a copy of the unsorted file is written to Property.tmp.
    EXPECT_EQ(reg.dir.read("Property.tmp"), unsorted);
    EXPECT_EQ(reg.file.read(2)->OwnerName, "second zebra");
    const std::string sorted = reg.dir.read("Property.dat");
    EXPECT_EQ(sorted.substr(0, 1144), unsorted.substr(1144, 1144));  // whole records move
    // The kept copy is a file of its own: a save after the sort leaves it as it was.
    auto edited = *reg.file.read(1);
    edited.OwnerName = "changed after the sort";
    // Writing after the sort changes Property.dat but not Property.tmp, which shows that the copy
    // is separate.
    writeProperty(reg.s, 1, edited);
    EXPECT_EQ(reg.dir.read("Property.tmp"), unsorted);
    EXPECT_NE(reg.dir.read("Property.dat"), sorted);

    Register single({property("Q1", "Solo")});
    const std::string before = single.dir.read("Property.dat");
    // With a single record, sorting leaves the file bytes as they were.
    sortProperties(single.s, SortKey::Code);
    EXPECT_EQ(single.dir.read("Property.dat"), before);
}

// The sort equals exchange passes over neighbours, whatever the keys.
TEST(PropertyRegister, SortMatchesExchangePasses)
{
    // A fixed seed keeps the random records the same on every run. Short keys with blanks, digits
    // and both letter cases produce many ties and byte-order edge cases.
    std::mt19937 rng(7);
    const char* names[] = {"b", "B", "a", "A", "Zed", "zed", " x", "10", "9", "b "};
    for (SortKey key : {SortKey::Code, SortKey::Name, SortKey::TenantCode}) {
        std::vector<PropertyRecord> records;
        for (int i = 0; i < 40; ++i) {
            records.push_back(property(std::string(names[rng() % 10]) + std::to_string(rng() % 3),
                                       names[rng() % 10], names[rng() % 10]));
            // The index stored in OwnerContact makes records with equal keys differ, so the byte
            // comparison also checks that ties keep their input order.
            records.back().OwnerContact = std::to_string(i);
        }
        Register reg(records);
        // Reference: exchange passes on the stored bytes.
        auto bytes = reg.file.readAllRaw();
        // The reference sorts on the stored bytes: tenant code at 0–9, property code at 10–19 and
        // name at 40–79.
        const std::size_t off = key == SortKey::Code ? 10 : key == SortKey::Name ? 40 : 0;
        const std::size_t len = key == SortKey::Name ? 40 : 10;
        for (bool swapped = true; swapped;) {
            swapped = false;
            for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
                const std::string a = bytes[i].substr(off, len);
                const std::string b = bytes[i + 1].substr(off, len);
                // Neighbours swap only when the right key is strictly smaller, compared as
                // unsigned bytes. Equal keys never swap, so the reference sort is stable.
                if (std::lexicographical_compare(
                        b.begin(), b.end(), a.begin(), a.end(), [](char x, char y) {
                            return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
                        })) {
                    std::swap(bytes[i], bytes[i + 1]);
                    swapped = true;
                }
            }
        }
        sortProperties(reg.s, key);
        EXPECT_EQ(reg.file.readAllRaw(), bytes);
    }
}

TEST(PropertyRegister, BrowsingAwayAsksOncePerChangedFieldAndNoWritesNothing)
{
    Register reg({property("A1", "Alpha"), property("B1", "Beta")});
    FirstTabFields shown = firstTabFields(reg.st.buffer);
    shown.name = "Alpha Two";
    int saves = 0;
    // Only the name changed. A No answer reports `declined` and never calls the save callback.
    reg.prompter.script(Answer::No);
    const auto save = [&] {
        ++saves;
        return true;
    };
    const auto r = checkIfFirstTabChanged(reg.st.buffer, shown, reg.prompter, save);
    EXPECT_TRUE(r.declined);
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(reg.prompter.texts(), std::vector<std::string>{"Save Changes ?"});

    shown.address1 = "elsewhere";
    // Now name and address both differ. A Yes answer calls the save once and asks nothing more, so
    // only one new question is added.
    reg.prompter.script(Answer::Yes);
    EXPECT_TRUE(checkIfFirstTabChanged(reg.st.buffer, shown, reg.prompter, save).saved);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(reg.prompter.asked.size(), 2u);  // Yes saved; the address is not asked about

    // A Yes whose save is refused ends the check as refused, asking nothing more.
    reg.prompter.script(Answer::Yes);
    // The callback returns false. The check ends as refused after the single question, with
    // `saved` false.
    const auto refused =
        checkIfFirstTabChanged(reg.st.buffer, shown, reg.prompter, [] { return false; });
    EXPECT_TRUE(refused.refused);
    EXPECT_FALSE(refused.saved);
    EXPECT_EQ(reg.prompter.asked.size(), 3u);
}

}  // namespace
}  // namespace rw

namespace rw {
namespace {

TEST(PropertyRegister, PicturePathIsCutToItsFieldAndRemovable)
{
    Register reg({property("A1", "Alpha"), property("B1", "Beta")});
    reg.s.CurrentPropertyNo = 2;
    const std::string longPath = "/home/someone/pictures/of/rental/houses/beta-front-garden.jpg";
    // Storing a picture path writes it, cut to 50 characters, to the current record (record 2) in
    // both the file and the buffer. Record 1 is left alone.
    storePicturePath(reg.s, reg.st, longPath);
    EXPECT_EQ(reg.file.read(2)->PictureFile, longPath.substr(0, 50));
    EXPECT_EQ(reg.st.buffer.PictureFile, longPath.substr(0, 50));
    EXPECT_EQ(reg.file.read(1)->PictureFile, "");
    // An empty path clears the stored picture, and the property count stays 2.
    storePicturePath(reg.s, reg.st, "");
    EXPECT_EQ(reg.file.read(2)->PictureFile, "");
    EXPECT_EQ(countProperties(reg.s), 2);
}

}  // namespace
}  // namespace rw
