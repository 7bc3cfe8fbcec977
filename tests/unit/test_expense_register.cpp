#include "expenses/expense_register.h"

#include "record_builders.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

namespace rw {
namespace {

TEST(ExpenseRegisterReading, MissingFilesReadAsEmpty)
{
    test::TempFolder dir;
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
    dir.write("expcodes.dat", "Gas, water\r\n  Roof  \r\n\"Quoted\"\r\n");
    EXPECT_EQ(readExpenseList(dir / "expcodes.dat"),
              (std::vector<std::string>{"Gas", "water", "Roof", "Quoted"}));
}

}  // namespace
}  // namespace rw
