// The memory work alone of the year's income detail on the bench's portfolio, with no file
// read and no layout: 500,000 lines of 92 bytes written in file order into fresh memory, then
// gathered by property (5,000, entries in random order) into a second fresh buffer, both with
// the 2 MiB page hint the report uses. A floor for that report, to set beside the yardstick
// of rw_bench_reports.
// Usage: rw_bench_report_text_floor [repeats]

#include <sys/mman.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

void reserveHuge(std::string& text, std::size_t size)
{
    text.reserve(size);
    constexpr std::size_t kPage = std::size_t{1} << 21;
    char* const data = text.data();
    const std::size_t skip = (kPage - reinterpret_cast<std::uintptr_t>(data) % kPage) % kPage;
    if (text.capacity() >= skip + kPage)
        madvise(data + skip, (text.capacity() - skip) / kPage * kPage, MADV_HUGEPAGE);
}

double ms(Clock::duration d) { return std::chrono::duration<double>(d).count() * 1000; }

}  // namespace

int main(int argc, char* argv[])
{
    const int repeats = argc > 1 ? std::atoi(argv[1]) : 7;
    constexpr std::size_t kLines = 500000, kGroups = 5000, kLength = 92;
    std::vector<unsigned> group(kLines);
    unsigned seed = 7;
    for (unsigned& g : group) {
        seed = seed * 1103515245u + 12345u;
        g = (seed >> 8) % kGroups;
    }
    double best = 1e9, bestWrite = 0, bestGather = 0;
    for (int r = 0; r < repeats; ++r) {
        const auto t0 = Clock::now();
        std::string lines;
        reserveHuge(lines, kLines * kLength);
        char line[kLength];
        std::memset(line, ' ', kLength);
        for (std::size_t i = 0; i < kLines; ++i) {
            line[0] = static_cast<char>('0' + i % 10);
            lines.append(line, kLength);
        }
        const auto t1 = Clock::now();
        std::vector<std::size_t> start(kGroups + 1, 0);
        for (const unsigned g : group)
            ++start[g + 1];
        for (std::size_t g = 1; g <= kGroups; ++g)
            start[g] += start[g - 1];
        std::vector<unsigned> listed(kLines);
        std::vector<std::size_t> next(start.begin(), start.end() - 1);
        for (std::size_t i = 0; i < kLines; ++i)
            listed[next[group[i]]++] = static_cast<unsigned>(i);
        std::string text;
        reserveHuge(text, kLines * kLength);
        for (const unsigned k : listed)
            text.append(lines, std::size_t{k} * kLength, kLength);
        const auto t2 = Clock::now();
        if (text.size() != kLines * kLength)
            return 1;
        if (ms(t2 - t0) < best) {
            best = ms(t2 - t0);
            bestWrite = ms(t1 - t0);
            bestGather = ms(t2 - t1);
        }
    }
    std::printf(
        "46 MB detail text, memory work only: write %.1f ms, gather %.1f ms, total %.1f ms\n",
        bestWrite, bestGather, best);
    return 0;
}
