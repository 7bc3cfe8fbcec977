// Kills rentwick-batch runs that change the data (post-only, print-and-post, receipts
// import, archive) with SIGKILL at random points, and fails each of their writes in turn
// (a full disk, an I/O error). After each, the next start must undo what was interrupted,
// and the folder must then equal, byte for byte, its state before the operation or after.
//
// Compared: every regular file of the data folder except the lock file. The printed PDF of
// the print run goes to a folder of its own and is not compared.
//
// RW_KILL_SOAK=N runs N kills in all (a long soak) instead of the default; RW_KILL_SEED=S
// replays a run (the seed is printed).

#include "store/atomic_file.h"
#include "store/data_files.h"
#include "store/folder_lock.h"
#include "store/record_file.h"
#include "store/records.h"
#include "store/settings.h"
#include "store/upgrade.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using Snapshot = std::map<std::string, std::string>;

namespace {

constexpr int kDefaultKills = 240;  // across the four kinds
constexpr int kProperties = 12;

struct Kind {
    std::string name;
    std::vector<std::string> args;
};

Snapshot snapshot(const fs::path& folder)
{
    Snapshot out;
    for (const auto& e : fs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (e.is_regular_file() && name != rw::kLockFileName)
            out[name] = rw::readWholeFile(e.path());
    }
    return out;
}

void restore(const fs::path& folder, const Snapshot& s)
{
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const auto& [name, bytes] : s)
        rw::replaceFileAtomically(folder / name, bytes);
}

// The folder of the runs: let properties with rent and a one-time charge, tenants, a ledger.
Snapshot generate(const fs::path& folder)
{
    fs::create_directories(folder);
    rw::createSettings(folder);
    // Data of this release: the runs open it without upgrading it first.
    rw::updateSettings(folder,
                       [](rw::LandlordRecord& r) { r.DataVersion = rw::kCurrentDataVersion; });
    rw::TypedFile<rw::PropertyRecord> properties(folder, rw::files::kProperty);
    rw::TypedFile<rw::TenantRecord> tenants(folder, rw::files::kTenant);
    std::vector<rw::PropertyRecord> ps;
    std::vector<rw::TenantRecord> ts;
    std::vector<rw::HistoryRecord> hs;
    for (int i = 1; i <= kProperties; ++i) {
        const std::string code = "P" + std::to_string(i);
        const std::string tenant = "T" + std::to_string(i);
        rw::PropertyRecord p = rw::PropertyRecord::blank();
        p.PropertyCode = code;
        p.PropertyName = "Property " + code;
        p.TenantCode = tenant;
        p.ChargeDesc[1] = "Rent";
        p.ChargeAmount[1] = 400.0f + static_cast<float>(i);
        p.ChargeTaxPct[1] = 10.0f;
        if (i % 3 == 0) {
            p.ChargeDesc[4] = "Repairs";
            p.ChargeAmount[4] = 80.0f;
        }
        ps.push_back(p);
        rw::TenantRecord t;
        t.TenantCode = tenant;
        t.TenantName = "Tenant " + tenant;
        ts.push_back(t);
        for (int m = 0; m < 3; ++m) {
            rw::HistoryRecord e;
            e.PropertyCode = code;
            e.TenantCode = tenant;
            e.EntryDate = "01/0" + std::to_string(m + 1) + "/2026";
            e.Description = m == 2 ? "Receipt" : "Rent";
            e.Charged = m == 2 ? 0.0f : 400.0f;
            e.Received = m == 2 ? 700.0f : 0.0f;
            hs.push_back(e);
        }
    }
    properties.rewriteAll(ps);
    tenants.rewriteAll(ts);
    rw::TypedFile<rw::HistoryRecord>(folder, rw::files::kHistory).rewriteAll(hs);
    return snapshot(folder);
}

struct Outcome {
    int exitCode = -1;  // -1: killed
    std::string err;
    // When watched: how long after the start the journal was first seen (the writes begin).
    std::optional<std::chrono::microseconds> journalSeen;
};

// Runs rentwick-batch in `folder`; kills it after `killAfter` when given, else with `watch`
// looks out for the journal while it runs.
Outcome runBatch(const fs::path& folder, const std::vector<std::string>& args,
                 std::optional<std::chrono::microseconds> killAfter,
                 const std::vector<std::string>& env, const fs::path& errFile, bool watch = false)
{
    const auto started = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid < 0) {
        std::perror("fork");
        std::exit(2);
    }
    if (pid == 0) {
        if (::chdir(folder.c_str()) != 0)
            ::_exit(126);
        const int in = ::open("/dev/null", O_RDONLY);
        const int out = ::open("/dev/null", O_WRONLY);
        const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        for (const auto& e : env)
            ::putenv(const_cast<char*>(e.c_str()));
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(RW_BATCH_EXE));
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(RW_BATCH_EXE, argv.data());
        ::_exit(127);
    }
    if (killAfter) {
        std::this_thread::sleep_for(*killAfter);
        ::kill(pid, SIGKILL);
    }
    Outcome o;
    int status = 0;
    if (watch) {
        const fs::path journal = folder / rw::files::kJournal;
        while (::waitpid(pid, &status, WNOHANG) == 0) {
            if (!o.journalSeen && ::access(journal.c_str(), F_OK) == 0)
                o.journalSeen = std::chrono::duration_cast<std::chrono::microseconds>(
                    std::chrono::steady_clock::now() - started);
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
    } else {
        ::waitpid(pid, &status, 0);
    }
    o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    o.err = rw::readWholeFile(errFile);
    return o;
}

