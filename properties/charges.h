#pragma once
// The "Charges" tab's rules: the six charge lines of a property (1-3 permanent, 4-6 one-time),
// their totals, saving them and telling a change.
// Errors: StoreError from the store is passed up; the tab shows its text.

#include "platform/prompter.h"
#include "properties/change_check.h"
#include "store/numbers.h"
#include "store/session.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace rw {

inline constexpr const char* kNoDataToProcess = "No Data to process";
inline constexpr std::size_t kChargeLines = 6;

// What the tab shows; index 0 is charge line 1 (record slot 1).
struct ChargesFields {
    std::string propertyCode;
    std::string propertyName;
    std::string tenantName;
    std::array<std::string, kChargeLines> descriptions;  // 4-6: the one-time combos' text
    std::array<std::string, kChargeLines> amounts;
    std::array<std::string, kChargeLines> percents;
};

struct ChargesTotals {
    std::array<std::string, kChargeLines> lineTotals;  // "" when a line shows zero
    std::string amountTotal;                           // txtGROSS_TOTAL
    std::string taxTotal;                              // txtTAX_TOTAL
    std::string netTotal;                              // txtNET_TOTAL
};

// FillThirdTab for record session.CurrentPropertyNo: amounts and percentages in their
// shortest number form. A CurrentPropertyNo of 0 tells "No Data to process"; that and a
// missing record give an empty optional.
std::optional<ChargesFields> fillThirdTab(const Session& session, Prompter& prompter);

// One charge line as the bill figures it: the net amount rounded to cents, the tax worked
// out on the net as shown and rounded to cents, and the total of the two as shown. The bill
// and the Charges tab both take their figures from here, so the tab shows what the bill
// will charge.
struct ChargeLineCents {
    Cents net;
    Cents tax;
    Cents total;
};
ChargeLineCents chargeLineCents(float net, float taxPercent);

// The line totals, the sum of the amounts, the sum of the lines' tax and the sum of the
// line totals, all through "####.00": the bill's figures for the boxes as typed (read as
// shownAmount reads them). A line whose total is zero shows blank and adds no tax.
ChargesTotals chargesTotals(const ChargesFields& fields);

// SaveChargesRecord: descriptions (cut to 40), amounts and percentages (typed amounts, see
// typed_amounts.h) into record CurrentPropertyNo, then the description list is saved and
// the fields are filled again from the record. A CurrentPropertyNo of 0 tells "No Data to
// process"; a box that holds no amount is refused by its line's description ("Rent",
// "Rent Tax %"; "Charge 3" for a line without one). False when nothing was saved.
bool saveChargesRecord(Session& session, ChargesFields& fields, Prompter& prompter);

// CheckIfThirdTabChanged: asks "Save Changes ?" for each difference, Yes saving by
// saveChargesRecord; a No to the first one ends the check. `mayStore`, when given, is asked
// before that save: false refuses it with nothing written.
ChangeCheckResult checkIfThirdTabChanged(Session& session, ChargesFields& fields,
                                         Prompter& prompter,
                                         const std::function<bool()>& mayStore = {});

}  // namespace rw
