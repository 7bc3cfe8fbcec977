/*
 * Edits one reminder in a modal dialog and writes it back through ReminderBook. The constructor
 * builds the widgets, starts m_record from defaults for today and the shown property, replaces it
 * with the stored record when m_recordNo is above 0, and fills the widgets through showRecord.
 * save checks the date, the property code and the texts, copies m_record so that fields the dialog
 * never shows are kept, overlays the widget values, and writes the result. The record number
 * written is kept in m_saved. m_recordNo decides whether the stored record is overwritten or a new
 * one is added, and it drops to 0 when the record can no longer be read.
 */
#include "reminders/reminder_edit_dialog.h"

#include "platform/prompter.h"
#include "reminders/reminder_book.h"
#include "screens/date_box.h"
#include "screens/keys.h"
#include "screens/screen_helpers.h"
#include "screens/typed_text.h"
#include "store/text.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>

namespace rw {

namespace {

// Field widths of the record. They cap what can be typed and cut what is saved.
constexpr int kMessageMax = ReminderRecord::kReminderMessage.maxLength();
constexpr int kCodeMax = ReminderRecord::kReminderProperty.maxLength();

// The days-ahead box as a whole number; nothing for anything else.
std::optional<std::int16_t> wholeNumber(const std::string& text)
{
    const std::string t = trim(text);
    int n = 0;
    const char* first = t.data() + (t.starts_with('+') ? 1 : 0);
    const auto [end, ec] = std::from_chars(first, t.data() + t.size(), n);
    if (t.empty() || ec != std::errc() || end != t.data() + t.size() ||
        n < std::numeric_limits<std::int16_t>::min() ||
        n > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    return static_cast<std::int16_t>(n);
}

}  // namespace

// The blank value of the date box. Save refuses it, and the dateChanged handler disables Save
// while it is shown.
QDate ReminderEditDialog::noDate() { return {1752, 9, 14}; }

ReminderEditDialog::ReminderEditDialog(std::filesystem::path folder, DateOrder order,
                                       Prompter& prompter, const Date& today,
                                       const std::vector<std::string>& propertyCodes,
                                       const std::string& shownCode, std::int32_t recordNo,
                                       QWidget* parent)
    : QDialog(parent), m_folder(std::move(folder)), m_prompter(prompter), m_recordNo(recordNo)
{
    setObjectName("ReminderEditFrm2");
    setWindowTitle("Edit");

    auto* frame = new QGroupBox(this);
    frame->setObjectName("Frame1");
    m_property = new QComboBox(frame);
    m_property->setObjectName("cboPropertyId");
    // A reminder may name no property, or one no longer in the register.
    m_property->setEditable(true);
    // Typed codes never join the drop-down. save tells them apart from known codes through
    // m_codes.
    m_property->setInsertPolicy(QComboBox::NoInsert);
    m_property->lineEdit()->setMaxLength(kCodeMax);
    for (const auto& code : propertyCodes)
        m_property->addItem(qs(code));
    m_codes = propertyCodes;

    m_date = new DateBox(frame);
    m_date->setObjectName("ReminderDateTxt");
    m_date->setBlankDate(noDate());
    m_date->setPrompter(m_prompter);
    // Typed and shown in the data's order, whatever the system's.
    m_date->setDisplayFormat(order == DateOrder::DayFirst ? "dd/MM/yyyy" : "MM/dd/yyyy");

    m_message = new QPlainTextEdit(frame);
    m_message->setObjectName("ReminderMessageTxt");
    m_message->setTabChangesFocus(true);
    m_message->setFixedHeight(60);
    // Setting the cut text raises textChanged again, but it is within kMessageMax by then, so the
    // handler runs only once more. setPlainText puts the cursor at the start, so it is moved back
    // to the end where typing goes on. A paste that goes past the limit beeps and keeps only the
    // first kMessageMax characters.
    connect(m_message, &QPlainTextEdit::textChanged, this, [this] {
        const QString t = m_message->toPlainText();
        if (t.size() > kMessageMax) {
            QApplication::beep();
            m_message->setPlainText(t.left(kMessageMax));
            m_message->document()->setModified(true);  // still typed, not stored
            m_message->moveCursor(QTextCursor::End);
        }
    });

    auto* kinds = new QGroupBox(frame);
    kinds->setObjectName("fraRepeat");
    auto* kindLayout = new QVBoxLayout(kinds);
    const char* names[3] = {"Option1", "Option2", "Option3"};
    // The index of each button is the RepeatKind it stands for (0 to 2), both in showRecord and in
    // save.
    for (int i = 0; i < 3; ++i) {
        m_kinds[i] = new QRadioButton(kRepeatOptionTexts[i], kinds);
        m_kinds[i]->setObjectName(names[i]);
        kindLayout->addWidget(m_kinds[i]);
    }

    m_daysAhead = new QLineEdit(frame);
    m_daysAhead->setObjectName("DaysAheadTxt");
    // Six characters hold the widest value wholeNumber accepts, "-32768".
    m_daysAhead->setMaxLength(6);
    m_daysAhead->setFixedWidth(60);
    m_suppress = new QCheckBox("Suppress for rest of this period", frame);
    m_suppress->setObjectName("Check1");
    // Hidden, yet still filled by showRecord and read by save, so the stored flag goes back
    // unchanged.
    m_suppress->hide();

    auto* grid = new QGridLayout(frame);
    grid->addWidget(new QLabel("Property", frame), 0, 0);
    grid->addWidget(m_property, 0, 1);
    grid->addWidget(new QLabel("Reminder Date", frame), 1, 0);
    grid->addWidget(m_date, 1, 1);
    grid->addWidget(new QLabel("Reminder Message", frame), 2, 0, Qt::AlignTop);
    grid->addWidget(m_message, 2, 1, 1, 2);
    grid->addWidget(kinds, 3, 1);
    auto* days = new QHBoxLayout;
    days->addWidget(new QLabel("Remind me", frame));
    days->addWidget(m_daysAhead);
    days->addWidget(new QLabel("Days Ahead", frame));
    days->addStretch();
    grid->addLayout(days, 4, 1, 1, 2);
    grid->addWidget(m_suppress, 5, 1);

    auto* cancel = namedButton(this, "cmdCancel", "&Cancel");
    m_save = namedButton(this, "cmdSave", "&Save");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(m_save);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);

