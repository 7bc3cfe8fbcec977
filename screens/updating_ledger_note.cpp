/*
 * A modal note with a heading, three wrapped paragraphs and a tick box. Ok closes it, and when the
 * box is ticked it first writes into the landlord settings of `folder` that the note is hidden. A
 * store failure is told through the prompter, and the dialog closes all the same.
 */
#include "screens/updating_ledger_note.h"

#include "platform/prompter.h"
#include "store/settings.h"
#include "store/store_error.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace rw {

namespace {
// Each entry becomes one word-wrapped label, in this order, under the heading.
constexpr const char* kParagraphs[] = {
    "Printing an Invoice does not record the information in the Ledger, thus, any number of "
    "copies may be printed at this time.",
    "Once you Update the Ledger, the Tenants new Balance is calculated and entered (Posted) "
    "into the Ledger.",
    "This effectively finishes the process for this Tenant for this Billing Period.",
};
}  // namespace

UpdatingLedgerNote::UpdatingLedgerNote(std::filesystem::path folder, Prompter& prompter,
                                       QWidget* parent)
    : QDialog(parent), m_folder(std::move(folder)), m_prompter(prompter)
{
    setObjectName("UpdatingLedgerNote");
    setWindowTitle("Updating Ledger");
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel("Updating Ledger", this);
    heading->setObjectName("lblHeading");
    QFont bold = heading->font();
    bold.setBold(true);
    // The heading is 1.3 times the dialog's font: a 9 point font gives 11.7 points.
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    heading->setFont(bold);
    layout->addWidget(heading);

    int n = 0;
    for (const char* text : kParagraphs) {
        auto* paragraph = new QLabel(text, this);
        // The count is raised before use, so the labels are named lblParagraph1 to lblParagraph3,
        // not from 0.
        paragraph->setObjectName(QStringLiteral("lblParagraph%1").arg(++n));
        paragraph->setWordWrap(true);
        layout->addWidget(paragraph);
    }

    m_dontShow = new QCheckBox("Don't Show this Window again.", this);
    m_dontShow->setObjectName("chkDontShow");
    auto* ok = new QPushButton("&Ok", this);
    ok->setObjectName("cmdOk");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &UpdatingLedgerNote::onOk);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_dontShow);
    bottom->addStretch();
    bottom->addWidget(ok);
    layout->addSpacing(6);
    layout->addLayout(bottom);
    // Only the width is fixed; the wrapped paragraphs take the height they need at 440 pixels.
    setFixedWidth(440);
}

void UpdatingLedgerNote::onOk()
{
    // Only a ticked box writes; an unticked one leaves HideLedgerInfo as stored, so Ok never turns
    // the note back on.
    if (m_dontShow->isChecked()) {
        try {
            updateSettings(m_folder, [](LandlordRecord& r) { r.HideLedgerInfo = -1; });
        } catch (const StoreError& e) {
            // The error is told, but accept() below still runs, so a failing store does not hold
            // the user in the note.
            m_prompter.tell(e.what(), Icon::Critical);
        }
    }
    accept();
}

}  // namespace rw
