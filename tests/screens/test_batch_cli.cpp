// rentwick-batch run as a separate program on a temporary data folder.

#include "settings/passwords.h"
#include "store/atomic_file.h"
#include "store/data_files.h"
#include "store/dates.h"
#include "store/folder_lock.h"
#include "store/record_file.h"
#include "store/records.h"
#include "store/settings.h"
#include "tests/screens/screen_driver.h"
#include "tests/unit/read_only_folder.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include "store/text.h"
#include "store/text_file.h"
#include "tests/screens/screen_driver.h"

#include <QTest>

#include <limits>
#include <map>

#include <unistd.h>

namespace {

// Exit status stays -1 until filled; both output streams are decoded as UTF-8.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// `locale`: the system's locale of the run (LC_ALL), which gives its short-date order.
// `extra`: more of the environment ("NAME=value").
Run batch(const QTemporaryDir& dir, const QStringList& args, const QByteArray& input = {},
          const QString& locale = {}, const QStringList& extra = {})
{
    // The working directory is the temporary data folder, so the program, given no folder
    // argument, works on that folder.
    QProcess p;
    p.setWorkingDirectory(dir.path());
    // The environment is replaced only when a locale or extra settings are given; otherwise the
    // run inherits the test's environment.
    if (!locale.isEmpty() || !extra.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (!locale.isEmpty()) {
            env.insert("LC_ALL", locale);
            // Both LC_ALL and LANG are set, so the system's short-date order follows the row's
            // locale whichever of the two the program reads.
            env.insert("LANG", locale);
        }
        for (const QString& setting : extra)
            env.insert(setting.section('=', 0, 0), setting.section('=', 1));
        p.setProcessEnvironment(env);
    }
    p.start(RW_BATCH_EXE, args);
    // Standard input is written and then closed, so a password prompt reads the given line, or end
    // of input when none was given, instead of waiting.
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// A run on a folder it cannot write (tests/unit/read_only_folder.h); exit status
// rw::test::kCannotMakeReadOnly when the test may not make it so.
Run batchReadOnly(const QTemporaryDir& dir, const QStringList& args)
{
    // Held in scope for the whole run and released when the function returns.
    const rw::test::WithoutWritePermission readOnly(dir.path().toStdString());
    const std::string folder = dir.path().toStdString();
    QProcess p;
    p.setWorkingDirectory(dir.path());
    // The modifier runs in the child between fork and exec; when the folder cannot be made
    // read-only there, the child leaves with kCannotMakeReadOnly, which the test turns into a
    // skip. _exit skips the exit handlers copied from the test process.
    p.setChildProcessModifier([folder] {
        if (!rw::test::makeReadOnlyHere(folder.c_str()))
            ::_exit(rw::test::kCannotMakeReadOnly);
    });
    p.start(RW_BATCH_EXE, args);
    // No input is written: standard input is closed at once.
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

void makeData(const QTemporaryDir& dir)
{
    const std::filesystem::path folder = dir.path().toStdString();
    rw::createSettings(folder);
    rw::updateSettings(folder, [](rw::LandlordRecord& r) {
        // Release 5.3 means no upgrade runs, and the "aus" format makes every date day first:
        // "1/12/2026" is 1 December 2026.
        r.DataVersion = "5.3";
        r.DateFormat = "aus";
    });
    rw::TypedFile<rw::PropertyRecord> properties(folder, rw::files::kProperty);
    // A1 is let to tenant TA at a rent of 500 in charge slot 1; B2 has no tenant, so a posting
    // bills A1 only and warns about B2.
    for (const char* code : {"A1", "B2"}) {
        rw::PropertyRecord p = rw::PropertyRecord::blank();
        p.PropertyCode = code;
        p.PropertyName = std::string("Property ") + code;
        p.TenantCode = std::string(code) == "A1" ? "TA" : "";
        p.ChargeDesc[1] = "Rent";
        p.ChargeAmount[1] = 500.0f;
        properties.append(p);
    }
    rw::TenantRecord t;
    t.TenantCode = "TA";
    t.TenantName = "Tenant A";
    rw::TypedFile<rw::TenantRecord>(folder, rw::files::kTenant).append(t);
}

int ledgerEntries(const QTemporaryDir& dir)
{
    // Counts History.dat as records of 170 bytes each.
    return rw::RecordFile(dir.path().toStdString(), rw::files::kHistory, 170).count();
}

std::vector<rw::HistoryRecord> ledger(const QTemporaryDir& dir)
{
    return rw::TypedFile<rw::HistoryRecord>(dir.path().toStdString(), rw::files::kHistory)
        .readAll();
}

// Every file of the folder with its bytes (a folder by its name), the lock file left out:
// taking it writes no data.
std::map<std::string, std::string> folderBytes(const QTemporaryDir& dir)
{
    // The lock file is left out, and a subfolder shows as "(folder)" without its contents, so a
    // newly made folder still makes two snapshots differ.
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(dir.path().toStdString()))
        if (e.path().filename() != ".rentwick.lock")
            files[e.path().filename().string()] =
                e.is_directory() ? "(folder)" : driver::fileBytes(e.path());
    return files;
}

// makeData with every property let and billed a one-time charge besides its rent, and a few
// more of them, so that a posting changes Property.dat and the PDF runs over several pages.
constexpr int kLetProperties = 60;
void makeLetData(const QTemporaryDir& dir)
{
    // A1's record gains an 80 Repairs charge in slot 4; written over record 2 as well, including
    // its code, and appended 58 times as P3 to P60, it gives 60 let properties with two charges
    // each, so one posting makes 60 × 3 = 180 ledger entries.
    makeData(dir);
    const std::filesystem::path folder = dir.path().toStdString();
    rw::TypedFile<rw::PropertyRecord> properties(folder, rw::files::kProperty);
    auto let = *properties.read(1);
    let.ChargeDesc[4] = "Repairs";
    let.ChargeAmount[4] = 80.0f;
    properties.write(1, let);
    properties.write(2, let);
    for (int n = 3; n <= kLetProperties; ++n) {
        let.PropertyCode = "P" + std::to_string(n);
        properties.append(let);
    }
}

// The PDF file and any temporary of it the run left beside it.
QStringList pdfFilesIn(const QString& folder)
{
    // Hidden files are listed too and filter keeps any name holding ".pdf", so a temporary left
    // beside the PDF is caught.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden).filter(".pdf");
}

// A day in the "aus" order of the test data.
QString ausDate(const QDate& d) { return d.toString("dd/MM/yyyy"); }

}  // namespace

// Each slot runs the batch program as a child process on a fresh temporary folder and checks its
// exit status, its two output streams and the files left behind.
class TestBatchCli : public QObject {
    Q_OBJECT
private slots:
    void usageAndWrongArguments();
    void postBillsOnceThenAskedToConfirm();
    void postedThisMonthMeansTheMonthOfTheBillDate();
    void billDatesInTheDataOrderOnEitherSystem_data();
    void billDatesInTheDataOrderOnEitherSystem();
    void damagedChargeIsReportedAndTheRunGoesOn();
    void pdfThatCannotBeWrittenPostsNothing();
    void printBillsIntoOnePdf();
    void pdfOnAFullDiskPostsNothing();
    void pdfOnAFullFileSystemPostsNothing();
    void passwordProtectionNeedsLevel1();
    void archiveThroughAnEntry();
    void remindersDueOnADayReadOnly();
    void statusAndReportsReadOnly();
    void damagedExpensesAndRemindersAreNamedOnStandardError();
    void dataOfEarlierReleasesUpgradedOrRefused_data();
    void dataOfEarlierReleasesUpgradedOrRefused();
    void folderWithoutDataLeftAsItWas();
    void settingsFileThatIsAFolderIsNamedAsSuch();
    void folderThatCannotBeWrittenIsReadOnly();
    void folderInUseWithoutItsLockFile();
    void damagedJournalRefusesEveryJobUntilDiscarded();
};

void TestBatchCli::usageAndWrongArguments()
{
    QTemporaryDir dir;
    // --help succeeds with status 0 and lists the subcommands.
    const Run help = batch(dir, {"--help"});
    QCOMPARE(help.exitCode, 0);
    QVERIFY(help.out.contains("post-bills") && help.out.contains("print-bills --pdf FILE"));
    // Both posting runs name the option that overrides the refusal on their usage line.
    for (const QString& line : help.out.split('\n'))
        if (line.startsWith("  rentwick-batch post-bills") ||
            line.startsWith("  rentwick-batch print-bills"))
            QVERIFY2(line.contains("[--again]"), qPrintable(line));
    // The help text wraps inside this sentence, so the newline is part of what is matched.
    QVERIFY(help.out.contains("4 done for post-bills and\nprint-bills, but some properties were "
                              "not billed"));
    // print-bills without --pdf, and post-bills with it, are both usage errors with status 2.
    QCOMPARE(batch(dir, {"print-bills"}).exitCode, 2);
    QCOMPARE(batch(dir, {"post-bills", "--pdf", "x.pdf"}).exitCode, 2);
    // A folder without settings fails with status 1 and names the missing settings file.
    const Run empty = batch(dir, {"post-bills"});
    QCOMPARE(empty.exitCode, 1);
    QVERIFY(empty.err.contains("landlord.dat is missing"));
}

void TestBatchCli::postBillsOnceThenAskedToConfirm()
{
    QTemporaryDir dir;
    makeData(dir);
    // Day first, so this bills 1 December 2026.
    const Run first = batch(dir, {"post-bills", "--date", "1/12/2026"});
    QCOMPARE(first.exitCode, 0);
    QCOMPARE(first.out.trimmed(), QString("Ledger has been Updated"));
    QVERIFY(first.err.contains("No Tenant for Property B2"));
    // A1 gives two entries; B2's missing tenant is only a warning and the run still succeeds.
    QCOMPARE(ledgerEntries(dir), 2);  // rent and the marker

    // The same month again: refused unless asked for.
    const Run second = batch(dir, {"post-bills"});
    QCOMPARE(second.exitCode, 3);
    // No question a script cannot answer: the refusal says how to go on.
    QVERIFY2(second.err.contains("Bills have already been posted in the month of ") &&
                 second.err.contains("Use --again to post them again.") &&
                 !second.err.contains("?"),
             qPrintable(second.err));
    QCOMPARE(ledgerEntries(dir), 2);
    // --again posts the same month once more: A1's two entries again, 2 + 2 = 4.
    QCOMPARE(batch(dir, {"post-bills", "--again"}).exitCode, 0);
    QCOMPARE(ledgerEntries(dir), 4);

    // Month 31 is not a date, so even with --again the run is a usage error and nothing is posted.
    QCOMPARE(batch(dir, {"post-bills", "--again", "--date", "31/31/2026"}).exitCode, 2);
}

// A run today, then bills dated in a later month: that month has none yet, so they post;
// a second run for that month is refused, and so is another one for this month.
void TestBatchCli::postedThisMonthMeansTheMonthOfTheBillDate()
{
    QTemporaryDir dir;
    makeData(dir);
    // A run with no date: 2 entries.
    QCOMPARE(batch(dir, {"post-bills"}).exitCode, 0);
    const QDate later = QDate::currentDate().addMonths(2);
    // Two months on, in the data's day-first order: that month has no bills yet, so two more
    // entries, 4 in all.
    const Run ahead = batch(dir, {"post-bills", "--date", ausDate(later)});
    QVERIFY2(ahead.exitCode == 0, qPrintable(ahead.err));
    QCOMPARE(ledgerEntries(dir), 4);
    const Run sameLaterMonth =
        batch(dir, {"post-bills", "--date", ausDate(QDate(later.year(), later.month(), 1))});
    QCOMPARE(sameLaterMonth.exitCode, 3);
    QCOMPARE(batch(dir, {"post-bills"}).exitCode, 3);
    QCOMPARE(ledgerEntries(dir), 4);
}

void TestBatchCli::billDatesInTheDataOrderOnEitherSystem_data()
{
    QTest::addColumn<QString>("dateFormat");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QDate>("expected");
    // Days of 12 or less too: taken in the wrong order they would be another date.
    for (const char* locale : {"en_GB.UTF-8", "en_US.UTF-8"}) {
        // The row name starts with the locale's first five characters, as "en_GB usa low day".
        const QByteArray system = QByteArray(locale).left(5);
        // usa and blank data take month first, aus takes day first; "03/04/2027" under blank data
        // is 4 March 2027, and so is "4/03/2027" under aus.
        QTest::newRow(system + " usa") << "usa" << locale << "05/13/2027" << QDate(2027, 5, 13);
        QTest::newRow(system + " usa low day")
            << "usa" << locale << "3/4/2027" << QDate(2027, 3, 4);
        QTest::newRow(system + " blank") << "" << locale << "03/04/2027" << QDate(2027, 3, 4);
        QTest::newRow(system + " aus") << "aus" << locale << "13/05/2027" << QDate(2027, 5, 13);
        QTest::newRow(system + " aus low day")
            << "aus" << locale << "4/03/2027" << QDate(2027, 3, 4);
    }
}

void TestBatchCli::billDatesInTheDataOrderOnEitherSystem()
{
    QFETCH(QString, dateFormat);
    QFETCH(QString, locale);
    QFETCH(QString, date);
    QFETCH(QDate, expected);
    QTemporaryDir dir;
    makeData(dir);
    // Only the data's format changes; the child also runs under the row's locale.
    rw::updateSettings(dir.path().toStdString(),
                       [&](rw::LandlordRecord& r) { r.DateFormat = dateFormat.toStdString(); });
    const Run r = batch(dir, {"post-bills", "--date", date}, {}, locale);
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    const auto entries = ledger(dir);
    QCOMPARE(entries.size(), std::size_t(2));
    // Every stored entry date must read back as the expected day in the data's own order, whatever
    // the system locale was.
    const rw::DateOrder order = rw::dateOrderFromFormat(dateFormat.toStdString());
    for (const auto& e : entries) {
        const auto read = rw::parseDate(e.EntryDate, order);
        QVERIFY2(read.has_value(), e.EntryDate.c_str());
        QCOMPARE(QDate(read->year, read->month, read->day), expected);
    }
}

// A wide rent is billed, printed and posted; a charge no box could have saved is not, and the
// run ends with its own status and words naming it.
void TestBatchCli::damagedChargeIsReportedAndTheRunGoesOn()
{
    QTemporaryDir dir;
    makeData(dir);
    const std::filesystem::path folder = dir.path().toStdString();
    rw::TypedFile<rw::PropertyRecord> properties(folder, rw::files::kProperty);
    auto wide = *properties.read(1);
    // A large but valid rent that must still be billed, printed and posted in full.
    wide.ChargeAmount[1] = 123456.78f;
    properties.write(1, wide);
    rw::PropertyRecord p = rw::PropertyRecord::blank();
    p.PropertyCode = "P00001";
    p.PropertyName = "Damaged";
    p.TenantCode = "TA";
    p.ChargeDesc[1] = "Rent";
    p.ChargeAmount[1] = 500.0f;
    // A tax rate this large leaves the charge no valid amount, so this property is skipped while
    // the others are billed.
    p.ChargeTaxPct[1] = 1.8e20f;
    properties.append(p);
    const QString pdf = dir.filePath("bills.pdf");
    const Run r = batch(dir, {"print-bills", "--pdf", pdf, "--post", "--date", "1/12/2026"});
    // Status 4: the run finished, but some properties were not billed.
    QCOMPARE(r.exitCode, 4);
    QVERIFY2(r.err.contains("Property P00001 has a charge that is not a valid amount; no bill "
                            "was made for it."),
             qPrintable(r.err));
    QCOMPARE(r.out.trimmed(), QString("Bills have been sent to Printer and Ledger Updated, except "
                                      "for these properties, which were not billed: P00001"));
    const auto entries = ledger(dir);
    // B2 has no tenant and P00001 was skipped, so only A1's rent and its marker reach the ledger.
    QCOMPARE(entries.size(), std::size_t(2));  // A1's rent and marker only
    for (const auto& e : entries)
        QCOMPARE(QString::fromStdString(e.PropertyCode).trimmed(), QString("A1"));
    // The stored float keeps the typed amount exactly.
    QCOMPARE(entries[0].Charged, 123456.78f);
    QProcess text;
    // The PDF is turned back into text to check that the wide amount was printed in full.
    text.start("pdftotext", {"-layout", pdf, "-"});
    QVERIFY(text.waitForFinished(30000));
    QVERIFY(QString::fromUtf8(text.readAllStandardOutput()).contains("123456.78"));

    // Every property billed: done, status 0.
    QCOMPARE(batch(dir, {"post-bills", "--date", "1/01/2027"}).exitCode, 4);
    p.ChargeTaxPct[1] = 10.0f;
    // P00001 is record 3, after A1 and B2; a 10 percent rate makes its charge valid again.
    properties.write(3, p);
    const Run all = batch(dir, {"post-bills", "--date", "1/02/2027"});
    QCOMPARE(all.exitCode, 0);
    QCOMPARE(all.out.trimmed(), QString("Ledger has been Updated"));
}

// Root writes into read-only folders, so the folders here cannot take a file for anyone:
// one that does not exist and a "folder" that is a file.
void TestBatchCli::pdfThatCannotBeWrittenPostsNothing()
{
    QTemporaryDir dir;
    makeData(dir);
    const std::filesystem::path folder = dir.path().toStdString();
    // A1 gains an 80 Repairs charge so that a posting would change Property.dat; finding it still
    // 80 afterwards proves nothing was posted.
    auto p = *rw::TypedFile<rw::PropertyRecord>(folder, rw::files::kProperty).read(1);
    p.ChargeDesc[4] = "Repairs";
    p.ChargeAmount[4] = 80.0f;
    rw::TypedFile<rw::PropertyRecord>(folder, rw::files::kProperty).write(1, p);
    QFile plain(dir.filePath("plain.txt"));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    // A parent that does not exist and a parent that is a plain file; each must be reported with
    // the path and the system's reason.
    const std::pair<QString, QString> targets[] = {
        {dir.filePath("missing/bills.pdf"), "No such file or directory"},
        {dir.filePath("plain.txt/bills.pdf"), "Not a directory"},
    };
    for (const auto& [pdf, reason] : targets) {
        const Run r = batch(dir, {"print-bills", "--pdf", pdf, "--post"});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(pdf) && r.err.contains(reason), qPrintable(r.err));
        QVERIFY2(!r.out.contains("Ledger Updated") && !r.out.contains("sent to Printer"),
                 qPrintable(r.out));
        // The failed PDF posts nothing and leaves the one-time charge in place.
        QCOMPARE(ledgerEntries(dir), 0);
        QCOMPARE(rw::TypedFile<rw::PropertyRecord>(folder, rw::files::kProperty)
                     .read(1)
                     ->ChargeAmount[4],
                 80.0f);
    }
    // No PDF, and no temporary of one, is left in the data folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(".pdf").size(), 0);
}

