// Invoices painted by the Qt printer into PDF files and read back with pdftotext, and the
// font, column and picture measures the layouts depend on.

#include "billing/invoice.h"
#include "platform/qt_print_document.h"
#include "store/leftovers.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QImage>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// A bill line from the texts it shows.
rw::BillLine shownLine(std::string description, std::string_view net, std::string_view tax,
                       std::string_view total)
{
    // Each amount is built from its displayed text, so the printed columns can be checked against
    // these exact strings.
    return {std::move(description), rw::BillAmount::fromShown(net), rw::BillAmount::fromShown(tax),
            rw::BillAmount::fromShown(total)};
}

// Five heading lines in Arial, with sizes 20, 12, 12, 10 and 10. The italic flags are the strings
// "false", not booleans.
rw::LandlordRecord sampleSettings()
{
    rw::LandlordRecord s;
    s.HeadingLine1 = "Harbourside Lettings";
    s.HeadingLine2 = "14 Quay Street";
    s.HeadingLine3 = "Port Ellis 3021";
    s.HeadingLine4 = "ph: 555 0142";
    s.HeadingLine5 = "accounts@harbourside.example";
    s.HeadingFont1 = s.HeadingFont2 = s.HeadingFont3 = s.HeadingFont4 = s.HeadingFont5 = "Arial";
    s.HeadingSize1 = 20;
    s.HeadingSize2 = s.HeadingSize3 = 12;
    s.HeadingSize4 = s.HeadingSize5 = 10;
    s.HeadingItalic1 = s.HeadingItalic2 = s.HeadingItalic3 = s.HeadingItalic4 = s.HeadingItalic5 =
        "false";
    s.BillTitle = "TAX INVOICE";
    s.BillTitleFont = "Arial";
    s.BillTitleSize = 18;
    s.BillTitleItalic = "false";
    s.MoneySymbol = "$";
    s.TaxName = "Tax";
    s.PeriodHeading = "Rental Period";
    return s;
}

rw::Bill sampleBill(const std::string& tenant, const std::string& amountDue)
{
    // Only Lines[1] is filled. Its tax of 50.00 and net of 500.00 agree with TaxTotal, NetCharges
    // and NetChargesTax; only AmountDue varies between calls, so a credit such as "-25.50" can be
    // tested.
    rw::Bill b;
    b.PropertyCode = "QUAY14";
    b.TenantFound = true;
    b.Addressee = {tenant, "7 Elm Court", "Northfield", "Port Ellis   3022"};
    b.PropertyName = "Quay Street Flat 2";
    b.PropertyAddress1 = "14 Quay Street";
    // The trailing spaces are padding; the test only looks for "Payment Due by 1st of the month"
    // as a prefix in the text.
    b.PaymentDue = "1st of the month    ";
    b.Lines[1] = shownLine("Rent", "500.00", "50.00", "550.00");
    b.TaxTotal = rw::Cents::fromText("50.00");
    b.ChargesTotal = b.NetCharges = rw::Cents::fromText("500.00");
    b.NetChargesTax = rw::Cents::fromText("50.00");
    b.AmountDue = rw::Cents::fromText(amountDue);
    b.BillDate = "15/03/2024";
    return b;
}

// Runs a poppler tool and returns what it printed; fails the test when it does not run.
QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // A run that fails to start, crashes, exits non-zero or exceeds 30 seconds gives an empty
    // string after logging stderr. The later checks then fail instead of the test hanging.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        qWarning() << program << arguments << process.readAllStandardError();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString pageText(const QString& pdf, int page)
{
    const QString n = QString::number(page);
    // -layout keeps words roughly in their printed columns. Equal -f and -l extract just that
    // page, and "-" sends the text to stdout.
    return run("pdftotext", {"-layout", "-f", n, "-l", n, pdf, "-"});
}

