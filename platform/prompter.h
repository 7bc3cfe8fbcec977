#pragma once
// Message boxes as the operations see them: a text, a set of buttons, an icon and a
// title go in, the button pressed comes out. The Qt form shows a QMessageBox; tests
// use ScriptedPrompter.

#include <string>

namespace rw {

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Icon { None, Information, Warning, Critical, Question };
enum class Answer { Ok, Cancel, Yes, No };

inline constexpr const char* kProgramTitle = "Rentwick";

class Prompter {
public:
    virtual ~Prompter() = default;
    virtual Answer ask(const std::string& text, Buttons buttons, Icon icon,
                       const std::string& title) = 0;

    // A plain OK message under the program's title.
    void tell(const std::string& text, Icon icon = Icon::None,
              const std::string& title = kProgramTitle)
    {
        ask(text, Buttons::Ok, icon, title);
    }
};

}  // namespace rw
