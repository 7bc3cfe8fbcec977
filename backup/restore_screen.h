#pragma once
// "Restore Data": copies every ".dat" and ".lst" file of a chosen folder into the data
// folder. Shown modal from the main window.

#include <QDialog>

#include <filesystem>

class QComboBox;
class QLabel;
class QLineEdit;

namespace rw {

class Prompter;

class RestoreScreen : public QDialog {
    Q_OBJECT
public:
    RestoreScreen(std::filesystem::path dataFolder, Prompter& prompter, QWidget* parent = nullptr);

    // Whether a restore ran (and may have replaced the data files).
    bool restored() const { return m_restored; }

signals:
    // "&Exit": a backup screen still open is to be closed too.
    void closeBackupRequested();

private:
    void browse();
    void chooseDrive();
    void sourceChanged(const QString& folder);
    void restore();
    void exitScreen();
    void setStatus(const std::string& text);

    std::filesystem::path m_dataFolder;
    Prompter& m_prompter;
    QLineEdit* m_sourceFolder;
    QComboBox* m_sourceDrive;
    QLabel* m_status;
    bool m_restored = false;
};

}  // namespace rw
