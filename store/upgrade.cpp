/*
 * Moves the settings record's DataVersion from "2.40" up to "5.3" one step at a time. Each step
 * whose from matches the current version first sets its record fields, then runs its file work
 * under skippingFileErrors. Whether or not that work failed, the step then advances the version
 * and saves record 1. The steps come in two halves with ctx.midChain called between them, and the
 * record is reread from the file before the second half. The helpers above the chain build or
 * rewrite the report, description and comment text files that the steps name.
 */
#include "store/upgrade.h"

#include "store/codec.h"
#include "store/data_files.h"
#include "store/file_names.h"
#include "store/numbers.h"
#include "store/record_file.h"
#include "store/record_stream.h"
#include "store/settings.h"
#include "store/store_error.h"
#include "store/text.h"
#include "store/text_file.h"

#include <algorithm>
#include <set>
#include <system_error>
#include <vector>

namespace rw {

namespace {

namespace fs = std::filesystem;

// The ledger's carried-forward balance line is kept out of the charge descriptions.
constexpr const char* kPrevBalance = "Prev. Balance B/Fwd.";

// v440 picks the key names "Charges" and "Receipt" in place of "IncludeCharges" and
// "IncludeReceipts". d and t fill all three date ranges.
std::vector<std::string> rprtdataBody(const std::string& d, const std::string& t, bool v440)
{
    return {";Rprtdata.lst",
            "",
            "[Income]",
            "Tenant=no",
            "Property=yes",
            "Description=no",
            v440 ? "Charges=yes" : "IncludeCharges=yes",
            v440 ? "Receipt=no" : "IncludeReceipts=no",
            "SortIncomeBy=Property ID",
            "Totals=no",
            "DateStart=" + d,
            "DateEnd=" + t,
            "",
            "[Expenses]",
            "DateStartExpenses=" + d,
            "DateEndExpenses=" + t,
            "ExpenseTotals=no",
            "ReportExpensesBy=Description",
            "",
            "[Description]",
            "DateStartDescription=" + d,
            "DateEndDescription=" + t,
            "TotalsDescription=no"};
}

// Step "4.30": the distinct ledger descriptions, sorted by character code.
void buildDescriptionsFromLedger(const UpgradeContext& ctx)
{
    const fs::path p = resolveFile(ctx.folder, files::kDescriptions);
    const auto existing = readLines(p);
    std::error_code ec;
    // A description file that exists and is not empty is kept. If file_size fails, ec is set and
    // the file is rebuilt.
    if (existing && fs::file_size(p, ec) > 0 && !ec)
        return;
    const TypedFile<HistoryRecord> ledger(ctx.folder, files::kHistory);
    std::vector<std::string> descs;
    // A ledger with fewer than two records leaves descs empty, so an empty file is written.
    if (ledger.count() >= 2) {
        std::set<std::string> seen;
        forEachHistoryEntry(resolveFile(ctx.folder, files::kHistory), [&](const HistoryView& h) {
            std::string d = trim(h.Description());
            if (seen.insert(d).second)
                descs.push_back(std::move(d));
        });
        // Sorting on the Windows-1252 bytes orders the lines by their on-disk character codes, not
        // by UTF-8 byte order.
        std::stable_sort(descs.begin(), descs.end(),
                         [](const std::string& a, const std::string& b) {
                             return utf8ToCp1252(a) < utf8ToCp1252(b);
                         });
    }
    writeLines(p, descs);
    if (ctx.descriptionCount)
        *ctx.descriptionCount = static_cast<std::int32_t>(descs.size());
}

// Step "4.42": each description right-aligned in 33 columns.
void alignDescriptions(const fs::path& folder)
{
    const fs::path p = resolveFile(folder, files::kDescriptions);
    auto lines = readLines(p);
    if (!lines)
        return;
    for (auto& l : *lines)
        l = rightCut(spaces(40) + trim(l), 33);
    writeLines(p, *lines);
}

// Step "4.45": the first of each set of lines equal after trimming is kept.
void dedupeChargeDescriptions(const fs::path& folder)
{
    const fs::path p = resolveFile(folder, files::kChargesDesc);
    auto lines = readLines(p);
    if (!lines)
        return;
    std::vector<std::string> kept;
    std::set<std::string> seen;
    for (const auto& l : *lines) {
        // Duplicates are found on the trimmed text, but the first line is kept with its own
        // spacing.
        if (seen.insert(trim(l)).second)
            kept.push_back(l);
    }
    writeLines(p, kept);
}

void appendReportSection(const fs::path& folder)
{
    const fs::path p = resolveFile(folder, files::kRprtdata);
    for (const char* line : {"     ", "[Report]", "LastReportBy=PropertyID",
                             "LastReportType=Income", "IncludeCharges=yes", "IncludeReceipts=yes"})
        appendLine(p, line);
}

}  // namespace

std::string earliestLedgerDate(const UpgradeContext& ctx, DateOrder order)
{
    // Today is the fallback when the ledger has no first record, its date does not parse, or
    // reading throws. The failure is logged and the step goes on.
    Date d = ctx.today;
    try {
        const TypedFile<HistoryRecord> ledger(ctx.folder, files::kHistory);
        if (auto first = ledger.read(1)) {
            if (auto parsed = parseDate(first->EntryDate, order))
                d = *parsed;
        }
    } catch (const StoreError& e) {
        if (ctx.skipped)
            ctx.skipped->push_back(std::string("the ledger's first date (today used): ") +
                                   e.what());
    }
    return formatDataDate(d, order, ctx.shortDatePattern);
}

void addRprtdata(const fs::path& folder, const std::string& firstDate, const std::string& today)
{
    // An existing report file is left alone; writeRprtdata440 is the one that replaces it.
    if (fileExists(folder, files::kRprtdata))
        return;
    auto lines = rprtdataBody(firstDate, today, false);
    for (const char* l : {"", "[Report]", "LastReportBy=Property", "LastReportType=Income"})
        lines.emplace_back(l);
    writeLines(resolveFile(folder, files::kRprtdata), lines);
}

void reorderRprtdataDates(const fs::path& folder, DateOrder from, DateOrder to,
                          std::string_view systemPattern)
{
    // When the orders match there is nothing to convert, and a missing file is not created.
    if (from == to || !fileExists(folder, files::kRprtdata))
        return;
    const fs::path p = resolveFile(folder, files::kRprtdata);
    auto lines = readLines(p);
    if (!lines)
        return;
    static const std::set<std::string> dateKeys = {"DateStart",
                                                   "DateEnd",
                                                   "DateStartExpenses",
                                                   "DateEndExpenses",
                                                   "DateStartDescription",
                                                   "DateEndDescription"};
    bool changed = false;
    for (auto& line : *lines) {
        const auto eq = line.find('=');
        // The key is trimmed before the lookup, so "DateStart =" also matches. Keys outside the
        // set are never touched.
        if (eq == std::string::npos || !dateKeys.contains(trim(line.substr(0, eq))))
            continue;
        // A value that does not parse in the from order stays as it is.
        if (const auto d = parseDate(line.substr(eq + 1), from)) {
            // The key, any spaces and the "=" are kept; only the date after them is rewritten.
            line = line.substr(0, eq + 1) + formatDataDate(*d, to, systemPattern);
            changed = true;
        }
    }
    if (changed)
        writeLines(p, *lines);
}

void writeRprtdata440(const fs::path& folder, const std::string& firstDate,
                      const std::string& today)
{
    writeLines(resolveFile(folder, files::kRprtdata), rprtdataBody(firstDate, today, true));
}

void buildComments(const fs::path& folder)
{
    if (fileExists(folder, files::kComments))
        return;
    const auto cmtFiles = filesEndingWith(folder, ".cmt");
    std::vector<std::string> lines;
    for (const auto& f : cmtFiles) {
        const std::string name = f.filename().string();
        // The code is the file name less its four-character ".cmt" suffix, so "A12.cmt" gives
        // "A12".
        const std::string code = name.substr(0, name.size() - 4);
        const std::string text = cp1252ToUtf8(readWholeFile(f));
        // Each value turns into a pair of lines: the comment file's code, then the value.
        for (auto& value : readDelimitedValues(text)) {
            lines.push_back(code);
            lines.push_back(std::move(value));
        }
    }
    writeLines(folder / files::kComments, lines);
    // Only once the comments are safely in the new file are the old ones removed.
    for (const auto& f : cmtFiles) {
        std::error_code ec;
        // Removal errors are ignored, so a .cmt file that cannot be deleted is simply left in
        // place.
        fs::remove(f, ec);
    }
}

void buildChargeDescriptions(const fs::path& folder)
{
    if (fileExists(folder, files::kChargesDesc))
        return;
    std::vector<std::string> lines;
    std::set<std::string> seen;
    if (fileExists(folder, files::kHistory)) {
        forEachHistoryEntry(resolveFile(folder, files::kHistory), [&](const HistoryView& h) {
            std::string d = trim(h.Description());
            // Unlike the descriptions file built for step 4.30, these stay in the order first seen
            // and are not sorted.
            if (d != kPrevBalance && seen.insert(d).second)
                lines.push_back(std::move(d));
        });
    }
    writeLines(folder / files::kChargesDesc, lines);
}

bool tooOldToUpgrade(std::string_view dataVersion)
{
    return leadingNumber(trim(dataVersion)) < 2.4;
}

UpgradeResult upgradeData(const UpgradeContext& ctx, LandlordRecord& record)
{
    // v must match a step's from exactly as a string, so only versions spelled like the step names
    // move forward.
    std::string v = trim(record.DataVersion);
    if (tooOldToUpgrade(v))
        return UpgradeResult::TooOld;

    // The record's date format sets the order for today and for every report date the steps write.
    const DateOrder order = dateOrderFromFormat(record.DateFormat);
    const std::string today = formatDataDate(ctx.today, order, ctx.shortDatePattern);

    struct Step {
        const char* from;
        const char* to;
        std::function<void(LandlordRecord&)> settings;  // fields the step sets
        std::function<void()> files;                    // file work of the step
    };
    // One pass can run several steps, because v advances as each one finishes. A start at "4.28"
    // runs every step through "4.45".
    const std::vector<Step> firstHalf = {
        {"2.40",
         "3.20",
         [](LandlordRecord& r) {
             r.ChargedBy = "Month";
             r.BillCopies = 1;
         },
         {}},
        {"3.20", "4.28", {}, {}},
        {"4.28",
         "4.30",
         {},
         [&] { addRprtdata(ctx.folder, earliestLedgerDate(ctx, order), today); }},
        {"4.30", "4.40", {}, [&] { buildDescriptionsFromLedger(ctx); }},
        {"4.40",
         "4.42",
         {},
         [&] { writeRprtdata440(ctx.folder, earliestLedgerDate(ctx, order), today); }},
        {"4.42", "4.45", [](LandlordRecord& r) { r.TaxName = "Tax"; },
         [&] { alignDescriptions(ctx.folder); }},
    };
    const std::vector<Step> secondHalf = {
        {"4.45", "5.0", {}, [&] { dedupeChargeDescriptions(ctx.folder); }},
        {"5.0",
         "5.16",
         [](LandlordRecord& r) {
             r.DontBackupOnExit = 0;
             r.AutoBackupOnExit = 0;
         },
         {}},
        {"5.16", "5.23", [](LandlordRecord& r) { r.ShowTaxColumn = -1; }, {}},
        {"5.23", "5.25", {}, [&] { appendReportSection(ctx.folder); }},
        {"5.25", "5.3", [](LandlordRecord& r) { r.LogoFile.clear(); }, {}},
    };

    // A file error skips the step's work but not the chain; the reason goes to ctx.skipped.
    auto skipping = [&](const std::string& doing, const std::function<void()>& work) {
        std::string reason;
        if (!skippingFileErrors(work, &reason) && ctx.skipped)
            ctx.skipped->push_back(doing + ": " + reason);
    };
    auto run = [&](const std::vector<Step>& steps) {
        for (const auto& s : steps) {
            // Steps whose from differs from the current version are passed over, so a version past
            // "5.3" or unknown runs nothing and still returns Done.
            if (v != s.from)
                continue;
            // Record fields are set before the file work runs, and they stay set even when that
            // work is skipped.
            if (s.settings)
                s.settings(record);
            if (s.files)
                skipping(std::string("upgrade step ") + s.from + " to " + s.to, s.files);
            // The version advances even when the file work failed, so a skipped step is not
            // retried on a later start.
            record.DataVersion = s.to;
            v = s.to;
            // Saving after each step means a stop, or a failure later in the chain, leaves the
            // file at the last step that finished.
            skipping(std::string("saving the settings at ") + s.to,
                     [&] { saveSettings(ctx.folder, record); });
        }
    };

    run(firstHalf);
    // Stopped returns with the first half already saved to the file.
    if (ctx.midChain && !ctx.midChain())
        return UpgradeResult::Stopped;
    // The part between the halves may have rewritten the record: carry on from the file.
    skipping("reading the settings again", [&] {
        LandlordRecord fresh = loadSettings(ctx.folder);
        // The fresh copy takes the in-memory version, so the second half starts where the first
        // ended. If the reload fails, the in-memory record is kept.
        fresh.DataVersion = record.DataVersion;
        record = fresh;
    });
    run(secondHalf);
    return UpgradeResult::Done;
}

}  // namespace rw