// The PDF writer's full disk (RW_FAULT_PDF_AT: the file takes so many bytes, then no more),
// at its first page, part way and near its end: nothing is posted and nothing of the PDF is
// left; with room enough the same run prints and posts.
void TestBatchCli::pdfOnAFullDiskPostsNothing()
{
    QTemporaryDir dir;
    makeLetData(dir);
    QTemporaryDir out;
    const QString pdf = out.filePath("bills.pdf");
    // A run without a fault gives the full size of this PDF; it must exceed 1000 bytes so the cut
    // points below fall inside it.
    QCOMPARE(batch(dir, {"print-bills", "--pdf", pdf}).exitCode, 0);
    const qint64 whole = QFileInfo(pdf).size();
    QVERIFY(whole > 1000);
    QVERIFY(QFile::remove(pdf));
    // A snapshot taken after the measuring run, which only printed and changed no data.
    const auto before = folderBytes(dir);
    // Room for nothing, for a third of the pages, and for all but the end of the file.
    for (const qint64 room : {qint64(0), whole / 3, whole - 100}) {
        // The limit is passed through the environment; no locale is given.
        const Run r = batch(dir, {"print-bills", "--pdf", pdf, "--post"}, {}, {},
                            {"RW_FAULT_PDF_AT=" + QString::number(room)});
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(folderBytes(dir), before);  // History.dat and Property.dat as they were
        // No PDF or temporary of one is left behind in the output folder.
        QCOMPARE(pdfFilesIn(out.path()), QStringList());
        QVERIFY2(r.err.contains("Nothing was printed or posted") && r.err.contains(pdf),
                 qPrintable(r.err));
        QVERIFY2(!r.out.contains("Ledger Updated"), qPrintable(r.out));
    }
    // Four times the measured size is more than the run needs, so it prints and posts.
    const Run posted = batch(dir, {"print-bills", "--pdf", pdf, "--post"}, {}, {},
                             {"RW_FAULT_PDF_AT=" + QString::number(whole * 4)});
    QCOMPARE(posted.exitCode, 0);
    QCOMPARE(ledgerEntries(dir), kLetProperties * 3);  // rent, repairs and the marker of each
    QCOMPARE(pdfFilesIn(out.path()), QStringList{"bills.pdf"});
}

