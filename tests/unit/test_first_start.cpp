#include "app/startup.h"
#include "platform/fixed_clock.h"
#include "platform/scripted_prompter.h"
#include "store/data_files.h"
#include "store/fd_io.h"
#include "store/record_file.h"
#include "store/records.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

namespace rw {
namespace {

using test::TempFolder;

// A first start on a full disk used to leave an empty "landlord.dat" and the other data files
// empty, then call the data too old to upgrade. Each write of the first start fails in turn:
// the start says which file and why and leaves the folder empty, or it succeeds whole.
TEST(FirstStart, AWriteThatFailsLeavesTheFolderAsItWasAndNamesTheFile)
{
    bool landlordNamed = false;
    for (long at = 1;; ++at) {
        SCOPED_TRACE(at);
        TempFolder dir;
        Session session;
        session.folder = dir.path();
        ScriptedPrompter prompter;
        FixedClock clock{Date{2026, 12, 16}};
        setWriteFault(at, ENOSPC);
        const StartResult result = startUp(session, prompter, clock, StartUpHooks{});
        setWriteFault(0, ENOSPC);
        if (result == StartResult::Ready) {
            EXPECT_EQ(RecordFile(dir.path(), files::kLandlord, 1).byteLength(),
                      LandlordRecord::kLength);
            EXPECT_FALSE(isFirstRun(dir.path()));
            EXPECT_GT(at, 2);
            break;
        }
        EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
        ASSERT_EQ(prompter.texts().size(), 1U);
        const std::string told = prompter.texts().front();
        EXPECT_TRUE(told.starts_with(kFirstStartFailedMessage)) << told;
        EXPECT_NE(told.find("No space left on device"), std::string::npos) << told;
        EXPECT_NE(told.find(dir.path().string() + "/"), std::string::npos) << told;
        landlordNamed |= told.find("landlord.dat\"") != std::string::npos;
        ASSERT_LT(at, 100);
    }
    EXPECT_TRUE(landlordNamed);
}

}  // namespace
}  // namespace rw
