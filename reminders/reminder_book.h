#pragma once
// The reminders of "reminder.dat": their dates and repeat kinds, when they fall next, which
// are due, the lines the main window and the list screen show, and the file's changes.
// Every rewrite (past reminders, delete, sort) writes the whole file through a temporary
// file renamed over it; "reminder.tmp" is only read, to restore a missing "reminder.dat".

#include "store/dates.h"
#include "store/partial_tail.h"
#include "store/records.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rw {

inline constexpr const char* kReminderTmp = "reminder.tmp";
inline constexpr std::string_view kNoReminderDate = "Illegal or No Date entered";
// What a reminder under a code no property has means, in the question before saving it.
inline constexpr const char* kReminderForNoProperty =
    "the reminder will be listed under a code no property has";
inline constexpr std::string_view kIllegalEntry = "Illegal Date ! ";
inline constexpr std::string_view kDeleteReminderQuestion = "Delete this reminder?";

enum class RepeatKind : std::int16_t { Yearly = 0, Monthly = 1, RemoveWhenPast = 2 };

// The kind's text in the list lines (15 characters; 15 blanks for a damaged kind) and the
// editor's option captions.
std::string repeatKindListText(std::int16_t kind);
inline constexpr const char* kRepeatOptionTexts[3] = {"Repeat every Year.", "Repeat every Month.",
                                                      "Remove when Past."};

// The stored date; nothing when the serial is not a number or lies outside years 1-9999.
std::optional<Date> reminderDate(const ReminderRecord& r);
void setReminderDate(ReminderRecord& r, const Date& d);
// A kind outside 0-2 or a date that cannot be read: never listed as due, kept in the file.
bool reminderDamaged(const ReminderRecord& r);

// A new reminder as the editor offers it: today, yearly, 5 days ahead, not suppressed.
ReminderRecord newReminder(const Date& today, const std::string& propertyCode);

// The next day the reminder falls on, today or later (for a one-off reminder its date,
// which may be past). Yearly: the stored date moved on a year at a time. Monthly: the
// stored day in the first month from the stored one on that is not before today, a day
// past the month's end running into the next month. Nothing for a damaged reminder.
std::optional<Date> nextOccurrence(const ReminderRecord& r, const Date& today);

// Days from today to the next occurrence when the reminder is listed on the main window:
// 0 due today, 1..DaysAhead coming; nothing when it is not listed (suppressed included).
std::optional<int> dueInDays(const ReminderRecord& r, const Date& today);

// The main window's line: "A1  -  Today is Inspect..." or "A1  -  1 Day (Thu) to Inspect...",
// the message padded or cut to 30 characters.
std::string dueLine(const ReminderRecord& r, const Date& occurrence, int days);

// The list screen's 80-character line; the date in the data's order.
std::string reminderListLine(const ReminderRecord& r, DateOrder order,
                             std::string_view systemPattern);

// The heading over those lines, each caption over its column in a fixed-pitch font.
std::string reminderListHeading();

// The trimmed codes of "Property.dat" in file order (the editor's property box), and the
// code of record n ("" when there is none).
std::vector<std::string> propertyCodesOf(const std::filesystem::path& folder);
std::string propertyCodeAt(const std::filesystem::path& folder, std::int32_t n);

struct DueReminder {
    std::int32_t recordNo = 0;
    std::string line;
};

class ReminderBook {
public:
    // `tell` names the file a part of a record at the end of "reminder.dat" is kept in.
    explicit ReminderBook(std::filesystem::path folder, Notice tell = {});

    std::filesystem::path path() const;
    // Makes sure "reminder.dat" is there: restored from "reminder.tmp" when that exists,
    // otherwise created empty. Returns the number of reminders.
    std::int32_t open() const;
    std::int32_t count() const;

    std::vector<ReminderRecord> readAll() const;
    // One message per reminder that cannot be read as one, in file order, naming it by its
    // record number, property and message: a date that is not a date, a repeat kind outside
    // 0-2, a suppressed flag other than -1 and 0, and a part of a record at the end of the
    // file. Such reminders stay in the file as they are; the part's bytes are kept in a file of
    // their own before a write goes over them (keepPartialTail).
    std::vector<std::string> damaged() const;
    std::optional<ReminderRecord> read(std::int32_t recordNo) const;

    // Drops the one-off reminders dated before today (the file is rewritten only when one
    // goes). Returns how many were dropped.
    int checkPastDates(const Date& today) const;

    // The main window's lines for today, in file order; reads only.
    std::vector<DueReminder> due(const Date& today) const;
    std::vector<std::string> listLines(DateOrder order, std::string_view systemPattern) const;

    // Writes the record whole at recordNo (1..count), or appends it when recordNo is 0 or
    // past the end. Returns its record number.
    std::int32_t save(std::int32_t recordNo, const ReminderRecord& r) const;
    // Removes one reminder, the later ones moving down. False (nothing written) when
    // recordNo is outside 1..count.
    bool remove(std::int32_t recordNo) const;

    enum class SortKey { YearMonth, MonthDay };
    // A stable sort on the full date or on month and day; damaged reminders go last.
    void sort(SortKey key) const;

private:
    // Keeps a part of a record at the end in a file of its own, before a write goes over it.
    void keepTail() const;
    void rewrite(const std::vector<ReminderRecord>& records) const;

    std::filesystem::path m_folder;
    Notice m_tell;
};

}  // namespace rw
