#pragma once
// How a job from the command line opens a data folder, through the program's own steps in
// the program's order: nothing taken or written in a folder without data, then the folder's
// checks and lock (openDataFolder), the undo of an interrupted operation, the release test
// and the upgrade (checkForEarlierVersion), and the password through a hook.

#include "app/data_folder.h"
#include "app/startup.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "store/folder_lock.h"
#include "store/records.h"
#include "store/session.h"

#include <filesystem>
#include <optional>

namespace rw {

// Why a folder was not opened; the caller's exit code follows from it.
enum class OpenStop {
    None,
    NoData,     // no settings file: a first start is the program's, with its questions
    Refused,    // the folder cannot be used, is in use, or its settings are damaged
    NotUndone,  // an interrupted operation could not be undone
    TooOld,     // data of a release the program cannot upgrade: nothing was changed
    Password,   // protection is on and the hook did not give the password
};

struct OpenedData {
    std::filesystem::path folder;
    std::optional<FolderLock> lock;  // held while the job works on the folder
    Session session;                 // counts, date order, flags as the start sets them
    LandlordRecord settings;         // as read after the upgrade
    OpenStop stop = OpenStop::None;
    bool ok() const { return stop == OpenStop::None; }
};

// Every message (a refusal, what was undone, the upgrade done, a skipped upgrade step) goes
// to `prompter`; the password refusal is the hook's to tell. Data of an older release is
// upgraded as the program upgrades it; data of the current release is only read. A job that
// only reads (FolderUse::Read) also opens a folder that cannot be written, unless its data
// need the undo or the upgrade first: that is refused as a folder that cannot be written.
OpenedData openDataForJob(const std::filesystem::path& folder, Prompter& prompter,
                          const Clock& clock, const StartUpHooks& hooks,
                          FolderUse use = FolderUse::Change);

}  // namespace rw
