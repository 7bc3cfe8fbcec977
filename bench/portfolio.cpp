/*
 * Fills a data folder with a generated portfolio for the benches: settings, then propertyCount
 * properties and as many tenants, then entryCount ledger entries. Property i has code Pi, tenant
 * Ti except where i ends in 9, and a rent and a water charge; every Ti is written to the tenant
 * file, even one no property names. Each entry draws a property, a month and a kind from one
 * generator seeded with 11, so equal counts give the same files on every run.
 */
#include "bench/portfolio.h"

#include "ledger/ledger.h"
#include "store/data_files.h"
#include "store/record_file.h"
#include "store/records.h"
#include "store/settings.h"

#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace rw::bench {

void makePortfolio(const std::filesystem::path& folder, int propertyCount, int entryCount)
{
    rw::createSettings(folder);
    std::mt19937 rng(11);
    std::vector<rw::PropertyRecord> properties;
    std::vector<rw::TenantRecord> tenants;
    for (int i = 0; i < propertyCount; ++i) {
        rw::PropertyRecord p = rw::PropertyRecord::blank();
        p.PropertyCode = "P" + std::to_string(i);
        p.PropertyName = "Property " + std::to_string(i);
        p.TenantCode = i % 10 == 9 ? "" : "T" + std::to_string(i);
        p.ChargeDesc[1] = "Rent";
        p.ChargeAmount[1] = 400.0f + static_cast<float>(i % 300);
        p.ChargeTaxPct[1] = 10.0f;
        p.ChargeDesc[2] = "Water";
        p.ChargeAmount[2] = 35.5f;
        properties.push_back(p);
        rw::TenantRecord t;
        t.TenantCode = "T" + std::to_string(i);
        t.TenantName = "Tenant " + std::to_string(i);
        tenants.push_back(t);
    }
    rw::TypedFile<rw::PropertyRecord>(folder, rw::files::kProperty).rewriteAll(properties);
    rw::TypedFile<rw::TenantRecord>(folder, rw::files::kTenant).rewriteAll(tenants);
    // Written in chunks, so that making the ledger does not set the peak memory.
    std::ofstream out(folder / rw::files::kHistory, std::ios::binary | std::ios::trunc);
    std::string ledger;
    for (int i = 0; i < entryCount; ++i) {
        rw::HistoryRecord h;
        h.PropertyCode = "P" + std::to_string(rng() % propertyCount);
        // 1 + rng() % 9 is always a single digit, so the fixed "0" gives months 01 to 09.
        h.EntryDate = "15/0" + std::to_string(1 + rng() % 9) + "/2026";
        switch (rng() % 4) {
        case 0: h.Description = rw::kBillProcessed; break;
        case 1:
            h.Description = "Receipt";
            h.Received = 400.0f;
            break;
        default:
            h.Description = "Rent";
            h.Charged = 410.0f;
            h.TaxCharged = 41.0f;
            break;
        }
        ledger += h.encode();
        // The buffer is written once it holds 4 MiB (1 << 22) or after the last entry, so it never
        // grows far past 4 MiB.
        if (ledger.size() >= (1u << 22) || i + 1 == entryCount) {
            out.write(ledger.data(), static_cast<std::streamsize>(ledger.size()));
            ledger.clear();
        }
    }
}

}  // namespace rw::bench
