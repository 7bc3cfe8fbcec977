// Kills rentwick-batch runs that change the data (post-only, print-and-post, receipts
// import, archive) with SIGKILL at random points, and fails their writes (a full disk, an
// I/O error). After each, the next start must undo what was interrupted, and the folder
// must then equal, byte for byte, its state before the operation or after. The modes:
//
// - kill: SIGKILL at a random point of the run;
// - write fault: each write of the run fails in turn (half written, then ENOSPC or EIO),
//   the undo's writes succeeding;
// - full disk: every write from the Nth on fails (ENOSPC, nothing written), the undo's
//   too; the run must fail and leave the folder as before, or leave its journal for the
//   next start (with room) to undo; a run that leaves its journal must say the disk is full
//   (full-disk-message);
// - damaged journal: killed while its journal is there, the journal is then cut by a byte,
//   has a byte flipped, is emptied or gets a newline; the next start must leave the folder
//   as before or as after, or refuse (exit 1) with the folder and the journal untouched;
// - changed file: killed likewise, then a file the run touches is changed (a record
//   appended to History.dat, History.dat shortened, an older copy of it put back, a
//   Property.dat record changed in place); the same three outcomes;
// - full PDF disk: print-and-post with its PDF on a small full tmpfs (needs root and
//   mount; skipped otherwise): the run either finishes with a whole PDF, or fails with the
//   folder as before and no PDF left;
// - screen writers: the operations behind the screens' saves (ledger sort, expense save,
//   reminder save, the status report's Apply, the setup wizard's clearing), run by
//   kill_writers, with each write failed in turn and with the disk full from each write
//   on: every file must be as before or as after.
//
// Compared: every regular file of the data folder except the lock file.
//
// RW_KILL_SOAK=N runs N random cases in all (a long soak) instead of the default;
// RW_KILL_SEED=S replays a run (the seed is printed); RW_KILL_SKIP=mode,mode leaves modes
// out (named as printed: damaged-journal, changed-file, full-pdf-disk, ...).

#include "expenses/expense_register.h"
#include "reminders/reminder_book.h"
#include "store/atomic_file.h"
#include "store/data_files.h"
#include "store/folder_lock.h"
#include "store/record_file.h"
#include "store/records.h"
#include "store/settings.h"
#include "store/upgrade.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using Snapshot = std::map<std::string, std::string>;

namespace {

// Random cases of a default run: kills, damaged journals, changed files, full PDF disks.
constexpr int kDefaultCases = 200;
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

// The snapshot without the temporaries of killed writes, which a start may remove.
Snapshot withoutTemporaries(Snapshot s)
{
    std::erase_if(s, [](const auto& e) { return e.first.find(".rwtmp-") != std::string::npos; });
    return s;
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

// The base folder with expenses and reminders, for the screen writers.
Snapshot generateWithRegisters(const fs::path& folder, const Snapshot& base)
{
    restore(folder, base);
    for (int i = 1; i <= 4; ++i) {
        rw::ExpenseFields f;
        f.propertyCode = "P" + std::to_string(i);
        f.date = std::to_string(10 + i) + "/10/2026";
        f.expenseCode = "Repairs";
        f.cost = 50.25f * static_cast<float>(i);
        f.payTo = "Builder " + std::to_string(i);
        rw::saveExpense(folder, i, f, rw::DateOrder::DayFirst);
    }
    const rw::ReminderBook book(folder);
    book.open();
    for (int i = 1; i <= 3; ++i) {
        rw::ReminderRecord r = rw::newReminder(rw::Date{2026, 1 + i, 5}, "P" + std::to_string(i));
        r.ReminderMessage = "Inspection " + std::to_string(i);
        r.RepeatKind = 0;  // every year: a start never drops it
        book.save(0, r);
    }
    return snapshot(folder);
}

struct Outcome {
    int exitCode = -1;  // -1: killed
    std::string err;
    // When watched: how long after the start the journal was first seen (the writes begin).
    std::optional<std::chrono::microseconds> journalSeen;
};

struct RunOptions {
    std::optional<std::chrono::microseconds> killAfter;  // SIGKILL after this long
    // SIGKILL this long after the journal is first seen (watching for it).
    std::optional<std::chrono::microseconds> killAfterJournal;
    bool watch = false;  // note when the journal is first seen
    std::vector<std::string> env;
};

// Runs `exe` in `folder`.
Outcome runProgram(const char* exe, const fs::path& folder, const std::vector<std::string>& args,
                   const RunOptions& opt, const fs::path& errFile)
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
        for (const auto& e : opt.env)
            ::putenv(const_cast<char*>(e.c_str()));
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(exe));
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(exe, argv.data());
        ::_exit(127);
    }
    if (opt.killAfter) {
        std::this_thread::sleep_for(*opt.killAfter);
        ::kill(pid, SIGKILL);
    }
    Outcome o;
    int status = 0;
    if (opt.watch || opt.killAfterJournal) {
        const fs::path journal = folder / rw::files::kJournal;
        while (::waitpid(pid, &status, WNOHANG) == 0) {
            if (!o.journalSeen && ::access(journal.c_str(), F_OK) == 0) {
                o.journalSeen = std::chrono::duration_cast<std::chrono::microseconds>(
                    std::chrono::steady_clock::now() - started);
                if (opt.killAfterJournal) {
                    std::this_thread::sleep_for(*opt.killAfterJournal);
                    ::kill(pid, SIGKILL);
                    ::waitpid(pid, &status, 0);
                    break;
                }
            }
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
    } else {
        ::waitpid(pid, &status, 0);
    }
    o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    o.err = rw::readWholeFile(errFile);
    return o;
}

