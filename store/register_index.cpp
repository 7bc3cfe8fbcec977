/*
 * Keeps one run's in-memory key indexes of the property and tenant record files and checks each
 * against a stat stamp of its file before use. refresh reads the file in record-sized blocks into
 * one trimmed Keys entry per record, in record order. The key-to-record-number maps are built from
 * those entries only when first asked for, then patched by written until reindex drops them. The
 * free functions fetch the RegisterIndex held by the Session and refresh it; firstTenantName
 * answers tenant lookups by streaming the file until tenantIndex is first used.
 */
#include "store/register_index.h"

#include "store/codec.h"
#include "store/data_files.h"
#include "store/record_stream.h"
#include "store/store_error.h"
#include "store/text.h"

#include <sys/stat.h>
#include <algorithm>
#include <fstream>
#include <type_traits>

namespace rw {

// A failed stat gives the default stamp, so two checks of a missing file compare equal. Times
// become nanoseconds: 3 s and 500 ns give 3'000'000'500.
FileStamp stampOf(const std::filesystem::path& p)
{
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0)
        return {};
    FileStamp s;
    s.exists = true;
    s.size = static_cast<std::uintmax_t>(st.st_size);
    constexpr std::int64_t kNs = 1'000'000'000;
    s.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * kNs + st.st_mtim.tv_nsec;
    s.changedNs = static_cast<std::int64_t>(st.st_ctim.tv_sec) * kNs + st.st_ctim.tv_nsec;
    s.inode = static_cast<std::uint64_t>(st.st_ino);
    s.device = static_cast<std::uint64_t>(st.st_dev);
    return s;
}

// Numbers stay ascending: the first goes inline, and the second moves the inline one into the list
// and is inserted in order, so adding 7 then 3 gives {3, 7}.
void KeyPositions::add(const std::string& key, std::int32_t n)
{
    auto [it, added] = m_map.try_emplace(key);
    Positions& p = it->second;
    if (added) {
        p.only = n;
        return;
    }
    if (p.more.empty())
        p.more.push_back(p.only);
    p.more.insert(std::lower_bound(p.more.begin(), p.more.end(), n), n);
}

// A single number is erased only on a match, and an unknown key or number is ignored. A list
// shrinking to one number goes back inline, so {3, 7} less 7 leaves only 3, and a list is never
// left empty.
void KeyPositions::remove(const std::string& key, std::int32_t n)
{
    auto it = m_map.find(key);
    if (it == m_map.end())
        return;
    Positions& p = it->second;
    if (p.more.empty()) {
        if (p.only == n)
            m_map.erase(it);
        return;
    }
    auto pos = std::lower_bound(p.more.begin(), p.more.end(), n);
    if (pos != p.more.end() && *pos == n)
        p.more.erase(pos);
    if (p.more.size() == 1) {
        p.only = p.more.front();
        p.more.clear();
    }
}

// Scanning in ascending order allows a stop at the first number above limit: {2, 5, 9} with limit
// 6 and skip 2 gives 5. The default skip 0 never matches, because stored numbers start at 1.
std::optional<std::int32_t> KeyPositions::first(const std::string& key, std::int32_t limit,
                                                std::int32_t skip) const
{
    auto it = m_map.find(key);
    if (it == m_map.end())
        return std::nullopt;
    for (std::int32_t n : it->second.all()) {
        if (n > limit)
            break;
        if (n != skip)
            return n;
    }
    return std::nullopt;
}

// upper_bound finds the first number above limit, so the one before it is the last at or below it:
// {2, 5, 9} with limit 6 gives 5, and with limit 1 gives none.
std::optional<std::int32_t> KeyPositions::last(const std::string& key, std::int32_t limit) const
{
    auto it = m_map.find(key);
    if (it == m_map.end())
        return std::nullopt;
    const auto v = it->second.all();
    auto pos = std::upper_bound(v.begin(), v.end(), limit);
    if (pos == v.begin())
        return std::nullopt;
    return *std::prev(pos);
}

// Trimmed like the keys refresh reads from disk, so a written record and a reread one give equal
// keys.
PropertyKeys PropertyKeys::of(const PropertyRecord& r)
{
    return {trim(r.PropertyCode), trim(r.PropertyName), trim(r.TenantCode)};
}

TenantKeys TenantKeys::of(const TenantRecord& r)
{
    return {trim(r.TenantCode), trim(r.TenantName)};
}

namespace {

// A field as trim(getText(...)) gives it; plain ASCII without a copy on the way.
std::string trimmedField(std::string_view raw, FieldSpan f)
{
    if (const auto ascii = asciiText(raw, f.offset, f.width))
        return std::string(trimmedView(*ascii));
    return trim(getText(raw, f.offset, f.width));
}

// Only the fields an index keeps are decoded, at their places in the record.
PropertyKeys keysOf(std::string_view raw, const PropertyKeys*)
{
    using P = PropertyRecord;
    // The unused pointer only selects the overload for refresh, which passes a null Keys pointer.
    return {trimmedField(raw, P::kPropertyCode), trimmedField(raw, P::kPropertyName),
            trimmedField(raw, P::kTenantCode)};
}

TenantKeys keysOf(std::string_view raw, const TenantKeys*)
{
    using T = TenantRecord;
    return {trimmedField(raw, T::kTenantCode), trimmedField(raw, T::kTenantName)};
}

}  // namespace

