#pragma once
// rentwick-batch status and report: the ledger status report and the income and expense
// reports written to standard output or printed to a PDF file. Both only read the data.

#include <string>
#include <vector>

namespace rw {

// Each runs on the data in the current folder; `args` are the words after the command's
// name. Returns the exit status: 0 done, 1 failed, 2 wrong usage.
int batchStatus(int argc, char* argv[], const std::vector<std::string>& args);
int batchReport(int argc, char* argv[], const std::vector<std::string>& args);

}  // namespace rw
