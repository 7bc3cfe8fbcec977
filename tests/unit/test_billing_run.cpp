#include "billing/billing_run.h"
#include "ledger/ledger.h"
#include "platform/recording_print_document.h"
#include "store/data_files.h"
#include "store/record_file.h"
#include "store/records.h"
#include "store/settings.h"
#include "store/text.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace rw {
namespace {

using test::TempFolder;

const Date kToday{2026, 12, 16};

// Three properties, the second vacant; rent with tax on each.
struct Period {
    Period()
    {
        s.folder = dir.path();
        s.DateFormat = "aus";
        createSettings(dir.path());
        TypedFile<PropertyRecord> properties(dir.path(), files::kProperty);
        TypedFile<TenantRecord> tenants(dir.path(), files::kTenant);
        const char* codes[] = {"A1", "B2", "C3"};
        const char* tenantCodes[] = {"TA", "", "TC"};
        for (int i = 0; i < 3; ++i) {
            PropertyRecord p = PropertyRecord::blank();
            p.PropertyCode = codes[i];
            p.PropertyName = std::string("Property ") + codes[i];
            p.TenantCode = tenantCodes[i];
            p.ChargeDesc[1] = "Rent";
            p.ChargeAmount[1] = 500.0f + static_cast<float>(i);
            p.ChargeTaxPct[1] = 10.0f;
            p.ChargeDesc[4] = "Repairs";
            p.ChargeAmount[4] = 80.0f;
            properties.append(p);
        }
        for (const char* code : {"TA", "TC"}) {
            TenantRecord t;
            t.TenantCode = code;
            t.TenantName = std::string("Tenant ") + code;
            tenants.append(t);
        }
        s.PropertyCount = 3;
        s.TenantCount = 2;
    }
    BatchResult run(BillingMode mode, bool post, PrintDocument* printer)
    {
        BatchRun r;
        r.mode = mode;
        r.post = post;
        r.periodCommencing = "January  2027";
        r.billDate = "16/12/2026";
        r.today = kToday;
        return runBatch(s, r, printer, [this](const std::string& m) { told.push_back(m); });
    }
    std::vector<HistoryRecord> ledger() const
    {
        return TypedFile<HistoryRecord>(dir.path(), files::kHistory).readAll();
    }
    TempFolder dir;
    Session s;
    std::vector<std::string> told;
};

int documents(const RecordingPrintDocument& doc)
{
    return static_cast<int>(std::count_if(doc.items().begin(), doc.items().end(), [](const PrintItem& i) {
        return i.kind == PrintItem::Kind::EndDocument;
    }));
}

TEST(BillingRun, PrintAllWithPostingSkipsTheVacantProperty)
{
    Period p;
    RecordingPrintDocument doc;
    const auto r = p.run(BillingMode::PrintAll, true, &doc);
    EXPECT_EQ(documents(doc), 2);
    EXPECT_EQ(r.printed, 2);
    EXPECT_EQ(r.posted, 2);
    EXPECT_EQ(p.told, (std::vector<std::string>{"No Tenant for Property B2. No Bill will be printed",
                                                 "Bills have been sent to Printer and Ledger Updated"}));
    const auto ledger = p.ledger();
    ASSERT_EQ(ledger.size(), 6u);  // rent, repairs, marker for A1 and C3
    EXPECT_EQ(trim(ledger[0].PropertyCode), "A1");
    EXPECT_EQ(ledger[0].Charged, 500.0f);
    EXPECT_EQ(ledger[0].TaxCharged, 50.0f);
    EXPECT_TRUE(isBillMarker(ledger[2]));
    EXPECT_EQ(trim(ledger[5].PropertyCode), "C3");
    EXPECT_TRUE(isBillMarker(ledger[5]));
    // The one-time charge was billed once: cleared after posting, kept on the vacant one.
    const TypedFile<PropertyRecord> properties(p.dir.path(), files::kProperty);
    EXPECT_EQ(properties.read(1)->ChargeAmount[4], 0.0f);
    EXPECT_EQ(properties.read(1)->ChargeDesc[4], "Repairs");
    EXPECT_EQ(properties.read(2)->ChargeAmount[4], 80.0f);
}

TEST(BillingRun, PrintAllWithoutPostingLeavesTheLedger)
{
    Period p;
    RecordingPrintDocument doc;
    const auto r = p.run(BillingMode::PrintAll, false, &doc);
    EXPECT_EQ(documents(doc), 2);
    EXPECT_EQ(r.posted, 0);
    EXPECT_TRUE(p.ledger().empty());
    EXPECT_EQ(p.told.back(), "Bills have been sent to Printer");
    EXPECT_EQ(TypedFile<PropertyRecord>(p.dir.path(), files::kProperty).read(1)->ChargeAmount[4],
              80.0f);
}

TEST(BillingRun, PostOnlyPostsWithoutPrintingAndAgainWhenRunTwice)
{
    Period p;
    EXPECT_FALSE(billsPostedThisMonth(p.s, kToday));
    auto r = p.run(BillingMode::PostOnly, true, nullptr);
    EXPECT_EQ(r.posted, 2);
    EXPECT_EQ(p.told.front(),
              "No Tenant for " + padRight("Property B2", 40) + " No Bill will be printed");
    EXPECT_EQ(p.told.back(), "Ledger has been Updated");
    EXPECT_EQ(p.ledger().size(), 6u);
    EXPECT_TRUE(billsPostedThisMonth(p.s, kToday));
    EXPECT_FALSE(billsPostedThisMonth(p.s, {2027, 1, 3}));

    // A second run posts again (the caller asks first); the previous balance now counts.
    r = p.run(BillingMode::PostOnly, true, nullptr);
    EXPECT_EQ(r.posted, 2);
    EXPECT_EQ(p.ledger().size(), 10u);  // no one-time charge the second time
    EXPECT_EQ(LedgerIndex::read(p.dir.path()).figures("A1").balanceCents, 2 * 55000 + 8000);
}

TEST(BillingRun, NoPropertiesSaysSo)
{
    TempFolder dir;
    Session s;
    s.folder = dir.path();
    createSettings(dir.path());
    std::vector<std::string> told;
    BatchRun run;
    const auto r = runBatch(s, run, nullptr, [&](const std::string& m) { told.push_back(m); });
    EXPECT_EQ(r.properties, 0);
    EXPECT_EQ(told, std::vector<std::string>{"No Properties on File!"});
}

TEST(BillingRun, DefaultPeriodTextFollowsTheBillingUnit)
{
    const std::tuple<const char*, Date, const char*> cases[] = {
        {"Month", {2026, 12, 20}, "January  2026"},
        {"Month", {2026, 3, 1}, "April  2026"},
        {"Year", {2026, 12, 20}, "Jan 2026 to Jan 2027"},
        {"Week", {2026, 1, 5}, "5-Jan-2026"},
        {"Day", {2026, 11, 30}, "30-Nov-2026"},
    };
    for (const auto& [unit, today, text] : cases)
        EXPECT_EQ(defaultPeriodText(unit, today), text) << unit;
}

}  // namespace
}  // namespace rw
