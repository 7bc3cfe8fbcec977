/*
 * Walks the pairs in order, asking the prompter only about pairs whose stored and shown text
 * differ; the first Yes runs the save, and its outcome ends the check.
 */
#include "properties/change_check.h"

namespace rw {

ChangeCheckResult checkChanges(const std::vector<FieldPair>& pairs, Prompter& prompter,
                               const std::function<bool()>& save, bool stopAfterFirstIfDeclined)
{
    ChangeCheckResult result;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        if (pairs[i].stored != pairs[i].shown) {
            const Answer a =
                prompter.ask(kSaveChangesQuestion, Buttons::YesNo, Icon::Question, kProgramTitle);
            if (a == Answer::Yes) {
                result.declined = false;
                // An empty save function counts as saved; a save that returns false marks the
                // result refused.
                result.saved = !save || save();
                result.refused = !result.saved;
                return result;
            }
            result.declined = true;
        }
        if (i == 0 && stopAfterFirstIfDeclined && result.declined)
            return result;
    }
    return result;
}

}  // namespace rw
