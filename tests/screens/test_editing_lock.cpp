// The Level 2 editing lock: every way the main window and its tabs write the property
// register or a property's side files, driven once with the lock on (nothing may change on
// disk) and once with it off (the same step does write).

#include "billing/property_message_dialog.h"
#include "platform/fixed_clock.h"
#include "platform/scripted_prompter.h"
#include "properties/property_edit_frm.h"
#include "settings/passwords.h"
#include "store/data_files.h"
#include "store/record_file.h"
#include "store/session.h"
#include "store/settings.h"
#include "tests/screens/screen_driver.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <map>
#include <optional>

using namespace driver;

namespace {

// Changing SSTab1's page is how the paths leave a tab. The screen's reaction to the page change is
// the step under test; no separate save button is pressed.
void showTab(QWidget& window, int tab)
{
    child<QTabWidget>(window, "SSTab1")->setCurrentIndex(tab);
}

// CmdAdvanced is clicked first on every call, and only then is SSTab2's page chosen, so the side
// pages are reached the same way in the locked and unlocked runs.
void showSideTab(QWidget& window, int tab)
{
    click(window, "CmdAdvanced");
    child<QTabWidget>(window, "SSTab2")->setCurrentIndex(tab);
}

// Files the property screens write.
const char* const kWatched[] = {
    rw::files::kProperty,   rw::files::kPropertyTmp,  rw::files::kRentalComments,
    rw::files::kComments,   rw::files::kDescriptions, rw::files::kAgent,
    rw::files::kPurchasers, rw::files::kUser,         rw::files::kLandlord,
};

// One throwaway data folder per run. The constructor makes it the current folder and writes the
// settings, three properties, a tenant, a purchaser and the side files. The members hold the
// session, prompter and clock the window is built from. The destructor body puts the old current
// folder back before the members are destroyed, so the temporary folder is no longer current when
// it is removed.
struct Folder {
    // previousFolder is read in the initializer list, before the body switches folders, so the
    // destructor can return to the folder the test started in.
    explicit Folder(bool locked) : previousFolder(QDir::currentPath())
    {
        // The data folder is the current folder, so the picture is found by its short name.
        QDir::setCurrent(dir.path());
        session.folder = dir.path().toStdString();
        rw::createSettings(session.folder);
        rw::applyCaptionWords(session.folder, true);
        // These settings are the same in both runs and only the block below differs, so a
        // difference in outcome comes from the lock alone.
        rw::updateSettings(session.folder, [](rw::LandlordRecord& r) {
            r.MoneySymbol = "$";
            r.ProtectEditing3 = -1;
        });
        // Locked means both the stored setting and the session say so, and the Level 2 password
        // already counts as given: the paths must still refuse with that password in hand.
        if (locked) {
            rw::updateSettings(session.folder, [](rw::LandlordRecord& r) { r.PasswordOn = -1; });
            session.PasswordOn = true;
            session.Level2PasswordGiven = true;
        }
        // A real 8 by 8 picture on disk gives OAK12's PictureFile something to load, which the
        // picture-removal path then takes away.
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        image.save(dir.filePath("oak.bmp"), "BMP");

        rw::TypedFile<rw::PropertyRecord> properties(session.folder, rw::files::kProperty);
        auto oak = rw::PropertyRecord::blank();
        oak.PropertyCode = "OAK12";
        oak.PropertyName = "Oak Flat";
        oak.TenantCode = "SMITH";
        oak.Address1 = "12 Oak Lane";
        oak.LeaseStart = "1/02/2026";
        oak.ChargeDesc[1] = "Rent";
        oak.ChargeAmount[1] = 1450;
        oak.LateFeeOn = -1;
        oak.LateFeeEvery = "7";
        oak.LateFeeAmount = "5";
        oak.LateFeeYesNo = "no";
        // OAK12 is marked Sold and has the purchaser record written below, which the two purchaser
        // paths save over and delete.
        oak.Sold = -1;
        oak.PictureFile = "oak.bmp";
        // BAY7 is appended second, so the single cmdNext click in the late-fee-of-nothing path
        // moves from OAK12 onto it.
        auto bay = rw::PropertyRecord::blank();
        bay.PropertyCode = "BAY7";
        bay.PropertyName = "Bay View";
        bay.Address1 = "7 Bay Road";
        bay.LateFeeOn = -1;  // with no amount: showing Rental Details clears it
        bay.LateFeeAmount = "0";
        auto elm = rw::PropertyRecord::blank();
        elm.PropertyCode = "ELM3";
        elm.PropertyName = "Elm Cottage";
        elm.Address1 = "3 Elm Street";
        for (const auto& p : {oak, bay, elm})
            properties.append(p);

        // The tenant code matches OAK12's TenantCode, and TenantCount is set by hand to agree with
        // the one record appended.
        rw::TenantRecord smith;
        smith.TenantCode = "SMITH";
        smith.TenantName = "J Smith";
        rw::TypedFile<rw::TenantRecord>(session.folder, rw::files::kTenant).append(smith);
        session.TenantCount = 1;

        rw::PurchaserRecord buyer;
        buyer.PropertyCode = "OAK12";
        buyer.PurchaserCode = "PUR1";
        buyer.PurchaserName = "A Buyer";
        rw::TypedFile<rw::PurchaserRecord>(session.folder, rw::files::kPurchasers).append(buyer);

        write(rw::files::kRentalComments, "Oak Flat\r\nNear the park\r\n");
        // The side files are raw CRLF lines with content already in them, so the unlocked closing
        // path has a kComments to rewrite and the locked one has bytes to compare.
        write(rw::files::kComments, "GONE\r\nleft in March\r\nSMITH\r\npays early\r\n");
        write(rw::files::kDescriptions, "Repairs\r\n");
        // Showing the user-defined tab creates a missing user.dat, as a first use does.
        write(rw::files::kUser, {});
    }

