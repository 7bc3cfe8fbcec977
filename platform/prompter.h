#pragma once
// Message boxes as the operations see them: a text, a set of buttons, an icon, a title
// and (where it matters) the button that Enter presses go in; the button pressed comes
// out. The Qt form shows a QMessageBox; tests use ScriptedPrompter.

#include <optional>
#include <string>

namespace rw {

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Icon { None, Information, Warning, Critical, Question };
enum class Answer { Ok, Cancel, Yes, No };

inline constexpr const char* kProgramTitle = "Rentwick";

struct Question {
    std::string text;
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    std::string title;
    // The button that is the default; none given: the first one.
    std::optional<Answer> defaultAnswer;
};

class Prompter {
public:
    virtual ~Prompter() = default;

    Answer ask(const std::string& text, Buttons buttons, Icon icon, const std::string& title,
               std::optional<Answer> defaultAnswer = std::nullopt)
    {
        return present(Question{text, buttons, icon, title, defaultAnswer});
    }

    // A plain OK message under the program's title.
    void tell(const std::string& text, Icon icon = Icon::None,
              const std::string& title = kProgramTitle)
    {
        ask(text, Buttons::Ok, icon, title);
    }

protected:
    virtual Answer present(const Question& question) = 0;
};

}  // namespace rw
