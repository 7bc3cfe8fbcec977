/*
 * Works out when each reminder in the reminder file falls next and whether it is due, builds the
 * lines the main window and the list screen show, and changes the file. The free functions work on
 * one record: its day serial, its damage checks, its next occurrence for each repeat kind, its
 * days until due, and its text. ReminderBook holds only a folder and opens a new TypedFile on each
 * call, so no file stays open between calls. Delete, sort and dropping past reminders read every
 * record, edit the vector and pass it to rewrite. save writes one record in place or appends it.
 */
#include "reminders/reminder_book.h"

#include "store/atomic_file.h"
#include "store/data_files.h"
#include "store/file_names.h"
#include "store/record_file.h"
#include "store/text.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace rw {

namespace {

// Indexed by the RepeatKind value; each text is exactly 15 characters, padded with a trailing
// blank where needed, so the list columns line up.
constexpr const char* kKindListTexts[3] = {"Repeat Annually", "Repeat Monthly ", "Delete if Past "};

TypedFile<ReminderRecord> reminderFile(const std::filesystem::path& folder)
{
    return {folder, files::kReminder};
}

// Counts months so that neighbouring months differ by one across a year's end: December 2023 is
// 2023*12+11 = 24287 and January 2024 is 24288.
long monthIndexOf(const Date& d) { return static_cast<long>(d.year) * 12 + (d.month - 1); }

// The chained yearly step: one year on, a 29 February becoming the 28th and staying there.
Date yearsOn(const Date& d, int years)
{
    if (years == 0)
        return d;
    // Every call starts again from the stored date, so a 29 February moved on 4 years gives 28
    // February, even when the year reached is a leap year.
    return addYears(Date{d.year, d.month, d.month == 2 && d.day == 29 ? 28 : d.day}, years);
}

}  // namespace

std::string repeatKindListText(std::int16_t kind)
{
    // A damaged kind still takes the column's 15 characters.
    if (kind < 0 || kind > 2)
        return spaces(15);
    return kKindListTexts[kind];
}

std::optional<Date> reminderDate(const ReminderRecord& r)
{
    static const double first = static_cast<double>(daySerial(Date{1, 1, 1}));
    static const double last = static_cast<double>(daySerial(Date{9999, 12, 31}));
    const double serial = r.ReminderDate;
    // The isfinite test comes first because NaN fails both range comparisons and would otherwise
    // pass; the upper bound lets through any time of day on 31 December 9999.
    if (!std::isfinite(serial) || serial < first || serial >= last + 1)
        return std::nullopt;
    // A fraction is the time of day.
    return fromDaySerial(static_cast<long>(std::floor(serial)));
}

void setReminderDate(ReminderRecord& r, const Date& d)
{
    // Whole days only, so a date saved here reads back with no time of day.
    r.ReminderDate = static_cast<double>(daySerial(d));
}

bool reminderDamaged(const ReminderRecord& r)
{
    // A suppressed value other than -1 and 0 does not count here; dueInDays treats it as
    // suppressed.
    return r.RepeatKind < 0 || r.RepeatKind > 2 || !reminderDate(r);
}

ReminderRecord newReminder(const Date& today, const std::string& propertyCode)
{
    ReminderRecord r;
    setReminderDate(r, today);
    r.ReminderMessage = "";
    r.DaysAhead = 5;
    r.RepeatKind = static_cast<std::int16_t>(RepeatKind::Yearly);
    r.ReminderProperty = propertyCode;
    r.Suppressed = 0;
    return r;
}

std::optional<Date> nextOccurrence(const ReminderRecord& r, const Date& today)
{
    if (reminderDamaged(r))
        return std::nullopt;
    const Date stored = *reminderDate(r);
    switch (static_cast<RepeatKind>(r.RepeatKind)) {
    case RepeatKind::Yearly: {
        // Straight to the year before today's, then on a year at a time (at most twice).
        int years = std::max(0, today.year - stored.year - 1);
        Date d = yearsOn(stored, years);
        while (d < today)
            d = yearsOn(stored, ++years);
        return d;
    }
    case RepeatKind::Monthly: {
        // The stored day in each month from the stored one on, a month without it taking its
        // last day; every month starts again from the stored day, so a short month does not
        // pull the later ones back.
        for (long index = std::max(monthIndexOf(stored), monthIndexOf(today));; ++index) {
            const long y = index / 12;
            const int year = static_cast<int>(y);
            // The index is split back into year and month: 24288 gives year 2024, month 1.
            const int month = static_cast<int>(index - y * 12 + 1);
            const Date d{year, month, std::min(stored.day, daysInMonth(year, month))};
            if (!(d < today))
                return d;
        }
    }
    // Returned even when it is past; dueInDays then gets a negative count and does not list it.
    case RepeatKind::RemoveWhenPast: return stored;
    }
    return std::nullopt;
}

