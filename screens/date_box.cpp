/*
 * Keeps one date in m_date and shows it as text through m_pattern, with the blank date shown as
 * empty text. Typed text becomes the date only through commitTyped, which runs on Enter, on Tab,
 * when the box is left, or later through takeTyped. Text that does not parse is kept in m_refused
 * and refused through the prompter, or with a beep, while m_date stays as it was. showDate is
 * where the text gets rewritten, and it clears m_refused each time. Up and Down step the field
 * under the cursor, Page Up and Page Down step the month, and a popup calendar hands its pick to
 * setDate.
 */
#include "screens/date_box.h"

#include "platform/prompter.h"
#include "screens/keys.h"
#include "screens/screen_helpers.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>
#include <vector>

namespace rw {

namespace {

// The runs of digits of a shown date: day, month and year in the pattern's order.
std::vector<std::pair<int, int>> digitRuns(const QString& text)
{
    // Each run is its start and its length: "03/12/2026" gives (0,2), (3,2) and (6,4), and text
    // with no digits gives none.
    std::vector<std::pair<int, int>> runs;
    int i = 0;
    while (i < text.size()) {
        if (!text.at(i).isDigit()) {
            ++i;
            continue;
        }
        const int start = i;
        while (i < text.size() && text.at(i).isDigit())
            ++i;
        runs.emplace_back(start, i - start);
    }
    return runs;
}

// The field letters of a pattern in the order they show: "dMy" for "dd/MM/yyyy".
QString fieldOrder(const QString& pattern)
{
    QString order;
    for (const QChar c : pattern) {
        // A lowercase 'm' counts as the month, so "dd/mm/yyyy" and "dd/MM/yyyy" both give "dMy".
        // Only the first letter of each field is kept, so "yyyy" adds one 'y'.
        const QChar field = c == QLatin1Char('m') ? QLatin1Char('M') : c;
        if ((field == QLatin1Char('d') || field == QLatin1Char('M') || field == QLatin1Char('y')) &&
            !order.contains(field))
            order += field;
    }
    return order;
}

}  // namespace

DateBox::DateBox(QWidget* parent) : QLineEdit(parent), m_date(2000, 1, 1)
{
    m_calendar = addAction(style()->standardIcon(QStyle::SP_ArrowDown), TrailingPosition);
    m_calendar->setToolTip("Choose the date from a calendar (Alt+Down)");
    connect(m_calendar, &QAction::triggered, this, &DateBox::openCalendar);
    // A date is not work typed into the window: Escape asks nothing about it, as before.
    markAsChoice(*this);
    showDate(m_date);
}

void DateBox::setDisplayFormat(const QString& pattern)
{
    m_pattern = pattern;
    const QString fields = fieldOrder(pattern);
    // For "dd/MM/yyyy" the order is "dMy": M is at 1 and d at 0, so dates are DayFirst. For
    // "MM/dd/yyyy" M comes first, so they are MonthFirst.
    m_order = fields.indexOf(QLatin1Char('M')) < fields.indexOf(QLatin1Char('d'))
                  ? DateOrder::MonthFirst
                  : DateOrder::DayFirst;
    // The text is shown again at once, so it follows the new pattern.
    showDate(m_date);
}

void DateBox::setBlankDate(const QDate& blank)
{
    m_blank = blank;
    // The current date may now be the blank one, which must show as empty text.
    showDate(m_date);
}

void DateBox::setDate(const QDate& date)
{
    // An invalid date is ignored, and the box keeps both its date and its text.
    if (!date.isValid())
        return;
    const bool changed = date != m_date;
    m_date = date;
    // The text is rewritten even when the date is the same; this drops typed or refused text. Only
    // a real change emits dateChanged.
    showDate(date);
    if (changed)
        emit dateChanged(date);
}

QString DateBox::shownText(const QDate& date) const
{
    if (m_blank.isValid() && date == m_blank)
        return {};
    return qs(formatDatePattern(rwdate(date), m_pattern.toStdString()));
}

void DateBox::showDate(const QDate& date)
{
    // Text the box shows itself is never refused text, so takeTyped will tell about the next
    // refusal again.
    m_refused.clear();
    setText(shownText(date));
}

bool DateBox::commitTyped()
{
    const QString typed = text();
    // Text equal to what the date would show is taken without parsing. For example, a blank box
    // left empty.
    if (typed == shownText(m_date))
        return true;
    // Empty text stands for the blank date only when one is set. Otherwise it goes on to the
    // parser like any other text.
    if (m_blank.isValid() && typed.trimmed().isEmpty()) {
        setDate(m_blank);
        return true;
    }
    if (const auto d = parseTypedDate(typed.toStdString(), m_order)) {
        setDate(qdate(*d));
        return true;
    }
    // The refused text is remembered, so takeTyped does not tell about it a second time.
    m_refused = typed;
    const char* form = m_order == DateOrder::DayFirst ? "dd/mm/yyyy" : "mm/dd/yyyy";
    const std::string shown = typed.trimmed().toStdString();
    const std::string why = shown.empty()
                                ? std::string("Type a date as ") + form + "."
                                : shown + " is not a date. Type the date as " + form + ".";
    // The message takes the focus, which runs focusOutEvent and could call commitTyped again.
    // m_telling stops that second call from telling the same thing twice.
    if (m_prompter && !m_telling) {
        m_telling = true;  // the message takes the focus: that is no leaving of the box
        m_prompter->tell(why, Icon::Warning);
        m_telling = false;
    } else if (!m_prompter) {
        QApplication::beep();
    }
    return false;
}

bool DateBox::takeTyped()
{
    // This text was already refused and told about, so the box only takes the focus back and
    // selects the text.
    if (!m_refused.isNull() && text() == m_refused) {
        setFocus(Qt::OtherFocusReason);
        selectAll();
        return false;
    }
    return commitTyped();
}

bool DateBox::event(QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // Tab is caught here, ahead of QWidget::event's focus move, because a refused date must
        // keep the focus. Returning true eats the key.
        if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && !commitTyped()) {
            selectAll();
            return true;  // stays until the date is put right
        }
    }
    return QLineEdit::event(e);
}