// The same on a real file system that fills up: a small tmpfs, where the test may mount one.
void TestBatchCli::pdfOnAFullFileSystemPostsNothing()
{
    QTemporaryDir out;
    // Mounting needs root, and a folder too small to mount leads to a skip rather than a failure.
    if (::geteuid() != 0)
        QSKIP("mounting a small file system needs root");
    // 16 KiB is less than the PDF of 60 properties needs, so the write runs out of room.
    if (QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=16k", "tmpfs", out.path()}) != 0)
        QSKIP("a small file system cannot be mounted here");
    // Unmounts when the test leaves, early returns included; made after the output folder, it is
    // destroyed before that folder is removed.
    struct Unmount {
        QString at;
        ~Unmount() { QProcess::execute("umount", {at}); }
    } unmount{out.path()};
    QTemporaryDir dir;
    makeLetData(dir);
    const auto before = folderBytes(dir);
    const QString pdf = out.filePath("bills.pdf");
    const Run r = batch(dir, {"print-bills", "--pdf", pdf, "--post"});
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(folderBytes(dir), before);
    QCOMPARE(pdfFilesIn(out.path()), QStringList());
    QVERIFY2(r.err.contains("Nothing was printed or posted") && r.err.contains(pdf),
             qPrintable(r.err));
}

void TestBatchCli::printBillsIntoOnePdf()
{
    QTemporaryDir dir;
    makeData(dir);
    const QString pdf = dir.filePath("bills.pdf");
    const Run r = batch(dir, {"print-bills", "--pdf", pdf, "--period", "January  2027"});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out.trimmed(), QString("Bills have been sent to Printer"));
    // Printing alone posts nothing.
    QCOMPARE(ledgerEntries(dir), 0);
    QProcess text;
    text.start("pdftotext", {"-layout", pdf, "-"});
    QVERIFY(text.waitForFinished(30000));
    const QString page = QString::fromUtf8(text.readAllStandardOutput());
    QVERIFY2(page.contains("Tenant A") && page.contains("Amount Due") && page.contains("500.00") &&
                 page.contains("January"),
             qPrintable(page));
    QVERIFY(!page.contains("Property B2"));  // the vacant property gets no invoice

    // Written under another name and renamed when complete: an earlier file of the name is
    // replaced whole and nothing else is left beside it.
    QCOMPARE(batch(dir, {"print-bills", "--pdf", pdf, "--period", "February  2027"}).exitCode, 0);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(".pdf"),
             QStringList{"bills.pdf"});
    text.start("pdftotext", {"-layout", pdf, "-"});
    QVERIFY(text.waitForFinished(30000));
    QVERIFY(QString::fromUtf8(text.readAllStandardOutput()).contains("February"));
}

