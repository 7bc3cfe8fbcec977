/*
 * Keeps a text log of imported receipt files so that a later import can find rows already posted.
 * Each import appends one "import" line (date, SHA-256 of the file, row count, escaped file name),
 * followed by exactly that many "row" lines (date, property, amount in whole cents, reference).
 * Fields are tab-separated, escaped by escaped(), and every line ends with its own 16-digit check
 * of what precedes it. readImportLog verifies each line and each import's row count, and throws
 * StoreError at the first mismatch. alreadyPosted matches new rows against the log,
 * alreadyPostedText words the matches, and appendToImportLog writes and syncs the new lines.
 */
#include "receipts/import_log.h"

#include "store/atomic_file.h"
#include "store/data_files.h"
#include "store/fd_io.h"
#include "store/file_names.h"
#include "store/store_error.h"

#include <openssl/evp.h>

#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>
#include <tuple>

namespace rw {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kImportWord = "import";
constexpr std::string_view kRowWord = "row";
// Sixteen hex digits keep the first 64 bits of the 256-bit digest.
constexpr std::size_t kCheckDigits = 16;

std::string hexOf(const unsigned char* bytes, std::size_t n)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(n * 2);
    // Each byte becomes two lowercase digits, high nibble first: 0xA7 becomes "a7".
    for (std::size_t i = 0; i < n; ++i) {
        out += kDigits[bytes[i] >> 4];
        out += kDigits[bytes[i] & 0x0F];
    }
    return out;
}

// Accepts either case; -1 tells callers the character is not a hex digit.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A field may hold any byte: the separators, line ends, other control bytes and '%' are
// written as %HH.
std::string escaped(std::string_view s)
{
    std::string out;
    for (const char c : s) {
        const auto b = static_cast<unsigned char>(c);
        // Tab, CR and LF are all below 0x20, so an escaped field never holds a separator or a line
        // end: "a\tb" is written "a%09b" and "5%" is written "5%25". Bytes from 0x80 up pass
        // unchanged.
        if (b < 0x20 || b == 0x7F || c == '%') {
            char buf[4];
            // Four bytes hold "%HH" and the terminator.
            std::snprintf(buf, sizeof buf, "%%%02X", b);
            out += buf;
        } else {
            out += c;
        }
    }
    return out;
}

std::optional<std::string> unescaped(std::string_view s)
{
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out += s[i];
            continue;
        }
        // Two digits must follow the '%': in "%4" we have i + 2 == size(), so the text is refused.
        if (i + 2 >= s.size())
            return std::nullopt;
        const int hi = hexValue(s[i + 1]);
        const int lo = hexValue(s[i + 2]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
        // Skips the two digits just decoded; the loop's ++i moves past the '%'.
        i += 2;
    }
    return out;
}

std::string isoDate(const Date& d) { return formatDatePattern(d, "yyyy-MM-dd"); }

std::optional<Date> readIsoDate(std::string_view s)
{
    // Only the exact form yyyy-MM-dd is taken; other lengths or separators are refused.
    if (s.size() != 10 || s[4] != '-' || s[7] != '-')
        return std::nullopt;
    int parts[3] = {};
    const std::string_view pieces[3] = {s.substr(0, 4), s.substr(5, 2), s.substr(8, 2)};
    for (int i = 0; i < 3; ++i) {
        const auto piece = pieces[i];
        if (!std::all_of(piece.begin(), piece.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
        // Every piece is all digits and at most four long, so from_chars always parses and the
        // value fits an int.
        std::from_chars(piece.data(), piece.data() + piece.size(), parts[i]);
    }
    // Refuses a month above 12 or a day past the end of its month.
    if (!isValidDate(parts[0], parts[1], parts[2]))
        return std::nullopt;
    return Date{parts[0], parts[1], parts[2]};
}

std::optional<std::int64_t> readWhole(std::string_view s)
{
    std::int64_t v = 0;
    // Refuses empty text and leading zeros such as "05", so each number has one spelling; "0"
    // itself passes.
    if (s.empty() || (s.size() > 1 && s[0] == '0'))
        return std::nullopt;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // Trailing text or a value beyond int64 is refused.
    if (r.ec != std::errc() || r.ptr != s.data() + s.size())
        return std::nullopt;
    return v;
}

// The line's own check: the start of the SHA-256 of what comes before it.
std::string lineCheck(std::string_view body) { return fileHash(body).substr(0, kCheckDigits); }

std::string line(const std::vector<std::string>& fields)
{
    std::string body;
    for (std::size_t i = 0; i < fields.size(); ++i)
        body += (i == 0 ? "" : "\t") + fields[i];
    // The check covers only the joined fields, not the tab before it or the CR LF after it.
    return body + "\t" + lineCheck(body) + "\r\n";
}

std::vector<std::string_view> split(std::string_view s)
{
    std::vector<std::string_view> out;
    std::size_t from = 0;
    for (;;) {
        const std::size_t tab = s.find('\t', from);
        // Text with no tab gives one field, and a trailing tab gives an empty last field, so the
        // result always has a fields[0].
        out.push_back(s.substr(from, tab == std::string_view::npos ? s.npos : tab - from));
        if (tab == std::string_view::npos)
            return out;
        from = tab + 1;
    }
}

[[noreturn]] void damaged(const fs::path& path, std::size_t lineNumber, const std::string& why)
{
    throw StoreError("\"" + path.string() + "\" is damaged at line " + std::to_string(lineNumber) +
                     ": " + why +
                     ". The receipts posted by earlier imports cannot be told from new ones; "
                     "restore the last backup, or mend or remove that line.");
}

std::string listed(const std::vector<int>& numbers)
{
    std::string out;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        // Joins the numbers: {3} gives "3", {3, 5} gives "3 and 5", and {3, 5, 8} gives "3, 5 and
        // 8".
        if (i > 0)
            out += i + 1 == numbers.size() ? " and " : ", ";
        out += std::to_string(numbers[i]);
    }
    return out;
}

}  // namespace

