#pragma once
// The "Rental Details" tab's rules: what it shows of a property (lease dates, payment due,
// commencing rent, bill message, late fee, comments), how it saves and how it tells a change.
// Errors: StoreError from the store is passed up; the tab shows its text.

#include "platform/prompter.h"
#include "properties/change_check.h"
#include "store/records.h"
#include "store/session.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace rw {

inline constexpr const char* kDefaultLateFeeDay = "10th.";
// The money boxes as a refusal names them.
inline constexpr const char* kCommencingRentBox = "Commencing Rent";
inline constexpr const char* kLateFeeBox = "Late Fee";

// The late fee's two forms: by period ("Every" N "Days Late") or by a day of the month.
enum class LateFeeForm { None, ByPeriod, ByDay };

struct RentalDetailsFields {
    // Shown only.
    std::string propertyCode;
    std::string propertyName;
    std::string tenantName;
    std::string billMessage;  // read-only here; the message screen edits it
    // PropertyDescription: written by a save only when set (the tab that shows it supplies it).
    std::optional<std::string> description;

    std::string leaseStart;
    std::string leaseEnd;
    std::string rentReview;
    std::string paymentDue;
    std::string commencingRent;

    bool lateFeeOn = false;  // the check box
    LateFeeForm form = LateFeeForm::None;
    std::string periodAmount;  // form 1
    std::string periodDays;
    std::string dayAmount;  // form 2
    std::string dayOfMonth;

    std::string comments;
};

// Which late-fee controls the tab shows and enables.
struct LateFeeView {
    bool controlsVisible = false;
    bool periodBoxesEnabled = false;
    bool dayBoxesEnabled = false;
};

// "1st." ... "31st.", the days LateFeeDay may hold.
std::vector<std::string> lateFeeDayTexts();

// LateFeeOn as the tab shows it: cleared when the trimmed LateFeeAmount reads 0 or less.
bool lateFeeShownOn(const PropertyRecord& p);

// FillSecondTab for record session.CurrentPropertyNo; empty optional when there are no
// properties or no such record. The comments come from "RentalComments.dat" (a damaged file
// is reported through the prompter).
std::optional<RentalDetailsFields> fillSecondTab(const Session& session, Prompter& prompter);

// The late-fee controls for these fields: shown when the box is ticked, with only the
// selected form's boxes enabled.
LateFeeView lateFeeView(const RentalDetailsFields& fields);

// The check box handler's screen side: ticked blanks the other form's boxes, cleared blanks
// all late-fee boxes.
void lateFeeBoxClicked(RentalDetailsFields& fields);

// Switching to the tab, and the check box cleared: a LateFeeOn whose amount reads 0 or less
// is cleared in record CurrentPropertyNo, and LateFeeYesNo is made to say what LateFeeOn
// says; the record is written only when that changes it.
void storeLateFeeShowingRule(const Session& session);

// SaveSecondTab: reads record CurrentPropertyNo, applies the fields, writes it back and saves
// the comments under the property's name. Blanks the late-fee boxes of the form not saved
// and strips the comments' end, as the tab then shows them. The commencing rent and the
// late fee being saved are typed amounts stored as text (typed_amounts.h; 10 and 6
// characters); one that is refused saves nothing, record and comments alike. False when
// nothing was saved.
bool saveSecondTab(const Session& session, RentalDetailsFields& fields, Prompter& prompter);

// CheckIfSecondTabChanged: asks "Save Changes ?" for each difference, Yes saving by
// saveSecondTab; a No to the first one ends the check. `mayStore`, when given, is asked
// before that save: false refuses it with nothing written.
ChangeCheckResult checkIfSecondTabChanged(const Session& session, RentalDetailsFields& fields,
                                          Prompter& prompter,
                                          const std::function<bool()>& mayStore = {});

}  // namespace rw
