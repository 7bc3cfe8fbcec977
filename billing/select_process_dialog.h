#pragma once
// "Select Process": the billing period text and the way to run the period (print all,
// view each, post only). Ok accepts the dialog; the caller runs the choice.

#include "billing/billing_run.h"

#include <QDialog>

class QButtonGroup;
class QLineEdit;

namespace rw {

class Clock;
class Prompter;

class SelectProcessDialog : public QDialog {
    Q_OBJECT
public:
    SelectProcessDialog(const Session& session, Prompter& prompter, const Clock& clock,
                        QWidget* parent = nullptr);

    BillingMode mode() const { return m_mode; }
    QString periodText() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showGlobalMessage();

    const Session& m_session;
    Prompter& m_prompter;
    BillingMode m_mode = BillingMode::ViewEach;
    QLineEdit* m_period;
    bool m_noticeShown = false;
};

}  // namespace rw
