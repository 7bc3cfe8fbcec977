#pragma once
// The data folder's windows: the first start's question (create the default folder or choose
// another), File > Open Data Folder... and File > Recent Folders on the main window, and the
// remembered folders (QSettings: the one used last and the recent ones).

#include <QDialog>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <functional>

namespace rw {

class Prompter;
class PropertyEditFrm;

// The system's folder chooser, or a test's stand-in; an empty string when cancelled.
using FolderChooser = std::function<QString(QWidget* parent, const QString& start)>;
FolderChooser systemFolderChooser();

// What the program remembers between runs, in the user's settings.
class RememberedFolders {
public:
    QString lastUsed() const;
    QStringList recent() const;
    // The folder is the last used one, and first of the recent ones.
    void remember(const std::filesystem::path& folder);
};

// The first start (no folder of its own and none used before): "Create ~/Rentwick" (the
// default), "Choose Another Folder..." or Cancel (the program ends).
class FirstStartDialog : public QDialog {
    Q_OBJECT
public:
    // `home`: where the default folder is made. `missing`: the folder used last, when it is
    // gone, to say so.
    FirstStartDialog(const std::filesystem::path& home, const std::filesystem::path& missing,
                     Prompter& prompter, FolderChooser chooser, QWidget* parent = nullptr);
    std::filesystem::path folder() const { return m_folder; }

private:
    void createDefault();
    void chooseAnother();

    std::filesystem::path m_home;
    Prompter& m_prompter;
    FolderChooser m_chooser;
    std::filesystem::path m_folder;
};

// File > Open Data Folder... asks for a folder, File > Recent Folders lists the remembered
// ones (the one open marked and disabled); either hands the folder to `openChosen`, once
// the window may leave what was typed on the shown property.
void attachDataFolderMenu(PropertyEditFrm& window, const std::filesystem::path& current,
                          RememberedFolders& remembered, const FolderChooser& chooser,
                          const std::function<void(const std::filesystem::path&)>& openChosen);

}  // namespace rw
