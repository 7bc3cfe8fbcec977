#pragma once
// Start-up and shut-down of the program, without windows: the screens pass in what
// must be shown (configuration screen, password prompt, closing window) as hooks.

#include "platform/clock.h"
#include "platform/prompter.h"
#include "store/records.h"
#include "store/session.h"

#include <functional>

namespace rw {

// The program's version, "major.minor.revision", from the top CMakeLists.txt.
std::string versionText();

inline constexpr const char* kFirstRunMessage =
    "This is the first time Rentwick has been used. Click \"Help\", then 'Getting Started' "
    "or 'Setup Wizard'.";
inline constexpr const char* kNotUndoneMessage =
    "The last operation was interrupted and could not be undone, so Rentwick will not open "
    "this data: ";
// A first start that could not make the data files; the reason names the file.
inline constexpr const char* kFirstStartFailedMessage =
    "Rentwick could not set up its data files in this folder, and has left it as it was: ";
inline constexpr const char* kBackupQuestion = "Do you wish to Backup before exiting?";
inline constexpr const char* kBackupQuestionTitle = "Backup Message";

struct StartUpHooks {
    // The configuration screen, shown modally on a first run.
    std::function<void()> showConfiguration;
    // The password prompt when protection is on; false ends the program.
    std::function<bool()> askPassword;
    // The closing window (modeless; stays open behind the main window).
    std::function<void()> showClosingWindow;
    // A file step of the upgrade that failed and was skipped, with its reason: the start goes
    // on, and the program logs it.
    std::function<void(const std::string&)> reportSkipped;
};

enum class StartResult { Ready, EndProgram };

// Before anything else: the settings file exists but cannot be read as a record. The
// message says so and the program ends without writing to any file.
std::optional<std::string> damagedSettingsMessage(const std::filesystem::path& folder);

// True when "landlord.dat" does not exist yet, or is empty in a folder without data: the
// first run.
bool isFirstRun(const std::filesystem::path& folder);

// An operation that was interrupted is undone before anything reads the data; the prompter
// is told what was undone. False when it cannot be undone (told too): the data stay closed.
// Then the temporary files of killed runs go. Only with the folder lock held.
bool undoInterruptedOperation(const std::filesystem::path& folder, Prompter& prompter);

// Between the two halves of the upgrade: the session's posting and printing switches from
// `record`, then the password through the hook when `current` has protection on. False when
// it was not given: the data stay closed.
bool settingsIntoSession(Session& s, const LandlordRecord& record, const LandlordRecord& current,
                         const StartUpHooks& hooks);

// Launch step 2: the program folder into the settings' DataFolder.
void writeDataFolder(const std::filesystem::path& folder);

// The file part and the upgrade of the start-up (steps 1-11). Too old data shows its
// message and ends the program; so does a wrong password.
StartResult checkForEarlierVersion(Session& session, Prompter& prompter, const Clock& clock,
                                   const StartUpHooks& hooks);

// StartUp(): S1-S7.
StartResult startUp(Session& session, Prompter& prompter, const Clock& clock,
                    const StartUpHooks& hooks);

enum class ExitAction { End, ShowBackup };

// Shutdown(): what the closing window's Exit does, asking the backup question when the
// settings leave it to the user.
ExitAction shutdownDecision(const std::filesystem::path& folder, Prompter& prompter);

}  // namespace rw
