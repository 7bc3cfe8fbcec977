#include "properties/rental_details.h"

#include "properties/comments.h"
#include "properties/register.h"
#include "properties/typed_amounts.h"
#include "store/data_files.h"
#include "store/numbers.h"
#include "store/record_file.h"
#include "store/register_index.h"
#include "store/text.h"

#include <algorithm>

namespace rw {

namespace {

TypedFile<PropertyRecord> propertyFile(const Session& session)
{
    return TypedFile<PropertyRecord>(session.folder, files::kProperty);
}

std::optional<PropertyRecord> currentRecord(const Session& session)
{
    if (session.PropertyCount <= 0)
        return std::nullopt;
    return propertyFile(session).read(session.CurrentPropertyNo);
}

// A money text as a mask shows it: the leading number of the trimmed text.
std::string masked(std::string_view text, std::string_view mask)
{
    return trim(formatMask(leadingNumber(trim(text)), mask));
}

std::string flag(bool on) { return on ? "-1" : "0"; }

constexpr std::size_t kCommencingRentWidth = 10;
constexpr std::size_t kLateFeeAmountWidth = 6;

// The typed commencing rent as the change check compares it: an amount through the mask; a
// text that is no amount as it stands, so it never passes for the stored rent.
std::string typedRentMasked(std::string_view typed)
{
    const auto plain = typedAmount(typed);
    return plain ? masked(*plain, "####.00") : trim(typed);
}

}  // namespace

std::vector<std::string> lateFeeDayTexts()
{
    std::vector<std::string> days;
    for (int d = 1; d <= 31; ++d) {
        const char* suffix = "th";
        if (d < 11 || d > 13) {
            switch (d % 10) {
            case 1: suffix = "st"; break;
            case 2: suffix = "nd"; break;
            case 3: suffix = "rd"; break;
            default: break;
            }
        }
        days.push_back(std::to_string(d) + suffix + ".");
    }
    return days;
}

bool lateFeeShownOn(const PropertyRecord& p)
{
    return p.LateFeeOn != 0 && leadingNumber(trim(p.LateFeeAmount)) > 0;
}

std::optional<RentalDetailsFields> fillSecondTab(const Session& session, Prompter& prompter)
{
    const auto rec = currentRecord(session);
    if (!rec)
        return std::nullopt;
    RentalDetailsFields f;
    f.propertyCode = trim(rec->PropertyCode);
    f.propertyName = trim(rec->PropertyName);
    f.tenantName = tenantNameFor(session, rec->TenantCode);
    f.billMessage = rec->BillMessage;
    f.description = trim(rec->PropertyDescription);
    f.leaseStart = trim(rec->LeaseStart);
    f.leaseEnd = trim(rec->LeaseEnd);
    f.rentReview = trim(rec->RentReview);
    f.paymentDue = trim(rec->PaymentDue);
    f.commencingRent = masked(rec->CommencingRent, "#####.00");

    f.lateFeeOn = lateFeeShownOn(*rec);
    if (trim(rec->LateFeeEvery).empty()) {
        f.form = LateFeeForm::ByDay;
        f.dayAmount = masked(rec->LateFeeAmount, "##.00");
        // A day the list does not hold leaves the list at its default.
        const auto days = lateFeeDayTexts();
        const std::string day = trim(rec->LateFeeDay);
        f.dayOfMonth =
            std::find(days.begin(), days.end(), day) != days.end() ? day : kDefaultLateFeeDay;
    } else {
        f.form = LateFeeForm::ByPeriod;
        f.periodAmount = masked(rec->LateFeeAmount, "##.00");
        f.periodDays = trim(rec->LateFeeEvery);
    }

    f.comments = readComments(session.folder, files::kRentalComments, f.propertyName, prompter);
    return f;
}

LateFeeView lateFeeView(const RentalDetailsFields& fields)
{
    LateFeeView v;
    v.controlsVisible = fields.lateFeeOn;
    v.periodBoxesEnabled = fields.lateFeeOn && fields.form == LateFeeForm::ByPeriod;
    v.dayBoxesEnabled = fields.lateFeeOn && fields.form == LateFeeForm::ByDay;
    return v;
}

void lateFeeBoxClicked(RentalDetailsFields& fields)
{
    const bool keepPeriod = fields.lateFeeOn && fields.form == LateFeeForm::ByPeriod;
    const bool keepDay = fields.lateFeeOn && fields.form == LateFeeForm::ByDay;
    if (!keepPeriod) {
        fields.periodAmount.clear();
        fields.periodDays.clear();
    }
    if (!keepDay) {
        fields.dayAmount.clear();
        fields.dayOfMonth.clear();
    }
}

namespace {

// Applies the showing rule and keeps the text form of the switch in step with it; true when
// the record changed.
bool applyLateFeeRecordRule(PropertyRecord& rec)
{
    bool changed = false;
    if (!lateFeeShownOn(rec) && rec.LateFeeOn != 0) {
        rec.LateFeeOn = 0;
        changed = true;
    }
    const char* yesNo = rec.LateFeeOn != 0 ? "yes" : "no";
    if (trim(rec.LateFeeYesNo) != yesNo) {
        rec.LateFeeYesNo = yesNo;
        changed = true;
    }
    return changed;
}

}  // namespace

void storeLateFeeShowingRule(const Session& session)
{
    auto rec = currentRecord(session);
    if (rec && applyLateFeeRecordRule(*rec))
        writeProperty(session, session.CurrentPropertyNo, *rec);
}

bool saveSecondTab(const Session& session, RentalDetailsFields& fields, Prompter& prompter)
{
    auto rec = currentRecord(session);
    if (!rec)
        return false;
    // The comment and the amounts are checked before anything is written: a refused one
    // saves nothing.
    if (const char* refusal = commentRefusal(fields.comments)) {
        prompter.tell(refusal, Icon::Warning);
        return false;
    }
    const auto rent =
        amountText(kCommencingRentBox, fields.commencingRent, kCommencingRentWidth, prompter);
    if (!rent)
        return false;
    std::optional<std::string> lateFee;  // only the fee of the form being saved is read
    if (fields.lateFeeOn && fields.form != LateFeeForm::None) {
        const std::string& typed =
            fields.form == LateFeeForm::ByPeriod ? fields.periodAmount : fields.dayAmount;
        lateFee = amountText(kLateFeeBox, typed, kLateFeeAmountWidth, prompter);
        if (!lateFee)
            return false;
    }
    rec->LeaseStart = leftCut(fields.leaseStart, 10);
    rec->LeaseEnd = leftCut(fields.leaseEnd, 10);
    rec->RentReview = leftCut(fields.rentReview, 10);
    rec->PaymentDue = leftCut(fields.paymentDue, 20);
    if (fields.description)
        rec->PropertyDescription = leftCut(*fields.description, 80);
    // BillMessage is not taken from the read-only box: it can only be older than the record
    // (billing clears a once-only message), and writing it back would bring it back.
    if (fields.lateFeeOn && fields.form == LateFeeForm::ByPeriod) {
        rec->LateFeeOn = -1;
        rec->LateFeeAmount = *lateFee;
        rec->LateFeeEvery = leftCut(fields.periodDays, 3);
        rec->LateFeeDay.clear();
        fields.dayAmount.clear();
        fields.dayOfMonth.clear();
    } else if (fields.lateFeeOn && fields.form == LateFeeForm::ByDay) {
        rec->LateFeeOn = -1;
        rec->LateFeeAmount = *lateFee;
        rec->LateFeeDay = leftCut(fields.dayOfMonth, 5);
        rec->LateFeeEvery.clear();
        fields.periodAmount.clear();
        fields.periodDays.clear();
    } else {
        rec->LateFeeOn = 0;  // box cleared or no form chosen: the late-fee fields keep their values
    }
    // Receipts and billing read both forms of the switch; they say what the tick says.
    rec->LateFeeYesNo = rec->LateFeeOn != 0 ? "yes" : "no";
    rec->CommencingRent = *rent;
    writeProperty(session, session.CurrentPropertyNo, *rec);
    fields.comments = saveComments(session.folder, files::kRentalComments, trim(rec->PropertyName),
                                   fields.comments);
    return true;
}

ChangeCheckResult checkIfSecondTabChanged(const Session& session, RentalDetailsFields& fields,
                                          Prompter& prompter, const std::function<bool()>& mayStore)
{
    const auto rec = currentRecord(session);
    if (!rec)
        return {};
    const bool storedOn = lateFeeShownOn(*rec);
    std::vector<FieldPair> pairs{
        {trim(rec->LeaseStart), trim(fields.leaseStart)},
        {trim(rec->LeaseEnd), trim(fields.leaseEnd)},
        {trim(rec->RentReview), trim(fields.rentReview)},
        {trim(rec->PaymentDue), trim(fields.paymentDue)},
        {masked(rec->CommencingRent, "####.00"), typedRentMasked(fields.commencingRent)},
        {flag(storedOn), flag(fields.lateFeeOn)},
    };
    if (fields.lateFeeOn) {
        switch (fields.form) {
        case LateFeeForm::ByPeriod:
            pairs.push_back({masked(rec->LateFeeAmount, "####.00"), trim(fields.periodAmount)});
            pairs.push_back({trim(rec->LateFeeEvery), trim(fields.periodDays)});
            break;
        case LateFeeForm::ByDay:
            pairs.push_back({trim(rec->LateFeeAmount), trim(fields.dayAmount)});
            pairs.push_back({trim(rec->LateFeeDay), trim(fields.dayOfMonth)});
            break;
        case LateFeeForm::None: pairs.push_back({flag(storedOn), flag(true)}); break;
        }
    } else {
        pairs.push_back({flag(storedOn), flag(false)});
    }
    return checkChanges(
        pairs, prompter,
        [&] { return (!mayStore || mayStore()) && saveSecondTab(session, fields, prompter); },
        true);
}

}  // namespace rw
