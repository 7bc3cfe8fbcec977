// rentwick-batch jobs that write the ledger over a History.dat ending in a part of an entry
// too short to count: each keeps the part in a file of its own and says so on standard error.

#include "store/data_files.h"
#include "store/record_file.h"
#include "store/records.h"
#include "store/settings.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The exit code and both output streams of one run of the batch program, with the streams decoded
// as UTF-8.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

Run batch(const QTemporaryDir& dir, const QStringList& args)
{
    QProcess p;
    p.setWorkingDirectory(dir.path());
    p.start(RW_BATCH_EXE, args);
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// A1 let to TA at 500.00 a month, two ledger entries, then `tail`.
void makeData(const QTemporaryDir& dir, const QByteArray& tail)
{
    // Everything up to the two ledger entries goes through the store's own writers, so History.dat
    // starts with exactly two whole entries.
    const std::filesystem::path folder = dir.path().toStdString();
    rw::createSettings(folder);
    rw::updateSettings(folder, [](rw::LandlordRecord& r) {
        r.DataVersion = "5.3";
        r.DateFormat = "aus";
    });
    rw::PropertyRecord p = rw::PropertyRecord::blank();
    p.PropertyCode = "A1";
    p.PropertyName = "Property A1";
    p.TenantCode = "TA";
    p.ChargeDesc[1] = "Rent";
    p.ChargeAmount[1] = 500.0f;
    rw::TypedFile<rw::PropertyRecord>(folder, rw::files::kProperty).append(p);
    rw::TenantRecord t;
    t.TenantCode = "TA";
    t.TenantName = "Tenant A";
    rw::TypedFile<rw::TenantRecord>(folder, rw::files::kTenant).append(t);
    rw::HistoryRecord h;
    h.PropertyCode = "A1";
    h.TenantCode = "TA";
    h.EntryDate = "01/03/2026";
    h.Description = "Rent";
    h.Charged = 500;
    // The same entry is appended twice, which gives History.dat a length of exactly two record
    // lengths before the tail is added.
    const rw::TypedFile<rw::HistoryRecord> ledger(folder, rw::files::kHistory);
    ledger.append(h);
    ledger.append(h);
    // The tail is appended with a plain QFile rather than the store, so the file ends in bytes
    // that fill less than one record.
    QFile f(dir.filePath("History.dat"));
    QVERIFY(f.open(QIODevice::Append));
    f.write(tail);
}

}  // namespace

class TestBatchPartialTail : public QObject {
    Q_OBJECT
private slots:
    void ledgerWritersKeepThePart_data();
    void ledgerWritersKeepThePart();
};

void TestBatchPartialTail::ledgerWritersKeepThePart_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("entries");  // in History.dat afterwards
    // The last column is the count of whole entries left afterwards, starting from two: post-bills
    // adds two, each receipt job adds one, and archive --through 1 leaves two.
    QTest::newRow("post-bills") << QStringList{"post-bills", "--date", "1/04/2026"} << 4;
    QTest::newRow("receipt") << QStringList{"receipt", "--property", "A1",       "--amount",
                                            "100",     "--date",     "2/04/2026"}
                             << 3;
    QTest::newRow("receipts") << QStringList{"receipts", "--csv", "april.csv"} << 3;
    QTest::newRow("archive") << QStringList{"archive", "--through", "1"} << 2;
}

void TestBatchPartialTail::ledgerWritersKeepThePart()
{
    QFETCH(QStringList, args);
    QFETCH(int, entries);
    QTemporaryDir dir;
    // These are 23 bytes, which is the count the expected message names below.
    const QByteArray tail = "a part of an entry, cut";
    makeData(dir, tail);
    // april.csv is written for every row but only the receipts job reads it; the other jobs ignore
    // it.
    QFile csv(dir.filePath("april.csv"));
    QVERIFY(csv.open(QIODevice::WriteOnly));
    csv.write("date,property,amount\n02/04/2026,A1,100\n");
    csv.close();

    const Run run = batch(dir, args);
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    // Exactly one side file named History.dat.tail-something must exist, and it must hold the cut
    // bytes unchanged.
    const QStringList side =
        QDir(dir.path()).entryList({"History.dat.tail-*"}, QDir::Files, QDir::Name);
    QCOMPARE(side.size(), 1);
    QFile kept(dir.filePath(side.front()));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), tail);
    const QString message = "History.dat ended in 23 bytes that are not a whole entry; they have "
                            "been kept in \"" +
                            side.front() + "\".";
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    // The notice goes only to standard error and never to standard output.
    QVERIFY2(!run.out.contains("ended in"), qPrintable(run.out));
    // History.dat is left holding whole records only: the expected size is entries times kLength,
    // so the 23 bytes are no longer in it.
    QCOMPARE(QFileInfo(dir.filePath("History.dat")).size(),
             qint64(entries) * qint64(rw::HistoryRecord::kLength));

    // The next start removes its own leftovers only: the kept part stays.
    QCOMPARE(batch(dir, {"status"}).exitCode, 0);
    // A later status run must leave the kept part in place.
    QVERIFY(QFile::exists(dir.filePath(side.front())));
}

QTEST_MAIN(TestBatchPartialTail)
#include "test_batch_partial_tail.moc"
