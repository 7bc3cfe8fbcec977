#include "store/journal.h"

#include "store/atomic_file.h"
#include "store/data_files.h"
#include "store/fd_io.h"
#include "store/file_names.h"
#include "store/store_error.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string_view>

namespace rw {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kMagic1 = "RWJOURNAL 1\n";
constexpr std::string_view kMagic = "RWJOURNAL 2\n";
constexpr std::string_view kEnd = "end ";
constexpr std::string_view kCommit = "commit ";
// The bytes before an appended file's length kept in the journal: more than the largest
// record, so a partial last record an append overwrites comes back byte for byte.
constexpr std::uint64_t kTailBytes = 4096;

struct Change {
    std::uint64_t offset = 0;
    std::string bytes;  // as the operation may write them
};

struct Saved {
    JournalSave save = JournalSave::Length;
    std::string name;  // the file's name in the folder as it was spelled
    bool existed = false;
    std::uint64_t length = 0;
    std::string keepName;  // Keep: the second name
    std::string copy;      // Copy: the bytes
    // What the undo checks before it changes anything; not in journals of the first version.
    bool checked = false;
    std::uint64_t record = 0;                      // Length: record size
    std::optional<std::uint64_t> most;             // Length: most bytes appended
    std::string tail;                              // Length: the bytes before `length`
    std::uint64_t keepIno = 0;                     // Keep: the second name's inode
    std::optional<std::vector<Change>> changes;    // Copy: what may differ from `copy`
    std::optional<std::string> appends;            // Length: the bytes appended, when known
    std::uint64_t originalIno = 0;                 // Keep: the file's inode before
    std::optional<std::uint64_t> replacementSize;  // Keep: the new file's size, when known
    std::uint64_t replacementSum = 0;              // Keep: and its checksum
};

struct Parsed {
    JournalKind kind = JournalKind::BillingRun;
    std::vector<Saved> files;
};

std::uint64_t checksum(std::string_view bytes)
{
    std::uint64_t h = 14695981039346656037ULL;
    for (const char c : bytes) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ULL;
    }
    return h;
}

