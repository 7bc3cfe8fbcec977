#pragma once
// A record file may end in a part of a record too short to count (under half a record, cut by
// a crash or a full disk elsewhere). The reading rule leaves such a part out; an append writes
// over it and a rewrite of the counted records drops it. Before such a write, its bytes are
// copied to a file of their own beside the data ("History.dat.tail-2026-12-18-101500"), which
// a start's clean-up never removes, and the user is told the file's name.
// Errors: StoreError when the copy cannot be made; nothing has been changed then.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace rw {

struct KeptTail {
    std::filesystem::path file;  // the side file
    std::uintmax_t bytes = 0;    // how many bytes it holds
    std::string message;         // what the user is told, naming the side file
};

// The bytes after the last counted record of `name` in `folder` (any spelling), when there
// are any: copied to "<file>.tail-YYYY-MM-DD-HHMMSS" (with "-2", "-3"... when that name is
// taken), synced with the folder. Nothing for a missing file, a file of whole records or one
// whose last part counts as a record (it is read padded and written whole).
std::optional<KeptTail> keepPartialTail(const std::filesystem::path& folder, std::string_view name,
                                        std::size_t recordLength);

// How an operation passes on what the user must be told.
using Notice = std::function<void(const std::string&)>;

// As keepPartialTail, and the message goes through `tell`.
void keepPartialTail(const std::filesystem::path& folder, std::string_view name,
                     std::size_t recordLength, const Notice& tell);

}  // namespace rw
