/*
 * Opens the sample property and tenant files that a new installation copies in, and checks that
 * the program would accept them. Both files must hold whole records only, and codes must be
 * unique, with property codes never reusing a tenant code. Each let property's tenant must be on
 * file, exactly one property must be vacant, and there must be at least three properties.
 */
#include "store/record_file.h"
#include "store/records.h"
#include "store/text.h"

#include <gtest/gtest.h>

#include <set>

namespace rw {
namespace {

// The sample portfolio a new installation starts with must be one the program accepts:
// whole records, unique codes, every let property's tenant on file.
TEST(SamplePortfolio, IsConsistent)
{
    const std::filesystem::path samples(RW_SAMPLES_DIR);
    const TypedFile<PropertyRecord> properties(samples, "PropertySample.tmp");
    const TypedFile<TenantRecord> tenants(samples, "TenantSample.tmp");
    // The byte length must be an exact multiple of the record length, so the file has no partial
    // tail.
    ASSERT_EQ(properties.byteLength() % PropertyRecord::kLength, 0u);
    ASSERT_EQ(tenants.byteLength() % TenantRecord::kLength, 0u);

    std::set<std::string> tenantCodes;
    for (const auto& t : tenants.readAll()) {
        EXPECT_FALSE(trim(t.TenantName).empty());
        EXPECT_TRUE(tenantCodes.insert(trim(t.TenantCode)).second) << t.TenantCode;
    }
    std::set<std::string> propertyCodes;
    int vacant = 0;
    for (const auto& p : properties.readAll()) {
        const std::string code = trim(p.PropertyCode);
        EXPECT_TRUE(propertyCodes.insert(code).second) << code;
        EXPECT_FALSE(tenantCodes.count(code)) << "property and tenant codes share one name space";
        for (char c : p.PropertyName)
            EXPECT_TRUE(c == ' ' || (c >= '0' && c <= 'z')) << p.PropertyName;
        if (trim(p.TenantCode).empty())
            ++vacant;
        else
            EXPECT_TRUE(tenantCodes.count(trim(p.TenantCode))) << p.TenantCode;
        // Every sample property must have a ChargeAmount at index 1 above zero.
        EXPECT_GT(p.ChargeAmount[1], 0.0f) << code;
    }
    EXPECT_GE(propertyCodes.size(), 3u);
    EXPECT_EQ(vacant, 1);
}

}  // namespace
}  // namespace rw