std::string hex(std::uint64_t v)
{
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

char saveLetter(JournalSave s)
{
    switch (s) {
    case JournalSave::Length: return 'L';
    case JournalSave::Copy: return 'C';
    case JournalSave::Keep: return 'K';
    }
    return 'L';
}

std::string num(std::uint64_t v) { return std::to_string(v); }

// One saved file: its numbers on a line, then its name, second name, kept bytes and the
// changes the operation may make.
std::string serializeFile(const Saved& f)
{
    const std::string& data = f.save == JournalSave::Copy ? f.copy : f.tail;
    const std::size_t changes = f.changes ? f.changes->size() : 0;
    std::string out = std::string(1, saveLetter(f.save)) + " " + (f.existed ? "1" : "0") + " " +
                      num(f.length) + " " + num(f.record) + " " + num(f.most ? *f.most + 1 : 0) +
                      " " + num(f.keepIno) + " " + num(f.name.size()) + " " +
                      num(f.keepName.size()) + " " + num(data.size()) + " " +
                      (f.changes ? num(changes + 1) : "0") + " " +
                      (f.appends ? num(f.appends->size() + 1) : "0") + " " + num(f.originalIno) +
                      " " + (f.replacementSize ? num(*f.replacementSize + 1) : "0") + " " +
                      num(f.replacementSum) + "\n";
    out += f.name;
    out += f.keepName;
    out += data;
    if (f.changes) {
        for (const Change& c : *f.changes) {
            out += num(c.offset) + " " + num(c.bytes.size()) + "\n";
            out += c.bytes;
        }
    }
    if (f.appends)
        out += *f.appends;
    return out;
}

std::string serialize(JournalKind kind, const std::vector<Saved>& files)
{
    std::string out(kMagic);
    out += "kind " + std::to_string(static_cast<int>(kind)) + "\n";
    out += "files " + std::to_string(files.size()) + "\n";
    for (const Saved& f : files) {
        const std::string body = serializeFile(f);
        out += "file " + num(body.size()) + " " + hex(checksum(body)) + "\n";
        out += body;
        out += "\n";
    }
    out += std::string(kCommit) + hex(checksum(out)) + "\n";
    return out;
}

// Reads "word" fields from a cursor; any surprise makes the journal unreadable.
class Cursor {
public:
    explicit Cursor(std::string_view s) : m_s(s) {}
    bool literal(std::string_view text)
    {
        if (m_s.substr(m_pos, text.size()) != text)
            return false;
        m_pos += text.size();
        return true;
    }
    std::optional<std::uint64_t> number(char after)
    {
        std::uint64_t v = 0;
        std::size_t digits = 0;
        while (m_pos < m_s.size() && m_s[m_pos] >= '0' && m_s[m_pos] <= '9' && digits < 19) {
            v = v * 10 + static_cast<std::uint64_t>(m_s[m_pos] - '0');
            ++m_pos;
            ++digits;
        }
        if (digits == 0 || !literal(std::string_view(&after, 1)))
            return std::nullopt;
        return v;
    }
    std::optional<std::string> bytes(std::uint64_t n)
    {
        if (n > m_s.size() - m_pos)
            return std::nullopt;
        std::string out(m_s.substr(m_pos, n));
        m_pos += n;
        return out;
    }
    std::optional<char> letter()
    {
        if (m_pos >= m_s.size())
            return std::nullopt;
        return m_s[m_pos++];
    }
    bool atEnd() const { return m_pos == m_s.size(); }

private:
    std::string_view m_s;
    std::size_t m_pos = 0;
};

std::optional<JournalSave> saveOf(std::optional<char> letter)
{
    if (letter == 'L')
        return JournalSave::Length;
    if (letter == 'C')
        return JournalSave::Copy;
    if (letter == 'K')
        return JournalSave::Keep;
    return std::nullopt;
}

bool plainName(const std::string& name) { return name.find('/') == std::string::npos; }

// The body of the whole, its trailer `end` checked; nothing when it does not check out.
std::optional<std::string_view> checkedBody(std::string_view all, std::string_view magic,
                                            std::string_view end)
{
    const std::size_t trailer = end.size() + 16 + 1;
    if (all.size() < magic.size() + trailer)
        return std::nullopt;
    const std::string_view body = all.substr(0, all.size() - trailer);
    if (all.substr(body.size()) != std::string(end) + hex(checksum(body)) + "\n")
        return std::nullopt;
    return body;
}

std::optional<JournalKind> kindAndCount(Cursor& c, std::uint64_t& count)
{
    if (!c.literal("kind "))
        return std::nullopt;
    const auto kind = c.number('\n');
    if (!kind || *kind < 1 || *kind > 7 || !c.literal("files "))
        return std::nullopt;
    const auto n = c.number('\n');
    if (!n || *n > 64)
        return std::nullopt;
    count = *n;
    return static_cast<JournalKind>(*kind);
}

// A journal of the previous release: still undone, without the checks it did not record.
std::optional<Parsed> parseVersion1(std::string_view all)
{
    const auto body = checkedBody(all, kMagic1, kEnd);
    if (!body)
        return std::nullopt;
    Cursor c(*body);
    Parsed p;
    std::uint64_t count = 0;
    const auto kind = c.literal(kMagic1) ? kindAndCount(c, count) : std::nullopt;
    if (!kind)
        return std::nullopt;
    p.kind = *kind;
    for (std::uint64_t i = 0; i < count; ++i) {
        Saved f;
        if (!c.literal("file "))
            return std::nullopt;
        const auto how = saveOf(c.letter());
        if (!how || !c.literal(" "))
            return std::nullopt;
        f.save = *how;
        const auto existed = c.number(' ');
        const auto length = existed ? c.number(' ') : std::nullopt;
        const auto nameLen = length ? c.number(' ') : std::nullopt;
        const auto keepLen = nameLen ? c.number('\n') : std::nullopt;
        if (!keepLen || *existed > 1)
            return std::nullopt;
        f.existed = *existed == 1;
        f.length = *length;
        auto name = c.bytes(*nameLen);
        auto keep = name ? c.bytes(*keepLen) : std::nullopt;
        if (!keep || name->empty() || !plainName(*name) || !plainName(*keep))
            return std::nullopt;
        f.name = std::move(*name);
        f.keepName = std::move(*keep);
        if (f.save == JournalSave::Copy) {
            auto copy = c.bytes(f.length);
            if (!copy)
                return std::nullopt;
            f.copy = std::move(*copy);
        }
        if (!c.literal("\n"))
            return std::nullopt;
        p.files.push_back(std::move(f));
    }
    return c.atEnd() ? std::optional<Parsed>(std::move(p)) : std::nullopt;
}

std::optional<Saved> parseFile(std::string_view body)
{
    Cursor c(body);
    Saved f;
    f.checked = true;
    const auto how = saveOf(c.letter());
    if (!how || !c.literal(" "))
        return std::nullopt;
    f.save = *how;
    std::uint64_t v[13] = {};
    for (int i = 0; i < 13; ++i) {
        const auto n = c.number(i == 12 ? '\n' : ' ');
        if (!n)
            return std::nullopt;
        v[i] = *n;
    }
    if (v[0] > 1)
        return std::nullopt;
    f.existed = v[0] == 1;
    f.length = v[1];
    f.record = v[2];
    if (v[3] > 0)
        f.most = v[3] - 1;
    f.keepIno = v[4];
    f.originalIno = v[10];
    if (v[11] > 0)
        f.replacementSize = v[11] - 1;
    f.replacementSum = v[12];
    auto name = c.bytes(v[5]);
    auto keep = name ? c.bytes(v[6]) : std::nullopt;
    auto data = keep ? c.bytes(v[7]) : std::nullopt;
    if (!data || name->empty() || !plainName(*name) || !plainName(*keep))
        return std::nullopt;
    f.name = std::move(*name);
    f.keepName = std::move(*keep);
    if (f.save == JournalSave::Copy) {
        if (data->size() != f.length)
            return std::nullopt;
        f.copy = std::move(*data);
    } else {
        if (data->size() > f.length)
            return std::nullopt;
        f.tail = std::move(*data);
    }
    if (v[8] > 0) {
        f.changes.emplace();
        for (std::uint64_t i = 1; i < v[8]; ++i) {
            const auto offset = c.number(' ');
            const auto size = offset ? c.number('\n') : std::nullopt;
            auto bytes = size ? c.bytes(*size) : std::nullopt;
            if (!bytes || *offset > f.length || *size > f.length - *offset)
                return std::nullopt;
            f.changes->push_back({*offset, std::move(*bytes)});
        }
    }
    if (v[9] > 0) {
        auto appends = f.save == JournalSave::Length ? c.bytes(v[9] - 1) : std::nullopt;
        if (!appends)
            return std::nullopt;
        f.appends = std::move(*appends);
    }
    if (!c.atEnd())
        return std::nullopt;
    return f;
}

// The journal's content, or nothing when it is cut, damaged or of another version.
std::optional<Parsed> parse(std::string_view all)
{
    if (all.substr(0, kMagic1.size()) == kMagic1)
        return parseVersion1(all);
    const auto body = checkedBody(all, kMagic, kCommit);
    if (!body)
        return std::nullopt;
    Cursor c(*body);
    Parsed p;
    std::uint64_t count = 0;
    const auto kind = c.literal(kMagic) ? kindAndCount(c, count) : std::nullopt;
    if (!kind)
        return std::nullopt;
    p.kind = *kind;
    for (std::uint64_t i = 0; i < count; ++i) {
        if (!c.literal("file "))
            return std::nullopt;
        const auto size = c.number(' ');
        const auto sum = size ? c.bytes(16) : std::nullopt;
        const auto bytes = sum && c.literal("\n") ? c.bytes(*size) : std::nullopt;
        if (!bytes || *sum != hex(checksum(*bytes)) || !c.literal("\n"))
            return std::nullopt;
        auto f = parseFile(*bytes);
        if (!f)
            return std::nullopt;
        p.files.push_back(std::move(*f));
    }
    return c.atEnd() ? std::optional<Parsed>(std::move(p)) : std::nullopt;
}

void syncFolder(const fs::path& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

void syncFile(const fs::path& p)
{
    const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

void removeIfThere(const fs::path& p)
{
    if (::unlink(p.c_str()) != 0 && errno != ENOENT)
        failOnFile("Cannot remove", p);
}

std::string temporaryJournalName() { return std::string(files::kJournal) + ".new"; }

// "Rentwick.journal.<n>", a second name or copy the journal made, or its temporary file.
bool isSavedFile(const std::string& name)
{
    const std::string prefix = std::string(files::kJournal) + ".";
    if (name.substr(0, prefix.size()) != prefix)
        return false;
    const std::string rest = name.substr(prefix.size());
    if (name == temporaryJournalName() || isTemporaryOf(name, files::kJournal))
        return true;
    return !rest.empty() && rest.find_first_not_of("0123456789") == std::string::npos;
}

std::vector<fs::path> savedFiles(const fs::path& folder)
{
    std::error_code ec;
    std::vector<fs::path> found;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (isSavedFile(it->path().filename().string()))
            found.push_back(it->path());
    }
    return found;
}

void removeSavedFiles(const fs::path& folder)
{
    for (const auto& p : savedFiles(folder))
        ::unlink(p.c_str());
}

// A temporary file a whole-file rewrite of `name` left behind.
void removeRewriteLeftovers(const fs::path& folder, const std::string& name)
{
    std::error_code ec;
    std::vector<fs::path> found;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string n = it->path().filename().string();
        if (isTemporaryOf(n, name))
            found.push_back(it->path());
    }
    for (const auto& p : found)
        ::unlink(p.c_str());
}

const char* kindName(JournalKind kind)
{
    switch (kind) {
    case JournalKind::BillingRun: return "billing run";
    case JournalKind::UpdateLedger: return "ledger update of a bill";
    case JournalKind::Receipt: return "receipt";
    case JournalKind::ReceiptImport: return "receipts import";
    case JournalKind::Archive: return "archive of the ledger";
    case JournalKind::LateFeeApply: return "late fee applied from the status report";
    case JournalKind::Restore: return "restore of a backup";
    }
    return "operation";
}

// The program cannot open the folder while the journal is there, so the way out starts on
// the command line; a backup is restored afterwards from the program.
constexpr const char* kWayOut =
    " Nothing has been changed. To go on, look at the folder and run: rentwick-batch recover "
    "--discard-journal (it keeps the record beside the data); then start Rentwick and, should "
    "the data not be right, restore your last backup (File > Restore).";

std::string damagedMessage(const fs::path& journal)
{
    return "The record of an interrupted operation, \"" + journal.string() +
           "\", is damaged, so Rentwick cannot tell what to undo." + kWayOut;
}

std::string staleMessage(const fs::path& journal, JournalKind kind, const fs::path& file,
                         const std::string& why)
{
    return "The record of an interrupted " + std::string(kindName(kind)) + ", \"" +
           journal.string() + "\", does not match \"" + file.string() + "\" (" + why +
           "): it has been changed since, and undoing the " + kindName(kind) +
           " would lose those changes." + kWayOut;
}

struct FileState {
    bool there = false;
    std::uint64_t size = 0;
    std::uint64_t ino = 0;
};

FileState stateOf(const fs::path& p)
{
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0)
        return {};
    return {true, static_cast<std::uint64_t>(st.st_size), static_cast<std::uint64_t>(st.st_ino)};
}