std::string fileHash(std::string_view bytes)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // A one-shot SHA-256 gives 32 bytes, which become 64 hex digits.
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1)
        throw StoreError("The SHA-256 of a file could not be worked out.");
    return hexOf(digest, length);
}

ImportLog readImportLog(const fs::path& folder)
{
    ImportLog log;
    const fs::path path = resolveFile(folder, files::kImportLog);
    const std::string text = readWholeFile(path);
    std::size_t lineNumber = 0;
    std::size_t from = 0;
    std::size_t rowsDue = 0;
    std::size_t headerLine = 0;
    // Every line must end in '\n'. A last line without one means a write stopped partway.
    while (from < text.size()) {
        ++lineNumber;
        const std::size_t end = text.find('\n', from);
        if (end == std::string::npos)
            damaged(path, lineNumber, "the line has no end (the file was cut short)");
        std::string_view one(text.data() + from, end - from);
        from = end + 1;
        // A CR before the LF is dropped, so lines ending in LF alone read the same.
        if (!one.empty() && one.back() == '\r')
            one.remove_suffix(1);
        const std::size_t lastTab = one.rfind('\t');
        // The text after the last tab must equal the check of everything before it, so any changed
        // byte in the line fails.
        if (lastTab == std::string_view::npos ||
            one.substr(lastTab + 1) != lineCheck(one.substr(0, lastTab)))
            damaged(path, lineNumber, "the line does not check out");
        const auto fields = split(one.substr(0, lastTab));
        if (fields[0] == kImportWord) {
            // A new header while the previous import still owes rows means that import's lines
            // were lost.
            if (rowsDue > 0)
                damaged(path, lineNumber,
                        "the import of line " + std::to_string(headerLine) + " lacks " +
                            std::to_string(rowsDue) + " of its rows");
            // Each field is parsed only when the one before it parsed, so a failure leaves the
            // rest empty and the single test below reports it. A count of zero or below is refused
            // as well.
            const auto on = fields.size() == 5 ? readIsoDate(fields[1]) : std::nullopt;
            const std::int64_t count = on ? readWhole(fields[3]).value_or(0) : 0;
            const auto name = count > 0 ? unescaped(fields[4]) : std::nullopt;
            // The file hash must be exactly 64 hex digits, in either case.
            const bool hashOk = fields.size() == 5 && fields[2].size() == 64 &&
                                std::all_of(fields[2].begin(), fields[2].end(),
                                            [](char c) { return hexValue(c) >= 0; });
            if (!on || count <= 0 || !name || !hashOk)
                damaged(path, lineNumber, "the import line is not in the log's form");
            log.imports.push_back({*on, *name, std::string(fields[2])});
            // The following rowsDue lines must all be rows that belong to this header.
            rowsDue = static_cast<std::size_t>(count);
            headerLine = lineNumber;
        } else if (fields[0] == kRowWord) {
            // A row line is taken only while its header still owes rows.
            if (rowsDue == 0)
                damaged(path, lineNumber, "the row belongs to no import");
            const auto date = fields.size() == 5 ? readIsoDate(fields[1]) : std::nullopt;
            const auto property = date ? unescaped(fields[2]) : std::nullopt;
            const auto cents = property ? readWhole(fields[3]) : std::nullopt;
            const auto reference = cents ? unescaped(fields[4]) : std::nullopt;
            // An empty property is refused, while an empty reference is allowed.
            if (!date || !property || property->empty() || !cents || !reference)
                damaged(path, lineNumber, "the row is not in the log's form");
            log.rows.push_back(
                {log.imports.size() - 1, {*date, *property, Cents::count(*cents), *reference}});
            --rowsDue;
        } else {
            damaged(path, lineNumber, "the line is neither an import nor a row");
        }
    }
    // When rows are missing at the end of the file, the error names the header's line, not the
    // last line.
    if (rowsDue > 0)
        damaged(path, headerLine,
                "the import lacks " + std::to_string(rowsDue) + " of its rows at the end");
    return log;
}