std::optional<int> dueInDays(const ReminderRecord& r, const Date& today)
{
    // Any nonzero mark hides the reminder, not just -1.
    if (r.Suppressed != 0)
        return std::nullopt;
    const auto next = nextOccurrence(r, today);
    if (!next)
        return std::nullopt;
    const long n = daySerial(*next) - daySerial(today);
    // Example: with DaysAhead 5, an occurrence 3 days away gives 3 and one 6 days away gives
    // nothing. A past one-off reminder gives a negative n and is not listed. With DaysAhead 0 or
    // less, only today's reminders are listed.
    if (n == 0 || (n >= 1 && n <= r.DaysAhead))
        return static_cast<int>(n);
    return std::nullopt;
}

std::string dueLine(const ReminderRecord& r, const Date& occurrence, int days)
{
    std::string line = trim(r.ReminderProperty) + "  -  ";
    if (days == 0) {
        line += "Today is ";
    } else {
        // "Day" for exactly one day and "Days" otherwise; the weekday is taken from the
        // occurrence, not from today.
        line += std::to_string(days) + (days == 1 ? " Day" : " Days") + " (" +
                weekdayNameShort(weekday(occurrence)) + ") to ";
    }
    return line + padRight(trim(r.ReminderMessage), 30);
}

std::string reminderListLine(const ReminderRecord& r, DateOrder order,
                             std::string_view systemPattern)
{
    const auto date = reminderDate(r);
    std::string line = " ";
    // The widths are 1 + 14 + 10 + 30 + 3 + 4 + 15 + 1 + 2 = 80, the columns the heading's
    // captions sit over.
    line += padRight(date ? formatDataDate(*date, order, systemPattern) : std::string(), 14);
    line += leftCut(padRight(r.ReminderProperty, 12), 10);
    line += padRight(r.ReminderMessage, 30);
    line += alignRight(std::to_string(r.DaysAhead), 3);
    line += spaces(4);
    line += repeatKindListText(r.RepeatKind);
    line += " ";
    // "-s" marks any nonzero suppressed value; two blanks keep the width otherwise.
    line += r.Suppressed != 0 ? "-s" : "  ";
    return line;
}

std::string reminderListHeading()
{
    // The columns of reminderListLine: the date at 1, the property at 15, the message at 25,
    // the days (right-aligned) ending at 58, the repeat and its mark from 62.
    return " Date          Property  Message                      Days    Status";
}

std::vector<std::string> propertyCodesOf(const std::filesystem::path& folder)
{
    std::vector<std::string> out;
    const TypedFile<PropertyRecord> file(folder, files::kProperty);
    if (!file.exists())
        return out;
    for (const auto& raw : file.readAllRaw())
        out.push_back(trim(PropertyRecord::decode(raw).PropertyCode));
    return out;
}

std::string propertyCodeAt(const std::filesystem::path& folder, std::int32_t n)
{
    const TypedFile<PropertyRecord> file(folder, files::kProperty);
    if (!file.exists())
        return {};
    const auto r = file.read(n);
    return r ? trim(r->PropertyCode) : std::string();
}

ReminderBook::ReminderBook(std::filesystem::path folder, Notice tell)
    : m_folder(std::move(folder)), m_tell(std::move(tell))
{
}

std::filesystem::path ReminderBook::path() const { return reminderFile(m_folder).path(); }

std::int32_t ReminderBook::open() const
{
    const auto file = reminderFile(m_folder);
    // Checked before count so that count reads the restored or newly created file.
    if (!file.exists()) {
        // A rewrite that stopped half-way left only the copy.
        if (fileExists(m_folder, kReminderTmp))
            copyFileAtomically(resolveFile(m_folder, kReminderTmp), file.path());
        else
            file.ensureExists();
    }
    return file.count();
}

std::int32_t ReminderBook::count() const
{
    const auto file = reminderFile(m_folder);
    // count, readAll and read do not create the file; a missing file reads as no reminders.
    return file.exists() ? file.count() : 0;
}

std::vector<ReminderRecord> ReminderBook::readAll() const
{
    const auto file = reminderFile(m_folder);
    return file.exists() ? file.readAll() : std::vector<ReminderRecord>{};
}

std::optional<ReminderRecord> ReminderBook::read(std::int32_t recordNo) const
{
    const auto file = reminderFile(m_folder);
    return file.exists() ? file.read(recordNo) : std::nullopt;
}

