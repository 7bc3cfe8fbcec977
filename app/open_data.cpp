/*
 * Opens a data folder for a command-line job, following the same order as the program's own start.
 * The result's stop says where the steps ended. Every refusal passes through stopped, which
 * empties the lock, so a failed open keeps no hold on the folder. The steps run in this order: the
 * no-data check, openDataFolder's checks and lock, the undo of an interrupted operation, loading
 * the settings, the release test, then either a plain settings read or the upgrade with its
 * password hook, and finally the record counts.
 */
#include "app/open_data.h"

#include "app/data_folder.h"
#include "store/data_files.h"
#include "store/file_names.h"
#include "store/record_file.h"
#include "store/settings.h"
#include "store/store_error.h"
#include "store/text.h"
#include "store/upgrade.h"

namespace rw {

namespace fs = std::filesystem;

namespace {

OpenedData stopped(OpenedData opened, OpenStop why)
{
    // Emptying the optional lock gives up the folder before the caller sees the refusal.
    opened.lock.reset();
    opened.stop = why;
    return opened;
}

constexpr const char* kUndoNeedsWriting =
    "\n\nAn interrupted operation must be undone before its data can be used: make the folder "
    "writable and run the job again. Nothing has been changed.";

// A missing hook counts as a refused password.
bool givesPassword(const StartUpHooks& hooks) { return hooks.askPassword && hooks.askPassword(); }

}  // namespace

OpenedData openDataForJob(const fs::path& folder, Prompter& prompter, const Clock& clock,
                          const StartUpHooks& hooks, FolderUse use)
{
    OpenedData opened;
    opened.folder = folder;
    opened.session.folder = folder;

    // Checked before the lock: a folder without data gets no lock file and no write.
    if (isFirstRun(folder)) {
        prompter.tell("no Rentwick data in \"" + folder.string() + "\" (landlord.dat is missing)",
                      Icon::Critical);
        return stopped(std::move(opened), OpenStop::NoData);
    }
    // `use` is passed on; for a read-only job, a folder that cannot be written comes back with
    // notWritable set instead of being refused.
    OpenedFolder checked = openDataFolder(folder, use);
    if (!checked.ok()) {
        prompter.tell(checked.refusal, Icon::Critical);
        return stopped(std::move(opened), OpenStop::Refused);
    }
    opened.lock = std::move(checked.lock);
    const std::string& notWritable = checked.notWritable;
    // Undoing an interrupted operation writes: a folder that cannot be written keeps it, and
    // a reader must not read its half.
    if (!notWritable.empty() && fileExists(folder, files::kJournal)) {
        prompter.tell(cannotBeWrittenMessage(folder, notWritable) + kUndoNeedsWriting,
                      Icon::Critical);
        return stopped(std::move(opened), OpenStop::NotUndone);
    }
    // In a writable folder, undoInterruptedOperation always runs and decides itself whether there
    // is anything to undo. A folder that cannot be written and has no journal skips this step.
    if (notWritable.empty() && !undoInterruptedOperation(folder, prompter))
        return stopped(std::move(opened), OpenStop::NotUndone);

    Session& s = opened.session;
    try {
        opened.settings = loadSettings(folder);
    } catch (const StoreError& e) {
        prompter.tell(e.what(), Icon::Critical);
        return stopped(std::move(opened), OpenStop::Refused);
    }
    // The stored release is trimmed before both comparisons below.
    const std::string release = trim(opened.settings.DataVersion);
    // Refused before any file step of the start: too old data stay exactly as they were.
    if (tooOldToUpgrade(release)) {
        prompter.tell(kCannotUpgradeMessage, Icon::Critical);
        return stopped(std::move(opened), OpenStop::TooOld);
    }
    if (release == kCurrentDataVersion) {
        // Up to date: nothing of the start writes, and a job that only reads stays so.
        if (!settingsIntoSession(s, opened.settings, opened.settings, hooks))
            return stopped(std::move(opened), OpenStop::Password);
    } else if (!notWritable.empty()) {
        prompter.tell(cannotBeWrittenMessage(folder, notWritable) + "\n\nIts data are of release " +
                          release +
                          " and must be upgraded before they can be used: make the folder "
                          "writable and run the job again. Nothing has been changed.",
                      Icon::Critical);
        return stopped(std::move(opened), OpenStop::Refused);
    } else {
        // The program's own start on older data: its files, its upgrade steps and the
        // password between them.
        bool passwordRefused = false;
        // A copy of the hooks with askPassword wrapped, so that an EndProgram result can be told
        // apart: a refused password gives Password, and any other end gives Refused.
        StartUpHooks upgrading = hooks;
        upgrading.askPassword = [&] {
            passwordRefused = !givesPassword(hooks);
            return !passwordRefused;
        };
        upgrading.reportSkipped = [&](const std::string& reason) {
            prompter.tell("the upgrade skipped a step: " + reason, Icon::Warning);
        };
        if (checkForEarlierVersion(s, prompter, clock, upgrading) == StartResult::EndProgram)
            return stopped(std::move(opened),
                           passwordRefused ? OpenStop::Password : OpenStop::Refused);
        try {
            // The settings are read again because the upgrade rewrote them. The new DataVersion is
            // then compared with the old one; for example, an upgrade from an older release to the
            // current one names both releases in the message.
            opened.settings = loadSettings(folder);
        } catch (const StoreError& e) {
            prompter.tell(e.what(), Icon::Critical);
            return stopped(std::move(opened), OpenStop::Refused);
        }
        if (const std::string now = trim(opened.settings.DataVersion); now != release)
            prompter.tell("the data were upgraded from release " + release + " to " + now +
                              ", as Rentwick does when it opens them",
                          Icon::Information);
    }
    s.DateFormat = settingsDateOrder(opened.settings.DateFormat);
    // The counts are read after any upgrade, so they come from the files as upgraded.
    s.PropertyCount = RecordFile(folder, files::kProperty, PropertyRecord::kLength).count();
    s.TenantCount = RecordFile(folder, files::kTenant, TenantRecord::kLength).count();
    return opened;
}

}  // namespace rw
