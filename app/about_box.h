#pragma once
// Help > About: product name, version and the two description lines.

#include "screens/screen_context.h"

#include <QDialog>

namespace rw {

class AboutBox : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(QWidget* parent = nullptr);
};

// Help > About: the box, modeless.
void startAbout(ScreenContext& context);

}  // namespace rw
