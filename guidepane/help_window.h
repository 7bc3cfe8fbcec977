#pragma once
// Guidepane's one window "Help": a contents list of the topic titles, a case-sensitive word
// search over the topic texts, and the reading pane. Every lookup reads the topics file afresh.

#include <QWidget>

#include <cstddef>
#include <filesystem>
#include <vector>

class QLineEdit;
class QListWidget;
class QTabWidget;
class QTextEdit;

namespace rw {

class Prompter;

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    HelpWindow(Prompter& prompter, std::filesystem::path helpFile, QWidget* parent = nullptr);

    // Window load: the Contents tab in front, the titles listed and the last topic's text
    // shown; "No Data on File" when the file is missing or holds no topic.
    void loadContents();
    // The text of topic `position` (0-based, file order), read afresh; empty when gone.
    void showTopic(std::size_t position);
    // "List Topics": the titles of the topics whose text holds the word as typed.
    void search();

private:
    Prompter& m_prompter;
    std::filesystem::path m_helpFile;
    QTabWidget* m_tabs = nullptr;
    QListWidget* m_contents = nullptr;
    QLineEdit* m_word = nullptr;
    QListWidget* m_results = nullptr;
    QTextEdit* m_pane = nullptr;
    // The topic of each result line.
    std::vector<std::size_t> m_resultTopics;

    void usePlainFont();
};

}  // namespace rw
