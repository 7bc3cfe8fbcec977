#pragma once
// "Backup Data": copies the data files into a chosen folder. Shown modeless from the main
// window and modal from the exit sequence; the caller decides.

#include <QDialog>

#include <filesystem>

class QComboBox;
class QLabel;
class QLineEdit;

namespace rw {

class Prompter;

class BackupScreen : public QDialog {
    Q_OBJECT
public:
    BackupScreen(std::filesystem::path dataFolder, Prompter& prompter, QWidget* parent = nullptr);

signals:
    // "&Back Up and  Exit" finished a run: the program is to end.
    void exitProgramRequested();

private:
    void loadFolders();
    void browse();
    void chooseDrive();
    void backup(bool exitAfter);
    void setStatus(const std::string& text);

    std::filesystem::path m_dataFolder;
    Prompter& m_prompter;
    QLineEdit* m_sourceFolder;
    QComboBox* m_sourceDrive;
    QLineEdit* m_backupFolder;
    QComboBox* m_backupDrive;
    QLabel* m_status;
};

}  // namespace rw