    ~Folder() { QDir::setCurrent(previousFolder); }

    // WriteOnly truncates, so the file holds exactly the given bytes; an empty QByteArray leaves a
    // zero-length file rather than no file.
    void write(const char* name, const QByteArray& bytes)
    {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }

    // Each watched file maps to its bytes, or to nullopt when it cannot be opened. A file created
    // by a step therefore differs from its before-state just as a rewritten one does.
    std::map<QString, std::optional<QByteArray>> snapshot() const
    {
        std::map<QString, std::optional<QByteArray>> files;
        for (const char* name : kWatched) {
            QFile f(dir.filePath(name));
            files[name] = f.open(QIODevice::ReadOnly) ? std::optional(f.readAll()) : std::nullopt;
        }
        return files;
    }

    QString previousFolder;
    QTemporaryDir dir;
    rw::Session session;
    rw::ScriptedPrompter prompter;
    // A fixed date keeps the window's idea of today the same on every run.
    rw::FixedClock clock{{2026, 3, 2}};
};

// One row of both tests. The same act runs locked and unlocked; refusals and file say what each
// run expects.
struct Path {
    const char* name;
    int refusals;      // access messages shown with the lock on
    const char* file;  // the file the step writes with the lock off
    std::function<void(Folder&, rw::PropertyEditFrm&)> act;
};

// The property message screen as the main window's entries open it: a message typed and saved.
void attachMessageScreen(Folder& f, rw::PropertyEditFrm& window)
{
    // The lambda captures f and window by reference; both live until the test's inner block ends,
    // after any click that fires it.
    auto open = [&f, &window] {
        rw::PropertyMessageDialog dialog(f.session, f.prompter, &window);
        static_cast<QDialog&>(dialog).show();  // its own show(code) hides this one
        setText(dialog, "txtMessage", "Gas off on Tuesday");
        click(dialog, "cmdSave3");
    };
    // The button and the menu entry are given the same action, so the two message paths differ
    // only in how they reach it.
    window.setAction("CmdChangeMessage", open);
    window.setAction("mnuChangeMessage", open);
}

const std::vector<Path>& paths()
{
    using W = rw::PropertyEditFrm;
    // Built once and kept static, so the _data functions and the test bodies index the same list,
    // and a row's integer picks the same path in both.
    static const std::vector<Path> all = {
        {"leaving Property Details", 0, rw::files::kProperty,
         [](Folder&, W& w) {
             setText(w, "txtDescription", "Oak Flat Two");
             // Moving to tab 1 after the edit is the write being tested.
             showTab(w, 1);
         }},
        {"leaving Rental Details", 0, rw::files::kProperty,
         [](Folder&, W& w) {
             showTab(w, 1);
             setText(w, "txtSTART", "2/02/2026");
             showTab(w, 2);
         }},
        {"leaving Charges", 0, rw::files::kProperty,
         [](Folder&, W& w) {
             showTab(w, 2);
             setText(w, "txtCHARGES1", "1");
             showTab(w, 0);
         }},
        {"Update and Save", 1, rw::files::kProperty,
         [](Folder&, W& w) {
             showTab(w, 2);
             setText(w, "txtCHARGES1", "1");
             child<QComboBox>(w, "OneTimeChargeCbox1")->setEditText("Garden");
             click(w, "cmdSAVE3");
         }},
        {"Rental Details Save", 1, rw::files::kProperty,
         [](Folder&, W& w) {
             showTab(w, 1);
             setText(w, "txtCommenceRental", "1");
             click(w, "CmdSave2");
         }},
        {"rental comments", 1, rw::files::kRentalComments,
         [](Folder&, W& w) {
             showTab(w, 1);
             child<QPlainTextEdit>(w, "txtRentalComments")->setPlainText("New fence");
             click(w, "CmdSave2");
         }},
        {"late-fee box cleared", 0, rw::files::kProperty,
         [](Folder&, W& w) {
             showTab(w, 1);
             click(w, "ChkLateFee");
         }},
        {"Rental Details shown for a late fee of nothing", 0, rw::files::kProperty,
         [](Folder&, W& w) {
             // cmdNext moves to BAY7, whose late fee is switched on with an amount of 0, before
             // Rental Details is shown.
             click(w, "cmdNext");
             showTab(w, 1);
         }},
        {"browsing Property Details, Save Changes answered Yes", 0, rw::files::kProperty,
         [](Folder& f, W& w) {
             setText(w, "txtDescription", "Oak Flat Two");
             // Yes is queued for the Save Changes question. In the locked run this path expects no
             // prompts at all, so the question must not be asked and the queued answer goes
             // unused.
             f.prompter.script(rw::Answer::Yes);
             click(w, "cmdNext");
         }},
        {"browsing Rental Details, Save Changes answered Yes", 0, rw::files::kProperty,
         [](Folder& f, W& w) {
             showTab(w, 1);
             setText(w, "txtSTART", "2/02/2026");
             f.prompter.script(rw::Answer::Yes);
             click(w, "CmdNext2");
         }},
        {"Change/Write Message", 1, rw::files::kProperty,
         [](Folder& f, W& w) {
             // attachMessageScreen must run before the click, since it installs the action the
             // button triggers.
             attachMessageScreen(f, w);
             showTab(w, 1);
             click(w, "CmdChangeMessage");
         }},
        {"Edit > Property Message", 1, rw::files::kProperty,
         [](Folder& f, W& w) {
             attachMessageScreen(f, w);
             trigger(w, "mnuChangeMessage");
         }},
        {"add", 1, rw::files::kProperty, [](Folder&, W& w) { click(w, "AddPropertyCmd"); }},
        {"delete", 1, rw::files::kProperty,
         [](Folder& f, W& w) {
             f.prompter.script(rw::Answer::Yes);
             click(w, "DelPropertyCmd");
         }},
        {"sort", 1, rw::files::kProperty,
         [](Folder&, W& w) {
             trigger(w, "mnuSortProperties");
             // cmdOk is clicked only when the sort step made it visible; otherwise the trigger
             // alone is the step.
             if (child<QPushButton>(w, "cmdOk")->isVisible())
                 click(w, "cmdOk");
         }},
        {"picture removed", 1, rw::files::kProperty,
         [](Folder&, W& w) { click(w, "CmdInsertPicture"); }},
        {"owner", 1, rw::files::kProperty,
         [](Folder&, W& w) {
             showSideTab(w, 0);
             setText(w, "TxtOwnerName", "New Owner");
             click(w, "CmdSave5");
         }},
        {"agent", 1, rw::files::kAgent,
         [](Folder&, W& w) {
             showSideTab(w, 1);
             setText(w, "TxtAgentCode", "AG1");
             setText(w, "TxtAgentName", "Agent One");
             click(w, "CmdSaveAgent");
         }},
        {"purchaser saved", 1, rw::files::kPurchasers,
         [](Folder&, W& w) {
             showSideTab(w, 2);
             setText(w, "TxtPurchaserName", "Another Buyer");
             click(w, "CmdSave7");
         }},
        {"purchaser deleted", 1, rw::files::kPurchasers,
         [](Folder& f, W& w) {
             showSideTab(w, 2);
             f.prompter.script(rw::Answer::Yes);
             trigger(w, "mnuDeleteProperty");
         }},
        {"user-defined fields", 1, rw::files::kUser,
         [](Folder&, W& w) {
             showSideTab(w, 3);
             setText(w, "UserLblTxt0", "Strata plan");
             setText(w, "UserTxt0", "SP 1234");
             click(w, "CmdSave");
         }},
        {"closing the window", 0, rw::files::kComments, [](Folder&, W& w) { w.close(); }},
    };
    return all;
}

// Rows are named after the path, so a failure names the step, and each row carries its index into
// paths().
void addPathRows()
{
    QTest::addColumn<int>("path");
    for (std::size_t i = 0; i < paths().size(); ++i)
        QTest::newRow(paths()[i].name) << static_cast<int>(i);
}

}  // namespace

