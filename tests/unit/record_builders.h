#pragma once
// Records and typed tenants with just the fields the register tests look at.

#include "store/records.h"
#include "tenants/tenant_register.h"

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
