#pragma once
// The "Agent" tab of the second tab set: the managing agent of the property on screen.

#include <QWidget>

class QLineEdit;

namespace rw {

class Prompter;
struct Session;

class AgentTab : public QWidget {
    Q_OBJECT
public:
    AgentTab(Session& session, Prompter& prompter, QWidget* parent = nullptr);

    // Shows the agent of property session.CurrentPropertyNo, or blank boxes.
    void fill();

signals:
    void backRequested();

private:
    void save();

    Session& m_session;
    Prompter& m_prompter;
    QLineEdit* m_propertyName;
    QLineEdit* m_code;
    QLineEdit* m_name;
    QLineEdit* m_address1;
    QLineEdit* m_address2;
    QLineEdit* m_address3;
    QLineEdit* m_contact;
    QLineEdit* m_phone;
    QLineEdit* m_fax;
};

}  // namespace rw
