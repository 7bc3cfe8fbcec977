// Guidepane: the help viewer. It takes no arguments and reads "Help.ini" from the folder of
// the files installed with the programs (beside the program in a build tree).

#include "guidepane/help_topics.h"
#include "guidepane/help_window.h"
#include "platform/qt_prompter.h"

#include <QApplication>

#include <filesystem>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Guidepane");

    const std::filesystem::path programFolder =
        QCoreApplication::applicationDirPath().toStdString();
    rw::QtPrompter prompter;
    rw::HelpWindow window(prompter,
                          rw::shippedFile(programFolder, rw::kHelpFileName, RW_DATA_FROM_BIN));
    prompter.setParent(&window);
    window.show();
    window.activateWindow();
    window.loadContents();
    return QApplication::exec();
}
