#pragma once
// "User Defined": the eight label/value pairs of the tenant on the tenant screen.
// For a stored tenant the window reads its record and "Save" writes the pairs into it at
// once; for a tenant still being entered it edits the screen's pairs, which are written
// with the tenant.

#include "tenants/user_defined.h"

#include <QDialog>

class QLineEdit;

namespace rw {

class Prompter;

class UserDefinedFrm : public QDialog {
    Q_OBJECT
public:
    // `recordNo` 0: a tenant not yet on file; `pairs` are then shown.
    UserDefinedFrm(Session& session, Prompter& prompter, std::int32_t recordNo,
                   const UserPairs& pairs, QWidget* parent = nullptr);

    // The pairs as last saved (as given while nothing was saved).
    const UserPairs& pairs() const { return m_pairs; }
    bool saved() const { return m_saved; }

private:
    void showPairs(const UserPairs& pairs);
    UserPairs shown() const;
    void save();

    Session& m_session;
    Prompter& m_prompter;
    std::int32_t m_recordNo;
    UserPairs m_pairs;
    bool m_saved = false;
    std::array<QLineEdit*, kUserPairCount> m_labels{};
    std::array<QLineEdit*, kUserPairCount> m_values{};
};

}  // namespace rw
