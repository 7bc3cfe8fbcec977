#include "tenants/tenant_sort.h"

#include "store/codec.h"
#include "store/data_files.h"
#include "store/record_file.h"
#include "store/records.h"
#include "store/register_index.h"
#include "store/text.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

namespace rw {

namespace {

// The key as stored on disk, so that the order is the order of the character codes.
std::string storedKey(const TenantRecord& r, TenantSortKey key)
{
    return utf8ToCp1252(trim(key == TenantSortKey::Code ? r.TenantCode : r.TenantName));
}

bool lessBytes(const std::string& a, const std::string& b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
}

}  // namespace

TenantSortKey tenantSortKeyOf(const Session& s) { return s.TenantSortBy; }

void setTenantSortBy(Session& s, TenantSortKey key) { s.TenantSortBy = key; }

bool sortTenants(Session& s, std::optional<TenantSortKey> key, Prompter& prompter,
                 const std::function<void(int, int)>& progress)
{
    if (!key) {
        prompter.tell(kTenantsNotSorted, Icon::Information);
        return false;
    }
    const TypedFile<TenantRecord> file(s.folder, files::kTenant);
    const auto raw = file.readAllRaw();
    const int total = static_cast<int>(raw.size());
    s.TenantCount = total;
    if (progress)
        progress(std::min(1, total), total);

    std::vector<std::string> keys;
    keys.reserve(raw.size());
    for (const auto& bytes : raw)
        keys.push_back(storedKey(TenantRecord::decode(bytes), *key));
    // Exchanging out-of-order neighbours, as the register always did, is a stable sort;
    // unlike placing each record by looking its key up, it keeps tenants with equal keys.
    std::vector<std::size_t> order(raw.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return lessBytes(keys[a], keys[b]); });

    std::vector<std::string> sorted;
    sorted.reserve(raw.size());
    for (std::size_t k = 0; k < order.size(); ++k) {
        sorted.push_back(raw[order[k]]);
        if (progress)
            progress(static_cast<int>(k + 1), total);
    }
    file.rewriteAllRaw(sorted);
    forgetTenantIndex(s);
    return true;
}

}  // namespace rw
