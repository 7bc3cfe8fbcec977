#pragma once
// The note shown before a billing run unless the user asked not to see it again.

#include <QDialog>

#include <filesystem>

class QCheckBox;

namespace rw {

class Prompter;

class UpdatingLedgerNote : public QDialog {
    Q_OBJECT
public:
    UpdatingLedgerNote(std::filesystem::path folder, Prompter& prompter, QWidget* parent = nullptr);

private:
    void onOk();

    std::filesystem::path m_folder;
    Prompter& m_prompter;
    QCheckBox* m_dontShow;
};

}  // namespace rw
