/*
 * A Qt tab that shows and edits the managing agent of the session's current property. fill() loads
 * the agent found for the trimmed property name into the boxes, and Cancel reruns fill() to throw
 * away edits. Save checks the editing lock and the typed texts before handing them to saveAgent.
 * Store calls run inside guarded() with the tab's Prompter.
 */
#include "properties/agent_tab.h"

#include "properties/agent.h"
#include "properties/editing_lock.h"
#include "properties/side_records.h"
#include "properties/side_tab_widgets.h"
#include "screens/keys.h"
#include "screens/typed_text.h"
#include "store/session.h"
#include "store/text.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace rw {

using namespace sidetab;

AgentTab::AgentTab(Session& session, Prompter& prompter, QWidget* parent)
    : QWidget(parent), m_session(session), m_prompter(prompter)
{
    setObjectName("AgentTab");

    m_propertyName = readOnlyBox(this, "txtDescription3", 30);

    auto* agent = new QGroupBox("Agent", this);
    agent->setObjectName("FrmAgent");
    // Each box is passed the maxLength of the matching AgentRecord field, so the box and the
    // record field share one limit.
    m_code = textBox(agent, "TxtAgentCode", AgentRecord::kAgentCode.maxLength(), 12);
    m_name = textBox(agent, "TxtAgentName", AgentRecord::kAgentName.maxLength(), 30);
    m_address1 = textBox(agent, "TxtAgentAddress1", AgentRecord::kAddress1.maxLength(), 30);
    m_address2 = textBox(agent, "TxtAgentAddress2", AgentRecord::kAddress2.maxLength(), 30);
    m_address3 = textBox(agent, "TxtAgentAddress3", AgentRecord::kAddress3.maxLength(), 20);
    m_contact = textBox(agent, "TxtAgentContact", AgentRecord::kContact.maxLength(), 20);
    m_phone = textBox(agent, "TxtAgentPhone", AgentRecord::kPhone.maxLength(), 20);
    m_fax = textBox(agent, "TxtAgentFax", AgentRecord::kFax.maxLength(), 20);
    auto* rows = new QFormLayout(agent);
    rows->setLabelAlignment(Qt::AlignRight);
    // FieldsStayAtSizeHint keeps each box at its own size instead of stretching it to the group's
    // width.
    rows->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    rows->addRow("Agent Code", m_code);
    rows->addRow("Agent Name", m_name);
    rows->addRow("Address1", m_address1);
    rows->addRow("Address2", m_address2);
    rows->addRow("Address3", m_address3);
    rows->addRow("Contact", m_contact);
    rows->addRow("Phone", m_phone);
    rows->addRow("Fax/E-mail", m_fax);

    auto* top = new QHBoxLayout;
    top->addWidget(heading(this, "Agent"));
    top->addStretch();
    top->addWidget(m_propertyName);

    const FootButtons foot =
        footButtons(this, "&Save", "CmdSaveAgent", "CmdCancelAgent", "CmdBackAgent");

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(agent);
    layout->addStretch();
    layout->addLayout(foot.row);

    connect(foot.save, &QPushButton::clicked, this, &AgentTab::save);
    // Cancel reloads the stored agent through fill(), discarding anything typed since the last
    // load.
    connect(foot.cancel, &QPushButton::clicked, this, &AgentTab::fill);
    // Back only forwards to backRequested; nothing typed is saved on the way.
    connect(foot.back, &QPushButton::clicked, this, &AgentTab::backRequested);
}

void AgentTab::fill()
{
    guarded(m_prompter, [&] {
        const std::string name = trim(currentProperty(m_session).PropertyName);
        // A property with no agent on file shows every box empty, apart from the property name.
        const AgentFields f = findAgent(m_session.folder, name).value_or(AgentFields{});
        m_propertyName->setText(qs(name));
        m_code->setText(qs(f.code));
        m_name->setText(qs(f.name));
        m_address1->setText(qs(f.address1));
        m_address2->setText(qs(f.address2));
        m_address3->setText(qs(f.address3));
        m_contact->setText(qs(f.contact));
        m_phone->setText(qs(f.phone));
        m_fax->setText(qs(f.fax));
    });
}

void AgentTab::save()
{
    // When editing is not allowed, the tab returns before any box is read or anything is written.
    if (!editingAllowedOrTell(m_session, m_prompter))
        return;
    AgentFields f;
    f.code = text(m_code);
    f.name = text(m_name);
    f.address1 = text(m_address1);
    f.address2 = text(m_address2);
    f.address3 = text(m_address3);
    f.contact = text(m_contact);
    f.phone = text(m_phone);
    f.fax = text(m_fax);
    // All eight texts are checked together. If storableOrAccepted returns false, the file is left
    // untouched.
    if (!storableOrAccepted(
            m_prompter, std::vector<std::string>{f.code, f.name, f.address1, f.address2, f.address3,
                                                 f.contact, f.phone, f.fax}))
        return;
    guarded(m_prompter, [&] {
        // typedWorkKept runs only when saveAgent stored the record. A blank agent code makes
        // saveAgent show its message and return false, so it is skipped.
        if (saveAgent(m_session.folder, currentProperty(m_session).PropertyName, f, m_prompter))
            typedWorkKept(*this);
    });
}

}  // namespace rw
