#pragma once
// The reminder list screen ("Data"): every reminder of "reminder.dat" in file order, with
// Add, Delete, Edit and Sort, and the sort frame.

#include "store/dates.h"

#include <QDialog>

#include <cstdint>
#include <filesystem>
#include <string>

class QGroupBox;
class QListWidget;
class QRadioButton;

namespace rw {

class Clock;
class Prompter;

class ReminderViewFrm : public QDialog {
    Q_OBJECT
public:
    // `selected` is the record number to select (0 none); `shownCode` the main window's
    // property, which a new reminder is for.
    ReminderViewFrm(std::filesystem::path folder, DateOrder order, Prompter& prompter,
                    const Clock& clock, std::string shownCode, std::int32_t selected,
                    QWidget* parent = nullptr);

    std::int32_t selected() const { return m_selected; }

private:
    void list();
    void selectLine(std::int32_t recordNo);
    void add();
    void edit();
    void remove();
    void sort();
    void sortAgain();
    void openEditor(std::int32_t recordNo);

    std::filesystem::path m_folder;
    DateOrder m_order;
    Prompter& m_prompter;
    const Clock& m_clock;
    std::string m_shownCode;
    std::int32_t m_selected;

    QListWidget* m_list;
    QGroupBox* m_sortFrame;
    QRadioButton* m_byYearMonth;
    QRadioButton* m_byMonthDay;
};

}  // namespace rw
