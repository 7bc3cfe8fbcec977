#pragma once
// Windows that fit the screen: a long part that scrolls where the screen is too small for it
// (a large scaling), and parts that keep their room while hidden so nothing else moves.

#include <QFrame>
#include <QScrollArea>
#include <QSizePolicy>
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

// A part shown and hidden by a tick or a choice keeps its room while hidden, so the controls
// around it do not move.
inline void keepRoomWhenHidden(QWidget* part)
{
    QSizePolicy policy = part->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    part->setSizePolicy(policy);
}

}  // namespace rw
