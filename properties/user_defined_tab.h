#pragma once
// The "User Defined" tab of the second tab set: ten values of the property on screen
// beside ten labels that every property shares.

#include "properties/user_fields.h"

#include <QWidget>

#include <array>

class QLineEdit;

namespace rw {

class Prompter;
struct Session;

class UserDefinedTab : public QWidget {
    Q_OBJECT
public:
    UserDefinedTab(Session& session, Prompter& prompter, QWidget* parent = nullptr);

    // Shows the values of property session.CurrentPropertyNo and the shared labels.
    void fill();

signals:
    void backRequested();

private:
    void save();

    Session& m_session;
    Prompter& m_prompter;
    QLineEdit* m_propertyName;
    std::array<QLineEdit*, kUserFieldCount> m_labels{};
    std::array<QLineEdit*, kUserFieldCount> m_values{};
};

}  // namespace rw
