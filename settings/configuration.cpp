/*
 * Translates between the stored landlord settings record and the form the configuration screen
 * edits. formFromSettings reads the record into a ConfigurationForm, trimming text and turning
 * stored switches into booleans. applyConfiguration writes a form back into the buffer and session
 * in a fixed order, and stops early on a bad billing unit or a missing logo file. setHeadingFont
 * and setPasswordTick change the buffer at once for choices that need no Apply, and
 * exitConfiguration writes the buffer when the screen closes.
 */
#include "settings/configuration.h"

#include "settings/passwords.h"
#include "store/settings.h"
#include "store/text.h"

namespace rw {

namespace {

constexpr std::array<const char*, 4> kUnits = {"Month", "Week", "Day", "Year"};

FontChoice fontOf(const std::string& name, float size, const std::string& italic)
{
    return {trim(name), size, italicFlag(italic)};
}

void storeFont(const FontChoice& f, std::string& name, float& size, std::string& italic)
{
    name = f.name;
    size = f.size;
    italic = italicText(f.italic);
}

// Stored switches hold -1 for on and 0 for off.
std::int16_t flag(bool on) { return on ? -1 : 0; }

}  // namespace

bool italicFlag(const std::string& stored) { return equalsIgnoreCase(trim(stored), "true"); }

std::string italicText(bool italic) { return italic ? "True" : "False"; }

std::string chargedByChoice(const std::string& stored)
{
    // Matching is on the first three characters and is case-sensitive: " Weekly" trims to
    // "Weekly", cuts to "Wee" and gives "Week", while "weekly" or an empty field gives an empty
    // choice.
    const std::string first3 = leftCut(trim(stored), 3);
    for (const char* unit : kUnits) {
        if (first3 == leftCut(unit, 3))
            return unit;
    }
    return {};
}

std::string dateFormatShown(const std::string& stored)
{
    // Only a stored value read as day-first shows "dd/mm/yy"; every other order shows "mm/dd/yy".
    return settingsDateOrder(stored) == DateOrder::DayFirst ? kDateFormatDayFirst
                                                            : kDateFormatMonthFirst;
}

ConfigurationForm formFromSettings(const LandlordRecord& r)
{
    ConfigurationForm f;
    f.headingLine = {r.HeadingLine1, r.HeadingLine2, r.HeadingLine3, r.HeadingLine4,
                     r.HeadingLine5};
    for (auto& line : f.headingLine)
        line = trim(line);
    f.headingFont = {fontOf(r.HeadingFont1, r.HeadingSize1, r.HeadingItalic1),
                     fontOf(r.HeadingFont2, r.HeadingSize2, r.HeadingItalic2),
                     fontOf(r.HeadingFont3, r.HeadingSize3, r.HeadingItalic3),
                     fontOf(r.HeadingFont4, r.HeadingSize4, r.HeadingItalic4),
                     fontOf(r.HeadingFont5, r.HeadingSize5, r.HeadingItalic5)};
    f.businessCode = trim(r.BusinessCode);
    f.billTitle = trim(r.BillTitle);
    f.billTitleFont = fontOf(r.BillTitleFont, r.BillTitleSize, r.BillTitleItalic);
    f.periodHeading = trim(r.PeriodHeading);
    f.chargedBy = chargedByChoice(r.ChargedBy);
    f.dateFormat = dateFormatShown(r.DateFormat);
    f.taxName = trim(r.TaxName);
    // PasswordOn and ShowLogo count as on only when they hold -1, while the backup and protection
    // switches below count any non-zero value.
    f.passwordOn = r.PasswordOn == -1;
    f.alwaysPrintReceipts = trim(r.AlwaysPrintReceipts) == "yes";
    f.postReceiptsNow = trim(r.PostReceiptsNow) == "yes";
    f.moneySymbol = trim(r.MoneySymbol);

    f.backupFolder = trim(r.BackupFolder);
    f.dontBackupOnExit = r.DontBackupOnExit != 0;
    // Auto backup shows ticked only when DontBackupOnExit is 0 and AutoBackupOnExit is non-zero;
    // with DontBackupOnExit at -1 it shows unticked whatever AutoBackupOnExit holds.
    f.autoBackupOnExit = !(r.DontBackupOnExit != 0 || r.AutoBackupOnExit == 0);

    f.showLogo = r.ShowLogo == -1;
    // With the logo off, the form leaves the logo file and folder empty.
    if (f.showLogo) {
        f.logoFile = trim(r.LogoFile);
        f.logoFolder = trim(r.LogoFolder);
    }
    // Left wins when both LogoLeft and LogoRight hold -1; when neither does, the logo is centred.
    if (r.LogoLeft == -1)
        f.logoPosition = LogoPosition::Left;
    else if (r.LogoRight == -1)
        f.logoPosition = LogoPosition::Right;
    else
        f.logoPosition = LogoPosition::Center;

    f.protectBilling = r.ProtectBilling != 0;
    f.protectReceipts = r.ProtectReceipts != 0;
    f.protectLedger = r.ProtectLedger != 0;
    f.protectExpenses = r.ProtectExpenses != 0;
    f.protectManager = r.ProtectManager != 0;
    // Only the third of the three editing switches is read; Apply sets all three to one value.
    f.protectEditing = r.ProtectEditing3 != 0;
    return f;
}

ApplyResult applyConfiguration(LandlordRecord& b, const ConfigurationForm& f, Session& session,
                               Prompter& prompter)
{
    // 1: the letterhead reaches the file even when a later check stops Apply.
    b.HeadingLine1 = f.headingLine[0];
    b.HeadingLine2 = f.headingLine[1];
    b.HeadingLine3 = f.headingLine[2];
    b.HeadingLine4 = f.headingLine[3];
    b.HeadingLine5 = f.headingLine[4];
    storeFont(f.headingFont[0], b.HeadingFont1, b.HeadingSize1, b.HeadingItalic1);
    storeFont(f.headingFont[1], b.HeadingFont2, b.HeadingSize2, b.HeadingItalic2);
    storeFont(f.headingFont[2], b.HeadingFont3, b.HeadingSize3, b.HeadingItalic3);
    storeFont(f.headingFont[3], b.HeadingFont4, b.HeadingSize4, b.HeadingItalic4);
    storeFont(f.headingFont[4], b.HeadingFont5, b.HeadingSize5, b.HeadingItalic5);
    b.BusinessCode = f.businessCode;
    // Only this save touches the record during Apply; the fields below stay in the buffer until it
    // is written again, such as on Exit.
    saveSettings(session.folder, b);

    // 2-3
    b.BillTitle = f.billTitle;
    storeFont(f.billTitleFont, b.BillTitleFont, b.BillTitleSize, b.BillTitleItalic);
    b.PeriodHeading = f.periodHeading;
    bool unitKnown = false;
    // The unit must equal one of the four names exactly: "Week" passes, while "week" or "Weekly"
    // stops Apply with the bill title, its font and the period heading already in the buffer.
    for (const char* unit : kUnits)
        unitKnown = unitKnown || f.chargedBy == unit;
    if (!unitKnown) {
        prompter.tell(kIllegalChargedBy);
        return ApplyResult::StoppedChargedBy;
    }

    // 4-9
    b.DateFormat = f.dateFormat == kDateFormatDayFirst ? "aus" : "usa";
    session.DateFormat = settingsDateOrder(b.DateFormat);
    b.MoneySymbol = f.moneySymbol;
    b.ChargedBy = f.chargedBy;
    b.PostReceiptsNow = settingsYesText(f.postReceiptsNow);
    session.PostToLedger = settingsYes(b.PostReceiptsNow);
    b.TaxName = f.taxName;
    // Ticking sets PasswordJustSet, which makes exitConfiguration end the program; unticking
    // clears the stored passwords in the buffer.
    if (f.passwordOn) {
        session.PasswordOn = true;
        session.PasswordJustSet = true;
    } else {
        clearPasswords(b);
        session.PasswordOn = false;
        session.PasswordJustSet = false;
    }
    b.AlwaysPrintReceipts = settingsYesText(f.alwaysPrintReceipts);
    session.PrintReceipts = settingsYes(b.AlwaysPrintReceipts);

    // 10-11
    b.BackupFolder = f.backupFolder;
    // The drive fields are derived from the folders; a blank logo folder leaves LogoDrive empty.
    b.BackupDrive = folderRoot(f.backupFolder);
    b.DontBackupOnExit = flag(f.dontBackupOnExit);
    b.AutoBackupOnExit = flag(f.autoBackupOnExit);

    // 12-13
    if (f.showLogo && trim(f.logoFile).empty()) {
        prompter.ask(kNoLogoFile, Buttons::OkCancel, Icon::Critical, kProgramTitle, Answer::Cancel);
        return ApplyResult::StoppedNoLogo;
    }
    b.ShowLogo = flag(f.showLogo);
    b.LogoFile = trim(f.logoFile);
    b.LogoLeft = flag(f.logoPosition == LogoPosition::Left);
    b.LogoCenter = flag(f.logoPosition == LogoPosition::Center);
    b.LogoRight = flag(f.logoPosition == LogoPosition::Right);
    b.LogoFolder = f.logoFolder;
    b.LogoDrive = f.logoFolder.empty() ? std::string() : folderRoot(f.logoFolder);

    // 14
    b.ProtectBilling = flag(f.protectBilling);
    b.ProtectReceipts = flag(f.protectReceipts);
    b.ProtectLedger = flag(f.protectLedger);
    b.ProtectExpenses = flag(f.protectExpenses);
    b.ProtectManager = flag(f.protectManager);
    b.ProtectEditing1 = b.ProtectEditing2 = b.ProtectEditing3 = flag(f.protectEditing);
    return ApplyResult::Applied;
}

void setHeadingFont(LandlordRecord& b, std::size_t index, const std::string& text,
                    const FontChoice& font)
{
    struct Line {
        std::string* text;
        std::string* name;
        float* size;
    };
    const std::array<Line, 5> lines = {Line{&b.HeadingLine1, &b.HeadingFont1, &b.HeadingSize1},
                                       Line{&b.HeadingLine2, &b.HeadingFont2, &b.HeadingSize2},
                                       Line{&b.HeadingLine3, &b.HeadingFont3, &b.HeadingSize3},
                                       Line{&b.HeadingLine4, &b.HeadingFont4, &b.HeadingSize4},
                                       Line{&b.HeadingLine5, &b.HeadingFont5, &b.HeadingSize5}};
    // An index past the fifth line changes nothing. Only text, font name and size are written; the
    // line's italic field keeps its stored value.
    if (index >= lines.size())
        return;
    *lines[index].text = text;
    *lines[index].name = font.name;
    *lines[index].size = font.size;
}

void setPasswordTick(LandlordRecord& buffer, Session& session, bool ticked)
{
    buffer.PasswordOn = flag(ticked);
    // The session flag is read back from the stored value, so buffer and session agree.
    session.PasswordOn = settingsFlag(buffer.PasswordOn);
}

ExitResult exitConfiguration(const LandlordRecord& buffer, Session& session, Prompter& prompter)
{
    // Both branches write the buffer; when protection was just switched on, the user is told first
    // and the caller is asked to end the program.
    if (session.PasswordJustSet) {
        prompter.tell(kExitForPassword, Icon::Critical, kPasswordMessageTitle);
        saveSettings(session.folder, buffer);
        return ExitResult::EndProgram;
    }
    saveSettings(session.folder, buffer);
    return ExitResult::Closed;
}

}  // namespace rw
