// Keyboard use of every window the main window opens: Tab goes round every control and is
// never held by one, every button is reached by it, and no two entries of one window or one
// menu share an Alt letter.

#include "app/screen_table.h"
#include "platform/fixed_clock.h"
#include "platform/prompter.h"
#include "properties/property_edit_frm.h"
#include "store/data_files.h"
#include "store/record_file.h"
#include "store/session.h"
#include "store/settings.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <map>
#include <set>

namespace {

// Answers every question with its safe way out (No, Cancel, or OK), and keeps them.
struct WayOutPrompter : rw::Prompter {
    std::vector<std::string> asked;
    rw::Answer present(const rw::Question& q) override
    {
        asked.push_back(q.text);
        switch (q.buttons) {
        case rw::Buttons::Ok: return rw::Answer::Ok;
        case rw::Buttons::OkCancel: return rw::Answer::Cancel;
        case rw::Buttons::YesNo: return rw::Answer::No;
        case rw::Buttons::YesNoCancel: return rw::Answer::Cancel;
        }
        return rw::Answer::Cancel;
    }
};

struct Folder {
    Folder()
    {
        session.folder = dir.path().toStdString();
        rw::createSettings(session.folder);
        rw::applyCaptionWords(session.folder, true);
        rw::TypedFile<rw::PropertyRecord> properties(session.folder, rw::files::kProperty);
        for (int i = 1; i <= 2; ++i) {
            rw::PropertyRecord p = rw::PropertyRecord::blank();
            p.PropertyCode = "P" + std::to_string(i);
            p.PropertyName = "Property " + std::to_string(i);
            p.TenantCode = "T" + std::to_string(i);
            properties.append(p);
            rw::TenantRecord t;
            t.TenantCode = p.TenantCode;
            t.TenantName = "Tenant " + std::to_string(i);
            rw::TypedFile<rw::TenantRecord>(session.folder, rw::files::kTenant).append(t);
        }
        session.PropertyCount = 2;
        session.CurrentPropertyNo = 1;
    }
    QTemporaryDir dir;
    rw::Session session;
    WayOutPrompter prompter;
    rw::FixedClock clock{{2026, 12, 16}};
};

QString nameOf(const QWidget* w)
{
    return QString("%1 \"%2\"").arg(w->metaObject()->className(), w->objectName());
}

// The & letter of a caption, lower case; none when it has none ("&&" is a plain "&").
QChar mnemonic(const QString& text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return text[i + 1].toLower();
    }
    return {};
}

// Tab pressed from the first control until focus comes round again: the controls held (Tab
// moves nothing on) and the shown, enabled buttons and check boxes never reached.
QStringList tabProblems(QWidget& window)
{
    QStringList problems;
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    if (!window.focusWidget()) {
        // The first control in the chain of the window that takes Tab.
        for (QWidget* w = window.nextInFocusChain(); w && w != &window; w = w->nextInFocusChain()) {
            if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled()) {
                w->setFocus(Qt::TabFocusReason);
                break;
            }
        }
    }
    QWidget* first = QApplication::focusWidget();
    if (!first)
        return {"no control takes the keyboard in " + nameOf(&window)};
    int takers = 0;
    for (QWidget* w : window.findChildren<QWidget*>())
        takers += (w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled() ? 1 : 0;
    std::set<QWidget*> reached{first};
    QWidget* at = first;
    int stay = 0;
    for (int i = 0; i < 400; ++i) {
        QTest::keyClick(at, Qt::Key_Tab);
        QWidget* next = QApplication::focusWidget();
        // A date box steps through its day, month and year before it lets Tab go on.
        if (next == at && takers > 1 && ++stay <= 3)
            continue;
        if (!next || (next == at && takers > 1)) {
            problems << "Tab is held by " + (next ? nameOf(next) : QString("nothing"));
            break;
        }
        if (next == at)
            break;  // the window's only control
        stay = 0;
        if (next == first || !window.isAncestorOf(next))
            break;
        reached.insert(next);
        at = next;
    }
    const auto buttons = window.findChildren<QAbstractButton*>();
    for (QAbstractButton* b : buttons) {
        const bool kind = qobject_cast<QPushButton*>(b) || qobject_cast<QCheckBox*>(b);
        if (!kind || !b->isVisible() || !b->isEnabled() || b->window() != &window)
            continue;
        QWidget* proxy = b->focusProxy() ? b->focusProxy() : b;
        if (!reached.count(proxy))
            problems << "Tab never reaches " + nameOf(b) + " " + b->text();
    }
    return problems;
}

