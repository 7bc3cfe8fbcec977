/*
 * The Sort window: three radio buttons choose the key, and Ok runs sort() through showingErrors
 * with the context's prompter. sort() takes the folder and date order from the session and the
 * short-date pattern from the clock. It hands them to sortLedger with a callback that moves the
 * progress bar and with the kept-tail notice, then accepts the dialog.
 */
#include "ledger/ledger_sort_dialog.h"

#include "ledger/ledger_book.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "screens/screen_helpers.h"
#include "store/session.h"

#include <QProgressBar>
#include <QRadioButton>
#include <QVBoxLayout>

namespace rw {

LedgerSortDialog::LedgerSortDialog(ScreenContext& context, QWidget* parent)
    : QDialog(parent), m_context(context)
{
    setObjectName("SortHistoryFrm");
    setWindowTitle("Sort");
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    m_byDate = new QRadioButton("Sort by Date", this);
    m_byDate->setObjectName("Option1");
    m_byProperty = new QRadioButton("Sort by Property", this);
    m_byProperty->setObjectName("Option2");
    m_byTenant = new QRadioButton("Sort by Tenant", this);
    m_byTenant->setObjectName("Option3");
    auto* ok = namedButton(this, "OkCmd", "Ok");
    ok->setDefault(true);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName("ProgressBar1");
    m_progress->setValue(0);
    for (QWidget* w : {static_cast<QWidget*>(m_byDate), static_cast<QWidget*>(m_byProperty),
                       static_cast<QWidget*>(m_byTenant), static_cast<QWidget*>(ok),
                       static_cast<QWidget*>(m_progress)})
        layout->addWidget(w);
    // If sort() throws, control leaves it before accept(), so the dialog stays open after the
    // error is shown.
    connect(ok, &QPushButton::clicked, this,
            [this] { showingErrors(m_context.prompter, [this] { sort(); }); });
}

void LedgerSortDialog::sort()
{
    std::optional<LedgerSortKey> key;
    if (m_byDate->isChecked())
        key = LedgerSortKey::Date;
    else if (m_byProperty->isChecked())
        key = LedgerSortKey::Property;
    else if (m_byTenant->isChecked())
        key = LedgerSortKey::Tenant;
    // No option chosen sorts nothing; the ledger screen opens again all the same.
    if (key) {
        const Session& s = m_context.session;
        sortLedger(
            s.folder, *key, s.DateFormat, m_context.clock.shortDatePattern(),
            [this](std::int32_t done, std::int32_t count) {
                // sortLedger reports every kLedgerProgressStep entries and at the last one, so the
                // bar's range is reset to the count on each call.
                m_progress->setMaximum(std::max(count, 1));
                m_progress->setValue(done);
            },
            keptTailNotice(m_context.prompter));
    }
    accept();
}

}  // namespace rw
