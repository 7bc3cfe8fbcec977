#include "reports/transactions_report.h"

#include "expenses/expense_register.h"
#include "store/data_files.h"
#include "store/file_names.h"
#include "store/record_file.h"
#include "store/record_stream.h"
#include "store/settings.h"
#include "store/text.h"
#include "store/text_file.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <unordered_map>

namespace rw {

namespace {

constexpr std::string_view NL = "\r\n";
const std::string kDots = "........";

// Spaces that a layout counts; a count below zero is none, so a wide amount moves the
// rest of its line right instead of breaking it.
// Appends the pieces in order, without a temporary for each join.
template <class... Parts>
void append(std::string& out, const Parts&... parts)
{
    (out.append(std::string_view(parts)), ...);
}

// The layouts' S(n): n spaces, none below zero.
std::string S(int n) { return spacesUpTo(n); }

std::string M6(Cents c) { return c.format("######.00"); }
std::string M7(Cents c) { return c.format("#######.00"); }
// Position, counted from 1, of the point in the amount's masked text.
int p(Cents c)
{
    const std::string t = M6(c);
    return static_cast<int>(t.find('.')) + 1;
}

// The layouts of the income report: which entries a group lists and how.
enum class Member {
    None = 0,
    TenantBoth = 1,
    TenantCharges,
    TenantReceipts,
    PropertyBoth,
    PropertyCharges,
    PropertyReceipts,
    ExpenseCodeTotals = 7,
    ExpenseDetail = 10
};

Member incomeMember(const ReportChoices& c)
{
    const bool tenant = c.by == ReportBy::Tenant;
    if (c.charges && c.receipts)
        return tenant ? Member::TenantBoth : Member::PropertyBoth;
    if (c.charges)
        return tenant ? Member::TenantCharges : Member::PropertyCharges;
    if (c.receipts)
        return tenant ? Member::TenantReceipts : Member::PropertyReceipts;
    return Member::None;
}

// The entry's trimmed description is "Receipt" (which is plain ASCII, so the stored bytes
// can be compared as they are).
bool isReceiptEntry(const HistoryView& v)
{
    std::string_view d =
        v.bytes().substr(HistoryRecord::kDescription.offset, HistoryRecord::kDescription.width);
    d = d.substr(0, d.find('\0'));
    return trimmedView(d) == "Receipt";
}

bool chargesOnly(Member m) { return m == Member::TenantCharges || m == Member::PropertyCharges; }
bool receiptsOnly(Member m) { return m == Member::TenantReceipts || m == Member::PropertyReceipts; }

void setLabels(TransactionsReport& r, Member m)
{
    switch (m) {
    case Member::TenantBoth:
    case Member::TenantCharges:
        r.title = "Income Report", r.printSubtitle = "Report by Tenants", r.subtitle = "by Tenants";
        break;
    case Member::TenantReceipts:
        r.title = "Income Report", r.printSubtitle = "Receipts by Tenants",
        r.subtitle = "by Tenants";
        break;
    case Member::PropertyBoth:
    case Member::PropertyCharges:
        r.title = "Income Report", r.printSubtitle = "Report by Properties",
        r.subtitle = "by Properties";
        break;
    case Member::PropertyReceipts:
        r.title = "Income Report", r.printSubtitle = "Receipts by Properties",
        r.subtitle = "by Properties";
        break;
    case Member::ExpenseCodeTotals:
        r.title = "Expenses Report", r.printSubtitle = "Report by Descriptions",
        r.subtitle = "by Descriptions";
        break;
    case Member::ExpenseDetail:
        r.title = "Expenses Report", r.printSubtitle = "Expenses Report",
        r.subtitle = "by Properties";
        break;
    case Member::None: break;
    }
}

// Date texts repeat (a billing run dates every entry alike): each is parsed once.
class DateReader {
public:
    explicit DateReader(DateOrder order) : m_order(order) {}
    std::optional<Date> operator()(std::string_view text)
    {
        if (m_last && m_last->first == text)
            return m_last->second;
        auto it = m_seen.find(text);
        if (it == m_seen.end())
            it = m_seen.emplace(std::string(text), parseDate(text, m_order)).first;
        m_last = &*it;
        return it->second;
    }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const
        {
            return std::hash<std::string_view>{}(s);
        }
    };
    DateOrder m_order;
    std::unordered_map<std::string, std::optional<Date>, Hash, std::equal_to<>> m_seen;
    const std::pair<const std::string, std::optional<Date>>* m_last = nullptr;  // runs of one date
};

// The months of the range, with the totals the chart draws.
class MonthSheet {
public:
    MonthSheet(const Date& start, const Date& end)
    {
        for (int y = start.year, m = start.month;
             (y < end.year || (y == end.year && m <= end.month));) {
            m_months.push_back({y, m, {}, {}});
            if (++m > 12)
                m = 1, ++y;
            if (m_months.size() > 1200)  // a century of bars says nothing more
                break;
        }
    }
    void add(const Date& d, Cents charges, Cents receipts)
    {
        for (MonthTotals& t : m_months) {
            if (t.year == d.year && t.month == d.month) {
                t.charges += charges;
                t.receipts += receipts;
                return;
            }
        }
    }
    std::vector<MonthTotals> take() { return std::move(m_months); }

private:
    std::vector<MonthTotals> m_months;
};

bool inRange(const ReportChoices& c, const Date& d) { return c.start <= d && d <= c.end; }

// The name of every trimmed code: the first record's with that code.
std::unordered_map<std::string, std::string> namesByCode(const std::vector<RegisterLine>& records)
{
    std::unordered_map<std::string, std::string> names;
    for (const RegisterLine& r : records)
        names.try_emplace(trim(r.code), trim(r.name));
    return names;
}

// ---------------------------------------------------------------------------------------
// Income

// A text key (trimmed code) to its position, looked up without building a string.
struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using KeyIndex = std::unordered_map<std::string, std::size_t, KeyHash, std::equal_to<>>;

class IncomeReport {
public:
    IncomeReport(const ReportChoices& c, const ReportSources& s, TransactionsReport& out)
        : m_c(c), m_s(s), m_out(out), m_member(incomeMember(c)), m_months(c.start, c.end)
    {
        if (c.by == ReportBy::Tenant)
            m_names = namesByCode(s.tenants);
        else
            m_names = namesByCode(s.properties);
    }

