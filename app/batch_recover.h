#pragma once
// rentwick-batch recover --discard-journal: the way out when the record of an interrupted
// operation is damaged or no longer matches the data. The record is kept beside the data, the
// data stay as they are, and Rentwick opens the folder again.

#include <string>
#include <vector>

namespace rw {

// `args` are the command line after "recover". Returns the exit status: 0 done (also when
// there was no record), 1 failed, 2 wrong usage.
int batchRecover(const std::vector<std::string>& args);

}  // namespace rw
