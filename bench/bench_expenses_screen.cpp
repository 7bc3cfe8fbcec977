// The expense screen over a large register (by default 10,000 expenses over 500 properties, in
// no date order), offscreen: opening it, changing the property filter (to one property and
// back to "All") and saving one expense, which writes the whole register in date order. Each
// should take under 0.3 s. Beside them, the yardstick: a plain sequential read of
// expenses.dat in 1 MiB blocks.
// Usage: rw_bench_expenses_screen [expenses] [properties] [repeats]

#include "bench/portfolio.h"
#include "expenses/expense_register.h"
#include "expenses/expenses_frm.h"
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
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double seconds(const std::function<void()>& work)
{
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The yardstick: every byte of the file, read in 1 MiB blocks, nothing decoded.
double plainRead(const std::filesystem::path& file)
{
    return seconds([&] {
        std::ifstream in(file, std::ios::binary);
        std::vector<char> block(1 << 20);
        std::size_t total = 0;
        // The last partial block makes read fail, but gcount is still above zero so its bytes are
        // counted; the next read returns nothing and ends the loop.
        while (in.read(block.data(), static_cast<std::streamsize>(block.size())) || in.gcount() > 0)
            total += static_cast<std::size_t>(in.gcount());
        // Uses the total, so the read is observed and an empty register is reported rather than
        // timed as zero.
        if (total == 0)
            std::printf("the expense file is empty\n");
    });
}

// Expenses of random days in 2020-2026, in the data's date order, shuffled.
void writeRegister(const std::filesystem::path& folder, rw::DateOrder order, int count,
                   int properties, unsigned seed)
{
    // Seeded with the repeat number plus one, so each repeat writes a different register that is
    // the same on every run.
    std::mt19937 random(seed);
    std::string bytes;
    for (int i = 0; i < count; ++i) {
        rw::ExpenseRecord e;
        // Property codes run from P0 to P(properties - 1).
        e.PropertyCode = "P" + std::to_string(static_cast<int>(random() % properties));
        // Years 2020 to 2026 and days 1 to 28, a day every month has.
        const rw::Date d{2020 + static_cast<int>(random() % 7), 1 + static_cast<int>(random() % 12),
                         1 + static_cast<int>(random() % 28)};
        e.ExpenseDate = rw::formatDateFixed(d, order);
        e.ExpenseCode = i % 3 == 0 ? "Repairs" : "Rates";
        // Costs from 0.00 to 999.99 in steps of one cent.
        e.Cost = static_cast<float>(random() % 100000) / 100.0f;
        e.PayTo = "Payee " + std::to_string(i % 50);
        bytes += e.encode();
    }
    // Writes the whole register in one go, replacing the last repeat's file.
    std::ofstream(folder / rw::files::kExpenses, std::ios::binary | std::ios::trunc) << bytes;
}

void choose(QComboBox& combo, const QString& item)
{
    // findText gives -1 when the item is absent.
    const int index = combo.findText(item);
    combo.setCurrentIndex(index);
    // setCurrentIndex does not send activated, so it is sent by hand as a user's pick would.
    emit combo.activated(index);
}

}  // namespace

int main(int argc, char* argv[])
{
    const int expenses = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int properties = argc > 2 ? std::atoi(argv[2]) : 500;
    const int repeats = argc > 3 ? std::atoi(argv[3]) : 3;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    const auto folder = std::filesystem::temp_directory_path() / "rw-bench-expenses-screen";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // A portfolio of properties with no ledger entries.
    rw::bench::makePortfolio(folder, properties, 0);

    rw::Session session;
    session.folder = folder;
    // The date order comes from the portfolio's settings, so the dates written by writeRegister
    // match what the screen expects.
    session.DateFormat = rw::settingsDateOrder(rw::loadSettings(folder).DateFormat);
    session.PropertyCount = properties;
    rw::ScriptedPrompter prompter;
    rw::FixedClock clock({2026, 12, 16});
    rw::ScreenContext context(session, prompter, clock);

    // Every timing starts huge so the first std::min takes the first measurement and the result is
    // the best of all repeats.
    double yardstick = 1e9;
    double open = 1e9;
    double oneProperty = 1e9;
    double backToAll = 1e9;
    double save = 1e9;
    for (int r = 0; r < repeats; ++r) {
        // The unsorted register is rewritten before each repeat, so each save sorts it again.
        writeRegister(folder, session.DateFormat, expenses, properties,
                      static_cast<unsigned>(r + 1));
        yardstick = std::min(yardstick, plainRead(folder / rw::files::kExpenses));
        std::unique_ptr<rw::ExpensesFrm> screen;
        // Opening counts construction, showing and handling the queued events.
        open = std::min(open, seconds([&] {
                            screen = std::make_unique<rw::ExpensesFrm>(context);
                            screen->show();
                            QApplication::processEvents();
                        }));
        auto* combo = screen->findChild<QComboBox*>("cboProperty");
        oneProperty = std::min(oneProperty, seconds([&] {
                                   // "P7" is a listed property only when there are at least eight
                                   // properties.
                                   choose(*combo, "P7");
                                   QApplication::processEvents();
                               }));
        backToAll = std::min(backToAll, seconds([&] {
                                 choose(*combo, "All");
                                 QApplication::processEvents();
                             }));
        // An expense in the middle, its cost changed and saved: the register written in date
        // order, then listed again.
        auto* list = screen->findChild<QListView*>("lstExpenses");
        // Row expenses / 2 relies on the list showing every expense again after the filter went
        // back to "All".
        list->selectionModel()->setCurrentIndex(list->model()->index(expenses / 2, 0),
                                                QItemSelectionModel::ClearAndSelect);
        // Each repeat types a different value, r + 1, so there is always a change to save.
        screen->findChild<QLineEdit*>("txtPermCharges")->setText(QString::number(r + 1));
        save = std::min(save, seconds([&] {
                            screen->findChild<QPushButton*>("cmdSave")->click();
                            QApplication::processEvents();
                        }));
        // The saved register is read back and its date keys checked for order.
        const auto all = rw::readExpenses(folder);
        const auto keys = rw::expenseDateKeys(all, session.DateFormat);
        if (!std::is_sorted(keys.begin(), keys.end()))
            std::printf("the register is not in date order after the save\n");
        if (screen->listedRecords().size() != static_cast<std::size_t>(expenses))
            std::printf("the screen lists %zu expenses, not %d\n", screen->listedRecords().size(),
                        expenses);
        // The scripted prompter records what the screen asked, and the first message is printed.
        if (!prompter.asked.empty())
            std::printf("the screen said: %s\n", prompter.asked.front().text.c_str());
    }
    std::filesystem::remove_all(folder);

    std::printf("expense screen over %d expenses (%d properties), best of %d:\n", expenses,
                properties, repeats);
    std::printf("  plain read of expenses.dat (1 MiB blocks)  %7.1f ms\n", 1000 * yardstick);
    std::printf("  opening the screen                         %7.1f ms\n", 1000 * open);
    std::printf("  filter to one property                     %7.1f ms\n", 1000 * oneProperty);
    std::printf("  filter back to \"All\"                       %7.1f ms\n", 1000 * backToAll);
    std::printf("  save of one expense with the sort          %7.1f ms\n", 1000 * save);
    // Only the four screen timings decide pass or fail; the yardstick is printed for comparison.
    const double worst = std::max({open, oneProperty, backToAll, save});
    std::printf("slowest %.1f ms (target under 300 ms)\n", 1000 * worst);
    // Exits with 0 when the slowest step is under 0.3 s, otherwise 1.
    return worst < 0.3 ? 0 : 1;
}