void DateBox::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A good date lets Enter through to QLineEdit's own handling. A refused one eats the key.
        if (!commitTyped()) {
            selectAll();
            e->accept();
            return;
        }
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Alt with Up opens the calendar too, not only Alt with Down.
        if (e->modifiers() & Qt::AltModifier) {
            openCalendar();
            e->accept();
            return;
        }
        step(e->key());
        e->accept();
        return;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        step(e->key());
        e->accept();
        return;
    case Qt::Key_F4:
        openCalendar();
        e->accept();
        return;
    default: break;
    }
    QLineEdit::keyPressEvent(e);
}

void DateBox::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    // A message box or the calendar taking the focus, or another window, is not leaving.
    const Qt::FocusReason reason = e->reason();
    // The focus going to a message, to the calendar popup, to another window, or out of a hidden
    // box is not the user leaving it.
    if (m_telling || !isVisible() || reason == Qt::PopupFocusReason ||
        reason == Qt::ActiveWindowFocusReason)
        return;
    if (!commitTyped())
        QTimer::singleShot(0, this, [this] {
            setFocus(Qt::OtherFocusReason);
            selectAll();
        });
}

void DateBox::mouseReleaseEvent(QMouseEvent* e)
{
    QLineEdit::mouseReleaseEvent(e);
    // A click into the day, month or year selects it, so that digits typed replace it.
    if (e->button() != Qt::LeftButton || hasSelectedText())
        return;
    const int at = cursorPosition();
    for (const auto& [start, length] : digitRuns(text())) {
        // A cursor at a run's end counts as inside it: position 2 in "03/12/2026" selects "03".
        if (at >= start && at <= start + length) {
            setSelection(start, length);
            return;
        }
    }
}

void DateBox::step(int key)
{
    // The field the cursor is in, counted in the text as typed.
    const auto runs = digitRuns(text());
    // The run is found in the text as typed, before commitTyped may rewrite it. For "3-12-2026"
    // with the cursor at 3, this is run 1, the month.
    const int at = hasSelectedText() ? selectionStart() : cursorPosition();
    std::size_t run = 0;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        if (at >= runs[i].first && at <= runs[i].first + runs[i].second) {
            run = i;
            break;
        }
    }
    if (isReadOnly() || !commitTyped())
        return;
    // A blank date has no field to step.
    if (m_blank.isValid() && m_date == m_blank)
        return;
    const QString fields = fieldOrder(m_pattern);
    const QChar field =
        key == Qt::Key_PageUp || key == Qt::Key_PageDown
            ? QLatin1Char('M')
            : (static_cast<int>(run) < fields.size() ? fields.at(static_cast<int>(run))
                                                     : QLatin1Char('d'));
    const int by = key == Qt::Key_Up || key == Qt::Key_PageUp ? 1 : -1;
    const Date from = rwdate(m_date);
    const Date to = field == QLatin1Char('y')   ? addYears(from, by)
                    : field == QLatin1Char('M') ? addMonths(from, by)
                                                : addDays(from, by);
    // When the step gives no valid date, the box keeps its date.
    if (!isValidDate(to.year, to.month, to.day))
        return;
    setDate(qdate(to));
    // The text now has the pattern's form. The same run index is selected again, so repeated
    // presses step the same field.
    const auto shown = digitRuns(text());
    if (run < shown.size())
        setSelection(shown[run].first, shown[run].second);
}

void DateBox::openCalendar()
{
    if (isReadOnly() || !isEnabled())
        return;
    // A whole date typed so far is what the calendar opens on.
    if (const auto d = parseTypedDate(text().toStdString(), m_order))
        setDate(qdate(*d));
    auto* popup = new QFrame(this, Qt::Popup);
    // The popup is freed when it closes, whether by a pick or by a click outside it.
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setFrameShape(QFrame::Box);
    auto* calendar = new QCalendarWidget(popup);
    calendar->setObjectName("calendar");
    const bool blank = m_blank.isValid() && m_date == m_blank;
    if (!blank)
        calendar->setSelectedDate(m_date);
    auto* layout = new QVBoxLayout(popup);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(calendar);
    const auto take = [this, popup](const QDate& d) {
        popup->close();
        setDate(d);
        // PopupFocusReason makes focusOutEvent and the return of the focus skip commitTyped's
        // checks.
        setFocus(Qt::PopupFocusReason);
    };
    connect(calendar, &QCalendarWidget::clicked, this, take);
    // A click and an activation (Enter or a double click) both take the day.
    connect(calendar, &QCalendarWidget::activated, this, take);
    popup->adjustSize();
    // The popup opens under the box's bottom-left corner.
    popup->move(mapToGlobal(QPoint(0, height())));
    popup->show();
    calendar->setFocus(Qt::PopupFocusReason);
}

QSize DateBox::sizeHint() const
{
    const QSize base = QLineEdit::sizeHint();
    // The width fits "00/00/00000". The base height is added for the square arrow icon, plus 16
    // pixels.
    const int digits = fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000"));
    return {digits + base.height() + 16, base.height()};
}

}  // namespace rw
