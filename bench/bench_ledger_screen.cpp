// The ledger screen over a large ledger (by default 100,000 entries over 500 properties),
// offscreen: opening it, changing the property filter (to one property and back to "All")
// and the refill after saving an entry. Each should take under 0.5 s. Beside them, the
// yardstick: a plain sequential read of History.dat in 1 MiB blocks.
// Usage: rw_bench_ledger_screen [entries] [properties] [repeats]

#include "bench/portfolio.h"
#include "ledger/history_frm.h"
#include "platform/fixed_clock.h"
#include "platform/scripted_prompter.h"
#include "store/data_files.h"
#include "store/session.h"
#include "store/settings.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Wall-clock time of one call of `work` on the steady clock, which a change of the system time
// cannot bend; the callers keep the minimum over their repeats.
double seconds(const std::function<void()>& work)
{
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The yardstick: every byte of the file, read in 1 MiB blocks, nothing decoded.
double plainRead(const std::filesystem::path& file)
{
    // Opening the stream and allocating the 1 MiB block fall inside the timed span, so the
    // yardstick carries that setup too.
    return seconds([&] {
        std::ifstream in(file, std::ios::binary);
        std::vector<char> block(1 << 20);
        std::size_t total = 0;
        // A read of the last, short block fails but leaves its byte count in gcount, so the loop
        // also goes on while gcount is positive; a 2.5 MiB file gives 1 MiB, 1 MiB, then a failed
        // read with 0.5 MiB, then one with 0 that ends it.
        while (in.read(block.data(), static_cast<std::streamsize>(block.size())) || in.gcount() > 0)
            total += static_cast<std::size_t>(in.gcount());
        // The total is only used to report an empty file.
        if (total == 0)
            std::printf("the ledger file is empty\n");
    });
}

// setCurrentIndex does not emit activated, which Qt raises only for a user's choice, so the signal
// is emitted by hand to run the screen's handler as a click would; a missing item gives findText
// -1, which clears the selection and emits activated(-1).
void choose(QComboBox& combo, const QString& item)
{
    const int index = combo.findText(item);
    combo.setCurrentIndex(index);
    emit combo.activated(index);
}

}  // namespace

int main(int argc, char* argv[])
{
    const int entries = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int properties = argc > 2 ? std::atoi(argv[2]) : 500;
    const int repeats = argc > 3 ? std::atoi(argv[3]) : 3;
    // Set before QApplication is built, since the platform plugin is chosen in its constructor;
    // offscreen lets the bench run with no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    const auto folder = std::filesystem::temp_directory_path() / "rw-bench-ledger-screen";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    rw::bench::makePortfolio(folder, properties, entries);

    rw::Session session;
    session.folder = folder;
    // The date order is read from the settings that makePortfolio created in the folder.
    session.DateFormat = rw::settingsDateOrder(rw::loadSettings(folder).DateFormat);
    rw::ScriptedPrompter prompter;
    // A fixed date keeps anything the screen derives from today the same on every repeat.
    rw::FixedClock clock({2026, 12, 16});
    // Questions a large ledger brings (the size warnings) are answered Ok.
    for (int i = 0; i < 100; ++i)
        prompter.script(rw::Answer::Ok);
    rw::ScreenContext context(session, prompter, clock);

    // Each time starts at 1e9 s, so the first repeat's time replaces it through std::min.
    double yardstick = 1e9;
    double open = 1e9;
    double oneProperty = 1e9;
    double backToAll = 1e9;
    double save = 1e9;
    for (int r = 0; r < repeats; ++r) {
        yardstick = std::min(yardstick, plainRead(folder / rw::files::kHistory));
        // Declared inside the loop, so each repeat builds and times a new screen, and the one
        // before is destroyed at the end of its iteration.
        std::unique_ptr<rw::HistoryFrm> screen;
        open = std::min(open, seconds([&] {
                            screen = std::make_unique<rw::HistoryFrm>(context);
                            screen->openLedger();
                            screen->show();
                            // Events queued by show and openLedger run here, inside the timed
                            // span.
                            QApplication::processEvents();
                        }));
        // The widgets are found by object name, so the bench depends on the screen keeping these
        // names.
        auto* combo = screen->findChild<QComboBox*>("cboProperty");
        oneProperty = std::min(oneProperty, seconds([&] {
                                   choose(*combo, "P7");
                                   QApplication::processEvents();
                               }));
        backToAll = std::min(backToAll, seconds([&] {
                                 choose(*combo, "All");
                                 QApplication::processEvents();
                             }));
        // An entry in the middle, its receipt changed and saved: written, then refilled.
        auto* list = screen->findChild<QListView*>("lstHistory");
        // The check after the save reads entry entries/2 + 1, so row n of the list is taken to
        // hold entry n + 1; with 100,000 entries that is row 50,000 and entry 50,001.
        list->selectionModel()->setCurrentIndex(list->model()->index(entries / 2, 0),
                                                QItemSelectionModel::ClearAndSelect);
        // The receipt is r + 1, different on each repeat, so every save writes a changed value and
        // the check can tell this repeat's save from the one before.
        screen->findChild<QLineEdit*>("txtReceipts")->setText(QString::number(r + 1));
        save = std::min(save, seconds([&] {
                            screen->findChild<QPushButton*>("cmdSave")->click();
                            QApplication::processEvents();
                        }));
        if (rw::readLedgerEntry(folder, entries / 2 + 1).Received != static_cast<float>(r + 1))
            std::printf("the entry was not saved\n");
        // After the filter went to one property, back to All and through a save, the listing must
        // still count every generated entry.
        if (screen->listing().entryCount != entries)
            std::printf("the screen lists %d entries, not %d\n", screen->listing().entryCount,
                        entries);
    }
    std::filesystem::remove_all(folder);

    std::printf("ledger screen over %d entries (%d properties), best of %d:\n", entries, properties,
                repeats);
    std::printf("  plain read of History.dat (1 MiB blocks)  %7.1f ms\n", 1000 * yardstick);
    std::printf("  opening the screen                         %7.1f ms\n", 1000 * open);
    std::printf("  filter to one property                     %7.1f ms\n", 1000 * oneProperty);
    std::printf("  filter back to \"All\"                       %7.1f ms\n", 1000 * backToAll);
    std::printf("  save of one entry and the refill           %7.1f ms\n", 1000 * save);
    // The target applies to the slowest of the four screen steps; the yardstick is printed for
    // comparison and does not enter the exit code.
    const double worst = std::max({open, oneProperty, backToAll, save});
    std::printf("slowest %.1f ms (target under 500 ms)\n", 1000 * worst);
    return worst < 0.5 ? 0 : 1;
}
