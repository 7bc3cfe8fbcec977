#pragma once
// "TenantSortOptions": asks for the key of the tenant sort. "Ok" stores the choice in the
// session's TenantSortBy and accepts; closing the window any other way chooses nothing.

#include "tenants/tenant_sort.h"

#include <QDialog>

#include <optional>

class QRadioButton;

namespace rw {

class TenantSortDialog : public QDialog {
    Q_OBJECT
public:
    explicit TenantSortDialog(Session& session, QWidget* parent = nullptr);

    // Shows the window modally; the key chosen with "Ok", or nothing.
    std::optional<TenantSortKey> choose();

private:
    void ok();

    Session& m_session;
    QRadioButton* m_byCode;
    QRadioButton* m_byName;
};

}  // namespace rw
