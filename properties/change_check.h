#pragma once
// The "Save Changes ?" check run before the user browses away from a tab: each shown
// value that differs from the stored one is asked about in turn. Yes saves the tab (after
// which the later values compare equal, so no more questions); No marks the save as
// declined and the check goes on to the next value. A Yes whose save is refused ends the
// check as refused: the user stays where the typed values are.

#include "platform/prompter.h"

#include <functional>
#include <string>
#include <vector>

namespace rw {

inline constexpr const char* kSaveChangesQuestion = "Save Changes ?";

struct FieldPair {
    std::string stored;  // the record's value, as the check compares it
    std::string shown;   // the screen's value, likewise
};

struct ChangeCheckResult {
    bool saved = false;     // a Yes saved the tab
    bool declined = false;  // at least one No
    bool refused = false;   // a Yes whose save was refused: nothing was written
};

// Asks once per differing pair, in order. `stopAfterFirstIfDeclined`: when the first
// comparison ends declined, the check ends there (the details and charges tabs).
ChangeCheckResult checkChanges(const std::vector<FieldPair>& pairs, Prompter& prompter,
                               const std::function<bool()>& save,
                               bool stopAfterFirstIfDeclined = false);

}  // namespace rw
