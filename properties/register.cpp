#include "properties/register.h"

#include "store/atomic_file.h"
#include "store/data_files.h"
#include "store/file_names.h"
#include "store/record_file.h"
#include "store/text.h"

#include <algorithm>

namespace rw {

namespace {

constexpr std::size_t kPictureWidth = 50;

TypedFile<PropertyRecord> propertyFile(const Session& s)
{
    return TypedFile<PropertyRecord>(s.folder, files::kProperty);
}

// The first `count` records of a file (fewer when the file is shorter).
template <class R>
std::vector<R> firstRecords(const TypedFile<R>& f, std::int32_t count)
{
    auto all = f.readAll();
    if (count >= 0 && all.size() > static_cast<std::size_t>(count))
        all.resize(static_cast<std::size_t>(count));
    return all;
}

// A new property starts blank: message kind 1, not for sale, not sold, and nothing kept
// from the record last read (its bill message would print on the new property's bills).
void clearForNewProperty(PropertyRecord& b) { b = PropertyRecord::blank(); }

void copyFirstTab(PropertyRecord& b, const FirstTabFields& f)
{
    b.TenantCode = f.tenantCode;
    b.PropertyName = f.name;
    b.Address1 = f.address1;
    b.Address2 = f.address2;
    b.Address3 = f.address3;
    b.PropertyDescription = f.description;
    b.PropertyCode = f.code;
    b.PictureFile = leftCut(f.picturePath, kPictureWidth);
}

// Keeps the first tab's values over a buffer cleared for a new property.
void clearKeepingFirstTab(PropertyRecord& b, const FirstTabFields& f)
{
    clearForNewProperty(b);
    copyFirstTab(b, f);
}

std::string fixedKey(const PropertyRecord& r, SortKey key)
{
    // The full fixed-width field as stored, blanks included, compared byte by byte.
    switch (key) {
    case SortKey::Code: return r.source.substr(10, 10);
    case SortKey::Name: return r.source.substr(40, 40);
    case SortKey::TenantCode: return r.source.substr(0, 10);
    }
    return {};
}

bool lessBytes(const std::string& a, const std::string& b)
{
    return std::lexicographical_compare(
        a.begin(), a.end(), b.begin(), b.end(),
        [](char x, char y) { return static_cast<unsigned char>(x) < static_cast<unsigned char>(y); });
}

}  // namespace

std::string positionText(std::int32_t current, std::int32_t count)
{
    return "   Record  " + std::to_string(current) + " of  " + std::to_string(count);
}

std::vector<std::string> propertyCodes(const Session& s)
{
    std::vector<std::string> codes;
    for (const auto& r : firstRecords(propertyFile(s), s.PropertyCount))
        codes.push_back(trim(r.PropertyCode));
    return codes;
}

std::vector<std::string> refreshPropertyCodes(const Session& s)
{
    const auto file = propertyFile(s);
    std::vector<std::string> codes;
    const auto records = firstRecords(file, s.PropertyCount);
    for (std::size_t i = 0; i < records.size(); ++i) {
        PropertyRecord r = records[i];
        if (trim(r.LateFeeYesNo) == "yes") {
            r.LateFeeYesNo = "no";
            file.write(static_cast<std::int32_t>(i + 1), r);
        }
        codes.push_back(trim(r.PropertyCode));
    }
    return codes;
}

std::int32_t countProperties(const Session& s) { return propertyFile(s).count(); }

void storePicturePath(const Session& s, RegisterState& st, const std::string& path)
{
    PropertyRecord r = readProperty(s, s.CurrentPropertyNo);
    r.PictureFile = leftCut(path, kPictureWidth);
    propertyFile(s).write(s.CurrentPropertyNo, r);
    st.buffer = r;
}

PropertyRecord readProperty(const Session& s, std::int32_t n)
{
    auto r = propertyFile(s).read(n);
    return r ? *r : PropertyRecord{};
}

FirstTabFields firstTabFields(const PropertyRecord& r)
{
    return {trim(r.PropertyCode), trim(r.TenantCode), trim(r.PropertyName), trim(r.Address1),
            trim(r.Address2),     trim(r.Address3),   trim(r.PropertyDescription),
            trim(r.PictureFile)};
}

std::string tenantNameFor(const Session& s, const std::string& tenantCode)
{
    const std::string code = trim(tenantCode);
    const TypedFile<TenantRecord> tenants(s.folder, files::kTenant);
    for (const auto& t : firstRecords(tenants, s.TenantCount)) {
        if (trim(t.TenantCode) == code)
            return trim(t.TenantName);
    }
    return {};
}

bool tenantExists(const Session& s, const std::string& tenantCode)
{
    const std::string code = trim(tenantCode);
    const TypedFile<TenantRecord> tenants(s.folder, files::kTenant);
    for (const auto& t : firstRecords(tenants, s.TenantCount)) {
        if (trim(t.TenantCode) == code)
            return true;
    }
    return false;
}

std::optional<std::int32_t> findPropertyByCode(const Session& s, const std::string& code)
{
    const std::string wanted = trim(code);
    const auto records = firstRecords(propertyFile(s), s.PropertyCount);
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (trim(records[i].PropertyCode) == wanted)
            return static_cast<std::int32_t>(i + 1);
    }
    return std::nullopt;
}

