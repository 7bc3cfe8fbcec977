#pragma once
// What a run killed part way leaves in the data folder: the temporary file of a whole-file
// rewrite of a data file ("History.dat.rwtmp-a1B2c3") and the hidden, half-written PDF of a print
// run (".bills.pdf.rwtmp-a1B2c3"). Nothing else of the folder is touched.

#include <filesystem>
#include <string>
#include <vector>

namespace rw {

// Removes those files from `folder`; the names removed, sorted. Only with the folder lock
// held: a running copy's temporaries are in use. A file that cannot be removed stays.
std::vector<std::string> removeKilledRunLeftovers(const std::filesystem::path& folder);

}  // namespace rw
