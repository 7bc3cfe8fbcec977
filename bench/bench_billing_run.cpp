// A post-only run over 5,000 properties and 500,000 ledger entries, against a yardstick:
// a plain sequential read of History.dat in 1 MiB blocks that sums each entry's charged +
// tax - received into a total per property code, written here on its own (not the
// project's reader). The run should stay within 4 times the yardstick. Also the peak
// memory of the process and the cost of one invoice printed to PDF.
// Usage: rw_bench_billing_run [properties] [entries] [invoices] [copy-to]
// copy-to: a folder that receives a copy of the generated portfolio before the run.

#include "bench/portfolio.h"
#include "billing/billing_run.h"
#include "ledger/ledger.h"
#include "platform/qt_print_document.h"
#include "store/data_files.h"
#include "store/record_file.h"
#include "store/records.h"
#include "store/settings.h"
#include "store/text.h"

#include <QGuiApplication>

#include <sys/resource.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

long peakKiB()
{
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_maxrss;
}

float singleAt(const char* p)
{
    static_assert(sizeof(float) == 4);
    float f;  // little-endian on disk, as on the machines this runs on
    std::memcpy(&f, p, 4);
    return f;
}

// The yardstick: fread in 1 MiB blocks, per entry the code (up to a NUL, trailing spaces
// off) and the three Singles, summed per code. Returns the sum of all totals.
double plainPass(const std::filesystem::path& file, std::size_t* codes)
{
    constexpr std::size_t recLen = 170;
    constexpr std::size_t block = 1 << 20;
    std::vector<char> buf(block + recLen);
    std::unordered_map<std::string, double> totals;
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f)
        return 0;
    std::size_t have = 0;
    for (;;) {
        const std::size_t got = std::fread(buf.data() + have, 1, block, f);
        have += got;
        std::size_t at = 0;
        for (; at + recLen <= have; at += recLen) {
            const char* r = buf.data() + at;
            std::size_t len = 0;
            while (len < 10 && r[len] != '\0')
                ++len;
            std::size_t begin = 0;
            while (begin < len && r[begin] == ' ')
                ++begin;
            while (len > begin && r[len - 1] == ' ')
                --len;
            totals[std::string(r + begin, len - begin)] += static_cast<double>(singleAt(r + 60)) +
                                                           static_cast<double>(singleAt(r + 68)) -
                                                           static_cast<double>(singleAt(r + 72));
        }
        std::memmove(buf.data(), buf.data() + at, have - at);
        have -= at;
        if (got == 0)
            break;
    }
    std::fclose(f);
    double sum = 0;
    for (const auto& [code, total] : totals)
        sum += total;
    *codes = totals.size();
    return sum;
}

}  // namespace

int main(int argc, char* argv[])
{
    const int propertyCount = argc > 1 ? std::atoi(argv[1]) : 5000;
    const int entryCount = argc > 2 ? std::atoi(argv[2]) : 500000;
    const int invoiceCount = argc > 3 ? std::atoi(argv[3]) : 200;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const auto folder = std::filesystem::temp_directory_path() / "rw-bench-billing-run";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    rw::bench::makePortfolio(folder, propertyCount, entryCount);
    if (argc > 4) {
        std::filesystem::create_directories(argv[4]);
        for (const auto& f : std::filesystem::directory_iterator(folder)) {
            if (f.is_regular_file())
                std::filesystem::copy_file(f.path(),
                                           std::filesystem::path(argv[4]) / f.path().filename(),
                                           std::filesystem::copy_options::overwrite_existing);
        }
    }

    const long peakBefore = peakKiB();
    auto start = Clock::now();
    std::size_t codes = 0;
    const double checksum = plainPass(folder / rw::files::kHistory, &codes);
    const double pass = seconds(start);

    rw::Session session;
    session.folder = folder;
    session.DateFormat = rw::DateOrder::DayFirst;
    rw::BatchRun run;
    run.mode = rw::BillingMode::PostOnly;
    run.billDate = "16/12/2026";
    run.today = {2026, 12, 16};
    int messages = 0;
    start = Clock::now();
    const auto result =
        rw::runBatch(session, run, nullptr, [&](const std::string&) { ++messages; });
    const double post = seconds(start);
    const long peakAfter = peakKiB();

    std::printf("properties %d, ledger entries %d (%.1f MB)\n", propertyCount, entryCount,
                entryCount * 170.0 / 1e6);
    std::printf("yardstick, plain 1 MiB reads summing %zu codes (checksum %.2f): %.3f s\n", codes,
                checksum, pass);
    std::printf("post-only run (%d bills posted, %d entries appended): %.3f s\n", result.posted,
                result.entriesAppended, post);
    std::printf("ratio run / yardstick: %.2f (target 4)\n", post / pass);
    std::printf("peak memory: %.1f MB before the yardstick and the run, %.1f MB after the run\n",
                static_cast<double>(peakBefore) / 1024.0, static_cast<double>(peakAfter) / 1024.0);

    // The cost of one invoice printed into a PDF.
    rw::PrinterChoice choice;
    choice.pdfFile = (folder / "bench.pdf").string();
    rw::QtPrintDocument pdf(choice);
    rw::BatchRun printing;
    printing.mode = rw::BillingMode::PrintAll;
    printing.post = false;
    printing.billDate = run.billDate;
    printing.today = run.today;
    // Print a slice of the portfolio: a copy of the folder with only the first properties.
    const auto small = folder / "print";
    std::filesystem::create_directories(small);
    for (const char* name : {"landlord.dat", "Tenant.dat"})
        std::filesystem::copy_file(folder / name, small / name);
    auto properties = rw::TypedFile<rw::PropertyRecord>(folder, rw::files::kProperty).readAll();
    properties.resize(static_cast<std::size_t>(std::min<int>(invoiceCount, propertyCount)));
    rw::TypedFile<rw::PropertyRecord>(small, rw::files::kProperty).rewriteAll(properties);
    rw::Session printSession = session;
    printSession.folder = small;
    start = Clock::now();
    const auto printed = rw::runBatch(printSession, printing, &pdf, [](const std::string&) {});
    pdf.finish();
    const double print = seconds(start);
    std::printf("print-all to PDF: %d invoices in %.3f s, %.2f ms per invoice\n", printed.printed,
                print, 1000.0 * print / std::max(printed.printed, 1));

    std::filesystem::remove_all(folder);
    return post <= 4 * pass ? 0 : 1;
}
