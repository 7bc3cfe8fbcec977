#include "reports/register_lines.h"

#include "store/codec.h"
#include "store/data_files.h"
#include "store/file_names.h"
#include "store/record_stream.h"
#include "store/records.h"

namespace rw {

namespace {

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

}  // namespace rw
