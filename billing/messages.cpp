/*
 * Reads and writes the two bill messages. The global message is kept as a single quoted line in
 * Global.dat. Each property's BillMessage and its kind are kept inside the property file, and the
 * property is found by its trimmed code.
 */
#include "billing/messages.h"

#include "properties/register.h"
#include "store/atomic_file.h"
#include "store/codec.h"
#include "store/data_files.h"
#include "store/file_names.h"
#include "store/record_file.h"
#include "store/records.h"
#include "store/text.h"
#include "store/text_file.h"

namespace rw {

namespace {

std::filesystem::path globalFile(const std::filesystem::path& folder)
{
    return resolveFile(folder, files::kGlobal);
}

}  // namespace

std::string readGlobalMessage(const std::filesystem::path& folder)
{
    const std::string bytes = readWholeFile(globalFile(folder));
    // A file with no bytes gives the empty message without any parsing.
    if (bytes.empty())
        return {};
    // The file is held as Windows-1252 and is converted to UTF-8 before the quoted field is split
    // out.
    const auto values = readDelimitedValues(cp1252ToUtf8(bytes));
    return values.empty() ? std::string() : values.front();
}

void ensureGlobalMessageFile(const std::filesystem::path& folder)
{
    RecordFile(folder, files::kGlobal, 1).ensureExists();
}

bool saveGlobalMessage(const std::filesystem::path& folder, const std::string& message,
                       Prompter& prompter)
{
    // The check runs before anything is written, so a refused message leaves the file as it was.
    if (message.find('"') != std::string::npos) {
        prompter.tell(kQuoteInMessage, Icon::Warning);
        return false;
    }
    std::string line;
    for (char c : message)
        line += (c == '\r' || c == '\n') ? ' ' : c;
    // Line breaks are already spaces at this point, so the file holds a single line; the message
    // is cut to kGlobalMessageMax before the quotes are added.
    writeLines(globalFile(folder), {"\"" + leftCut(line, kGlobalMessageMax) + "\""});
    return true;
}

void deleteGlobalMessage(const std::filesystem::path& folder)
{
    writeLines(globalFile(folder), {"\"\""});
}

std::optional<PropertyMessage> propertyMessageAt(const Session& s, std::int32_t n)
{
    const auto r = TypedFile<PropertyRecord>(s.folder, files::kProperty).read(n);
    if (!r)
        return std::nullopt;
    return PropertyMessage{trim(r->PropertyCode), trim(r->BillMessage), r->BillMessageKind};
}

std::optional<PropertyMessage> propertyMessageFor(const Session& s, const std::string& code)
{
    const auto n = findPropertyByCode(s, code);
    return n ? propertyMessageAt(s, *n) : std::nullopt;
}

bool savePropertyMessage(const Session& s, const std::string& code, const std::string& message,
                         std::int16_t kind)
{
    const auto n = findPropertyByCode(s, code);
    if (!n)
        return false;
    const TypedFile<PropertyRecord> file(s.folder, files::kProperty);
    // The whole record is read and written back so its other fields keep their values; a record
    // that cannot be read returns false with nothing written.
    auto r = file.read(*n);
    if (!r)
        return false;
    r->BillMessageKind = kind;
    r->BillMessage = leftCut(message, kPropertyMessageMax);
    file.write(*n, *r);
    return true;
}

}  // namespace rw
