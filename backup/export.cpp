/*
 * Turns tenant and property records into export text, writes it to a file the user names and
 * checks that name first. For each record, the values are gathered into a vector in box order.
 * joinTicked then keeps those whose box is ticked and joins them with commas: either inside one
 * pair of quotes (line) or each quoted with inner quotes doubled (csvRow). exportRecords checks
 * that a box is ticked and resolves the target through exportTarget, which runs exportPath's name
 * checks and then asks Yes/No before replacing an existing file. It then reads every record,
 * builds the whole text in memory and replaces the file atomically. The ledger source skips the
 * boxes and hands the writing to exportLedgerCsv.
 */
#include "backup/export.h"

#include "store/atomic_file.h"
#include "store/codec.h"
#include "store/data_files.h"
#include "store/folder_lock.h"
#include "store/record_file.h"
#include "store/store_error.h"
#include "store/text.h"

#include <algorithm>
#include <array>
#include <system_error>

namespace rw {

namespace {

// Contact, Contact Phone and Mobile go out in their full width, trailing blanks kept.
constexpr std::size_t kFullWidth = 20;

// An index past the end counts as unticked, so a `ticked` vector shorter than the value list is
// accepted.
bool isTicked(const std::vector<bool>& ticked, std::size_t i)
{
    return i < ticked.size() && ticked[i];
}

// The ticked values, each through `shown`, joined by commas.
template <class Shown>
std::string joinTicked(const std::vector<std::string>& values, const std::vector<bool>& ticked,
                       Shown shown)
{
    std::string out;
    bool first = true;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (!isTicked(ticked, i))
            continue;
        // A comma goes before every kept value except the first, so unticked values leave no empty
        // fields: values a,b,c with ticks {false,true,true} give "b,c".
        if (!first)
            out += ',';
        out += shown(values[i]);
        first = false;
    }
    return out;
}

// Only the whole join is quoted, and the values go in unchanged: ticked A and B give "A,B" in
// quotes followed by CR LF.
std::string line(const std::vector<std::string>& values, const std::vector<bool>& ticked)
{
    return "\"" + joinTicked(values, ticked, [](const std::string& v) { return v; }) + "\"\r\n";
}

std::string csvRow(const std::vector<std::string>& values, const std::vector<bool>& ticked)
{
    // Each double quote inside a value becomes two, so ab"c is written as "ab""c".
    const auto quoted = [](const std::string& v) {
        std::string out = "\"";
        for (char c : v)
            out += c == '"' ? std::string("\"\"") : std::string(1, c);
        return out + '"';
    };
    return joinTicked(values, ticked, quoted) + "\r\n";
}

// Eleven trimmed values in the order of kTenantExportBoxes, so index i matches box i.
std::vector<std::string> tenantValues(const TenantRecord& r)
{
    return {trim(r.TenantCode), trim(r.TenantName),   trim(r.Address1), trim(r.Address2),
            trim(r.Suburb),     trim(r.Postcode),     trim(r.Phone),    trim(r.Fax),
            trim(r.Contact),    trim(r.ContactPhone), trim(r.Mobile)};
}

// Four values matching kPropertyExportBoxes; Address3 fills the "Suburb" box.
std::vector<std::string> propertyValues(const PropertyRecord& r)
{
    return {trim(r.PropertyCode), trim(r.PropertyName), trim(r.Address1), trim(r.Address3)};
}

// The files the program keeps in its data folder; an export must not take their place.
constexpr std::array kProgramFiles = {
    files::kLandlord,     files::kProperty,    files::kTenant,     files::kHistory,
    files::kHistoryOld,   files::kPurchasers,  files::kAgent,      files::kUser,
    files::kReminder,     files::kExpenses,    files::kExpCodes,   files::kPayToCodes,
    files::kDescriptions, files::kChargesDesc, files::kComments,   files::kRentalComments,
    files::kGlobal,       files::kRprtdata,    files::kDescTotals, files::kLpLog,
    files::kPropertyTmp,  files::kTenantTmp,   files::kTmpHistory, files::kPropertySample,
    files::kTenantSample, kLockFileName};

// When both paths exist, equivalent decides, so two spellings of one folder count as the same. If
// either path is missing or equivalent fails, the normalized paths are compared instead.
bool sameFolder(const std::filesystem::path& a, const std::filesystem::path& b)
{
    std::error_code ec;
    if (std::filesystem::exists(a, ec) && std::filesystem::exists(b, ec)) {
        const bool same = std::filesystem::equivalent(a, b, ec);
        if (!ec)
            return same;
    }
    // A folder that does not exist (or cannot be looked at): compare the spelt-out paths.
    auto plain = [](const std::filesystem::path& p) {
        std::error_code ignored;
        auto c = std::filesystem::weakly_canonical(p, ignored).lexically_normal();
        // A trailing separator leaves an empty file name after normalizing, so the parent is
        // taken: "/data/" and "/data" compare equal.
        return c.has_filename() ? c : c.parent_path();
    };
    return plain(a) == plain(b);
}

bool endsWithIgnoringCase(const std::string& text, std::string_view ending)
{
    return text.size() >= ending.size() &&
           toLowerAscii(text.substr(text.size() - ending.size())) == toLowerAscii(ending);
}

// Only the first `boxes` entries count, so ticks beyond the source's own boxes do not allow an
// export.
bool anyTicked(const std::vector<bool>& ticked, std::size_t boxes)
{
    for (std::size_t i = 0; i < boxes; ++i) {
        if (isTicked(ticked, i))
            return true;
    }
    return false;
}

}  // namespace

