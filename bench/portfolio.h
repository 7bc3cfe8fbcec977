#pragma once
// A generated portfolio for the benchmarks: properties with two charges, a tenant for nine
// in ten of them, and a ledger of random entries over the year.

#include <filesystem>

namespace rw::bench {

void makePortfolio(const std::filesystem::path& folder, int propertyCount, int entryCount);

}  // namespace rw::bench
