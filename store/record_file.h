#pragma once
// A record file: a flat array of fixed-length records numbered from 1, no header.
// No handle stays open: every call opens the file, does its work and closes it, so each
// read sees the latest write of any screen. Errors throw StoreError.

#include "store/atomic_file.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rw {

// Records in a file of `length` bytes: length / recLen rounded to the nearest whole
// number, a half to the even one (a tail under half a record is not counted).
std::int32_t recordCount(std::uintmax_t length, std::size_t recLen);

class RecordFile {
public:
    // `name` is the canonical file name; an existing file of another spelling is used.
    RecordFile(std::filesystem::path folder, std::string name, std::size_t recLen);

    const std::filesystem::path& folder() const { return m_folder; }
    const std::string& name() const { return m_name; }
    std::size_t recordLength() const { return m_recLen; }
    std::filesystem::path path() const;

    bool exists() const;
    // Creates the file empty when it is missing.
    void ensureExists() const;
    std::uintmax_t byteLength() const;
    std::int32_t count() const;

    // Record n (1-based) as raw bytes; a partial last record is padded with NUL.
    // Empty optional when n is outside 1..count.
    std::optional<std::string> readRaw(std::int32_t n) const;
    // Overwrites record n in place (n = count + 1 appends). Creates the file if missing.
    void writeRaw(std::int32_t n, std::string_view bytes) const;
    // Writes at count + 1 and returns the new count.
    std::int32_t appendRaw(std::string_view bytes) const;
    std::vector<std::string> readAllRaw() const;
    // Replaces the whole file with these records, through a temporary file.
    void rewriteAllRaw(const std::vector<std::string>& records,
                       const RewriteProbe& probe = {}) const;
    // Removes record n; the later records move down by one. Returns the new count.
    std::int32_t deleteByCopy(std::int32_t n) const;
    // Exchanges records a and b in place. Throws StoreError like every write.
    void swap(std::int32_t a, std::int32_t b) const;  // NOLINT(bugprone-exception-escape)

private:
    std::filesystem::path m_folder;
    std::string m_name;
    std::size_t m_recLen;
};

// The same, for one record type R with R::kLength, R::decode and R::encode.
template <class R>
class TypedFile : public RecordFile {
public:
    TypedFile(std::filesystem::path folder, std::string name)
        : RecordFile(std::move(folder), std::move(name), R::kLength)
    {
    }

    std::optional<R> read(std::int32_t n) const
    {
        auto raw = readRaw(n);
        if (!raw)
            return std::nullopt;
        return R::decode(*raw);
    }
    void write(std::int32_t n, const R& r) const { writeRaw(n, r.encode()); }
    std::int32_t append(const R& r) const { return appendRaw(r.encode()); }
    std::vector<R> readAll() const
    {
        std::vector<R> out;
        for (const auto& raw : readAllRaw())
            out.push_back(R::decode(raw));
        return out;
    }
    void rewriteAll(const std::vector<R>& records) const
    {
        std::vector<std::string> raw;
        raw.reserve(records.size());
        for (const auto& r : records)
            raw.push_back(r.encode());
        rewriteAllRaw(raw);
    }
    // Record number of the first record that satisfies pred, scanning from 1.
    std::optional<std::int32_t> scan(const std::function<bool(const R&)>& pred) const
    {
        const auto all = readAllRaw();
        for (std::size_t i = 0; i < all.size(); ++i) {
            if (pred(R::decode(all[i])))
                return static_cast<std::int32_t>(i + 1);
        }
        return std::nullopt;
    }
};

}  // namespace rw