class TestEditingLock : public QObject {
    Q_OBJECT
private slots:
    void lockedWritesNothing_data() { addPathRows(); }
    void lockedWritesNothing();
    void unlockedSaves_data() { addPathRows(); }
    void unlockedSaves();
};

void TestEditingLock::lockedWritesNothing()
{
    QFETCH(int, path);
    const Path& p = paths()[static_cast<std::size_t>(path)];
    // The Folder is made before the window and outlives it, so the window works on this folder's
    // session from start to end.
    Folder f(true);
    const auto before = f.snapshot();
    {
        // The inner block destroys the window before the after-snapshot, so anything written while
        // closing is also caught; the closing path depends on this.
        rw::PropertyEditFrm window(f.session, f.prompter, f.clock);
        window.show();
        p.act(f, window);
        // Events queued by the step are delivered while the window still exists.
        QCoreApplication::processEvents();
    }
    // Every watched file, not only the path's own, must match its bytes from before, and a file
    // that was missing must still be missing.
    for (const auto& [name, bytes] : f.snapshot())
        QVERIFY2(bytes == before.at(name), qPrintable(name + " changed"));
    // One refusal per save asked for; nothing else, in particular no "Save Changes ?".
    QCOMPARE(f.prompter.texts(),
             std::vector<std::string>(static_cast<std::size_t>(p.refusals), rw::kPassWordMessage));
}

void TestEditingLock::unlockedSaves()
{
    QFETCH(int, path);
    const Path& p = paths()[static_cast<std::size_t>(path)];
    Folder f(false);
    const auto before = f.snapshot();
    {
        rw::PropertyEditFrm window(f.session, f.prompter, f.clock);
        window.show();
        p.act(f, window);
        QCoreApplication::processEvents();
    }
    // Only the path's own file must differ; other watched files may change too. at() succeeds on
    // both maps because every file named in paths() is listed in kWatched.
    QVERIFY2(f.snapshot().at(p.file) != before.at(p.file), p.file);
    // An unlocked run may ask questions but must never show the access message.
    for (const auto& text : f.prompter.texts())
        QVERIFY(text != rw::kPassWordMessage);
}

QTEST_MAIN(TestEditingLock)
#include "test_editing_lock.moc"
