/*
 * Turns a picture file the user chose into the text a property record stores, and turns that text
 * back into a file path. storedPicturePath tries the path as it stands. When that cannot be
 * stored, pictureToStore asks the user and copies the file into the pictures folder, under a name
 * copyName keeps within the length limit. picturePathOnDisk reads a stored text back against the
 * data folder.
 */
#include "properties/picture.h"

#include "store/atomic_file.h"
#include "store/codec.h"
#include "store/store_error.h"
#include "store/text.h"

#include <cctype>
#include <system_error>

namespace rw {

namespace fs = std::filesystem;

namespace {

// Storable means non-empty, at most kStorablePictureLength characters, and unchanged by a round
// trip through cp1252, so every character survives the record's encoding.
bool storable(const std::string& text)
{
    return !text.empty() && charCount(text) <= kStorablePictureLength &&
           cp1252ToUtf8(utf8ToCp1252(text)) == text;
}

// A file name the record can hold, kept short enough to leave room for the folder.
std::string copyName(const fs::path& chosen, int number)
{
    std::string stem;
    for (char c : chosen.stem().string()) {
        const auto u = static_cast<unsigned char>(c);
        stem += (u < 0x80 && (std::isalnum(u) || c == '-' || c == '_' || c == ' ')) ? c : '_';
    }
    std::string ext;
    for (char c : chosen.extension().string())
        if (static_cast<unsigned char>(c) < 0x80)
            ext += c;
    const std::string suffix = number > 0 ? "-" + std::to_string(number) : std::string();
    // Worked example: room is 49 - 8 - 1 = 40, leaving space for the folder name and its slash.
    // With ext ".jpg" and suffix "-2", the stem is cut to 34, so "Pictures/" plus the name is at
    // most 49.
    const std::size_t room = kStorablePictureLength - std::string(kPicturesFolder).size() - 1;
    const std::size_t stemRoom =
        room > ext.size() + suffix.size() + 1 ? room - ext.size() - suffix.size() : 1;
    return leftCut(stem.empty() ? "picture" : stem, stemRoom) + suffix + ext;
}

bool sameContent(const fs::path& a, const fs::path& b)
{
    std::error_code ec;
    if (fs::file_size(a, ec) != fs::file_size(b, ec) || ec)
        return false;
    return readWholeFile(a) == readWholeFile(b);
}

}  // namespace

std::optional<std::string> storedPicturePath(const fs::path& dataFolder, const fs::path& chosen)
{
    std::error_code ec;
    const fs::path folder = fs::weakly_canonical(dataFolder, ec);
    const fs::path file = fs::weakly_canonical(fs::absolute(chosen, ec), ec);
    const fs::path relative = file.lexically_relative(folder);
    // A file inside the data folder is tried only by its forward-slash relative path; when that is
    // too long its full path is not tried and nothing is returned.
    if (!relative.empty() && *relative.begin() != "..") {
        if (storable(relative.generic_string()))
            return relative.generic_string();
    } else if (storable(file.string())) {
        return file.string();
    }
    return std::nullopt;
}

std::optional<std::string> pictureToStore(const fs::path& dataFolder, const fs::path& chosen,
                                          Prompter& prompter)
{
    if (auto stored = storedPicturePath(dataFolder, chosen))
        return stored;
    if (prompter.ask(kCopyPictureQuestion, Buttons::YesNo, Icon::Question, kProgramTitle) !=
        Answer::Yes)
        return std::nullopt;
    const fs::path pictures = dataFolder / kPicturesFolder;
    std::error_code ec;
    fs::create_directories(pictures, ec);
    if (ec)
        throw StoreError("The folder \"" + pictures.string() +
                         "\" cannot be made: " + ec.message());
    // Number 0 tries the plain name, then "-1", "-2" and so on. The loop ends at the first free
    // name (copied to) or the first file with the same content (reused).
    for (int number = 0;; ++number) {
        const std::string name = copyName(chosen, number);
        const fs::path target = pictures / name;
        const std::string stored = std::string(kPicturesFolder) + "/" + name;
        if (!fs::exists(target, ec)) {
            copyFileAtomically(chosen, target);
            return stored;
        }
        if (sameContent(chosen, target))
            return stored;
    }
}

fs::path picturePathOnDisk(const fs::path& dataFolder, const std::string& stored)
{
    const fs::path p(stored);
    return p.is_absolute() ? p : dataFolder / p;
}

}  // namespace rw
