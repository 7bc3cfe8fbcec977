#pragma once
// Edit > Sort of the tenant screen: Tenant.dat in the order of the trimmed codes or names,
// compared character code by character code as stored (capitals before small letters).
// File errors come up as StoreError; the file is then unchanged.

#include "platform/prompter.h"
#include "store/session.h"

#include <functional>
#include <optional>

namespace rw {

inline constexpr const char* kTenantsNotSorted =
    "No sort order was chosen. The tenants have not been sorted.";

// The key the session's TenantSortBy holds, and the reverse.
TenantSortKey tenantSortKeyOf(const Session& s);
void setTenantSortBy(Session& s, TenantSortKey key);

// Sorts Tenant.dat by the key: tenants with equal keys keep their order, and every record
// is written once, byte for byte, in one whole-file rewrite. Without a key (the key window
// was closed without "Ok") the file is left alone and the user is told; returns false.
// `progress(done, total)` is called as the records are placed.
bool sortTenants(Session& s, std::optional<TenantSortKey> key, Prompter& prompter,
                 const std::function<void(int, int)>& progress = {});

}  // namespace rw
