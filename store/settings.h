#pragma once
// The settings record: record 1 of "landlord.dat". Every reader rereads it; writers read
// it fresh, change only the fields they own and write it back (updateSettings).
// Errors throw StoreError.

#include "store/records.h"

#include <filesystem>
#include <functional>
#include <optional>

namespace rw {

inline constexpr const char* kSampleEmailLine = "info@mybusiness.example (sample)";

// Record 1 of "landlord.dat"; a missing file or record reads as an unwritten (all NUL)
// record.
LandlordRecord loadSettings(const std::filesystem::path& folder);
void saveSettings(const std::filesystem::path& folder, const LandlordRecord& record);
// Reads record 1, lets `change` set the fields it owns, writes it back.
void updateSettings(const std::filesystem::path& folder,
                    const std::function<void(LandlordRecord&)>& change);

// "landlord.dat" exists but is too short to hold its record, is empty while the data
// files hold records, or is a folder (or anything else but a file): it is not read and
// nothing is written over it.
enum class SettingsDamage { None, Short, EmptyBesideData, NotAFile };
SettingsDamage settingsDamage(const std::filesystem::path& folder);

// The root of a folder path ("/" for an absolute path): what the drive fields hold on a
// system without drive letters.
std::string folderRoot(const std::string& folder);

// Writes the defaults of a new installation into record 1 (a missing or empty file is
// written whole through a temporary file, so it is never left empty), sets the program
// folder and the backup folder and creates the backup folder.
void createSettings(const std::filesystem::path& folder);

// The caption words: a PropertyWord or TenantWord whose first byte is NUL (never written)
// gets "Property" / "Tenant"; a word of spaces is left alone. The picture names likewise
// when `pictures` is set (a new record). Writes record 1 only when something changed.
// Returns true when it wrote.
bool applyCaptionWords(const std::filesystem::path& folder, bool pictures);

}  // namespace rw
