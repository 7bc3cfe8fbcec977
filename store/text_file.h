#pragma once
// Line-oriented text files: Windows-1252 on disk, lines ending in CR LF (LF alone is read
// too). Rewrites go through a temporary file (atomic_file.h). Errors throw StoreError.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rw {

// The lines of a file (decoded, without line ends); empty optional when it does not exist.
// A last line without a line end still counts; a file ending in a line end has no
// empty last line.
std::optional<std::vector<std::string>> readLines(const std::filesystem::path& path);
// Replaces the file with these lines, each followed by CR LF.
void writeLines(const std::filesystem::path& path, const std::vector<std::string>& lines);
// Adds one line (and CR LF) at the end, creating the file when missing.
void appendLine(const std::filesystem::path& path, std::string_view line);

// The delimited values of a text, as a comma-delimited reader takes them: values are
// separated by commas or line ends; leading blanks are skipped; a value that starts with
// a double quote runs to the next double quote (the quotes removed) and what follows up
// to the next comma or line end is dropped; an unquoted value runs to the next comma or
// line end, trailing blanks removed. An empty line is one empty value; a final line end
// adds nothing.
std::vector<std::string> readDelimitedValues(std::string_view text);

// One field of a "Write" line: text fields are quoted, numbers are not.
struct WriteField {
    std::string text;
    bool quoted = true;
};
// The quoted "Write" form: fields joined by commas, text in double quotes, no escaping.
// No line end is added.
std::string writeForm(const std::vector<WriteField>& fields);

}  // namespace rw
