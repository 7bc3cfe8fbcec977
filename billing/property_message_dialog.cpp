/*
 * Lets the user pick a property by its code, see the message stored for it, and save a new one as
 * once-only (kind 1) or permanent (kind 2). The constructor fills the combo with propertyCodes and
 * shows the message of the session's current property. Choosing an entry calls show, and Save
 * calls save. save checks that editing is allowed and that the text can be stored before it calls
 * savePropertyMessage, then emits messageSaved when the save succeeds. Every store error is
 * reported through the prompter rather than passed out of the dialog.
 */
#include "billing/property_message_dialog.h"

#include "billing/messages.h"
#include "platform/prompter.h"
#include "platform/qt_placement.h"
#include "properties/editing_lock.h"
#include "properties/register.h"
#include "screens/keys.h"
#include "screens/screen_helpers.h"
#include "screens/typed_text.h"
#include "store/session.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace rw {

PropertyMessageDialog::PropertyMessageDialog(Session& session, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_session(session), m_prompter(prompter)
{
    setObjectName("PropertyMessageFrm");
    setWindowTitle("Individual Billing Message");
    m_property = new QComboBox(this);
    m_property->setObjectName("cboProperty");
    // Editable so a code can be typed; with NoInsert a typed code is never added to the list, but
    // save still uses it through currentText.
    m_property->setEditable(true);
    m_property->setInsertPolicy(QComboBox::NoInsert);
    m_message = new QLineEdit(this);
    m_message->setObjectName("txtMessage");
    m_message->setMaxLength(static_cast<int>(kPropertyMessageMax));
    m_message->setToolTip("This message will be printed on next Bill for this property.");
    m_once = new QRadioButton(this);
    m_once->setObjectName("Option1_0");
    m_once->setToolTip("Make here for Message to be Printed on Next Bill Only.");
    // Once-only is the default kind for a new message.
    m_once->setChecked(true);
    m_permanent = new QRadioButton(this);
    m_permanent->setObjectName("Option1_1");
    m_permanent->setToolTip("Make here for Message to be Printed Every Month for this Prioperty");
    auto* onceLabel = new QLabel("Message Once Only", this);
    auto* permanentLabel = new QLabel("Make Message Permanent", this);
    auto* save = namedButton(this, "cmdSave3", "&Save");
    auto* cancel = namedButton(this, "cmdCancel2", "&Cancel");
    auto* exit = namedButton(this, "cmdExit3", "&Exit");

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("Select Property", this), 0, 0);
    grid->addWidget(m_property, 0, 1);
    grid->addWidget(new QLabel("Type Message", this), 1, 0);
    grid->addWidget(m_message, 1, 1);
    auto* kinds = new QHBoxLayout;
    kinds->addWidget(m_once);
    kinds->addWidget(onceLabel);
    kinds->addSpacing(24);
    kinds->addWidget(m_permanent);
    kinds->addWidget(permanentLabel);
    kinds->addStretch();
    grid->addLayout(kinds, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    buttons->addWidget(exit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    try {
        for (const auto& code : propertyCodes(m_session))
            m_property->addItem(QString::fromStdString(code));
        // The current property's message is shown only when propertyMessageAt finds one for
        // CurrentPropertyNo.
        if (auto shown = propertyMessageAt(m_session, m_session.CurrentPropertyNo))
            show(QString::fromStdString(shown->code));
    } catch (const std::exception& e) {
        // A failure part way leaves in the combo the codes that were added before it.
        m_prompter.tell(e.what(), Icon::Critical);
    }
    // activated fires only on a user's choice, so the setEditText inside show does not call show
    // again.
    connect(m_property, qOverload<int>(&QComboBox::activated), this,
            [this](int i) { show(m_property->itemText(i)); });
    connect(save, &QPushButton::clicked, this, &PropertyMessageDialog::save);
    // Cancel only clears the message text; the chosen property and kind stay as they are.
    connect(cancel, &QPushButton::clicked, m_message, &QLineEdit::clear);
    connect(exit, &QPushButton::clicked, this, &QDialog::accept);
    // Escape ends the dialog through accept, as Exit does.
    leaveOnEscape(*this, m_prompter, [this] { accept(); });
    resizeWithin(*this, QSize(600, 170));
}

void PropertyMessageDialog::show(const QString& code)
{
    try {
        m_property->setEditText(code);
        const auto m = propertyMessageFor(m_session, code.toStdString());
        // With no stored message the text box and the option keep whatever they showed before.
        if (!m)
            return;
        // Kind 1 ticks once-only; any other stored kind ticks permanent.
        m_message->setText(QString::fromStdString(m->message));
        (m->kind == 1 ? m_once : m_permanent)->setChecked(true);
    } catch (const std::exception& e) {
        m_prompter.tell(e.what(), Icon::Critical);
    }
}

void PropertyMessageDialog::save()
{
    try {
        // Editing permission is checked first, so nothing on the form is read when it is refused.
        if (!editingAllowedOrTell(m_session, m_prompter))
            return;
        const QString code = m_property->currentText();
        // The same numbering that show reads: 1 for once-only, 2 for permanent.
        const std::int16_t kind = m_once->isChecked() ? 1 : 2;
        // When the text is refused or not accepted, the form is left as it is for the user to
        // change.
        if (!storableOrAccepted(m_prompter, {m_message->text()}))
            return;
        // The code goes to the store untrimmed, but the signal carries it trimmed; typedWorkKept
        // and the signal run only when the save is reported as done.
        if (savePropertyMessage(m_session, code.toStdString(), m_message->text().toStdString(),
                                kind)) {
            typedWorkKept(*this);
            emit messageSaved(code.trimmed());
        }
    } catch (const std::exception& e) {
        m_prompter.tell(e.what(), Icon::Critical);
    }
}

}  // namespace rw
