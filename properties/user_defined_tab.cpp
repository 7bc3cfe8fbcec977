/*
 * Shows and saves the ten user-defined fields of the current property. fill() reads the shared
 * labels and this property's values through loadUserFields into two columns of boxes, and save()
 * writes both back through saveUserFields. Cancel refills from file, which drops any unsaved
 * edits. A save must pass the editing lock and the storable-text check before anything is written.
 * Both file steps run guarded, so a StoreError is shown through the prompter instead of leaving
 * the slot.
 */
#include "properties/user_defined_tab.h"

#include "properties/editing_lock.h"
#include "properties/side_records.h"
#include "properties/side_tab_widgets.h"
#include "screens/keys.h"
#include "screens/screen_helpers.h"
#include "screens/typed_text.h"
#include "store/session.h"
#include "store/text.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace rw {

using namespace sidetab;

UserDefinedTab::UserDefinedTab(Session& session, Prompter& prompter, QWidget* parent)
    : QWidget(parent), m_session(session), m_prompter(prompter)
{
    setObjectName("UserDefinedTab");

    // The property name is only shown: it is read-only and takes no focus.
    m_propertyName = readOnlyBox(this, "TxtDescription8", 30);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    // What each column holds: the descriptions are shared by every property, the data is this
    // property's own.
    grid->addWidget(namedLabel(this, "lblUserLabelsHeading", "Description (all properties)"), 0, 0);
    grid->addWidget(namedLabel(this, "lblUserValuesHeading", "Data for this property"), 0, 1);
    for (std::size_t i = 0; i < kUserFieldCount; ++i) {
        const QByteArray labelName = "UserLblTxt" + QByteArray::number(static_cast<int>(i));
        const QByteArray valueName = "UserTxt" + QByteArray::number(static_cast<int>(i));
        // Maximum lengths come from the record field definitions, so typed text cannot be longer
        // than the settings label slot or the user.dat value slot.
        m_labels[i] = textBox(this, labelName.constData(),
                              LandlordRecord::kPropertyFieldLabel.maxLength(), 22);
        m_labels[i]->setToolTip("Enter Description");
        m_values[i] =
            textBox(this, valueName.constData(), UserFieldsRecord::kFieldValue.maxLength(), 44);
        m_values[i]->setToolTip("Enter Data");
        // Row 0 holds the column headings, so field i sits on grid row i + 1.
        const int row = static_cast<int>(i) + 1;
        grid->addWidget(m_labels[i], row, 0);
        grid->addWidget(m_values[i], row, 1);
    }
    grid->setColumnStretch(0, 1);
    // The value column gets twice the spare width of the label column.
    grid->setColumnStretch(1, 2);

    auto* top = new QHBoxLayout;
    top->addWidget(heading(this, "User Defined"));
    top->addStretch();
    top->addWidget(m_propertyName);

    const FootButtons foot = footButtons(this, "&Save", "CmdSave", "CmdCancel8", "CmdBack8");

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(foot.row);

    connect(foot.save, &QPushButton::clicked, this, &UserDefinedTab::save);
    // Cancel just refills from file; labels and values both go back to what is stored.
    connect(foot.cancel, &QPushButton::clicked, this, &UserDefinedTab::fill);
    connect(foot.back, &QPushButton::clicked, this, &UserDefinedTab::backRequested);
}

void UserDefinedTab::fill()
{
    guarded(m_prompter, [&] {
        // Trimmed for display. The lookup keys the name through propertyKey, which trims again, so
        // trimming here does not change which record is found.
        const std::string name = trim(currentProperty(m_session).PropertyName);
        const UserFields f = loadUserFields(m_session.folder, name);
        m_propertyName->setText(qs(name));
        for (std::size_t i = 0; i < kUserFieldCount; ++i) {
            m_values[i]->setText(qs(f.values[i]));
            m_labels[i]->setText(qs(f.labels[i]));
        }
    });
}

void UserDefinedTab::save()
{
    // The lock is checked before the boxes are read, so a refused save writes nothing and leaves
    // the typed text in place.
    if (!editingAllowedOrTell(m_session, m_prompter))
        return;
    UserFields f;
    for (std::size_t i = 0; i < kUserFieldCount; ++i) {
        f.labels[i] = text(m_labels[i]);
        f.values[i] = text(m_values[i]);
    }
    // All twenty texts, labels first, go through a single storableOrAccepted call; when it returns
    // false nothing is saved.
    std::vector<std::string> typed(f.labels.begin(), f.labels.end());
    typed.insert(typed.end(), f.values.begin(), f.values.end());
    if (!storableOrAccepted(m_prompter, typed))
        return;
    guarded(m_prompter, [&] {
        // The labels saved here go into the settings, so they change the descriptions every
        // property shows.
        saveUserFields(m_session.folder, currentProperty(m_session).PropertyName, f);
        // Reached only when saveUserFields returns; a throw skips it.
        typedWorkKept(*this);
    });
}

}  // namespace rw
