#pragma once
// Canonical names of the data files in the data folder (matched without regard to case).

#include <array>

namespace rw::files {

inline constexpr const char* kLandlord = "landlord.dat";
inline constexpr const char* kProperty = "Property.dat";
inline constexpr const char* kTenant = "Tenant.dat";
inline constexpr const char* kHistory = "History.dat";
inline constexpr const char* kHistoryOld = "history.old";
inline constexpr const char* kPurchasers = "purchasers.dat";
inline constexpr const char* kAgent = "agent.dat";
inline constexpr const char* kUser = "user.dat";
inline constexpr const char* kReminder = "reminder.dat";
inline constexpr const char* kExpenses = "expenses.dat";
inline constexpr const char* kExpCodes = "expcodes.dat";
inline constexpr const char* kPayToCodes = "paytocodes.dat";
inline constexpr const char* kDescriptions = "Descriptions.dat";
inline constexpr const char* kChargesDesc = "chargesdesc.dat";
inline constexpr const char* kComments = "comments.dat";
inline constexpr const char* kRentalComments = "RentalComments.dat";
inline constexpr const char* kGlobal = "Global.dat";
inline constexpr const char* kRprtdata = "Rprtdata.lst";
inline constexpr const char* kDescTotals = "DescTotals.lst";
inline constexpr const char* kLpLog = "LP.log";
inline constexpr const char* kPropertyTmp = "Property.tmp";
inline constexpr const char* kTenantTmp = "Tenant.tmp";
inline constexpr const char* kTmpHistory = "TmpHistory.dat";
inline constexpr const char* kPropertySample = "PropertySample.tmp";
inline constexpr const char* kTenantSample = "TenantSample.tmp";
// What an operation in progress will change, so that an interrupted one can be undone
// (store/journal.h); its saved whole files are "Rentwick.journal.1", ".2", ...
inline constexpr const char* kJournal = "Rentwick.journal";
// What imports of payments have posted, so that none posts the same rows twice
// (receipts/import_log.h).
inline constexpr const char* kImportLog = "Imports.log";

// Every name above: the files the program itself writes in the data folder.
inline constexpr std::array kAll = {
    kLandlord,     kProperty,    kTenant,      kHistory,        kHistoryOld, kPurchasers,
    kAgent,        kUser,        kReminder,    kExpenses,       kExpCodes,   kPayToCodes,
    kDescriptions, kChargesDesc, kComments,    kRentalComments, kGlobal,     kRprtdata,
    kDescTotals,   kLpLog,       kPropertyTmp, kTenantTmp,      kTmpHistory, kPropertySample,
    kTenantSample, kJournal,     kImportLog};

}  // namespace rw::files
