/*
 * Looks up the property on screen by its record number and derives the short key by which side
 * records find it.
 */
#include "properties/side_records.h"

#include "store/data_files.h"
#include "store/record_file.h"
#include "store/text.h"

namespace rw {

PropertyRecord currentProperty(const Session& session)
{
    const TypedFile<PropertyRecord> file(session.folder, files::kProperty);
    if (auto r = file.read(session.CurrentPropertyNo))
        return *r;
    return PropertyRecord::blank();
}

std::string propertyKey(std::string_view propertyName)
{
    // Trim, cut to 10 characters, then trim the right again: "Park Lane 7" cuts to "Park Lane "
    // and is keyed "Park Lane".
    return trimRight(leftCut(trim(propertyName), 10));
}

}  // namespace rw
