#pragma once
// What every rentwick-batch subcommand does before its work: open the current folder the
// way the program opens it (app/open_data.h), the Level 1 password read from standard input
// when password protection is on.

#include "app/data_folder.h"
#include "store/folder_lock.h"
#include "store/records.h"
#include "store/session.h"

#include <filesystem>
#include <optional>
#include <string>

namespace rw {

// Writes "rentwick-batch: <message>" to standard error; returns `code`.
int batchFail(const std::string& message, int code = 1);

struct BatchFolder {
    std::filesystem::path folder;
    // Held for the subcommand's whole run (a reader on a folder that cannot be locked at all
    // goes without).
    std::optional<FolderLock> lock;
    LandlordRecord settings;
    Session session;  // as the start leaves it, the Level 1 password given when protected
};

// The folder opened, or nothing after the refusal was written to standard error; then
// `exitCode` is 3 for data too old to upgrade (nothing was changed), else 1. A subcommand that
// only reads passes FolderUse::Read, and runs on a folder that cannot be written too.
std::optional<BatchFolder> openBatchFolder(int& exitCode, FolderUse use = FolderUse::Change);

}  // namespace rw
