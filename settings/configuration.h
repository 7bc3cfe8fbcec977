#pragma once
// The configuration screen's rules: what it shows when it opens, the order of Apply with
// its two stops, and Exit. The screen keeps one settings buffer, read when it opens.

#include "platform/prompter.h"
#include "store/records.h"
#include "store/session.h"

#include <array>
#include <string>

namespace rw {

inline constexpr const char* kIllegalChargedBy = "Illegal \"Charged by \" entry";
inline constexpr const char* kNoLogoFile = "No Logo file Selected";
inline constexpr const char* kExitForPassword = "Rentwick will Exit for Password to take effect.";
inline constexpr const char* kDateFormatDayFirst = "dd/mm/yy";
inline constexpr const char* kDateFormatMonthFirst = "mm/dd/yy";
inline constexpr const char* kLogoFilter = "*.jpg;*.jpeg;*.gif;*.bmp";
inline constexpr const char* kFirstRunNote1 = "This is the First time you've used Rentwick. ";
inline constexpr const char* kFirstRunNote2 =
    "Most of the Default settings can be left as is., however, you MUST set the 'Date Format' "
    "to the same as your computer setting.";
inline constexpr const char* kFirstRunNote3 = "All the rest can be changed later.";

struct FontChoice {
    std::string name = "Arial";
    float size = 10;
    bool italic = false;

    bool operator==(const FontChoice&) const = default;
};

enum class LogoPosition { Left, Center, Right };

// Everything the screen's controls hold, in the settings' words.
struct ConfigurationForm {
    std::array<std::string, 5> headingLine;
    std::array<FontChoice, 5> headingFont;
    std::string businessCode;

    std::string billTitle;
    FontChoice billTitleFont;
    std::string periodHeading;
    std::string chargedBy;   // the billing unit box's text
    std::string dateFormat;  // "dd/mm/yy" or "mm/dd/yy"
    std::string moneySymbol;
    std::string taxName;
    bool postReceiptsNow = true;
    bool alwaysPrintReceipts = false;
    bool passwordOn = false;

    std::string backupFolder;
    bool dontBackupOnExit = false;
    bool autoBackupOnExit = false;

    bool showLogo = false;
    LogoPosition logoPosition = LogoPosition::Center;
    std::string logoFolder;
    std::string logoFile;

    bool protectBilling = false;
    bool protectReceipts = false;
    bool protectLedger = false;
    bool protectExpenses = false;
    bool protectManager = false;
    bool protectEditing = false;

    bool operator==(const ConfigurationForm&) const = default;
};

// "True"/"False" in any case; anything else is not italic.
bool italicFlag(const std::string& stored);
std::string italicText(bool italic);  // "True" / "False"

// The billing unit offered on opening: the unit whose first three letters equal the
// stored ChargedBy's; empty when none does.
std::string chargedByChoice(const std::string& stored);

// The date order the screen shows for a stored DateFormat: the order the program reads and
// writes dates in, whatever the system's own order.
std::string dateFormatShown(const std::string& stored);

// The form as the screen fills it on opening.
ConfigurationForm formFromSettings(const LandlordRecord& r);

// A font chosen for heading line `index` (0-4): the buffer takes the line's text, font
// name and size at once.
void setHeadingFont(LandlordRecord& buffer, std::size_t index, const std::string& text,
                    const FontChoice& font);

enum class ApplyResult { Applied, StoppedChargedBy, StoppedNoLogo };

// Apply, in order. The heading lines and business code go into the buffer and record 1
// at once; the rest changes only the buffer (and the session), up to the first stop.
ApplyResult applyConfiguration(LandlordRecord& buffer, const ConfigurationForm& form,
                               Session& session, Prompter& prompter);

// Clicking "Activate Password Protection": the buffer and the session follow at once.
void setPasswordTick(LandlordRecord& buffer, Session& session, bool ticked);

enum class ExitResult { Closed, EndProgram };

// Exit: writes the buffer; ends the program when protection was just switched on.
ExitResult exitConfiguration(const LandlordRecord& buffer, Session& session, Prompter& prompter);

}  // namespace rw
