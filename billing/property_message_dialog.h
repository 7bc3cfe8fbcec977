#pragma once
// "Individual Billing Message": the message printed on one property's bills, once or on
// every bill.

#include <QDialog>

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace rw {

class Prompter;
struct Session;

class PropertyMessageDialog : public QDialog {
    Q_OBJECT
public:
    PropertyMessageDialog(Session& session, Prompter& prompter, QWidget* parent = nullptr);

signals:
    // A message was stored for the property with this code.
    void messageSaved(const QString& code);

private:
    void show(const QString& code);
    void save();

    Session& m_session;
    Prompter& m_prompter;
    QComboBox* m_property;
    QLineEdit* m_message;
    QRadioButton* m_once;
    QRadioButton* m_permanent;
};

}  // namespace rw