Outcome runBatch(const fs::path& folder, const std::vector<std::string>& args,
                 const RunOptions& opt, const fs::path& errFile)
{
    return runProgram(RW_BATCH_EXE, folder, args, opt, errFile);
}

// The next start: a command that only reads, after undoing what a journal records.
Outcome nextStart(const fs::path& folder, const fs::path& errFile)
{
    return runBatch(folder, {"reminders", "--date", "12/12/2026"}, {}, errFile);
}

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

// The tally of one mode.
struct Mode {
    explicit Mode(std::string n) : name(std::move(n)) {}

    std::string name;
    bool skipped = false;
    std::string why;  // of a skip
    int runs = 0;
    int kills = 0;      // processes that died of the signal
    int finished = 0;   // ended before the signal came, or no journal was left to damage
    int injected = 0;   // faults injected: failed writes, damages, changes, full disks
    int compared = 0;   // folder states compared
    int rollbacks = 0;  // a start said it undid an operation
    int before = 0;
    int after = 0;
    int refused = 0;      // a start refused, the folder and its journal untouched
    int settled = 0;      // the journal a failed run left was undone by the next start
    int overChanged = 0;  // undone to "before" over a file changed after the kill
    std::map<std::string, int> overChangedBy;  // the same, by the change
    int perFile = 0;  // each file as before or as after, the folder a mix of both
    int said = 0;     // a failed run that left its journal said the disk is full
    int failures = 0;

    void fail(const std::string& what)
    {
        ++failures;
        std::cout << "FAIL " << name << ": " << what << "\n";
    }
};

void printMode(const Mode& m)
{
    std::cout << m.name << ": ";
    if (m.skipped) {
        std::cout << "SKIPPED (" << m.why << ")\n";
        return;
    }
    std::cout << m.runs << " runs, " << m.kills << " kills, " << m.injected << " injected faults, "
              << m.compared << " states compared (before " << m.before << ", after " << m.after
              << ", refused " << m.refused << ", settled by the next start " << m.settled
              << ", neither " << m.failures << "), " << m.rollbacks << " rollbacks";
    if (m.finished)
        std::cout << ", " << m.finished << " without a kill or journal";
    if (m.overChanged) {
        std::cout << ", " << m.overChanged << " undone over a changed file (";
        const char* sep = "";
        for (const auto& [change, n] : m.overChangedBy) {
            std::cout << sep << change << ": " << n;
            sep = ", ";
        }
        std::cout << ")";
    }
    if (m.said)
        std::cout << ", " << m.said << " said the disk is full";
    if (m.perFile)
        std::cout << ", " << m.perFile << " with some files before and some after";
    std::cout << ": " << (m.failures == 0 ? "PASS" : "FAIL") << std::endl;
}