// `size` bytes of `p` at `offset`, fewer at its end.
std::string readAt(const fs::path& p, std::uint64_t offset, std::uint64_t size)
{
    const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        failOnFile("Cannot open", p);
    std::string out(size, '\0');
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n =
            ::pread(fd, out.data() + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int e = errno;
            ::close(fd);
            errno = e;
            failOnFile("Cannot read", p);
        }
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    out.resize(done);
    return out;
}

// Where an append to a file of `length` bytes begins: at its last whole record.
std::uint64_t appendStart(const Saved& f)
{
    return f.record > 0 ? f.length - f.length % f.record : f.length;
}

// True when the file's bytes from one of the places an append may start up to `size` are a
// beginning of `appends`.
bool beginsAppends(const fs::path& path, const std::string& appends, std::uint64_t size,
                   std::initializer_list<std::uint64_t> starts)
{
    return std::ranges::any_of(starts, [&](std::uint64_t start) {
        return size >= start && size - start <= appends.size() &&
               readAt(path, start, size - start) ==
                   std::string_view(appends).substr(0, size - start);
    });
}

// Why `f` in the folder is not what the operation left, or nothing when it may be undone.
std::optional<std::string> staleReason(const fs::path& folder, const Saved& f)
{
    if (!f.checked || !f.existed)
        return std::nullopt;
    const fs::path path = folder / f.name;
    const FileState now = stateOf(path);
    switch (f.save) {
    case JournalSave::Length: {
        if (!now.there)
            return "it is missing";
        const std::uint64_t start = appendStart(f);
        if (now.size < start)
            return "it is shorter than before the operation";
        // An append starts at most at the record after a partial one.
        const std::uint64_t latestStart =
            f.record > 0 && start < f.length ? start + f.record : f.length;
        if (f.most && now.size > latestStart + *f.most)
            return "it holds more than the operation could add";
        if (f.appends && now.size > f.length &&
            !beginsAppends(path, *f.appends, now.size, {start, latestStart}))
            return "entries after the ones found are not the ones the operation adds";
        // The bytes before the append cannot have changed.
        const std::uint64_t from = f.length - f.tail.size();
        if (from < start &&
            readAt(path, from, start - from) != std::string_view(f.tail).substr(0, start - from))
            return "its last entries are not the ones the operation found";
        return std::nullopt;
    }
    case JournalSave::Copy: {
        if (!now.there)
            return "it is missing";
        if (now.size != f.length)
            return "its size has changed";
        if (!f.changes)
            return std::nullopt;
        const std::string bytes = readAt(path, 0, now.size);
        // Each byte is as before, or as the operation writes it where it may write.
        std::size_t at = 0;
        for (const Change& c : *f.changes) {
            if (bytes.compare(at, c.offset - at, f.copy, at, c.offset - at) != 0)
                return "records the operation does not change differ";
            for (std::size_t i = 0; i < c.bytes.size(); ++i) {
                const std::size_t k = c.offset + i;
                if (bytes[k] != f.copy[k] && bytes[k] != c.bytes[i])
                    return "records the operation changes differ from what it writes";
            }
            at = c.offset + c.bytes.size();
        }
        if (bytes.compare(at, std::string::npos, f.copy, at, std::string::npos) != 0)
            return "records the operation does not change differ";
        return std::nullopt;
    }
    case JournalSave::Keep: {
        const FileState kept = stateOf(folder / f.keepName);
        if (kept.there && kept.ino != f.keepIno)
            return "the saved copy \"" + f.keepName + "\" was replaced";
        if (kept.there) {
            // In place: the old file (not replaced yet), or the new one as the operation
            // wrote it.
            if (!f.replacementSize ||
                (now.there && (now.ino == f.originalIno || now.ino == f.keepIno)))
                return std::nullopt;
            if (!now.there)
                return "it is missing";
            if (now.size != *f.replacementSize ||
                checksum(readAt(path, 0, now.size)) != f.replacementSum)
                return "it is not the file the operation wrote";
            return std::nullopt;
        }
        // Put back by an earlier try: the file in place is the saved one.
        if (now.there && now.ino == f.keepIno)
            return std::nullopt;
        return "the saved copy \"" + f.keepName + "\" is missing";
    }
    }
    return std::nullopt;
}

