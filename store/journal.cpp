#include "store/journal.h"

#include "store/atomic_file.h"
#include "store/data_files.h"
#include "store/fd_io.h"
#include "store/file_names.h"
#include "store/store_error.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace rw {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kMagic = "RWJOURNAL 1\n";
constexpr std::string_view kEnd = "end ";

struct Saved {
    JournalSave save = JournalSave::Length;
    std::string name;  // the file's name in the folder as it was spelled
    bool existed = false;
    std::uint64_t length = 0;
    std::string keepName;  // Keep: the second name
    std::string copy;      // Copy: the bytes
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

std::string serialize(JournalKind kind, const std::vector<Saved>& files)
{
    std::string out(kMagic);
    out += "kind " + std::to_string(static_cast<int>(kind)) + "\n";
    out += "files " + std::to_string(files.size()) + "\n";
    for (const Saved& f : files) {
        out += std::string("file ") + saveLetter(f.save) + " " + (f.existed ? "1" : "0") + " " +
               std::to_string(f.length) + " " + std::to_string(f.name.size()) + " " +
               std::to_string(f.keepName.size()) + "\n";
        out += f.name;
        out += f.keepName;
        if (f.save == JournalSave::Copy)
            out += f.copy;
        out += "\n";
    }
    out += std::string(kEnd) + hex(checksum(out)) + "\n";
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

private:
    std::string_view m_s;
    std::size_t m_pos = 0;
};

// The journal's content, or nothing when it is cut short, damaged or of another version.
std::optional<Parsed> parse(std::string_view all)
{
    const std::size_t trailer = kEnd.size() + 16 + 1;
    if (all.size() < kMagic.size() + trailer)
        return std::nullopt;
    const std::string_view body = all.substr(0, all.size() - trailer);
    if (all.substr(body.size()) != std::string(kEnd) + hex(checksum(body)) + "\n")
        return std::nullopt;
    Cursor c(body);
    Parsed p;
    if (!c.literal(kMagic) || !c.literal("kind "))
        return std::nullopt;
    const auto kind = c.number('\n');
    if (!kind || *kind < 1 || *kind > 7 || !c.literal("files "))
        return std::nullopt;
    p.kind = static_cast<JournalKind>(*kind);
    const auto count = c.number('\n');
    if (!count || *count > 64)
        return std::nullopt;
    for (std::uint64_t i = 0; i < *count; ++i) {
        Saved f;
        if (!c.literal("file "))
            return std::nullopt;
        const auto how = c.letter();
        if (!how || !c.literal(" "))
            return std::nullopt;
        if (*how == 'L')
            f.save = JournalSave::Length;
        else if (*how == 'C')
            f.save = JournalSave::Copy;
        else if (*how == 'K')
            f.save = JournalSave::Keep;
        else
            return std::nullopt;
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
        if (!keep || name->empty() || name->find('/') != std::string::npos ||
            keep->find('/') != std::string::npos)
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
    return p;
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

bool startsWith(std::string_view s, std::string_view prefix)
{
    return s.substr(0, prefix.size()) == prefix;
}

// The saved second names and copies: "Rentwick.journal.<n>" and their temporary files.
void removeSavedFiles(const fs::path& folder)
{
    const std::string prefix = std::string(files::kJournal) + ".";
    std::error_code ec;
    std::vector<fs::path> found;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (startsWith(it->path().filename().string(), prefix))
            found.push_back(it->path());
    }
    for (const auto& p : found)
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

void undoFile(const fs::path& folder, const Saved& f)
{
    const fs::path path = folder / f.name;
    // A rewrite killed part way leaves its temporary file, whether the file existed or not.
    removeRewriteLeftovers(folder, f.name);
    if (!f.existed) {
        removeIfThere(path);
        return;
    }
    switch (f.save) {
    case JournalSave::Length: {
        struct stat st {};
        const bool there = ::stat(path.c_str(), &st) == 0;
        if (there && static_cast<std::uint64_t>(st.st_size) == f.length)
            break;
        if (!there) {
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
            if (fd < 0)
                failOnFile("Cannot create", path);
            ::close(fd);
        }
        if (::truncate(path.c_str(), static_cast<off_t>(f.length)) != 0)
            failOnFile("Cannot cut back", path);
        syncFile(path);
        break;
    }
    case JournalSave::Copy:
        if (readWholeFile(path) != f.copy)
            replaceFileAtomically(path, f.copy);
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

// Undoes what the journal records and removes it. Nothing when there was no journal or a
// journal cut short; the kind when an operation was undone.
std::optional<JournalKind> undo(const fs::path& folder)
{
    const fs::path journal = folder / files::kJournal;
    if (::access(journal.c_str(), F_OK) != 0) {
        removeSavedFiles(folder);
        return std::nullopt;
    }
    const auto parsed = parse(readWholeFile(journal));
    if (parsed) {
        // Last saved first, so a file saved twice ends as it was before the first save.
        for (std::size_t i = parsed->files.size(); i > 0; --i)
            undoFile(folder, parsed->files[i - 1]);
        syncFolder(folder);
    }
    removeIfThere(journal);
    removeSavedFiles(folder);
    syncFolder(folder);
    if (!parsed)
        return std::nullopt;
    return parsed->kind;
}

}  // namespace

std::string undoneMessage(JournalKind kind)
{
    const char* what = "operation";
    switch (kind) {
    case JournalKind::BillingRun: what = "billing run"; break;
    case JournalKind::UpdateLedger: what = "ledger update of a bill"; break;
    case JournalKind::Receipt: what = "receipt"; break;
    case JournalKind::ReceiptImport: what = "receipts import"; break;
    case JournalKind::Archive: what = "archive of the ledger"; break;
    case JournalKind::LateFeeApply: what = "late fee applied from the status report"; break;
    case JournalKind::Restore: what = "restore of a backup"; break;
    }
    return std::string("The last ") + what + " was interrupted and has been undone; run it again.";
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
            const fs::path path = resolveFile(m_folder, f.name);
            s.name = path.filename().string();
            struct stat st {};
            s.existed = ::stat(path.c_str(), &st) == 0;
            s.length = s.existed ? static_cast<std::uint64_t>(st.st_size) : 0;
            if (s.existed && s.save == JournalSave::Copy) {
                s.copy = readWholeFile(path);
                s.length = s.copy.size();
            }
            if (s.existed && s.save == JournalSave::Keep) {
                s.keepName = std::string(files::kJournal) + "." + std::to_string(++kept);
                const fs::path keep = m_folder / s.keepName;
                ::unlink(keep.c_str());
                // A second name costs no copy; the operation renames a new file over `path`.
                if (::link(path.c_str(), keep.c_str()) != 0)
                    copyFileAtomically(path, keep);
            }
            saved.push_back(std::move(s));
        }
        const std::string bytes = serialize(kind, saved);
        const int fd = ::open(journal.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0)
            failOnFile("Cannot create", journal);
        try {
            writeAll(fd, bytes, journal);
            if (::fsync(fd) != 0)
                failOnFile("Cannot sync", journal);
        } catch (...) {
            ::close(fd);
            throw;
        }
        ::close(fd);
        syncFolder(m_folder);
    } catch (...) {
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
    const fs::path journal = m_folder / files::kJournal;
    if (const auto parsed = parse(readWholeFile(journal))) {
        for (const Saved& f : parsed->files)
            syncFile(m_folder / f.name);
    }
    removeIfThere(journal);
    m_open = false;
    syncFolder(m_folder);
    removeSavedFiles(m_folder);
}

void Journal::rollback()
{
    if (!m_open)
        return;
    undo(m_folder);
    m_open = false;
}

std::optional<std::string> recoverInterruptedOperation(const fs::path& folder)
{
    const auto kind = undo(folder);
    if (!kind)
        return std::nullopt;
    return undoneMessage(*kind);
}

}  // namespace rw