struct Counts {
    int runs = 0;
    int kills = 0;      // processes that died of the signal
    int finished = 0;   // ended before the signal came
    int rollbacks = 0;  // the next start said it undid an operation
    int equalBefore = 0;
    int equalAfter = 0;
    int failures = 0;
};

std::string differences(const Snapshot& a, const Snapshot& b)
{
    std::string out;
    for (const auto& [name, bytes] : a) {
        const auto it = b.find(name);
        if (it == b.end())
            out += " missing:" + name;
        else if (it->second != bytes)
            out += " differs:" + name;
    }
    for (const auto& [name, bytes] : b) {
        if (!a.contains(name))
            out += " extra:" + name;
    }
    return out;
}

// The next start (a command that only reads, after undoing), then the comparison.
void checkAfterStop(const fs::path& folder, const fs::path& errFile, const Snapshot& before,
                    const Snapshot& after, const std::string& what, Counts& c)
{
    const Outcome next =
        runBatch(folder, {"reminders", "--date", "12/12/2026"}, std::nullopt, {}, errFile);
    const bool undone = next.err.find("has been undone") != std::string::npos;
    if (undone)
        ++c.rollbacks;
    const Snapshot now = snapshot(folder);
    if (next.exitCode != 0) {
        ++c.failures;
        std::cout << "FAIL " << what << ": the next start failed: " << next.err << "\n";
    } else if (now == before) {
        ++c.equalBefore;
    } else if (now == after && !undone) {
        ++c.equalAfter;
    } else {
        ++c.failures;
        std::cout << "FAIL " << what
                  << ": folder equals neither state (before:" << differences(before, now)
                  << "; after:" << differences(after, now) << (undone ? "; after an undo" : "")
                  << ")\n";
    }
}

}  // namespace

