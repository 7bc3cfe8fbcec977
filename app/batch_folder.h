#pragma once
// What every rentwick-batch subcommand does before its work: take the folder lock of the
// current folder, check that it holds the program's data and readable settings, and, when
// password protection is on, read the Level 1 password from standard input.

#include "store/folder_lock.h"
#include "store/records.h"

#include <filesystem>
#include <optional>
#include <string>

namespace rw {

// Writes "rentwick-batch: <message>" to standard error; returns `code`.
int batchFail(const std::string& message, int code = 1);

struct BatchFolder {
    std::filesystem::path folder;
    FolderLock lock;  // held for the subcommand's whole run
    LandlordRecord settings;
};

// The folder opened, or nothing after the refusal was written to standard error (exit 1).
std::optional<BatchFolder> openBatchFolder();

}  // namespace rw
