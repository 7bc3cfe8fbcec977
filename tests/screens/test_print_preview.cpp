// The system printer path of the screens: the print dialog proposes a file name that says what
// is printed in the PDF folder used last, every job is shown in the print preview first, and
// only a job the user prints from the preview reaches the file.

#include "platform/scripted_prompter.h"
#include "screens/screen_printer.h"

#include <QApplication>
#include <QFile>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

QString pdfText(const QString& pdf)
{
    QProcess process;
    process.start("pdftotext", {"-layout", pdf, "-"});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Two invoices of one line each.
void drawTwo(rw::PrintDocument& doc)
{
    doc.printLine("First invoice BAY7");
    doc.endDocument();
    doc.printLine("Second invoice BAY8");
    doc.endDocument();
}

// Runs `act` on the next modal dialog of type T once it is up (tried until it is).
template <typename T, typename Act>
void onNextModal(Act act, int triesLeft = 500)
{
    QTimer::singleShot(10, [act, triesLeft] {
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
            dialog && dialog->isVisible())
            act(dialog);
        else if (triesLeft > 0)
            onNextModal<T>(act, triesLeft - 1);
    });
}

// What the next modal print dialog proposed; it is accepted as it stands.
struct DialogSeen {
    QString file;
    bool shown = false;
};
void acceptNextPrintDialog(DialogSeen& seen)
{
    onNextModal<QPrintDialog>([&seen](QPrintDialog* dialog) {
        seen.shown = true;
        seen.file = dialog->printer()->outputFileName();
        dialog->accept();
    });
}

// The next preview: its page count is kept, then it is printed, or closed with Escape.
void answerNextPreview(int& pages, bool print)
{
    onNextModal<QPrintPreviewDialog>([&pages, print](QPrintPreviewDialog* dialog) {
        auto* widget = dialog->findChild<QPrintPreviewWidget*>();
        pages = widget ? widget->pageCount() : -1;
        auto* button = dialog->findChild<QPushButton*>("cmdPreviewPrint");
        if (print && button)
            button->click();
        else
            QTest::keyClick(dialog, Qt::Key_Escape);
    });
}

}  // namespace

class TestPrintPreview : public QObject {
    Q_OBJECT

    QTemporaryDir m_config;
    QTemporaryDir m_pdfs;

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid() && m_pdfs.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
        QSettings settings("Rentwick", "Rentwick");
        settings.setValue("Printing/toPdf", true);
        settings.setValue("Printing/pdfFolder", m_pdfs.path());
    }

    void titlesCarryTheDay()
    {
        QCOMPARE(rw::printTitle("Invoice BAY7", {2026, 12, 6}),
                 std::string("Invoice BAY7 2026-12-06"));
    }

    void previewThenPrintWritesTheProposedFile()
    {
        rw::ScriptedPrompter prompter;
        auto printer = rw::makeQtScreenPrinter();
        DialogSeen seen;
        acceptNextPrintDialog(seen);
        QVERIFY(printer->chooseOrCancel(nullptr, "Invoice BAY7 2026-12-16"));
        QVERIFY(seen.shown);
        const QString first = m_pdfs.filePath("Invoice BAY7 2026-12-16.pdf");
        QCOMPARE(seen.file, first);

        int pages = 0;
        answerNextPreview(pages, true);
        QVERIFY(rw::printJob(*printer, prompter, "bill", "Invoice BAY7 2026-12-16", drawTwo));
        QCOMPARE(pages, 2);
        QVERIFY(prompter.asked.empty());
        const QString text = pdfText(first);
        QVERIFY2(text.contains("First invoice BAY7") && text.contains("Second invoice BAY8"),
                 qPrintable(text));

        // A later piece on the same printer goes beside it under its own name.
        answerNextPreview(pages, true);
        QVERIFY(rw::printJob(*printer, prompter, "bill", "Invoice BAY8 2026-12-16",
                             [](rw::PrintDocument& doc) { doc.printLine("Only BAY8"); }));
        QCOMPARE(pages, 1);
        QVERIFY(pdfText(m_pdfs.filePath("Invoice BAY8 2026-12-16.pdf")).contains("Only BAY8"));
        QVERIFY(pdfText(first).contains("First invoice BAY7"));

        QSettings settings("Rentwick", "Rentwick");
        QCOMPARE(settings.value("Printing/toPdf").toBool(), true);
        QCOMPARE(settings.value("Printing/pdfFolder").toString(), m_pdfs.path());
    }

    void previewClosedPrintsNothingAndSaysNothing()
    {
        rw::ScriptedPrompter prompter;
        auto printer = rw::makeQtScreenPrinter();
        DialogSeen seen;
        acceptNextPrintDialog(seen);
        QVERIFY(printer->chooseOrCancel(nullptr, "Ledger 2026-12-16"));
        QCOMPARE(seen.file, m_pdfs.filePath("Ledger 2026-12-16.pdf"));

        int pages = 0;
        answerNextPreview(pages, false);
        QVERIFY(!rw::printJob(*printer, prompter, "report", "Ledger 2026-12-16", drawTwo));
        QCOMPARE(pages, 2);
        QVERIFY(prompter.asked.empty());
        QVERIFY(!QFile::exists(seen.file));
        // No temporary file is left behind either.
        QCOMPARE(QDir(m_pdfs.path()).entryList(QDir::Files | QDir::Hidden).filter("Ledger"),
                 QStringList());
    }

    void cancelledDialogPrintsNothing()
    {
        auto printer = rw::makeQtScreenPrinter();
        onNextModal<QPrintDialog>([](QPrintDialog* dialog) { dialog->reject(); });
        QVERIFY(!printer->chooseOrCancel(nullptr, "Expenses 2026-12-16"));
    }
};

QTEST_MAIN(TestPrintPreview)
#include "test_print_preview.moc"