bool diskFull(int error) { return error == ENOSPC || error == EDQUOT; }

// Writes `bytes` over `path` at `offset` in place: the journal stays until the undo is
// done, so a stop part way is undone again, and the room the bytes take is already there.
void writeBack(const fs::path& path, std::uint64_t offset, std::string_view bytes,
               std::optional<std::uint64_t> cutTo)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        failOnFile("Cannot open", path);
    try {
        writeAllAt(fd, bytes, static_cast<off_t>(offset), path);
        if (cutTo && ::ftruncate(fd, static_cast<off_t>(*cutTo)) != 0)
            failOnFile("Cannot cut back", path);
        if (::fsync(fd) != 0)
            failOnFile("Cannot sync", path);
    } catch (...) {
        const int e = errno;
        ::close(fd);
        errno = e;
        throw;
    }
    ::close(fd);
}

void cutBack(const fs::path& path, const Saved& f)
{
    const FileState now = stateOf(path);
    if (!now.there) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0)
            failOnFile("Cannot create", path);
        ::close(fd);
    }
    // Cutting needs no room, so it comes first.
    if (now.size > f.length && ::truncate(path.c_str(), static_cast<off_t>(f.length)) != 0)
        failOnFile("Cannot cut back", path);
    // A partial last record the append wrote over comes back byte for byte.
    const std::uint64_t from = f.length - f.tail.size();
    if (!f.tail.empty() && readAt(path, from, f.tail.size()) != f.tail)
        writeBack(path, from, f.tail, std::nullopt);
    else if (now.size != f.length)
        syncFile(path);
}

