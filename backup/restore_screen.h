#pragma once
// "Restore Data": replaces the data files with a backup's from a chosen folder, after asking
// and after copying the data in use to a dated folder. Shown modal from the main window.

#include <QDialog>

#include <filesystem>

class QComboBox;
class QLabel;
class QLineEdit;

namespace rw {

class Clock;
class Prompter;

class RestoreScreen : public QDialog {
    Q_OBJECT
public:
    RestoreScreen(std::filesystem::path dataFolder, Prompter& prompter, const Clock& clock,
                  QWidget* parent = nullptr);

    // Whether a restore replaced the data files.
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
    const Clock& m_clock;
    QLineEdit* m_sourceFolder;
    QComboBox* m_sourceDrive;
    QLabel* m_status;
    bool m_restored = false;
};

}  // namespace rw
