#pragma once
// rentwick-batch archive --through N: the ledger's archive run without windows.

#include <string>
#include <vector>

namespace rw {

// `args` are the command line after the program name, "archive" first. Returns the exit
// status: 0 done, 1 failed, 2 wrong usage, 3 refused (N outside the ledger's entries).
int batchArchive(const std::vector<std::string>& args);

}  // namespace rw
