#pragma once
// The managing agent of a property, kept in agent.dat: one record per agent code, keyed
// to the property the agent was last saved for. Store failures are passed up as
// StoreError; a missing agent code is told through the Prompter and writes nothing.

#include "platform/prompter.h"
#include "store/records.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace rw {

inline constexpr const char* kAgentCodeRequired = "ERROR - Requires an Agent Code!!.";

// The Agent tab's boxes.
struct AgentFields {
    std::string code;
    std::string name;
    std::string address1;
    std::string address2;
    std::string address3;
    std::string contact;
    std::string phone;
    std::string fax;
};

// The first agent whose trimmed property key is the key of this property name
// (propertyKey), as the tab shows it (texts trimmed); none when no agent has the key.
std::optional<AgentFields> findAgent(const std::filesystem::path& folder,
                                     std::string_view propertyName);

// Writes the agent at the record that holds its code (trimmed), or appends it, with this
// property's key. A blank code shows kAgentCodeRequired and returns false.
bool saveAgent(const std::filesystem::path& folder, std::string_view propertyName,
               const AgentFields& fields, Prompter& prompter);

}  // namespace rw
