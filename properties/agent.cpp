/*
 * Reads and writes agent records through a TypedFile over the folder's agent file. A lookup walks
 * all records, comparing each trimmed property key with the key derived from the property name. A
 * save finds the record by its trimmed agent code and either rewrites it in place or appends a new
 * record.
 */
#include "properties/agent.h"

#include "properties/side_records.h"
#include "store/data_files.h"
#include "store/record_file.h"
#include "store/text.h"

namespace rw {

namespace {

TypedFile<AgentRecord> agentFile(const std::filesystem::path& folder)
{
    return TypedFile<AgentRecord>(folder, files::kAgent);
}

}  // namespace

std::optional<AgentFields> findAgent(const std::filesystem::path& folder,
                                     std::string_view propertyName)
{
    const std::string key = propertyKey(propertyName);
    // Records are taken in file order, so when several carry the same key the first one wins.
    for (const AgentRecord& r : agentFile(folder).readAll()) {
        if (trim(r.PropertyKey) != key)
            continue;
        AgentFields f;
        f.code = trim(r.AgentCode);
        f.name = trim(r.AgentName);
        f.address1 = trim(r.Address1);
        f.address2 = trim(r.Address2);
        f.address3 = trim(r.Address3);
        f.contact = trim(r.Contact);
        f.phone = trim(r.Phone);
        f.fax = trim(r.Fax);
        return f;
    }
    return std::nullopt;
}

bool saveAgent(const std::filesystem::path& folder, std::string_view propertyName,
               const AgentFields& fields, Prompter& prompter)
{
    const std::string code = trim(fields.code);
    if (code.empty()) {
        prompter.tell(kAgentCodeRequired);
        return false;
    }
    const auto file = agentFile(folder);
    const auto all = file.readAll();
    std::int32_t at = 0;
    // at ends up as the 1-based number of the first record with the code (the third record gives
    // 3), or 0 when no record has it. The loop stops at the first match.
    for (std::size_t i = 0; i < all.size() && at == 0; ++i) {
        if (trim(all[i].AgentCode) == code)
            at = static_cast<std::int32_t>(i + 1);
    }
    // An agent already on file is rewritten over its own bytes: its reserved areas stay.
    AgentRecord r = at > 0 ? all[static_cast<std::size_t>(at - 1)] : AgentRecord{};
    r.PropertyKey = propertyKey(propertyName);
    // The fields are stored exactly as typed, untrimmed; only the code comparison above trims.
    r.AgentCode = fields.code;
    r.AgentName = fields.name;
    r.Address1 = fields.address1;
    r.Address2 = fields.address2;
    r.Address3 = fields.address3;
    r.Contact = fields.contact;
    r.Phone = fields.phone;
    r.Fax = fields.fax;
    if (at > 0)
        file.write(at, r);
    else
        file.append(r);
    return true;
}

}  // namespace rw
