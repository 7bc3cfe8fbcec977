#include "tenants/user_defined.h"

#include "store/data_files.h"
#include "store/record_file.h"
#include "store/records.h"
#include "store/text.h"

namespace rw {

namespace {

// Assigns the cut text unless it only differs from the stored one in blanks, so an
// unchanged field is written back with the bytes it was read with.
void assignCut(std::string& field, const std::string& text, std::size_t width)
{
    const std::string cut = leftCut(text, width);
    if (trim(field) != trim(cut))
        field = cut;
}

}  // namespace

UserPairs userPairsOf(const TenantRecord& r)
{
    UserPairs pairs;
    for (std::size_t i = 0; i < kUserPairCount; ++i)
        pairs[i] = {trim(r.UserFieldLabel[i]), trim(r.UserFieldValue[i])};
    return pairs;
}

void putUserPairs(TenantRecord& r, const UserPairs& pairs)
{
    for (std::size_t i = 0; i < kUserPairCount; ++i) {
        assignCut(r.UserFieldLabel[i], pairs[i].label, kUserLabelWidth);
        assignCut(r.UserFieldValue[i], pairs[i].value, kUserValueWidth);
    }
}

UserPairs readUserPairs(const Session& s, std::int32_t n)
{
    const auto r = TypedFile<TenantRecord>(s.folder, files::kTenant).read(n);
    return r ? userPairsOf(*r) : UserPairs{};
}

bool saveUserPairs(const Session& s, std::int32_t n, const UserPairs& pairs)
{
    const TypedFile<TenantRecord> file(s.folder, files::kTenant);
    auto r = file.read(n);
    if (!r)
        return false;
    putUserPairs(*r, pairs);
    file.write(n, *r);
    return true;
}

}  // namespace rw