void undoFile(const fs::path& folder, const Saved& f)
{
    const fs::path path = folder / f.name;
    if (!f.existed) {
        removeIfThere(path);
        return;
    }
    switch (f.save) {
    case JournalSave::Length: cutBack(path, f); break;
    case JournalSave::Copy:
        if (!stateOf(path).there || readWholeFile(path) != f.copy)
            writeBack(path, 0, f.copy, f.length);
        break;
    case JournalSave::Keep: {
        const fs::path keep = folder / f.keepName;
        if (::access(keep.c_str(), F_OK) != 0)
            break;  // put back already by an earlier try
        if (::rename(keep.c_str(), path.c_str()) != 0)
            failOnFile("Cannot put back", path);
        break;
    }
    }
}

// Files first that need no room to undo: removed, cut back, renamed; rewrites last.
int undoStep(const Saved& f)
{
    if (!f.existed)
        return 0;
    switch (f.save) {
    case JournalSave::Length: return 1;
    case JournalSave::Keep: return 2;
    case JournalSave::Copy: return 3;
    }
    return 3;
}

// Undoes what the journal records and removes it. Nothing when there was no journal; the
// kind when an operation was undone.
std::optional<JournalKind> undo(const fs::path& folder)
{
    const fs::path journal = folder / files::kJournal;
    if (::access(journal.c_str(), F_OK) != 0) {
        // A journal never renamed into place: the operation had not begun.
        removeSavedFiles(folder);
        return std::nullopt;
    }
    const auto parsed = parse(readWholeFile(journal));
    if (!parsed)
        throw JournalRefusal(damagedMessage(journal));
    // Every file is checked before any is touched.
    for (const Saved& f : parsed->files) {
        const auto twice = std::count_if(parsed->files.begin(), parsed->files.end(),
                                         [&](const Saved& o) { return o.name == f.name; });
        if (twice > 1)
            continue;
        if (const auto why = staleReason(folder, f))
            throw JournalRefusal(staleMessage(journal, parsed->kind, folder / f.name, *why));
    }
    // A rewrite killed part way leaves its temporary file, whether the file existed or not.
    for (const Saved& f : parsed->files)
        removeRewriteLeftovers(folder, f.name);
    try {
        for (int step = 0; step <= 3; ++step) {
            // Last saved first, so a file saved twice ends as it was before the first save.
            for (std::size_t i = parsed->files.size(); i > 0; --i) {
                if (undoStep(parsed->files[i - 1]) == step)
                    undoFile(folder, parsed->files[i - 1]);
            }
        }
    } catch (const StoreError&) {
        if (diskFull(errno))
            throw JournalRefusal(diskFullMessage(parsed->kind));
        throw;
    }
    syncFolder(folder);
    removeIfThere(journal);
    removeSavedFiles(folder);
    syncFolder(folder);
    return parsed->kind;
}

