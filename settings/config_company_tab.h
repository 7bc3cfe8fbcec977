#pragma once
// The "  Company Details" tab: the way into the letterhead panel and the logo choice.

#include "settings/configuration.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;

namespace rw {

class Prompter;

class ConfigCompanyTab : public QWidget {
    Q_OBJECT
public:
    ConfigCompanyTab(Prompter& prompter, QWidget* parent = nullptr);

    // `startFolder`: where the folder chooser stands when no logo folder is stored.
    void fill(const ConfigurationForm& form, const QString& startFolder);
    void collect(ConfigurationForm& form) const;

signals:
    void managerRequested();

private:
    void showChoosers(bool on);
    void setFolder(const QString& folder);
    void listFiles();
    void browse();
    void chooseDrive();
    void chooseFile(const QString& name);
    void showPreview();

    Prompter& m_prompter;
    QCheckBox* m_show;
    std::array<QRadioButton*, 3> m_position{};
    QWidget* m_choosers;
    QComboBox* m_drive;
    QLineEdit* m_folder;
    QListWidget* m_files;
    QLabel* m_fileName;
    QLabel* m_preview;
};

}  // namespace rw
