// Keyboard use of every window the main window opens: Tab goes round every control and is
// never held by one, every button is reached by it, and no two entries of one window or one
// menu share an Alt letter.

#include "app/screen_table.h"
#include "billing/billing_screen.h"
#include "billing/global_message_dialog.h"
#include "billing/messages.h"
#include "expenses/expenses_frm.h"
#include "platform/fixed_clock.h"
#include "platform/prompter.h"
#include "properties/charges_tab.h"
#include "properties/property_edit_frm.h"
#include "screens/keys.h"
#include "store/data_files.h"
#include "store/record_file.h"
#include "store/session.h"
#include "store/settings.h"
#include "tenants/tenant_frm.h"
#include "tests/screens/screen_driver.h"
#include "tests/screens/window_walk.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <map>
#include <set>

namespace {

using driver::child;
using driver::click;
using driver::text;
using driver::type;

using walk::Folder;
using walk::nameOf;
using walk::WayOutPrompter;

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
            if (a->isVisible()) {
                note(a->text());
                if (mnemonic(a->text()).isNull())
                    problems << nameOf(&window) + ": no Alt letter for the menu " + a->text();
            }
    }
    for (const auto& [letter, texts] : used)
        if (texts.size() > 1)
            problems << nameOf(&window) + ": Alt+" + letter + " for " + texts.join(", ");
    // A worded button with neither an Alt letter nor a shortcut, while a letter of its
    // caption is still free in the window.
    for (QAbstractButton* b : window.findChildren<QAbstractButton*>()) {
        if (!b->isVisible() || b->window() != &window || !qobject_cast<QPushButton*>(b))
            continue;
        if (!mnemonic(b->text()).isNull() || !b->shortcut().isEmpty())
            continue;
        for (const QChar c : b->text())
            if (c.isLetter() && !used.count(c.toLower())) {
                problems << nameOf(&window) + ": no Alt letter for " + nameOf(b) + " " + b->text();
                break;
            }
    }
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
        for (QAction* a : menu->actions())
            if (a->isVisible() && !a->isSeparator() && mnemonic(a->text()).isNull() &&
                a->shortcut().isEmpty())
                problems << "menu " + menu->title() + ": no Alt letter for " + a->text();
    }
    return problems;
}

QStringList keyboardProblems(QWidget& window)
{
    QStringList problems = letterProblems(window);
    // The letters of every page of the window's tabs, each page in front in turn.
    for (QTabWidget* tabs : window.findChildren<QTabWidget*>()) {
        if (!tabs->isVisible() || tabs->window() != &window)
            continue;
        const int shown = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            if (i == shown || !tabs->isTabVisible(i) || !tabs->isTabEnabled(i))
                continue;
            tabs->setCurrentIndex(i);
            for (const QString& p : letterProblems(window))
                if (!problems.contains(p))
                    problems << p;
        }
        tabs->setCurrentIndex(shown);
    }
    return problems + tabProblems(window);
}

// Our own windows, not the system's choosers and message boxes.
bool ours(const QWidget* w) { return QString(w->metaObject()->className()).startsWith("rw::"); }

// Opens every window of the screen table from the main window, in turn, and hands each of
// ours to `look` while it is up (a modal one from inside its own loop); a window still shown
// afterwards is closed. Gives the windows walked, and what `look` found.
struct Walk {
    QStringList walked;
    QStringList problems;
};
Walk walkTable(rw::PropertyEditFrm& window, const std::function<QStringList(QWidget&)>& look)
{
    // Started programs and the wizard's questions are not windows of the table.
    const std::set<QString> skipped{"mnuHelpMenu",      "mnuGetStarted", "mnuSetupWizard",
                                    "CmdChangeMessage", "mnuTenant",     "mnuLedger",
                                    "mnuReminder"};
    Walk walk;
    for (const rw::ScreenRow& row : rw::screenTable()) {
        const QString action = QString::fromLatin1(row.action);
        if (skipped.count(action))
            continue;
        std::set<QWidget*> before;
        for (QWidget* w : QApplication::topLevelWidgets())
            before.insert(w);
        const auto closeShown = [](QWidget* w) {
            if (!w->isVisible())
                return;
            if (auto* dialog = qobject_cast<QDialog*>(w))
                dialog->reject();
            else
                w->close();
            if (w->isVisible())  // a window that asks before it lets go
                w->hide();
        };
        // A modal window is looked at while it is up, then closed; each in turn. The timer
        // ends with the row, and sits out while `look` runs its own events.
        std::set<QWidget*> seen;
        bool looking = false;
        QTimer ticker;
        ticker.setInterval(20);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            QPointer<QWidget> modal = QApplication::activeModalWidget();
            if (looking || !modal || !modal->isVisible())
                return;
            if (ours(modal) && seen.insert(modal).second) {
                walk.walked << action + ": " + modal->metaObject()->className();
                looking = true;
                walk.problems << look(*modal);
                looking = false;
            }
            if (modal)
                closeShown(modal);
        });
        ticker.start();
        if (auto* a = window.findChild<QAction*>(action))
            a->trigger();
        ticker.stop();
        // Windows that stayed open without holding the program.
        std::vector<QPointer<QWidget>> opened;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!before.count(w))
                opened.emplace_back(w);
        for (const QPointer<QWidget>& shown : opened) {
            if (!shown || !shown->isVisible() || !ours(shown))
                continue;
            QWidget* w = shown;
            walk.walked << action + ": " + w->metaObject()->className();
            walk.problems << look(*w);
            if (shown)
                closeShown(shown);
        }
        QApplication::processEvents();
    }
    return walk;
}

