// rentwick-batch receipt and receipts run as a separate program on a temporary data folder.

#include "settings/passwords.h"
#include "store/data_files.h"
#include "store/record_file.h"
#include "store/records.h"
#include "store/settings.h"
#include "store/text.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The exit code and both output streams of one batch run, each stream decoded as UTF-8.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// `extra`: more of the environment ("NAME=value").
Run batch(const QTemporaryDir& dir, const QStringList& args, const QByteArray& input = {},
          const QStringList& extra = {})
{
    QProcess p;
    p.setWorkingDirectory(dir.path());
    // The child gets its own environment only when extra settings are given. It is the system
    // environment with each NAME=value laid over it, split at the first '=', so a value may itself
    // contain '='.
    if (!extra.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString& setting : extra)
            env.insert(setting.section('=', 0, 0), setting.section('=', 1));
        p.setProcessEnvironment(env);
    }
    p.start(RW_BATCH_EXE, args);
    // The input is written before standard input is closed. This is how a password answer such as
    // "boss\n" reaches a prompt; an empty input means any prompt reads end of input.
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// A1 (tenant TA) owes 550.00; B2 has no tenant.
void makeData(const QTemporaryDir& dir)
{
    // The ledger holds one charge of 550 on A1, and no receipts, so A1's balance starts at 550.00.
    const std::filesystem::path folder = dir.path().toStdString();
    rw::createSettings(folder);
    rw::updateSettings(folder, [](rw::LandlordRecord& r) {
        r.DataVersion = "5.3";
        r.DateFormat = "aus";
        r.HeadingLine1 = "Acme Lettings";
        r.MoneySymbol = "$";
    });
    rw::TypedFile<rw::PropertyRecord> properties(folder, rw::files::kProperty);
    for (const char* code : {"A1", "B2"}) {
        rw::PropertyRecord p = rw::PropertyRecord::blank();
        p.PropertyCode = code;
        // Only A1 gets a tenant; B2 is left with an empty tenant code, which is the vacant case
        // the CSV import posts against later.
        p.TenantCode = std::string(code) == "A1" ? "TA" : "";
        properties.append(p);
    }
    rw::TenantRecord t;
    t.TenantCode = "TA";
    t.TenantName = "Tenant A";
    rw::TypedFile<rw::TenantRecord>(folder, rw::files::kTenant).append(t);
    rw::HistoryRecord h;
    h.PropertyCode = "A1";
    h.EntryDate = "01/03/2026";
    h.Description = "Rent";
    h.Charged = 550;
    rw::TypedFile<rw::HistoryRecord>(folder, rw::files::kHistory).append(h);
}

// Reads every entry of History.dat afresh on each call, so it reflects what the batch process
// wrote.
std::vector<rw::HistoryRecord> ledger(const QTemporaryDir& dir)
{
    return rw::TypedFile<rw::HistoryRecord>(dir.path().toStdString(), rw::files::kHistory)
        .readAll();
}

// Creates the file, or empties an existing one, and then writes the given bytes.
void writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    QFile f(dir.filePath(name));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

}  // namespace

class TestBatchReceipts : public QObject {
    Q_OBJECT
private slots:
    void usageIsDocumented();
    void oneReceiptPostedAndPrintedToPdf();
    void refusedReceiptsPostNothing();
    void receiptPdfOnAFullDiskPostsNothing();
    void csvImportPostsEveryRowOrNone();
    void rowsPostedBeforeAreRefusedUnlessAskedAgain();
    void passwordProtectionNeedsLevel1();
};

void TestBatchReceipts::usageIsDocumented()
{
    QTemporaryDir dir;
    // --help exits 0 and prints the usage lines. A receipt without --amount, receipts without
    // --csv, and an unknown option each exit 2.
    const Run help = batch(dir, {"--help"});
    QCOMPARE(help.exitCode, 0);
    QVERIFY(help.out.contains("receipt --property CODE --amount X"));
    QVERIFY(help.out.contains("receipts --csv FILE [--dry-run]"));
    QCOMPARE(batch(dir, {"receipt", "--property", "A1"}).exitCode, 2);
    QCOMPARE(batch(dir, {"receipts"}).exitCode, 2);
    QCOMPARE(batch(dir, {"receipts", "--csv", "x.csv", "--bogus"}).exitCode, 2);
}