namespace {

// A null key tells positions, addKeys and removeKeys to skip the tenant-code map, so a
// TenantIndex's byTenantCode stays empty.
const std::string* tenantCodeOf(const PropertyKeys& k) { return &k.tenantCode; }
const std::string* tenantCodeOf(const TenantKeys&) { return nullptr; }
const std::string* codeOf(const auto& k) { return &k.code; }
const std::string* nameOf(const auto& k) { return &k.name; }

}  // namespace

// Runs from const getters through mutable members. Record numbers are entry index plus one (entry
// 0 is record 1), and entries with a null key are left out.
template <class R, class Keys>
template <class KeyOf>
const KeyPositions& RecordIndex<R, Keys>::positions(LazyPositions& p, KeyOf keyOf) const
{
    if (!p.built) {
        p.map.clear();
        p.map.reserve(m_entries.size());
        for (std::size_t i = 0; i < m_entries.size(); ++i) {
            if (const std::string* key = keyOf(m_entries[i]))
                p.map.add(*key, static_cast<std::int32_t>(i + 1));
        }
        p.built = true;
    }
    return p.map;
}

template <class R, class Keys>
const KeyPositions& RecordIndex<R, Keys>::byCode() const
{
    return positions(m_byCode, [](const Keys& k) { return codeOf(k); });
}

template <class R, class Keys>
const KeyPositions& RecordIndex<R, Keys>::byName() const
{
    return positions(m_byName, [](const Keys& k) { return nameOf(k); });
}

template <class R, class Keys>
const KeyPositions& RecordIndex<R, Keys>::byTenantCode() const
{
    return positions(m_byTenant, [](const Keys& k) { return tenantCodeOf(k); });
}

// Only built maps are patched; an unbuilt one is later built from m_entries, which written updates
// as well.
template <class R, class Keys>
void RecordIndex<R, Keys>::addKeys(std::int32_t n, const Keys& k)
{
    if (m_byCode.built)
        m_byCode.map.add(k.code, n);
    if (m_byName.built)
        m_byName.map.add(k.name, n);
    if (const std::string* t = tenantCodeOf(k); t && m_byTenant.built)
        m_byTenant.map.add(*t, n);
}

template <class R, class Keys>
void RecordIndex<R, Keys>::removeKeys(std::int32_t n, const Keys& k)
{
    if (m_byCode.built)
        m_byCode.map.remove(k.code, n);
    if (m_byName.built)
        m_byName.map.remove(k.name, n);
    if (const std::string* t = tenantCodeOf(k); t && m_byTenant.built)
        m_byTenant.map.remove(*t, n);
}

template <class R, class Keys>
void RecordIndex<R, Keys>::reindex()
{
    // Built again on their next use.
    for (LazyPositions* p : {&m_byCode, &m_byName, &m_byTenant}) {
        p->map.clear();
        p->built = false;
    }
}

template <class R, class Keys>
void RecordIndex<R, Keys>::refresh(const TypedFile<R>& file)
{
    const auto path = file.path();
    // The stamp is taken before the read: a write during the read makes the next check
    // read the file again.
    const FileStamp stamp = stampOf(path);
    // The early return needs the same path and an equal stamp; any other change rereads the whole
    // file.
    if (m_valid && path == m_path && stamp == m_stamp)
        return;
    // Cleared first, so a failed open throws with the index invalid and empty, and the next call
    // tries again.
    m_valid = false;
    m_entries.clear();
    if (stamp.exists) {
        // Read in blocks of whole records (about 1 MiB), not as one buffer of the file.
        std::ifstream in(path, std::ios::binary);
        if (!in)
            throw StoreError("Cannot open \"" + path.string() + "\"");
        const std::int32_t n = recordCount(stamp.size, R::kLength);
        m_entries.reserve(static_cast<std::size_t>(n));
        // A block holds only whole records: with a 100-byte record, 10485 records or 1'048'500
        // bytes.
        constexpr std::size_t kPerBlock = (1u << 20) / R::kLength;
        std::string block(kPerBlock * R::kLength, '\0');
        while (size() < n) {
            in.read(block.data(), static_cast<std::streamsize>(block.size()));
            const auto got = static_cast<std::size_t>(in.gcount());
            if (got == 0)
                break;
            // Stops at the count taken from the stamp even when the file has grown since, and a
            // chunk shorter than a record occurs only where the read ends.
            for (std::size_t off = 0; off < got && size() < n; off += R::kLength) {
                std::string_view rec(block.data() + off, std::min(R::kLength, got - off));
                if (rec.size() < R::kLength) {
                    // A partial last record reads as if padded with NUL.
                    std::string padded(rec);
                    padded.resize(R::kLength, '\0');
                    m_entries.push_back(keysOf(padded, static_cast<const Keys*>(nullptr)));
                } else {
                    m_entries.push_back(keysOf(rec, static_cast<const Keys*>(nullptr)));
                }
            }
        }
    }
    // Maps built for the old entries would give wrong numbers, so they are dropped.
    reindex();
    m_path = path;
    m_stamp = stamp;
    m_valid = true;
}