void writeJournal(const fs::path& folder, const std::string& bytes)
{
    const fs::path temporary = folder / temporaryJournalName();
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        failOnFile("Cannot create", temporary);
    try {
        writeAll(fd, bytes, temporary);
        if (::fsync(fd) != 0)
            failOnFile("Cannot sync", temporary);
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
    // Only a whole journal ever carries the name.
    const fs::path journal = folder / files::kJournal;
    if (::rename(temporary.c_str(), journal.c_str()) != 0)
        failOnFile("Cannot rename", temporary);
    syncFolder(folder);
}

// Where `after` differs from `before`: the bytes the operation may write.
std::vector<Change> changesBetween(const std::string& before, const std::string& after)
{
    std::vector<Change> out;
    const std::size_t n = std::min(before.size(), after.size());
    std::size_t i = 0;
    while (i < n) {
        if (before[i] == after[i]) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < n && before[j] != after[j])
            ++j;
        out.push_back({i, after.substr(i, j - i)});
        i = j;
    }
    return out;
}

}  // namespace

std::function<std::string(const std::string&)> recordRewritten(std::int32_t n, std::size_t recLen,
                                                               std::string bytes)
{
    return [n, recLen, bytes = std::move(bytes)](const std::string& before) {
        std::string after = before;
        const std::size_t at = static_cast<std::size_t>(std::max(n, 1) - 1) * recLen;
        std::string record = bytes.substr(0, recLen);
        record.resize(recLen, ' ');
        if (after.size() < at + recLen)
            after.resize(at + recLen, '\0');
        after.replace(at, recLen, record);
        return after;
    };
}

std::string undoneMessage(JournalKind kind)
{
    return std::string("The last ") + kindName(kind) +
           " was interrupted and has been undone; run it again.";
}

std::string diskFullMessage(JournalKind kind)
{
    return std::string("The disk holding your data is full; free some room and start Rentwick "
                       "again: the interrupted ") +
           kindName(kind) + " will then be undone.";
}

