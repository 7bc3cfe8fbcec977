/*
 * Keeps the tenant register's rules apart from any widget: reading records into trimmed
 * TenantFields, checking and writing them, deleting, and the lists and lookups drawn from the
 * tenant and property indexes. Records are addressed by their 1-based number in the tenant file,
 * and the Session's TenantCount and CurrentTenantNo follow each change. A save writes the file and
 * then calls index.written, so later lookups see the new record; a delete instead drops the index
 * with forgetTenantIndex. Refusals are told through the Prompter and return before anything is
 * written.
 */
#include "tenants/tenant_register.h"

#include "properties/comments.h"
#include "store/data_files.h"
#include "store/file_names.h"
#include "store/numbers.h"
#include "store/record_file.h"
#include "store/register_index.h"
#include "store/text.h"

namespace rw {

namespace {

TypedFile<TenantRecord> tenantFile(const Session& s)
{
    return TypedFile<TenantRecord>(s.folder, files::kTenant);
}

// The screen's value, cut to the field width. A field whose trimmed text is unchanged
// keeps its stored bytes.
void assign(std::string& field, const std::string& shown, std::size_t width)
{
    // For example, a stored "Smith" padded with spaces and a shown "Smith" trim alike, so the
    // stored bytes stay; a 45-character address is cut to 40.
    const std::string cut = leftCut(shown, width);
    if (trim(field) != trim(cut))
        field = cut;
}

void copyFields(TenantRecord& r, const TenantFields& f)
{
    assign(r.TenantName, f.name, 40);
    assign(r.Address1, f.address1, 40);
    assign(r.Address2, f.address2, 40);
    assign(r.Suburb, f.suburb, 20);
    assign(r.Postcode, f.postcode, 10);
    assign(r.Phone, f.phone, 20);
    assign(r.Fax, f.fax, 20);
    assign(r.Contact, f.contact, 20);
    assign(r.ContactPhone, f.contactPhone, 20);
    assign(r.Mobile, f.mobile, 20);
    assign(r.Bond, f.bond, 10);
    // Unlike the text fields, the pairs are always put back whole.
    putUserPairs(r, f.pairs);
}

// The first of the required-field refusals, in the order the checks run.
const char* requiredFieldRefusal(const TenantFields& f)
{
    // The first failing check wins; a blank code with a blank name reports only the missing code.
    if (trim(f.code).empty())
        return kNoTenantCode;
    if (!startsWithLetter(f.code))
        return kTenantCodeNotALetter;
    if (trim(f.name).empty())
        return kNoTenantName;
    if (trim(f.address1).empty())
        return kNoMailAddress;
    if (trim(f.suburb).empty())
        return kNoSuburb;
    return nullptr;
}

}  // namespace

bool isBlank(const TenantFields& f)
{
    // Bond and comments count too, and so does any pair with a label or a value.
    for (const std::string* text :
         {&f.code, &f.name, &f.address1, &f.address2, &f.suburb, &f.postcode, &f.phone, &f.fax,
          &f.contact, &f.contactPhone, &f.mobile, &f.bond, &f.comments}) {
        if (!trim(*text).empty())
            return false;
    }
    for (const auto& pair : f.pairs) {
        if (!trim(pair.label).empty() || !trim(pair.value).empty())
            return false;
    }
    return true;
}

std::string tenantPositionText(std::int32_t current, std::int32_t count)
{
    return "Record  " + std::to_string(current) + " of  " + std::to_string(count);
}

std::int32_t recountTenants(Session& s)
{
    s.TenantCount = tenantFile(s).count();
    return s.TenantCount;
}

std::vector<std::string> tenantCodes(const Session& s)
{
    std::vector<std::string> out;
    for (const auto& t : tenantIndex(s).entries())
        out.push_back(t.code);
    return out;
}

std::vector<std::string> tenantNames(const Session& s)
{
    std::vector<std::string> out;
    for (const auto& t : tenantIndex(s).entries())
        out.push_back(t.name);
    return out;
}

TenantRecord readTenant(const Session& s, std::int32_t n)
{
    auto r = tenantFile(s).read(n);
    // A record that cannot be read gives a blank one.
    return r ? *r : TenantRecord{};
}

TenantFields tenantFields(const TenantRecord& r)
{
    TenantFields f;
    f.code = trim(r.TenantCode);
    f.name = trim(r.TenantName);
    f.address1 = trim(r.Address1);
    f.address2 = trim(r.Address2);
    f.suburb = trim(r.Suburb);
    f.postcode = trim(r.Postcode);
    f.phone = trim(r.Phone);
    f.fax = trim(r.Fax);
    f.contact = trim(r.Contact);
    f.contactPhone = trim(r.ContactPhone);
    f.mobile = trim(r.Mobile);
    f.bond = trim(r.Bond);
    f.pairs = userPairsOf(r);
    return f;
}

std::optional<std::int32_t> findTenantByCode(const Session& s, const std::string& code)
{
    // The first match over all records, compared with the trimmed text.
    return tenantIndex(s).byCode().first(trim(code), kAllRecords);
}

std::optional<std::int32_t> findTenantByName(const Session& s, const std::string& name)
{
    return tenantIndex(s).byName().first(trim(name), kAllRecords);
}

RentedProperty findRentedProperty(const Session& s, const std::string& tenantCode)
{
    const std::string wanted = trim(tenantCode);
    // A vacant property has a blank tenant code: a blank code rents nothing.
    if (wanted.empty())
        return {};
    const auto& index = propertyIndex(s);
    if (auto n = index.byTenantCode().first(wanted, kAllRecords)) {
        // Index numbers are 1-based record numbers, hence the minus one.
        const auto& p = index.entries()[static_cast<std::size_t>(*n - 1)];
        return {p.code, p.name};
    }
    return {};
}

std::string cutTenantCode(std::string_view typed) { return leftCut(typed, kTenantCodeLength); }

bool startsWithLetter(std::string_view code)
{
    // Every byte of a character beyond ASCII is above 122, so the first byte decides.
    if (code.empty())
        return false;
    const auto c = static_cast<unsigned char>(code.front());
    // The range runs from 'A' to 'z', so it also takes the six punctuation bytes between 'Z' and
    // 'a'.
    return c >= 65 && c <= 122;
}

SaveOutcome saveTenant(Session& s, TenantState& st, TenantFields& f, Prompter& prompter)
{
    // Cut before the checks, so duplicates are compared at the stored width.
    f.code = cutTenantCode(f.code);
    if (const char* refusal = requiredFieldRefusal(f)) {
        prompter.tell(refusal);
        return SaveOutcome::Refused;
    }
    // The normalised amount text from typedAmount is what gets stored as the bond.
    const auto bond = typedAmount(f.bond);
    if (!bond) {
        prompter.tell(notAnAmountMessage(kBondCaption, f.bond), Icon::Warning);
        return SaveOutcome::Refused;
    }
    if (const char* refusal = commentRefusal(f.comments)) {
        prompter.tell(refusal, Icon::Warning);
        return SaveOutcome::Refused;
    }

    const auto file = tenantFile(s);
    auto& index = tenantIndex(s);
    s.TenantCount = index.size();
    const std::int32_t current = s.CurrentTenantNo;
    // A current number outside the file turns the save into an add, for example CurrentTenantNo 0
    // after the last tenant was deleted.
    if (s.TenantCount == 0 || current < 1 || current > s.TenantCount)
        st.adding = true;

    // A saved code cannot change: an existing tenant keeps the code it was stored with.
    const std::string code =
        st.adding ? trim(f.code) : index.entries()[static_cast<std::size_t>(current - 1)].code;
    const std::string name = trim(leftCut(f.name, 40));
    // The first other tenant with the code or the name; on one tenant the code is told.
    const std::int32_t skip = st.adding ? 0 : current;
    const auto sameCode = index.byCode().first(code, kAllRecords, skip);
    const auto sameName = index.byName().first(name, kAllRecords, skip);
    if (sameCode || sameName) {
        prompter.tell(sameCode && (!sameName || *sameCode <= *sameName) ? kTenantCodeInUse
                                                                        : kTenantNameInUse);
        return SaveOutcome::Refused;
    }
    // A tenant code may not be the same as any property code.
    if (propertyIndex(s).byCode().first(code, kAllRecords)) {
        prompter.tell(kCodeIsPropertyCode);
        return SaveOutcome::Refused;
    }

    TenantFields stored = f;
    stored.bond = *bond;
    if (st.adding) {
        TenantRecord r;
        r.TenantCode = f.code;
        copyFields(r, stored);
        // append returns the new count, which is also the new record's number.
        s.TenantCount = file.append(r);
        index.written(file, s.TenantCount, r);
        s.CurrentTenantNo = s.TenantCount;
    } else {
        TenantRecord r = readTenant(s, current);
        copyFields(r, stored);
        file.write(current, r);
        index.written(file, current, r);
        // The caller gets back the code actually stored, cut to the code length.
        f.code = leftCut(code, kTenantCodeLength);
    }
    st.adding = false;
    return SaveOutcome::Saved;
}

bool deleteTenant(Session& s, TenantState& st, Prompter& prompter)
{
    const auto file = tenantFile(s);
    s.TenantCount = file.count();
    const std::int32_t n = s.CurrentTenantNo;
    if (n < 1 || n > s.TenantCount)
        return false;
    if (prompter.ask(kDeleteTenantQuestion, Buttons::YesNo, Icon::Question, kProgramTitle,
                     Answer::No) != Answer::Yes)
        return false;
    const std::string code = trim(readTenant(s, n).TenantCode);
    // Every later record moves down one number, so the index is dropped rather than updated.
    s.TenantCount = file.deleteByCopy(n);
    forgetTenantIndex(s);
    // The comment file of earlier versions goes too; a code that names a path outside the
    // data folder is no file name.
    if (!code.empty() && code.find('/') == std::string::npos)
        removeFile(s.folder, code + ".cmt");
    st.adding = s.TenantCount == 0;
    // For example, deleting tenant 5 of 5 leaves tenant 4 current, and deleting the only tenant
    // leaves 0 with adding set.
    if (s.CurrentTenantNo > s.TenantCount)
        s.CurrentTenantNo = s.TenantCount;
    return true;
}

}  // namespace rw
