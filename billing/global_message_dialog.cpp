/*
 * Two dialogs over the global message kept in the data folder: a notice showing it with Delete,
 * Edit and Ok, and an editor. Both read the stored message when built. The editor's saved signal
 * carries the message read back after a save, and cleared reports Cancel. While the editor is
 * open, the notice connects both signals to its label, so the label follows what the editor did.
 * Store errors in reading, saving or deleting are shown through the prompter by showingErrors
 * instead of escaping.
 */
#include "billing/global_message_dialog.h"

#include "billing/messages.h"
#include "platform/prompter.h"
#include "platform/qt_placement.h"
#include "screens/keys.h"
#include "screens/screen_helpers.h"
#include "screens/typed_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace rw {

GlobalMessageDialog::GlobalMessageDialog(std::filesystem::path folder, Prompter& prompter,
                                         QWidget* parent)
    : QDialog(parent), m_folder(std::move(folder)), m_prompter(prompter)
{
    setObjectName("GlobalMessageFrm");
    setWindowTitle("Edit Global Message");
    auto* caption = new QLabel("Message to Appear on All Bills.", this);
    caption->setObjectName("lblCaption");
    caption->setFrameShape(QFrame::Box);
    caption->setAlignment(Qt::AlignCenter);
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName("GlobalMessageTxt");
    m_text->setTabChangesFocus(true);
    m_text->setMaximumHeight(70);
    // The box takes at most the 80 characters a bill line holds.
    connect(m_text, &QPlainTextEdit::textChanged, this, [this] {
        const QString t = m_text->toPlainText();
        if (t.size() > static_cast<int>(kGlobalMessageMax)) {
            m_text->setPlainText(t.left(static_cast<int>(kGlobalMessageMax)));
            m_text->document()->setModified(true);  // still typed, not stored
            // setPlainText leaves the cursor at the start, so it is moved back to the end for
            // further typing.
            m_text->moveCursor(QTextCursor::End);
        }
    });
    auto* save = namedButton(this, "cmdSave", "&Save");
    auto* cancel = namedButton(this, "cmdCancel", "&Cancel");
    auto* exit = namedButton(this, "cmdExit2", "E&xit");

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    buttons->addWidget(exit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addWidget(m_text);
    layout->addLayout(buttons);

    // If the read fails, the error is shown and the box starts empty.
    showingErrors(m_prompter, [&] {
        m_text->setPlainText(QString::fromStdString(readGlobalMessage(m_folder)));
    });
    connect(save, &QPushButton::clicked, this, &GlobalMessageDialog::save);
    // Cancel empties the box and reports cleared. The stored message is not touched here, and the
    // dialog stays open.
    connect(cancel, &QPushButton::clicked, this, [this] {
        m_text->clear();
        emit cleared();
    });
    // Exit closes without saving what is in the box.
    connect(exit, &QPushButton::clicked, this, &QDialog::accept);
    leaveOnEscape(*this, m_prompter, [this] { accept(); });
    resizeWithin(*this, QSize(620, 200));
}

void GlobalMessageDialog::save()
{
    showingErrors(m_prompter, [&] {
        const std::string text = m_text->toPlainText().toStdString();
        // A refusal leaves the box as typed and stores nothing.
        if (!storableOrAccepted(m_prompter, std::vector<std::string>{text}))
            return;
        // Only after a successful save is the typed work marked kept. saved then sends the message
        // read back from the folder, so listeners get the stored form.
        if (saveGlobalMessage(m_folder, text, m_prompter)) {
            typedWorkKept(*this);
            emit saved(QString::fromStdString(readGlobalMessage(m_folder)));
        }
    });
}

GlobalMessageNotice::GlobalMessageNotice(std::filesystem::path folder, Prompter& prompter,
                                         QWidget* parent)
    : QDialog(parent), m_folder(std::move(folder)), m_prompter(prompter)
{
    setObjectName("GlobalNoticeFrm");
    setWindowTitle("Global Message");
    auto* announce = new QLabel(kGlobalAnnouncement, this);
    announce->setObjectName("AnnounceLbl");
    announce->setAlignment(Qt::AlignCenter);
    QFont small = announce->font();
    // The announcement is shown at 85% of the label's normal point size.
    small.setPointSizeF(small.pointSizeF() * 0.85);
    announce->setFont(small);
    m_text = new QLabel(this);
    m_text->setObjectName("GlobalMessageTxt");
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setWordWrap(true);
    m_text->setFrameShape(QFrame::StyledPanel);
    m_text->setMinimumHeight(60);
    auto* del = namedButton(this, "DeleteCmd", "Delete Message");
    auto* edit = namedButton(this, "EditCmd", "Edit Message");
    auto* ok = namedButton(this, "OkCmd", "Ok");
    ok->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(del);
    buttons->addWidget(edit);
    buttons->addStretch();
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(announce);
    layout->addWidget(m_text);
    layout->addLayout(buttons);

    showingErrors(m_prompter,
                  [&] { m_text->setText(QString::fromStdString(readGlobalMessage(m_folder))); });
    connect(del, &QPushButton::clicked, this, &GlobalMessageNotice::remove);
    connect(edit, &QPushButton::clicked, this, &GlobalMessageNotice::edit);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    resizeWithin(*this, QSize(460, 200));
}

void GlobalMessageNotice::remove()
{
    showingErrors(m_prompter, [&] {
        // The label is cleared only after the delete succeeds; if it fails, the message stays
        // shown beside the error.
        deleteGlobalMessage(m_folder);
        m_text->clear();
    });
}

void GlobalMessageNotice::edit()
{
    GlobalMessageDialog editor(m_folder, m_prompter, this);
    // The editor lives on this function's stack, so both connections end when the modal exec
    // returns.
    connect(&editor, &GlobalMessageDialog::saved, m_text, &QLabel::setText);
    connect(&editor, &GlobalMessageDialog::cleared, m_text, &QLabel::clear);
    editor.exec();
}

}  // namespace rw
