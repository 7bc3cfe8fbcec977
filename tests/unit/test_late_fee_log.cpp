// The LP.log line of a failed late-fee recalculation.

#include "billing/late_fee_log.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

namespace {

TEST(LateFeeLog, ItemsStartAtPrintZonesAndLinesAppend)
{
    const std::string line = rw::lateFeeLogLine("10:05 AM", "5/01/2026", 11, "Division by zero");
    EXPECT_EQ(line, std::string("10:05 AM      5/01/2026     BBillsPostfrm_CmdRecalculate_Click"
                                "         11           Division by zero\r\n"));
    EXPECT_EQ(line.find("BBills"), 28u);
    EXPECT_EQ(line.find(" 11"), 70u);
    EXPECT_EQ(line.find("Division"), 84u);

    rw::test::TempFolder folder;
    rw::appendLateFeeLog(folder.path(), line);
    rw::appendLateFeeLog(folder.path(), line);
    EXPECT_EQ(folder.read("LP.log"), line + line);
}

TEST(LateFeeLog, NegativeNumberKeepsItsSignAndFullZoneItemMovesOn)
{
    // An item filling its zone exactly leaves the position on a boundary; the next item
    // goes to the zone after it.
    const std::string line = rw::lateFeeLogLine("12345678901234", "d", -5, "x");
    EXPECT_EQ(line.find('d'), 28u);
    EXPECT_EQ(line.find("BBills"), 42u);
    EXPECT_EQ(line.find("-5"), 84u);
    EXPECT_EQ(line.substr(line.size() - 3), std::string("x\r\n"));
}

}  // namespace
