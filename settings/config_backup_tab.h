#pragma once
// The "Backing up" tab: where backups go and what happens on exit.

#include "settings/configuration.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace rw {

class Prompter;

class ConfigBackupTab : public QWidget {
    Q_OBJECT
public:
    ConfigBackupTab(Prompter& prompter, QWidget* parent = nullptr);

    void fill(const ConfigurationForm& form);
    void collect(ConfigurationForm& form) const;

private:
    void browse();
    void chooseDrive();
    void enableOptions();

    Prompter& m_prompter;
    QLineEdit* m_folder;
    QComboBox* m_drive;
    QCheckBox* m_dontBackup;
    QRadioButton* m_auto;
    QRadioButton* m_ask;
};

}  // namespace rw
