#pragma once
// rentwick-batch ledger-report: the ledger report printed to a PDF file, as the ledger
// screen's "Print Report" prints it.

#include <string>
#include <vector>

namespace rw {

// Runs the command on the data in the current folder; `args` are the words after the
// command's name. Returns the exit status: 0 done, 1 failed, 2 wrong usage.
int batchLedgerReport(int argc, char* argv[], const std::vector<std::string>& args);

}  // namespace rw
