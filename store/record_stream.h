#pragma once
// Whole-file passes over a record file without holding the file in memory: a reader that
// takes the file in large blocks and hands out one record's bytes at a time, a light view
// of a ledger entry that decodes a field only when asked, and an appender that keeps one
// handle for an operation. Errors throw StoreError.

#include "store/codec.h"
#include "store/records.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rw {

class RecordStream {
public:
    static constexpr std::size_t kBlockSize = 1 << 20;

    // A missing file reads as empty. The records are those the file holds when opened,
    // counted by recordCount: a counted partial last record is padded with NUL.
    RecordStream(const std::filesystem::path& file, std::size_t recLen,
                 std::size_t blockSize = kBlockSize);
    ~RecordStream();
    RecordStream(const RecordStream&) = delete;
    RecordStream& operator=(const RecordStream&) = delete;

    std::int32_t count() const { return m_count; }
    // The next record's bytes, valid until the next call; empty at the end.
    std::optional<std::string_view> next();

private:
    void fill();

    std::filesystem::path m_path;
    int m_fd = -1;
    std::size_t m_recLen;
    std::int32_t m_count = 0;
    std::int32_t m_served = 0;
    std::vector<char> m_block;
    std::size_t m_pos = 0;  // next record in the block
    std::size_t m_end = 0;  // bytes of the block in use
};

// One ledger entry over its bytes; each accessor decodes like HistoryRecord::decode.
class HistoryView {
public:
    explicit HistoryView(std::string_view bytes) : m_bytes(bytes) {}

    std::string_view bytes() const { return m_bytes; }
    std::string PropertyCode() const;
    std::string TenantCode() const;
    std::string EntryDate() const;
    std::string Description() const;
    float Charged() const { return single(HistoryRecord::kChargedOffset); }
    float TaxCharged() const { return single(HistoryRecord::kTaxChargedOffset); }
    float Received() const { return single(HistoryRecord::kReceivedOffset); }
    // The same texts without a copy when they are plain ASCII (see asciiText).
    std::optional<std::string_view> asciiPropertyCode() const;
    std::optional<std::string_view> asciiTenantCode() const;
    std::optional<std::string_view> asciiEntryDate() const;
    // The entry's trimmed property code is `trimmedCode` (looked at in place when ASCII).
    bool isOfProperty(std::string_view trimmedCode) const;
    // The description begins with this plain ASCII text (compared on the bytes). The first
    // byte is looked at inline: a ledger is asked this of every entry.
    bool descriptionStartsWith(std::string_view ascii) const
    {
        constexpr std::size_t at = HistoryRecord::kDescription.offset;
        if (!ascii.empty() && m_bytes.size() > at && m_bytes[at] != ascii.front())
            return false;
        return descriptionStartsWithRest(ascii);
    }
    HistoryRecord decode() const { return HistoryRecord::decode(m_bytes); }

private:
    bool descriptionStartsWithRest(std::string_view ascii) const;
    // Inline: a report reads three amounts of every entry of the ledger.
    float single(std::size_t offset) const
    {
        static_assert(std::endian::native == std::endian::little);  // the files' order
        if (m_bytes.size() < offset + sizeof(float))
            return getSingle(m_bytes, offset);
        float value = 0;
        std::memcpy(&value, m_bytes.data() + offset, sizeof value);
        return value;
    }

    std::string_view m_bytes;
};

// Visits every entry of a ledger file (History.dat or its archive) in file order.
template <class Visit>
std::int32_t forEachHistoryEntry(const std::filesystem::path& file, Visit&& visit)
{
    RecordStream stream(file, HistoryRecord::kLength);
    while (const auto bytes = stream.next())
        visit(HistoryView(*bytes));
    return stream.count();
}

// Writes to one record file through one handle for a whole operation. An append writes
// its records at count + 1 in one write; the count is taken once when opened, since the
// operation is the only writer while it runs.
class RecordWriter {
public:
    // `name` is the canonical name; an existing file of another spelling is used, a
    // missing one is created.
    RecordWriter(const std::filesystem::path& folder, std::string_view name, std::size_t recLen);
    ~RecordWriter();
    RecordWriter(const RecordWriter&) = delete;
    RecordWriter& operator=(const RecordWriter&) = delete;

    std::int32_t count() const { return m_count; }
    // Each record is cut or padded with spaces to the record length. Returns the new count.
    std::int32_t append(const std::vector<std::string>& records);
    // The bytes append writes for `records` (a journal checks an interrupted append by them).
    static std::string appendedBytes(const std::vector<std::string>& records, std::size_t recLen);
    // Overwrites record n (1-based) in place, cut or padded like append.
    void write(std::int32_t n, std::string_view bytes);

private:
    void writeAt(std::int32_t n, const std::string& bytes);

    std::filesystem::path m_path;
    int m_fd = -1;
    std::size_t m_recLen;
    std::int32_t m_count = 0;
};

}  // namespace rw