void reportProblems(const QStringList& problems)
{
    // One line each: the test log cuts a long message short.
    for (const QString& problem : problems)
        qInfo("%s", qPrintable(problem));
}

// Escape in a window where nothing was typed closes it, without a question.
QStringList escapeProblems(QWidget& window, WayOutPrompter& prompter)
{
    const std::size_t asked = prompter.asked.size();
    QWidget* at = QApplication::focusWidget();
    QTest::keyClick(at && window.isAncestorOf(at) ? at : &window, Qt::Key_Escape);
    QApplication::processEvents();
    if (window.isVisible())
        return {"Escape does not close " + nameOf(&window)};
    if (prompter.asked.size() != asked)
        return {"Escape with nothing typed asks in " + nameOf(&window)};
    return {};
}

// The first box of the window the user types data into (not a choice of what is shown).
QWidget* firstWorkBox(QWidget& window)
{
    for (QWidget* w = window.nextInFocusChain(); w && w != &window; w = w->nextInFocusChain()) {
        if (!w->isVisible() || !w->isEnabled() || w->window() != &window)
            continue;
        bool choice = false;
        for (QWidget* p = w; p; p = p->parentWidget())
            choice = choice || p->property("rwChoiceBox").toBool();
        if (choice || qobject_cast<QAbstractSpinBox*>(w->parentWidget()))
            continue;
        if (auto* box = qobject_cast<QLineEdit*>(w);
            box && !box->isReadOnly() && box->echoMode() == QLineEdit::Normal)
            return box;
        if (auto* box = qobject_cast<QPlainTextEdit*>(w); box && !box->isReadOnly())
            return box;
    }
    return nullptr;
}

QString boxText(const QWidget* box)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(box))
        return line->text();
    return qobject_cast<const QPlainTextEdit*>(box)->toPlainText();
}

// Typed text and Escape: the window stays with the text when the answer is No (or nothing
// is asked); with Yes the text is left, the window closed or the entry put back.
QStringList typedEscapeProblems(QWidget& window, WayOutPrompter& prompter)
{
    QPointer<QWidget> box = firstWorkBox(window);
    if (!box)
        return {};
    const QString name = nameOf(&window) + " " + nameOf(box);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClicks(box, "Zq");
    const QString typed = boxText(box);
    const std::size_t asked = prompter.asked.size();
    QTest::keyClick(box, Qt::Key_Escape);
    QApplication::processEvents();
    if (!window.isVisible())
        return {"Escape closed " + name + " without a word on what was typed" +
                QString(" asked %1 typed %2").arg(prompter.asked.size() - asked).arg(typed)};
    if (!box || boxText(box) != typed)
        return {"Escape dropped what was typed in " + name +
                (prompter.asked.size() == asked ? " without a word" : " on No")};
    prompter.yes = true;
    QTest::keyClick(box, Qt::Key_Escape);
    QApplication::processEvents();
    prompter.yes = false;
    if (window.isVisible() && box && boxText(box) == typed)
        return {"Escape answered Yes still holds " + name};
    return {};
}

}  // namespace

