/*
 * Opens the current working folder for a batch subcommand through openDataForJob. Every question
 * goes to a prompter that writes it to standard error and declines it. A password hook reads one
 * line from standard input. On success the lock, settings and session are moved into a
 * BatchFolder; on refusal exitCode is 3 for data too old to upgrade, else 1.
 */
#include "app/batch_folder.h"

#include "app/open_data.h"
#include "platform/qt_clock.h"
#include "settings/passwords.h"
#include "store/settings.h"

#include <iostream>

namespace rw {

namespace {

// The start's messages go to standard error; a script cannot answer a question, so none is
// answered Yes.
class StderrPrompter final : public Prompter {
protected:
    Answer present(const Question& q) override
    {
        batchFail(q.text);
        // Each question gets the declining answer its buttons allow: Ok for a plain message,
        // Cancel for Ok/Cancel, No for Yes/No and Yes/No/Cancel.
        switch (q.buttons) {
        case Buttons::Ok: return Answer::Ok;
        case Buttons::OkCancel: return Answer::Cancel;
        case Buttons::YesNo:
        case Buttons::YesNoCancel: return Answer::No;
        }
        return Answer::Cancel;
    }
};

}  // namespace

int batchFail(const std::string& message, int code)
{
    std::cerr << "rentwick-batch: " << message << "\n";
    return code;
}

std::optional<BatchFolder> openBatchFolder(int& exitCode, FolderUse use)
{
    std::error_code ec;
    // With the error_code form a failure does not throw and leaves an empty path, which
    // openDataForJob then meets.
    const std::filesystem::path folder = std::filesystem::current_path(ec);
    StderrPrompter prompter;
    StartUpHooks hooks;
    hooks.askPassword = [&] {
        std::string typed;
        // Only the first line is read; an empty standard input gives an empty string, which is
        // matched like any other.
        std::getline(std::cin, typed);
        const LandlordRecord settings = loadSettings(folder);
        if (matchPassword(settings, typed) == PasswordLevel::Level1)
            return true;
        batchFail("password protection is on: give the Level 1 password on standard input");
        return false;
    };
    OpenedData opened = openDataForJob(folder, prompter, SystemClock(), hooks, use);
    if (!opened.ok()) {
        exitCode = opened.stop == OpenStop::TooOld ? 3 : 1;
        return std::nullopt;
    }
    // The hook has already checked the Level 1 password, so it is recorded as given exactly when
    // protection is on.
    opened.session.AdminPasswordGiven = opened.session.PasswordOn;
    return BatchFolder{folder, std::move(opened.lock), std::move(opened.settings),
                       std::move(opened.session)};
}

}  // namespace rw