// After a run that stopped (killed or finished): the next start, then the comparison.
void checkAfterStop(const fs::path& folder, const fs::path& errFile, const Snapshot& before,
                    const Snapshot& after, const std::string& what, Mode& m)
{
    const Outcome next = nextStart(folder, errFile);
    const bool undone = next.err.find("has been undone") != std::string::npos;
    if (undone)
        ++m.rollbacks;
    const Snapshot now = snapshot(folder);
    ++m.compared;
    if (next.exitCode != 0)
        m.fail(what + ": the next start failed: " + next.err);
    else if (now == before)
        ++m.before;
    else if (now == after && !undone)
        ++m.after;
    else
        m.fail(what + ": folder equals neither state (before:" + differences(before, now) +
               "; after:" + differences(after, now) + (undone ? "; after an undo" : "") + ")");
}

// After a run that failed for a full disk: as before, or its journal left and undone by the
// next start (with room).
void checkFullDiskFailure(const fs::path& folder, const fs::path& errFile, const Snapshot& before,
                          const std::string& what, Mode& m)
{
    const Snapshot now = snapshot(folder);
    ++m.compared;
    if (now == before) {
        ++m.before;
        return;
    }
    if (!now.contains(rw::files::kJournal)) {
        m.fail(what + ": failed, not undone and no journal left:" + differences(before, now));
        return;
    }
    const Outcome next = nextStart(folder, errFile);
    const Snapshot settled = snapshot(folder);
    ++m.compared;
    if (next.exitCode == 0 && settled == before) {
        ++m.settled;
        ++m.rollbacks;
    } else {
        m.fail(what + ": the journal left was not settled to before (exit " +
               std::to_string(next.exitCode) + ", " + next.err +
               "):" + differences(before, settled));
    }
}

// After a start on a folder changed between a kill and the start: before, after, or refused
// with everything (the journal above all) as it was.
void checkDamagedStart(const fs::path& folder, const fs::path& errFile, const Snapshot& before,
                       const Snapshot& after, const Snapshot& damaged,
                       const std::string& fileChange, const std::string& what, Mode& m)
{
    const Outcome next = nextStart(folder, errFile);
    const bool undone = next.err.find("has been undone") != std::string::npos;
    if (undone)
        ++m.rollbacks;
    const Snapshot now = snapshot(folder);
    ++m.compared;
    if (next.exitCode == 0 && now == before) {
        ++m.before;
        if (!fileChange.empty()) {
            ++m.overChanged;
            ++m.overChangedBy[fileChange];
        }
    } else if (next.exitCode == 0 && now == after && !undone) {
        ++m.after;
    } else if (next.exitCode == 1 && now.contains(rw::files::kJournal) &&
               withoutTemporaries(now) == withoutTemporaries(damaged)) {
        ++m.refused;
    } else {
        m.fail(what + ": the start (exit " + std::to_string(next.exitCode) +
               (undone ? ", said undone" : "") + ") left neither before, after nor refused " +
               "(before:" + differences(before, now) + "; after:" + differences(after, now) +
               "; as found:" + differences(damaged, now) + ") " + next.err);
    }
}

std::string fileOr(const Snapshot& s, const std::string& name)
{
    const auto it = s.find(name);
    return it == s.end() ? std::string() : it->second;
}

// The damages of a journal left by a kill.
const std::vector<std::string> kJournalDamages = {"cut by one byte", "a byte flipped", "emptied",
                                                  "a newline appended"};

