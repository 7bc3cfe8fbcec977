#pragma once
// The few fields of the property, tenant and expense files that the reports show, read in
// one pass without decoding the rest of each record.

#include "store/records.h"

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

// An expense's fields as ExpenseRecord::decode reads them, without the rest.
struct ExpenseLine {
    ExpenseLine() = default;
    // A whole record stands in for its line.
    ExpenseLine(const ExpenseRecord& e)  // NOLINT(google-explicit-constructor)
        : PropertyCode(e.PropertyCode),
          ExpenseDate(e.ExpenseDate),
          ExpenseCode(e.ExpenseCode),
          PayTo(e.PayTo),
          Cost(e.Cost)
    {
    }
    std::string PropertyCode;
    std::string ExpenseDate;
    std::string ExpenseCode;
    std::string PayTo;
    float Cost = 0;
};

// Every record of "expenses.dat" in file order; a missing file reads as empty.
std::vector<ExpenseLine> readExpenseLines(const std::filesystem::path& folder);

}  // namespace rw