Journal::Journal(fs::path folder, JournalKind kind, const std::vector<JournalFile>& files)
    : m_folder(std::move(folder))
{
    const fs::path journal = m_folder / files::kJournal;
    if (::access(journal.c_str(), F_OK) == 0)
        throw StoreError("An interrupted operation in \"" + m_folder.string() +
                         "\" has not been undone yet; start the program again.");
    std::vector<Saved> saved;
    try {
        int kept = 0;
        for (const JournalFile& f : files) {
            Saved s;
            s.save = f.save;
            s.checked = true;
            const fs::path path = resolveFile(m_folder, f.name);
            s.name = path.filename().string();
            struct stat st {};
            s.existed = ::stat(path.c_str(), &st) == 0;
            s.length = s.existed ? static_cast<std::uint64_t>(st.st_size) : 0;
            if (s.existed && s.save == JournalSave::Length) {
                s.record = f.record;
                s.most = f.mostAppended;
                s.appends = f.appends;
                const std::uint64_t tail = std::min(s.length, kTailBytes);
                s.tail = readAt(path, s.length - tail, tail);
                if (s.tail.size() != tail)
                    throw StoreError("\"" + path.string() + "\" changed while it was read");
            }
            if (s.existed && s.save == JournalSave::Copy) {
                s.copy = readWholeFile(path);
                s.length = s.copy.size();
                if (f.after)
                    s.changes = changesBetween(s.copy, f.after(s.copy));
            }
            if (s.existed && s.save == JournalSave::Keep) {
                s.originalIno = stateOf(path).ino;
                if (f.replacement) {
                    s.replacementSize = f.replacement->size();
                    s.replacementSum = checksum(*f.replacement);
                }
                s.keepName = std::string(files::kJournal) + "." + std::to_string(++kept);
                const fs::path keep = m_folder / s.keepName;
                ::unlink(keep.c_str());
                // A second name costs no copy; the operation renames a new file over `path`.
                if (::link(path.c_str(), keep.c_str()) != 0)
                    copyFileAtomically(path, keep);
                s.keepIno = stateOf(keep).ino;
            }
            m_names.push_back(s.name);
            saved.push_back(std::move(s));
        }
        writeJournal(m_folder, serialize(kind, saved));
    } catch (...) {
        ::unlink((m_folder / temporaryJournalName()).c_str());
        ::unlink(journal.c_str());
        removeSavedFiles(m_folder);
        throw;
    }
}

Journal::~Journal()
{
    if (!m_open)
        return;
    try {
        rollback();
    } catch (...) {
        // The journal stays: the next start undoes the operation.
    }
}

void Journal::commit()
{
    if (!m_open)
        return;
    for (const std::string& name : m_names)
        syncFile(m_folder / name);
    removeIfThere(m_folder / files::kJournal);
    m_open = false;
    syncFolder(m_folder);
    removeSavedFiles(m_folder);
}

void Journal::rollback()
{
    if (!m_open)
        return;
    // Tried once: what cannot be undone now is left to the next start.
    m_open = false;
    undo(m_folder);
}

std::optional<std::string> recoverInterruptedOperation(const fs::path& folder)
{
    const auto kind = undo(folder);
    if (!kind)
        return std::nullopt;
    return undoneMessage(*kind);
}

std::optional<fs::path> discardJournal(const fs::path& folder, const std::string& stamp)
{
    const fs::path journal = folder / files::kJournal;
    if (::access(journal.c_str(), F_OK) != 0)
        return std::nullopt;
    const std::string base = std::string(files::kJournal) + ".discarded-" + stamp;
    fs::path kept = folder / base;
    for (int n = 2; ::mkdir(kept.c_str(), 0755) != 0; ++n) {
        if (errno != EEXIST || n > 99)
            failOnFile("Cannot create", kept);
        kept = folder / (base + "-" + std::to_string(n));
    }
    // The journal last: until it has gone, a stop part way leaves it where it was.
    for (const auto& p : savedFiles(folder)) {
        if (::rename(p.c_str(), (kept / p.filename()).c_str()) != 0)
            failOnFile("Cannot move", p);
    }
    syncFolder(kept);
    if (::rename(journal.c_str(), (kept / files::kJournal).c_str()) != 0)
        failOnFile("Cannot move", journal);
    syncFolder(kept);
    syncFolder(folder);
    return kept;
}

}  // namespace rw
