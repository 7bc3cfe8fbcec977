// Posting a bill to History.dat, checked byte by byte, and the clean-up of the property's
// one-time charges and once-only message that follows; the invoice's amount due against the
// balance the ledger shows once the bill is posted.

#include <gtest/gtest.h>

#include "billing/invoice.h"
#include "billing/posting.h"
#include "platform/recording_print_document.h"
#include "store/data_files.h"
#include "store/record_file.h"
#include "temp_folder.h"

#include <cstring>
#include <string>
#include <vector>

namespace rw {
namespace {

// Each History.dat entry takes 170 bytes, so entry i starts at byte i * 170 and five entries make
// an 850-byte file.
constexpr std::size_t kEntry = 170;
// Longer than the ledger's 30-byte description, so posting cuts it while the property record keeps
// it whole.
const std::string kLongDesc = "Carpet cleaning at the end of the lease.";  // 40 characters

// The fields of ledger entry i (0-based), read straight from the file's bytes.
struct RawEntry {
    std::string code, tenant, date, description, reference, memo;
    // Five 4-byte floats at bytes 60 to 79 of the entry, between the description and the
    // reference.
    float charged, reserved1, tax, received, reserved2;
};

RawEntry rawEntry(const std::string& bytes, std::size_t i)
{
    const std::size_t base = i * kEntry;
    const auto text = [&](std::size_t off, std::size_t w) { return bytes.substr(base + off, w); };
    const auto single = [&](std::size_t off) {
        float f = 0;
        std::memcpy(&f, bytes.data() + base + off, 4);  // little-endian host
        return f;
    };
    // Offsets worked: code 0-9, tenant 10-19, date 20-29, description 30-59, floats 60-79,
    // reference 80-95 and memo 96-169, ending at 170. Text comes back with its padding, so
    // expected text passes through padded.
    return {text(0, 10), text(10, 10), text(20, 10), text(30, 30), text(80, 16), text(96, 74),
            single(60),  single(64),   single(68),   single(72),   single(76)};
}

std::string padded(const std::string& s, std::size_t w)
{
    // s must be no longer than w, since w - s.size() is unsigned.
    return s + std::string(w - s.size(), ' ');
}

class PostingTest : public ::testing::Test {
protected:
    // Each test starts with a fresh folder holding one tenant, T1, with posting to the ledger on
    // and day-first dates; TenantCount matches that one record.
    void SetUp() override
    {
        session.folder = dir.path();
        session.PostToLedger = true;
        session.DateFormat = DateOrder::DayFirst;
        TypedFile<TenantRecord>(dir.path(), files::kTenant).append([] {
            TenantRecord t;
            t.TenantCode = "T1";
            t.TenantName = "Jo Bloggs";
            return t;
        }());
        session.TenantCount = 1;
    }
    // Property 1 is another property; property 2 is the one billed.
    void addProperties(const PropertyRecord& billed) const
    {
        const TypedFile<PropertyRecord> file(dir.path(), files::kProperty);
        PropertyRecord other = PropertyRecord::blank();
        other.PropertyCode = "P0";
        other.TenantCode = "T1";
        // The other property has a one-time charge and a message of its own, so the clean-up test
        // can show they are left alone.
        other.ChargeAmount[4] = 15;
        other.BillMessage = "Other";
        file.append(other);
        file.append(billed);
    }
    // Rent of 500 at 10% tax, a one-time 80 with the long description, a one-time refund of -50 at
    // 10%, and a late fee of 10.50 with LateFeeEvery 7. The kind-1 message is one that posting
    // clears.
    static PropertyRecord billedProperty()
    {
        PropertyRecord p = PropertyRecord::blank();
        p.PropertyCode = "P1";
        p.TenantCode = "T1";
        p.ChargeDesc[1] = "Rent";
        p.ChargeAmount[1] = 500;
        p.ChargeTaxPct[1] = 10;
        p.ChargeDesc[4] = kLongDesc;
        p.ChargeAmount[4] = 80;
        p.ChargeDesc[5] = "Key refund";
        p.ChargeAmount[5] = -50;
        p.ChargeTaxPct[5] = 10;
        p.LateFeeYesNo = "yes";
        p.LateFeeEvery = "7";
        p.LateFeeAmount = "10.50";
        p.BillMessageKind = 1;
        p.BillMessage = "Once only";
        return p;
    }
    BillRequest request() const
    {
        BillRequest r;
        r.folder = dir.path();
        r.propertyNo = 2;
        r.tenantCount = session.TenantCount;
        // ledgerCount is read from the file on each call, so a request made after posting sees the
        // new entries.
        r.ledgerCount = TypedFile<HistoryRecord>(dir.path(), files::kHistory).count();
        r.billDate = "5/01/2026";
        return r;
    }
    std::string propertyBytes(std::int32_t n) const
    {
        // Raw bytes let tests compare records byte by byte, padding included.
        return *TypedFile<PropertyRecord>(dir.path(), files::kProperty).readRaw(n);
    }

