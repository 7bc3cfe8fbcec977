#pragma once
// LP.log: the billing screen's record of late-fee recalculations that failed a step.
// Nothing reads it back. Errors: a file that cannot be opened is skipped silently, as the
// log must never stop a recalculation.

#include <filesystem>
#include <string>

namespace rw {

inline constexpr const char* kLateFeeLogFile = "LP.log";
inline constexpr const char* kLateFeeLogTag = "BBillsPostfrm_CmdRecalculate_Click";
inline constexpr std::size_t kPrintZone = 14;

// One log line: the time, the date, the tag, the error number (a leading space stands for
// its sign when it is not negative) and the description, each starting at the next print
// zone of 14 characters, ended by CR LF.
std::string lateFeeLogLine(const std::string& timeText, const std::string& dateText,
                           int errorNumber, const std::string& description);

// Appends the line to LP.log in the data folder (created when missing).
void appendLateFeeLog(const std::filesystem::path& folder, const std::string& line);

}  // namespace rw
