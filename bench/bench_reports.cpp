// The reports on a generated portfolio of 5,000 properties, 500,000 ledger entries and 20,000
// expenses: income by property and by tenant, expenses by description and by property, and
// the status report. Target: each within 4 times a plain sequential read of the files it
// reads (1 MiB blocks, apart from the program's readers).
// Usage: rw_bench_reports [properties] [entries] [expenses] [repeats] [folder to keep]

#include "bench/portfolio.h"
#include "reports/status_report.h"
#include "reports/transactions_report.h"
#include "store/settings.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The best of the repeats, in wall-clock seconds and in the process's CPU seconds (the
// latter steadier on a shared machine).
struct Time {
    // Both start at 1e9 s, so the first run's times replace them through std::min.
    double wall = 1e9;
    double cpu = 1e9;
};

// CPU time of all the process's threads, in seconds: 3 s and 250,000,000 ns give 3.25.
double cpuNow()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// The lowest wall and CPU times are kept apart, so the two may come from different runs.
Time bestOf(int repeats, const std::function<void()>& run)
{
    Time best;
    for (int i = 0; i < repeats; ++i) {
        // The wall span starts before the CPU reading and ends after it, so it encloses the CPU
        // span.
        const auto start = Clock::now();
        const double cpu = cpuNow();
        run();
        best.cpu = std::min(best.cpu, cpuNow() - cpu);
        best.wall =
            std::min(best.wall, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

// The yardstick: every byte of the files read in order, 1 MiB at a time, one byte of each
// record looked at.
std::size_t plainRead(const std::vector<fs::path>& files, std::size_t recordLength,
                      unsigned long& sum)
{
    std::size_t total = 0;
    std::vector<unsigned char> block(1 << 20);
    for (const fs::path& file : files) {
        std::FILE* f = std::fopen(file.c_str(), "rb");
        // A missing file is skipped and adds nothing to the total.
        if (!f)
            continue;
        std::size_t n = 0;
        while ((n = std::fread(block.data(), 1, block.size(), f)) > 0) {
            // One byte per step of recordLength is added to the sum, which is printed as a
            // checksum so the reads feed an output.
            for (std::size_t i = 0; i < n; i += recordLength)
                sum += block[i];
            total += n;
        }
        std::fclose(f);
    }
    return total;
}

// Writes count expense records from a linear congruential generator seeded with 7, so equal counts
// give the same file each run; codes are P0 to P(properties - 1) as makePortfolio names them, days
// 1 to 28 and months 1 to 12 of 2026 come from different bits of the seed, and costs run from 0 to
// 499.99.
void writeExpenses(const fs::path& folder, int properties, int count)
{
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(count) * rw::ExpenseRecord::kLength);
    const char* codes[] = {"Plumbing", "Roof",       "Garden",  "Insurance",
                           "Rates",    "Electrical", "Painting"};
    unsigned seed = 7;
    for (int i = 0; i < count; ++i) {
        seed = seed * 1103515245u + 12345u;
        rw::ExpenseRecord e;
        e.PropertyCode = "P" + std::to_string(seed % static_cast<unsigned>(properties));
        e.ExpenseDate =
            std::to_string(1 + seed % 28) + "/" + std::to_string(1 + (seed >> 8) % 12) + "/2026";
        e.ExpenseCode = codes[(seed >> 4) % 7];
        e.Cost = static_cast<float>((seed >> 12) % 50000) / 100.0f;
        e.PayTo = "Trades Ltd";
        bytes += e.encode();
    }
    // All records are encoded before the file is written in one call; "wb" replaces any earlier
    // file.
    std::FILE* f = std::fopen((folder / "expenses.dat").c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

}  // namespace

int main(int argc, char* argv[])
{
    const int propertyCount = argc > 1 ? std::atoi(argv[1]) : 5000;
    const int entryCount = argc > 2 ? std::atoi(argv[2]) : 500000;
    const int expenseCount = argc > 3 ? std::atoi(argv[3]) : 20000;
    const int repeats = argc > 4 ? std::atoi(argv[4]) : 3;
    // Any fifth argument keeps the portfolio in that folder, which is still emptied at the start
    // but not removed at the end.
    const bool keep = argc > 5;
    const auto folder = keep ? fs::path(argv[5]) : fs::temp_directory_path() / "rw-bench-reports";
    fs::remove_all(folder);
    fs::create_directories(folder);
    rw::bench::makePortfolio(folder, propertyCount, entryCount);
    // Changed after makePortfolio, which creates the settings, so the change is kept.
    rw::updateSettings(folder, [](rw::LandlordRecord& r) { r.DateFormat = "aus"; });
    writeExpenses(folder, propertyCount, expenseCount);

    const fs::path ledger = folder / "History.dat";
    const fs::path properties = folder / "Property.dat";
    const fs::path tenants = folder / "Tenant.dat";
    const fs::path expenses = folder / "expenses.dat";
    unsigned long sum = 0;
    // Each report's yardstick reads the files that report reads.
    const auto yard = [&](const std::vector<fs::path>& files, std::size_t length) {
        return bestOf(repeats, [&] { plainRead(files, length, sum); });
    };
    const Time byPropertyYard = yard({ledger, properties}, 170);
    const Time byTenantYard = yard({ledger, tenants}, 170);
    const Time expenseYard = yard({expenses, properties}, 154);
    const Time statusYard = yard({ledger, properties, tenants}, 170);

    rw::ReportChoices c;
    c.start = {2026, 1, 1};
    c.end = {2026, 12, 31};
    c.charges = c.receipts = true;
    std::size_t size = 0;
    // Reading the sources is inside the timed lambda, so each time covers reading the files as
    // well as building the text; size only gathers the output so the work is used.
    const auto run = [&](rw::ReportChoices choices) {
        return bestOf(repeats, [&] {
            const rw::ReportSources sources = rw::readReportSources(folder, choices);
            size += rw::buildTransactionsReport(choices, sources, ledger).text.size();
        });
    };
    bool ok = true;
    // Only the wall ratio decides the exit code: 120 ms against a 40 ms yardstick is 3.00 and
    // passes, 170 ms is 4.25 and fails; the CPU ratio is printed beside it.
    const auto show = [&](const char* what, Time t, Time yardstick) {
        const double ratio = t.wall / yardstick.wall;
        ok = ok && ratio <= 4;
        std::printf(
            "%-36s %8.1f ms  yardstick %6.1f ms  ratio %5.2f (target 4)%s  cpu ratio %5.2f\n", what,
            1000 * t.wall, 1000 * yardstick.wall, ratio, ratio <= 4 ? "" : "  OVER",
            t.cpu / yardstick.cpu);
    };
    std::printf("%d properties, %d ledger entries, %d expenses\n", propertyCount, entryCount,
                expenseCount);
    // The first report takes the ReportChoices defaults for type, by and totalsOnly; each later
    // one changes only some fields of c and keeps the rest, so the type set to Expenses stays for
    // the fourth.
    show("income by property, in detail", run(c), byPropertyYard);
    c.by = rw::ReportBy::Tenant;
    c.totalsOnly = true;
    show("income by tenant, totals only", run(c), byTenantYard);
    c.type = rw::ReportType::Expenses;
    c.by = rw::ReportBy::Description;
    c.totalsOnly = false;
    show("expenses by description, in detail", run(c), expenseYard);
    c.by = rw::ReportBy::Property;
    c.totalsOnly = true;
    show("expenses by property, totals only", run(c), expenseYard);
    // The status report is built through its own calls rather than run, and is compared with the
    // yardstick over all three files it reads.
    const Time status = bestOf(
        repeats, [&] { size += rw::statusListing(rw::statusRows(folder), false).lines.size(); });
    show("status report", status, statusYard);
    std::printf("(checksum %lu %zu)\n", sum, size);
    if (!keep)
        fs::remove_all(folder);
    return ok ? 0 : 1;
}
