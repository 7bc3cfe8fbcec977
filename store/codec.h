#pragma once
// Field codec of the record files: every field is read and written at its byte offset.
// Text is Windows-1252 on disk and UTF-8 in memory; a character 1252 cannot hold is
// written as '?'. Integers are 2-byte and Singles 4-byte little-endian.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rw {

std::string cp1252ToUtf8(std::string_view bytes);
std::string utf8ToCp1252(std::string_view text);
// The characters of a text that Windows-1252 cannot hold (each would be stored as '?'),
// each once, in the order they first come.
std::vector<std::string> unstorableCharacters(std::string_view text);
// The question a screen asks before saving text with such characters (Yes/No, No default).
std::string unstorableQuestion(const std::vector<std::string>& characters);

// A text field: empty when its first byte is NUL; otherwise the decoded bytes up to the
// first NUL with trailing spaces removed. Leading spaces are kept (readers trim to compare).
std::string getText(std::string_view rec, std::size_t offset, std::size_t width);
// getText without a copy, for fields of plain ASCII (whose decoded text is their bytes):
// nullopt when the field holds a byte of 128 or above.
std::optional<std::string_view> asciiText(std::string_view rec, std::size_t offset,
                                          std::size_t width);
// Writes text left-justified, padded with spaces, cut at the field width.
void putText(std::string& rec, std::size_t offset, std::size_t width, std::string_view text);
bool fieldStartsWithNul(std::string_view rec, std::size_t offset);

std::int16_t getInt16(std::string_view rec, std::size_t offset);
void putInt16(std::string& rec, std::size_t offset, std::int16_t value);
float getSingle(std::string_view rec, std::size_t offset);
void putSingle(std::string& rec, std::size_t offset, float value);

// Raw bytes, for reserved areas that are kept as they were read.
std::string getRaw(std::string_view rec, std::size_t offset, std::size_t width);
void putRaw(std::string& rec, std::size_t offset, std::size_t width, std::string_view bytes);

}  // namespace rw