class TestKeyboard : public QObject {
    Q_OBJECT
private slots:
    void everyWindowOfTheTableWorksFromTheKeyboard();
    void escapeNeverDropsTypedWorkSilently();
    void escapeAfterSavingAsksNothing();
    void ctrlTabTypesATabInCommentBoxes();
    void boxesStopAtTheirFieldWidthAndSaveWhatTheyShow();
};

void TestKeyboard::everyWindowOfTheTableWorksFromTheKeyboard()
{
    Folder f;
    walk::MainWindow main(f);
    QCOMPARE(main.unattached, QStringList());
    rw::PropertyEditFrm& window = main.window;
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QStringList problems = keyboardProblems(window);
    const Walk walk = walkTable(window, [&f](QWidget& w) {
        QStringList found = keyboardProblems(w);
        return found + escapeProblems(w, f.prompter);  // last: it closes the window
    });
    problems << walk.problems;
    // The billing screen comes after the run's choice; it is looked at on its own.
    f.session.PeriodCommencing = "January  2027";
    rw::BillingScreen billing(f.session, f.prompter, f.clock, main.context.printers, &window);
    billing.show();
    QVERIFY(QTest::qWaitForWindowActive(&billing));
    problems << keyboardProblems(billing);
    problems << escapeProblems(billing, f.prompter);
    qInfo("%s", qPrintable(walk.walked.join("\n")));
    // The walk reached the screens themselves, not only the questions before them.
    for (const char* screen : {"rw::TenantFrm", "rw::ReceiptsFrm", "rw::ExpensesFrm",
                               "rw::HistoryFrm", "rw::TransactionsFrm", "rw::ExportScreen",
                               "rw::ReminderViewFrm", "rw::ConfigurationScreen"})
        QVERIFY2(walk.walked.join('\n').contains(screen), screen);
    reportProblems(problems);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.value(0)));
}

void TestKeyboard::escapeNeverDropsTypedWorkSilently()
{
    Folder f;
    walk::MainWindow main(f);
    QCOMPARE(main.unattached, QStringList());
    rw::PropertyEditFrm& window = main.window;
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QStringList typedInto;
    const Walk walk = walkTable(window, [&](QWidget& w) {
        if (QWidget* box = firstWorkBox(w))
            typedInto << nameOf(&w) + " " + nameOf(box);
        return typedEscapeProblems(w, f.prompter);
    });
    qInfo("%s", qPrintable(typedInto.join("\n")));
    reportProblems(walk.problems);
    QVERIFY2(walk.problems.isEmpty(), qPrintable(walk.problems.value(0)));
    for (const char* screen : {"rw::TenantFrm", "rw::ReceiptsFrm", "rw::GlobalMessageDialog",
                               "rw::PropertyMessageDialog", "rw::ConfigurationScreen"})
        QVERIFY2(typedInto.join('\n').contains(screen), screen);
}

void TestKeyboard::escapeAfterSavingAsksNothing()
{
    Folder f;
    rw::GlobalMessageDialog dialog(f.session.folder, f.prompter);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto* box = child<QPlainTextEdit>(dialog, "GlobalMessageTxt");
    box->setFocus();
    QTest::keyClicks(box, "Closed on the 25th");
    click(dialog, "cmdSave");
    QCOMPARE(QString::fromStdString(rw::readGlobalMessage(f.session.folder)).trimmed(),
             QString("Closed on the 25th"));
    const std::size_t asked = f.prompter.asked.size();
    QTest::keyClick(box, Qt::Key_Escape);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(f.prompter.asked.size(), asked);

    // Typed past its width, the box keeps the first part, still marked as not stored.
    rw::GlobalMessageDialog again(f.session.folder, f.prompter);
    again.show();
    QVERIFY(QTest::qWaitForWindowActive(&again));
    auto* text = child<QPlainTextEdit>(again, "GlobalMessageTxt");
    text->setFocus();
    QTest::keyClicks(text, QString(100, 'x'));
    QCOMPARE(text->toPlainText().size(), static_cast<qsizetype>(rw::kGlobalMessageMax));
    QTest::keyClick(text, Qt::Key_Escape);
    QVERIFY(again.isVisible());
    QCOMPARE(f.prompter.asked.back(), std::string(rw::kLeaveTypedQuestion));
}

