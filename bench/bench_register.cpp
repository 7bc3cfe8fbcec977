// The property register on portfolios of 2,000 and 20,000 properties (with as many
// tenants): browsing one property and saving the first tab must cost the same at either
// size (under 5 ms), and a sort of 20,000 with the code list rebuilt after it under 200 ms.
// The yardstick is a plain sequential read of Property.dat in 1 MiB blocks.

#include "platform/scripted_prompter.h"
#include "properties/register.h"
#include "store/data_files.h"
#include "store/record_file.h"
#include "store/register_index.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <vector>

namespace {

struct Portfolio {
    explicit Portfolio(int records) : size(records)
    {
        folder =
            std::filesystem::temp_directory_path() / ("rw-bench-register-" + std::to_string(size));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        session.folder = folder;
        std::mt19937 rng(42);
        std::vector<rw::PropertyRecord> properties;
        for (int i = 0; i < size; ++i) {
            rw::PropertyRecord p = rw::PropertyRecord::blank();
            p.PropertyCode = "P" + std::to_string(rng() % 1000000);
            p.PropertyName = "Name " + std::to_string(rng() % 1000000);
            p.TenantCode = "T" + std::to_string(i);
            p.LateFeeYesNo = i % 3 == 0 ? "yes" : "no";
            properties.push_back(p);
        }
        rw::TypedFile<rw::PropertyRecord>(folder, rw::files::kProperty).rewriteAll(properties);
        std::vector<rw::TenantRecord> tenants;
        for (int i = 0; i < size; ++i) {
            rw::TenantRecord t;
            t.TenantCode = "T" + std::to_string(i);
            t.TenantName = "Tenant " + std::to_string(i);
            tenants.push_back(t);
        }
        rw::TypedFile<rw::TenantRecord>(folder, rw::files::kTenant).rewriteAll(tenants);
        session.PropertyCount = size;
        session.TenantCount = size;
    }
    ~Portfolio() { std::filesystem::remove_all(folder); }
    int size;
    std::filesystem::path folder;
    rw::Session session;
};

Portfolio& portfolio(int size)
{
    static std::map<int, std::unique_ptr<Portfolio>> made;
    auto& p = made[size];
    if (!p)
        p = std::make_unique<Portfolio>(size);
    return *p;
}

// Showing one property: its record, its tenant's name (the last tenant) and its position.
void BM_BrowseOne(benchmark::State& state)
{
    auto& p = portfolio(static_cast<int>(state.range(0)));
    const std::string lastTenant = "T" + std::to_string(p.size - 1);
    std::int32_t n = 1;
    for (auto _ : state) {
        const rw::PropertyRecord r = rw::readProperty(p.session, n);
        benchmark::DoNotOptimize(r);
        benchmark::DoNotOptimize(rw::tenantNameFor(p.session, lastTenant));
        benchmark::DoNotOptimize(rw::positionText(n, p.session.PropertyCount));
        n = n % p.size + 1;
    }
}
BENCHMARK(BM_BrowseOne)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

// Saving the first tab and rebuilding the code list.
void BM_SaveFirstTab(benchmark::State& state)
{
    auto& p = portfolio(static_cast<int>(state.range(0)));
    rw::ScriptedPrompter prompter;
    rw::RegisterState st;
    p.session.CurrentPropertyNo = p.size / 2;
    // Opening the window builds the index.
    rw::propertyCodes(p.session);
    for (auto _ : state) {
        st.buffer = rw::readProperty(p.session, p.session.CurrentPropertyNo);
        rw::FirstTabFields f = rw::firstTabFields(st.buffer);
        f.address1 = "changed";
        rw::saveFirstTab(p.session, st, f, prompter);
        benchmark::DoNotOptimize(rw::propertyCodes(p.session));
        prompter.asked.clear();
    }
}
BENCHMARK(BM_SaveFirstTab)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

// Sorting by name, then the code list the window shows after a sort.
void BM_SortByName(benchmark::State& state)
{
    auto& p = portfolio(static_cast<int>(state.range(0)));
    rw::propertyCodes(p.session);
    for (auto _ : state) {
        rw::sortProperties(p.session, rw::SortKey::Name);
        benchmark::DoNotOptimize(rw::propertyCodes(p.session));
    }
}
BENCHMARK(BM_SortByName)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

// Reading both files into the index again, as after a change by another screen.
void BM_RebuildIndex(benchmark::State& state)
{
    auto& p = portfolio(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        rw::forgetPropertyIndex(p.session);
        rw::forgetTenantIndex(p.session);
        benchmark::DoNotOptimize(rw::propertyCodes(p.session));
        benchmark::DoNotOptimize(rw::tenantNameFor(p.session, "T1"));
    }
}
BENCHMARK(BM_RebuildIndex)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

// The yardstick: Property.dat read front to back in 1 MiB blocks.
void BM_ReadPropertyFileBaseline(benchmark::State& state)
{
    auto& p = portfolio(static_cast<int>(state.range(0)));
    const auto path = p.folder / rw::files::kProperty;
    std::vector<char> block(1 << 20);
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_RDONLY);
        std::size_t total = 0;
        for (ssize_t n; (n = ::read(fd, block.data(), block.size())) > 0;)
            total += static_cast<std::size_t>(n);
        ::close(fd);
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_ReadPropertyFileBaseline)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
