#pragma once
// The "Receipts" screen: a payment received for one property at a time. Choosing a property
// shows its tenant, its balance (offered as the amount) and its late fee; "Enter" posts the
// receipt (and the late fee before it) when posting is ticked and prints a receipt when
// printing is ticked. The balance is read from the ledger once per property chosen and once
// after each posting; typing only redraws. The amount offered is the balance with the late
// fee the receipt would charge; it follows the date and the fee until the user types an
// amount. After a posting the amount, reference and paid-to boxes are cleared and the new
// balance is offered; posting the same receipt again is asked first.

#include "receipts/receipt.h"
#include "receipts/receipt_print.h"
#include "screens/screen_printer.h"
#include "store/records.h"

#include <QDialog>

#include <cstdint>
#include <optional>
#include <string>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace rw {

class DateBox;

class Clock;
class Prompter;
struct Session;

class ReceiptsFrm : public QDialog {
    Q_OBJECT
public:
    ReceiptsFrm(Session& session, Prompter& prompter, const Clock& clock,
                ScreenPrinterFactory printers, QWidget* parent = nullptr);

    // The receipt as it would print now (the layout the preview shows).
    ReceiptForm currentForm() const;

private:
    void buildControls();
    void fillOnOpening();
    // cboProperty chosen: the property, its tenant and its balance read once.
    void propertyChosen();
    // DisplayNewData: every shown figure from what was read, nothing read again.
    void displayNewData();
    void showLateFeeFrame();
    void showFee(const std::string& fee);
    // The amount box := the balance with the fee shown (no "typed" reaction).
    void offerAmount();
    // After a change of date or fee: offered again unless the user typed an amount.
    void followOffer();
    void daysChanged();
    void taxChanged();
    void enter();
    void clearEntry();
    void preview();
    bool hasData() const;
    Date receiptDate() const;
    std::string entryDate() const;
    ReceiptRequest request() const;
    // Prints the layout. Failed when the printer or file would not take it (said in a message
    // that, with `posting`, adds that nothing was posted); NotPrinted when the user cancelled
    // the printer dialog or closed the preview.
    enum class Printing { Printed, NotPrinted, Failed };
    Printing printForm(const ReceiptForm& form, bool posting);
    void guarded(const std::function<void()>& work);

    Session& m_session;
    Prompter& m_prompter;
    const Clock& m_clock;
    ScreenPrinterFactory m_printers;

    LandlordRecord m_settings;
    std::int32_t m_tenantCount = 0;
    std::optional<PropertyRecord> m_property;
    std::optional<TenantRecord> m_tenant;
    PropertyStanding m_standing;
    LateFeeFrame m_frame;
    RecentReceipts m_recent;
    bool m_redrawing = false;
    bool m_amountTyped = false;  // the amount box holds the user's figure, not the offer

    QLabel* m_landlordName = nullptr;
    QLabel* m_selectCaption = nullptr;
    QComboBox* m_properties = nullptr;
    DateBox* m_date = nullptr;
    QLabel* m_tenantName = nullptr;
    QLabel* m_propertyName = nullptr;
    QLabel* m_symbols[3] = {};
    QLineEdit* m_amount = nullptr;
    QLineEdit* m_reference = nullptr;
    QLineEdit* m_paidTo = nullptr;
    QLineEdit* m_balance = nullptr;
    QLineEdit* m_propertyCode = nullptr;
    QLineEdit* m_description = nullptr;
    QGroupBox* m_lateFee = nullptr;
    QLabel* m_daysLateCaption = nullptr;
    QLineEdit* m_days = nullptr;
    QLabel* m_taxCaption = nullptr;
    QLineEdit* m_tax = nullptr;
    QLabel* m_fee = nullptr;
    QLabel* m_feeNote = nullptr;
    QCheckBox* m_print = nullptr;
    QCheckBox* m_post = nullptr;
};

}  // namespace rw
