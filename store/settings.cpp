#include "store/settings.h"

#include "store/codec.h"
#include "store/data_files.h"
#include "store/record_file.h"
#include "store/text.h"

#include <system_error>

namespace rw {

namespace {

// Offsets of the caption words and picture names, checked on the raw bytes because a
// word never written (NUL) and a word of spaces are treated differently.
constexpr std::size_t kPropertyPictureOffset = 1426;
constexpr std::size_t kPropertyWordOffset = LandlordRecord::kPropertyWordOffset;
constexpr std::size_t kTenantPictureOffset = 1491;
constexpr std::size_t kTenantWordOffset = LandlordRecord::kTenantWordOffset;

RecordFile landlordFile(const std::filesystem::path& folder)
{
    return RecordFile(folder, files::kLandlord, LandlordRecord::kLength);
}

}  // namespace

LandlordRecord loadSettings(const std::filesystem::path& folder)
{
    const auto raw = landlordFile(folder).readRaw(1);
    return LandlordRecord::decode(raw ? *raw : std::string(LandlordRecord::kLength, '\0'));
}

void saveSettings(const std::filesystem::path& folder, const LandlordRecord& record)
{
    landlordFile(folder).writeRaw(1, record.encode());
}

void updateSettings(const std::filesystem::path& folder,
                    const std::function<void(LandlordRecord&)>& change)
{
    LandlordRecord r = loadSettings(folder);
    change(r);
    saveSettings(folder, r);
}

SettingsDamage settingsDamage(const std::filesystem::path& folder)
{
    const RecordFile f = landlordFile(folder);
    if (!f.exists())
        return SettingsDamage::None;
    // A folder reads as empty: beside data it would pass for lost settings, alone for a
    // first run that cannot make the file.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(f.path(), ec))
        return SettingsDamage::NotAFile;
    const auto len = f.byteLength();
    if (len > 0 && len < LandlordRecord::kLength)
        return SettingsDamage::Short;
    if (len == 0) {
        // An empty settings file beside data that was written with settings lost them: a
        // first run here would switch the password off and bring back the defaults.
        for (const char* name : {files::kProperty, files::kTenant, files::kHistory}) {
            const RecordFile data(folder, name, 1);
            if (data.exists() && data.byteLength() > 0)
                return SettingsDamage::EmptyBesideData;
        }
    }
    return SettingsDamage::None;
}

std::string folderRoot(const std::string& folder)
{
    std::filesystem::path p(folder);
    const auto root = p.root_path().string();
    return root.empty() ? std::string("/") : root;
}

void createSettings(const std::filesystem::path& folder)
{
    LandlordRecord r = loadSettings(folder);
    r.DataVersion = "2.40";
    r.BusinessCode = "MyBus";
    r.HeadingLine1 = "My Business Name (sample)";
    r.HeadingLine2 = "444 1st. Avenue. (sample)";
    r.HeadingLine3 = "Oak Harbor, WA...98277 (sample)";
    r.HeadingLine4 = "ph: 333.679.2509. (sample)";
    r.HeadingLine5 = kSampleEmailLine;
    r.HeadingFont1 = r.HeadingFont2 = r.HeadingFont3 = r.HeadingFont4 = r.HeadingFont5 = "Arial";
    r.HeadingSize1 = 20;
    r.HeadingSize2 = 12;
    r.HeadingSize3 = 12;
    r.HeadingSize4 = 10;
    r.HeadingSize5 = 10;
    r.HeadingItalic1 = r.HeadingItalic2 = r.HeadingItalic3 = r.HeadingItalic4 = r.HeadingItalic5 =
        "false";
    r.Reserved2 = std::string(4, '\0');
    r.BillTitle = "INVOICE";
    r.BillTitleFont = "Arial";
    r.BillTitleSize = 18;
    r.BillTitleItalic = "false";
    r.MoneySymbol = "$";
    r.PeriodHeading = "Rental Period";
    r.PostReceiptsNow = "yes";
    r.AlwaysPrintReceipts = "no";
    r.ChargedBy = "Month";
    r.BillCopies = 1;
    r.PasswordOn = 0;
    r.ProtectBilling = r.ProtectReceipts = r.ProtectLedger = r.ProtectExpenses = 0;
    r.ProtectManager = r.ProtectEditing1 = r.ProtectEditing2 = r.ProtectEditing3 = 0;
    r.DataFolder = folder.string();
    r.BackupFolder = (folder / "Backup").string();
    r.BackupDrive = folderRoot(r.BackupFolder);
    // The whole record or no file: a full disk must never leave an empty settings file,
    // which the next start would read as data too old to upgrade.
    const RecordFile file = landlordFile(folder);
    if (file.byteLength() <= LandlordRecord::kLength) {
        std::string bytes = r.encode();
        bytes.resize(LandlordRecord::kLength, ' ');
        replaceFileAtomically(file.path(), bytes);
    } else {
        saveSettings(folder, r);
    }

    // A backup folder that cannot be made is not reported here; the backup screen says so.
    std::error_code ec;
    std::filesystem::create_directories(folder / "Backup", ec);
}

bool applyCaptionWords(const std::filesystem::path& folder, bool pictures)
{
    const RecordFile f = landlordFile(folder);
    const auto raw = f.readRaw(1);
    if (!raw)
        return false;
    LandlordRecord r = LandlordRecord::decode(*raw);
    bool changed = false;
    auto fix = [&](std::string& field, std::size_t offset, const char* word, bool blankToo) {
        if (fieldStartsWithNul(*raw, offset) || (blankToo && trim(field).empty())) {
            field = word;
            changed = true;
        }
    };
    fix(r.PropertyWord, kPropertyWordOffset, "Property", pictures);
    fix(r.TenantWord, kTenantWordOffset, "Tenant", pictures);
    if (pictures) {
        fix(r.PropertyPicture, kPropertyPictureOffset, "bl00130.jpg", true);
        fix(r.TenantPicture, kTenantPictureOffset, "pe05930.jpg", true);
    }
    if (changed)
        saveSettings(folder, r);
    return changed;
}

}  // namespace rw
