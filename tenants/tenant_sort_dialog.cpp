/*
 * Builds the modal window that asks for the tenant sort key, checking the key the session already
 * holds (Name, otherwise Code). "Ok" writes the checked key into the session's TenantSortBy and
 * accepts. choose then runs the window and reads the key back from the session, so the session is
 * the only place the choice is kept between the two.
 */
#include "tenants/tenant_sort_dialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace rw {

TenantSortDialog::TenantSortDialog(Session& session, QWidget* parent)
    : QDialog(parent), m_session(session)
{
    setObjectName("TenantSortOptions");
    setWindowTitle("Sort Tenants");
    auto* frame = new QGroupBox("Sort Tenants", this);
    frame->setObjectName("fraSortTenants");
    m_byCode = new QRadioButton("Sort by Tenant Code", frame);
    m_byCode->setObjectName("Option1_0");
    m_byName = new QRadioButton("Sort by Tenant Name", frame);
    m_byName->setObjectName("Option1_1");
    (tenantSortKeyOf(session) == TenantSortKey::Name ? m_byName : m_byCode)->setChecked(true);
    auto* options = new QVBoxLayout(frame);
    options->addWidget(m_byCode);
    options->addWidget(m_byName);

    auto* ok = new QPushButton("Ok", this);
    ok->setObjectName("cmdOk");
    ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    // The window is fixed at its natural size, but never narrower than 260 pixels.
    setFixedSize(sizeHint().expandedTo(QSize(260, 0)));
    connect(ok, &QPushButton::clicked, this, &TenantSortDialog::ok);
}

void TenantSortDialog::ok()
{
    // The key must be stored before accept(), because choose reads it back from the session once
    // exec returns.
    setTenantSortBy(m_session, m_byCode->isChecked() ? TenantSortKey::Code : TenantSortKey::Name);
    accept();
}

std::optional<TenantSortKey> TenantSortDialog::choose()
{
    // Any close other than "Ok" rejects, so no key is returned and the session's key is left as it
    // was.
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return tenantSortKeyOf(m_session);
}

}  // namespace rw