void damageJournal(const fs::path& folder, int which, std::mt19937& random)
{
    const fs::path journal = folder / rw::files::kJournal;
    std::string bytes = rw::readWholeFile(journal);
    switch (which) {
    case 0:
        if (!bytes.empty())
            bytes.pop_back();
        break;
    case 1:
        if (!bytes.empty()) {
            std::uniform_int_distribution<std::size_t> at(0, bytes.size() - 1);
            std::uniform_int_distribution<int> bit(0, 7);
            bytes[at(random)] ^= static_cast<char>(1 << bit(random));
        }
        break;
    case 2: bytes.clear(); break;
    default: bytes += "\n"; break;
    }
    rw::replaceFileAtomically(journal, bytes);
}

// The changes of a touched file between a kill and the next start.
const std::vector<std::string> kFileChanges = {
    "a record appended to History.dat", "History.dat shortened by a record",
    "an older copy of History.dat put back", "a Property.dat record changed in place"};

void changeFile(const fs::path& folder, int which, const Snapshot& base, std::mt19937& random)
{
    const fs::path history = folder / rw::files::kHistory;
    const std::string baseHistory = fileOr(base, rw::files::kHistory);
    const std::size_t len = rw::HistoryRecord::kLength;
    std::string bytes = rw::readWholeFile(history);
    switch (which) {
    case 0: {
        // A receipt added by hand after the kill.
        rw::HistoryRecord e;
        e.PropertyCode = "P2";
        e.TenantCode = "T2";
        e.EntryDate = "13/12/2026";
        e.Description = "Receipt";
        e.Received = 123.45f;
        bytes += e.encode();
        rw::replaceFileAtomically(history, bytes);
        break;
    }
    case 1:
        bytes.resize(bytes.size() >= len ? bytes.size() - len : 0);
        rw::replaceFileAtomically(history, bytes);
        break;
    case 2:
        // A backup of some months ago: the ledger without its last entries.
        rw::replaceFileAtomically(history, baseHistory.substr(0, baseHistory.size() - 4 * len));
        break;
    default: {
        rw::TypedFile<rw::PropertyRecord> properties(folder, rw::files::kProperty);
        std::uniform_int_distribution<std::int32_t> n(1, kProperties);
        const std::int32_t at = n(random);
        if (auto p = properties.read(at)) {
            p->PropertyName = "Edited by hand";
            properties.write(at, *p);
        }
        break;
    }
    }
}

std::set<std::string> skippedModes()
{
    std::set<std::string> out;
    if (const char* s = std::getenv("RW_KILL_SKIP")) {
        std::string all = s;
        std::size_t from = 0;
        while (from <= all.size()) {
            const std::size_t comma = all.find(',', from);
            const std::string one =
                all.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
            if (!one.empty())
                out.insert(one);
            if (comma == std::string::npos)
                break;
            from = comma + 1;
        }
    }
    return out;
}

// A tmpfs of 64 KiB mounted at `at`, or why not.
std::optional<std::string> mountSmallDisk(const fs::path& at)
{
    fs::create_directories(at);
    if (::geteuid() != 0)
        return std::string("not root");
    if (::mount("tmpfs", at.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k,mode=0755") != 0)
        return std::string("mount refused: ") + std::strerror(errno);
    return std::nullopt;
}

// Leaves `room` bytes free on the small disk (about: it counts in pages).
void fillDisk(const fs::path& disk, long room)
{
    const fs::path filler = disk / "filler";
    fs::remove(filler);
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return;
    const long size = std::max(0L, 64L * 1024 - room);
    const std::string block(4096, 'x');
    long done = 0;
    while (done < size) {
        const ssize_t n =
            ::write(fd, block.data(), static_cast<std::size_t>(std::min<long>(4096, size - done)));
        if (n <= 0)
            break;
        done += n;
    }
    ::close(fd);
}

std::vector<std::string> filesIn(const fs::path& dir)
{
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir))
        out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// Every file as before or as after; no journal left.
std::string notBeforeOrAfter(const Snapshot& before, const Snapshot& after, const Snapshot& now)
{
    std::set<std::string> names;
    for (const auto* s : {&before, &after, &now})
        for (const auto& [name, bytes] : *s)
            names.insert(name);
    std::string out;
    for (const auto& name : names) {
        const auto state = [&](const Snapshot& s) -> std::optional<std::string> {
            const auto it = s.find(name);
            return it == s.end() ? std::nullopt : std::optional<std::string>(it->second);
        };
        if (state(now) != state(before) && state(now) != state(after))
            out += " " + name;
    }
    return out;
}

}  // namespace

