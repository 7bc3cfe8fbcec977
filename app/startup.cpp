#include "app/startup.h"

#include "rw_version.h"

#include "store/atomic_file.h"
#include "store/data_files.h"
#include "store/dates.h"
#include "store/file_names.h"
#include "store/journal.h"
#include "store/leftovers.h"
#include "store/record_file.h"
#include "store/records.h"
#include "store/settings.h"
#include "store/store_error.h"
#include "store/text.h"
#include "store/upgrade.h"

#include <set>
#include <system_error>

namespace rw {

namespace fs = std::filesystem;

std::string versionText() { return kVersionText; }

std::optional<std::string> damagedSettingsMessage(const fs::path& folder)
{
    const SettingsDamage damage = settingsDamage(folder);
    if (damage == SettingsDamage::None)
        return std::nullopt;
    const fs::path path = resolveFile(folder, files::kLandlord);
    const std::string name = path.filename().string();
    if (damage == SettingsDamage::NotAFile) {
        std::error_code ec;
        const char* what = fs::is_directory(path, ec) ? "is a folder, not the settings file"
                                                      : "is not a plain file";
        return "\"" + path.string() + "\" " + what +
               ", so Rentwick cannot read its settings.\n\nNothing has "
               "been changed. Move it out of the data folder, then copy \"landlord.dat\" back "
               "from your backup folder, or start with new settings.";
    }
    const std::string what =
        damage == SettingsDamage::Short
            ? "is damaged: it is shorter than one settings record, so it cannot be read."
            : "is empty, although this folder holds properties, tenants or ledger entries: "
              "the settings (and the passwords) have been lost.";
    return "The settings file \"" + name + "\" " + what +
           "\n\nNothing has been changed. Copy \"landlord.dat\" back from your backup folder, "
           "or move the damaged file away to start with new settings.";
}

bool isFirstRun(const fs::path& folder)
{
    const RecordFile f(folder, files::kLandlord, LandlordRecord::kLength);
    return !f.exists() || (f.byteLength() == 0 && settingsDamage(folder) == SettingsDamage::None);
}

bool undoInterruptedOperation(const fs::path& folder, Prompter& prompter)
{
    // One that cannot be undone keeps the program from working on half of it.
    try {
        if (const auto undone = recoverInterruptedOperation(folder))
            prompter.tell(*undone, Icon::Warning);
    } catch (const JournalRefusal& e) {
        // Damaged, stale, or a full disk: its own words say what to do.
        prompter.tell(e.what(), Icon::Critical);
        return false;
    } catch (const StoreError& e) {
        prompter.tell(std::string(kNotUndoneMessage) + e.what(), Icon::Critical);
        return false;
    }
    // What a killed rewrite or print run left: our own files, of no use to anyone now.
    removeKilledRunLeftovers(folder);
    return true;
}

bool settingsIntoSession(Session& s, const LandlordRecord& record, const LandlordRecord& current,
                         const StartUpHooks& hooks)
{
    if (settingsYes(record.PostReceiptsNow))
        s.PostToLedger = true;
    if (settingsYes(record.AlwaysPrintReceipts))
        s.PrintReceipts = true;
    s.PasswordOn = settingsFlag(current.PasswordOn);
    // Without a way to ask, protected data stays closed.
    return !s.PasswordOn || (hooks.askPassword && hooks.askPassword());
}

void writeDataFolder(const fs::path& folder)
{
    skippingFileErrors([&] {
        updateSettings(folder, [&](LandlordRecord& r) { r.DataFolder = folder.string(); });
    });
}

namespace {

// The first file step that failed in a start, kept so that a first start can say which
// file it could not make and why.
class FileSteps {
public:
    template <class F>
    void run(F&& step)
    {
        std::string reason;
        if (!skippingFileErrors(std::forward<F>(step), &reason) && m_failure.empty())
            m_failure = reason;
    }
    const std::string& failure() const { return m_failure; }

private:
    std::string m_failure;
};

void ensureRecordFile(FileSteps& steps, const fs::path& folder, const char* name)
{
    steps.run([&] { RecordFile(folder, name, 1).ensureExists(); });
}

void copySampleIfMissing(FileSteps& steps, const fs::path& folder, const char* data,
                         const char* sample)
{
    if (fileExists(folder, data) || !fileExists(folder, sample))
        return;
    steps.run([&] { copyFileAtomically(resolveFile(folder, sample), folder / data); });
}

std::set<std::string> namesIn(const fs::path& folder)
{
    std::set<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        names.insert(it->path().filename().string());
    return names;
}

// A first start that failed takes away what it made: the folder is left as it was.
void removeAllBut(const fs::path& folder, const std::set<std::string>& keep)
{
    for (const auto& name : namesIn(folder)) {
        if (!keep.contains(name)) {
            std::error_code ec;
            fs::remove(folder / name, ec);  // a directory only when empty
        }
    }
}

}  // namespace

StartResult checkForEarlierVersion(Session& s, Prompter& prompter, const Clock& clock,
                                   const StartUpHooks& hooks)
{
    const fs::path& folder = s.folder;

    if (!undoInterruptedOperation(folder, prompter))
        return StartResult::EndProgram;

    // A first start makes the data files all together or leaves the folder as it was.
    const bool firstRun = isFirstRun(folder);
    std::set<std::string> present;
    if (firstRun)
        present = namesIn(folder);
    FileSteps steps;
    const auto firstStartFailed = [&](const std::string& reason) {
        removeAllBut(folder, present);
        prompter.tell(kFirstStartFailedMessage + reason, Icon::Critical);
        return StartResult::EndProgram;
    };

    // 1-2: the samples of a new installation, and a sort's leftover copy.
    copySampleIfMissing(steps, folder, files::kProperty, files::kPropertySample);
    copySampleIfMissing(steps, folder, files::kTenant, files::kTenantSample);
    removeFile(folder, files::kPropertyTmp);

    // 3: the settings record, created on the first run.
    s.FirstRunConfigure = false;
    if (firstRun) {
        steps.run([&] {
            createSettings(folder);
            applyCaptionWords(folder, true);
        });
        s.FirstRunConfigure = true;
        s.FirstRunMessage = true;
    }

    // 4-8: every data file exists from here on (the tenant file only once used).
    ensureRecordFile(steps, folder, files::kGlobal);
    if (!fileExists(folder, files::kProperty)) {
        ensureRecordFile(steps, folder, files::kProperty);
        s.PropertyCount = 0;
    }
    for (const char* name :
         {files::kExpenses, files::kPayToCodes, files::kExpCodes, files::kDescriptions})
        ensureRecordFile(steps, folder, name);
    if (!existsWithExactName(folder, files::kHistory) &&
        existsWithExactName(folder, "history.dat")) {
        std::error_code ec;
        fs::rename(folder / "history.dat", folder / files::kHistory, ec);
    }
    ensureRecordFile(steps, folder, files::kHistory);
    ensureRecordFile(steps, folder, files::kHistoryOld);
    ensureRecordFile(steps, folder, files::kPurchasers);
    removeFile(folder, "tmpHistory.dat");

    // 9: the text files older data lacks.
    steps.run([&] { buildComments(folder); });
    steps.run([&] { buildChargeDescriptions(folder); });
    if (firstRun && !steps.failure().empty())
        return firstStartFailed(steps.failure());

    // 10: the version test and the upgrade, with the session flags and the password
    // between its two halves.
    LandlordRecord record;
    if (!skippingFileErrors([&] { record = loadSettings(folder); }))
        return StartResult::Ready;
    UpgradeContext ctx;
    ctx.folder = folder;
    ctx.today = clock.today();
    ctx.shortDatePattern = clock.shortDatePattern();
    ctx.descriptionCount = &s.DescriptionCount;
    std::vector<std::string> skipped;
    ctx.skipped = &skipped;
    ctx.midChain = [&]() {
        const DateOrder order = dateOrderFromFormat(record.DateFormat);
        std::string reason;
        if (!skippingFileErrors(
                [&] {
                    addRprtdata(folder, earliestLedgerDate(ctx, order),
                                formatDataDate(ctx.today, order, ctx.shortDatePattern));
                },
                &reason))
            skipped.push_back("the report settings file: " + reason);
        LandlordRecord fresh = record;
        skippingFileErrors([&] { fresh = loadSettings(folder); });
        return settingsIntoSession(s, record, fresh, hooks);
    };
    const UpgradeResult upgraded = upgradeData(ctx, record);
    if (firstRun && !skipped.empty())
        return firstStartFailed(skipped.front());
    if (hooks.reportSkipped) {
        for (const auto& reason : skipped)
            hooks.reportSkipped(reason);
    }
    switch (upgraded) {
    case UpgradeResult::TooOld:
        prompter.tell(kCannotUpgradeMessage);
        return StartResult::EndProgram;
    case UpgradeResult::Stopped: return StartResult::EndProgram;
    case UpgradeResult::Done: break;
    }

    // 11
    s.TenantCount = RecordFile(folder, files::kTenant, TenantRecord::kLength).count();
    return StartResult::Ready;
}

StartResult startUp(Session& s, Prompter& prompter, const Clock& clock, const StartUpHooks& hooks)
{
    if (checkForEarlierVersion(s, prompter, clock, hooks) == StartResult::EndProgram)
        return StartResult::EndProgram;
    s.PropertyCount = RecordFile(s.folder, files::kProperty, PropertyRecord::kLength).count();
    skippingFileErrors(
        [&] { s.DateFormat = settingsDateOrder(loadSettings(s.folder).DateFormat); });
    skippingFileErrors([&] { applyCaptionWords(s.folder, false); });
    if (s.FirstRunConfigure) {
        const DateOrder dated = s.DateFormat;
        // The configuration proposes the system's date order; the data takes it now, so that
        // leaving the screen without Apply keeps the order it showed.
        const DateOrder proposed = shortDateOrder(clock.shortDatePattern());
        skippingFileErrors([&] {
            updateSettings(s.folder, [&](LandlordRecord& r) {
                r.DateFormat = settingsDateFormatText(proposed);
            });
            s.DateFormat = proposed;
        });
        if (hooks.showConfiguration)
            hooks.showConfiguration();
        s.FirstRunConfigure = false;
        // The report settings were dated before the date order was chosen.
        skippingFileErrors([&] {
            reorderRprtdataDates(s.folder, dated,
                                 settingsDateOrder(loadSettings(s.folder).DateFormat),
                                 clock.shortDatePattern());
        });
    }
    if (hooks.showClosingWindow)
        hooks.showClosingWindow();
    return StartResult::Ready;
}

ExitAction shutdownDecision(const fs::path& folder, Prompter& prompter)
{
    LandlordRecord r;
    skippingFileErrors([&] { r = loadSettings(folder); });
    if (r.DontBackupOnExit == -1)
        return ExitAction::End;
    if (r.AutoBackupOnExit != -1) {
        const Answer a =
            prompter.ask(kBackupQuestion, Buttons::YesNo, Icon::Question, kBackupQuestionTitle);
        if (a != Answer::Yes)
            return ExitAction::End;
    }
    return ExitAction::ShowBackup;
}

}  // namespace rw
