#pragma once
// The billing screen: the bill of one property at a time as it will print, with stepping
// through the properties, the late fee, "Apply Charges", printing and posting. Opening it
// remembers the main window's position and starts at property 1; closing puts the
// position back.

#include "billing/bill_calc.h"
#include "ledger/ledger.h"
#include "screens/screen_printer.h"
#include "store/records.h"

#include <QDialog>

#include <memory>
#include <set>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace rw {

class DateBox;

class ChargeTableFrame;
class Clock;
class LateFeePanelFrame;
class LetterheadPreviewFrame;
class Prompter;
struct Session;

class BillingScreen : public QDialog {
    Q_OBJECT
public:
    BillingScreen(Session& session, Prompter& prompter, const Clock& clock,
                  ScreenPrinterFactory printers, QWidget* parent = nullptr);

    // The time text LP.log lines carry; the system's short time form unless replaced.
    void setTimeSource(std::function<std::string()> now) { m_now = std::move(now); }

protected:
    void done(int result) override;

private:
    QWidget* buildAddressRow();
    QWidget* buildNavigation();
    // The chooser's date as the data files hold dates.
    std::string billDate() const;
    BillRequest request(bool keepLine7) const;
    void showBill(bool keepLine7);
    void showShown();
    void step(int delta);
    void tenantChosen(int index);
    void lateFeeRecalculate();
    // A bill of a damaged charge is neither printed nor posted: says so.
    bool refusedAsDamaged();
    // Nor is the bill of a property without a tenant, as in the runs.
    bool refusedAsVacant();
    // Posting a bill in a month the property has already been billed for needs a Yes.
    bool confirmedPostingAgain();
    // Update Ledger is offered for a bill not yet posted by this screen.
    void offerPosting();
    void print();
    void post();
    // Runs a slot's work, showing a file error instead of letting it escape.
    void guarded(const std::function<void()>& work);

    Session& m_session;
    Prompter& m_prompter;
    const Clock& m_clock;
    ScreenPrinterFactory m_printers;
    std::unique_ptr<ScreenPrinter> m_printer;  // set once the printer was chosen
    std::function<std::string()> m_now;

    std::int32_t m_mainPosition = 1;
    // The ledger's figures, read once when the screen opens and kept by its own postings.
    LedgerIndex m_ledger;
    std::int32_t m_propertyCount = 0;
    std::int32_t m_tenantCount = 0;
    std::vector<std::string> m_codes;  // tenant code of each property, record order
    LandlordRecord m_settings;
    ComputedBill m_shown;
    std::set<std::int32_t> m_postedHere;  // properties posted since the screen opened
    bool m_restored = false;

    LetterheadPreviewFrame* m_letterhead;
    ChargeTableFrame* m_table;
    LateFeePanelFrame* m_lateFee;
    QPushButton* m_previous;
    QPushButton* m_next;
    QComboBox* m_tenants;
    DateBox* m_date;
    QLabel* m_addressee[4];
    QLabel* m_propertyId;
    QLabel* m_propertyName;
    QLabel* m_propertyAddress1;
    QCheckBox* m_apply;
    QLineEdit* m_globalMessage;
    QLineEdit* m_propertyMessage;
    QPushButton* m_post;
};

}  // namespace rw
