#pragma once
// The reminder editor ("Edit"): property, date, message, repeat kind and days ahead of one
// reminder, saved whole at its record number or appended as a new one.

#include "store/dates.h"
#include "store/records.h"

#include <QDialog>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace rw {

class DateBox;

class Prompter;

class ReminderEditDialog : public QDialog {
    Q_OBJECT
public:
    // recordNo 0 adds a new reminder (for `shownCode`, the main window's property);
    // otherwise that record is read and shown.
    ReminderEditDialog(std::filesystem::path folder, DateOrder order, Prompter& prompter,
                       const Date& today, const std::vector<std::string>& propertyCodes,
                       const std::string& shownCode, std::int32_t recordNo,
                       QWidget* parent = nullptr);

    // The record number written by Save (0 until then).
    std::int32_t savedRecordNo() const { return m_saved; }

    // The picker's value that stands for "no date".
    static QDate noDate();

private:
    void showRecord(const ReminderRecord& r);
    void save();

    std::filesystem::path m_folder;
    Prompter& m_prompter;
    std::int32_t m_recordNo;
    std::int32_t m_saved = 0;
    // What Save starts from: the defaults when adding, the record as read when editing.
    ReminderRecord m_record;
    std::vector<std::string> m_codes;  // the property codes on file

    QComboBox* m_property;
    DateBox* m_date;
    QPlainTextEdit* m_message;
    QRadioButton* m_kinds[3];
    QLineEdit* m_daysAhead;
    QCheckBox* m_suppress;
    QPushButton* m_save;
};

}  // namespace rw
