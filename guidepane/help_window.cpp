/*
 * Builds the Help window and wires its lookups: a Contents tab listing one line per topic, a
 * Search tab with the word box and its result list, and the read-only pane that shows a topic's
 * text. Every action rereads the file through readHelpFile, so a row chosen in a list is looked up
 * again in the fresh topic list. m_resultTopics maps each search result row back to its topic
 * position, and search refills it together with the result list.
 */
#include "guidepane/help_window.h"

#include "guidepane/help_topics.h"
#include "platform/prompter.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include <utility>

namespace rw {

namespace {
constexpr const char* kSearchNote =
    "      Type in the Word to Search for.       Note:  Word is Case Sensitive.";

// Line ends of the file (CR LF) as the pane takes them.
QString toQt(const std::string& text)
{
    // Only CR LF pairs become LF; a lone CR is left as it is.
    return QString::fromStdString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}
}  // namespace

HelpWindow::HelpWindow(Prompter& prompter, std::filesystem::path helpFile, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_prompter(prompter),
      m_helpFile(std::move(helpFile))
{
    setObjectName("frmHelp");
    setWindowTitle("Help");

    auto* frame = new QFrame(this);
    frame->setObjectName("Frame1");
    frame->setFrameShape(QFrame::StyledPanel);

    m_tabs = new QTabWidget(frame);
    m_tabs->setObjectName("SSTab1");

    auto* contentsPage = new QWidget;
    m_contents = new QListWidget(contentsPage);
    m_contents->setObjectName("List1");
    auto* contentsLayout = new QVBoxLayout(contentsPage);
    contentsLayout->addWidget(m_contents);
    m_tabs->addTab(contentsPage, "Contents");

    auto* searchPage = new QWidget;
    auto* note = new QLabel(kSearchNote, searchPage);
    note->setObjectName("Label1");
    note->setWordWrap(true);
    m_word = new QLineEdit(searchPage);
    m_word->setObjectName("Text1");
    auto* listTopics = new QPushButton("List Topics", searchPage);
    listTopics->setObjectName("ListTopicsCmd");
    listTopics->setToolTip("NOTE: Search string is Case sensitive");
    listTopics->setAutoDefault(true);
    m_results = new QListWidget(searchPage);
    m_results->setObjectName("List2");
    auto* searchLayout = new QVBoxLayout(searchPage);
    searchLayout->addWidget(note);
    searchLayout->addWidget(m_word);
    searchLayout->addWidget(listTopics);
    searchLayout->addWidget(m_results);
    m_tabs->addTab(searchPage, "Search");

    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(m_tabs);

    m_pane = new QTextEdit(this);
    m_pane->setObjectName("RichTextBox1");
    m_pane->setTabChangesFocus(true);
    m_pane->setReadOnly(true);
    m_pane->setAcceptRichText(false);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(frame, 1);
    layout->addWidget(m_pane, 1);
    // The size is fixed, and each half of the window takes an equal share through the stretch
    // factors above.
    setFixedSize(900, 540);

    // The clicked row is used directly as the topic position. This holds because loadContents adds
    // one line per topic, in file order.
    connect(m_contents, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        usePlainFont();
        showTopic(static_cast<std::size_t>(m_contents->row(item)));
    });
    // Enter in a list reads the line under the cursor, as a click does.
    connect(m_contents, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        usePlainFont();
        showTopic(static_cast<std::size_t>(m_contents->row(item)));
    });
    const auto showResult = [this](QListWidgetItem* item) {
        const int row = m_results->row(item);
        // Guards a row with no entry in m_resultTopics, such as -1 for an item not in the list.
        if (row < 0 || static_cast<std::size_t>(row) >= m_resultTopics.size())
            return;
        m_pane->clear();
        usePlainFont();
        showTopic(m_resultTopics[static_cast<std::size_t>(row)]);
    };
    connect(m_results, &QListWidget::itemClicked, this, showResult);
    connect(m_results, &QListWidget::itemActivated, this, showResult);
    connect(listTopics, &QPushButton::clicked, this, &HelpWindow::search);
    connect(m_word, &QLineEdit::returnPressed, this, &HelpWindow::search);
}

void HelpWindow::usePlainFont()
{
    // Each shown topic resets the pane to 10-point regular, whatever font it had before.
    QFont font = m_pane->font();
    font.setPointSize(10);
    font.setBold(false);
    m_pane->setFont(font);
}

void HelpWindow::loadContents()
{
    m_tabs->setCurrentIndex(0);
    m_contents->clear();
    const auto topics = readHelpFile(m_helpFile);
    // A file that reads but holds no complete topic gets the same warning as a missing one, and
    // the contents list stays empty.
    if (!topics || topics->empty()) {
        m_prompter.tell(kNoHelpData, Icon::Warning, "Help");
        return;
    }
    for (const HelpTopic& topic : *topics)
        m_contents->addItem(toQt(contentsLine(topic)));
    m_pane->setPlainText(toQt(topics->back().text));
}

void HelpWindow::showTopic(std::size_t position)
{
    const auto topics = readHelpFile(m_helpFile);
    // The file may have changed since the list was filled. A position past its new end clears the
    // pane rather than showing old text.
    if (!topics || position >= topics->size()) {
        m_pane->clear();
        return;
    }
    m_pane->setPlainText(toQt((*topics)[position].text));
}

void HelpWindow::search()
{
    m_results->clear();
    // Both lists are emptied first, so a missing file leaves no results rather than old ones, and
    // the two lists stay in step row for row.
    m_resultTopics.clear();
    const auto topics = readHelpFile(m_helpFile);
    if (!topics)
        return;
    // The word is not trimmed, so "rent " with its trailing space finds different topics than
    // "rent".
    m_resultTopics = searchTopics(*topics, m_word->text().toStdString());
    for (std::size_t position : m_resultTopics)
        m_results->addItem(toQt((*topics)[position].title));
}

}  // namespace rw
