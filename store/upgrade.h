#pragma once
// Brings data written by earlier releases up to the current layout, step by step, and
// rebuilds the auxiliary text files that older data lacks. Every step writes the
// settings record, so an interrupted upgrade resumes at the step where it stopped.
// File errors inside a step are skipped and the step's version change is still written.

#include "store/dates.h"
#include "store/records.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rw {

inline constexpr const char* kCurrentDataVersion = "5.3";
inline constexpr const char* kCannotUpgradeMessage =
    "Your present data cannot be upgraded to this version";

struct UpgradeContext {
    std::filesystem::path folder;
    Date today;
    // The system's short-date pattern: the report settings' dates keep its padding when it
    // has the data's order (formatDataDate).
    std::string shortDatePattern = "d/MM/yyyy";
    // Runs between the steps up to "4.45" and the later ones; returns false to end the
    // program (a wrong password).
    std::function<bool()> midChain;
    // Set by step "4.30" when it writes the descriptions.
    std::int32_t* descriptionCount = nullptr;
    // When given, gets one line for each file error the upgrade skipped: what was being done
    // and why it failed, for the caller to log.
    std::vector<std::string>* skipped = nullptr;
};

enum class UpgradeResult { Done, TooOld, Stopped };

// The version test: a DataVersion below 2.4 (blank or not a number included) cannot be
// upgraded.
bool tooOldToUpgrade(std::string_view dataVersion);

// The version test and the steps, on the settings record just read (it is updated).
UpgradeResult upgradeData(const UpgradeContext& ctx, LandlordRecord& record);

// The first ledger entry's date (read in the settings' date order) or today, as date text
// in that order (formatDataDate). An unreadable ledger gives today and a line in ctx.skipped.
std::string earliestLedgerDate(const UpgradeContext& ctx, DateOrder order);

// The report settings file of a new installation, written when it is missing.
void addRprtdata(const std::filesystem::path& folder, const std::string& firstDate,
                 const std::string& today);
// The 4.40 report settings that replace the whole file.
void writeRprtdata440(const std::filesystem::path& folder, const std::string& firstDate,
                      const std::string& today);

// The report settings' dates, written in date order `from`, rewritten in order `to` (a first
// start dates the file before the user chooses the order). Lines that are no dates in `from`
// are kept as they are; a missing file is left missing.
void reorderRprtdataDates(const std::filesystem::path& folder, DateOrder from, DateOrder to,
                          std::string_view systemPattern);

// "comments.dat" from the old per-code ".cmt" files, when it does not exist.
void buildComments(const std::filesystem::path& folder);
// "chargesdesc.dat" from the ledger descriptions, when it does not exist.
void buildChargeDescriptions(const std::filesystem::path& folder);

}  // namespace rw
