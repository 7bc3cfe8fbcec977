// rentwick-batch run as a separate program on a temporary data folder.

#include "settings/passwords.h"
#include "store/data_files.h"
#include "store/record_file.h"
#include "store/records.h"
#include "store/settings.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

Run batch(const QTemporaryDir& dir, const QStringList& args, const QByteArray& input = {})
{
    QProcess p;
    p.setWorkingDirectory(dir.path());
    p.start(RW_BATCH_EXE, args);
    p.write(input);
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
        r.DataVersion = "5.3";
        r.DateFormat = "aus";
    });
    rw::TypedFile<rw::PropertyRecord> properties(folder, rw::files::kProperty);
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
    return rw::RecordFile(dir.path().toStdString(), rw::files::kHistory, 170).count();
}

}  // namespace

class TestBatchCli : public QObject {
    Q_OBJECT
private slots:
    void usageAndWrongArguments();
    void postBillsOnceThenAskedToConfirm();
    void printBillsIntoOnePdf();
    void passwordProtectionNeedsLevel1();
};

void TestBatchCli::usageAndWrongArguments()
{
    QTemporaryDir dir;
    const Run help = batch(dir, {"--help"});
    QCOMPARE(help.exitCode, 0);
    QVERIFY(help.out.contains("post-bills") && help.out.contains("print-bills --pdf FILE"));
    QCOMPARE(batch(dir, {"print-bills"}).exitCode, 2);
    QCOMPARE(batch(dir, {"post-bills", "--pdf", "x.pdf"}).exitCode, 2);
    const Run empty = batch(dir, {"post-bills"});
    QCOMPARE(empty.exitCode, 1);
    QVERIFY(empty.err.contains("landlord.dat is missing"));
}

void TestBatchCli::postBillsOnceThenAskedToConfirm()
{
    QTemporaryDir dir;
    makeData(dir);
    const Run first = batch(dir, {"post-bills", "--date", "1/12/2026"});
    QCOMPARE(first.exitCode, 0);
    QCOMPARE(first.out.trimmed(), QString("Ledger has been Updated"));
    QVERIFY(first.err.contains("No Tenant for Property B2"));
    QCOMPARE(ledgerEntries(dir), 2);  // rent and the marker

    // The same month again: refused unless asked for.
    const Run second = batch(dir, {"post-bills"});
    QCOMPARE(second.exitCode, 3);
    QVERIFY(second.err.contains("Bills have already been posted this month."));
    QCOMPARE(ledgerEntries(dir), 2);
    QCOMPARE(batch(dir, {"post-bills", "--again"}).exitCode, 0);
    QCOMPARE(ledgerEntries(dir), 4);

    QCOMPARE(batch(dir, {"post-bills", "--again", "--date", "31/31/2026"}).exitCode, 2);
}

void TestBatchCli::printBillsIntoOnePdf()
{
    QTemporaryDir dir;
    makeData(dir);
    const QString pdf = dir.filePath("bills.pdf");
    const Run r = batch(dir, {"print-bills", "--pdf", pdf, "--period", "January  2027"});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out.trimmed(), QString("Bills have been sent to Printer"));
    QCOMPARE(ledgerEntries(dir), 0);
    QProcess text;
    text.start("pdftotext", {"-layout", pdf, "-"});
    QVERIFY(text.waitForFinished(30000));
    const QString page = QString::fromUtf8(text.readAllStandardOutput());
    QVERIFY2(page.contains("Tenant A") && page.contains("Amount Due") &&
                 page.contains("500.00") && page.contains("January"),
             qPrintable(page));
    QVERIFY(!page.contains("Property B2"));  // the vacant property gets no invoice
}

void TestBatchCli::passwordProtectionNeedsLevel1()
{
    QTemporaryDir dir;
    makeData(dir);
    rw::updateSettings(dir.path().toStdString(), [](rw::LandlordRecord& r) {
        rw::setPasswords(r, "boss", "clerk");
        r.PasswordOn = -1;
    });
    QCOMPARE(batch(dir, {"post-bills"}, "clerk\n").exitCode, 1);
    QCOMPARE(batch(dir, {"post-bills"}).exitCode, 1);
    QCOMPARE(ledgerEntries(dir), 0);
    const Run ok = batch(dir, {"post-bills"}, "boss\n");
    QCOMPARE(ok.exitCode, 0);
    QVERIFY(!ok.out.contains("boss") && !ok.err.contains("boss"));
    QCOMPARE(ledgerEntries(dir), 2);
}

QTEST_MAIN(TestBatchCli)
#include "test_batch_cli.moc"
