/*
 * Streams and writes fixed-length record files through raw descriptors. RecordStream counts the
 * records once at open, then refills a buffer of whole records as next() passes its end, so each
 * returned view lasts only until a later refill. HistoryView reads ledger fields straight from
 * such a view. RecordWriter writes records at offsets taken from their 1-based numbers and keeps
 * its own count.
 */
#include "store/record_stream.h"

#include "store/codec.h"
#include "store/fd_io.h"
#include "store/file_names.h"
#include "store/record_file.h"
#include "store/store_error.h"
#include "store/text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace rw {

namespace {

std::uintmax_t sizeOf(int fd, const std::filesystem::path& p)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        failOnFile("Cannot read", p);
    return static_cast<std::uintmax_t>(st.st_size);
}

std::string textAt(std::string_view rec, FieldSpan f) { return getText(rec, f.offset, f.width); }

std::optional<std::string_view> asciiAt(std::string_view rec, FieldSpan f)
{
    return asciiText(rec, f.offset, f.width);
}

}  // namespace

RecordStream::RecordStream(const std::filesystem::path& file, std::size_t recLen,
                           std::size_t blockSize)
    : m_path(file), m_recLen(recLen)
{
    // On ENOENT the constructor returns with m_fd at -1, m_count at 0 and an empty block, so
    // next() reports the end at once and the destructor closes nothing.
    m_fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (m_fd < 0) {
        if (errno == ENOENT)
            return;
        failOnFile("Cannot open", file);
    }
    m_count = recordCount(sizeOf(m_fd, file), recLen);
    // Whole records per block, so that a record never straddles two blocks.
    const std::size_t perBlock =
        std::max<std::size_t>(1, blockSize / std::max<std::size_t>(recLen, 1));
    // Example: the default block of 1048576 bytes with 170-byte records gives perBlock 6168 and a
    // 1048560-byte buffer. A record longer than blockSize still gets a buffer of one record.
    m_block.resize(perBlock * recLen);
}

RecordStream::~RecordStream()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void RecordStream::fill()
{
    // Never reads past the counted records, and want stays a whole number of records. Example: 3
    // records of 170 bytes left gives want 510.
    const std::size_t left = static_cast<std::size_t>(m_count - m_served) * m_recLen;
    const std::size_t want = std::min(left, m_block.size());
    std::size_t done = 0;
    while (done < want) {
        const ssize_t n = ::read(m_fd, m_block.data() + done, want - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            failOnFile("Cannot read", m_path);
        }
        if (n == 0)
            break;  // the counted partial tail (or a file cut since): the rest is NUL
        done += static_cast<std::size_t>(n);
    }
    // Zeroes whatever the file did not supply. Example: want 510 with only 400 bytes read leaves
    // bytes 400 to 509 as NUL.
    std::fill(m_block.begin() + static_cast<std::ptrdiff_t>(done),
              m_block.begin() + static_cast<std::ptrdiff_t>(want), '\0');
    m_pos = 0;
    m_end = want;
}

std::optional<std::string_view> RecordStream::next()
{
    // m_served against the count taken at open decides the end, so records added to the file later
    // are not read. Because each fill ends on a record boundary, m_pos meets m_end exactly before
    // the next fill.
    if (m_served >= m_count)
        return std::nullopt;
    if (m_pos >= m_end)
        fill();
    const std::string_view rec(m_block.data() + m_pos, m_recLen);
    m_pos += m_recLen;
    ++m_served;
    return rec;
}

std::string HistoryView::PropertyCode() const
{
    return textAt(m_bytes, HistoryRecord::kPropertyCode);
}
std::string HistoryView::TenantCode() const { return textAt(m_bytes, HistoryRecord::kTenantCode); }
std::string HistoryView::EntryDate() const { return textAt(m_bytes, HistoryRecord::kEntryDate); }
std::string HistoryView::Description() const
{
    return textAt(m_bytes, HistoryRecord::kDescription);
}
std::optional<std::string_view> HistoryView::asciiPropertyCode() const
{
    return asciiAt(m_bytes, HistoryRecord::kPropertyCode);
}
bool HistoryView::isOfProperty(std::string_view trimmedCode) const
{
    // Compares the view into the bytes when the field is ASCII; otherwise it decodes the field and
    // trims that copy.
    if (const auto ascii = asciiPropertyCode())
        return trimmedView(*ascii) == trimmedCode;
    return trim(PropertyCode()) == trimmedCode;
}
std::optional<std::string_view> HistoryView::asciiTenantCode() const
{
    return asciiAt(m_bytes, HistoryRecord::kTenantCode);
}
std::optional<std::string_view> HistoryView::asciiEntryDate() const
{
    return asciiAt(m_bytes, HistoryRecord::kEntryDate);
}

bool HistoryView::descriptionStartsWithRest(std::string_view ascii) const
{
    // Bytes of 128 and above decode to characters outside ASCII, and the text ends at a
    // NUL, so equal bytes are exactly an equal decoded beginning.
    if (ascii.empty())
        return true;
    constexpr FieldSpan field = HistoryRecord::kDescription;
    // Example: a prefix of "Rent" compares bytes 30 to 33. A prefix longer than 30 bytes returns
    // false without reading the record.
    if (ascii.size() > field.width || m_bytes.substr(field.offset, ascii.size()) != ascii)
        return false;
    return ascii.find('\0') == std::string_view::npos;  // only when the bytes are equal
}

RecordWriter::RecordWriter(const std::filesystem::path& folder, std::string_view name,
                           std::size_t recLen)
    : m_path(resolveFile(folder, name)), m_recLen(recLen)
{
    // Opens without O_TRUNC, so an existing file keeps its records, and the count below reflects
    // them.
    m_fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (m_fd < 0)
        failOnFile("Cannot open", m_path);
    m_count = recordCount(sizeOf(m_fd, m_path), recLen);
}

RecordWriter::~RecordWriter()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

// Example with recLen 5: "ab" becomes "ab" followed by three spaces, and "abcdefg" becomes
// "abcde".
std::string RecordWriter::appendedBytes(const std::vector<std::string>& records, std::size_t recLen)
{
    std::string all;
    all.reserve(records.size() * recLen);
    for (const auto& r : records) {
        const std::size_t at = all.size();
        all.append(r, 0, std::min(r.size(), recLen));
        all.resize(at + recLen, ' ');
    }
    return all;
}

std::int32_t RecordWriter::append(const std::vector<std::string>& records)
{
    if (records.empty())
        return m_count;
    // m_count changes only after writeAt returns, so a failed write leaves the count as it was.
    // Example: count 10 with 170-byte records writes from byte 1700.
    writeAt(m_count + 1, appendedBytes(records, m_recLen));
    m_count += static_cast<std::int32_t>(records.size());
    return m_count;
}

void RecordWriter::write(std::int32_t n, std::string_view bytes)
{
    if (n < 1)
        throw StoreError("Record number " + std::to_string(n) + " is not valid in \"" +
                         m_path.string() + "\"");
    std::string rec(bytes.substr(0, m_recLen));
    rec.resize(m_recLen, ' ');
    writeAt(n, rec);
    // Rewriting an earlier record leaves the count alone; writing past it raises the count to n.
    m_count = std::max(m_count, n);
}

void RecordWriter::writeAt(std::int32_t n, const std::string& bytes)
{
    // Both factors are widened to off_t before multiplying, so the offset is computed in off_t
    // rather than int32. Example: record 3 of 170 bytes starts at byte 340.
    writeAllAt(m_fd, bytes, static_cast<off_t>(n - 1) * static_cast<off_t>(m_recLen), m_path);
}

}  // namespace rw
