#pragma once
// The few fields of the property and tenant files that the reports show, read in one pass
// without decoding the rest of each record.

#include <filesystem>
#include <string>
#include <vector>

namespace rw {

struct RegisterLine {
    std::string code;        // as stored, trailing blanks removed
    std::string name;        // the same
    std::string tenantCode;  // a property's tenant; empty for a tenant
};

// Every record of "Property.dat" (code, name, tenant code) or "Tenant.dat" (code, name), in
// file order; a missing file reads as empty. Errors throw StoreError.
std::vector<RegisterLine> readPropertyLines(const std::filesystem::path& folder);
std::vector<RegisterLine> readTenantLines(const std::filesystem::path& folder);

}  // namespace rw
