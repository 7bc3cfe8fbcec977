#pragma once
// Records and typed tenants with just the fields the register tests look at.

#include "store/records.h"
#include "tenants/tenant_register.h"

#include <string>

namespace rw::test {

inline PropertyRecord propertyRecord(const std::string& code, const std::string& name,
                                     const std::string& tenantCode = "")
{
    PropertyRecord p = PropertyRecord::blank();
    p.PropertyCode = code;
    p.PropertyName = name;
    p.TenantCode = tenantCode;
    return p;
}

// What the tenant screen hands over for a new tenant with the required fields filled.
inline TenantFields typedTenant(const std::string& code, const std::string& name)
{
    TenantFields f;
    f.code = code;
    f.name = name;
    f.address1 = "1 Main Road";
    f.suburb = "Newtown";
    return f;
}

}  // namespace rw::test