std::vector<std::string> ReminderBook::damaged() const
{
    std::vector<std::string> out;
    const auto file = reminderFile(m_folder);
    if (!file.exists())
        return out;
    const auto all = file.readAll();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const ReminderRecord& r = all[i];
        // i+1 is the record number that save, remove and due use too.
        const std::string name = "Reminder " + std::to_string(i + 1) + " (" +
                                 trim(r.ReminderProperty) + ", \"" + trim(r.ReminderMessage) +
                                 "\"): ";
        if (!reminderDate(r))
            out.push_back(name + "its date is not a date; it is kept but never listed as due.");
        if (r.RepeatKind < 0 || r.RepeatKind > 2)
            out.push_back(name + "its repeat kind (" + std::to_string(r.RepeatKind) +
                          ") is none of 0, 1 and 2; it is kept but never listed as due.");
        if (r.Suppressed != 0 && r.Suppressed != -1)
            out.push_back(name + "its suppressed mark (" + std::to_string(r.Suppressed) +
                          ") is neither -1 nor 0; it is taken as suppressed.");
    }
    const std::uintmax_t length = file.byteLength();
    // tail is how many bytes a final part-record holds beyond the whole records.
    if (const std::uintmax_t tail = length % ReminderRecord::kLength; tail != 0) {
        // When the reader returned one record more than the whole ones, it padded the part into a
        // record of its own; that extra record is the one named as listed.
        const bool listed = all.size() > length / ReminderRecord::kLength;
        out.push_back("\"" + file.path().filename().string() + "\" ends in a part of a record (" +
                      std::to_string(tail) + " of " + std::to_string(ReminderRecord::kLength) +
                      " bytes): " +
                      (listed ? "it is listed as reminder " + std::to_string(all.size()) +
                                    ", the missing bytes read as zero."
                              : std::string("it is not listed, and its bytes are kept.")));
    }
    return out;
}

void ReminderBook::keepTail() const
{
    keepPartialTail(m_folder, files::kReminder, ReminderRecord::kLength, m_tell);
}

void ReminderBook::rewrite(const std::vector<ReminderRecord>& records) const
{
    std::string bytes;
    bytes.reserve(records.size() * ReminderRecord::kLength);
    for (const ReminderRecord& r : records)
        bytes += r.encode();
    // Left at the end, a part of exactly half a record would be counted as a reminder once
    // the count before it changes from even to odd: it goes to a file of its own instead.
    keepTail();
    replaceFileAtomically(path(), bytes);
    // A copy left by an interrupted rewrite is out of date now.
    removeFile(m_folder, kReminderTmp);
}

int ReminderBook::checkPastDates(const Date& today) const
{
    auto all = readAll();
    // Only one-off reminders dated strictly before today; one dated today stays, and one whose
    // date cannot be read is kept.
    const auto past = [&](const ReminderRecord& r) {
        if (r.RepeatKind != static_cast<std::int16_t>(RepeatKind::RemoveWhenPast))
            return false;
        const auto d = reminderDate(r);
        return d && *d < today;
    };
    const auto dropped = std::erase_if(all, past);
    // With nothing dropped the file is not written at all.
    if (dropped > 0)
        rewrite(all);
    return static_cast<int>(dropped);
}

std::vector<DueReminder> ReminderBook::due(const Date& today) const
{
    std::vector<DueReminder> out;
    const auto all = readAll();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const auto days = dueInDays(all[i], today);
        if (!days)
            continue;
        out.push_back({static_cast<std::int32_t>(i + 1),
                       dueLine(all[i], *nextOccurrence(all[i], today), *days)});
    }
    return out;
}

std::vector<std::string> ReminderBook::listLines(DateOrder order,
                                                 std::string_view systemPattern) const
{
    std::vector<std::string> out;
    for (const auto& r : readAll())
        out.push_back(reminderListLine(r, order, systemPattern));
    return out;
}

std::int32_t ReminderBook::save(std::int32_t recordNo, const ReminderRecord& r) const
{
    const auto file = reminderFile(m_folder);
    const std::int32_t n = file.exists() ? file.count() : 0;
    // Zero, a negative number or one past the end all append; append supplies the new record
    // number.
    if (recordNo < 1 || recordNo > n) {
        // The append writes over a part of a record at the end.
        keepTail();
        return file.append(r);
    }
    // Overwrites one whole record inside the file, so a part at the end is not touched and need
    // not be kept first.
    file.write(recordNo, r);
    return recordNo;
}

bool ReminderBook::remove(std::int32_t recordNo) const
{
    auto all = readAll();
    // A number out of range returns before rewrite, leaving the file as it was.
    if (recordNo < 1 || recordNo > static_cast<std::int32_t>(all.size()))
        return false;
    all.erase(all.begin() + (recordNo - 1));
    rewrite(all);
    return true;
}

void ReminderBook::sort(SortKey key) const
{
    auto all = readAll();
    // YearMonth turns 5 Mar 2024 into (2024, 305); MonthDay gives (3, 5), so the same day in any
    // year sorts together.
    const auto keyOf = [key](const ReminderRecord& r) -> std::optional<std::pair<int, int>> {
        const auto d = reminderDate(r);
        if (!d)
            return std::nullopt;
        if (key == SortKey::YearMonth)
            return std::pair{d->year, d->month * 100 + d->day};
        return std::pair{d->month, d->day};
    };
    std::stable_sort(all.begin(), all.end(), [&](const ReminderRecord& a, const ReminderRecord& b) {
        const auto ka = keyOf(a);
        const auto kb = keyOf(b);
        // With b damaged, a goes first only if a is readable; two damaged reminders compare equal,
        // so the stable sort keeps their file order at the end.
        if (!kb)
            return ka.has_value();
        return ka && *ka < *kb;
    });
    // The file is rewritten even when the order did not change.
    rewrite(all);
}

}  // namespace rw
