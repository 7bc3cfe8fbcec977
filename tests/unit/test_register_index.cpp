// The registers' in-memory index of codes and names: every lookup and duplicate check must
// answer as a scan of the file would, also after another writer changed the file behind
// the index.

#include "platform/scripted_prompter.h"
#include "properties/register.h"
#include "record_builders.h"
#include "store/data_files.h"
#include "store/record_file.h"
#include "store/register_index.h"
#include "store/text.h"
#include "temp_folder.h"
#include "tenants/tenant_register.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>

namespace rw {
namespace {

using test::propertyRecord;
using test::TempFolder;
using test::typedTenant;

TenantRecord tenant(const std::string& code, const std::string& name)
{
    TenantRecord t;
    t.TenantCode = code;
    t.TenantName = name;
    t.Address1 = "1 Road";
    t.Suburb = "Town";
    return t;
}

struct Folder {
    Folder()
    {
        s.folder = dir.path();
        properties.ensureExists();
        tenants.ensureExists();
    }
    void recount()
    {
        s.PropertyCount = properties.count();
        s.TenantCount = tenants.count();
    }
    // Another screen or program writing in place: a write in a later clock tick than the
    // one the index last saw.
    void touchedLater(const TypedFile<PropertyRecord>&) { later(properties.path()); }
    void touchedLater(const TypedFile<TenantRecord>&) { later(tenants.path()); }
    static void later(const std::filesystem::path& p)
    {
        namespace fs = std::filesystem;
        fs::last_write_time(p, fs::last_write_time(p) + std::chrono::seconds(2));
    }