void TestBatchCli::passwordProtectionNeedsLevel1()
{
    QTemporaryDir dir;
    makeData(dir);
    rw::updateSettings(dir.path().toStdString(), [](rw::LandlordRecord& r) {
        // The first password is the Level 1 password, the only one the batch jobs accept;
        // PasswordOn set to -1 turns the check on.
        rw::setPasswords(r, "boss", "clerk");
        r.PasswordOn = -1;
    });
    // The second password and no input at all are both refused with status 1, and nothing is
    // posted.
    QCOMPARE(batch(dir, {"post-bills"}, "clerk\n").exitCode, 1);
    QCOMPARE(batch(dir, {"post-bills"}).exitCode, 1);
    QCOMPARE(ledgerEntries(dir), 0);
    const Run ok = batch(dir, {"post-bills"}, "boss\n");
    QCOMPARE(ok.exitCode, 0);
    // The password is never echoed to either stream.
    QVERIFY(!ok.out.contains("boss") && !ok.err.contains("boss"));
    QCOMPARE(ledgerEntries(dir), 2);
}

void TestBatchCli::archiveThroughAnEntry()
{
    QTemporaryDir dir;
    makeData(dir);
    const std::filesystem::path folder = dir.path().toStdString();
    // An entry with a received amount is described as a receipt, otherwise as rent.
    const auto entry = [](const char* code, float charged, float received) {
        rw::HistoryRecord e;
        e.PropertyCode = code;
        e.EntryDate = "1/02/2026";
        e.Description = received != 0 ? "Receipt" : "Rent";
        e.Charged = charged;
        e.Received = received;
        return e;
    };
    // Four entries: A1 charged 500, B2 charged 100, A1 receiving 200, A1 charged 500 again.
    rw::TypedFile<rw::HistoryRecord>(folder, rw::files::kHistory)
        .rewriteAll(
            {entry("A1", 500, 0), entry("B2", 100, 0), entry("A1", 0, 200), entry("A1", 500, 0)});

    QVERIFY(batch(dir, {"--help"}).out.contains("archive --through N"));
    // A missing option, a missing count and a count that is not a number are usage errors with
    // status 2.
    for (const QStringList& wrong : {QStringList{"archive"}, QStringList{"archive", "--through"},
                                     QStringList{"archive", "--through", "2x"}})
        QCOMPARE(batch(dir, wrong).exitCode, 2);
    // Counts outside 1 to 4, the number of entries, are refused with status 3, and nothing is
    // archived.
    for (const char* outside : {"0", "5", "-1"}) {
        const Run refused = batch(dir, {"archive", "--through", outside});
        QCOMPARE(refused.exitCode, 3);
        QVERIFY(refused.err.contains("1 to 4"));
    }
    QCOMPARE(ledgerEntries(dir), 4);
    QVERIFY(!QFile::exists(dir.filePath("history.old")));

    // Protected data needs the Level 1 password here too.
    rw::updateSettings(folder, [](rw::LandlordRecord& r) {
        rw::setPasswords(r, "boss", "clerk");
        r.PasswordOn = -1;
    });
    // The second password is refused here as well.
    QCOMPARE(batch(dir, {"archive", "--through", "3"}, "clerk\n").exitCode, 1);
    QCOMPARE(ledgerEntries(dir), 4);

    // Archiving the first three entries leaves one balance per property: A1 500 − 200 = 300 and B2
    // 100, followed by A1's last rent, 3 entries in all.
    const Run done = batch(dir, {"archive", "--through", "3"}, "boss\n");
    QCOMPARE(done.exitCode, 0);
    QVERIFY(done.out.contains("Archived 3 entries"));
    const auto after = ledger(dir);
    QCOMPARE(after.size(), std::size_t(3));
    QCOMPARE(std::string(after[0].Description), std::string("Prev. Balance B/Fwd."));
    QCOMPARE(after[0].Charged, 300.0f);
    QCOMPARE(std::string(after[1].PropertyCode), std::string("B2"));
    QCOMPARE(after[1].Charged, 100.0f);
    // The three archived entries move to history.old.
    QCOMPARE(rw::RecordFile(folder, rw::files::kHistoryOld, 170).count(), 3);
}

