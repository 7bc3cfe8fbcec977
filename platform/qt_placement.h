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