    TempFolder dir;
    Session s;
    ScriptedPrompter prompter;
    // The other writer: plain record files that know nothing of the index.
    TypedFile<PropertyRecord> properties{dir.path(), files::kProperty};
    TypedFile<TenantRecord> tenants{dir.path(), files::kTenant};
};

TEST(RegisterIndex, LookupsSeeWhatAnotherWriterChanged)
{
    Folder f;
    f.tenants.append(tenant("T1", "Ann"));
    f.tenants.append(tenant("T2", "Bob"));
    f.properties.append(propertyRecord("P1", "First", "T2"));
    f.recount();
    ASSERT_EQ(tenantNameFor(f.s, "T2"), "Bob");
    ASSERT_EQ(findRentedProperty(f.s, "T2").code, "P1");
    ASSERT_FALSE(findPropertyByCode(f.s, "P2"));

    // A tenant renamed in place: same size, same inode.
    auto bob = *f.tenants.read(2);
    bob.TenantName = "Robert";
    f.tenants.write(2, bob);
    f.touchedLater(f.tenants);
    EXPECT_EQ(tenantNameFor(f.s, "T2"), "Robert");
    EXPECT_EQ(tenantNames(f.s), (std::vector<std::string>{"Ann", "Robert"}));
    EXPECT_EQ(findTenantByName(f.s, "Robert"), 2);

    // Tenant.dat replaced whole (sorted by another screen): the first match is now another.
    f.tenants.rewriteAll({tenant("T2", "Carol"), tenant("T1", "Ann"), tenant("T2", "Robert")});
    f.recount();
    EXPECT_EQ(tenantNameFor(f.s, "T2"), "Carol");
    EXPECT_EQ(findTenantByCode(f.s, "T1"), 2);

    // A property added by another screen, and one that takes over tenant T2 in front.
    f.properties.append(propertyRecord("P2", "Second"));
    f.recount();
    EXPECT_EQ(findPropertyByCode(f.s, "P2"), 2);
    EXPECT_EQ(propertyCodes(f.s), (std::vector<std::string>{"P1", "P2"}));
    f.properties.write(1, propertyRecord("P0", "Zero", "T9"));
    f.touchedLater(f.properties);
    EXPECT_EQ(findRentedProperty(f.s, "T2").code, "");
    EXPECT_EQ(findPropertyByCode(f.s, "P0"), 1);
}

// The run's first lookup reads the file only as far as the tenant; its answers, asked
// again, and the index's answers after another question, are the same.
TEST(RegisterIndex, TheFirstTenantLookupAgreesWithTheIndex)
{
    struct Case {
        const char* code;
        std::int32_t limit;
        std::optional<std::string> name;
    };
    const Case cases[] = {
        {"T2", 4, "Bob"},         // the first of two records with the code
        {"T3", 3, std::nullopt},  // past the count
        {"T3", 4, "Cy"},
        {"T9", 4, std::nullopt},
    };
    for (const Case& c : cases) {
        Folder f;
        for (const auto& [code, name] :
             {std::pair{"T1", "Ann"}, {"T2", "Bob"}, {"T2", "Dup"}, {"T3", "Cy"}})
            f.tenants.append(tenant(code, name));
        f.recount();
        EXPECT_EQ(firstTenantName(f.s, c.code, c.limit), c.name) << c.code << " first";
        EXPECT_EQ(firstTenantName(f.s, c.code, c.limit), c.name) << c.code << " again";
        EXPECT_EQ(firstTenantName(f.s, "T1", 4), "Ann");  // another question: the index
        EXPECT_EQ(firstTenantName(f.s, c.code, c.limit), c.name) << c.code << " by the index";
    }
}

TEST(RegisterIndex, DuplicateChecksSeeRecordsAddedBehindTheWindow)
{
    Folder f;
    f.tenants.append(tenant("T1", "Ann"));
    f.properties.append(propertyRecord("P1", "First", "T1"));
    f.recount();
    RegisterState st;
    st.buffer = readProperty(f.s, 1);
    ASSERT_TRUE(findPropertyByCode(f.s, "P1"));  // the index is built now
    ASSERT_EQ(tenantNameFor(f.s, "T1"), "Ann");

    // Another screen adds property P2 "Second" and tenant T5 "Eve".
    f.properties.append(propertyRecord("P2", "Second"));
    f.tenants.append(tenant("T5", "Eve"));
    f.recount();

    struct Case {
        const char* what;
        FirstTabFields typed;
        bool fullCheck;
        const char* refusal;
    };
    const Case cases[] = {
        {"code of the added property", {"P2", "", "New", "a", "", "b", "", ""}, false, kCodeInUse},
        {"code of the added property, full check",
         {"P2", "", "New", "a", "", "b", "", ""},
         true,
         kCodeInUse},
        {"name of the added property",
         {"P3", "", "Second", "a", "", "b", "", ""},
         true,
         kNameInUse},
        {"tenant code equal to the added property's code",
         {"P3", "P2", "New", "a", "", "b", "", ""},
         true,
         kCodeIsTenantCode},
        {"code of the added tenant",
         {"T5", "", "New", "a", "", "b", "", ""},
         true,
         kCodeInTenantFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        f.prompter.asked.clear();
        st.addingNew = true;
        if (c.fullCheck) {
            f.s.CurrentPropertyNo = 1;
            st.addingNew = false;
        } else {
            f.s.CurrentPropertyNo = f.s.PropertyCount + 1;
        }
        FirstTabFields typed = c.typed;
        const bool saved = c.fullCheck ? saveNewProperty(f.s, st, typed, f.prompter)
                                       : saveFirstTab(f.s, st, typed, f.prompter);
        EXPECT_FALSE(saved);
        ASSERT_FALSE(f.prompter.asked.empty());
        EXPECT_EQ(f.prompter.texts().back(), c.refusal);
    }
    EXPECT_EQ(trim(readProperty(f.s, 1).PropertyName), "First");

    // The tenant screen: a tenant's code or name added behind it, or the code of a property
    // added behind it.
    f.tenants.append(tenant("T6", "Fay"));
    f.properties.append(propertyRecord("Q1", "Third"));
    f.recount();
    const std::pair<TenantFields, const char*> tenantCases[] = {
        {typedTenant("T6", "Gus"), kTenantCodeInUse},
        {typedTenant("T7", "Fay"), kTenantNameInUse},
        {typedTenant("Q1", "Hal"), kCodeIsPropertyCode},
    };
    for (auto [typed, refusal] : tenantCases) {
        SCOPED_TRACE(typed.code + " " + typed.name);
        f.prompter.asked.clear();
        TenantState ts{true};
        EXPECT_EQ(saveTenant(f.s, ts, typed, f.prompter), SaveOutcome::Refused);
        ASSERT_FALSE(f.prompter.asked.empty());
        EXPECT_EQ(f.prompter.texts().back(), refusal);
    }
}

// What a scan of the file gives, for comparison with the index.
struct Scan {
    std::vector<PropertyRecord> properties;
    std::vector<TenantRecord> tenants;
    std::optional<std::int32_t> firstProperty(const std::string& code, std::int32_t count) const
    {
        const auto size = static_cast<std::int32_t>(properties.size());
        for (std::int32_t i = 1; i <= count && i <= size; ++i)
            if (trim(properties[i - 1].PropertyCode) == code)
                return i;
        return std::nullopt;
    }
    std::string tenantName(const std::string& code) const
    {
        for (const auto& t : tenants)
            if (trim(t.TenantCode) == code)
                return trim(t.TenantName);
        return {};
    }
    std::string rentedBy(const std::string& code) const
    {
        for (const auto& p : properties)
            if (trim(p.TenantCode) == code)
                return trim(p.PropertyCode);
        return {};
    }
};

// Random saves, late-fee marks, adds, deletes and sorts through the registers, with other
// writers in between; after each step every lookup answers as a scan of the files does.
TEST(RegisterIndex, AnswersAsAScanThroughOwnAndOtherWrites)
{
    Folder f;
    std::mt19937 rng(7);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    auto code = [&] {
        return std::string(1, static_cast<char>('A' + pick(4))) + std::to_string(pick(3));
    };
    for (int i = 0; i < 12; ++i)
        f.properties.append(propertyRecord(code(), "N" + std::to_string(pick(5)), code()));
    for (int i = 0; i < 8; ++i)
        f.tenants.append(tenant(code(), "T" + std::to_string(pick(5))));
    f.recount();
    RegisterState st;
    // Every "Delete this Property?" is answered Yes.
    ScriptedPrompter prompter(std::deque<Answer>(200, Answer::Yes));

    for (int step = 0; step < 120; ++step) {
        SCOPED_TRACE(step);
        f.s.CurrentPropertyNo = 1 + pick(std::max(f.s.PropertyCount, 1));
        switch (pick(7)) {
        case 0: {  // the first tab saved
            st.addingNew = false;
            FirstTabFields typed = firstTabFields(readProperty(f.s, f.s.CurrentPropertyNo));
            typed.code = code();
            typed.tenantCode = code();
            typed.name = "N" + std::to_string(pick(5));
            saveFirstTab(f.s, st, typed, prompter);
            break;
        }
        case 1: {  // another screen marks a late fee in place
            auto r = *f.properties.read(f.s.CurrentPropertyNo);
            r.LateFeeYesNo = "yes";
            f.properties.write(f.s.CurrentPropertyNo, r);
            f.touchedLater(f.properties);
            break;
        }
        case 2: {  // another writer renames a tenant in place
            const auto n = 1 + pick(std::max(f.tenants.count(), 1));
            if (auto t = f.tenants.read(n)) {
                t->TenantCode = code();
                t->TenantName = "T" + std::to_string(pick(5));
                f.tenants.write(n, *t);
                f.touchedLater(f.tenants);
            }
            break;
        }
        case 3: {  // a tenant saved on the tenant screen
            TenantState ts{pick(2) == 0};
            f.s.CurrentTenantNo = 1 + pick(std::max(f.s.TenantCount, 1));
            TenantFields typed = typedTenant(code(), "T" + std::to_string(pick(9)));
            saveTenant(f.s, ts, typed, prompter);
            break;
        }
        case 4: deleteProperty(f.s, st, code(), prompter); break;
        case 5: sortProperties(f.s, static_cast<SortKey>(pick(3))); break;
        default: {  // a property added and saved, or abandoned
            st.addingNew = false;
            addProperty(f.s, st);
            FirstTabFields typed{code(), code(), "N" + std::to_string(pick(5)), "a", "", "b",
                                 "",     ""};
            if (pick(2) == 0 || !saveFirstTab(f.s, st, typed, prompter))
                cancelAdding(f.s, st);
            break;
        }
        }
        f.s.TenantCount = f.tenants.count();
        const Scan scan{f.properties.readAll(), f.tenants.readAll()};
        std::vector<std::string> codes;
        const auto stored = static_cast<std::int32_t>(scan.properties.size());
        for (std::int32_t i = 0; i < f.s.PropertyCount && i < stored; ++i)
            codes.push_back(trim(scan.properties[i].PropertyCode));
        EXPECT_EQ(propertyCodes(f.s), codes);
        std::vector<std::string> names;
        for (const auto& t : scan.tenants)
            names.push_back(trim(t.TenantName));
        EXPECT_EQ(tenantNames(f.s), names);
        for (char letter = 'A'; letter < 'E'; ++letter) {
            for (int digit = 0; digit < 3; ++digit) {
                const std::string c = std::string(1, letter) + std::to_string(digit);
                EXPECT_EQ(findPropertyByCode(f.s, c), scan.firstProperty(c, f.s.PropertyCount))
                    << c;
                EXPECT_EQ(tenantNameFor(f.s, c), scan.tenantName(c)) << c;
                EXPECT_EQ(findRentedProperty(f.s, c).code, scan.rentedBy(c)) << c;
            }
        }
    }
}

}  // namespace
}  // namespace rw
