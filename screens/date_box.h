#pragma once
// The one date box of every screen: shows its date in the data's order and takes a whole
// date typed over it, with or without separators ("03/12/2026", "3-12-2026", "03122026").
// A typed date is taken as typed when Enter or Tab is pressed or the box is left; one that
// is not a date is refused through the Prompter, the typed text stays for correcting and the
// box keeps its date. Up and Down step the day, month or year the cursor is in (Page Up and
// Page Down the month); the arrow at the right, Alt+Down or F4 opens a calendar.

#include "store/dates.h"

#include <QDate>
#include <QLineEdit>
#include <QString>

class QAction;

namespace rw {

class Prompter;

class DateBox : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QDate date READ date WRITE setDate NOTIFY dateChanged USER true)
public:
    explicit DateBox(QWidget* parent = nullptr);

    // The pattern the date shows with (dataDatePattern's); a "d" before the "M" makes typed
    // dates day first, else month first.
    void setDisplayFormat(const QString& pattern);
    // Where a refusal is told; without one a refusal only beeps.
    void setPrompter(Prompter& prompter) { m_prompter = &prompter; }
    // The date a blank box stands for, and that shows as blank (a box that may hold no date).
    void setBlankDate(const QDate& blank);

    QDate date() const { return m_date; }
    void setDate(const QDate& date);

    // Takes the typed text; false (after telling why) when it is not a date.
    bool commitTyped();
    // Before a screen acts on the date (Save, Enter, Update Ledger): takes a date typed but
    // not yet taken (a shortcut pressed while in the box); false while the box holds text
    // that is no date, told once whether the box was left first or not.
    bool takeTyped();

    QSize sizeHint() const override;

signals:
    void dateChanged(const QDate& date);

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QString shownText(const QDate& date) const;
    void showDate(const QDate& date);
    void step(int key);
    void openCalendar();

    DateOrder m_order = DateOrder::DayFirst;
    QString m_pattern = "dd/MM/yyyy";
    QDate m_date;
    QDate m_blank;
    Prompter* m_prompter = nullptr;
    QAction* m_calendar = nullptr;
    bool m_telling = false;
    QString m_refused;  // the text last refused, while the box still holds it
};

}  // namespace rw