void TestKeyboard::ctrlTabTypesATabInCommentBoxes()
{
    Folder f;
    rw::TenantFrm tenants(f.session, f.prompter, f.clock);
    tenants.show();
    QVERIFY(QTest::qWaitForWindowActive(&tenants));
    auto* comments = child<QPlainTextEdit>(tenants, "txtTenantComments");
    comments->setFocus();
    QTest::keyClicks(comments, "Keys");
    QTest::keyClick(comments, Qt::Key_Tab, Qt::ControlModifier);
    QTest::keyClicks(comments, "2");
    QCOMPARE(comments->toPlainText(), QString("Keys\t2"));
    QVERIFY(comments->hasFocus());
    QTest::keyClick(comments, Qt::Key_Tab);  // plain Tab still moves on
    QVERIFY(!comments->hasFocus());

    // On a page of tabs, Ctrl+Tab stays in the box instead of turning the page.
    rw::PropertyEditFrm window(f.session, f.prompter, f.clock);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto* rental = child<QPlainTextEdit>(window, "txtRentalComments");
    auto* tabs = child<QTabWidget>(window, "SSTab1");
    tabs->setCurrentIndex(1);  // Rental Details
    QVERIFY(rental->isVisible());
    const int page = tabs->currentIndex();
    rental->setFocus();
    QTest::keyClicks(rental, "a");
    QTest::keyClick(rental, Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(rental->toPlainText(), QString("a\t"));
    QCOMPARE(tabs->currentIndex(), page);
}

void TestKeyboard::boxesStopAtTheirFieldWidthAndSaveWhatTheyShow()
{
    const QString longText = "Abcdefghij Klmnopqrst Uvwxyzabcd Efghijklmn Opqrstuvwx Yz";
    const auto typeLong = [&](QWidget& w, const char* name, std::size_t width) {
        type(w, name, longText);
        const QString shown = text(w, name);
        if (shown != longText.left(static_cast<int>(width)))
            qFatal("%s shows \"%s\"", name, qPrintable(shown));
        return shown.toStdString();
    };
    Folder f;
    {
        rw::PropertyEditFrm window(f.session, f.prompter, f.clock);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const std::string name =
            typeLong(window, "txtDescription", rw::PropertyRecord::kPropertyName.width);
        click(window, "cmdSAVE1");
        const rw::TypedFile<rw::PropertyRecord> file(f.session.folder, rw::files::kProperty);
        QCOMPARE(std::string(file.read(1)->PropertyName), name);
    }
    {
        rw::TenantFrm tenants(f.session, f.prompter, f.clock);
        tenants.show();
        const std::string name =
            typeLong(tenants, "cboTenantName", rw::TenantRecord::kTenantName.width);
        const std::string suburb = typeLong(tenants, "txtSub", rw::TenantRecord::kSuburb.width);
        type(tenants, "txtAddr1", "1 Road");  // a tenant is saved with an address
        click(tenants, "cmdSaveTen");
        const rw::TypedFile<rw::TenantRecord> file(f.session.folder, rw::files::kTenant);
        QCOMPARE(QString::fromStdString(file.read(1)->TenantName), QString::fromStdString(name));
        QCOMPARE(std::string(file.read(1)->Suburb), suburb);
    }
    {
        rw::ChargesTab charges(f.session, f.prompter, f.clock);
        charges.show();
        charges.fill();
        const std::string oneTime =
            typeLong(charges, "OneTimeChargeCbox1", rw::PropertyRecord::kChargeDesc.width);
        click(charges, "cmdSAVE3");
        const rw::TypedFile<rw::PropertyRecord> file(f.session.folder, rw::files::kProperty);
        QCOMPARE(std::string(file.read(1)->ChargeDesc[4]), oneTime);
    }
    {
        rw::ScreenContext context(f.session, f.prompter, f.clock);
        rw::ExpensesFrm expenses(context);
        expenses.show();
        click(expenses, "AddCmd");
        const std::string code =
            typeLong(expenses, "cboExpense", rw::ExpenseRecord::kExpenseCode.width);
        const std::string payee = typeLong(expenses, "cboPayTo", rw::ExpenseRecord::kPayTo.width);
        type(expenses, "txtPermCharges", "12.50");
        click(expenses, "cmdSave");
        const rw::TypedFile<rw::ExpenseRecord> file(f.session.folder, rw::files::kExpenses);
        QCOMPARE(file.count(), 1);
        QCOMPARE(std::string(file.read(1)->ExpenseCode), code);
        QCOMPARE(std::string(file.read(1)->PayTo), payee);
    }
    QVERIFY2(f.prompter.asked.empty(), f.prompter.asked.empty() ? "" : f.prompter.asked[0].c_str());
}

QTEST_MAIN(TestKeyboard)
#include "test_keyboard.moc"