    // Save is enabled only while a real date is picked.
    connect(m_date, &DateBox::dateChanged, this,
            [this](const QDate& d) { m_save->setEnabled(d != noDate()); });
    connect(m_save, &QPushButton::clicked, this, &ReminderEditDialog::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    leaveOnEscape(*this, m_prompter, [this] { reject(); });

    // The defaults stay when no record number was given or when the read gives nothing.
    m_record = newReminder(today, shownCode);
    if (m_recordNo > 0) {
        showingErrors(m_prompter, [&] {
            if (auto r = ReminderBook(m_folder).read(m_recordNo))
                m_record = *r;
            else
                m_recordNo = 0;  // gone meanwhile: saved as a new one
        });
    }
    showRecord(m_record);
    // Only when adding does the combo move to the shown property's entry, overriding the text from
    // showRecord. With codes {"A1","B2"}, a shownCode of "B2 " picks index 1 and "Z9" picks index
    // 0. An empty list gives -1, which leaves nothing chosen.
    if (m_recordNo == 0) {
        // The main window's property, else the first.
        const int at = m_property->findText(qs(trim(shownCode)));
        m_property->setCurrentIndex(at >= 0 ? at : (m_property->count() > 0 ? 0 : -1));
    }
    m_message->setFocus();
}

void ReminderEditDialog::showRecord(const ReminderRecord& r)
{
    // Stored fields carry trailing blanks, so every text is trimmed before it is shown.
    m_property->setEditText(qs(trim(r.ReminderProperty)));
    const auto date = reminderDate(r);
    m_date->setDate(date ? qdate(*date) : noDate());
    m_message->setPlainText(qs(trim(r.ReminderMessage)));
    // A kind below 0 shows as yearly, and so does a damaged one (what is saved is what shows).
    const int kind = r.RepeatKind < 0 || r.RepeatKind > 2 ? 0 : r.RepeatKind;
    m_kinds[kind]->setChecked(true);
    m_daysAhead->setText(QString::number(r.DaysAhead));
    // Any nonzero value shows as ticked, while save writes -1 or 0.
    m_suppress->setChecked(r.Suppressed != 0);
}

void ReminderEditDialog::save()
{
    // The steps run in order, and each failing check returns before anything is written. An error
    // thrown while writing skips accept, so the dialog stays open.
    showingErrors(m_prompter, [&] {
        // A false result from takeTyped ends the save quietly, with the dialog still open.
        if (!m_date->takeTyped())
            return;
        const QDate picked = m_date->date();
        if (!picked.isValid() || picked == noDate()) {
            m_prompter.tell(std::string(kNoReminderDate), Icon::Warning);
            return;
        }
        // A code typed that no property has is asked about; one kept from before is not.
        const std::string code = trim(m_property->currentText().toStdString());
        // The question is asked only for a nonempty code that differs from the stored one and is
        // not in m_codes. Any answer but Yes (No is the default) sends focus back to the property
        // box. For example, a kept "OLD1" missing from the register is saved without asking.
        if (!code.empty() && code != trim(m_record.ReminderProperty) &&
            std::find(m_codes.begin(), m_codes.end(), code) == m_codes.end() &&
            m_prompter.ask(noPropertyWithCodeQuestion(code, kReminderForNoProperty), Buttons::YesNo,
                           Icon::Question, kProgramTitle, Answer::No) != Answer::Yes) {
            m_property->setFocus();
            return;
        }
        // A false result stops the save before any field is changed.
        if (!storableOrAccepted(m_prompter, {m_property->currentText(), m_message->toPlainText()}))
            return;
        // Starting from m_record keeps every field that this dialog does not edit.
        ReminderRecord r = m_record;
        setReminderDate(r, Date{picked.year(), picked.month(), picked.day()});
        // The message is one line of the lists.
        QString message = m_message->toPlainText();
        message.replace(QChar('\n'), QChar(' '));
        // The message is trimmed first and then cut to the field width, so the cut never falls
        // inside trailing blanks.
        r.ReminderMessage = leftCut(trim(message.toStdString()), kMessageMax);
        // An unreadable days-ahead value is reported but does not stop the save. The record keeps
        // its previous DaysAhead, so "abc" warns and then stores the old number.
        if (const auto days = wholeNumber(m_daysAhead->text().toStdString()))
            r.DaysAhead = *days;
        else
            m_prompter.tell(std::string(kIllegalEntry), Icon::Warning);
        // If no button is checked, the kind from m_record stays.
        for (std::int16_t i = 0; i < 3; ++i)
            if (m_kinds[i]->isChecked())
                r.RepeatKind = i;
        r.Suppressed = m_suppress->isChecked() ? -1 : 0;
        r.ReminderProperty = leftCut(trim(m_property->currentText().toStdString()), kCodeMax);
        // A record number of 0 adds a new record. The number that save returns is what
        // savedRecordNo reports afterwards.
        m_saved = ReminderBook(m_folder, keptTailNotice(m_prompter)).save(m_recordNo, r);
        accept();
    });
}

}  // namespace rw