int pageCount(const QString& pdf)
{
    // Reads the "Pages:" line of pdfinfo; -1 when it is absent, for example when pdfinfo did not
    // run.
    for (const QString& line : run("pdfinfo", {pdf}).split('\n')) {
        if (line.startsWith("Pages:"))
            return line.mid(6).trimmed().toInt();
    }
    return -1;
}

struct Word {
    QString text;
    double xMin = 0;
    double yMin = 0;
};

// Every word of the first page with its box in points, as pdftotext -bbox gives them.
QList<Word> words(const QString& pdf)
{
    // The pattern expects the attributes in the order pdftotext writes them. It is compiled once
    // and shared by every call.
    static const QRegularExpression pattern(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="[\d.]+">([^<]*)</word>)re");
    QList<Word> result;
    const QString html = run("pdftotext", {"-bbox", "-f", "1", "-l", "1", pdf, "-"});
    for (auto it = pattern.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        result.append({m.captured(3), m.captured(1).toDouble(), m.captured(2).toDouble()});
    }
    return result;
}

using Placed = std::pair<QString, int>;

// The words on the row of `anchor`, left to right, with the column each starts in, given
// the anchor's column and the width of a column in points.
QList<Placed> columnsOnRow(const QList<Word>& all, const QString& anchor, int anchorColumn,
                           double columnPoints)
{
    // The first word equal to `anchor` in output order sets both the row and the column origin.
    const auto found =
        std::find_if(all.begin(), all.end(), [&](const Word& w) { return w.text == anchor; });
    if (found == all.end())
        return {};
    QList<Word> row;
    for (const Word& w : all) {
        // Words whose tops lie within half a point of the anchor's count as one printed row.
        if (qAbs(w.yMin - found->yMin) < 0.5)
            row.append(w);
    }
    std::sort(row.begin(), row.end(), [](const Word& a, const Word& b) { return a.xMin < b.xMin; });
    QList<Placed> result;
    for (const Word& w : row) {
        // Worked example: "$" at column 55 in the Rent row lies (55 − 43) × 6 = 72 points right of
        // "Rent".
        const double column = anchorColumn + (w.xMin - found->xMin) / columnPoints;
        // A word between two columns shows as -1: its position is wrong, not rounded.
        const bool onColumn = qAbs(column - std::round(column)) < 0.1;
        result.append({w.text, onColumn ? static_cast<int>(std::lround(column)) : -1});
    }
    return result;
}

// Only the PDF file name is set; every other choice keeps its default.
rw::PrinterChoice pdfChoice(const QString& file)
{
    rw::PrinterChoice choice;
    choice.pdfFile = file.toStdString();
    return choice;
}

}  // namespace

class TestInvoicePdf : public QObject {
    Q_OBJECT

private slots:
    void invoiceReadsBackFromThePdf()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath("invoice.pdf");
        {
            // The braces end the document object right after finish, before the file is read back.
            rw::QtPrintDocument doc(pdfChoice(pdf));
            rw::printInvoice(doc, sampleSettings(), sampleBill("Jane Holloway", "-25.50"),
                             "1/03/2024");
            QVERIFY(doc.finish());
        }
        QCOMPARE(pageCount(pdf), 1);
        const QString text = pageText(pdf, 1);
        QVERIFY2(text.contains("TAX INVOICE"), qPrintable(text));
        QVERIFY(text.contains("Harbourside Lettings"));
        QVERIFY(text.contains("Jane Holloway"));
        // One or more spaces are allowed between heading and date, because -layout pads with
        // spaces.
        QVERIFY(text.contains(QRegularExpression("Rental Period +1/03/2024")));
        QVERIFY(text.contains("Amount Due"));
        QVERIFY(text.contains("-25.50"));
        QVERIFY(text.contains("E.& O.E."));
        QVERIFY(text.contains("Payment Due by 1st of the month"));

