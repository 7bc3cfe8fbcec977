#include "backup/export.h"

#include "store/atomic_file.h"
#include "store/codec.h"
#include "store/data_files.h"
#include "store/record_file.h"
#include "store/store_error.h"
#include "store/text.h"

#include <algorithm>

namespace rw {

namespace {

// Contact, Contact Phone and Mobile go out in their full width, trailing blanks kept.
constexpr std::size_t kFullWidth = 20;

bool isTicked(const std::vector<bool>& ticked, std::size_t i)
{
    return i < ticked.size() && ticked[i];
}

std::string line(const std::vector<std::string>& values, const std::vector<bool>& ticked)
{
    std::string out = "\"";
    bool first = true;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (!isTicked(ticked, i))
            continue;
        if (!first)
            out += ',';
        out += values[i];
        first = false;
    }
    return out + "\"\r\n";
}

bool anyTicked(const std::vector<bool>& ticked, std::size_t boxes)
{
    for (std::size_t i = 0; i < boxes; ++i) {
        if (isTicked(ticked, i))
            return true;
    }
    return false;
}

}  // namespace

std::string tenantExportLine(const TenantRecord& r, const std::vector<bool>& ticked)
{
    return line({trim(r.TenantCode), trim(r.TenantName), trim(r.Address1), trim(r.Address2),
                 trim(r.Suburb), trim(r.Postcode), trim(r.Phone), trim(r.Fax),
                 padRight(r.Contact, kFullWidth), padRight(r.ContactPhone, kFullWidth),
                 padRight(r.Mobile, kFullWidth)},
                ticked);
}

std::string propertyExportLine(const PropertyRecord& r, const std::vector<bool>& ticked)
{
    return line({trim(r.PropertyCode), trim(r.PropertyName), trim(r.Address1), trim(r.Address3)},
                ticked);
}

std::optional<std::filesystem::path> exportPath(const std::filesystem::path& folder,
                                                const std::string& fileName,
                                                Prompter& prompter)
{
    const std::string name = trim(fileName);
    if (name.empty() || name == "." || name == "..") {
        prompter.tell(kNoExportFileName, Icon::Warning);
        return std::nullopt;
    }
    if (name.find('/') != std::string::npos) {
        prompter.tell(kExportNameHasSlash, Icon::Warning);
        return std::nullopt;
    }
    return folder / name;
}

std::optional<std::int32_t> exportRecords(Session& s, ExportSource source,
                                          const std::vector<bool>& ticked,
                                          const std::filesystem::path& folder,
                                          const std::string& fileName, Prompter& prompter)
{
    const std::size_t boxes = source == ExportSource::Tenants ? kTenantExportBoxes.size()
                                                              : kPropertyExportBoxes.size();
    if (!anyTicked(ticked, boxes)) {
        prompter.tell(kNothingTicked, Icon::Warning);
        return std::nullopt;
    }
    const auto path = exportPath(folder, fileName, prompter);
    if (!path)
        return std::nullopt;

    std::string text;
    std::int32_t lines = 0;
    if (source == ExportSource::Tenants) {
        const auto tenants = TypedFile<TenantRecord>(s.folder, files::kTenant).readAll();
        s.TenantCount = static_cast<std::int32_t>(tenants.size());
        for (const auto& t : tenants)
            text += tenantExportLine(t, ticked);
        lines = s.TenantCount;
    } else {
        auto properties = TypedFile<PropertyRecord>(s.folder, files::kProperty).readAll();
        properties.resize(std::min(properties.size(),
                                   static_cast<std::size_t>(std::max(s.PropertyCount, 0))));
        for (const auto& p : properties)
            text += propertyExportLine(p, ticked);
        lines = static_cast<std::int32_t>(properties.size());
    }
    try {
        replaceFileAtomically(*path, utf8ToCp1252(text));
    } catch (const StoreError& e) {
        prompter.tell(std::string(kExportNotCreated) + "\n" + e.what(), Icon::Critical);
        return std::nullopt;
    }
    return lines;
}

}  // namespace rw
