#include "properties/register.h"

#include "store/atomic_file.h"
#include "store/data_files.h"
#include "store/file_names.h"
#include "store/record_file.h"
#include "store/register_index.h"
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

// The key field of a record: the full fixed-width field as stored, blanks included,
// compared byte by byte.
FieldSpan keyField(SortKey key)
{
    switch (key) {
    case SortKey::Code: return PropertyRecord::kPropertyCode;
    case SortKey::Name: return PropertyRecord::kPropertyName;
    case SortKey::TenantCode: return PropertyRecord::kTenantCode;
    }
    return {};
}

bool lessBytes(std::string_view a, std::string_view b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
}

}  // namespace

std::string positionText(std::int32_t current, std::int32_t count)
{
    // An empty register: the first property is being added, and there is nothing "of 0".
    if (count <= 0)
        return "   Record  " + std::to_string(current) + " (new)";
    return "   Record  " + std::to_string(current) + " of  " + std::to_string(count);
}

std::vector<std::string> propertyCodes(const Session& s)
{
    const auto& index = propertyIndex(s);
    const auto n = std::min(index.size(), std::max(s.PropertyCount, 0));
    std::vector<std::string> codes;
    codes.reserve(static_cast<std::size_t>(n));
    for (std::int32_t i = 0; i < n; ++i)
        codes.push_back(index.entries()[static_cast<std::size_t>(i)].code);
    return codes;
}

std::int32_t countProperties(const Session& s) { return propertyFile(s).count(); }

void storePicturePath(const Session& s, RegisterState& st, const std::string& path)
{
    PropertyRecord r = readProperty(s, s.CurrentPropertyNo);
    r.PictureFile = leftCut(path, kPictureWidth);
    writeProperty(s, s.CurrentPropertyNo, r);
    st.buffer = r;
}

PropertyRecord readProperty(const Session& s, std::int32_t n)
{
    auto r = propertyFile(s).read(n);
    return r ? *r : PropertyRecord{};
}

FirstTabFields firstTabFields(const PropertyRecord& r)
{
    return {
        trim(r.PropertyCode), trim(r.TenantCode), trim(r.PropertyName),        trim(r.Address1),
        trim(r.Address2),     trim(r.Address3),   trim(r.PropertyDescription), trim(r.PictureFile)};
}

std::string tenantNameFor(const Session& s, const std::string& tenantCode)
{
    return firstTenantName(s, trim(tenantCode), s.TenantCount).value_or(std::string());
}

bool tenantExists(const Session& s, const std::string& tenantCode)
{
    return tenantIndex(s).byCode().first(trim(tenantCode), s.TenantCount).has_value();
}

std::optional<std::int32_t> findPropertyByCode(const Session& s, const std::string& code)
{
    return propertyIndex(s).byCode().first(trim(code), s.PropertyCount);
}

std::optional<std::string> propertyNameRefusal(const std::string& name)
{
    // The name is kept as typed. Only what would break a file it goes into is refused: the
    // export writes it inside double quotes, and the comments file keeps it as one line.
    for (const char c : name) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '"')
            return std::string(kNameQuoteRefused);
        if (b < 32 || b == 127)
            return std::string(kNameControlRefused);
    }
    return std::nullopt;
}

ChangeCheckResult checkIfFirstTabChanged(const PropertyRecord& stored, const FirstTabFields& shown,
                                         Prompter& prompter, const std::function<bool()>& save)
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
    writeProperty(s, s.CurrentPropertyNo, st.buffer);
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
    if (const auto refusal = propertyNameRefusal(fields.name)) {
        prompter.tell(*refusal);
        return false;
    }
    if (st.addingNew)
        clearKeepingFirstTab(st.buffer, fields);
    else
        copyFirstTab(st.buffer, fields);
    writeProperty(s, s.CurrentPropertyNo, st.buffer);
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
    if (const auto refusal = propertyNameRefusal(fields.name)) {
        prompter.tell(*refusal);
        return false;
    }
    // The first other record that breaks a rule, and the first rule it breaks.
    const auto& index = propertyIndex(s);
    const std::int32_t limit = std::min(s.PropertyCount, index.size());
    const std::int32_t skip = s.CurrentPropertyNo;
    std::optional<std::int32_t> clash;
    for (auto n :
         {index.byCode().first(code, limit, skip), index.byCode().first(tenantCode, limit, skip),
          index.byName().first(name, limit, skip)}) {
        if (n && (!clash || *n < *clash))
            clash = n;
    }
    if (clash) {
        const auto& other = index.entries()[static_cast<std::size_t>(*clash - 1)];
        prompter.tell(other.code == code         ? kCodeInUse
                      : other.code == tenantCode ? kCodeIsTenantCode
                                                 : kNameInUse);
        cancelAdding(s, st);
        return false;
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
    writeProperty(s, s.CurrentPropertyNo, st.buffer);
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
            forgetPropertyIndex(s);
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
    forgetPropertyIndex(s);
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
    const auto path = file.path();
    auto& index = propertyIndex(s);
    const FileStamp indexed = index.stamp();
    // The records move as the bytes they were read as: nothing is decoded or encoded.
    std::string bytes = readWholeFile(path);
    step(1);
    constexpr std::size_t len = PropertyRecord::kLength;
    const auto count = static_cast<std::size_t>(recordCount(bytes.size(), len));
    bytes.resize(count * len, '\0');  // a partial last record reads as if padded with NUL
    const auto record = [&bytes](std::size_t i) {
        return std::string_view(bytes).substr(i * len, len);
    };
    const auto n = std::min(count, static_cast<std::size_t>(std::max(s.PropertyCount, 0)));
    step(2);
    std::vector<std::size_t> order(count);
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    const FieldSpan field = keyField(key);
    // A stable sort ends where exchanging out-of-order neighbours ends.
    std::stable_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(n),
                     [&record, field](std::size_t a, std::size_t b) {
                         return lessBytes(record(a).substr(field.offset, field.width),
                                          record(b).substr(field.offset, field.width));
                     });
    step(3);
    std::string sorted;
    sorted.reserve(bytes.size());
    for (std::size_t i : order)
        sorted += record(i);
    // The index of the file as read moves with the records, so nothing is decoded again.
    const bool indexMoves =
        stampOf(path) == indexed && index.size() == static_cast<std::int32_t>(count);
    std::vector<PropertyKeys> keys;
    if (indexMoves) {
        keys.reserve(order.size());
        for (std::size_t i : order)
            keys.push_back(index.entries()[i]);
    }
    // The unsorted file is kept beside the sorted one.
    replaceFileKeepingOld(path, sorted, s.folder / files::kPropertyTmp);
    if (indexMoves)
        index.replace(file, std::move(keys));
    else
        forgetPropertyIndex(s);
    step(kSteps);
}

}  // namespace rw