int main()
{
    std::cout << std::unitbuf;
    int kills = kDefaultKills;
    if (const char* soak = std::getenv("RW_KILL_SOAK"))
        kills = std::max(4, std::atoi(soak));
    unsigned seed = static_cast<unsigned>(
        std::chrono::steady_clock::now().time_since_epoch().count() & 0x7fffffff);
    if (const char* s = std::getenv("RW_KILL_SEED"))
        seed = static_cast<unsigned>(std::strtoul(s, nullptr, 10));
    std::cout << "kill harness: seed " << seed << " (RW_KILL_SEED replays), " << kills << " kills"
              << std::endl;
    std::mt19937 random(seed);

    char pattern[] = "/tmp/rw-kill-XXXXXX";
    if (!::mkdtemp(pattern)) {
        std::perror("mkdtemp");
        return 2;
    }
    const fs::path work = pattern;
    const fs::path folder = work / "data";
    const fs::path pdfFolder = work / "out";
    const fs::path errFile = work / "stderr.txt";
    fs::create_directories(pdfFolder);
    const Snapshot base = generate(folder);
    {
        std::string csv = "date,property,amount,reference\n";
        for (int i = 1; i <= 8; ++i)
            csv += "12/12/2026,P" + std::to_string(i) + "," + std::to_string(100 + i) + ".50,R" +
                   std::to_string(i) + "\n";
        rw::replaceFileAtomically(work / "receipts.csv", csv);
    }
    const std::vector<Kind> kinds = {
        {"post-only", {"post-bills", "--date", "12/12/2026", "--period", "January  2027"}},
        {"print-and-post",
         {"print-bills", "--pdf", (pdfFolder / "bills.pdf").string(), "--post", "--date",
          "12/12/2026", "--period", "January  2027"}},
        {"receipts import", {"receipts", "--csv", (work / "receipts.csv").string()}},
        {"archive", {"archive", "--through", std::to_string(kProperties * 2)}},
    };

    Counts total;
    Counts faults;
    int faultSteps = 0;
    const auto started = std::chrono::steady_clock::now();
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        const Kind& kind = kinds[k];
        // The state after a whole run, and how long one takes.
        restore(folder, base);
        const auto t0 = std::chrono::steady_clock::now();
        const Outcome whole = runBatch(folder, kind.args, std::nullopt, {}, errFile, true);
        const auto took = std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::steady_clock::now() - t0);
        if (whole.exitCode != 0) {
            std::cout << "FAIL " << kind.name << ": the run itself failed: " << whole.err << "\n";
            return 1;
        }
        const Snapshot after = snapshot(folder);
        if (after == base) {
            std::cout << "FAIL " << kind.name << ": the run changed nothing\n";
            return 1;
        }

        // Kills at random points across the run's typical duration.
        const int mine = kills / static_cast<int>(kinds.size()) +
                         (static_cast<int>(k) < kills % static_cast<int>(kinds.size()) ? 1 : 0);
        Counts c;
        // A quarter of the kills anywhere in the run, the rest from a little before the
        // journal was seen (the writes) to the end.
        const long end = took.count() + took.count() / 10;
        const long writes = whole.journalSeen ? whole.journalSeen->count() : 0;
        std::uniform_int_distribution<long> anywhere(0, end);
        std::uniform_int_distribution<long> writing(std::max(0L, writes - took.count() / 5), end);
        double scale = 1.0;
        while (c.kills < mine) {
            restore(folder, base);
            // The machine's speed changes as others use it: the delays follow the runs.
            const long us = static_cast<long>(
                scale * static_cast<double>(c.runs % 4 == 0 ? anywhere(random) : writing(random)));
            const Outcome o =
                runBatch(folder, kind.args, std::chrono::microseconds(us), {}, errFile);
            ++c.runs;
            if (o.exitCode == -1) {
                ++c.kills;
                scale = std::min(4.0, scale * 1.03);
            } else {
                ++c.finished;
                scale = std::max(0.05, scale * 0.85);
            }
            checkAfterStop(folder, errFile, base, after,
                           kind.name + " killed after " + std::to_string(us) + " us", c);
            if (c.runs > mine * 20) {
                std::cout << "FAIL " << kind.name << ": the runs end before the kill\n";
                return 1;
            }
        }

        // Each write of the run fails in turn, as a full disk and as an I/O error.
        Counts f;
        for (const char* error : {"ENOSPC", "EIO"}) {
            for (int at = 1;; ++at) {
                restore(folder, base);
                const Outcome o = runBatch(folder, kind.args, std::nullopt,
                                           {"RW_FAULT_WRITE_AT=" + std::to_string(at),
                                            std::string("RW_FAULT_ERRNO=") + error},
                                           errFile);
                ++f.runs;
                ++faultSteps;
                const std::string what =
                    kind.name + " " + error + " at write " + std::to_string(at);
                if (o.exitCode == 0) {
                    if (snapshot(folder) != after) {
                        ++f.failures;
                        std::cout << "FAIL " << what << ": finished but not whole\n";
                    } else {
                        ++f.equalAfter;
                    }
                    break;
                }
                // The failed write was undone at once: no journal is left for a start.
                const Snapshot now = snapshot(folder);
                if (now == base) {
                    ++f.equalBefore;
                } else {
                    ++f.failures;
                    std::cout << "FAIL " << what << ": not undone (" << o.err
                              << "):" << differences(base, now) << "\n";
                }
                if (at > 2000) {
                    std::cout << "FAIL " << what << ": no end to the writes\n";
                    return 1;
                }
            }
        }
        std::cout << kind.name << ": one run " << took.count() / 1000 << " ms (journal at "
                  << writes / 1000 << " ms); " << c.kills << " kills, " << c.finished
                  << " finished first, " << c.rollbacks << " rollbacks, equal before "
                  << c.equalBefore << ", equal after " << c.equalAfter << ", failures "
                  << c.failures << "; write faults: " << f.runs << " runs, equal before "
                  << f.equalBefore << ", equal after " << f.equalAfter << ", failures "
                  << f.failures << std::endl;
        total.runs += c.runs;
        total.kills += c.kills;
        total.finished += c.finished;
        total.rollbacks += c.rollbacks;
        total.equalBefore += c.equalBefore;
        total.equalAfter += c.equalAfter;
        total.failures += c.failures;
        faults.equalBefore += f.equalBefore;
        faults.equalAfter += f.equalAfter;
        faults.failures += f.failures;
    }
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started)
            .count();
    std::cout << "kills " << total.kills << ", rollbacks " << total.rollbacks
              << ", states compared " << total.runs << " (equal before " << total.equalBefore
              << ", equal after " << total.equalAfter << ", neither " << total.failures
              << "); write faults " << faultSteps << " (equal before " << faults.equalBefore
              << ", equal after " << faults.equalAfter << ", neither " << faults.failures << "); "
              << seconds << " s" << std::endl;
    std::error_code ec;
    const bool ok = total.failures == 0 && faults.failures == 0;
    if (ok)
        fs::remove_all(work, ec);
    else
        std::cout << "the folders are kept in " << work << "\n";
    return ok ? 0 : 1;
}
