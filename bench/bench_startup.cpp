// The program's start, from the data folder to a main window shown and painted, on a
// folder with no records and on a large portfolio (5,000 properties, 500,000 ledger
// entries). The large start should take at most 1.3 times the empty one. The steps are
// main()'s, in its order, with the questions answered as a user would (none is expected).
// Usage: rw_bench_startup [properties] [entries] [repeats]

#include "app/startup.h"
#include "bench/portfolio.h"
#include "platform/fixed_clock.h"
#include "platform/scripted_prompter.h"
#include "properties/property_edit_frm.h"
#include "store/folder_lock.h"
#include "store/session.h"
#include "store/settings.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>

namespace {

using Clock = std::chrono::steady_clock;

// Seconds from the folder lock to the first paint of the main window.
double startOnce(const std::filesystem::path& folder)
{
    const auto start = Clock::now();
    auto lock = rw::FolderLock::acquire(folder);
    if (!lock || rw::damagedSettingsMessage(folder) || rw::isFirstRun(folder))
        return -1;
    rw::ScriptedPrompter prompter;
    rw::FixedClock clock({2026, 12, 16});
    rw::Session session;
    session.folder = folder;
    rw::StartUpHooks hooks;
    hooks.showClosingWindow = [] {};
    hooks.askPassword = [] { return true; };
    hooks.showConfiguration = [] {};
    rw::writeDataFolder(folder);
    if (rw::startUp(session, prompter, clock, hooks) != rw::StartResult::Ready)
        return -1;
    rw::PropertyEditFrm window(session, prompter, clock);
    window.show();
    window.repaint();
    QApplication::processEvents();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double bestOf(const std::filesystem::path& folder, int repeats)
{
    double best = 1e9;
    for (int i = 0; i < repeats; ++i) {
        const double t = startOnce(folder);
        if (t < 0)
            return -1;
        best = std::min(best, t);
    }
    return best;
}

}  // namespace

int main(int argc, char* argv[])
{
    const int propertyCount = argc > 1 ? std::atoi(argv[1]) : 5000;
    const int entryCount = argc > 2 ? std::atoi(argv[2]) : 500000;
    const int repeats = argc > 3 ? std::atoi(argv[3]) : 5;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    const auto root = std::filesystem::temp_directory_path() / "rw-bench-startup";
    std::filesystem::remove_all(root);
    const auto empty = root / "empty";
    const auto large = root / "large";
    std::filesystem::create_directories(empty);
    std::filesystem::create_directories(large);
    rw::createSettings(empty);
    rw::bench::makePortfolio(large, propertyCount, entryCount);

    // One side alone, for a profiler: RW_BENCH_ONLY=empty or large.
    const QByteArray only = qgetenv("RW_BENCH_ONLY");
    if (!only.isEmpty()) {
        const auto& folder = only == "empty" ? empty : large;
        startOnce(folder);
        const double t = bestOf(folder, repeats);
        std::filesystem::remove_all(root);
        std::printf("start of the %s folder alone: %.1f ms\n", only.constData(), 1000 * t);
        return t < 0 ? 1 : 0;
    }

    // A first start on each warms the caches and makes the files the start creates.
    startOnce(empty);
    startOnce(large);
    const double e = bestOf(empty, repeats);
    const double l = bestOf(large, repeats);
    std::filesystem::remove_all(root);
    if (e < 0 || l < 0) {
        std::printf("the start did not reach the main window\n");
        return 1;
    }
    std::printf("start to a painted main window, best of %d: empty folder %.1f ms, "
                "%d properties and %d ledger entries %.1f ms\n",
                repeats, 1000 * e, propertyCount, entryCount, 1000 * l);
    std::printf("ratio large / empty: %.2f (target 1.3)\n", l / e);
    return l <= 1.3 * e ? 0 : 1;
}
