// The ledger's long passes on a generated portfolio of 100,000 entries: the list for "All",
// for one property and for a period; the sort by date; the archive of the first half.
// Targets: a list under 0.5 s, the sort and the archive each under 2 s. The yardstick is a
// plain sequential read of History.dat in 1 MiB blocks, apart from the program's reader.
// Usage: rw_bench_ledger [entries] [repeats]

#include "bench/portfolio.h"
#include "ledger/ledger_book.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Best of `repeats` runs of `run`, each after `prepare` (not timed), in seconds.
double bestOf(int repeats, const std::function<void()>& prepare, const std::function<void()>& run)
{
    double best = 1e9;
    for (int i = 0; i < repeats; ++i) {
        if (prepare)
            prepare();
        const auto start = Clock::now();
        run();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

// The yardstick: every byte of the file read in order, 1 MiB at a time, each record's first
// byte looked at. Returns the bytes read.
std::size_t plainRead(const fs::path& file, unsigned long& sum)
{
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f)
        return 0;
    std::vector<unsigned char> block(1 << 20);
    std::size_t total = 0;
    std::size_t n = 0;
    while ((n = std::fread(block.data(), 1, block.size(), f)) > 0) {
        for (std::size_t i = 0; i < n; i += 170)
            sum += block[i];
        total += n;
    }
    std::fclose(f);
    return total;
}

bool report(const char* what, double seconds, double target)
{
    const bool ok = seconds <= target;
    std::printf("%-40s %8.1f ms  (target %.0f ms)%s\n", what, 1000 * seconds, 1000 * target,
                ok ? "" : "  OVER");
    return ok;
}

}  // namespace

int main(int argc, char* argv[])
{
    const int entryCount = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int repeats = argc > 2 ? std::atoi(argv[2]) : 5;
    const auto root = fs::temp_directory_path() / "rw-bench-ledger";
    fs::remove_all(root);
    const auto folder = root / "data";
    fs::create_directories(folder);
    rw::bench::makePortfolio(folder, 1000, entryCount);
    const auto history = folder / "History.dat";
    const auto original = root / "History.original";
    fs::copy_file(history, original);
    const auto restore = [&] {
        fs::copy_file(original, history, fs::copy_options::overwrite_existing);
    };

    unsigned long sum = 0;
    std::size_t bytes = 0;
    const double yardstick = bestOf(repeats, {}, [&] { bytes = plainRead(history, sum); });

    const rw::DateOrder order = rw::DateOrder::DayFirst;  // the portfolio's dates
    std::size_t lines = 0;
    const auto list = [&](const rw::LedgerFilter& filter) {
        return bestOf(repeats, {}, [&] {
            lines = rw::listLedgerFile(history, filter, order, rw::LedgerLineStyle::Ledger)
                        .lines.size();
        });
    };
    const double all = list(rw::LedgerFilter{});
    const std::size_t allLines = lines;
    rw::LedgerFilter one;
    one.property = "P1";
    const double property = list(one);
    const std::size_t propertyLines = lines;
    rw::LedgerFilter period;
    period.from = rw::Date{2026, 3, 1};
    period.to = rw::Date{2026, 5, 31};
    const double inPeriod = list(period);
    const std::size_t periodLines = lines;

    const double sort = bestOf(repeats, restore, [&] {
        rw::sortLedger(folder, rw::LedgerSortKey::Date, order, "d/MM/yyyy");
    });
    const double archive = bestOf(
        repeats,
        [&] {
            restore();
            fs::remove(folder / "history.old");
        },
        [&] { rw::archiveLedger(folder, entryCount / 2); });
    fs::remove_all(root);

    std::printf("%d ledger entries, best of %d\n", entryCount, repeats);
    std::printf("%-40s %8.1f ms  (%zu bytes, check %lu)\n", "yardstick: plain read in 1 MiB blocks",
                1000 * yardstick, bytes, sum);
    bool ok = true;
    ok &= report(("list All (" + std::to_string(allLines - 1) + " lines)").c_str(), all, 0.5);
    ok &= report(("list one property (" + std::to_string(propertyLines - 1) + " lines)").c_str(),
                 property, 0.5);
    ok &= report(("list a period (" + std::to_string(periodLines - 1) + " lines)").c_str(),
                 inPeriod, 0.5);
    ok &= report("sort by date", sort, 2.0);
    ok &= report("archive the first half", archive, 2.0);
    return ok ? 0 : 1;
}
