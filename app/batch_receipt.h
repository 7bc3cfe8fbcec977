#pragma once
// rentwick-batch receipt and receipts: one receipt posted as the Receipts screen posts it,
// and many posted from a CSV file, without windows.

#include <string>
#include <vector>

namespace rw {

// `args` are the command line after the program name, the subcommand first. Returns the
// exit status: 0 done, 1 failed, 2 wrong usage, 3 refused (nothing was posted).
int batchReceipt(const std::vector<std::string>& args);
int batchReceipts(const std::vector<std::string>& args);

}  // namespace rw
