#pragma once
// The global message editor "Edit Global Message" and the notice "Global Message" that a
// billing run shows first while a global message is set.

#include <QDialog>
#include <filesystem>

class QLabel;
class QPlainTextEdit;

namespace rw {

class Prompter;

class GlobalMessageDialog : public QDialog {
    Q_OBJECT
public:
    GlobalMessageDialog(std::filesystem::path folder, Prompter& prompter,
                        QWidget* parent = nullptr);

signals:
    void saved(const QString& message);
    void cleared();

private:
    void save();

    std::filesystem::path m_folder;
    Prompter& m_prompter;
    QPlainTextEdit* m_text;
};

class GlobalMessageNotice : public QDialog {
    Q_OBJECT
public:
    GlobalMessageNotice(std::filesystem::path folder, Prompter& prompter,
                        QWidget* parent = nullptr);

private:
    void remove();
    void edit();

    std::filesystem::path m_folder;
    Prompter& m_prompter;
    QLabel* m_text;
};

}  // namespace rw