void TestBatchCli::remindersDueOnADayReadOnly()
{
    QTemporaryDir dir;
    makeData(dir);
    const std::filesystem::path folder = dir.path().toStdString();
    // No file yet: nothing due, and none is made.
    const Run none = batch(dir, {"reminders", "--date", "07/03/2026"});
    QCOMPARE(none.exitCode, 0);
    QCOMPARE(none.out, QString());
    QVERIFY(!QFile::exists(dir.filePath("reminder.dat")));

    // Each reminder looks 5 days ahead; its date is stored as a day serial in a double.
    const auto reminder = [](rw::Date d, std::int16_t kind, const char* code, const char* text,
                             std::int16_t suppressed = 0) {
        rw::ReminderRecord r;
        r.ReminderDate = static_cast<double>(rw::daySerial(d));
        r.RepeatKind = kind;
        r.DaysAhead = 5;
        r.ReminderProperty = code;
        r.ReminderMessage = text;
        r.Suppressed = suppressed;
        return r;
    };
    // A one-off, a kind 1 and a kind 2 reminder, and a kind 2 reminder that is suppressed.
    rw::TypedFile<rw::ReminderRecord>(folder, rw::files::kReminder)
        .rewriteAll({reminder({2001, 3, 10}, 0, "A1", "Rent review"),
                     reminder({2026, 1, 31}, 1, "B2", "Gas check"),
                     reminder({2026, 3, 9}, 2, "C3", "Inspect"),
                     reminder({2026, 3, 8}, 2, "D4", "Hidden", -1)});
    const std::string before = driver::fileBytes(folder / rw::files::kReminder);

    // From Saturday 7 March 2026, A1 shows for Tuesday 10 March and C3 for Monday 9 March;
    // suppressed D4 is not listed, and B2 is not due yet.
    const Run ahead = batch(dir, {"reminders", "--date", "07/03/2026"});
    QCOMPARE(ahead.exitCode, 0);
    QCOMPARE(ahead.out, QString("A1  -  3 Days (Tue) to Rent review                   \n"
                                "C3  -  2 Days (Mon) to Inspect                       \n"));
    // On 31 March only B2, dated 31 January, is listed as due today.
    const Run due = batch(dir, {"reminders", "--date", "31/03/2026"});
    QCOMPARE(due.out, QString("B2  -  Today is Gas check                     \n"));
    // The one-off past on that day stays in the file: the subcommand writes nothing.
    QCOMPARE(driver::fileBytes(folder / rw::files::kReminder), before);

    QVERIFY(batch(dir, {"reminders", "--help"}).out.contains("reminders [--date D]"));
    QVERIFY(batch(dir, {"--help"}).out.contains("reminders [--date D]"));
    // A missing date, an unknown option and a month-first date are all usage errors with status 2;
    // the last names the day/month/year order.
    QCOMPARE(batch(dir, {"reminders", "--date"}).exitCode, 2);
    QCOMPARE(batch(dir, {"reminders", "--when", "today"}).exitCode, 2);
    const Run wrong = batch(dir, {"reminders", "--date", "03/31/2026"});
    QCOMPARE(wrong.exitCode, 2);
    QVERIFY(wrong.err.contains("day/month/year"));
}

