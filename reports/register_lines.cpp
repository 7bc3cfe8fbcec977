/*
 * Reads the register files as fixed-length records through RecordStream and copies only the few
 * fields the reports use. Each field is taken by its offset and width from the record layouts in
 * records.h, which keeps the rest of each record undecoded. The vectors are sized up front from
 * the stream's record count.
 */
#include "reports/register_lines.h"

#include "store/codec.h"
#include "store/data_files.h"
#include "store/file_names.h"
#include "store/record_stream.h"
#include "store/records.h"

namespace rw {

namespace {

// Text is read from the field's span only, so a neighbouring field never leaks in.
std::string field(std::string_view record, FieldSpan span)
{
    return getText(record, span.offset, span.width);
}

}  // namespace

std::vector<RegisterLine> readPropertyLines(const std::filesystem::path& folder)
{
    RecordStream stream(resolveFile(folder, files::kProperty), PropertyRecord::kLength);
    std::vector<RegisterLine> lines;
    lines.reserve(static_cast<std::size_t>(stream.count()));
    // The loop ends when next() gives nothing, that is after the last full record.
    while (const auto bytes = stream.next())
        lines.push_back({field(*bytes, PropertyRecord::kPropertyCode),
                         field(*bytes, PropertyRecord::kPropertyName),
                         field(*bytes, PropertyRecord::kTenantCode)});
    return lines;
}

std::vector<RegisterLine> readTenantLines(const std::filesystem::path& folder)
{
    RecordStream stream(resolveFile(folder, files::kTenant), TenantRecord::kLength);
    std::vector<RegisterLine> lines;
    lines.reserve(static_cast<std::size_t>(stream.count()));
    while (const auto bytes = stream.next())
        lines.push_back({field(*bytes, TenantRecord::kTenantCode),
                         field(*bytes, TenantRecord::kTenantName),
                         {}});
    return lines;
}

std::vector<ExpenseLine> readExpenseLines(const std::filesystem::path& folder)
{
    RecordStream stream(resolveFile(folder, files::kExpenses), ExpenseRecord::kLength);
    std::vector<ExpenseLine> lines;
    lines.reserve(static_cast<std::size_t>(stream.count()));
    while (const auto record = stream.next()) {
        const std::string_view bytes = *record;
        ExpenseLine& line = lines.emplace_back();
        line.PropertyCode = field(bytes, ExpenseRecord::kPropertyCode);
        line.ExpenseDate = field(bytes, ExpenseRecord::kExpenseDate);
        line.ExpenseCode = field(bytes, ExpenseRecord::kExpenseCode);
        line.PayTo = field(bytes, ExpenseRecord::kPayTo);
        // Cost is the one field that is not text and is read as a float at its own offset.
        line.Cost = getSingle(bytes, ExpenseRecord::kCostOffset);
    }
    return lines;
}

}  // namespace rw