        // Where the words landed: the fixed-pitch rows keep their columns.
        const QList<Word> all = words(pdf);
        // 6 points per column is 120 twips, the Courier New 10-point column width checked further
        // down. The Amount Due row uses a wider pitch of 8.4 points.
        QCOMPARE(
            columnsOnRow(all, "Rent", 43, 6.0),
            (QList<Placed>{{"Rent", 43}, {"$", 55}, {"500.00", 58}, {"$", 75}, {"50.00", 78}}));
        QCOMPARE(columnsOnRow(all, "Amount", 43, 8.4),
                 (QList<Placed>{{"Amount", 43}, {"Due", 50}, {"$", 57}, {"-25.50", 60}}));
    }

    void invoicesOfOneRunLandOnPagesOfOnePdf()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath("run.pdf");
        {
            rw::QtPrintDocument doc(pdfChoice(pdf));
            rw::printInvoice(doc, sampleSettings(), sampleBill("Jane Holloway", "550.00"),
                             "1/03/2024");
            rw::printInvoice(doc, sampleSettings(), sampleBill("Omar Castellanos", "612.40"),
                             "1/03/2024");
        }  // the job ends with the object
        QCOMPARE(pageCount(pdf), 2);
        const QString first = pageText(pdf, 1);
        const QString second = pageText(pdf, 2);
        QVERIFY(first.contains("Jane Holloway") && first.contains("550.00"));
        QVERIFY(!first.contains("Omar Castellanos"));
        QVERIFY(second.contains("Omar Castellanos") && second.contains("612.40"));
        QVERIFY(!second.contains("Jane Holloway"));
        // Each document starts at the top again.
        QCOMPARE(first.split('\n').indexOf(QRegularExpression(".*TAX INVOICE.*")),
                 second.split('\n').indexOf(QRegularExpression(".*TAX INVOICE.*")));
    }

    void namedFontsResolveToMetricCompatibleFaces()
    {
        const auto family = [](const char* name) {
            rw::PrintFont font;
            font.name = name;
            // QFontInfo reports the face actually matched on this system, so these checks depend
            // on the Liberation and DejaVu fonts being installed.
            return QFontInfo(rw::QtPrintDocument::qtFont(font)).family();
        };
        QCOMPARE(family("Arial"), QString("Liberation Sans"));
        // Font names match regardless of case.
        QCOMPARE(family("courier new"), QString("Liberation Mono"));
        QCOMPARE(family("Times New Roman"), QString("Liberation Serif"));
        QCOMPARE(family("Verdana"), QString("DejaVu Sans"));

        QTemporaryDir dir;
        rw::QtPrintDocument doc(pdfChoice(dir.filePath("unused.pdf")));
        doc.setFont("Courier New", 10);
        // Widths are in twips. 10 points × 0.6 em × 20 twips per point gives 120, and ten letters
        // give about 1200.
        QCOMPARE(doc.columnWidth(), 120);
        // Qt sizes the face in whole device pixels, so widths may differ by a hair.
        QVERIFY(qAbs(doc.textWidth("abcdefghij") - 1200) <= 3);
        doc.setFont("COURIER NEW", 12);
        // Likewise 12 × 0.6 × 20 = 144.
        QCOMPARE(doc.columnWidth(), 144);
        // Arial columns as the original face has them (about 88 twips at 10 points), so
        // column 165 of the 7-point closing line still lies on the page.
        doc.setFont("Arial", 10);
        QVERIFY2(qAbs(doc.columnWidth() - 88) <= 1, qPrintable(QString::number(doc.columnWidth())));
        doc.setFont("Arial", 7);
        // At 7 points, 164 column widths must still leave 500 twips before the printable edge.
        QVERIFY(164 * doc.columnWidth() < doc.printableWidth() - 500);
        QVERIFY(doc.printableWidth() > 11300);  // the fold marks at the right edge fit
    }

    void picturesHaveTheirNaturalSizeOrAreNotDrawn()
    {
        QTemporaryDir dir;
        const auto write = [&dir](const QString& name, int width, int height, int dotsPerMeter) {
            QImage image(width, height, QImage::Format_RGB32);
            image.fill(Qt::darkCyan);
            // 3780 dots per metre is about 96 dpi and 11811 about 300 dpi. 96 px at 96 dpi and 300
            // px at 300 dpi are both one inch, so both give 1440 × 720 twips whatever the pixel
            // count.
            image.setDotsPerMeterX(dotsPerMeter);
            image.setDotsPerMeterY(dotsPerMeter);
            const QString path = dir.filePath(name);
            image.save(path);
            return path.toStdString();
        };
        const std::string screen = write("screen.png", 96, 48, 3780);  // 96 dpi
        const std::string fine = write("fine.bmp", 300, 150, 11811);   // 300 dpi
        const std::string broken = dir.filePath("broken.jpg").toStdString();
        QFile file(QString::fromStdString(broken));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
        file.close();

        const QString pdf = dir.filePath("pictures.pdf");
        rw::QtPrintDocument doc(pdfChoice(pdf));
        QCOMPARE(doc.pictureSize(screen), (rw::PictureSize{1440, 720}));
        QCOMPARE(doc.drawPicture(fine, 100, 500), (rw::PictureSize{1440, 720}));
        // A file that is not a picture, or is missing, gives an empty result and nothing is drawn.
        // The document still finishes with its single page.
        QVERIFY(!doc.drawPicture(broken, 100, 2000));
        QVERIFY(!doc.pictureSize(dir.filePath("missing.gif").toStdString()));
        QVERIFY(doc.finish());
        QCOMPARE(pageCount(pdf), 1);
    }

    // A run killed while it writes leaves its half-made PDF: the next opening of the folder
    // knows it by the name the writer gave it, whatever the target is called.
    void halfWrittenPdfIsKnownAsALeftover()
    {
        // The second name, with a space and an upper-case extension, checks that the leftover name
        // is built from any target name.
        for (const QString& name : {QString("bills.pdf"), QString("Rent Run.PDF")}) {
            QTemporaryDir dir;
            const QString pdf = dir.filePath(name);
            rw::QtPrintDocument doc(pdfChoice(pdf));
            rw::printInvoice(doc, sampleSettings(), sampleBill("Jane Holloway", "550.00"),
                             "1/03/2024");
            // While the job is open, the only file present is the hidden "." + name + "." one; the
            // target itself does not exist yet.
            const QStringList writing =
                QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
            QCOMPARE(writing.size(), 1);
            QVERIFY2(writing[0].startsWith("." + name + "."), qPrintable(writing[0]));
            // Returns the names it removed, which must be exactly that one hidden file.
            const std::vector<std::string> removed =
                rw::removeKilledRunLeftovers(dir.path().toStdString());
            QCOMPARE(removed.size(), std::size_t{1});
            QCOMPARE(QString::fromStdString(removed[0]), writing[0]);
            QVERIFY(
                QDir(dir.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
            // With its working file gone, finish reports failure and never creates the target.
            QVERIFY(!doc.finish());  // taken away under it: no PDF, and said so
            QVERIFY(!QFile::exists(pdf));
        }
    }

    void cancelledPrinterChoiceLeavesThePrinterAlone()
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        // A known output name, so the test can check that a cancelled choice leaves it unchanged.
        printer.setOutputFileName("/tmp/kept.pdf");
        // A zero timeout fires only once the dialog's modal loop is running, and rejects it as a
        // user would.
        QTimer::singleShot(0, [] {
            if (auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget()))
                dialog->reject();
        });
        const rw::PrinterChoice choice = rw::choosePrinter(nullptr, printer);
        QVERIFY(choice.cancelled);
        QCOMPARE(printer.outputFileName(), QString("/tmp/kept.pdf"));
    }
};

QTEST_MAIN(TestInvoicePdf)
#include "test_invoice_pdf.moc"
