#pragma once
// Records and typed tenants with just the fields the register tests look at.

#include "store/data_files.h"
#include "store/record_file.h"
#include "store/records.h"
#include "tenants/tenant_register.h"

#include <array>
#include <filesystem>

#include <string>
#include <utility>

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

// A ledger entry with the fields the ledger's tests look at.
inline HistoryRecord ledgerEntry(std::string code, std::string tenant, std::string date,
                                 std::string description, float charged, float tax, float received,
                                 std::string reference = "")
{
    HistoryRecord e;
    e.PropertyCode = std::move(code);
    e.TenantCode = std::move(tenant);
    e.EntryDate = std::move(date);
    e.Description = std::move(description);
    e.Charged = charged;
    e.TaxCharged = tax;
    e.Received = received;
    e.Reference = std::move(reference);
    return e;
}

// An expense with its five data fields.
inline ExpenseRecord expense(std::string code, std::string date, std::string expenseCode,
                             float cost, std::string payTo = "")
{
    ExpenseRecord e;
    e.PropertyCode = std::move(code);
    e.ExpenseDate = std::move(date);
    e.ExpenseCode = std::move(expenseCode);
    e.Cost = cost;
    e.PayTo = std::move(payTo);
    return e;
}

// Properties A1, B2, C3 let to the given tenant codes (empty: vacant), each with rent of
// 500.00, 501.00, 502.00 at 10 % tax and a one-time repair charge of 80.00; the tenants
// are written too. The billing tests bill these.
inline void writeThreeBilledProperties(const std::filesystem::path& folder,
                                       const std::array<const char*, 3>& tenantCodes)
{
    TypedFile<PropertyRecord> properties(folder, files::kProperty);
    TypedFile<TenantRecord> tenants(folder, files::kTenant);
    const std::array<const char*, 3> codes = {"A1", "B2", "C3"};
    for (std::size_t i = 0; i < codes.size(); ++i) {
        PropertyRecord p =
            propertyRecord(codes[i], std::string("Property ") + codes[i], tenantCodes[i]);
        p.ChargeDesc[1] = "Rent";
        p.ChargeAmount[1] = 500.0f + static_cast<float>(i);
        p.ChargeTaxPct[1] = 10.0f;
        p.ChargeDesc[4] = "Repairs";
        p.ChargeAmount[4] = 80.0f;
        properties.append(p);
    }
    for (const char* code : tenantCodes) {
        if (*code == '\0')
            continue;
        TenantRecord t;
        t.TenantCode = code;
        t.TenantName = std::string("Tenant ") + code;
        tenants.append(t);
    }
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
