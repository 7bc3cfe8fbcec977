/*
 * Edits the eight user-defined label/value pairs of one tenant. With a record number above zero,
 * the constructor replaces the given pairs with those read from Tenant.dat. In that case "Save"
 * writes the shown pairs into that record and rereads them. With zero, the pairs live only in
 * m_pairs, which the caller reads back through pairs() and saved() once the window closes. A
 * failed read is reported, and the given pairs are shown instead.
 */
#include "tenants/user_defined_frm.h"

#include "platform/prompter.h"
#include "platform/qt_placement.h"
#include "screens/keys.h"
#include "screens/screen_helpers.h"
#include "settings/passwords.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace rw {

UserDefinedFrm::UserDefinedFrm(Session& session, Prompter& prompter, std::int32_t recordNo,
                               const UserPairs& pairs, QWidget* parent)
    : QDialog(parent),
      m_session(session),
      m_prompter(prompter),
      m_recordNo(recordNo),
      m_pairs(pairs)
{
    setObjectName("UserDefinedFrm");
    setWindowTitle("User Defined");

    auto* grid = new QGridLayout;
    auto* description = new QLabel("Description", this);
    auto* dataHeading = new QLabel("Data", this);
    QFont bold = description->font();
    bold.setBold(true);
    description->setFont(bold);
    dataHeading->setFont(bold);
    grid->addWidget(description, 0, 0);
    grid->addWidget(dataHeading, 0, 1);
    for (std::size_t i = 0; i < kUserPairCount; ++i) {
        const QString n = QString::number(i);
        m_labels[i] = new QLineEdit(this);
        m_labels[i]->setObjectName("DescriptionTxt_" + n);
        // The limits equal the record's field widths (25 for labels, 40 for values), so
        // putUserPairs never has to cut typed text.
        m_labels[i]->setMaxLength(static_cast<int>(kUserLabelWidth));
        m_values[i] = new QLineEdit(this);
        m_values[i]->setObjectName("DataTxt_" + n);
        m_values[i]->setMaxLength(static_cast<int>(kUserValueWidth));
        const int row = static_cast<int>(i) + 1;
        grid->addWidget(m_labels[i], row, 0);
        grid->addWidget(m_values[i], row, 1);
    }
    // The columns widen in the same 25:40 proportion as the field widths.
    grid->setColumnStretch(0, 25);
    grid->setColumnStretch(1, 40);

    auto* saveButton = new QPushButton("&Save", this);
    saveButton->setObjectName("SaveCmd");
    // With neither button auto-default, pressing Enter in a field presses neither "Save" nor
    // "Exit".
    saveButton->setAutoDefault(false);
    auto* exitButton = new QPushButton("E&xit", this);
    exitButton->setObjectName("ExitCmd");
    exitButton->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(saveButton);
    buttons->addWidget(exitButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    resizeWithin(*this, QSize(560, sizeHint().height()));

    connect(saveButton, &QPushButton::clicked, this, &UserDefinedFrm::save);
    connect(exitButton, &QPushButton::clicked, this, &QDialog::reject);
    leaveOnEscape(*this, m_prompter, [this] { reject(); });

    try {
        if (m_recordNo > 0)
            m_pairs = readUserPairs(m_session, m_recordNo);
    } catch (const std::exception& e) {
        m_prompter.tell(e.what(), Icon::Critical);
    }
    showPairs(m_pairs);
}

void UserDefinedFrm::showPairs(const UserPairs& pairs)
{
    for (std::size_t i = 0; i < kUserPairCount; ++i) {
        m_labels[i]->setText(qs(pairs[i].label));
        m_values[i]->setText(qs(pairs[i].value));
    }
}

UserPairs UserDefinedFrm::shown() const
{
    UserPairs pairs;
    for (std::size_t i = 0; i < kUserPairCount; ++i)
        pairs[i] = {m_labels[i]->text().toStdString(), m_values[i]->text().toStdString()};
    return pairs;
}

void UserDefinedFrm::save()
{
    try {
        // The pairs are part of the tenant: the editing protection covers them too.
        if (!allowedOrTell(m_session, m_prompter, Protect::Editing))
            return;
        const UserPairs pairs = shown();
        // When record n no longer exists, the method returns at once, leaving m_saved and m_pairs
        // unchanged.
        if (m_recordNo > 0 && !saveUserPairs(m_session, m_recordNo, pairs))
            return;
        // The record is reread so that pairs() reports what is stored: trimmed text, with the
        // stored bytes kept in any slot whose trimmed text did not change.
        m_pairs = m_recordNo > 0 ? readUserPairs(m_session, m_recordNo) : pairs;
        m_saved = true;
        typedWorkKept(*this);
    } catch (const std::exception& e) {
        m_prompter.tell(e.what(), Icon::Critical);
    }
}

}  // namespace rw
