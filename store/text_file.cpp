/*
 * Reads and writes line files held in Windows-1252 on disk and in UTF-8 in memory. Whole-file
 * writes go through replaceFileAtomically, while appendLine adds to the file in place.
 * readDelimitedValues splits comma-delimited text into values, and writeForm joins fields the
 * other way.
 */
#include "store/text_file.h"

#include "store/atomic_file.h"
#include "store/codec.h"
#include "store/store_error.h"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace rw {

std::optional<std::vector<std::string>> readLines(const std::filesystem::path& path)
{
    std::error_code ec;
    // With the error_code form, a failing existence check gives an empty optional instead of
    // throwing.
    if (!std::filesystem::exists(path, ec))
        return std::nullopt;
    const std::string bytes = readWholeFile(path);
    std::vector<std::string> lines;
    std::size_t start = 0;
    // "a\r\nb" gives "a" and "b", "a\n" gives only "a", and an empty file gives an empty vector.
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        const bool last = end == std::string::npos;
        if (last)
            end = bytes.size();
        std::size_t stop = end;
        // Only one CR directly before the line end is dropped; a CR inside a line is kept.
        if (stop > start && bytes[stop - 1] == '\r')
            --stop;
        lines.push_back(cp1252ToUtf8(std::string_view(bytes).substr(start, stop - start)));
        start = last ? bytes.size() : end + 1;
    }
    return lines;
}

void writeLines(const std::filesystem::path& path, const std::vector<std::string>& lines)
{
    std::string bytes;
    for (const auto& l : lines) {
        bytes += utf8ToCp1252(l);
        bytes += "\r\n";
    }
    replaceFileAtomically(path, bytes);
}

void appendLine(const std::filesystem::path& path, std::string_view line)
{
    // Binary mode keeps "\r\n" untranslated, and append mode creates a missing file.
    std::ofstream out(path, std::ios::binary | std::ios::app);
    if (!out)
        throw StoreError("Cannot open \"" + path.string() + "\": " + std::strerror(errno));
    out << utf8ToCp1252(line) << "\r\n";
    out.flush();
    // Flushing before the check makes a failed write show up here and not when the stream closes.
    if (!out)
        throw StoreError("Cannot write \"" + path.string() + "\"");
}

std::vector<std::string> readDelimitedValues(std::string_view text)
{
    std::vector<std::string> values;
    std::size_t i = 0;
    const std::size_t n = text.size();
    auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    auto atLineEnd = [&](std::size_t k) { return k < n && (text[k] == '\r' || text[k] == '\n'); };
    auto skipLineEnd = [&](std::size_t k) {
        if (k < n && text[k] == '\r')
            ++k;
        if (k < n && text[k] == '\n')
            ++k;
        return k;
    };
    while (i < n) {
        while (i < n && isBlank(text[i]))
            ++i;
        std::string value;
        if (i < n && text[i] == '"') {
            // An unclosed quote runs to the end of the whole text, across line ends.
            const std::size_t close = text.find('"', i + 1);
            const std::size_t stop = close == std::string_view::npos ? n : close;
            value = std::string(text.substr(i + 1, stop - i - 1));
            i = close == std::string_view::npos ? n : close + 1;
            // Text between the closing quote and the next comma or line end is skipped, so "a" x,b
            // gives "a" and "b".
            while (i < n && text[i] != ',' && !atLineEnd(i))
                ++i;
        } else {
            const std::size_t start = i;
            while (i < n && text[i] != ',' && !atLineEnd(i))
                ++i;
            std::size_t stop = i;
            while (stop > start && isBlank(text[stop - 1]))
                --stop;
            value = std::string(text.substr(start, stop - start));
        }
        values.push_back(std::move(value));
        // For "x," the loop pushes "x" and then the empty value. For "a\n\nb" the middle line
        // reaches the push with an empty value, giving "a", "", "b".
        if (i < n && text[i] == ',') {
            ++i;
            // A comma right before the end of the text or of the line leaves an empty value.
            if (i >= n || atLineEnd(i))
                values.emplace_back();
            // Skipping the line end here means the next line starts a fresh value instead of
            // adding another empty one.
            if (atLineEnd(i))
                i = skipLineEnd(i);
        } else if (atLineEnd(i)) {
            i = skipLineEnd(i);
        }
    }
    return values;
}

std::string writeForm(const std::vector<WriteField>& fields)
{
    std::string out;
    for (std::size_t k = 0; k < fields.size(); ++k) {
        if (k > 0)
            out += ',';
        // Text is wrapped in quotes as it stands, and unquoted fields such as numbers are copied
        // unchanged.
        if (fields[k].quoted)
            out += '"' + fields[k].text + '"';
        else
            out += fields[k].text;
    }
    return out;
}

}  // namespace rw