void TestBatchReceipts::oneReceiptPostedAndPrintedToPdf()
{
    QTemporaryDir dir;
    makeData(dir);
    // Receipt of 200 against the 550 owed: 550 - 200 leaves the balance of 350.00 that the run
    // reports.
    const Run run = batch(dir, {"receipt", "--property", "A1", "--amount", "200", "--date",
                                "5/03/2026", "--reference", "CHQ 9", "--pdf", "r.pdf"});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.contains("the balance is 350.00"), qPrintable(run.out));
    const auto entries = ledger(dir);
    QCOMPARE(entries.size(), std::size_t(2));
    // Entry 0 is the charge made in makeData, so entry 1 is the receipt. Its tenant code is copied
    // from the property's tenant, TA.
    QCOMPARE(rw::trim(entries[1].Description), std::string("Receipt"));
    QCOMPARE(entries[1].Received, 200.0f);
    QCOMPARE(rw::trim(entries[1].Reference), std::string("CHQ 9"));
    QCOMPARE(rw::trim(entries[1].TenantCode), std::string("TA"));
    QFile pdf(dir.filePath("r.pdf"));
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    // A PDF file starts with the bytes %PDF-, which is enough to show that a PDF was written.
    QVERIFY(pdf.read(5) == "%PDF-");
}

void TestBatchReceipts::refusedReceiptsPostNothing()
{
    QTemporaryDir dir;
    makeData(dir);
    struct Case {
        QStringList args;
        int exitCode;
        const char* told;
    };
    // Exit 3 is expected for input that is read but refused, 2 for a date argument that cannot be
    // parsed at all, and 1 when the PDF cannot be written. Each case must also say why on standard
    // error.
    const Case cases[] = {
        {{"--property", "ZZ", "--amount", "5"}, 3, "no property with the code \"ZZ\""},
        {{"--property", "A1", "--amount", "abc"}, 3, "Type the amount received as a number"},
        {{"--property", "A1", "--amount", "-5"}, 3, "This receipt is negative (a refund)."},
        {{"--property", "A1", "--amount", "5", "--date", "31/12/1999"},
         3,
         "Possibly illegal Date format."},
        {{"--property", "A1", "--amount", "5", "--date", "2026-13-01"}, 2, "is not a date"},
        {{"--property", "A1", "--amount", "5", "--pdf", "missing/dir/r.pdf"},
         1,
         "nothing was posted"},
    };
    for (const auto& c : cases) {
        const Run run = batch(dir, QStringList{"receipt"} + c.args);
        QCOMPARE(run.exitCode, c.exitCode);
        QVERIFY2(run.err.contains(c.told), qPrintable(run.err));
    }
    // Every refused case posted nothing, so the ledger still holds only the charge made in
    // makeData; the PDF path in the missing folder never came into being.
    QCOMPARE(ledger(dir).size(), std::size_t(1));
    QVERIFY(!QFile::exists(dir.filePath("missing/dir/r.pdf")));

    // The same negative amount is accepted once --refund is given, and it adds one entry.
    const Run refund = batch(dir, {"receipt", "--property", "A1", "--amount", "-5", "--refund"});
    QCOMPARE(refund.exitCode, 0);
    QCOMPARE(ledger(dir).size(), std::size_t(2));
}

// The receipt is printed whole, with the balance its posting leaves, before it is posted: a
// PDF on a full disk (the PDF writer's seam RW_FAULT_PDF_AT) posts nothing and leaves no file.
void TestBatchReceipts::receiptPdfOnAFullDiskPostsNothing()
{
    QTemporaryDir dir;
    makeData(dir);
    const QString history = dir.filePath(QString::fromLatin1(rw::files::kHistory));
    const auto bytes = [](const QString& name) {
        QFile f(name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
    };
    const QByteArray before = bytes(history);
    const QStringList receipt = {"receipt", "--property", "A1",    "--amount", "200",
                                 "--date",  "5/03/2026",  "--pdf", "r.pdf"};
    // With RW_FAULT_PDF_AT set to either of these values, the run exits 1, names r.pdf, and leaves
    // History.dat byte for byte as before. No .pdf file is left in the folder, hidden files
    // included.
    for (const char* room : {"0", "1000"}) {
        const Run run = batch(dir, receipt, {}, {QString("RW_FAULT_PDF_AT=") + room});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(bytes(history), before);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(".pdf"),
                 QStringList());
        QVERIFY2(run.err.contains("r.pdf") && run.err.contains("nothing was posted"),
                 qPrintable(run.err));
    }
    // With this larger RW_FAULT_PDF_AT value the PDF completes and the receipt is posted as the
    // second entry.
    const Run run = batch(dir, receipt, {}, {"RW_FAULT_PDF_AT=10000000"});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(ledger(dir).size(), std::size_t(2));
    QProcess text;
    // pdftotext extracts the page text. The receipt must show the 200.00 received and the 350.00
    // balance left after posting it, which confirms the printout carries the balance of a posting
    // not yet made.
    text.start("pdftotext", {"-layout", dir.filePath("r.pdf"), "-"});
    QVERIFY(text.waitForFinished(30000));
    const QString page = QString::fromUtf8(text.readAllStandardOutput());
    QVERIFY2(page.contains("350.00") && page.contains("200.00"), qPrintable(page));
}