namespace {

// The letters beyond plain ASCII that a name can be stored with (one byte each on disk).
bool isStorableLetter(char32_t c)
{
    switch (c) {
    case U'\u0160': case U'\u0161': case U'\u0152': case U'\u0153': case U'\u017D':
    case U'\u017E': case U'\u0178': case U'\u0192': case U'\u00AA': case U'\u00B5':
    case U'\u00BA':
        return true;
    default:
        return c >= 0xC0 && c <= 0xFF && c != 0xD7 && c != 0xF7;
    }
}

} // namespace

std::string cleanPropertyName(const std::string& name)
{
    std::string out;
    for (std::size_t i = 0; i < name.size();) {
        const auto lead = static_cast<unsigned char>(name[i]);
        if (lead < 0x80) {
            if (lead == ' ' || (lead >= '0' && lead <= 'z'))
                out += name[i];
            ++i;
            continue;
        }
        std::size_t len = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        for (std::size_t k = 1; k < len; ++k) {
            if (i + k >= name.size() || (static_cast<unsigned char>(name[i + k]) & 0xC0) != 0x80) {
                len = 1; // a stray byte
                break;
            }
        }
        // The storable letters all take two bytes; anything else goes with the punctuation.
        if (len == 2) {
            const char32_t c =
                ((lead & 0x1Fu) << 6) | (static_cast<unsigned char>(name[i + 1]) & 0x3Fu);
            if (isStorableLetter(c))
                out.append(name, i, 2);
        }
        i += len;
    }
    return out;
}

ChangeCheckResult checkIfFirstTabChanged(const PropertyRecord& stored,
                                         const FirstTabFields& shown, Prompter& prompter,
                                         const std::function<bool()>& save)
{
    return checkChanges({{trim(stored.PropertyCode), trim(shown.code)},
                         {trim(stored.TenantCode), trim(shown.tenantCode)},
                         {trim(stored.PropertyName), trim(shown.name)},
                         {trim(stored.Address1), trim(shown.address1)},
                         {trim(stored.Address2), trim(shown.address2)},
                         {trim(stored.Address3), trim(shown.address3)}},
                        prompter, save);
}

void addProperty(Session& s, RegisterState& st)
{
    st.addingNew = true;
    clearForNewProperty(st.buffer);
    s.CurrentPropertyNo = s.PropertyCount + 1;
    propertyFile(s).write(s.CurrentPropertyNo, st.buffer);
}

bool saveFirstTab(Session& s, RegisterState& st, FirstTabFields& fields, Prompter& prompter)
{
    const auto file = propertyFile(s);
    if (auto r = file.read(s.CurrentPropertyNo))
        st.buffer = *r;
    if (trim(fields.tenantCode).empty())
        prompter.tell(kNoTenantCodeEntered, Icon::Question);
    if (trim(fields.code).empty()) {
        prompter.tell(kNoPropertyCode);
        return false;
    }
    if (trim(fields.name).empty()) {
        prompter.tell(kNoPropertyName);
        return false;
    }
    if (st.addingNew && findPropertyByCode(s, fields.code)) {
        prompter.tell(kCodeInUse);
        return false;
    }
    fields.name = cleanPropertyName(fields.name);
    if (st.addingNew)
        clearKeepingFirstTab(st.buffer, fields);
    else
        copyFirstTab(st.buffer, fields);
    file.write(s.CurrentPropertyNo, st.buffer);
    if (st.addingNew)
        ++s.PropertyCount;
    st.addingNew = false;
    return true;
}

