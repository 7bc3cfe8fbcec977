#pragma once
// A text box shown in a letterhead font. It keeps the font as the settings store it
// (name, size, italic); bold, underline and colour chosen in the font chooser show on
// screen only.

#include "settings/configuration.h"

#include <QLineEdit>

namespace rw {

class FontLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit FontLineEdit(QWidget* parent = nullptr);

    // Shows the stored font; `bold` is how the box presents it.
    void setChoice(const FontChoice& choice, bool bold = false);
    const FontChoice& choice() const { return m_choice; }
    // A font picked in the font chooser: shown whole, stored by name, size and italic.
    void takeFont(const QFont& font);

signals:
    void focusEntered();

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    FontChoice m_choice;
};

}  // namespace rw