// The Alt letters used twice among what a window shows at once (its buttons, labels with a
// buddy, check boxes, group boxes, tabs and its menu bar's menus), and within each menu.
QStringList letterProblems(QWidget& window)
{
    QStringList problems;
    std::map<QChar, QStringList> used;
    const auto note = [&used](const QString& text) {
        if (const QChar c = mnemonic(text); !c.isNull())
            used[c] << text;
    };
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisible() || w->window() != &window)
            continue;
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            note(b->text());
        else if (auto* l = qobject_cast<QLabel*>(w); l && l->buddy())
            note(l->text());
        else if (auto* g = qobject_cast<QGroupBox*>(w); g && g->isCheckable())
            note(g->title());
        else if (auto* t = qobject_cast<QTabBar*>(w))
            for (int i = 0; i < t->count(); ++i)
                if (t->isTabVisible(i))
                    note(t->tabText(i));
    }
    if (auto* bar = window.findChild<QMenuBar*>()) {
        for (QAction* a : bar->actions())
            if (a->isVisible())
                note(a->text());
    }
    for (const auto& [letter, texts] : used)
        if (texts.size() > 1)
            problems << nameOf(&window) + ": Alt+" + letter + " for " + texts.join(", ");
    for (QMenu* menu : window.findChildren<QMenu*>()) {
        std::map<QChar, QStringList> inMenu;
        for (QAction* a : menu->actions())
            if (a->isVisible() && !a->isSeparator())
                if (const QChar c = mnemonic(a->text()); !c.isNull())
                    inMenu[c] << a->text();
        for (const auto& [letter, texts] : inMenu)
            if (texts.size() > 1)
                problems << "menu " + menu->title() + ": Alt+" + letter + " for " +
                                texts.join(", ");
    }
    return problems;
}

QStringList keyboardProblems(QWidget& window)
{
    return letterProblems(window) + tabProblems(window);
}

// Our own windows, not the system's choosers and message boxes.
bool ours(const QWidget* w) { return QString(w->metaObject()->className()).startsWith("rw::"); }

}  // namespace

class TestKeyboard : public QObject {
    Q_OBJECT
private slots:
    void everyWindowOfTheTableWorksFromTheKeyboard();
};

void TestKeyboard::everyWindowOfTheTableWorksFromTheKeyboard()
{
    Folder f;
    rw::PropertyEditFrm window(f.session, f.prompter, f.clock);
    rw::ScreenContext context(f.session, f.prompter, f.clock);
    context.endProgram = [] {};
    QCOMPARE(rw::attachScreens(window, context), QStringList());
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QStringList problems = keyboardProblems(window);

    // Started programs and the wizard's questions are not windows of the table.
    const std::set<QString> skipped{"mnuHelpMenu",      "mnuGetStarted", "mnuSetupWizard",
                                    "CmdChangeMessage", "mnuTenant",     "mnuLedger",
                                    "mnuReminder"};
    QStringList walked;
    for (const rw::ScreenRow& row : rw::screenTable()) {
        const QString action = QString::fromLatin1(row.action);
        if (skipped.count(action))
            continue;
        std::set<QWidget*> before;
        for (QWidget* w : QApplication::topLevelWidgets())
            before.insert(w);
        // A modal window is looked at while it is up, then closed; each in turn.
        bool pending = true;
        std::function<void()> lookAtModal = [&] {
            if (!pending)
                return;
            if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible()) {
                if (ours(modal)) {
                    problems << keyboardProblems(*modal);
                    walked << action + ": " + modal->metaObject()->className();
                }
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->reject();
                else
                    modal->close();
                if (modal->isVisible())  // a window that asks before it lets go
                    modal->hide();
            }
            QTimer::singleShot(20, lookAtModal);
        };
        QTimer::singleShot(20, lookAtModal);
        if (auto* a = window.findChild<QAction*>(action))
            a->trigger();
        pending = false;
        // Windows that stayed open without holding the program.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (before.count(w) || !w->isVisible() || !ours(w))
                continue;
            problems << keyboardProblems(*w);
            walked << action + ": " + w->metaObject()->className();
            w->close();
        }
        QApplication::processEvents();
    }
    qInfo("%s", qPrintable(walked.join("\n")));
    // The walk reached the screens themselves, not only the questions before them.
    for (const char* screen :
         {"rw::TenantFrm", "rw::ReceiptsFrm", "rw::ExpensesFrm", "rw::HistoryFrm",
          "rw::TransactionsFrm", "rw::ExportScreen", "rw::ReminderViewFrm"})
        QVERIFY2(walked.join('\n').contains(screen), screen);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n")));
}

QTEST_MAIN(TestKeyboard)
#include "test_keyboard.moc"
