#pragma once
// Where a property's picture is kept. The record holds 50 characters, so a picture inside
// the data folder is stored by its path relative to the folder; a picture elsewhere by its
// full path when that fits; otherwise it is copied into the "Pictures" folder of the data
// folder (when the user agrees) and stored by that relative path. A path is never stored
// cut. File errors come up as StoreError.

#include "platform/prompter.h"

#include <filesystem>
#include <optional>
#include <string>

namespace rw {

inline constexpr const char* kPicturesFolder = "Pictures";
// Longer stored paths would be questioned by the full-check save.
inline constexpr std::size_t kStorablePictureLength = 49;

inline constexpr const char* kCopyPictureQuestion =
    "The picture's folder path is too long to be stored with the property.\n\n"
    "Copy the picture into the \"Pictures\" folder of the data folder and use that copy?";

// The text to store for a chosen picture file without copying it; nothing when it has to
// be copied first (its path is too long, or holds a character the record cannot hold).
std::optional<std::string> storedPicturePath(const std::filesystem::path& dataFolder,
                                             const std::filesystem::path& chosen);

// The stored text for a chosen picture: as it stands when it fits, or, after the user
// agrees, for a copy made in the "Pictures" folder (an existing file there of the same name
// and content is used as it is; another gets a numbered name). Nothing when the user says
// No.
std::optional<std::string> pictureToStore(const std::filesystem::path& dataFolder,
                                          const std::filesystem::path& chosen, Prompter& prompter);

// The file a stored picture path names: relative paths are inside the data folder.
std::filesystem::path picturePathOnDisk(const std::filesystem::path& dataFolder,
                                        const std::string& stored);

}  // namespace rw
