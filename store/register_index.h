#pragma once
// In-memory indexes of the property and tenant registers: the trimmed codes, names and
// tenant codes of every record, with each code's and name's record numbers, so a lookup
// or a duplicate check does not re-read and decode the whole file.
//
// An index is checked against its file before every use: the file's size, modification
// and change times (nanoseconds), inode and device. A file rewritten through a temporary
// file (delete, sort, restore) gets a new inode; one written in place gets new times. The
// registers' own writes update the index at once, so a write in the same clock tick as the
// last check cannot be missed. Errors throw StoreError.

#include "store/record_file.h"
#include "store/records.h"
#include "store/session.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace rw {

struct FileStamp {
    bool exists = false;
    std::uintmax_t size = 0;
    std::int64_t modifiedNs = 0;
    std::int64_t changedNs = 0;
    std::uint64_t inode = 0;
    std::uint64_t device = 0;
    bool operator==(const FileStamp&) const = default;
};
FileStamp stampOf(const std::filesystem::path& p);

// Record numbers (ascending) of each key.
class KeyPositions {
public:
    void clear() { m_map.clear(); }
    void reserve(std::size_t keys) { m_map.reserve(keys); }
    void add(const std::string& key, std::int32_t n);
    void remove(const std::string& key, std::int32_t n);
    // The first record number up to `limit` that is not `skip`.
    std::optional<std::int32_t> first(const std::string& key, std::int32_t limit,
                                      std::int32_t skip = 0) const;
    std::optional<std::int32_t> last(const std::string& key, std::int32_t limit) const;

private:
    // Nearly every key has one record: it is kept inline, and only a key on several
    // records gets a list (one allocation less per record on a large register).
    struct Positions {
        std::int32_t only = 0;           // the one number while `more` is empty
        std::vector<std::int32_t> more;  // all the numbers once there are two or more
        std::span<const std::int32_t> all() const
        {
            return more.empty() ? std::span<const std::int32_t>(&only, 1)
                                : std::span<const std::int32_t>(more);
        }
    };
    std::unordered_map<std::string, Positions> m_map;
};

inline constexpr std::int32_t kAllRecords = INT32_MAX;

struct PropertyKeys {
    std::string code;
    std::string name;
    std::string tenantCode;
    static PropertyKeys of(const PropertyRecord& r);
};

struct TenantKeys {
    std::string code;
    std::string name;
    static TenantKeys of(const TenantRecord& r);
};

// The index of one record file, rebuilt from the file whenever its stamp changes.
template <class R, class Keys>
class RecordIndex {
public:
    // Brings the index up to the file as it is on disk now.
    void refresh(const TypedFile<R>& file);
    // Record n (1-based) was just written by this program with these contents. The index
    // must have been refreshed before the write.
    void written(const TypedFile<R>& file, std::int32_t n, const R& r);
    // The file was rewritten whole: the next use reads it again.
    void invalidate() { m_valid = false; }
    // Replaces every entry (after a rewrite whose result is known) and takes the new stamp.
    void replace(const TypedFile<R>& file, std::vector<Keys> entries);

    // The file as the index last saw it.
    const FileStamp& stamp() const { return m_stamp; }
    const std::vector<Keys>& entries() const { return m_entries; }
    std::int32_t size() const { return static_cast<std::int32_t>(m_entries.size()); }
    // Each is built from the entries on its first use after a read: the start of the
    // program needs the codes in order and one or two lookups, not every map.
    const KeyPositions& byCode() const;
    const KeyPositions& byName() const;
    const KeyPositions& byTenantCode() const;

private:
    struct LazyPositions {
        KeyPositions map;
        bool built = false;
    };
    template <class KeyOf>
    const KeyPositions& positions(LazyPositions& p, KeyOf keyOf) const;
    void addKeys(std::int32_t n, const Keys& k);
    void removeKeys(std::int32_t n, const Keys& k);
    void reindex();

    bool m_valid = false;
    std::filesystem::path m_path;
    FileStamp m_stamp;
    std::vector<Keys> m_entries;
    mutable LazyPositions m_byCode;
    mutable LazyPositions m_byName;
    mutable LazyPositions m_byTenant;  // properties only
};

using PropertyIndex = RecordIndex<PropertyRecord, PropertyKeys>;
using TenantIndex = RecordIndex<TenantRecord, TenantKeys>;

// The indexes of one run, shared by every screen through the Session.
struct RegisterIndex {
    PropertyIndex properties;
    TenantIndex tenants;
    // The run's first lookup of a tenant by code, made without the index: the same question
    // about the same file is answered from it until another is asked.
    struct TenantLookup {
        std::string code;
        std::int32_t limit = 0;
        FileStamp stamp;
        std::optional<std::string> name;
    };
    std::optional<TenantLookup> firstLookup;
    bool tenantIndexUsed = false;
};

// The run's indexes, each brought up to its file.
PropertyIndex& propertyIndex(const Session& s);
TenantIndex& tenantIndex(const Session& s);
// The name of the first tenant of `code` (trimmed) among records 1..limit. The run's first
// lookup reads Tenant.dat only as far as that tenant, since the program's start shows one
// name (on each of its tabs); a lookup of another code builds and uses the index.
std::optional<std::string> firstTenantName(const Session& s, std::string_view code,
                                           std::int32_t limit);
// Writes property n and keeps the run's index up to it.
void writeProperty(const Session& s, std::int32_t n, const PropertyRecord& r);

// The file was rewritten whole: its index is read again at its next use.
void forgetPropertyIndex(const Session& s);
void forgetTenantIndex(const Session& s);

}  // namespace rw
