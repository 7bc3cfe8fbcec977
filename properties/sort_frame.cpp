/*
 * Builds the Sorting group box, where three exclusive radio buttons choose the sort key. OK and
 * Cancel only re-emit as okPressed and cancelPressed, and the owner reads key() when it handles
 * them. progress() lets a long sort move the bar while it runs.
 */
#include "properties/sort_frame.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace rw {

SortFrame::SortFrame(QWidget* parent) : QGroupBox("Sorting", parent)
{
    setObjectName("frmSortSelect");
    m_byCode = new QRadioButton("-   Property Code", this);
    m_byCode->setObjectName("Option2_0");
    // Property Code starts checked, and key() also falls back to Code when neither other button is
    // checked.
    m_byCode->setChecked(true);
    m_byName = new QRadioButton("-   Property Name", this);
    m_byName->setObjectName("Option2_1");
    m_byTenant = new QRadioButton("-   Tenant Code", this);
    m_byTenant->setObjectName("Option2_2");
    auto* ok = new QPushButton("&OK", this);
    ok->setObjectName("cmdOk");
    auto* cancel = new QPushButton("&Cancel", this);
    cancel->setObjectName("cmdCancel3");
    m_progress = new QProgressBar(this);
    m_progress->setObjectName("ProgressBar1");
    // A range of 0 to 1 at value 0 shows an empty bar until the first progress() call sets the
    // real total.
    m_progress->setRange(0, 1);
    m_progress->setValue(0);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_byCode);
    layout->addWidget(m_byName);
    layout->addWidget(m_byTenant);
    layout->addWidget(m_progress);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &SortFrame::okPressed);
    connect(cancel, &QPushButton::clicked, this, &SortFrame::cancelPressed);
}

SortKey SortFrame::key() const
{
    if (m_byName->isChecked())
        return SortKey::Name;
    if (m_byTenant->isChecked())
        return SortKey::TenantCode;
    return SortKey::Code;
}

void SortFrame::progress(int done, int total)
{
    m_progress->setRange(0, total);
    m_progress->setValue(done);
    // Lets the bar repaint during a sort that runs on the GUI thread; user input is held back, so
    // clicks and keys wait until the sort returns.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace rw
