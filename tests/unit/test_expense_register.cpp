/*
 * Checks the expense register against real files in a fresh temporary folder for each test. It
 * reads expenses.dat as fixed-length records and reads the comma-separated code lists. It saves a
 * record so the file stays in date order, with equal dates kept in their old order, and deletes
 * through a new file renamed over the old one. It also covers a typed cost, how each view and
 * filter selects records, and how list and printed lines lay out their columns. Damaged costs,
 * unreadable dates and a partial record at the file's end are named to the user, and payees serve
 * as labels showing where each record ended up.
 */
#include "expenses/expense_register.h"

#include "record_builders.h"
#include "temp_folder.h"

#include "store/numbers.h"
#include "store/store_error.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <limits>
#include <string>
#include <vector>

namespace rw {
namespace {

constexpr DateOrder kDayFirst = DateOrder::DayFirst;

// Concatenates each record's fixed-length encoding in order, giving the bytes of a register file.
std::string encodeAll(const std::vector<ExpenseRecord>& expenses)
{
    std::string bytes;
    for (const auto& e : expenses)
        bytes += e.encode();
    return bytes;
}

std::vector<std::string> payeesOf(const std::vector<ExpenseRecord>& expenses)
{
    std::vector<std::string> out;
    out.reserve(expenses.size());
    for (const auto& e : expenses)
        out.push_back(e.PayTo);
    return out;
}

// Gives 0 when stat fails; the inode tells a file renamed over the register from one rewritten in
// place.
ino_t inodeOf(const std::filesystem::path& file)
{
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 ? st.st_ino : 0;
}

// Builds the fields a save takes; the payee is empty unless given.
ExpenseFields fields(std::string code, std::string date, std::string expenseCode, float cost,
                     std::string payTo = "")
{
    return {std::move(code), std::move(date), std::move(expenseCode), cost, std::move(payTo)};
}

TEST(ExpenseRegisterReading, MissingFilesReadAsEmpty)
{
    test::TempFolder dir;
    // Neither a missing register nor a missing list file is an error: each reads as empty.
    EXPECT_TRUE(readExpenses(dir.path()).empty());
    EXPECT_TRUE(readExpenseList(dir / "expcodes.dat").empty());
}

TEST(ExpenseRegisterReading, RecordsComeBackInFileOrder)
{
    test::TempFolder dir;
    dir.write("expenses.dat",
              test::expense("A1", "01/03/2026", "Plumbing", 100.0f, "J Pipe").encode() +
                  test::expense("B2", "15/03/2026", "Roof", 25.5f).encode());
    const auto all = readExpenses(dir.path());
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].PropertyCode, "A1");
    EXPECT_EQ(all[0].PayTo, "J Pipe");
    EXPECT_EQ(all[1].ExpenseCode, "Roof");
    EXPECT_FLOAT_EQ(all[1].Cost, 25.5f);
}

TEST(ExpenseRegisterReading, ListItemsSplitAtCommasAndAreTrimmed)
{
    test::TempFolder dir;
    // Items are split at commas and at CRLF line ends, trimmed of spaces and stripped of their
    // quotes.
    dir.write("expcodes.dat", "Gas, water\r\n  Roof  \r\n\"Quoted\"\r\n");
    EXPECT_EQ(readExpenseList(dir / "expcodes.dat"),
              (std::vector<std::string>{"Gas", "water", "Roof", "Quoted"}));
}