std::vector<AlreadyPosted> alreadyPosted(const ImportLog& log, std::string_view hash,
                                         const std::vector<ImportRow>& rows)
{
    using Key = std::tuple<long, std::string_view, std::int64_t, std::string_view>;
    const auto keyOf = [](const ImportRow& r) {
        // A match needs all four to be equal: the day, the property, the cents and the reference.
        // The string_views point into `log` and `rows`, which outlive the map.
        return Key{daySerial(r.date), r.property, r.amount.value(), r.reference};
    };
    std::map<Key, std::size_t> posted;  // the earliest import of each row
    for (const auto& p : log.rows)
        posted.try_emplace(keyOf(p.row), p.import);
    std::optional<std::size_t> sameFile;
    // Finds the first import of a file with the same hash; an empty hash skips this search.
    for (std::size_t i = 0; i < log.imports.size() && !hash.empty() && !sameFile; ++i) {
        if (log.imports[i].fileHash == hash)
            sameFile = i;
    }
    std::vector<AlreadyPosted> found;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // A matched row names the import that logged it. Otherwise, when the same file was
        // imported before, every remaining row is reported against that import, even rows the log
        // does not hold.
        if (const auto it = posted.find(keyOf(rows[i])); it != posted.end())
            found.push_back({i, it->second});
        else if (sameFile)
            found.push_back({i, *sameFile});
    }
    return found;
}

std::string alreadyPostedText(const ImportLog& log, const std::vector<AlreadyPosted>& found,
                              const std::vector<int>& rowNumbers)
{
    // The earlier imports in the order their first row is met.
    std::vector<std::size_t> order;
    std::map<std::size_t, std::vector<int>> rowsOf;
    for (std::size_t i = 0; i < found.size(); ++i) {
        // found[i] and rowNumbers[i] go together, and each import is listed once, at its first
        // row.
        if (!rowsOf.contains(found[i].import))
            order.push_back(found[i].import);
        rowsOf[found[i].import].push_back(rowNumbers[i]);
    }
    std::string out;
    for (const std::size_t import : order) {
        const auto& numbers = rowsOf[import];
        const ImportHeader& h = log.imports[import];
        const bool many = numbers.size() > 1;
        // Two imports give, for example, "Row 4 was posted by an earlier import on <date> (a.csv);
        // rows 7 and 9 were posted by an earlier import on <date> (b.csv)".
        out += out.empty() ? (many ? "Rows " : "Row ") : (many ? "; rows " : "; row ");
        out += listed(numbers) + (many ? " were" : " was") + " posted by an earlier import on " +
               isoDate(h.on) + " (" + h.fileName + ")";
    }
    return out;
}

std::string importLogLines(const ImportHeader& header, const std::vector<ImportRow>& rows)
{
    // The header writes rows.size() as its count, which readImportLog later holds the following
    // row lines to.
    std::string out = line({std::string(kImportWord), isoDate(header.on), header.fileHash,
                            std::to_string(rows.size()), escaped(header.fileName)});
    for (const ImportRow& r : rows)
        out += line({std::string(kRowWord), isoDate(r.date), escaped(r.property),
                     std::to_string(r.amount.value()), escaped(r.reference)});
    return out;
}

void appendToImportLog(const fs::path& folder, const ImportHeader& header,
                       const std::vector<ImportRow>& rows)
{
    const fs::path path = resolveFile(folder, files::kImportLog);
    // All the lines are built before the file is opened, so a failure while building them writes
    // nothing.
    const std::string bytes = importLogLines(header, rows);
    // O_APPEND puts every write at the current end, and O_CREAT makes the log on the first import.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        failOnFile("Cannot open", path);
    try {
        writeAll(fd, bytes, path);
        // The sync runs before return, so the lines are on disk once the call succeeds.
        if (::fsync(fd) != 0)
            failOnFile("Cannot sync", path);
    } catch (...) {
        ::close(fd);
        // The descriptor is closed before the failure passes on to the caller.
        throw;
    }
    ::close(fd);
}

}  // namespace rw
