#include "screens/keys.h"

#include "platform/prompter.h"

#include <QAbstractSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextEdit>

#include <utility>

namespace rw {

namespace {

// The boxes the user types work into; a date box's own line belongs to the date box.
constexpr const char* kChoice = "rwChoiceBox";

bool choice(const QWidget& box)
{
    for (const QWidget* w = &box; w; w = w->parentWidget())
        if (w->property(kChoice).toBool())
            return true;
    return false;
}

template <class Box>
bool typedInto(const Box& box)
{
    return !box.isReadOnly() && box.isEnabled() && box.document()->isModified() && !choice(box);
}

}  // namespace

bool typedWorkPending(const QWidget& window)
{
    // setText, clear and setPlainText mark a box unmodified; only typing marks it modified.
    for (const QLineEdit* box : window.findChildren<QLineEdit*>())
        if (box->isModified() && !box->isReadOnly() && box->isEnabled() &&
            !qobject_cast<QAbstractSpinBox*>(box->parentWidget()) && !choice(*box))
            return true;
    for (const QPlainTextEdit* box : window.findChildren<QPlainTextEdit*>())
        if (typedInto(*box))
            return true;
    for (const QTextEdit* box : window.findChildren<QTextEdit*>())
        if (typedInto(*box))
            return true;
    return false;
}

void markAsChoice(QWidget& box) { box.setProperty(kChoice, true); }

void typedWorkKept(QWidget& window)
{
    for (QLineEdit* box : window.findChildren<QLineEdit*>())
        box->setModified(false);
    for (QPlainTextEdit* box : window.findChildren<QPlainTextEdit*>())
        box->document()->setModified(false);
    for (QTextEdit* box : window.findChildren<QTextEdit*>())
        box->document()->setModified(false);
}

bool mayLeaveTypedWork(const QWidget& window, Prompter& prompter)
{
    return !typedWorkPending(window) || userLeavesTypedWork(prompter);
}

bool userLeavesTypedWork(Prompter& prompter)
{
    return prompter.ask(kLeaveTypedQuestion, Buttons::YesNo, Icon::Question, kProgramTitle,
                        Answer::No) == Answer::Yes;
}

void onEscape(QWidget& window, std::function<void()> onEscape)
{
    // Escape not taken by a control (an open list, say) reaches the window last, where a
    // dialog would reject at once; the filter comes first.
    class EscapeFilter : public QObject {
    public:
        EscapeFilter(QObject* parent, std::function<void()> work)
            : QObject(parent), m_work(std::move(work))
        {
        }
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() != QEvent::KeyPress)
                return false;
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier)
                return false;
            m_work();
            return true;
        }

    private:
        std::function<void()> m_work;
    };
    window.installEventFilter(new EscapeFilter(&window, std::move(onEscape)));
}

void typeTabOnCtrlTab(QPlainTextEdit& box)
{
    // Ahead of the box's own keys: with Tab moving focus, it passes Ctrl+Tab up to the tabs.
    class CtrlTabFilter : public QObject {
    public:
        explicit CtrlTabFilter(QPlainTextEdit* box) : QObject(box), m_box(box) {}
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
                return false;
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() != Qt::Key_Tab || key->modifiers() != Qt::ControlModifier)
                return false;
            if (event->type() == QEvent::ShortcutOverride) {
                event->accept();  // no shortcut of the window takes it from the box
                return true;
            }
            if (!m_box->isReadOnly())
                m_box->insertPlainText("\t");
            return true;
        }

    private:
        QPlainTextEdit* m_box;
    };
    box.installEventFilter(new CtrlTabFilter(&box));
}

void leaveOnEscape(QWidget& window, Prompter& prompter, std::function<void()> leave)
{
    onEscape(window, [&window, &prompter, leave = std::move(leave)] {
        if (mayLeaveTypedWork(window, prompter))
            leave();
    });
}

}  // namespace rw