void TestBatchCli::statusAndReportsReadOnly()
{
    QTemporaryDir dir;
    makeData(dir);
    // March bills give A1 a charge of 500 for the status and income reports.
    QCOMPARE(batch(dir, {"post-bills", "--date", "1/03/2026"}).exitCode, 0);
    const std::filesystem::path folder = dir.path().toStdString();
    // The saved report choices must come through the reports below unchanged.
    rw::writeLines(folder / rw::files::kRprtdata, {"[Report]", "LastReportType=Income"});
    const std::string choices = driver::fileBytes(folder / rw::files::kRprtdata);

    const Run status = batch(dir, {"status", "--unpaid"});
    QCOMPARE(status.exitCode, 0);
    const QStringList lines = status.out.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);  // A1 owes its rent; B2 has no bill; the two total lines
    // TA's line comes first and ends with the 500.00 it owes.
    QVERIFY(lines[0].startsWith("TA           Tenant A"));
    QVERIFY(lines[0].endsWith(" 500.00"));

    const Run income = batch(dir, {"report", "income", "--by", "property", "--from", "1/03/2026",
                                   "--to", "31/03/2026", "--charges"});
    QCOMPARE(income.exitCode, 0);
    QVERIFY(income.out.contains("      Property A1\n"));
    QVERIFY(income.out.contains("Total Charges    $ 500.00"));
    // Report lines end in a bare newline, with no carriage return.
    QVERIFY(!income.out.contains('\r'));
    const Run pdf = batch(dir, {"report", "income", "--by", "tenant", "--from", "1/03/2026", "--to",
                                "31/03/2026", "--receipts", "--pdf", "income.pdf"});
    QCOMPARE(pdf.exitCode, 0);
    // A relative PDF name lands in the working directory, which is the data folder.
    QVERIFY(driver::fileBytes(folder / "income.pdf").starts_with("%PDF"));
    QCOMPARE(driver::fileBytes(folder / rw::files::kRprtdata), choices);

    // Wrong usage: a grouping the type does not offer, no include box, a date not in the data's
    // order.
    QCOMPARE(batch(dir, {"report", "income", "--by", "description", "--from", "1/03/2026", "--to",
                         "31/03/2026", "--charges"})
                 .exitCode,
             2);
    QCOMPARE(batch(dir, {"report", "income", "--by", "property", "--from", "1/03/2026", "--to",
                         "31/03/2026"})
                 .exitCode,
             2);
    QCOMPARE(batch(dir, {"report", "expenses", "--by", "property", "--from", "03/31/2026", "--to",
                         "31/03/2026"})
                 .exitCode,
             2);
    QVERIFY(batch(dir, {"status", "--help"}).out.contains("--unpaid"));
}

void TestBatchCli::damagedExpensesAndRemindersAreNamedOnStandardError()
{
    QTemporaryDir dir;
    makeData(dir);
    const std::filesystem::path folder = dir.path().toStdString();
    const auto expense = [](const char* date, const char* code, float cost) {
        rw::ExpenseRecord e;
        e.PropertyCode = "A1";
        e.ExpenseDate = date;
        e.ExpenseCode = code;
        e.Cost = cost;
        return e;
    };
    // The middle expense's cost of 3e38 is no valid amount; the other two total 100 + 20.5 =
    // 120.50.
    rw::TypedFile<rw::ExpenseRecord>(folder, rw::files::kExpenses)
        .rewriteAll({expense("05/03/2026", "Plumbing", 100), expense("06/03/2026", "Roof", 3e38f),
                     expense("07/03/2026", "Gutters", 20.5f)});
    const Run report = batch(dir, {"report", "expenses", "--by", "property", "--from", "1/03/2026",
                                   "--to", "31/03/2026"});
    // Status 4, with one line on standard error naming the expense by its number, property, date
    // and code.
    QCOMPARE(report.exitCode, 4);
    QCOMPARE(report.err, QString("Expense 2 (A1, 06/03/2026, Roof): its cost is not a valid "
                                 "amount; the totals leave it out.\n"));
    QVERIFY2(report.out.contains("Total Expenses") && report.out.contains("$ 120.50\n"),
             qPrintable(report.out));
    QVERIFY(!report.out.contains("92233720368547758"));
    // The skipped expense is named in the report itself too.
    QVERIFY(report.out.contains("Expense 2 (A1, 06/03/2026, Roof)"));

    rw::ReminderRecord sound;
    sound.ReminderDate = static_cast<double>(rw::daySerial({2026, 3, 9}));
    sound.ReminderMessage = "Inspect";
    sound.ReminderProperty = "A1";
    sound.DaysAhead = 5;
    rw::ReminderRecord noDate = sound;
    // A reminder whose date is NaN; it is first in the file, so it is reminder 1.
    noDate.ReminderDate = std::numeric_limits<double>::quiet_NaN();
    noDate.ReminderMessage = "Lost";
    rw::TypedFile<rw::ReminderRecord>(folder, rw::files::kReminder).rewriteAll({noDate, sound});
    const Run reminders = batch(dir, {"reminders", "--date", "07/03/2026"});
    // The bad date is reported but is no failure: status 0, and the sound reminder is still listed
    // for Monday 9 March.
    QCOMPARE(reminders.exitCode, 0);
    QCOMPARE(reminders.err, QString("Reminder 1 (A1, \"Lost\"): its date is not a date; it is "
                                    "kept but never listed as due.\n"));
    QCOMPARE(reminders.out, QString("A1  -  2 Days (Mon) to Inspect                       \n"));
}

