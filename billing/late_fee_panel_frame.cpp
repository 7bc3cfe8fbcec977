/*
 * Builds the late-fee group box with a bold notice, two narrow edit boxes for days late and the
 * tax rate, and a Recalculate button whose click is forwarded as the frame's recalculate signal.
 * daysLate and taxRate return the boxes' text as typed, and clearBoxes empties both.
 */
#include "billing/late_fee_panel_frame.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace rw {

LateFeePanelFrame::LateFeePanelFrame(QWidget* parent) : QGroupBox(parent)
{
    setObjectName("DaysLateFrm");
    setToolTip("Late Fee details are set from the Property Screen.");
    auto* notice = new QLabel("This account is subject to a Late Fee.", this);
    notice->setObjectName("lblLateFeeNotice");
    QFont bold = notice->font();
    bold.setBold(true);
    notice->setFont(bold);
    m_days = new QLineEdit(this);
    m_days->setObjectName("DaysLateTxt");
    m_days->setMaximumWidth(60);
    m_rate = new QLineEdit(this);
    m_rate->setObjectName("LatePercentTxt");
    m_rate->setMaximumWidth(60);
    auto* recalc = new QPushButton("Recalculate", this);
    recalc->setObjectName("CmdRecalculate");
    recalc->setToolTip("Late Fee details are set from the Property Screen.");
    // Turned off so the button does not become the dialog's default button when it takes focus.
    recalc->setAutoDefault(false);
    connect(recalc, &QPushButton::clicked, this, &LateFeePanelFrame::recalculate);

    auto* grid = new QGridLayout(this);
    grid->addWidget(notice, 0, 0, 1, 4);
    grid->addWidget(new QLabel("How Many Days Late ?", this), 1, 0);
    grid->addWidget(m_days, 1, 1);
    grid->addWidget(new QLabel("Tax Rate on Late Fee ?", this), 2, 0);
    grid->addWidget(m_rate, 2, 1);
    grid->addWidget(new QLabel("%", this), 2, 2);
    // The button spans rows 1 and 2 of column 3, centred between the two boxes; stretching column
    // 2 pushes it to the right edge.
    grid->addWidget(recalc, 1, 3, 2, 1, Qt::AlignVCenter);
    grid->setColumnStretch(2, 1);
}

// Returns the raw text, neither trimmed nor parsed.
std::string LateFeePanelFrame::daysLate() const { return m_days->text().toStdString(); }

std::string LateFeePanelFrame::taxRate() const { return m_rate->text().toStdString(); }

void LateFeePanelFrame::clearBoxes()
{
    m_days->clear();
    m_rate->clear();
}

}  // namespace rw