    void build(const std::filesystem::path& ledgerFile)
    {
        collect(ledgerFile);
        // Room for every listed entry's lines at once: a detail report runs to many megabytes.
        m_text.reserve(m_inRange.size() + m_keys.size() * 256 + 1024);
        std::vector<std::size_t> order(m_keys.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::sort(order.begin(), order.end(),
                  [this](std::size_t a, std::size_t b) { return m_keys[a] < m_keys[b]; });
        for (std::size_t k : order)
            group(groupName(m_keys[k]), k);
        if (m_used == Member::None) {
            m_text.clear();
        } else {
            grandTotal();
            m_text += NL;
            const double points = m_used == Member::TenantBoth ? 10 : 12;
            for (BoldName& b : m_bold)
                b.points = points;
            m_out.boldNames = std::move(m_bold);
        }
        m_out.text = std::move(m_text);
        m_out.months = m_months.take();
    }

private:
    // One pass over the ledger: every entry's group, and the bytes of those in range kept
    // in file order for the groups to list.
    void collect(const std::filesystem::path& ledgerFile)
    {
        DateReader dateOf(m_s.order);
        KeyIndex keyIndex;
        auto lastKey = keyIndex.end();
        const bool byTenant = m_c.by == ReportBy::Tenant;
        std::string owned;
        if (!m_c.totalsOnly) {
            std::error_code ec;
            const auto size = std::filesystem::file_size(ledgerFile, ec);
            if (!ec)
                m_inRange.reserve(static_cast<std::size_t>(size));
        }
        forEachHistoryEntry(ledgerFile, [&](const HistoryView& v) {
            std::string_view key;
            if (const auto ascii = byTenant ? v.asciiTenantCode() : v.asciiPropertyCode()) {
                key = trimmedView(*ascii);
            } else {
                owned = trim(byTenant ? v.TenantCode() : v.PropertyCode());
                key = owned;
            }
            // Entries come in runs of one property (a bill, a receipt after it).
            auto it =
                lastKey != keyIndex.end() && lastKey->first == key ? lastKey : keyIndex.find(key);
            if (it == keyIndex.end()) {
                it = keyIndex.emplace(std::string(key), m_keys.size()).first;
                m_keys.push_back(it->first);
                m_groups.emplace_back();
                m_sums.emplace_back();
            }
            lastKey = it;
            const auto asciiDate = v.asciiEntryDate();
            const auto d = asciiDate ? dateOf(*asciiDate) : dateOf(v.EntryDate());
            if (!d || !inRange(m_c, *d) || !uses(v))
                return;
            const Cents charged = Cents::rounded(v.Charged());
            const Cents tax = Cents::rounded(v.TaxCharged());
            const Cents received = Cents::rounded(v.Received());
            m_months.add(*d, charged + tax, received);
            GroupSums& sums = m_sums[it->second];
            sums.used = true;
            sums.charges += charged + tax;
            sums.receipts += received;
            if (!m_c.totalsOnly) {
                // Only the detail lists the entries: their bytes are kept for it.
                m_groups[it->second].push_back(
                    static_cast<std::uint32_t>(m_inRange.size() / HistoryRecord::kLength));
                m_inRange.append(v.bytes());
            }
        });
    }

    // The layout lists this entry: receipts only, charges only or every entry.
    bool uses(const HistoryView& v) const
    {
        if (m_member == Member::None)
            return false;
        if (chargesOnly(m_member))
            return !isReceiptEntry(v);
        if (receiptsOnly(m_member))
            return isReceiptEntry(v);
        return true;
    }

    std::string groupName(const std::string& key) const
    {
        const auto it = m_names.find(key);
        if (it != m_names.end())
            return it->second;
        return m_c.by == ReportBy::Tenant ? key : std::string(kPropertyNameNotOnFile);
    }

    void group(const std::string& name, std::size_t k)
    {
        if (m_c.by == ReportBy::Property && m_c.totalsOnly)
            m_text += NL;
        m_text += S(6);
        // The group's name is set in bold where its heading stands.
        if (!name.empty())
            m_bold.push_back({m_text.size(), name.size(), 12});
        m_text += name;
        m_text += NL;
        const GroupSums& sums = m_sums[k];
        if (sums.used) {
            if (m_used == Member::None)
                setLabels(m_out, m_member);
            m_used = m_member;
        }
        for (const std::uint32_t n : m_groups[k]) {
            const HistoryView v(std::string_view(m_inRange).substr(n * HistoryRecord::kLength,
                                                                   HistoryRecord::kLength));
            lines(v, Cents::rounded(v.Charged()), Cents::rounded(v.TaxCharged()),
                  Cents::rounded(v.Received()));
        }
        m_groupCharges = sums.charges;
        m_groupReceipts = sums.receipts;
        m_reportCharges += m_groupCharges;
        m_reportReceipts += m_groupReceipts;
        if (m_used != Member::None)
            sectionTotal();
    }

    void amountLine(std::string_view label, int spaces, Cents amount)
    {
        m_text += m_prefix;
        m_text += label;
        m_text += S(spaces - p(amount));
        m_text += M6(amount);
        m_text += NL;
    }

    void lines(const HistoryView& v, Cents charged, Cents tax, Cents received)
    {
        m_prefix = S(6);
        m_prefix += padRight(v.EntryDate(), 10);
        m_prefix += S(2);
        m_prefix += padRight(v.PropertyCode(), 10);
        m_prefix += S(2);
        if (receiptsOnly(m_member)) {
            if (received != Cents())
                amountLine(trim(v.Description()), m_member == Member::TenantReceipts ? 40 : 44,
                           received);
            return;
        }
        const std::string desc = padRight(v.Description(), 30);
        if (charged != Cents()) {
            amountLine(desc, 8, charged);
            if (tax != Cents())
                amountLine(m_s.taxName, 35, tax);
        }
        if (!chargesOnly(m_member) && received != Cents())
            amountLine(desc, m_member == Member::TenantBoth ? 19 : 20, received);
    }

    void sectionTotal()
    {
        const std::string& C = m_s.moneySymbol;
        const Cents ch = m_groupCharges, rc = m_groupReceipts;
        const std::string nl(NL);
        switch (m_used) {
        case Member::TenantBoth:
            if (ch == Cents())
                return;
            if (m_c.totalsOnly)
                append(m_text, S(60), kDots, S(3), kDots, nl, S(64 - p(ch)));
            else
                append(m_text, nl, S(68 - p(ch)), kDots, S(3), kDots, nl, S(66 - p(ch)));
            append(m_text, C, S(1), M7(ch), S(7 - p(rc)), C, S(1), M7(rc), nl, nl);
            return;
        case Member::TenantCharges:
            if (ch != Cents())
                m_text +=
                    S(66 - p(ch)) + " ........" + nl + S(66 - p(ch)) + C + S(1) + M7(ch) + nl + nl;
            return;
        case Member::TenantReceipts:
            if (rc != Cents())
                append(m_text, S(77 - p(rc)), kDots, nl, S(77 - p(rc)), M6(rc), nl, nl);
            return;
        case Member::PropertyBoth:
            if (ch != Cents())
                append(m_text, S(61), " ........", S(4), kDots, nl, S(66 - p(ch)), C, S(1), M7(ch),
                       S(8 - p(rc)), C, S(1), M7(rc), nl, nl);
            return;
        case Member::PropertyCharges:
            if (ch != Cents())
                append(m_text, S(61), " ........", nl, S(66 - p(ch)), C, S(1), M7(ch), nl, nl);
            return;
        case Member::PropertyReceipts:
            append(m_text, S(74), " ........", nl, S(79 - p(rc)), C, S(1), M7(rc), nl, nl);
            return;
        default: return;
        }
    }

    void grandTotal()
    {
        const std::string& C = m_s.moneySymbol;
        const std::string nl(NL);
        const Cents ch = m_reportCharges, rc = m_reportReceipts;
        switch (m_used) {
        case Member::TenantBoth:
        case Member::PropertyBoth: {
            const int lead = m_used == Member::TenantBoth ? 25 : 30;
            append(m_text, S(lead), "Total Charges ", S(4), C, S(1), M6(ch), nl, nl, nl, S(lead),
                   "Total Receipts", S(4), C, S(1), M6(rc), nl, nl);
            return;
        }
        case Member::TenantCharges:
        case Member::PropertyCharges:
            append(m_text, S(65), nl);
            if (m_used == Member::PropertyCharges)
                m_text += nl;
            append(m_text, S(24), "Total Charges", S(4), C, S(1), M7(ch), nl, nl);
            return;
        case Member::TenantReceipts:
        case Member::PropertyReceipts:
            if (rc != Cents())
                append(m_text, S(24), "Total Receipts", S(4), C, S(1), M7(rc), nl, nl);
            return;
        default: return;
        }
    }

    const ReportChoices& m_c;
    const ReportSources& m_s;
    TransactionsReport& m_out;
    const Member m_member;
    Member m_used = Member::None;
    MonthSheet m_months;
    std::unordered_map<std::string, std::string> m_names;  // group key -> heading
    std::vector<std::string> m_keys;                       // in order of first appearance
    struct GroupSums {
        Cents charges;  // charge + tax of the entries the layout uses
        Cents receipts;
        bool used = false;
    };
    std::vector<GroupSums> m_sums;                     // each key's
    std::vector<std::vector<std::uint32_t>> m_groups;  // each key's entries listed in detail
    std::string m_inRange;                             // their bytes, in file order
    std::string m_text;
    std::string m_prefix;  // the entry's date and code columns
    std::vector<BoldName> m_bold;
    Cents m_groupCharges, m_groupReceipts, m_reportCharges, m_reportReceipts;
};

// ---------------------------------------------------------------------------------------
// Expenses

struct InRangeExpense {
    const ExpenseRecord* record;
    std::string code;      // trimmed expense code
    std::string property;  // trimmed property code
    Cents cost;
};

// The expense codes (trimmed, first appearance, range ignored) and the expenses in range.
struct ExpenseSheet {
    std::vector<std::string> codes;
    std::vector<InRangeExpense> inRange;
};

ExpenseSheet expenseSheet(const ReportChoices& c, const ReportSources& s, MonthSheet* months)
{
    ExpenseSheet sheet;
    DateReader dateOf(s.order);
    std::unordered_map<std::string, bool> seen;
    for (const ExpenseRecord& e : s.expenses) {
        std::string code = trim(e.ExpenseCode);
        if (seen.emplace(code, true).second)
            sheet.codes.push_back(code);
        const auto d = dateOf(e.ExpenseDate);
        if (!d || !inRange(c, *d))
            continue;
        const Cents cost = Cents::rounded(e.Cost);
        if (months)
            months->add(*d, cost, Cents());
        sheet.inRange.push_back({&e, std::move(code), trim(e.PropertyCode), cost});
    }
    return sheet;
}

// Sums per (code, property), added in file order.
std::map<std::pair<std::string, std::string>, Cents> sumsByCodeAndProperty(
    const ExpenseSheet& sheet)
{
    std::map<std::pair<std::string, std::string>, Cents> sums;
    for (const InRangeExpense& e : sheet.inRange)
        sums[{e.code, e.property}] += e.cost;
    return sums;
}

std::string expensesByCodeTotals(const ExpenseSheet& sheet, const ReportSources& s,
                                 TransactionsReport& out)
{
    std::unordered_map<std::string, Cents> totals;
    for (const InRangeExpense& e : sheet.inRange)
        totals[e.code] += e.cost;
    const std::string nl(NL);
    std::string text;
    for (const std::string& code : sheet.codes) {
        append(text, nl, S(6), padRight(code, 40));
        const auto it = totals.find(code);
        if (it == totals.end())
            continue;
        setLabels(out, Member::ExpenseCodeTotals);
        if (it->second != Cents())
            append(text, S(10 - p(it->second)), s.moneySymbol, S(1), M7(it->second), nl, nl);
    }
    return text;
}

std::string expensesByCodeDetail(const ExpenseSheet& sheet, const ReportSources& s)
{
    const auto sums = sumsByCodeAndProperty(sheet);
    // The properties on file, then codes of expenses whose property is no longer on file.
    std::vector<std::string> properties;
    std::unordered_map<std::string, bool> listed;
    for (const RegisterLine& pr : s.properties)
        if (listed.emplace(trim(pr.code), true).second)
            properties.push_back(trim(pr.code));
    for (const InRangeExpense& e : sheet.inRange)
        if (listed.emplace(e.property, true).second)
            properties.push_back(e.property);

    const std::string nl(NL);
    const std::string& C = s.moneySymbol;
    std::string text;
    for (const std::string& code : sheet.codes) {
        append(text, nl, S(6), code, nl);
        Cents codeTotal;
        for (const std::string& property : properties) {
            const auto it = sums.find({code, property});
            if (it == sums.end() || it->second == Cents())
                continue;
            append(text, S(15), padRight(property, 8), S(4), S(10 - p(it->second)), C, S(1),
                   M6(it->second), nl);
            codeTotal += it->second;
        }
        append(text, S(43), kDots, nl, S(38), S(10 - p(codeTotal)), C, S(1), M6(codeTotal), nl);
    }
    return text + nl;
}

std::string expensesByPropertyDetail(const ExpenseSheet& sheet, const ReportSources& s,
                                     TransactionsReport& out)
{
    std::unordered_map<std::string, std::vector<const InRangeExpense*>> byProperty;
    for (const InRangeExpense& e : sheet.inRange)
        byProperty[e.property].push_back(&e);
    const std::string nl(NL);
    std::string text;
    for (const RegisterLine& pr : s.properties) {
        const std::string code = trim(pr.code);
        append(text, S(6), code, nl);
        const auto it = byProperty.find(code);
        if (it == byProperty.end())
            continue;
        Cents total;
        for (const InRangeExpense* e : it->second) {
            if (e->cost == Cents())
                continue;
            setLabels(out, Member::ExpenseDetail);
            append(text, S(6), padRight(e->record->ExpenseDate, 10), S(2),
                   padRight(e->record->ExpenseCode, 30), S(2), padRight(e->record->PayTo, 20),
                   S(8 - p(e->cost)), M6(e->cost), nl);
            total += e->cost;
        }
        if (total != Cents())
            append(text, S(76 - p(total)), kDots, nl, S(76 - p(total)), s.moneySymbol, S(1),
                   M7(total), nl, nl);
    }
    return text;
}

std::string expensesByPropertyTotals(const ExpenseSheet& sheet, const ReportSources& s)
{
    const auto sums = sumsByCodeAndProperty(sheet);
    const std::string nl(NL);
    const std::string& C = s.moneySymbol;
    std::string text;
    for (const RegisterLine& pr : s.properties) {
        const std::string code = trim(pr.code);
        append(text, nl, S(6), code, nl);
        Cents total;
        for (const std::string& expenseCode : sheet.codes) {
            const auto it = sums.find({expenseCode, code});
            if (it == sums.end() || it->second == Cents())
                continue;
            append(text, S(6), padRight(trim(pr.name), 15), S(5), padRight(expenseCode, 23), S(2),
                   S(8 - p(it->second)), C, S(1), M6(it->second), nl);
            total += it->second;
        }
        if (total != Cents())
            append(text, S(54), kDots, nl, S(53), S(6 - p(total)), C, S(1), M6(total), nl);
    }
    return text + nl;
}

}  // namespace

std::vector<std::string> descTotalsLines(const ReportChoices& choices, const ReportSources& sources)
{
    const ExpenseSheet sheet = expenseSheet(choices, sources, nullptr);
    std::vector<std::string> lines;
    for (const std::string& code : sheet.codes)
        for (const InRangeExpense& e : sheet.inRange)
            if (e.code == code)
                lines.push_back(writeForm({{code},
                                           {padRight(e.record->PropertyCode, 10)},
                                           {shortNumber(e.cost.toSingle()), false}}));
    return lines;
}

TransactionsReport buildTransactionsReport(const ReportChoices& choices,
                                           const ReportSources& sources,
                                           const std::filesystem::path& ledgerFile)
{
    TransactionsReport out;
    if (choices.type == ReportType::Income) {
        out.title = "Income Report";
        if (choices.incomeByDescriptionAsked)
            out.subtitle = "by Description";
        IncomeReport(choices, sources, out).build(ledgerFile);
        return out;
    }
    if (choices.type != ReportType::Expenses)
        return out;
    out.title = "Expenses Report";
    MonthSheet months(choices.start, choices.end);
    const ExpenseSheet sheet = expenseSheet(choices, sources, &months);
    out.months = months.take();
    if (choices.by == ReportBy::Description) {
        out.text = choices.totalsOnly ? expensesByCodeTotals(sheet, sources, out)
                                      : expensesByCodeDetail(sheet, sources);
        if (out.subtitle.empty())
            out.printSubtitle = "Report by Descriptions", out.subtitle = "by Descriptions";
    } else {
        out.text = choices.totalsOnly ? expensesByPropertyTotals(sheet, sources)
                                      : expensesByPropertyDetail(sheet, sources, out);
        if (out.subtitle.empty())
            out.printSubtitle = "Expenses Report", out.subtitle = "by Properties";
    }
    out.text += NL;
    return out;
}

TransactionsReport runTransactionsReport(const std::filesystem::path& folder,
                                         const ReportChoices& choices, bool writeWorkingList)
{
    const ReportSources sources = readReportSources(folder);
    TransactionsReport report =
        buildTransactionsReport(choices, sources, resolveFile(folder, files::kHistory));
    const bool keepsList =
        choices.by == ReportBy::Description ? !choices.totalsOnly : choices.totalsOnly;
    if (writeWorkingList && choices.type == ReportType::Expenses && keepsList)
        writeLines(resolveFile(folder, files::kDescTotals), descTotalsLines(choices, sources));
    return report;
}

ReportSources readReportSources(const std::filesystem::path& folder)
{
    ReportSources s;
    s.properties = readPropertyLines(folder);
    s.tenants = readTenantLines(folder);
    s.expenses = readExpenses(folder);
    const LandlordRecord settings = loadSettings(folder);
    s.moneySymbol = trim(settings.MoneySymbol);
    s.taxName = trim(settings.TaxName);
    s.order = dateOrderFromFormat(settings.DateFormat);
    return s;
}

}  // namespace rw
