#pragma once
// What the screens check in typed text before it is stored: characters the data files cannot
// hold, and the separators the user's locale types amounts with.

#include "platform/prompter.h"
#include "store/codec.h"
#include "store/numbers.h"

#include <QLocale>
#include <QString>

#include <initializer_list>
#include <string>
#include <vector>

namespace rw {

// Amounts typed in boxes follow the locale's separators as well as the program's own form.
inline void useLocaleAmountSeparators(const QLocale& locale = QLocale())
{
    const auto ascii = [](const QString& s, char fallback) {
        return s.size() == 1 && s[0].unicode() < 0x80 ? static_cast<char>(s[0].unicode())
                                                      : fallback;
    };
    setTypingSeparators({ascii(locale.decimalPoint(), '.'), ascii(locale.groupSeparator(), ' ')});
}

// Before saving: when any of the texts holds characters that would be stored as '?', asks
// (naming them, No as the default) whether to go on. False when the user said No.
inline bool storableOrAccepted(Prompter& prompter, const std::vector<std::string>& texts)
{
    // One pass over them all names each character once, in the order typed.
    std::string all;
    for (const std::string& text : texts)
        all.append(text).push_back('\n');
    const std::vector<std::string> found = unstorableCharacters(all);
    return found.empty() || prompter.ask(unstorableQuestion(found), Buttons::YesNo, Icon::Warning,
                                         kProgramTitle, Answer::No) == Answer::Yes;
}
inline bool storableOrAccepted(Prompter& prompter, std::initializer_list<QString> texts)
{
    std::vector<std::string> plain;
    for (const QString& text : texts)
        plain.push_back(text.toStdString());
    return storableOrAccepted(prompter, plain);
}

}  // namespace rw
