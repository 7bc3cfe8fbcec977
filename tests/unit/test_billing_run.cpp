#include "billing/billing_run.h"
#include "ledger/ledger.h"
#include "platform/recording_print_document.h"
#include "record_builders.h"
#include "store/data_files.h"
#include "store/file_names.h"
#include "store/numbers.h"
#include "store/record_file.h"
#include "store/records.h"
#include "store/settings.h"
#include "store/text.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <string_view>

namespace rw {
namespace {

using test::TempFolder;

const Date kToday{2026, 12, 16};

// Three properties, the second vacant; rent with tax on each.
struct Period {
    Period()
    {
        s.folder = dir.path();
        s.DateFormat = DateOrder::DayFirst;
        createSettings(dir.path());
        test::writeThreeBilledProperties(dir.path(), {"TA", "", "TC"});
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
    return static_cast<int>(
        std::count_if(doc.items().begin(), doc.items().end(),
                      [](const PrintItem& i) { return i.kind == PrintItem::Kind::EndDocument; }));
}

TEST(BillingRun, PrintAllWithPostingSkipsTheVacantProperty)
{
    Period p;
    RecordingPrintDocument doc;
    const auto r = p.run(BillingMode::PrintAll, true, &doc);
    EXPECT_EQ(documents(doc), 2);
    EXPECT_EQ(r.printed, 2);
    EXPECT_EQ(r.posted, 2);
    EXPECT_EQ(p.told,
              (std::vector<std::string>{"No Tenant for Property B2. No Bill will be printed",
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
    EXPECT_FALSE(billsPostedInMonthOf(p.s, kToday));
    auto r = p.run(BillingMode::PostOnly, true, nullptr);
    EXPECT_EQ(r.posted, 2);
    EXPECT_EQ(p.told.front(),
              "No Tenant for " + padRight("Property B2", 40) + " No Bill will be printed");
    EXPECT_EQ(p.told.back(), "Ledger has been Updated");
    EXPECT_EQ(p.ledger().size(), 6u);
    EXPECT_TRUE(billsPostedInMonthOf(p.s, kToday));
    EXPECT_FALSE(billsPostedInMonthOf(p.s, {2027, 1, 3}));

    // A second run posts again (the caller asks first); the previous balance now counts.
    r = p.run(BillingMode::PostOnly, true, nullptr);
    EXPECT_EQ(r.posted, 2);
    EXPECT_EQ(p.ledger().size(), 10u);  // no one-time charge the second time
    EXPECT_EQ(LedgerIndex::read(p.dir.path()).figures("A1").balanceCents, 2 * 55000 + 8000);
}

// A property whose record holds a damaged tax rate is reported and gets no bill; the run
// goes on with the others.
TEST(BillingRun, DamagedChargeIsReportedAndThePropertySkipped)
{
    const std::string message =
        "Property A1 has a charge that is not a valid amount; no bill was made for it.";
    for (const bool printing : {false, true}) {
        Period p;
        const TypedFile<PropertyRecord> properties(p.dir.path(), files::kProperty);
        auto damaged = *properties.read(1);
        damaged.PropertyCode = "  A1  ";
        damaged.ChargeTaxPct[1] = 1.8e20f;
        properties.write(1, damaged);
        RecordingPrintDocument doc;
        const auto r = printing ? p.run(BillingMode::PrintAll, true, &doc)
                                : p.run(BillingMode::PostOnly, true, nullptr);
        EXPECT_EQ(std::count(p.told.begin(), p.told.end(), message), 1) << printing;
        EXPECT_EQ(r.posted, 1);
        EXPECT_EQ(documents(doc), printing ? 1 : 0);
        const auto ledger = p.ledger();
        ASSERT_EQ(ledger.size(), 3u);  // C3 alone
        for (const auto& e : ledger)
            EXPECT_EQ(trim(e.PropertyCode), "C3");
        EXPECT_EQ(properties.read(1)->ChargeAmount[4], 80.0f);  // nothing cleared
        // The closing words do not claim every bill was made: they name the one that was not.
        EXPECT_EQ(r.notBilled, std::vector<std::string>{"A1"});
        EXPECT_EQ(p.told.back(), std::string(printing ? kSentAndUpdated : kLedgerUpdated) +
                                     ", except for these properties, which were not billed: A1");
    }

    // With no bill made at all, the words say that.
    Period p;
    const TypedFile<PropertyRecord> properties(p.dir.path(), files::kProperty);
    for (const std::int32_t n : {1, 3}) {
        auto damaged = *properties.read(n);
        damaged.ChargeAmount[1] = std::numeric_limits<float>::quiet_NaN();
        properties.write(n, damaged);
    }
    RecordingPrintDocument doc;
    const auto r = p.run(BillingMode::PrintAll, true, &doc);
    EXPECT_EQ(r.printed + r.posted, 0);
    EXPECT_EQ(p.told.back(), "No bills were made; these properties were not billed: A1, C3");
}

// A rent beyond the widest figure of the invoice's columns is billed like any other: printed
// (moving on by the Tab rule) and posted to the cent.
TEST(BillingRun, WideRentIsPrintedAndPostedToTheCent)
{
    Period p;
    const TypedFile<PropertyRecord> properties(p.dir.path(), files::kProperty);
    auto wide = *properties.read(1);
    wide.ChargeAmount[1] = 123456.78f;
    properties.write(1, wide);
    RecordingPrintDocument doc;
    const auto r = p.run(BillingMode::PrintAll, true, &doc);
    EXPECT_TRUE(r.notBilled.empty());
    EXPECT_EQ(r.printed, 2);
    EXPECT_EQ(r.posted, 2);
    EXPECT_EQ(p.told.back(), kSentAndUpdated);
    const auto texts = doc.texts();
    for (const char* figure : {"123456.78", "12345.68", "135882.46"}) {
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const PrintItem& t) {
            return t.text == figure;
        })) << figure;
    }
    const auto ledger = p.ledger();
    ASSERT_FALSE(ledger.empty());
    EXPECT_EQ(trim(ledger[0].PropertyCode), "A1");
    EXPECT_EQ(toCents(ledger[0].Charged), 12345678);
    EXPECT_EQ(toCents(ledger[0].TaxCharged), 1234568);
}

// An output that cannot be opened, or that fails at the end, as the printer service
// reports it. It notes how many ledger entries there were when it was closed.
class FailingOutput final : public PrintDocument {
public:
    explicit FailingOutput(std::filesystem::path folder = {}) : m_folder(std::move(folder)) {}
    std::optional<std::string> opening;
    std::optional<std::string> closing;
    int drawn = 0;
    std::optional<std::int32_t> entriesWhenClosed;
    std::optional<std::string> openOutput() override { return opening; }
    std::optional<std::string> closeOutput() override
    {
        if (!m_folder.empty() && !entriesWhenClosed)
            entriesWhenClosed =
                fileExists(m_folder, files::kHistory)
                    ? RecordFile(m_folder, files::kHistory, HistoryRecord::kLength).count()
                    : 0;
        return closing;
    }
    int printableWidth() const override { return 11520; }
    int printableHeight() const override { return 15120; }

protected:
    int measureText(const PrintFont&, std::string_view text) const override
    {
        return static_cast<int>(text.size()) * 120;
    }
    int averageCharWidth(const PrintFont&) const override { return 120; }
    int fontLineHeight(const PrintFont&) const override { return 240; }
    void drawText(int, int, const PrintFont&, std::string_view) override { ++drawn; }
    void drawLine(int, int, int, int) override {}
    std::optional<PictureSize> readPicture(const std::string&) override { return std::nullopt; }
    bool paintPicture(const std::string&, int, int, PictureSize) override { return false; }
    void startNewPage() override {}
    void finishDocument() override {}

private:
    std::filesystem::path m_folder;
};

std::string bytesOf(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(BillingRun, OutputThatCannotBeOpenedPostsNothing)
{
    const std::string reason = "the PDF file \"/gone/bills.pdf\" cannot be written: No such file";
    for (const bool post : {true, false}) {
        Period p;
        FailingOutput out;
        out.opening = reason;
        const auto r = p.run(BillingMode::PrintAll, post, &out);
        EXPECT_EQ(p.told, std::vector<std::string>{(post ? std::string(kNothingPrintedOrPosted)
                                                         : std::string(kNothingPrinted)) +
                                                   reason});
        EXPECT_EQ(r.printFailure, reason);
        EXPECT_EQ(r.printed + r.posted, 0);
        EXPECT_EQ(out.drawn, 0);
        EXPECT_TRUE(p.ledger().empty());
        EXPECT_EQ(
            TypedFile<PropertyRecord>(p.dir.path(), files::kProperty).read(1)->ChargeAmount[4],
            80.0f);
    }
}

// The printout is delivered whole before the first posting write: an output that fails at
// its end (a full disk under the PDF) leaves the ledger and the property records as they
// were, and says that nothing was printed or posted.
TEST(BillingRun, OutputThatFailsAtTheEndPostsNothing)
{
    const std::string reason = "the PDF file \"bills.pdf\" could not be written: No space left";
    Period p;
    const auto propertyFile = p.dir.path() / files::kProperty;
    const std::string propertiesBefore = bytesOf(propertyFile);
    FailingOutput out(p.dir.path());
    out.closing = reason;
    const auto r = p.run(BillingMode::PrintAll, true, &out);
    EXPECT_GT(out.drawn, 0);
    EXPECT_EQ(r.posted, 0);
    EXPECT_EQ(r.printFailure, reason);
    EXPECT_EQ(p.told.back(), kNothingPrintedOrPosted + reason);
    EXPECT_EQ(std::count(p.told.begin(), p.told.end(), kSentAndUpdated), 0);
    EXPECT_FALSE(fileExists(p.dir.path(), files::kHistory) && !p.ledger().empty());
    EXPECT_EQ(bytesOf(propertyFile), propertiesBefore);
    EXPECT_FALSE(std::filesystem::exists(p.dir.path() / "Rentwick.journal"));

    // Closed before anything was posted, and then posted.
    Period good;
    FailingOutput delivered(good.dir.path());
    const auto posted = good.run(BillingMode::PrintAll, true, &delivered);
    EXPECT_EQ(delivered.entriesWhenClosed, std::optional<std::int32_t>(0));
    EXPECT_EQ(posted.posted, 2);
    EXPECT_EQ(good.ledger().size(), 6u);
    EXPECT_EQ(good.told.back(), kSentAndUpdated);

    Period q;
    FailingOutput notPosting;
    notPosting.closing = reason;
    q.run(BillingMode::PrintAll, false, &notPosting);
    EXPECT_EQ(q.told.back(), kNotPrinted + reason);
}

// Printed before any is posted, each bill still sees the bills of the run before it: a code
// that two properties share is billed the second time with the first bill owing.
TEST(BillingRun, PrintedBillsCountTheRunsEarlierBillsAsPostingDoes)
{
    const auto secondInvoice = [](bool post) {
        Period p;
        const TypedFile<PropertyRecord> properties(p.dir.path(), files::kProperty);
        auto shared = *properties.read(3);
        shared.PropertyCode = "A1";
        properties.write(3, shared);
        RecordingPrintDocument doc;
        p.run(BillingMode::PrintAll, post, &doc);
        std::vector<std::string> texts;
        int ended = 0;
        for (const auto& item : doc.items()) {
            if (item.kind == PrintItem::Kind::EndDocument)
                ++ended;
            else if (ended == 1 && item.kind == PrintItem::Kind::Text)
                texts.push_back(item.text);
        }
        return std::pair{texts, p.ledger()};
    };
    const auto [printedOnly, noLedger] = secondInvoice(false);
    const auto [printedAndPosted, ledger] = secondInvoice(true);
    EXPECT_TRUE(noLedger.empty());
    ASSERT_EQ(ledger.size(), 6u);
    // The first bill (rent 500.00 with 50.00 tax, repairs 80.00) is owed on the second.
    const auto owing = [](const std::vector<std::string>& texts) {
        return std::find(texts.begin(), texts.end(), "630.00") != texts.end();
    };
    EXPECT_FALSE(owing(printedOnly));
    EXPECT_TRUE(owing(printedAndPosted));
    EXPECT_NE(printedOnly, printedAndPosted);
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
        // December names next January: the year is that month's.
        {"Month", {2026, 12, 20}, "January  2027"},
        {"Month", {2026, 11, 30}, "December  2026"},
        {"Month", {2026, 3, 1}, "April  2026"},
        {"Year", {2026, 12, 20}, "Jan 2027 to Jan 2028"},
        {"Year", {2026, 1, 5}, "Feb 2026 to Feb 2027"},
        {"Week", {2026, 1, 5}, "5-Jan-2026"},
        {"Day", {2026, 11, 30}, "30-Nov-2026"},
    };
    for (const auto& [unit, today, text] : cases)
        EXPECT_EQ(defaultPeriodText(unit, today), text) << unit;
}

}  // namespace
}  // namespace rw