int main()
{
    std::cout << std::unitbuf;
    int cases = kDefaultCases;
    if (const char* soak = std::getenv("RW_KILL_SOAK"))
        cases = std::max(8, std::atoi(soak));
    unsigned seed = static_cast<unsigned>(
        std::chrono::steady_clock::now().time_since_epoch().count() & 0x7fffffff);
    if (const char* s = std::getenv("RW_KILL_SEED"))
        seed = static_cast<unsigned>(std::strtoul(s, nullptr, 10));
    const std::set<std::string> skip = skippedModes();
    // The random cases: half kills, the rest damaged journals, changed files and full PDF
    // disks.
    const int killCases = cases / 2;
    const int damageCases = cases * 2 / 10;
    const int changeCases = cases * 2 / 10;
    const int pdfCases = cases - killCases - damageCases - changeCases;
    std::cout << "kill harness: seed " << seed << " (RW_KILL_SEED replays), " << cases
              << " random cases (" << killCases << " kills, " << damageCases
              << " damaged journals, " << changeCases << " changed files, " << pdfCases
              << " full PDF disks) and the write sweeps" << std::endl;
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
    const int nKinds = static_cast<int>(kinds.size());
    const auto share = [&](int total, int k) { return total / nKinds + (k < total % nKinds); };

    Mode killMode{"kill"};
    Mode faultMode{"write-fault"};
    Mode fullMode{"full-disk"};
    Mode damageMode{"damaged-journal"};
    Mode changeMode{"changed-file"};
    Mode pdfMode{"full-pdf-disk"};
    Mode writerMode{"screen-writers"};
    Mode wordsMode{"full-disk-message"};
    for (Mode* m : {&killMode, &faultMode, &fullMode, &wordsMode, &damageMode, &changeMode,
                    &pdfMode, &writerMode}) {
        if (skip.contains(m->name)) {
            m->skipped = true;
            m->why = "RW_KILL_SKIP";
        }
    }

    const auto started = std::chrono::steady_clock::now();
    std::vector<Snapshot> afters;
    for (int k = 0; k < nKinds; ++k) {
        const Kind& kind = kinds[static_cast<std::size_t>(k)];
        // The state after a whole run, and how long one takes.
        restore(folder, base);
        const auto t0 = std::chrono::steady_clock::now();
        RunOptions watch;
        watch.watch = true;
        const Outcome whole = runBatch(folder, kind.args, watch, errFile);
        const auto took = std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::steady_clock::now() - t0);
        if (whole.exitCode != 0) {
            std::cout << "FAIL " << kind.name << ": the run itself failed: " << whole.err << "\n";
            return 1;
        }
        const Snapshot after = snapshot(folder);
        afters.push_back(after);
        if (after == base) {
            std::cout << "FAIL " << kind.name << ": the run changed nothing\n";
            return 1;
        }
        const long writes = whole.journalSeen ? whole.journalSeen->count() : 0;
        std::cout << kind.name << ": one run " << took.count() / 1000 << " ms (journal at "
                  << writes / 1000 << " ms)" << std::endl;

        // Kills at random points across the run's typical duration.
        if (!killMode.skipped) {
            const int mine = share(killCases, k);
            Mode& c = killMode;
            const int killsBefore = c.kills;
            const int runsBefore = c.runs;
            // A quarter of the kills anywhere in the run, the rest from a little before the
            // journal was seen (the writes) to the end.
            const long end = took.count() + took.count() / 10;
            std::uniform_int_distribution<long> anywhere(0, end);
            std::uniform_int_distribution<long> writing(std::max(0L, writes - took.count() / 5),
                                                        end);
            double scale = 1.0;
            while (c.kills - killsBefore < mine) {
                restore(folder, base);
                // The machine's speed changes as others use it: the delays follow the runs.
                const long us = static_cast<long>(
                    scale *
                    static_cast<double>(c.runs % 4 == 0 ? anywhere(random) : writing(random)));
                RunOptions opt;
                opt.killAfter = std::chrono::microseconds(us);
                const Outcome o = runBatch(folder, kind.args, opt, errFile);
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
                if (c.runs - runsBefore > mine * 20) {
                    c.fail(kind.name + ": the runs end before the kill");
                    break;
                }
            }
        }

        // Each write of the run fails in turn, as a full disk and as an I/O error.
        if (!faultMode.skipped) {
            Mode& f = faultMode;
            for (const char* error : {"ENOSPC", "EIO"}) {
                for (int at = 1;; ++at) {
                    restore(folder, base);
                    RunOptions opt;
                    opt.env = {"RW_FAULT_WRITE_AT=" + std::to_string(at),
                               std::string("RW_FAULT_ERRNO=") + error};
                    const Outcome o = runBatch(folder, kind.args, opt, errFile);
                    ++f.runs;
                    ++f.compared;
                    const std::string what =
                        kind.name + " " + error + " at write " + std::to_string(at);
                    const Snapshot now = snapshot(folder);
                    if (o.exitCode == 0) {
                        // More writes asked for than the run makes: no fault, a whole run.
                        if (now != after)
                            f.fail(what + ": finished but not whole");
                        else
                            ++f.after;
                        break;
                    }
                    ++f.injected;
                    // The failed write was undone at once: no journal is left for a start.
                    if (now == base)
                        ++f.before;
                    else
                        f.fail(what + ": not undone (" + o.err + "):" + differences(base, now));
                    if (at > 2000) {
                        f.fail(what + ": no end to the writes");
                        break;
                    }
                }
            }
        }

        // The disk full from each write on, the undo's writes failing too.
        if (!fullMode.skipped) {
            Mode& f = fullMode;
            for (int from = 1;; ++from) {
                restore(folder, base);
                RunOptions opt;
                opt.env = {"RW_FAULT_WRITE_FROM=" + std::to_string(from)};
                const Outcome o = runBatch(folder, kind.args, opt, errFile);
                ++f.runs;
                const std::string what =
                    kind.name + " disk full from write " + std::to_string(from);
                if (o.exitCode == 0) {
                    ++f.compared;
                    if (snapshot(folder) != after)
                        f.fail(what + ": finished but not whole");
                    else
                        ++f.after;
                    break;
                }
                ++f.injected;
                // A run that could not undo itself tells the user why, in their words.
                if (!wordsMode.skipped && fs::exists(folder / rw::files::kJournal)) {
                    ++wordsMode.runs;
                    ++wordsMode.compared;
                    if (o.err.find("The disk holding your data is full") == std::string::npos)
                        wordsMode.fail(what +
                                       ": its journal left without saying the disk is "
                                       "full: " +
                                       o.err);
                    else
                        ++wordsMode.said;
                }
                checkFullDiskFailure(folder, errFile, base, what, f);
                if (from > 2000) {
                    f.fail(what + ": no end to the writes");
                    break;
                }
            }
        }

        // Killed while the journal is there; then the journal damaged, or a file changed.
        const long afterJournal = std::max(1L, took.count() - writes);
        std::uniform_int_distribution<long> delay(0, afterJournal);
        std::vector<int> changes = {0, 1, 2};  // History.dat: every kind appends or rewrites it
        if (fileOr(base, rw::files::kProperty) != fileOr(after, rw::files::kProperty))
            changes.push_back(3);
        for (Mode* m : {&damageMode, &changeMode}) {
            if (m->skipped)
                continue;
            const bool journalDamage = m == &damageMode;
            const int mine = share(journalDamage ? damageCases : changeCases, k);
            const int injectedBefore = m->injected;
            int tries = 0;
            double scale = 1.0;  // shrinks while the kills come too late to find a journal
            while (m->injected - injectedBefore < mine) {
                restore(folder, base);
                RunOptions opt;
                const long us = static_cast<long>(scale * static_cast<double>(delay(random)));
                opt.killAfterJournal = std::chrono::microseconds(us);
                const Outcome o = runBatch(folder, kind.args, opt, errFile);
                ++m->runs;
                if (o.exitCode == -1)
                    ++m->kills;
                if (++tries > mine * 30 + 30) {
                    m->fail(kind.name + ": no kill left a journal");
                    break;
                }
                if (!fs::exists(folder / rw::files::kJournal)) {
                    ++m->finished;
                    scale = std::max(0.02, scale * 0.8);
                    // No journal: the kill came too late, or the run ended first.
                    restore(folder, base);
                    continue;
                }
                scale = std::min(1.5, scale * 1.05);
                const int which =
                    (m->injected - injectedBefore) %
                    static_cast<int>(journalDamage ? kJournalDamages.size() : changes.size());
                std::string fileChange;
                std::string what =
                    kind.name + " killed " + std::to_string(us) + " us after its journal, then ";
                if (journalDamage) {
                    damageJournal(folder, which, random);
                    what += "the journal " + kJournalDamages[static_cast<std::size_t>(which)];
                } else {
                    const int change = changes[static_cast<std::size_t>(which)];
                    changeFile(folder, change, base, random);
                    fileChange = kFileChanges[static_cast<std::size_t>(change)];
                    what += fileChange;
                }
                ++m->injected;
                const Snapshot damaged = snapshot(folder);
                checkDamagedStart(folder, errFile, base, after, damaged, fileChange, what, *m);
            }
        }
    }

    // print-and-post with its PDF on a small full disk.
    if (!pdfMode.skipped) {
        const fs::path disk = work / "small-disk";
        if (const auto why = mountSmallDisk(disk)) {
            pdfMode.skipped = true;
            pdfMode.why = *why;
        } else {
            Mode& m = pdfMode;
            const fs::path pdf = disk / "bills.pdf";
            std::vector<std::string> args = kinds[1].args;
            args[2] = pdf.string();
            const Snapshot& after = afters[1];
            std::error_code ec;
            const auto printed = fs::file_size(pdfFolder / "bills.pdf", ec);
            const long pdfSize = (ec ? 32L * 1024 : static_cast<long>(printed)) + 8L * 1024;
            std::uniform_int_distribution<long> room(0, std::min(64L * 1024, pdfSize));
            for (int i = 0; i < pdfCases; ++i) {
                restore(folder, base);
                fs::remove(pdf);
                const long free = room(random);
                fillDisk(disk, free);
                const Outcome o = runBatch(folder, args, {}, errFile);
                ++m.runs;
                ++m.compared;
                const Snapshot now = snapshot(folder);
                const std::string what = "print-and-post with about " +
                                         std::to_string(free / 1024) + " KiB free for the PDF";
                std::vector<std::string> left = filesIn(disk);
                std::erase(left, "filler");
                if (o.exitCode == 0) {
                    const std::string bytes = fs::exists(pdf) ? rw::readWholeFile(pdf) : "";
                    const bool whole = bytes.size() > 16 &&
                                       bytes.find("%%EOF", bytes.size() - 16) != std::string::npos;
                    if (now == after && whole && left == std::vector<std::string>{"bills.pdf"})
                        ++m.after;
                    else
                        m.fail(what + ": finished, but " +
                               (whole ? std::string() : "the PDF is not whole ") +
                               "folder vs after:" + differences(after, now));
                    continue;
                }
                ++m.injected;
                std::string leftText;
                for (const auto& l : left)
                    leftText += " " + l;
                if (o.exitCode == 1 && now == base && left.empty())
                    ++m.before;
                else
                    m.fail(what + ": failed (exit " + std::to_string(o.exitCode) + ", " + o.err +
                           "), folder vs before:" + differences(base, now) +
                           (left.empty() ? "" : "; left:" + leftText));
            }
            ::umount2(disk.c_str(), MNT_DETACH);
        }
    }

    // The screens' writers through the write-fault seam.
    if (!writerMode.skipped) {
        Mode& m = writerMode;
        const fs::path backup = work / "wizard-backup";
        const Snapshot registers = generateWithRegisters(folder, base);
        const std::vector<std::string> ops = {"ledger-sort",   "expense-save", "expense-add",
                                              "reminder-save", "reminder-add", "status-apply",
                                              "wizard-clear"};
        const auto runWriter = [&](const std::string& op, const RunOptions& opt) {
            fs::remove_all(backup);
            return runProgram(RW_WRITERS_EXE, folder, {folder.string(), op, backup.string()}, opt,
                              errFile);
        };
        for (const auto& op : ops) {
            const Mode was = m;
            restore(folder, registers);
            const Outcome whole = runWriter(op, {});
            const Snapshot after = snapshot(folder);
            if (whole.exitCode != 0 || after == registers) {
                m.fail(op + ": the operation itself failed or changed nothing: " + whole.err);
                continue;
            }
            struct Sweep {
                std::string what;
                std::function<std::vector<std::string>(int)> env;
            };
            const std::vector<Sweep> sweeps = {
                {"ENOSPC at write",
                 [](int n) {
                     return std::vector<std::string>{"RW_FAULT_WRITE_AT=" + std::to_string(n)};
                 }},
                {"EIO at write",
                 [](int n) {
                     return std::vector<std::string>{"RW_FAULT_WRITE_AT=" + std::to_string(n),
                                                     "RW_FAULT_ERRNO=EIO"};
                 }},
                {"disk full from write", [](int n) {
                     return std::vector<std::string>{"RW_FAULT_WRITE_FROM=" + std::to_string(n)};
                 }}};
            for (const auto& sweep : sweeps) {
                for (int n = 1; n <= 2000; ++n) {
                    restore(folder, registers);
                    RunOptions opt;
                    opt.env = sweep.env(n);
                    const Outcome o = runWriter(op, opt);
                    ++m.runs;
                    const std::string what = op + " " + sweep.what + " " + std::to_string(n);
                    Snapshot now = snapshot(folder);
                    ++m.compared;
                    if (o.exitCode == 0) {
                        if (now == after)
                            ++m.after;
                        else
                            m.fail(what + ": finished but not whole:" + differences(after, now));
                        break;
                    }
                    ++m.injected;
                    if (now.contains(rw::files::kJournal)) {
                        // Its undo could not finish: the next start must.
                        nextStart(folder, errFile);
                        now = snapshot(folder);
                        ++m.compared;
                        ++m.settled;
                    }
                    const std::string mixed = notBeforeOrAfter(registers, after, now);
                    if (!mixed.empty()) {
                        std::string why = what;
                        why += " (" + o.err;
                        why += "): neither before nor after:" + mixed;
                        m.fail(why);
                    } else if (now == registers)
                        ++m.before;
                    else if (now == after)
                        ++m.after;
                    else
                        ++m.perFile;
                }
            }
            std::cout << "  " << op << ": " << m.runs - was.runs << " runs, "
                      << m.injected - was.injected << " faults; before " << m.before - was.before
                      << ", after " << m.after - was.after << ", some files before and some after "
                      << m.perFile - was.perFile << ", neither " << m.failures - was.failures
                      << std::endl;
        }
    }

    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started)
            .count();
    std::cout << "--- per mode (seed " << seed << ", " << seconds << " s)\n";
    int failures = 0;
    int kills = 0;
    int injected = 0;
    int compared = 0;
    for (const Mode* m : {&killMode, &faultMode, &fullMode, &wordsMode, &damageMode, &changeMode,
                          &pdfMode, &writerMode}) {
        printMode(*m);
        failures += m->failures;
        kills += m->kills;
        injected += m->injected;
        compared += m->compared;
    }
    std::cout << "all: " << kills << " kills, " << injected << " injected faults, " << compared
              << " states compared, " << failures
              << " in neither state: " << (failures == 0 ? "PASS" : "FAIL") << std::endl;
    std::error_code ec;
    if (failures == 0)
        fs::remove_all(work, ec);
    else
        std::cout << "the folders are kept in " << work << "\n";
    return failures == 0 ? 0 : 1;
}
