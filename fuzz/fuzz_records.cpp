// The fixed-length records of every record file (landlord.dat's settings record, properties,
// tenants, history entries, purchasers, agents, user fields, reminders, expenses), decoded
// from any bytes. The first byte picks the record type; the rest is the record.
// Promises: a record decoded and encoded again gives back its bytes (a short record padded
// with NUL); a record written afresh from its decoded fields decodes to the same fields.

#include "fuzz/fuzz_support.h"
#include "store/records.h"

#include <string>

namespace {

template <class R>
std::string freshEncoding(const R& decoded)
{
    R copy = decoded;
    copy.source.clear();
    return copy.encode();
}

template <class R>
void checkRecord(std::string_view bytes)
{
    const R r = R::decode(bytes);
    const std::string again = r.encode();
    RW_FUZZ_CHECK(again.size() == R::kLength);
    std::string padded(bytes.substr(0, R::kLength));
    padded.resize(R::kLength, '\0');
    RW_FUZZ_CHECK(again == padded);

    const std::string fresh = freshEncoding(r);
    RW_FUZZ_CHECK(fresh.size() == R::kLength);
    RW_FUZZ_CHECK(freshEncoding(R::decode(fresh)) == fresh);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view bytes = rw::fuzz::asText(data + 1, size - 1);
    switch (data[0] % 9) {
    case 0: checkRecord<rw::LandlordRecord>(bytes); break;
    case 1: checkRecord<rw::PropertyRecord>(bytes); break;
    case 2: checkRecord<rw::TenantRecord>(bytes); break;
    case 3: checkRecord<rw::HistoryRecord>(bytes); break;
    case 4: checkRecord<rw::PurchaserRecord>(bytes); break;
    case 5: checkRecord<rw::AgentRecord>(bytes); break;
    case 6: checkRecord<rw::UserFieldsRecord>(bytes); break;
    case 7: checkRecord<rw::ReminderRecord>(bytes); break;
    default: checkRecord<rw::ExpenseRecord>(bytes); break;
    }
    return 0;
}
