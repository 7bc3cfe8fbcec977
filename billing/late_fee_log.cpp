/*
 * Builds one late-fee log line with each field padded out to the next 14-character zone, then
 * appends it to LP.log. The file is opened in binary append mode, so the line's own CR LF is
 * written unchanged.
 */
#include "billing/late_fee_log.h"

#include "store/file_names.h"

#include <fstream>

namespace rw {

std::string lateFeeLogLine(const std::string& timeText, const std::string& dateText,
                           int errorNumber, const std::string& description)
{
    // A number that is not negative gets a leading space, so 5 becomes " 5" and -5 stays "-5".
    const std::string number =
        errorNumber < 0 ? std::to_string(errorNumber) : " " + std::to_string(errorNumber);
    std::string line;
    const std::string items[] = {timeText, dateText, kLateFeeLogTag, number};
    for (const std::string& item : items) {
        line += item;
        // A comma moves to the next zone boundary beyond the print position.
        line.append(kPrintZone - line.size() % kPrintZone, ' ');
    }
    line += description;
    line += "\r\n";
    return line;
}

void appendLateFeeLog(const std::filesystem::path& folder, const std::string& line)
{
    std::ofstream out(resolveFile(folder, kLateFeeLogFile), std::ios::binary | std::ios::app);
    out << line;
}

}  // namespace rw