void TestBatchCli::dataOfEarlierReleasesUpgradedOrRefused_data()
{
    QTest::addColumn<QString>("release");
    QTest::addColumn<QString>("job");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");  // on standard error; empty: none about the release
    QTest::addColumn<QString>("releaseAfter");
    const QString upgraded = "the data were upgraded from release %1 to 5.3";
    const QString tooOld = "rentwick-batch: Your present data cannot be upgraded to this version";
    // Each job gets four rows: current data, two earlier releases that are upgraded, and one too
    // old, refused with status 3 and left at 2.39.
    for (const QString job : {"post-bills", "status"}) {
        const QByteArray j = job.toUtf8();
        QTest::newRow(j + " current") << "5.3" << job << 0 << QString() << "5.3";
        QTest::newRow(j + " 4.45") << "4.45" << job << 0 << upgraded.arg("4.45") << "5.3";
        QTest::newRow(j + " 5.23") << "5.23" << job << 0 << upgraded.arg("5.23") << "5.3";
        QTest::newRow(j + " too old") << "2.39" << job << 3 << tooOld << "2.39";
    }
}

// A job opens the folder as the program does: older data is upgraded first, data too old for
// that is refused and left as it was.
void TestBatchCli::dataOfEarlierReleasesUpgradedOrRefused()
{
    QFETCH(QString, release);
    QFETCH(QString, job);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    QFETCH(QString, releaseAfter);
    QTemporaryDir dir;
    makeData(dir);
    const std::filesystem::path folder = dir.path().toStdString();
    rw::updateSettings(folder,
                       [&](rw::LandlordRecord& r) { r.DataVersion = release.toStdString(); });
    // One rent entry before the run, so the status report has a charge to show.
    rw::HistoryRecord rent;  // a charge for the status report to show
    rent.PropertyCode = "A1";
    rent.TenantCode = "TA";
    rent.EntryDate = "1/02/2026";
    rent.Description = "Rent";
    rent.Charged = 500.0f;
    rw::TypedFile<rw::HistoryRecord>(folder, rw::files::kHistory).append(rent);
    // Taken after the data is set up, so a refused run can be shown to have changed nothing.
    const auto before = folderBytes(dir);

    QStringList args{job};
    // Posting needs a date; March has no bills in this data yet.
    if (job == "post-bills")
        args << "--date"
             << "1/03/2026";
    const Run r = batch(dir, args);
    QVERIFY2(r.exitCode == exitCode, qPrintable(r.err));
    if (message.isEmpty())
        QVERIFY2(!r.err.contains("release") && !r.err.contains("upgraded"), qPrintable(r.err));
    else
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
    // The stored release is trimmed before the comparison; it is 5.3 after an upgrade and
    // unchanged after a refusal.
    QCOMPARE(QString::fromStdString(rw::trim(rw::loadSettings(folder).DataVersion)), releaseAfter);
    if (exitCode != 0) {
        QCOMPARE(folderBytes(dir), before);
        return;
    }
    if (job == "post-bills")
        QCOMPARE(ledgerEntries(dir), 3);  // the rent before, the bill and its marker
    else
        QVERIFY2(r.out.startsWith("TA           Tenant A"), qPrintable(r.out));
    // Opened once more: nothing left to upgrade, and a job that only reads writes nothing.
    const auto upgradedBytes = folderBytes(dir);
    // A second job on the upgraded data reports no upgrade, and status, which only reads, leaves
    // every byte alone.
    const Run again = batch(dir, {"status"});
    QCOMPARE(again.exitCode, 0);
    QVERIFY2(!again.err.contains("upgraded"), qPrintable(again.err));
    QCOMPARE(folderBytes(dir), upgradedBytes);
}

// No settings file: refused before the lock, so not even the lock file is left.
void TestBatchCli::folderWithoutDataLeftAsItWas()
{
    QTemporaryDir dir;
    // Five jobs, reading and writing alike, are each refused with status 1 on a folder without
    // settings.
    for (const QStringList& job :
         {QStringList{"post-bills"}, QStringList{"status"}, QStringList{"reminders"},
          QStringList{"archive", "--through", "1"},
          QStringList{"receipt", "--property", "A1", "--amount", "5"}}) {
        const Run r = batch(dir, job);
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("no Rentwick data"), qPrintable(r.err));
        // Hidden entries are listed too, so a lock file left behind would fail this.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
    }
}

// "landlord.dat" made a folder (by hand, by a sync tool): the job says so and changes nothing,
// whether the folder also holds data or not.
void TestBatchCli::settingsFileThatIsAFolderIsNamedAsSuch()
{
    for (const bool withData : {false, true}) {
        QTemporaryDir dir;
        // With data, every file is made and the settings file then removed, so the folder of that
        // name sits among real data files.
        if (withData) {
            makeData(dir);
            QVERIFY(QFile::remove(dir.filePath(rw::files::kLandlord)));
        }
        QVERIFY(QDir(dir.path()).mkdir(rw::files::kLandlord));
        const auto before = folderBytes(dir);
        const Run r = batch(dir, {"status"});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(dir.filePath(rw::files::kLandlord) +
                                "\" is a folder, not the settings file"),
                 qPrintable(r.err));
        // The message must not call the data lost or say there is none.
        QVERIFY2(!r.err.contains("lost") && !r.err.contains("no Rentwick data"), qPrintable(r.err));
        QCOMPARE(folderBytes(dir), before);
    }
}

