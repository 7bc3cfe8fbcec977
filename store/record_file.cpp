/*
 * Reads and writes fixed-length records with POSIX calls and opens the file afresh for every
 * operation. recordCount turns a byte length into a record count, and count, readRaw, appendRaw
 * and readAllRaw all depend on it. A tail of at least half a record therefore reads as a last
 * record padded with NUL, and a shorter tail is never seen. Single records are written in place,
 * and the old bytes are put back when a write fails. Whole-file changes build the full contents in
 * memory and pass them to replaceFileAtomically.
 */
#include "store/record_file.h"

#include "store/fd_io.h"
#include "store/file_names.h"
#include "store/store_error.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace rw {

namespace {

// pread is retried on EINTR. At end of file the loop stops and leaves the unread part NUL, which
// is how a counted partial last record comes back padded.
std::string readAt(int fd, std::size_t len, off_t offset, const std::filesystem::path& p)
{
    std::string buf(len, '\0');
    std::size_t done = 0;
    while (done < len) {
        const ssize_t n =
            ::pread(fd, buf.data() + done, len - done, offset + static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            failOnFile("Cannot read", p);
        }
        if (n == 0)
            break;  // short tail: the rest stays NUL
        done += static_cast<std::size_t>(n);
    }
    return buf;
}

}  // namespace

std::int32_t recordCount(std::uintmax_t length, std::size_t recLen)
{
    if (recLen == 0)
        return 0;
    const std::uintmax_t whole = length / recLen;
    const std::uintmax_t rest = length % recLen;
    std::uintmax_t n = whole;
    // recLen 10: 25 bytes is 2.5 records and rounds to the even 2, 35 bytes rounds to 4, and 26
    // bytes gives 3.
    if (rest * 2 > recLen || (rest * 2 == recLen && whole % 2 == 1))
        ++n;
    return static_cast<std::int32_t>(n);
}

RecordFile::RecordFile(std::filesystem::path folder, std::string name, std::size_t recLen)
    : m_folder(std::move(folder)), m_name(std::move(name)), m_recLen(recLen)
{
}

std::filesystem::path RecordFile::path() const { return resolveFile(m_folder, m_name); }

bool RecordFile::exists() const { return fileExists(m_folder, m_name); }

void RecordFile::ensureExists() const
{
    const auto p = path();
    OpenFd fd(p, O_WRONLY | O_CREAT);
    if (!fd.ok())
        failOnFile("Cannot create", p);
}

std::uintmax_t RecordFile::byteLength() const
{
    std::error_code ec;
    const auto len = std::filesystem::file_size(path(), ec);
    // A missing or unreadable file measures 0 bytes, so count() is 0 for it.
    return ec ? 0 : len;
}

std::int32_t RecordFile::count() const { return recordCount(byteLength(), m_recLen); }

std::optional<std::string> RecordFile::readRaw(std::int32_t n) const
{
    const auto p = path();
    // count() is 0 for a missing file, so this returns empty before the open is attempted.
    if (n < 1 || n > count())
        return std::nullopt;
    OpenFd fd(p, O_RDONLY);
    if (!fd.ok())
        failOnFile("Cannot open", p);
    // Each operand is widened to off_t before the multiply, so large offsets are not computed in
    // 32 bits.
    return readAt(fd.get(), m_recLen, static_cast<off_t>(n - 1) * static_cast<off_t>(m_recLen), p);
}

void RecordFile::writeRaw(std::int32_t n, std::string_view bytes) const
{
    const auto p = path();
    if (n < 1)
        throw StoreError("Record number " + std::to_string(n) + " is not valid in \"" + p.string() +
                         "\"");
    std::string rec(bytes.substr(0, m_recLen));
    // Longer input is cut and shorter input is space-padded, so each write covers exactly one
    // record.
    rec.resize(m_recLen, ' ');
    OpenFd fd(p, O_RDWR | O_CREAT);
    if (!fd.ok())
        failOnFile("Cannot open", p);
    const off_t at = static_cast<off_t>(n - 1) * static_cast<off_t>(m_recLen);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        failOnFile("Cannot read", p);
    // The bytes the write covers, put back should it stop half way (a full disk, an I/O
    // error), so the file is never left with half a record.
    const std::string old =
        st.st_size > at
            ? readAt(fd.get(),
                     std::min<std::size_t>(m_recLen, static_cast<std::size_t>(st.st_size - at)), at,
                     p)
            : std::string();
    try {
        writeAllAt(fd.get(), rec, at, p);
    } catch (const StoreError&) {
        // Truncating to the size found before the write removes anything an append added past the
        // old end. The old bytes are then written back over what the write changed.
        if (::ftruncate(fd.get(), st.st_size) == 0 && !old.empty()) {
            try {
                writeAllAt(fd.get(), old, at, p);
            } catch (const StoreError&) {
                // The first failure is the one to report.
            }
        }
        throw;
    }
}

std::int32_t RecordFile::appendRaw(std::string_view bytes) const
{
    // A tail under half a record is not counted, so the append writes over it. A tail of half or
    // more counts as a record, so the append goes after its full-length slot and the unwritten gap
    // reads as NUL.
    const std::int32_t n = count() + 1;
    writeRaw(n, bytes);
    return n;
}

std::vector<std::string> RecordFile::readAllRaw() const
{
    const std::string all = readWholeFile(path());
    const std::int32_t n = recordCount(all.size(), m_recLen);
    std::vector<std::string> out;
    out.reserve(static_cast<std::size_t>(n));
    for (std::int32_t i = 0; i < n; ++i) {
        const std::size_t off = static_cast<std::size_t>(i) * m_recLen;
        std::string rec = off < all.size() ? all.substr(off, m_recLen) : std::string();
        // The counted partial last record comes out shorter than m_recLen and is NUL-padded,
        // matching readRaw.
        rec.resize(m_recLen, '\0');
        out.push_back(std::move(rec));
    }
    return out;
}

void RecordFile::rewriteAllRaw(const std::vector<std::string>& records,
                               const RewriteProbe& probe) const
{
    std::string all;
    all.reserve(records.size() * m_recLen);
    for (const auto& r : records) {
        // Every record is cut or space-padded to m_recLen. The uncounted tail is not included in
        // the new file.
        std::string rec = r.substr(0, m_recLen);
        rec.resize(m_recLen, ' ');
        all += rec;
    }
    replaceFileAtomically(path(), all, probe);
}

std::int32_t RecordFile::deleteByCopy(std::int32_t n) const
{
    auto all = readAllRaw();
    // An n outside 1..count leaves the file untouched and reports the current count.
    if (n < 1 || n > static_cast<std::int32_t>(all.size()))
        return static_cast<std::int32_t>(all.size());
    all.erase(all.begin() + (n - 1));
    rewriteAllRaw(all);
    return static_cast<std::int32_t>(all.size());
}

void RecordFile::swap(std::int32_t a, std::int32_t b) const  // NOLINT(bugprone-exception-escape)
{
    if (a == b)
        return;
    auto ra = readRaw(a);
    auto rb = readRaw(b);
    // Both records are read before either is written, and nothing is written when either number is
    // out of range.
    if (!ra || !rb)
        return;
    writeRaw(a, *rb);
    writeRaw(b, *ra);
}

}  // namespace rw
