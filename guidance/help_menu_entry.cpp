/*
 * Launches the two Help menu destinations that live outside the program: the help viewer as a
 * separate process, and the shipped Getting Started page in the desktop's browser. Each failure is
 * reported through the prompter as a warning that names the file involved. The two workers take
 * the program folder as a parameter and return whether anything was started. The menu entries pass
 * the running executable's folder and ignore that result, because the user has already been told.
 */
#include "guidance/help_menu_entry.h"

#include "guidepane/help_topics.h"
#include "platform/prompter.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#include <filesystem>

namespace rw {

namespace {
constexpr const char* kGettingStartedPage = "getting-started/index.html";
}  // namespace

bool startHelpViewer(Prompter& prompter, const QString& programFolder)
{
    // The viewer is looked for only in the given folder, not on the search path. A file that
    // exists but lacks execute permission is treated the same as a missing one.
    const QString program = QDir(programFolder).filePath(kHelpViewerName);
    const QFileInfo info(program);
    if (!info.isFile() || !info.isExecutable()) {
        prompter.tell("The help viewer \"" + std::string(kHelpViewerName) +
                          "\" was not found in the folder \"" +
                          QDir::toNativeSeparators(programFolder).toStdString() +
                          "\".\n\nThe help cannot be shown.",
                      Icon::Warning);
        return false;
    }
    // Started detached, with no arguments and the program folder as its working directory, so the
    // viewer is not waited on and keeps running on its own.
    if (!QProcess::startDetached(program, {}, programFolder)) {
        prompter.tell("The help viewer \"" + std::string(kHelpViewerName) +
                          "\" could not be started (\"" +
                          QDir::toNativeSeparators(program).toStdString() + "\").",
                      Icon::Warning);
        return false;
    }
    return true;
}

bool openGettingStarted(Prompter& prompter, const QString& programFolder)
{
    const std::filesystem::path page = shippedFile(
        programFolder.toStdString(), std::filesystem::path(kGettingStartedPage), RW_DATA_FROM_BIN);
    const QString pagePath = QString::fromStdString(page.string());
    // Existence is checked before handing the page to the desktop, so a page that was not
    // installed and a desktop with no browser to open it produce different messages.
    if (!QFileInfo(pagePath).isFile()) {
        prompter.tell("Getting Started cannot be shown: its page \"" +
                          QDir::toNativeSeparators(pagePath).toStdString() +
                          "\" is not installed with the program.",
                      Icon::Warning);
        return false;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(pagePath))) {
        prompter.tell("Getting Started could not be opened: no web browser answered for \"" +
                          QDir::toNativeSeparators(pagePath).toStdString() +
                          "\".\n\nOpen that page in a web browser to read it.",
                      Icon::Warning);
        return false;
    }
    return true;
}

void startHelpContents(ScreenContext& context)
{
    // The returned flag is dropped: a failure has already been shown to the user inside the call.
    startHelpViewer(context.prompter, QCoreApplication::applicationDirPath());
}

void startGettingStarted(ScreenContext& context)
{
    openGettingStarted(context.prompter, QCoreApplication::applicationDirPath());
}

}  // namespace rw