// A folder that cannot be written (a read-only disk, another user's folder): the jobs that
// only read run on it, still refused while another copy holds it; those that change data say
// it cannot be written, not that it is in use. Nothing in the folder changes.
void TestBatchCli::folderThatCannotBeWrittenIsReadOnly()
{
    QTemporaryDir dir;
    makeData(dir);
    // March bills first, so the reading jobs have data to show.
    QCOMPARE(batch(dir, {"post-bills", "--date", "1/03/2026"}).exitCode, 0);
    const auto before = folderBytes(dir);

    const Run status = batchReadOnly(dir, {"status"});
    // A child that could not make the folder read-only exits with this status, and the test skips.
    if (status.exitCode == rw::test::kCannotMakeReadOnly)
        QSKIP("this test may neither mount nor take another user's place");
    QVERIFY2(status.exitCode == 0, qPrintable(status.err));
    QVERIFY2(status.out.startsWith("TA           Tenant A"), qPrintable(status.out));
    const Run reminders = batchReadOnly(dir, {"reminders", "--date", "07/03/2026"});
    QVERIFY2(reminders.exitCode == 0, qPrintable(reminders.err));
    const Run income = batchReadOnly(dir, {"report", "income", "--by", "property", "--from",
                                           "1/03/2026", "--to", "31/03/2026", "--charges"});
    QVERIFY2(income.exitCode == 0, qPrintable(income.err));
    QVERIFY(income.out.contains("Total Charges    $ 500.00"));

    // The start of the message each changing job must give; the reason that follows comes from the
    // system.
    const QString cannot =
        "rentwick-batch: The data folder \"" + dir.path() + "\" cannot be written (";
    // A posting, an archive and a receipt: each fails with status 1 saying the folder cannot be
    // written, never that it is in use.
    for (const QStringList& job : {QStringList{"post-bills", "--date", "1/04/2026"},
                                   QStringList{"archive", "--through", "1"},
                                   QStringList{"receipt", "--property", "A1", "--amount", "5"}}) {
        const Run r = batchReadOnly(dir, job);
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(cannot) && !r.err.contains("already running"), qPrintable(r.err));
    }
    {
        // The lock holds on a folder that cannot be written too.
        const auto held = rw::FolderLock::acquire(dir.path().toStdString());
        QVERIFY(held.has_value());
        const Run inUse = batchReadOnly(dir, {"status"});
        QCOMPARE(inUse.exitCode, 1);
        QVERIFY2(inUse.err.contains("already running"), qPrintable(inUse.err));
    }
    // Across all of these runs nothing in the folder changed.
    QCOMPARE(folderBytes(dir), before);
}

// The program has the folder open and someone deletes ".rentwick.lock": a job is still
// refused and posts nothing.
void TestBatchCli::folderInUseWithoutItsLockFile()
{
    QTemporaryDir dir;
    makeData(dir);
    // The lock is taken and its file then deleted; the job must still see the folder as held.
    const auto held = rw::FolderLock::acquire(dir.path().toStdString());
    QVERIFY(held.has_value());
    QVERIFY(QFile::remove(dir.filePath(rw::kLockFileName)));
    const Run r = batch(dir, {"post-bills", "--date", "1/03/2026"});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains("already running"), qPrintable(r.err));
    QCOMPARE(ledgerEntries(dir), 0);
}

void TestBatchCli::damagedJournalRefusesEveryJobUntilDiscarded()
{
    QTemporaryDir dir;
    makeData(dir);
    const std::filesystem::path folder = dir.path().toStdString();
    // A posting before the journal is written, so the folder holds real data.
    QCOMPARE(batch(dir, {"post-bills", "--date", "01/03/2026"}).exitCode, 0);
    // Passwords are turned on so the recover run can be seen to need the Level 1 password.
    rw::updateSettings(folder, [](rw::LandlordRecord& r) {
        rw::setPasswords(r, "boss", "clerk");
        r.PasswordOn = -1;
    });
    const std::string journal = "RWJOURNAL 2\nkind 1\nfiles 2\nfile 9";  // cut short
    // The damaged journal written atomically beside the data, as the program would find it.
    rw::replaceFileAtomically(folder / "Rentwick.journal", journal);
    const auto before = folderBytes(dir);

    // A posting, an archive and the read-only status are each refused with status 1, naming the
    // journal and how to discard it, and the folder is left as it was.
    const QList<QStringList> jobs = {
        {"post-bills", "--date", "01/04/2026"}, {"archive", "--through", "1"}, {"status"}};
    for (const QStringList& job : jobs) {
        const Run refused = batch(dir, job);
        QCOMPARE(refused.exitCode, 1);
        QVERIFY2(refused.err.contains(dir.filePath("Rentwick.journal") + "\", is damaged") &&
                     refused.err.contains("rentwick-batch recover --discard-journal"),
                 qPrintable(refused.err));
        QVERIFY(folderBytes(dir) == before);
    }
    // recover needs --discard-journal and takes no other option: both runs are usage errors with
    // status 2.
    QCOMPARE(batch(dir, {"recover"}).exitCode, 2);
    QCOMPARE(batch(dir, {"recover", "--discard-journal", "--again"}).exitCode, 2);
    const Run help = batch(dir, {"recover", "--help"});
    QCOMPARE(help.exitCode, 0);
    QVERIFY(help.out.contains("--discard-journal"));
    QVERIFY(folderBytes(dir) == before);

    // The Level 1 password, as every subcommand asks it.
    QCOMPARE(batch(dir, {"recover", "--discard-journal"}).exitCode, 1);
    QCOMPARE(batch(dir, {"recover", "--discard-journal"}, "clerk\n").exitCode, 1);
    QVERIFY(folderBytes(dir) == before);

    const Run discarded = batch(dir, {"recover", "--discard-journal"}, "boss\n");
    QCOMPARE(discarded.exitCode, 0);
    QVERIFY2(discarded.out.contains("Rentwick.journal.discarded-"), qPrintable(discarded.out));
    auto after = folderBytes(dir);
    QString kept;
    // The discarded journal goes into a new entry whose name begins with this prefix; its name is
    // kept and the entry dropped, so the rest can be compared.
    for (auto it = after.begin(); it != after.end();) {
        if (it->first.starts_with("Rentwick.journal.discarded-")) {
            kept = QString::fromStdString(it->first);
            it = after.erase(it);
        } else {
            ++it;
        }
    }
    // Apart from that new entry, the only change is that the journal is gone from the folder.
    auto expected = before;
    expected.erase("Rentwick.journal");
    QVERIFY(after == expected);
    // The journal's bytes are kept unchanged inside that entry.
    QCOMPARE(driver::fileBytes(folder / kept.toStdString() / "Rentwick.journal"), journal);

    // With the journal gone, a job runs again.
    QCOMPARE(batch(dir, {"status"}, "boss\n").exitCode, 0);
    // A second discard finds no journal: status 0, reporting that there is no record.
    const Run none = batch(dir, {"recover", "--discard-journal"}, "boss\n");
    QCOMPARE(none.exitCode, 0);
    QVERIFY2(none.out.contains("no record"), qPrintable(none.out));
}

QTEST_MAIN(TestBatchCli)
#include "test_batch_cli.moc"
