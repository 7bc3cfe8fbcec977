// Receipts from a CSV file: the header, separators and quoting, the checks of every row,
// and one bad row refusing the whole file.

#include <gtest/gtest.h>

#include "receipts/receipt.h"
#include "receipts/receipt_import.h"
#include "store/data_files.h"
#include "store/numbers.h"
#include "store/record_file.h"
#include "store/text.h"
#include "temp_folder.h"

#include <string>

namespace rw {
namespace {

// These are the property codes the import accepts. `std::less<>` lets the set be searched by any
// string-like key without building a std::string.
const std::set<std::string, std::less<>> kCodes = {"A1", "B2"};

TEST(ReceiptImport, ColumnsInAnyOrderWithEitherSeparatorAndQuotes)
{
    // Header names match in any case and any order, and the extra "Note" column is ignored. Quoted
    // fields may hold commas and doubled quotes, and a blank line is skipped but still counted as
    // a row.
    const std::string comma = "Reference,Amount,Note,Property,Date\r\n"
                              "\"CHQ 1, March\",\"1,450.50\",x,A1,02/03/2026\r\n"
                              "\r\n"
                              ",200,\"said \"\"thanks\"\"\",B2,3/3/2026\r\n";
    const std::string semicolon = "date;property;amount;reference\n"
                                  "02/03/2026;A1;1450.50;CHQ 1, March\n"
                                  "3/3/2026;B2;200;\n";
    for (const std::string& text : {comma, semicolon}) {
        const ReceiptImport got = readReceiptCsv(text, DateOrder::DayFirst, kCodes);
        ASSERT_FALSE(got.error) << *got.error;
        ASSERT_EQ(got.receipts.size(), 2U);
        EXPECT_EQ(got.receipts[0].property, "A1");
        EXPECT_EQ(got.receipts[0].amount, 1450.50);
        EXPECT_EQ(got.receipts[0].reference, "CHQ 1, March");
        EXPECT_EQ(got.receipts[0].date, (Date{2026, 3, 2}));
        // Rows are counted from the header as row 1. The blank line makes the B2 row row 4 in the
        // comma text but row 3 in the semicolon text.
        EXPECT_EQ(got.receipts[1].row, text == comma ? 4 : 3);
        // An empty reference field, or a missing one, gives an empty reference.
        EXPECT_EQ(got.receipts[1].reference, "");
    }
    // The same date text read month first.
    const auto usa =
        readReceiptCsv("date,property,amount\n02/03/2026,A1,5\n", DateOrder::MonthFirst, kCodes);
    ASSERT_FALSE(usa.error);
    EXPECT_EQ(usa.receipts[0].date, (Date{2026, 2, 3}));
}

TEST(ReceiptImport, OneBadRowRefusesTheWholeFileNamingItsRow)
{
    struct Case {
        std::string badRow;
        std::string error;
    };
    // Each bad row sits at row 3 between two good rows. Any one error names its row and leaves no
    // receipts at all, so the good rows are not imported either.
    const Case cases[] = {
        {"31/02/2026,A1,10", "row 3: \"31/02/2026\" is not a date in the order day/month/year"},
        {"31/12/1999,A1,10", "row 3: the date 31/12/1999 is before the year 2000"},
        {"01/03/2026,ZZ,10", "row 3: there is no property with the code \"ZZ\""},
        {"01/03/2026,A1,ten", "row 3: the amount \"ten\" is not a number"},
        {"01/03/2026,A1,", "row 3: the amount \"\" is not a number"},
        {"01/03/2026,A1,0",
         "row 3: the amount 0 is not above 0 (a refund is entered on the Receipts screen)"},
        // Beyond a Single, and beyond a double: either would be posted as infinity.
        {"01/03/2026,A1,1" + std::string(39, '0'),
         "row 3: the amount 1" + std::string(39, '0') + " is too large"},
        {"01/03/2026,A1,1" + std::string(400, '0'),
         "row 3: the amount 1" + std::string(400, '0') + " is too large"},
        // Within a Single's range, but a Single would keep other cents.
        {"01/03/2026,A1,200000.01", "row 3: " + amountNotKeptMessage("amount", "200000.01")},
        {"01/03/2026,A1,\"1,234,567.89\"",
         "row 3: " + amountNotKeptMessage("amount", "1,234,567.89")},
    };
    for (const auto& c : cases) {
        // The first data row is row 2 and the bad row is always row 3.
        const std::string text =
            "date,property,amount\n01/03/2026,A1,10\n" + c.badRow + "\n01/03/2026,B2,10\n";
        const ReceiptImport got = readReceiptCsv(text, DateOrder::DayFirst, kCodes);
        ASSERT_TRUE(got.error) << c.badRow;
        EXPECT_EQ(*got.error, c.error);
        EXPECT_TRUE(got.receipts.empty());
    }
    // Large amounts a Single keeps exactly are taken.
    const auto kept = readReceiptCsv("date,property,amount\n01/03/2026,A1,200000.50\n",
                                     DateOrder::DayFirst, kCodes);
    ASSERT_FALSE(kept.error) << *kept.error;
    EXPECT_EQ(kept.receipts[0].amount, 200000.50);
    // A header without an amount column fails before any rows are read, and so does an empty text.
    const auto noAmount = readReceiptCsv("date,property,reference\n", DateOrder::DayFirst, kCodes);
    ASSERT_TRUE(noAmount.error);
    EXPECT_EQ(*noAmount.error,
              "the header row has no \"amount\" column (it needs date, property and amount)");
    EXPECT_TRUE(readReceiptCsv("", DateOrder::DayFirst, kCodes).error);
}

TEST(ReceiptImport, EntriesAreReceiptsOfTheRowsWithTheirPropertysTenant)
{
    test::TempFolder dir;
    PropertyRecord p = PropertyRecord::blank();
    p.PropertyCode = "A1";
    p.TenantCode = "TA";
    // The property's fixed-day late fee would be due on 5 March. Only the receipt is expected,
    // showing that a file import posts no fee.
    p.LateFeeYesNo = "yes";  // no late fee is posted from a file
    p.LateFeeOn = -1;
    p.LateFeeAmount = "25";
    p.LateFeeDay = "1st.";
    TypedFile<PropertyRecord>(dir.path(), files::kProperty).append(p);

    const auto got = readReceiptCsv("date,property,amount,reference\n05/03/2026,A1,99.5,"
                                    "A-VERY-LONG-BANK-REFERENCE\n",
                                    DateOrder::DayFirst, propertyCodes(dir.path()));
    ASSERT_FALSE(got.error);
    // The caller's formatter decides the EntryDate text; here it writes day-first "05/03/2026".
    const auto entries = importedEntries(dir.path(), got.receipts, [](const Date& d) {
        return formatDateFixed(d, DateOrder::DayFirst);
    });
    ASSERT_EQ(entries.size(), 1U);
    EXPECT_EQ(trim(entries[0].Description), "Receipt");
    // The tenant code comes from the property record, not from the CSV.
    EXPECT_EQ(trim(entries[0].TenantCode), "TA");
    EXPECT_EQ(trim(entries[0].EntryDate), "05/03/2026");
    EXPECT_FLOAT_EQ(entries[0].Received, 99.5F);
    // The reference is cut to its first 16 characters, as a posted receipt's is.
    EXPECT_EQ(entries[0].Reference, "A-VERY-LONG-BANK");
}

}  // namespace
}  // namespace rw