template <class R, class Keys>
void RecordIndex<R, Keys>::written(const TypedFile<R>& file, std::int32_t n, const R& r)
{
    const auto path = file.path();
    // Any mismatch leaves the index invalid for the next refresh to reread, and it is not patched.
    // With 10 entries, n 11 appends, while n 12 or 0 invalidates.
    if (!m_valid || path != m_path || n < 1 || n > size() + 1) {
        m_valid = false;
        return;
    }
    const Keys keys = Keys::of(r);
    if (n == size() + 1) {
        m_entries.push_back(keys);
    } else {
        // The old keys must be taken out of the maps before the entry holding them is overwritten.
        removeKeys(n, m_entries[static_cast<std::size_t>(n - 1)]);
        m_entries[static_cast<std::size_t>(n - 1)] = keys;
    }
    addKeys(n, keys);
    // Restamping after the write stops the next refresh from rereading a file whose change is
    // already applied.
    m_stamp = stampOf(path);
    // A write that left a partial record behind changes the count rule: read it again.
    if (recordCount(m_stamp.size, R::kLength) != size())
        m_valid = false;
}

template <class R, class Keys>
void RecordIndex<R, Keys>::replace(const TypedFile<R>& file, std::vector<Keys> entries)
{
    m_entries = std::move(entries);
    reindex();
    m_path = file.path();
    m_stamp = stampOf(m_path);
    // Valid only when the file's record count matches the new entries, so a mismatch rereads the
    // file on next use.
    m_valid = recordCount(m_stamp.size, R::kLength) == size();
}

// Explicit instantiations, because the template's members are defined in this file and not in the
// header.
template class RecordIndex<PropertyRecord, PropertyKeys>;
template class RecordIndex<TenantRecord, TenantKeys>;

namespace {

// Made on first use; the Session member is mutable, so a const Session can hold it.
RegisterIndex& indexes(const Session& s)
{
    if (!s.registerIndex)
        s.registerIndex = std::make_shared<RegisterIndex>();
    return *s.registerIndex;
}

}  // namespace

PropertyIndex& propertyIndex(const Session& s)
{
    auto& index = indexes(s).properties;
    index.refresh(TypedFile<PropertyRecord>(s.folder, files::kProperty));
    return index;
}

TenantIndex& tenantIndex(const Session& s)
{
    // Any other use of the tenants (their screen's writes among them) ends the first lookup.
    RegisterIndex& all = indexes(s);
    // Nothing in this file clears the flag, so from here on firstTenantName always goes through
    // the index.
    all.tenantIndexUsed = true;
    all.firstLookup.reset();
    auto& index = all.tenants;
    index.refresh(TypedFile<TenantRecord>(s.folder, files::kTenant));
    return index;
}

std::optional<std::string> firstTenantName(const Session& s, std::string_view code,
                                           std::int32_t limit)
{
    RegisterIndex& all = indexes(s);
    if (!all.tenantIndexUsed) {
        const auto path = TypedFile<TenantRecord>(s.folder, files::kTenant).path();
        auto& first = all.firstLookup;
        const FileStamp stamp = stampOf(path);
        // The cached answer serves only the same code, limit and unchanged file; a different
        // question falls through to the index.
        if (first && first->code == code && first->limit == limit && first->stamp == stamp)
            return first->name;
        if (!first) {
            first = RegisterIndex::TenantLookup{std::string(code), limit, stamp, std::nullopt};
            RecordStream stream(path, TenantRecord::kLength);
            // Reads records 1..limit and stops at the first matching code, so an early tenant
            // costs only a few reads. The name stays empty when no match is found.
            for (std::int32_t n = 1; n <= limit; ++n) {
                const auto bytes = stream.next();
                if (!bytes)
                    break;
                if (trimmedField(*bytes, TenantRecord::kTenantCode) == code) {
                    first->name = trimmedField(*bytes, TenantRecord::kTenantName);
                    break;
                }
            }
            return first->name;
        }
    }
    const TenantIndex& index = tenantIndex(s);
    if (auto n = index.byCode().first(std::string(code), limit))
        return index.entries()[static_cast<std::size_t>(*n - 1)].name;
    return std::nullopt;
}

void writeProperty(const Session& s, std::int32_t n, const PropertyRecord& r)
{
    const TypedFile<PropertyRecord> file(s.folder, files::kProperty);
    // Refreshing before the write meets written's requirement that the index already matches the
    // file.
    auto& index = propertyIndex(s);
    file.write(n, r);
    index.written(file, n, r);
}

void forgetPropertyIndex(const Session& s) { indexes(s).properties.invalidate(); }
void forgetTenantIndex(const Session& s)
{
    indexes(s).tenants.invalidate();
    // The cached first lookup is dropped as well, so a whole-file rewrite also ends that answer.
    indexes(s).firstLookup.reset();
}

}  // namespace rw
