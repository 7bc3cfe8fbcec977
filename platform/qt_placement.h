#pragma once
// Placing top-level windows.

#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace rw {

// Gives a window the size it wants, but no more than the screen it opens on holds (its frame
// included): at a large scaling a fixed size would run off the screen.
inline void resizeWithin(QWidget& window, QSize wanted)
{
    QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QSize frame(16, 48);  // the window manager's borders and title bar
        wanted = wanted.boundedTo(screen->availableGeometry().size() - frame);
    }
    window.resize(wanted);
}

// Moves a top-level window back within the screen it is on, where it ran past an edge.
inline void keepOnScreen(QWidget& window)
{
    QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    QRect frame = window.frameGeometry();
    frame.moveLeft(
        std::clamp(frame.left(), room.left(), std::max(room.left(), room.right() - frame.width())));
    frame.moveTop(
        std::clamp(frame.top(), room.top(), std::max(room.top(), room.bottom() - frame.height())));
    window.move(frame.topLeft());
}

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

// Places a side note at the right of `window`, both within the screen: where the two do not
// fit side by side the window is made narrower (down to its minimum) and moved left, and only
// then does the note cover the window's right edge.
inline void placeBeside(QWidget& note, QWidget& window)
{
    constexpr int gap = 8;
    constexpr int frameWidth = 16;  // the window manager's borders
    note.adjustSize();
    const int noteWidth = note.width() + frameWidth;
    QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        note.move(window.frameGeometry().topRight() + QPoint(gap, 0));
        return;
    }
    const QRect room = screen->availableGeometry();
    QRect frame = window.frameGeometry();
    const int over = frame.width() + gap + noteWidth - room.width();
    if (over > 0) {
        const int least = std::max(window.minimumWidth(), window.minimumSizeHint().width());
        window.resize(std::max(least, window.width() - over), window.height());
        frame = window.frameGeometry();
    }
    const int pastRight = frame.right() + gap + noteWidth - room.right();
    if (pastRight > 0) {
        window.move(std::max(room.left(), frame.left() - pastRight), frame.top());
        frame = window.frameGeometry();
    }
    const int x = std::min(frame.right() + gap, room.right() - noteWidth);
    const int y =
        std::clamp(frame.top(), room.top(), std::max(room.top(), room.bottom() - note.height()));
    note.move(std::max(room.left(), x), y);
}

}  // namespace rw

namespace rw {

// Centres each top-level window over `anchor` (the main window) the first time it shows,
// unless it was placed already: a window without a parent would otherwise open wherever the
// window manager puts it (the top-left corner of the screen without one). Dialogs with a
// parent are centred over it by Qt itself. Installed on the application; ends with `anchor`.
class CentreOverAnchor final : public QObject {
public:
    explicit CentreOverAnchor(QWidget& anchor) : QObject(&anchor), m_anchor(&anchor) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        if (!w->isWindow() || w == m_anchor || w->testAttribute(Qt::WA_Moved) ||
            w->property("rwPlaced").toBool() || !m_anchor->isVisible())
            return false;
        if (qobject_cast<QDialog*>(w) && w->parentWidget())
            return false;
        w->setProperty("rwPlaced", true);
        QRect frame = w->frameGeometry();
        frame.moveCenter(m_anchor->frameGeometry().center());
        if (const QScreen* screen = m_anchor->screen()) {
            const QRect room = screen->availableGeometry();
            frame.moveLeft(std::clamp(frame.left(), room.left(),
                                      std::max(room.left(), room.right() - frame.width())));
            frame.moveTop(std::clamp(frame.top(), room.top(),
                                     std::max(room.top(), room.bottom() - frame.height())));
        }
        w->move(frame.topLeft());
        return false;
    }

private:
    QWidget* m_anchor;
};

}  // namespace rw