void TestBatchReceipts::csvImportPostsEveryRowOrNone()
{
    QTemporaryDir dir;
    makeData(dir);
    // Semicolon-separated rows where the header is row 1. Row 3 names C9, which does not exist, so
    // the whole file is refused with exit 3, and row 2's valid receipt is not posted either.
    writeFile(dir, "bad.csv",
              "Date;Property;Amount;Reference\n"
              "02/03/2026;A1;100;BANK 1\n"
              "03/03/2026;C9;50;BANK 2\n");
    const Run bad = batch(dir, {"receipts", "--csv", "bad.csv"});
    QCOMPARE(bad.exitCode, 3);
    QVERIFY2(bad.err.contains("row 3: there is no property with the code \"C9\""),
             qPrintable(bad.err));
    QCOMPARE(ledger(dir).size(), std::size_t(1));

    // The columns come in a different order, with an extra memo column. The quoted "1,000.00" is
    // read as 1000, and the comma inside the quoted memo does not split the field.
    writeFile(dir, "march.csv",
              "amount,memo,property,date\n"
              "\"1,000.00\",\"rent, March\",A1,02/03/2026\n"
              "25.5,,B2,03/03/2026\n");
    const Run dry = batch(dir, {"receipts", "--csv", "march.csv", "--dry-run"});
    QCOMPARE(dry.exitCode, 0);
    // Either spelling of the day is accepted, so the test does not depend on whether the dry run
    // pads the day. A dry run posts nothing.
    QVERIFY2(dry.out.contains("Would post: 2/03/2026  A1  1000.00") ||
                 dry.out.contains("Would post: 02/03/2026  A1  1000.00"),
             qPrintable(dry.out));
    QCOMPARE(ledger(dir).size(), std::size_t(1));

    const Run run = batch(dir, {"receipts", "--csv", "march.csv"});
    QCOMPARE(run.exitCode, 0);
    // B2 has no tenant, so its receipt is posted with an empty tenant code.
    QVERIFY(run.out.contains("2 receipts posted."));
    const auto entries = ledger(dir);
    QCOMPARE(entries.size(), std::size_t(3));
    QCOMPARE(rw::trim(entries[1].PropertyCode), std::string("A1"));
    QCOMPARE(entries[1].Received, 1000.0f);
    QCOMPARE(rw::trim(entries[2].PropertyCode), std::string("B2"));
    QCOMPARE(entries[2].Received, 25.5f);
    QCOMPARE(rw::trim(entries[2].TenantCode), std::string());
}

