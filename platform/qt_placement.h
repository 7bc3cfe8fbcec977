#pragma once
// Placing top-level windows.

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace rw {

// Moves a top-level window to the middle of the screen it is on (the primary screen
// before it is shown).
inline void centreOnScreen(QWidget& window)
{
    QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = window.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}

}  // namespace rw