    test::TempFolder dir;
    Session session;
    // The posting date, which dates the late fee entry: 07/02/2026 day-first and 02/07/2026
    // month-first.
    const Date today{2026, 2, 7};
};

TEST_F(PostingTest, EntriesInOrderWithAmountsDatesAndMarker)
{
    struct Case {
        const char* dateFormat;
        const char* lateFeeDate;
    };
    const Case cases[] = {{"aus", "07/02/2026"}, {"usa", "02/07/2026"}};
    for (const auto& c : cases) {
        // Both files are emptied on each pass, since the two date formats share the fixture's
        // folder.
        TypedFile<HistoryRecord>(dir.path(), files::kHistory).rewriteAll({});
        TypedFile<PropertyRecord>(dir.path(), files::kProperty).rewriteAll({});
        addProperties(billedProperty());
        session.DateFormat = settingsDateOrder(c.dateFormat);

        ComputedBill bill = computeBill(request());
        // recalculateLateFee is expected to return no value; its fee shows up below as 21.00
        // charged with 2.10 tax.
        ASSERT_FALSE(recalculateLateFee(request(), bill, 20, 10).has_value());
        LedgerIndex index = LedgerIndex::read(dir.path());
        EXPECT_EQ(postAndCleanUp(session, bill, 2, today, &index), 5);

        const std::string bytes = dir.read(files::kHistory);
        ASSERT_EQ(bytes.size(), 5 * kEntry);
        struct Expected {
            std::string date;
            std::string description;
            float charged;
            float tax;
        };
        // Tax follows each rate: 500 at 10% is 50 and -50 at 10% is -5, while the 80 charge has no
        // rate and no tax. Only the late fee is dated today; the rest carry the bill date.
        const Expected expected[] = {
            {"5/01/2026", "Rent", 500.0f, 50.0f},
            {"5/01/2026", kLongDesc.substr(0, 30), 80.0f, 0.0f},
            {"5/01/2026", "Key refund", -50.0f, -5.0f},
            {c.lateFeeDate, "Late Fee", 21.0f, 2.1f},
            {"5/01/2026", "..    Bill Processed", 0.0f, 0.0f},
        };
        for (std::size_t i = 0; i < 5; ++i) {
            const RawEntry e = rawEntry(bytes, i);
            EXPECT_EQ(e.code, padded("P1", 10)) << i;
            EXPECT_EQ(e.tenant, padded("T1", 10)) << i;
            EXPECT_EQ(e.date, padded(expected[i].date, 10)) << c.dateFormat << " " << i;
            EXPECT_EQ(e.description, padded(expected[i].description, 30)) << i;
            EXPECT_EQ(e.charged, expected[i].charged) << i;
            EXPECT_EQ(e.tax, expected[i].tax) << i;
            EXPECT_EQ(e.received, 0.0f) << i;
            EXPECT_EQ(e.reserved1, 0.0f) << i;
            EXPECT_EQ(e.reserved2, 0.0f) << i;
            EXPECT_EQ(e.reference, std::string(16, ' ')) << i;
            EXPECT_EQ(e.memo, std::string(74, ' ')) << i;
        }

        // The index saw every entry; the next bill starts from the marker just written.
        const auto ledger = TypedFile<HistoryRecord>(dir.path(), files::kHistory).readAll();
        // The index kept up during posting must equal a full rescan of the file.
        EXPECT_EQ(index.figures("P1"), rescanFigures(ledger, "P1"));
        const Bill next = computeBill(request()).bill;
        EXPECT_EQ(next.PrevBalance.shown(), "598.10");  // 550 + 80 - 55 + 23.10
        // Nothing was received since the marker, so the paid figure is zero, shown without a
        // leading zero.
        EXPECT_EQ(next.SincePaid.shown(), ".00");
    }
}

TEST_F(PostingTest, CleanUpClearsOneTimeChargesOfThePostedPropertyOnly)
{
    addProperties(billedProperty());
    const std::string otherBefore = propertyBytes(1);
    const std::string before = propertyBytes(2);

    // Four entries, one fewer than in the test above, where recalculateLateFee ran before posting.
    ASSERT_EQ(postAndCleanUp(session, computeBill(request()), 2, today), 4);

    const PropertyRecord after = *TypedFile<PropertyRecord>(dir.path(), files::kProperty).read(2);
    // One-time charges sit in slots 4 to 6. Their amounts and rates are zeroed but their
    // descriptions stay, the rent in slot 1 is untouched, and the message is emptied while its
    // kind stays.
    for (std::size_t k = 4; k <= 6; ++k) {
        EXPECT_EQ(after.ChargeAmount[k], 0.0f) << k;
        EXPECT_EQ(after.ChargeTaxPct[k], 0.0f) << k;
    }
    EXPECT_EQ(after.ChargeDesc[4], kLongDesc);
    EXPECT_EQ(after.ChargeDesc[5], "Key refund");
    EXPECT_EQ(after.ChargeAmount[1], 500.0f);
    EXPECT_EQ(after.BillMessage, "");
    EXPECT_EQ(after.BillMessageKind, 1);

    // Only the one-time amounts and rates (526-537, 554-565) and the message (568-667)
    // changed; every other byte, and the other property, is as it was.
    const std::string bytes = propertyBytes(2);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Each one-time range is 12 bytes, three 4-byte values; the message range is 100 bytes.
        const bool cleared =
            (i >= 526 && i < 538) || (i >= 554 && i < 566) || (i >= 568 && i < 668);
        if (!cleared) {
            ASSERT_EQ(bytes[i], before[i]) << "byte " << i;
        }
    }
    EXPECT_EQ(propertyBytes(1), otherBefore);
}

TEST_F(PostingTest, AllZeroBillPostsOnlyTheMarkerAndKeepsAPermanentMessage)
{
    struct Case {
        std::int16_t kind;
        const char* messageAfter;
    };
    const Case cases[] = {{1, ""}, {2, "Every bill"}};
    for (const auto& c : cases) {
        TypedFile<HistoryRecord>(dir.path(), files::kHistory).rewriteAll({});
        TypedFile<PropertyRecord>(dir.path(), files::kProperty).rewriteAll({});
        PropertyRecord p = PropertyRecord::blank();
        p.PropertyCode = "P1";
        p.TenantCode = "T1";
        p.ChargeDesc[1] = "Rent";
        p.BillMessageKind = c.kind;
        p.BillMessage = "Every bill";
        addProperties(p);

        // A bill with no amounts still posts the marker, so the next bill starts from it. A kind-1
        // message is cleared and a kind-2 message is kept.
        EXPECT_EQ(postAndCleanUp(session, computeBill(request()), 2, today), 1);
        const auto ledger = TypedFile<HistoryRecord>(dir.path(), files::kHistory).readAll();
        ASSERT_EQ(ledger.size(), 1u);
        EXPECT_EQ(ledger[0].Description, "..    Bill Processed");
        EXPECT_EQ(TypedFile<PropertyRecord>(dir.path(), files::kProperty).read(2)->BillMessage,
                  c.messageAfter)
            << c.kind;
    }
}

TEST_F(PostingTest, NothingPostedOrClearedWithoutTenantOrSwitch)
{
    struct Case {
        const char* tenantCode;
        const char* postToLedger;
    };
    // The switch as the settings record words it: only "yes" turns it on.
    const Case cases[] = {{"", "yes"}, {"   ", "yes"}, {"T1", "no"}, {"T1", "Yes"}, {"T1", ""}};
    for (const auto& c : cases) {
        TypedFile<PropertyRecord>(dir.path(), files::kProperty).rewriteAll({});
        PropertyRecord p = billedProperty();
        p.TenantCode = c.tenantCode;
        addProperties(p);
        const std::string before = propertyBytes(2);
        session.PostToLedger = settingsYes(c.postToLedger);

        // A blank or spaces-only tenant code, or a switch that is off, posts nothing, leaves no
        // History.dat and leaves the billed record unchanged byte for byte.
        EXPECT_EQ(postAndCleanUp(session, computeBill(request()), 2, today), 0)
            << "'" << c.tenantCode << "' " << c.postToLedger;
        EXPECT_FALSE(dir.exists(files::kHistory));
        EXPECT_EQ(propertyBytes(2), before);
    }
}

// Charged since the last bill: a late fee taken with a partial payment (and an entry added in
// the ledger) is owed on the next invoice. Worked by hand: owed 550.00 at the last bill, paid
// 400.00, late fee 36.36 + 3.64 tax; this bill 500.00 + 50.00 tax and a one-time 15.00. The
// invoice asks 150.00 + 40.00 + 565.00 = 755.00, the ledger's balance after posting.
TEST_F(PostingTest, AmountDueTakesWhatWasChargedSinceTheLastBillAsTheLedgerWill)
{
    struct Case {
        const char* name;
        std::vector<HistoryRecord> since;  // entries after the last bill
        const char* lateFees;              // the invoice's rows ("" when none)
        const char* otherCharges;
        const char* amountDue;
    };
    const auto entry = [](const char* description, float charged, float tax, float received) {
        HistoryRecord e;
        e.PropertyCode = "P1";
        e.TenantCode = "T1";
        e.EntryDate = "20/12/2025";
        e.Description = description;
        e.Charged = charged;
        e.TaxCharged = tax;
        e.Received = received;
        return e;
    };
    // Worked for the other cases: the water charge adds 12.50 to 755.00, giving 767.50. With
    // nothing since the last bill, 550.00 owed plus 565.00 for this bill gives 1115.00.
    const Case cases[] = {
        {"late fee with a partial receipt",
         {entry("Late Fee", 36.36f, 3.64f, 0), entry("Receipt", 0, 0, 400)},
         "40.00",
         "",
         "755.00"},
        {"and a charge added in the ledger",
         {entry("Late Fee", 36.36f, 3.64f, 0), entry("Receipt", 0, 0, 400),
          entry("Water", 12.5f, 0, 0)},
         "40.00",
         "12.50",
         "767.50"},
        {"no payment yet", {}, "", "", "1115.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder folder;
        // Each case gets its own folder, copies the fixture's tenant record into it and keeps the
        // fixture's posting settings.
        Session s = session;
        s.folder = folder.path();
        TypedFile<TenantRecord>(s.folder, files::kTenant)
            .append(*TypedFile<TenantRecord>(dir.path(), files::kTenant).read(1));
        PropertyRecord p = PropertyRecord::blank();
        p.PropertyCode = "P1";
        p.TenantCode = "T1";
        p.ChargeDesc[1] = "Rent";
        p.ChargeAmount[1] = 500;
        p.ChargeTaxPct[1] = 10;
        p.ChargeDesc[4] = "Keys";
        p.ChargeAmount[4] = 15;
        TypedFile<PropertyRecord>(s.folder, files::kProperty).append(p);
        // The last bill's rent of 500 + 50 tax and its marker come first, so the entries in since
        // fall after the last bill.
        std::vector<HistoryRecord> ledger = {entry("Rent", 500, 50, 0),
                                             entry("..    Bill Processed", 0, 0, 0)};
        ledger.insert(ledger.end(), c.since.begin(), c.since.end());
        const TypedFile<HistoryRecord> history(s.folder, files::kHistory);
        history.rewriteAll(ledger);

        LedgerIndex index = LedgerIndex::read(s.folder);
        BillRequest r;
        r.folder = s.folder;
        r.propertyNo = 1;
        r.tenantCount = 1;
        r.billDate = "5/01/2026";
        r.ledger = &index;
        const ComputedBill computed = computeBill(r);
        const Bill& bill = computed.bill;
        EXPECT_EQ(shownAmount(bill.AmountDue), c.amountDue);
        // Read again without the index: the same figures.
        r.ledger = nullptr;
        // Without an index, the count of ledger entries has to be given, so it is read from the
        // file.
        r.ledgerCount = history.count();
        EXPECT_EQ(shownAmount(computeBill(r).bill.AmountDue), c.amountDue);

        RecordingPrintDocument doc;
        printInvoice(doc, LandlordRecord{}, bill, "January  2026");
        const auto texts = doc.texts();
        // Gathers every non-empty text printed at the caption's height other than the caption, so
        // a missing row gives an empty vector, which matches expectedRow for an empty string.
        const auto rowOf = [&](const std::string& caption) {
            std::vector<std::string> row;
            for (const auto& t : texts) {
                if (t.text == caption) {
                    for (const auto& u : texts) {
                        if (u.y == t.y && u.text != caption && u.text != "")
                            row.push_back(u.text);
                    }
                }
            }
            return row;
        };
        const auto expectedRow = [](const char* amount) {
            return *amount ? std::vector<std::string>{amount} : std::vector<std::string>{};
        };
        EXPECT_EQ(rowOf("Late Fee"), expectedRow(c.lateFees));
        EXPECT_EQ(rowOf("Other Charges"), expectedRow(c.otherCharges));
        EXPECT_EQ(rowOf("Amount Due"), std::vector<std::string>{c.amountDue});

        // Posted, the ledger's balance of the property is the amount the invoice asked.
        ASSERT_GT(postAndCleanUp(s, computed, 1, today, &index), 0);
        const auto after = history.readAll();
        EXPECT_EQ(
            formatCents(billBalanceCents(after, static_cast<std::int32_t>(after.size()), "P1"),
                        "#####.00"),
            c.amountDue);
        EXPECT_EQ(formatCents(index.figures("P1").prevBalanceCents, "#####.00"), c.amountDue);
    }
}

}  // namespace
}  // namespace rw
