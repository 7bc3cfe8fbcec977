// The property register on a portfolio of 2,000 properties and 2,000 tenants: browsing,
// saving the first tab (with the code list rebuilt) and sorting must each stay well
// under 100 ms.

#include "platform/scripted_prompter.h"
#include "properties/register.h"
#include "store/data_files.h"
#include "store/record_file.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

namespace {

constexpr int kProperties = 2000;
constexpr int kTenants = 2000;

struct Portfolio {
    Portfolio()
    {
        folder = std::filesystem::temp_directory_path() / "rw-bench-register";
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        session.folder = folder;
        std::mt19937 rng(42);
        std::vector<rw::PropertyRecord> properties;
        for (int i = 0; i < kProperties; ++i) {
            rw::PropertyRecord p = rw::PropertyRecord::blank();
            p.PropertyCode = "P" + std::to_string(rng() % 100000);
            p.PropertyName = "Name " + std::to_string(rng() % 100000);
            p.TenantCode = "T" + std::to_string(i);
            p.LateFeeYesNo = i % 3 == 0 ? "yes" : "no";
            properties.push_back(p);
        }
        rw::TypedFile<rw::PropertyRecord>(folder, rw::files::kProperty).rewriteAll(properties);
        std::vector<rw::TenantRecord> tenants;
        for (int i = 0; i < kTenants; ++i) {
            rw::TenantRecord t;
            t.TenantCode = "T" + std::to_string(i);
            t.TenantName = "Tenant " + std::to_string(i);
            tenants.push_back(t);
        }
        rw::TypedFile<rw::TenantRecord>(folder, rw::files::kTenant).rewriteAll(tenants);
        session.PropertyCount = kProperties;
        session.TenantCount = kTenants;
    }
    ~Portfolio() { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
    rw::Session session;
};

Portfolio& portfolio()
{
    static Portfolio p;
    return p;
}

// Showing one property: its record and its tenant's name (the last tenant: a full scan).
void BM_BrowseOne(benchmark::State& state)
{
    auto& p = portfolio();
    std::int32_t n = 1;
    for (auto _ : state) {
        const rw::PropertyRecord r = rw::readProperty(p.session, n);
        benchmark::DoNotOptimize(rw::tenantNameFor(p.session, "T" + std::to_string(kTenants - 1)));
        benchmark::DoNotOptimize(rw::positionText(n, p.session.PropertyCount));
        n = n % kProperties + 1;
    }
}
BENCHMARK(BM_BrowseOne)->Unit(benchmark::kMillisecond);

// Saving the first tab and rebuilding the code list.
void BM_SaveFirstTab(benchmark::State& state)
{
    auto& p = portfolio();
    rw::ScriptedPrompter prompter;
    rw::RegisterState st;
    p.session.CurrentPropertyNo = kProperties / 2;
    for (auto _ : state) {
        st.buffer = rw::readProperty(p.session, p.session.CurrentPropertyNo);
        rw::FirstTabFields f = rw::firstTabFields(st.buffer);
        f.address1 = "changed";
        rw::saveFirstTab(p.session, st, f, prompter);
        benchmark::DoNotOptimize(rw::refreshPropertyCodes(p.session));
        prompter.asked.clear();
    }
}
BENCHMARK(BM_SaveFirstTab)->Unit(benchmark::kMillisecond);

void BM_SortByName(benchmark::State& state)
{
    auto& p = portfolio();
    for (auto _ : state)
        rw::sortProperties(p.session, rw::SortKey::Name);
}
BENCHMARK(BM_SortByName)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
