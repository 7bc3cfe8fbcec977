#pragma once
// The ledger screen's edit frame "PropHistoryEditfrm": the fields of one entry with Save,
// Cancel and Delete, and the grey cover "txtHideEditHistory" that takes their place whenever
// editing is not allowed (the frame caption then tells how to get there).

#include "store/dates.h"
#include "store/records.h"

#include <QGroupBox>

#include <optional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace rw {

class DateBox;
class Prompter;

inline constexpr const char* kEditInstruction =
    "To edit an entry, select \"ALL\" in the \"Choose Property\" box and Disable the "
    "\"Period\" dates.";

class HistoryEditFrame : public QGroupBox {
    Q_OBJECT
public:
    explicit HistoryEditFrame(QWidget* parent = nullptr);

    // Captions from the settings' words (each trimmed).
    void setWords(const std::string& propertyWord, const std::string& tenantWord,
                  const std::string& taxName);
    void setDateOrder(DateOrder order);
    // Where the date box tells a date it refuses.
    void setPrompter(Prompter& prompter);

    // Covered: the cover hides the fields and the caption shows the instruction.
    void setCovered(bool covered);
    bool covered() const;

    // Shows an entry; `date` is its date (today when it is not a date).
    void load(const HistoryRecord& entry, const Date& date);
    // The entry with the fields typed over `base` (whose spare fields are kept), the date as
    // the data holds dates. Nothing, with the message in `error`, when an amount box holds
    // no amount: the typed text stays.
    std::optional<HistoryRecord> typedEntry(const HistoryRecord& base, DateOrder order,
                                            const std::string& systemPattern,
                                            std::string& error) const;
    // The user typed into a field since the last load().
    bool modified() const { return m_modified; }
    QDate date() const;
    // A date typed but not yet taken is taken; false while the box holds no date.
    bool takeTypedDate();
    void focusFirstField();

    QPushButton* saveButton() const { return m_save; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* deleteButton() const { return m_delete; }

private:
    QLineEdit* field(const char* name, int maxLength);

    QStackedWidget* m_pages;
    QWidget* m_fields;
    QLabel* m_cover;
    QLabel* m_lblPropId;
    QLabel* m_lblTenantId;
    QLabel* m_lblTax;
    QLineEdit* m_propId;
    QLineEdit* m_tenantId;
    DateBox* m_date;
    QLineEdit* m_description;
    QLineEdit* m_charges;
    QLineEdit* m_tax;
    QLineEdit* m_receipts;
    QLineEdit* m_ref;
    QPushButton* m_save;
    QPushButton* m_cancel;
    QPushButton* m_delete;
    std::string m_taxName = "Tax";
    bool m_modified = false;
};

}  // namespace rw
