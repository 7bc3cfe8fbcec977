#pragma once

// What every screen test does to a window: find a control by its objectName, click, type,
// read what it shows, and act on a modal window as it opens.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStringList>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace driver {

// The control named `name` of type W; a test that reaches for a missing control stops at once.
template <class W>
W* child(QObject& parent, const QString& name)
{
    auto* w = parent.findChild<W*>(name);
    if (!w)
        qFatal("no control %s", qPrintable(name));
    return w;
}

// Clicks a button as the user would; on a disabled one the click is lost, as it would be. A
// check box or option button spread over a row reacts only on its mark and caption, so it is
// clicked near its left edge.
inline void click(QObject& parent, const QString& name)
{
    auto* button = child<QAbstractButton>(parent, name);
    const bool mark = qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button);
    const QPoint at = mark ? QPoint(6, button->height() / 2) : button->rect().center();
    QTest::mouseClick(button, Qt::LeftButton, {}, at);
}

// The same, where the step needs the click to land: a disabled button fails the test.
inline void clickEnabled(QObject& parent, const QString& name)
{
    QVERIFY2(child<QAbstractButton>(parent, name)->isEnabled(), qPrintable(name));
    click(parent, name);
}

// Replaces the text of a box (or of an editable combo box) by typing, as the user would.
inline void type(QObject& parent, const QString& name, const QString& text)
{
    QLineEdit* box = nullptr;
    if (auto* combo = parent.findChild<QComboBox*>(name))
        box = combo->lineEdit();
    else
        box = child<QLineEdit>(parent, name);
    if (!box)
        qFatal("%s takes no typing", qPrintable(name));
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

// Sets a box's text from the program side: no keys, so no "typed" reaction of the screen.
inline void setText(QObject& parent, const QString& name, const QString& text)
{
    child<QLineEdit>(parent, name)->setText(text);
}

// What a combo box, a box or a label shows.
inline QString text(QObject& parent, const QString& name)
{
    if (auto* combo = parent.findChild<QComboBox*>(name))
        return combo->currentText();
    if (auto* box = parent.findChild<QLineEdit*>(name))
        return box->text();
    return child<QLabel>(parent, name)->text();
}

inline QStringList items(QObject& parent, const QString& name)
{
    auto* combo = child<QComboBox>(parent, name);
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

inline QStringList tabCaptions(QTabWidget& tabs)
{
    QStringList captions;
    for (int i = 0; i < tabs.count(); ++i)
        captions << tabs.tabText(i);
    return captions;
}

inline void trigger(QObject& parent, const QString& action)
{
    child<QAction>(parent, action)->trigger();
}

// Shows a window and waits until it has the keyboard, as keys and focus need.
inline void showActive(QWidget& window)
{
    window.show();
    if (!QTest::qWaitForWindowActive(&window))
        qFatal("the window did not become active");
}

inline void focus(QObject& parent, const QString& name)
{
    auto* w = child<QWidget>(parent, name);
    w->setFocus();
    if (!w->hasFocus())
        qFatal("%s took no focus", qPrintable(name));
}

// Runs `work` on the modal window of type D as soon as it shows.
template <class D>
void whenShown(std::function<void(D&)> work)
{
    QTimer::singleShot(0, [work] {
        auto* window = qobject_cast<D*>(QApplication::activeModalWidget());
        if (!window)
            qFatal("the expected window did not show");
        work(*window);
    });
}

inline std::filesystem::path pathOf(const QTemporaryDir& dir) { return dir.path().toStdString(); }

// A file's bytes; empty when it cannot be read.
inline std::string fileBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace driver