std::string tenantExportLine(const TenantRecord& r, const std::vector<bool>& ticked)
{
    std::vector<std::string> values = tenantValues(r);
    // Indexes 8 to 10 are Contact, Contact Phone and Mobile. Here the raw fields are padded to
    // kFullWidth in place of their trimmed values; the CSV rows keep the trimmed values.
    values[8] = padRight(r.Contact, kFullWidth);
    values[9] = padRight(r.ContactPhone, kFullWidth);
    values[10] = padRight(r.Mobile, kFullWidth);
    return line(values, ticked);
}

std::string propertyExportLine(const PropertyRecord& r, const std::vector<bool>& ticked)
{
    return line(propertyValues(r), ticked);
}

std::string exportIsDataFileMessage(const std::string& fileName)
{
    return "\"" + fileName +
           "\" is one of the program's own files in its data folder and cannot be replaced "
           "by an export. Type another file name or choose another folder.";
}

std::string replaceExportQuestion(const std::string& fileName)
{
    return "A file named \"" + fileName + "\" already exists in this folder. Replace it?";
}

// The captions go through the same csvRow as the records, so the same ticks pick the same columns
// in the header and in the rows.
std::string csvHeader(ExportSource source, const std::vector<bool>& ticked)
{
    std::vector<std::string> captions;
    if (source == ExportSource::Tenants)
        captions.assign(kTenantExportBoxes.begin(), kTenantExportBoxes.end());
    else
        captions.assign(kPropertyExportBoxes.begin(), kPropertyExportBoxes.end());
    return csvRow(captions, ticked);
}

std::string tenantCsvRow(const TenantRecord& r, const std::vector<bool>& ticked)
{
    return csvRow(tenantValues(r), ticked);
}

std::string propertyCsvRow(const PropertyRecord& r, const std::vector<bool>& ticked)
{
    return csvRow(propertyValues(r), ticked);
}

// The ledger ignores the format and always gets kLedgerExportFile. The others take their ".txt"
// name, which becomes ".csv" through withExportExtension when the format is CSV.
std::string defaultExportFileName(ExportSource source, ExportFormat format)
{
    if (source == ExportSource::Ledger)
        return kLedgerExportFile;
    return withExportExtension(
        source == ExportSource::Tenants ? kTenantExportFile : kPropertyExportFile, format);
}

// Only a ".txt" or ".csv" ending, in any case, is swapped: "Tenant.TXT" with Csv gives
// "Tenant.csv", while "Tenant.dat" is kept as it is.
std::string withExportExtension(const std::string& fileName, ExportFormat format)
{
    for (const char* ending : {kQuotedLinesExtension, kCsvExtension}) {
        const std::string_view e(ending);
        if (endsWithIgnoringCase(fileName, e)) {
            return fileName.substr(0, fileName.size() - e.size()) +
                   (format == ExportFormat::Csv ? kCsvExtension : kQuotedLinesExtension);
        }
    }
    return fileName;
}

// A whole-name match against kProgramFiles, ignoring ASCII case; the folder is not looked at here.
bool isProgramFileName(const std::string& fileName)
{
    const std::string name = toLowerAscii(fileName);
    return std::any_of(kProgramFiles.begin(), kProgramFiles.end(),
                       [&](const char* f) { return toLowerAscii(f) == name; });
}

std::optional<std::filesystem::path> exportPath(const std::filesystem::path& folder,
                                                const std::string& fileName,
                                                const std::filesystem::path& dataFolder,
                                                Prompter& prompter)
{
    const std::string name = trim(fileName);
    // The name is trimmed first, so a name of blanks counts as empty. "." and ".." would name the
    // folder itself or its parent rather than a file.
    if (name.empty() || name == "." || name == "..") {
        prompter.tell(kNoExportFileName, Icon::Warning);
        return std::nullopt;
    }
    // A slash would let the typed text reach a subfolder or, together with "..", a folder outside
    // the chosen one.
    if (name.find('/') != std::string::npos) {
        prompter.tell(kExportNameHasSlash, Icon::Warning);
        return std::nullopt;
    }
    // The program-file check applies only when the target folder is the data folder; the same name
    // in any other folder is allowed.
    if (isProgramFileName(name) && sameFolder(folder, dataFolder)) {
        prompter.tell(exportIsDataFileMessage(name), Icon::Warning, kExportTitle);
        return std::nullopt;
    }
    // The trimmed name is joined, so blanks around the typed text never reach the file name.
    return folder / name;
}