// An import that ended (even one killed after it posted, before it said so) is in the
// log; running it again, or a file holding some of its rows, posts nothing unless --again.
void TestBatchReceipts::rowsPostedBeforeAreRefusedUnlessAskedAgain()
{
    QTemporaryDir dir;
    makeData(dir);
    writeFile(dir, "march.csv",
              "date,property,amount,reference\n"
              "02/03/2026,A1,100,BANK 1\n"
              "03/03/2026,B2,25.50,\n");
    QCOMPARE(batch(dir, {"receipts", "--csv", "march.csv"}).exitCode, 0);
    QCOMPARE(ledger(dir).size(), std::size_t(3));
    // The refusal message and the dry-run notes name the day of the earlier import in yyyy-MM-dd
    // form.
    const QString today = QDate::currentDate().toString("yyyy-MM-dd");
    const auto logBytes = [&dir] {
        QFile f(dir.filePath("Imports.log"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray logged = logBytes();

    // Re-running the same file is refused with exit 3, naming both data rows. Neither the ledger
    // nor Imports.log changes.
    const Run twice = batch(dir, {"receipts", "--csv", "march.csv"});
    QCOMPARE(twice.exitCode, 3);
    QVERIFY2(twice.err.contains("Rows 2 and 3 were posted by an earlier import on " + today +
                                " (march.csv); nothing was posted. Add --again to post them "
                                "anyway."),
             qPrintable(twice.err));
    QCOMPARE(ledger(dir).size(), std::size_t(3));
    QVERIFY(logged.contains("march.csv"));
    QCOMPARE(logBytes(), logged);

    const Run dry = batch(dir, {"receipts", "--csv", "march.csv", "--dry-run"});
    QCOMPARE(dry.exitCode, 0);
    // The dry run still succeeds, marks each of the two rows as posted before, and warns that the
    // real import would post nothing.
    QCOMPARE(dry.out.count("(posted before: " + today + ", march.csv)"), 2);
    QVERIFY2(dry.out.contains("without --again the import posts nothing"), qPrintable(dry.out));

    // One new row among old ones: the old rows are named and nothing is posted.
    writeFile(dir, "mixed.csv",
              "date,property,amount,reference\n"
              "02/03/2026,A1,100.00,BANK 1\n"
              "04/03/2026,A1,300,BANK 3\n"
              "3/3/2026,B2,25.5,\n");
    // Rows 2 and 4 are recognised as the rows already posted even though they spell the amount
    // (100.00, 25.5) and the date (3/3/2026) differently; the new row 3 is not named. The import
    // posts nothing.
    const Run mixed = batch(dir, {"receipts", "--csv", "mixed.csv"});
    QCOMPARE(mixed.exitCode, 3);
    QVERIFY2(mixed.err.contains("Rows 2 and 4 were posted by an earlier import on " + today +
                                " (march.csv); nothing was posted."),
             qPrintable(mixed.err));
    QCOMPARE(ledger(dir).size(), std::size_t(3));

    // With --again all three rows of mixed.csv are posted: 3 + 3 entries, with entry 4 being row
    // 3's 300.
    const Run again = batch(dir, {"receipts", "--csv", "mixed.csv", "--again"});
    QCOMPARE(again.exitCode, 0);
    const auto entries = ledger(dir);
    QCOMPARE(entries.size(), std::size_t(6));
    QCOMPARE(entries[4].Received, 300.0f);
    // What --again posted is in the log too.
    QCOMPARE(batch(dir, {"receipts", "--csv", "mixed.csv"}).exitCode, 3);

    // A log line that does not check out refuses the import, naming the line.
    QFile log(dir.filePath("Imports.log"));
    // A hand-written line in the log's tab-separated form, which the batch program does not accept
    // as checked. After it, an import of an unrelated row exits 1, names the log and the line, and
    // posts nothing.
    QVERIFY(log.open(QIODevice::Append));
    log.write("row\t2026-03-05\tA1\t100\t\t0000000000000000\r\n");
    log.close();
    writeFile(dir, "new.csv", "date,property,amount\n05/03/2026,A1,1\n");
    const Run damaged = batch(dir, {"receipts", "--csv", "new.csv"});
    QCOMPARE(damaged.exitCode, 1);
    QVERIFY2(damaged.err.contains("Imports.log\" is damaged at line 8: the line does not check"),
             qPrintable(damaged.err));
    QVERIFY2(damaged.err.contains("Nothing was posted."), qPrintable(damaged.err));
    QCOMPARE(ledger(dir).size(), std::size_t(6));
}

void TestBatchReceipts::passwordProtectionNeedsLevel1()
{
    QTemporaryDir dir;
    makeData(dir);
    // Two passwords are set and protection is turned on with -1. The password is then typed on
    // standard input: "clerk" is refused with exit 1 and nothing posted, while "boss" posts the
    // receipt.
    rw::updateSettings(dir.path().toStdString(), [](rw::LandlordRecord& r) {
        rw::setPasswords(r, "boss", "clerk");
        r.PasswordOn = -1;
    });
    const QStringList args{"receipt", "--property", "A1", "--amount", "10"};
    QCOMPARE(batch(dir, args, "clerk\n").exitCode, 1);
    QCOMPARE(ledger(dir).size(), std::size_t(1));
    QCOMPARE(batch(dir, args, "boss\n").exitCode, 0);
    QCOMPARE(ledger(dir).size(), std::size_t(2));
}

QTEST_MAIN(TestBatchReceipts)
#include "test_batch_receipts.moc"
