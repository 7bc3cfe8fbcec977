/*
 * Loads and saves a property's ten user-defined values in user.dat and the ten labels that all
 * properties share in the settings. A property's record is found by its propertyKey, scanning from
 * the end, so when several records share a key the last one is used. A save rewrites that same
 * record, so the next load reads back what was saved. Slot 0 of both arrays is never read or
 * written here.
 */
#include "properties/user_fields.h"

#include "properties/side_records.h"
#include "store/data_files.h"
#include "store/record_file.h"
#include "store/records.h"
#include "store/settings.h"
#include "store/text.h"

#include <optional>
#include <vector>

namespace rw {

namespace {

TypedFile<UserFieldsRecord> userFile(const std::filesystem::path& folder)
{
    return TypedFile<UserFieldsRecord>(folder, files::kUser);
}

// Index in `all` of the last record of this property.
std::optional<std::size_t> lastIndexOf(const std::vector<UserFieldsRecord>& all,
                                       std::string_view propertyName)
{
    const std::string key = propertyKey(propertyName);
    // Counts down from size() so the unsigned index cannot wrap below zero. The first match met is
    // the last record for this key.
    for (std::size_t i = all.size(); i > 0; --i) {
        if (trim(all[i - 1].PropertyKey) == key)
            return i - 1;
    }
    return std::nullopt;
}

}  // namespace

UserFields loadUserFields(const std::filesystem::path& folder, std::string_view propertyName)
{
    const auto file = userFile(folder);
    // Makes sure user.dat exists before it is read.
    file.ensureExists();
    UserFields f;
    const auto all = file.readAll();
    // With no record for this property, the values stay empty strings.
    if (const auto i = lastIndexOf(all, propertyName)) {
        for (std::size_t k = 0; k < kUserFieldCount; ++k)
            f.values[k] = trim(all[*i].FieldValue[k + 1]);
    }
    const LandlordRecord settings = loadSettings(folder);
    for (std::size_t k = 0; k < kUserFieldCount; ++k)
        f.labels[k] = trim(settings.PropertyFieldLabel[k + 1]);
    return f;
}

void saveUserFields(const std::filesystem::path& folder, std::string_view propertyName,
                    const UserFields& fields)
{
    const auto file = userFile(folder);
    const auto all = file.readAll();
    const auto i = lastIndexOf(all, propertyName);
    // A record already on file is rewritten over its own bytes: slot 0 and the reserved
    // area stay as they were.
    UserFieldsRecord r = i ? all[*i] : UserFieldsRecord{};
    r.PropertyKey = propertyKey(propertyName);
    for (std::size_t k = 0; k < kUserFieldCount; ++k)
        r.FieldValue[k + 1] = fields.values[k];
    if (i)
        file.write(static_cast<std::int32_t>(*i + 1), r);
    else
        file.append(r);

    // The labels are written after the value record, so if that write throws the labels stay as
    // they were.
    updateSettings(folder, [&](LandlordRecord& s) {
        for (std::size_t k = 0; k < kUserFieldCount; ++k)
            s.PropertyFieldLabel[k + 1] = trim(fields.labels[k]);
    });
}

}  // namespace rw