namespace {

// The export file, once the name is allowed and an existing file may be replaced.
std::optional<std::filesystem::path> exportTarget(const std::filesystem::path& folder,
                                                  const std::string& fileName,
                                                  const std::filesystem::path& dataFolder,
                                                  Prompter& prompter)
{
    auto path = exportPath(folder, fileName, dataFolder, prompter);
    if (!path)
        return std::nullopt;
    std::error_code ec;
    // The question is asked only when the path exists and is not a directory. No is the default
    // answer, and any answer other than Yes cancels the export.
    if (std::filesystem::exists(*path, ec) && !std::filesystem::is_directory(*path, ec) &&
        prompter.ask(replaceExportQuestion(path->filename().string()), Buttons::YesNo,
                     Icon::Question, kExportTitle, Answer::No) != Answer::Yes)
        return std::nullopt;
    return path;
}

}  // namespace

std::optional<std::int32_t> exportRecords(Session& s, ExportSource source,
                                          const std::vector<bool>& ticked,
                                          const std::filesystem::path& folder,
                                          const std::string& fileName, Prompter& prompter,
                                          ExportFormat format)
{
    // The ledger ignores the ticks and the format and exports every entry through an empty filter.
    if (source == ExportSource::Ledger)
        return exportLedgerEntries(s, LedgerFilter{}, folder, fileName, prompter);
    const std::size_t boxes =
        source == ExportSource::Tenants ? kTenantExportBoxes.size() : kPropertyExportBoxes.size();
    // Checked before the file name, so an export with no ticks is refused without any question
    // about replacing a file.
    if (!anyTicked(ticked, boxes)) {
        prompter.tell(kNothingTicked, Icon::Warning);
        return std::nullopt;
    }
    const auto path = exportTarget(folder, fileName, s.folder, prompter);
    if (!path)
        return std::nullopt;

    const bool csv = format == ExportFormat::Csv;
    std::string text = csv ? csvHeader(source, ticked) : std::string();
    std::int32_t lines = 0;
    if (source == ExportSource::Tenants) {
        // A StoreError from readAll is not caught here, so a failed read leaves the target file
        // untouched.
        const auto tenants = TypedFile<TenantRecord>(s.folder, files::kTenant).readAll();
        // TenantCount is set from the records actually read, and the returned count is that same
        // number.
        s.TenantCount = static_cast<std::int32_t>(tenants.size());
        for (const auto& t : tenants)
            text += csv ? tenantCsvRow(t, ticked) : tenantExportLine(t, ticked);
        lines = s.TenantCount;
    } else {
        auto properties = TypedFile<PropertyRecord>(s.folder, files::kProperty).readAll();
        // The list is cut to PropertyCount, with a negative count taken as 0 and a count larger
        // than the file keeping every record read: 12 records with PropertyCount 10 write 10
        // lines.
        properties.resize(
            std::min(properties.size(), static_cast<std::size_t>(std::max(s.PropertyCount, 0))));
        for (const auto& p : properties)
            text += csv ? propertyCsvRow(p, ticked) : propertyExportLine(p, ticked);
        lines = static_cast<std::int32_t>(properties.size());
    }
    try {
        // CSV text is written as it is; quoted lines are converted to Windows-1252 first. A
        // StoreError from the write is reported, and no count is returned.
        replaceFileAtomically(*path, csv ? text : utf8ToCp1252(text));
    } catch (const StoreError& e) {
        prompter.tell(std::string(kExportNotCreated) + "\n" + e.what(), Icon::Critical);
        return std::nullopt;
    }
    return lines;
}

std::optional<std::int32_t> exportLedgerEntries(Session& s, const LedgerFilter& filter,
                                                const std::filesystem::path& folder,
                                                const std::string& fileName, Prompter& prompter)
{
    const auto path = exportTarget(folder, fileName, s.folder, prompter);
    if (!path)
        return std::nullopt;
    try {
        // exportLedgerCsv returns the number of entries written. Only a StoreError is caught and
        // reported here.
        return exportLedgerCsv(s.folder, filter, s.DateFormat, *path);
    } catch (const StoreError& e) {
        prompter.tell(std::string(kExportNotCreated) + "\n" + e.what(), Icon::Critical);
        return std::nullopt;
    }
}

}  // namespace rw