bool saveNewProperty(Session& s, RegisterState& st, FirstTabFields& fields, Prompter& prompter)
{
    const std::string code = trim(fields.code);
    const std::string tenantCode = trim(fields.tenantCode);
    const std::string name = trim(fields.name);
    const auto records = firstRecords(propertyFile(s), s.PropertyCount);
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (static_cast<std::int32_t>(i + 1) == s.CurrentPropertyNo)
            continue;
        const char* refusal = nullptr;
        if (trim(records[i].PropertyCode) == code)
            refusal = kCodeInUse;
        else if (trim(records[i].PropertyCode) == tenantCode)
            refusal = kCodeIsTenantCode;
        else if (trim(records[i].PropertyName) == name)
            refusal = kNameInUse;
        if (refusal) {
            prompter.tell(refusal);
            cancelAdding(s, st);
            return false;
        }
    }
    // A blank code is refused too: no property may be saved without one.
    if (code.empty() || tenantExists(s, code)) {
        prompter.tell(kCodeInTenantFile);
        return false;
    }
    if (tenantCode.empty())
        prompter.tell(kTenantCodeNotEntered, Icon::Question);
    if (trim(fields.picturePath).size() > 49 &&
        prompter.ask(kPathTooLong, Buttons::OkCancel, Icon::Critical, "Error Message",
                     Answer::Cancel) == Answer::Ok)
        return false;

    FirstTabFields stored = fields;
    stored.code = code;
    if (st.addingNew) {
        clearKeepingFirstTab(st.buffer, stored);
        ++s.PropertyCount;
        s.CurrentPropertyNo = s.PropertyCount;
    } else {
        copyFirstTab(st.buffer, stored);
    }
    propertyFile(s).write(s.CurrentPropertyNo, st.buffer);
    st.addingNew = false;
    return true;
}

void cancelAdding(Session& s, RegisterState& st)
{
    if (st.addingNew) {
        st.addingNew = false;
        // The blank record written when adding began goes again, so no empty property
        // is left in the file.
        const auto file = propertyFile(s);
        auto all = file.readAll();
        if (all.size() > static_cast<std::size_t>(std::max(s.PropertyCount, 0)) &&
            trim(all.back().PropertyCode).empty()) {
            all.resize(static_cast<std::size_t>(std::max(s.PropertyCount, 0)));
            file.rewriteAll(all);
        }
        s.CurrentPropertyNo = s.PropertyCount - 1;
    }
    if (s.CurrentPropertyNo < 1)
        s.CurrentPropertyNo = 1;
}

bool deleteProperty(Session& s, RegisterState& st, const std::string& code, Prompter& prompter)
{
    const auto file = propertyFile(s);
    auto records = firstRecords(file, s.PropertyCount);
    const std::string wanted = trim(code);
    for (std::size_t i = records.size(); i > 0; --i) {
        if (trim(records[i - 1].PropertyCode) == wanted) {
            s.CurrentPropertyNo = static_cast<std::int32_t>(i);
            break;
        }
    }
    if (s.CurrentPropertyNo < 1 || s.CurrentPropertyNo > static_cast<std::int32_t>(records.size()))
        return false;
    if (prompter.ask(kDeletePropertyQuestion, Buttons::YesNo, Icon::Question, kProgramTitle,
                     Answer::No) != Answer::Yes)
        return false;
    records.erase(records.begin() + (s.CurrentPropertyNo - 1));
    file.rewriteAll(records);
    st.addingNew = false;
    s.PropertyCount = std::max(s.PropertyCount - 1, 1);
    if (s.CurrentPropertyNo > s.PropertyCount)
        s.CurrentPropertyNo = s.PropertyCount;
    return true;
}

void sortProperties(Session& s, SortKey key, const std::function<void(int, int)>& progress)
{
    const auto file = propertyFile(s);
    constexpr int kSteps = 4;
    auto step = [&](int done) {
        if (progress)
            progress(done, kSteps);
    };
    step(0);
    // The unsorted file is kept beside the sorted one.
    copyFileAtomically(file.path(), s.folder / files::kPropertyTmp);
    step(1);
    auto all = file.readAll();
    const auto n = std::min(all.size(), static_cast<std::size_t>(std::max(s.PropertyCount, 0)));
    step(2);
    // A stable sort ends where exchanging out-of-order neighbours ends.
    std::stable_sort(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(n),
                     [key](const PropertyRecord& a, const PropertyRecord& b) {
                         return lessBytes(fixedKey(a, key), fixedKey(b, key));
                     });
    step(3);
    file.rewriteAll(all);
    step(kSteps);
}

}  // namespace rw
