#pragma once
// Windows that fit the screen: a long part that scrolls where the screen is too small for it
// (a large scaling), and parts that keep their room while hidden so nothing else moves.

#include "platform/qt_placement.h"

#include <QEvent>
#include <QFrame>
#include <QLayout>
#include <QScrollArea>
#include <QSizePolicy>
#include <QTimer>
#include <QWidget>

namespace rw {

// A frameless scroll area that asks for its content's whole size: the window opens at its
// natural size where the screen has room, and scrolls only where it has not.
class FittingScrollArea final : public QScrollArea {
public:
    explicit FittingScrollArea(QWidget* content, QWidget* parent = nullptr) : QScrollArea(parent)
    {
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setWidget(content);
        content->installEventFilter(this);
    }

    // The content's new size reaches the window's layout, which would keep the old one.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == widget() && event->type() == QEvent::LayoutRequest)
            updateGeometry();
        return QScrollArea::eventFilter(watched, event);
    }

    QSize sizeHint() const override
    {
        const QWidget* content = widget();
        if (!content)
            return QScrollArea::sizeHint();
        const QMargins m = contentsMargins();
        return content->sizeHint().expandedTo(content->minimumSizeHint()) +
               QSize(m.left() + m.right(), m.top() + m.bottom());
    }
};

// Puts `content` into a FittingScrollArea named `name`.
inline FittingScrollArea* scrollingPart(QWidget* content, QWidget* parent, const char* name)
{
    auto* area = new FittingScrollArea(content, parent);
    area->setObjectName(name);
    return area;
}

// Sizes a window to what its contents ask for (at least `least`), within the screen, and again
// once it is first shown: some parts (a letterhead in its own fonts) ask for their whole size
// only when the window is on the screen, and a scrolling part would otherwise keep too little
// room. The window keeps its centre.
class FitOnFirstShow final : public QObject {
public:
    FitOnFirstShow(QWidget& window, QSize least) : QObject(&window), m_least(least)
    {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto* window = static_cast<QWidget*>(watched);
        window->removeEventFilter(this);
        fit(*window);
        QTimer::singleShot(0, this, [this, window] {
            fit(*window);
            deleteLater();
        });
        return false;
    }

private:
    void fit(QWidget& window) const
    {
        if (QLayout* layout = window.layout())
            layout->invalidate();
        const QSize wanted = window.sizeHint().expandedTo(m_least).expandedTo(window.size());
        if (wanted == window.size())
            return;
        const QPoint centre = window.frameGeometry().center();
        resizeWithin(window, wanted);
        if (window.testAttribute(Qt::WA_Moved)) {
            QRect placed = window.frameGeometry();
            placed.moveCenter(centre);
            window.move(placed.topLeft());
            keepOnScreen(window);
        }
    }

    QSize m_least;
};

inline void fitToContents(QWidget& window, QSize least = {})
{
    resizeWithin(window, window.sizeHint().expandedTo(least));
    new FitOnFirstShow(window, least);
}

// A part shown and hidden by a tick or a choice keeps its room while hidden, so the controls
// around it do not move.
inline void keepRoomWhenHidden(QWidget* part)
{
    QSizePolicy policy = part->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    part->setSizePolicy(policy);
}

}  // namespace rw
