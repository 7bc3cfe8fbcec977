// "Rprtdata.lst": the report screen's saved choices, read from any lines under both date
// orders. Promises: no exception; the dates read are calendar dates; choices written back
// into the file's lines read back the same (when the file has its grouping line, which
// carries the grouping over other lines that happen to end in a grouping word).

#include "fuzz/fuzz_support.h"
#include "reports/report_choices.h"
#include "store/text.h"

#include <string>
#include <vector>

namespace {

std::vector<std::string> splitLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

bool hasGroupingLine(const std::vector<std::string>& lines)
{
    for (const auto& line : lines) {
        if (rw::trim(line).starts_with("LastReportBy="))
            return true;
    }
    return false;
}

bool sameChoices(rw::ReportChoices a, rw::ReportChoices b)
{
    // Whether a description grouping was asked is told once, until a report runs.
    a.incomeByDescriptionAsked = b.incomeByDescriptionAsked = false;
    return a == b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto lines = splitLines(rw::fuzz::asText(data, size));
    const rw::Date defaultStart{2024, 1, 31};
    const rw::Date today{2026, 12, 16};
    for (const auto& [order, pattern] : {std::pair{rw::DateOrder::DayFirst, "dd/MM/yyyy"},
                                         std::pair{rw::DateOrder::MonthFirst, "M/d/yyyy"}}) {
        const auto choices = rw::parseReportChoices(lines, order, defaultStart, today);
        RW_FUZZ_CHECK(rw::isValidDate(choices.start.year, choices.start.month, choices.start.day));
        RW_FUZZ_CHECK(rw::isValidDate(choices.end.year, choices.end.month, choices.end.day));
        const auto written = rw::choicesWritten(lines, choices, order, pattern);
        RW_FUZZ_CHECK(written.size() == lines.size());
        if (hasGroupingLine(lines)) {
            const auto reread = rw::parseReportChoices(written, order, defaultStart, today);
            RW_FUZZ_CHECK(sameChoices(reread, choices));
        }
    }
    return 0;
}