TEST(ExpenseSave, AnEarlierDateMovesBeforeALaterOneAndEqualDatesKeepTheirOrder)
{
    test::TempFolder dir;
    dir.write("expenses.dat", encodeAll({test::expense("A1", "15/03/2026", "Roof", 10, "first"),
                                         test::expense("A1", "20/03/2026", "Roof", 20, "later")}));
    // A new expense of 1 March goes before both; one of 15 March after the one already there.
    EXPECT_EQ(saveExpense(dir.path(), 3, fields("B2", "1/03/2026", "Gas", 5, "new"), kDayFirst), 1);
    // Record 4 adds a fourth; equal in date to "first", it goes after it, at place 3.
    EXPECT_EQ(saveExpense(dir.path(), 4, fields("B2", "15/03/2026", "Gas", 6, "second"), kDayFirst),
              3);
    const auto all = readExpenses(dir.path());
    EXPECT_EQ(payeesOf(all), (std::vector<std::string>{"new", "first", "second", "later"}));
    EXPECT_EQ(all[0].PropertyCode, "B2");
    EXPECT_FLOAT_EQ(all[0].Cost, 5.0f);
}

TEST(ExpenseSave, RewritingARecordMovesItToItsDateAndLeavesNoScratchFile)
{
    test::TempFolder dir;
    dir.write("expenses.dat", encodeAll({test::expense("A1", "01/01/2026", "Roof", 1, "a"),
                                         test::expense("A1", "01/02/2026", "Roof", 2, "b"),
                                         test::expense("A1", "01/03/2026", "Roof", 3, "c")}));
    // Rewriting record 1 with an April date carries it past both later records, so its new place
    // is 3.
    EXPECT_EQ(
        saveExpense(dir.path(), 1, fields("A1", "05/04/2026", "Roof", 1.005f, "a"), kDayFirst), 3);
    const auto all = readExpenses(dir.path());
    EXPECT_EQ(payeesOf(all), (std::vector<std::string>{"b", "c", "a"}));
    EXPECT_FLOAT_EQ(all[2].Cost, 1.01f);  // rounded to cents as "####.00" shows it
    // The rewrite leaves exactly three whole records in the file, no more bytes.
    EXPECT_EQ(std::filesystem::file_size(dir / "expenses.dat"), 3 * ExpenseRecord::kLength);
    // Only expenses.dat is left in the folder, so no scratch copy outlives the save.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(ExpenseSave, ARegisterOfSixHundredEndsInDateOrder)
{
    test::TempFolder dir;
    std::vector<ExpenseRecord> many;
    // For i = 0 the date is 28/12/2025, for i = 27 it is 1/12/2025, for i = 28 it is 28/11/2025;
    // the months start over every 336 records, so many records share a date, and each payee is the
    // record's starting index.
    for (int i = 0; i < 600; ++i) {
        // Days run backwards through the months, so nearly every record has to move.
        const int day = 28 - i % 28;
        const int month = 12 - (i / 28) % 12;
        many.push_back(test::expense("P" + std::to_string(i % 7),
                                     std::to_string(day) + "/" + std::to_string(month) + "/2025",
                                     "Roof", static_cast<float>(i), std::to_string(i)));
    }
    dir.write("expenses.dat", encodeAll(many));
    // Record 601 is one past the 600, so a new expense of 1 January 2024 is added and must end
    // first.
    saveExpense(dir.path(), 601, fields("P1", "1/1/2024", "Gas", 1), kDayFirst);
    const auto all = readExpenses(dir.path());
    ASSERT_EQ(all.size(), 601u);
    const auto keys = expenseDateKeys(all, kDayFirst);
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    EXPECT_EQ(all[0].ExpenseDate, "1/1/2024");
    // Records of one date keep their file order (payee = the place they started at).
    for (std::size_t i = 2; i < all.size(); ++i) {
        if (keys[i] == keys[i - 1]) {
            EXPECT_LT(std::stoi(all[i - 1].PayTo), std::stoi(all[i].PayTo)) << i;
        }
    }
}

TEST(ExpenseSave, TheDataFieldsMoveAndTheSpareAreaStaysInPlace)
{
    test::TempFolder dir;
    ExpenseRecord later = test::expense("A1", "20/03/2026", "Roof", 20, "later");
    later.Reserved1 = std::string(80, 'L');
    ExpenseRecord earlier = test::expense("B2", "10/03/2026", "Gas", 10, "earlier");
    earlier.Reserved1 = std::string(80, 'E');
    dir.write("expenses.dat", encodeAll({later, earlier}));
    // Record 1 is saved unchanged, but being later than record 2 its data moves to place 2, while
    // each 80-character spare area stays at the place it was written.
    saveExpense(dir.path(), 1, fields("A1", "20/03/2026", "Roof", 20, "later"), kDayFirst);
    const auto all = readExpenses(dir.path());
    EXPECT_EQ(payeesOf(all), (std::vector<std::string>{"earlier", "later"}));
    EXPECT_EQ(all[0].Reserved1, std::string(80, 'L'));
    EXPECT_EQ(all[1].Reserved1, std::string(80, 'E'));
}

TEST(ExpenseSave, ARecordNumberOutsideTheRegisterIsRefusedAndNothingWritten)
{
    test::TempFolder dir;
    const std::string before = test::expense("A1", "01/03/2026", "Roof", 1).encode();
    dir.write("expenses.dat", before);
    // With one record held, only 1 (rewrite) or 2 (add) are valid, so 3 is past the end.
    EXPECT_THROW(saveExpense(dir.path(), 3, fields("A1", "1/1/2026", "x", 1), kDayFirst),
                 StoreError);
    // Record numbers count from 1, so 0 is refused too.
    EXPECT_THROW(saveExpense(dir.path(), 0, fields("A1", "1/1/2026", "x", 1), kDayFirst),
                 StoreError);
    EXPECT_EQ(dir.read("expenses.dat"), before);
}

TEST(ExpenseSave, AUnreadableDateStaysBesideTheRecordBeforeIt)
{
    const std::vector<ExpenseRecord> register_ = {
        test::expense("A", "20/03/2026", "x", 1, "march"),
        test::expense("A", "not a date", "x", 1, "bad"),
        test::expense("A", "01/01/2026", "x", 1, "january"),
    };
    // An unreadable date takes the key of the record before it, so it sorts beside that record:
    // "bad" stays after "march" while "january" moves to the front.
    EXPECT_EQ(expenseDateKeys(register_, kDayFirst)[1], expenseDateKeys(register_, kDayFirst)[0]);
    EXPECT_EQ(payeesOf(sortedByDate(register_, kDayFirst)),
              (std::vector<std::string>{"january", "march", "bad"}));
}

TEST(ExpenseSave, TheEarliestReadableDateWhateverTheFileOrder)
{
    const std::vector<ExpenseRecord> register_ = {
        test::expense("A", "05/06/2026", "x", 1),
        test::expense("A", "bad", "x", 1),
        test::expense("A", "02/06/2025", "x", 1),
    };
    // Unreadable dates are passed over, and the earliest is found wherever it sits in the file.
    EXPECT_EQ(earliestExpenseDate(register_, kDayFirst), (Date{2025, 6, 2}));
    // The same text read month first is 6 February.
    EXPECT_EQ(earliestExpenseDate(register_, DateOrder::MonthFirst), (Date{2025, 2, 6}));
    EXPECT_FALSE(earliestExpenseDate({}, kDayFirst));
}

TEST(ExpenseCost, BlankIsZeroNumbersAreRoundedAndOtherTextIsRefused)
{
    // Each typed text with the cost it gives; an empty cost means the text is refused.
    struct Case {
        const char* typed;
        std::optional<float> cost;
    };
    // Commas are thousands separators, 2.675 rounds to 2.68, a minus sign is kept, and blank text
    // or any stray character is refused.
    const Case cases[] = {
        {"", {}},
        {"   ", {}},
        {"0", 0.0f},
        {"125.5", 125.5f},
        {"1,450.50", 1450.5f},
        {"2.675", 2.68f},
        {"-20", -20.0f},
        {"abc", {}},
        {"12abc", {}},
        {"1.2.3", {}},
        // A Single keeps every cent up to 131,071.99, above it only some.
        {"131071.99", 131071.99f},
        {"200000.50", 200000.5f},
        {"200000.01", {}},
        {"-1,000,000.13", {}},
    };
    for (const Case& c : cases) {
        const CostResult r = expenseCost(c.typed);
        EXPECT_EQ(r.cost, c.cost) << c.typed;
        // A refusal message is given exactly when no cost is.
        EXPECT_EQ(r.refusal.empty(), c.cost.has_value()) << c.typed;
    }
    EXPECT_NE(expenseCost("abc").refusal.find("Cost"), std::string::npos);
    EXPECT_EQ(expenseCost(" ").refusal, kNoCostMessage);
    // An amount a Single cannot keep to the cent is refused with the message built from the field
    // name and the text as typed.
    EXPECT_EQ(expenseCost("200000.01").refusal, amountNotKeptMessage("Cost", "200000.01"));
}

TEST(ExpenseDelete, TheOthersStayInOrderThroughARename)
{
    test::TempFolder dir;
    ExpenseRecord first = test::expense("A", "01/01/2026", "x", 1, "one");
    // The first record's spare area is filled so the test can see whether a delete copies it.
    first.Reserved1 = std::string(80, 'S');
    dir.write("expenses.dat", encodeAll({first, test::expense("A", "02/01/2026", "x", 2, "two"),
                                         test::expense("A", "03/01/2026", "x", 3, "three")}));
    const auto inodeBefore = inodeOf(dir / "expenses.dat");
    deleteExpense(dir.path(), 2);
    const auto all = readExpenses(dir.path());
    EXPECT_EQ(payeesOf(all), (std::vector<std::string>{"one", "three"}));
    EXPECT_EQ(all[0].Reserved1, std::string(80, ' '));      // copies carry no spare area
    EXPECT_NE(inodeOf(dir / "expenses.dat"), inodeBefore);  // a new file renamed over it
    EXPECT_FALSE(dir.exists("TmpExpenses.dat"));

    // Deleting record 2 ("three") and then record 1 leaves the register empty; the file stays,
    // with no bytes.
    deleteExpense(dir.path(), 2);
    deleteExpense(dir.path(), 1);
    EXPECT_TRUE(dir.exists("expenses.dat"));
    EXPECT_EQ(std::filesystem::file_size(dir / "expenses.dat"), 0u);
    // With no records left, record 1 is out of range and the delete throws.
    EXPECT_THROW(deleteExpense(dir.path(), 1), StoreError);
}

TEST(ExpenseLists, ALongCodeIsStoredWholeButListedCutAndNotAddedTwice)
{
    test::TempFolder dir;
    const std::string longCode = "Guttering and downpipes";  // 23 characters
    const std::string code25 = longCode + "XY";
    // Record 1 in an empty folder adds the first expense, and the record keeps all 25 characters
    // of the code.
    saveExpense(dir.path(), 1, fields("A1", "1/1/2026", code25, 1), kDayFirst);
    EXPECT_EQ(readExpenses(dir.path())[0].ExpenseCode, code25);

    dir.write("expcodes.dat", "Roof\r\n");
    updateExpenseList(dir / "expcodes.dat", code25);
    // Adding the code twice lists it once, cut to its first 20 characters, and the list comes back
    // in ascending order.
    const auto items = updateExpenseList(dir / "expcodes.dat", code25);
    EXPECT_EQ(items, (std::vector<std::string>{"Guttering and downpi", "Roof"}));
    EXPECT_EQ(dir.read("expcodes.dat"), "Guttering and downpi\r\nRoof\r\n");
    // Typed again in another case it is another code; a blank adds nothing.
    updateExpenseList(dir / "expcodes.dat", "roof");
    updateExpenseList(dir / "expcodes.dat", "   ");
    EXPECT_EQ(readExpenseList(dir / "expcodes.dat"),
              (std::vector<std::string>{"Guttering and downpi", "Roof", "roof"}));
}

TEST(ExpenseLists, ACodeWithACommaComesBackAsTwoItems)
{
    test::TempFolder dir;
    // The comma splits the name, so "Smith" and "J" are stored as two trimmed items in ascending
    // order.
    updateExpenseList(dir / "paytocodes.dat", "Smith, J");
    EXPECT_EQ(readExpenseList(dir / "paytocodes.dat"), (std::vector<std::string>{"J", "Smith"}));
    // Adding it again does not grow the list.
    updateExpenseList(dir / "paytocodes.dat", "Smith, J");
    // The file is byte for byte the same, one CRLF-ended line per item.
    EXPECT_EQ(dir.read("paytocodes.dat"), "J\r\nSmith\r\n");
}

// The register the selections below run on.
std::vector<ExpenseRecord> sampleRegister()
{
    // Codes differ from "Roof" only by case or by a trailing space or word, and record 6 has a
    // date that cannot be read, so each filter shows what it leaves out.
    return {
        test::expense("A1", "28/02/2026", "Roof", 1),   // 1
        test::expense("A1", "01/03/2026", "Roof", 2),   // 2
        test::expense("B2", "15/03/2026", "roof", 3),   // 3
        test::expense("A1", "31/03/2026", "Roof ", 4),  // 4
        test::expense("B2", "01/04/2026", "Gas", 5),    // 5
        test::expense("A1", "no date", "Roof and", 6),  // 6
    };
}

TEST(ExpenseSelection, EachViewListsWhatItsFiltersChoose)
{
    const auto all = sampleRegister();
    const auto march = expensePeriod("01/03/2026", "31/03/2026", kDayFirst);
    struct Case {
        const char* what;
        ExpenseFilter filter;
        std::vector<std::int32_t> listed;
    };
    // Code matches are whole and exact, so "roof", "Roof " and "Roof and" are left out; a period
    // includes both its end dates and leaves out the undated record 6; with no period a view lists
    // all of its property's records.
    const Case cases[] = {
        {"everything", {ExpenseView::ByProperty, "All", "All", {}}, {1, 2, 3, 4, 5, 6}},
        {"one property", {ExpenseView::ByProperty, "B2", "All", {}}, {3, 5}},
        {"exact code, case counts", {ExpenseView::ByCode, "All", "Roof", {}}, {1, 2, 4}},
        {"code of none", {ExpenseView::ByCode, "All", "Roo", {}}, {}},
        {"march, both ends", {ExpenseView::ByDate, "All", "All", march}, {2, 3, 4}},
        {"march of one property", {ExpenseView::ByDate, "A1", "All", march}, {2, 4}},
        {"no period", {ExpenseView::ByDate, "B2", "All", {}}, {3, 5}},
        {"from only",
         {ExpenseView::ByDate, "All", "All", expensePeriod("15/3/2026", "", kDayFirst)},
         {3, 4, 5}},
        {"to only",
         {ExpenseView::ByDate, "All", "All", expensePeriod("", "01/03/2026", kDayFirst)},
         {1, 2}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(selectExpenses(all, c.filter, kDayFirst), c.listed) << c.what;
}

TEST(ExpenseSelection, APeriodIsReadInTheDataOrder)
{
    const auto all = sampleRegister();
    const ExpenseFilter usa{ExpenseView::ByDate, "All", "All",
                            expensePeriod("3/1/2026", "3/31/2026", DateOrder::MonthFirst)};
    // Read month first the stored texts are 3 and 4 January or no date at all.
    EXPECT_TRUE(selectExpenses(all, usa, DateOrder::MonthFirst).empty());
    // A filter with a period does not count as listing everything, while a date view with no
    // period and "All" in both filters does.
    EXPECT_FALSE(usa.everything());
    EXPECT_TRUE((ExpenseFilter{ExpenseView::ByDate, "All", "All", {}}.everything()));
}

TEST(ExpenseLines, ScreenAndPrintedLinesKeepTheirColumns)
{
    const ExpenseRecord e = test::expense("P1", "01/03/2026", "Repairs", 100, "Plumber");
    // The screen line is 84 characters, each field in a fixed column with dotted fillers between.
    EXPECT_EQ(expenseListLine(e), "      P1    01/03/2026   Plumber  .........   Repairs  "
                                  "..................     100.00");
    EXPECT_EQ(expenseListLine(e).size(), 84u);
    EXPECT_EQ(expensePrintLine(e), "      P1   01/03/2026  Plumber  ...........  Repairs  "
                                   "..................    100.00");
    EXPECT_EQ(expensePrintLine(e).size(), 82u);
    // Long texts are cut to their columns; a cost wider than its column keeps every digit.
    const ExpenseRecord wide =
        test::expense("P2", "1/3/2026", std::string(30, 'C'), 1234567.5f, std::string(20, 'Z'));
    const std::string line = expenseListLine(wide);
    // The 20-character payee is cut to 18 from offset 25.
    EXPECT_EQ(line.substr(25, 18), std::string(18, 'Z'));
    // The 30-character code is cut to 27 from offset 46.
    EXPECT_EQ(line.substr(46, 27), std::string(27, 'C'));
    // The cost starts at offset 76 as usual and runs past the 84th character, so the line grows.
    EXPECT_EQ(line.substr(76), "1234567.50");
    // Each caption of the heading starts over its column of the line (the cost's ends with it).
    const std::string heading = expenseListHeading("Unit");
    // The word passed in starts the first caption.
    EXPECT_EQ(heading.substr(0, 7), "Unit ID");
    EXPECT_EQ(heading.find("Date"), expenseListLine(e).find("01/03/2026"));
    EXPECT_EQ(heading.find("Pay to"), expenseListLine(e).find("Plumber"));
    EXPECT_EQ(heading.find("Expense  Description"), expenseListLine(e).find("Repairs"));
    // The cost caption's last letter sits over the line's last character.
    EXPECT_EQ(heading.find("Cost") + 4, expenseListLine(e).size());
}

// A damaged cost shows no figure in either line: any figure would be wrong.
TEST(ExpenseLines, ADamagedCostShowsNoFigure)
{
    // NaN, infinity and the finite but huge 3e38 are all taken as damaged, and the line keeps its
    // 84-character width.
    for (const float cost :
         {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 3e38f}) {
        const ExpenseRecord e = test::expense("P1", "01/03/2026", "Repairs", cost, "Plumber");
        EXPECT_TRUE(expenseListLine(e).ends_with("    damaged")) << expenseListLine(e);
        EXPECT_EQ(expenseListLine(e).size(), 84u);
        EXPECT_TRUE(expensePrintLine(e).ends_with("   damaged")) << expensePrintLine(e);
    }
}

// Each damaged record is named once per fault, in file order; a sound register gives nothing.
TEST(ExpenseDamage, EveryDamagedRecordIsNamed)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::string cost = ": its cost is not a valid amount; the totals leave it out.";
    const std::string date = ": its date is not a date; no period or report holds it.";
    const std::string tail = "\"expenses.dat\" ends in a part of a record (";
    // Two whole records; the messages give a record as 154 bytes.
    constexpr std::uintmax_t whole = 2 * ExpenseRecord::kLength;
    // Sound costs, negative ones included, name nothing; a bad cost and an unreadable date are
    // each named, cost first; "2/13/2026" read day first has month 13; 9 extra bytes are too short
    // to list, while 54 missing bytes leave 100 of the last record, still listed with blanks.
    const struct {
        float cost;
        const char* date;
        std::uintmax_t fileLength;
        std::vector<std::string> named;
    } cases[] = {
        {12.5f, "02/03/2026", whole, {}},
        {131071.99f, "02/03/2026", whole, {}},
        {-40, "02/03/2026", whole, {}},
        {nan, "02/03/2026", whole, {"Expense 2 (B2, 02/03/2026, Roof)" + cost}},
        {inf, "02/03/2026", whole, {"Expense 2 (B2, 02/03/2026, Roof)" + cost}},
        {-inf, "02/03/2026", whole, {"Expense 2 (B2, 02/03/2026, Roof)" + cost}},
        {3e38f, "02/03/2026", whole, {"Expense 2 (B2, 02/03/2026, Roof)" + cost}},
        {nan, "", whole, {"Expense 2 (B2, , Roof)" + cost, "Expense 2 (B2, , Roof)" + date}},
        {5, "2/13/2026", whole, {"Expense 2 (B2, 2/13/2026, Roof)" + date}},
        {5,
         "02/03/2026",
         whole + 9,
         {tail + "9 of 154 bytes): it is not listed, and a save keeps its bytes."}},
        {5,
         "02/03/2026",
         whole - 54,
         {tail + "100 of 154 bytes): it is listed as expense 2, the missing bytes read as blank."}},
    };
    for (const auto& c : cases) {
        const std::vector<ExpenseRecord> expenses = {
            test::expense("A1", "01/03/2026", "Plumbing", 100),
            test::expense("B2", c.date, "Roof", c.cost)};
        // The file length is passed in so a partial final record is reported beside the field
        // faults.
        EXPECT_EQ(damagedExpenses(expenses, kDayFirst, c.fileLength), c.named)
            << c.cost << " " << c.date << " " << c.fileLength;
    }
}

// A part of a record too short to count goes to a file of its own, named to the user, before a
// save or a delete rewrites the file, which then holds whole expenses. Kept at the end instead,
// a part of exactly half a record turned into an expense once the count before it became odd.
TEST(ExpenseDamage, APartOfARecordAtTheEndIsKeptInAFileOfItsOwn)
{
    // One tail is a short text, the other exactly half a record.
    for (const std::string& tail :
         {std::string("A1   torn"), std::string(ExpenseRecord::kLength / 2, 'h')}) {
        SCOPED_TRACE(tail.size());
        test::TempFolder dir;
        dir.write("expenses.dat", encodeAll({test::expense("A1", "05/03/2026", "x", 1, "one"),
                                             test::expense("A1", "06/03/2026", "x", 2, "two")}) +
                                      tail);
        std::vector<std::string> told;
        const Notice tell = [&](const std::string& m) { told.push_back(m); };
        // Record 3 is one past the two whole records; this save moves the tail out and tells the
        // user once.
        saveExpense(dir.path(), 3, fields("A1", "01/03/2026", "x", 3, "three"), kDayFirst, tell);
        EXPECT_EQ(payeesOf(readExpenses(dir.path())),
                  (std::vector<std::string>{"three", "one", "two"}));
        std::vector<std::string> side;
        for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
            // The kept part lies in a file whose name starts "expenses.dat.tail-"; exactly one
            // must exist, holding the tail's bytes unchanged.
            if (e.path().filename().string().starts_with("expenses.dat.tail-"))
                side.push_back(e.path().filename().string());
        }
        ASSERT_EQ(side.size(), 1U);
        EXPECT_EQ(dir.read(side.front()), tail);
        EXPECT_EQ(told,
                  std::vector<std::string>{"expenses.dat ended in " + std::to_string(tail.size()) +
                                           " bytes that are not a whole record; they have "
                                           "been kept in \"" +
                                           side.front() + "\"."});
        // The register now holds exactly three whole records, with nothing after them.
        EXPECT_EQ(dir.read("expenses.dat").size(), 3 * ExpenseRecord::kLength);
        // Record 1 is now "three", the earliest.
        deleteExpense(dir.path(), 1, tell);
        EXPECT_EQ(payeesOf(readExpenses(dir.path())), (std::vector<std::string>{"one", "two"}));
        EXPECT_EQ(dir.read("expenses.dat").size(), 2 * ExpenseRecord::kLength);
        // The delete finds no tail left, so nothing more is told.
        EXPECT_EQ(told.size(), 1U);
    }
}

}  // namespace
}  // namespace rw
