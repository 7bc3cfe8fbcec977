/*
 * Prints the screens' output through Qt. QtScreenPrinter shows the printer dialog on the printer
 * or PDF folder used last, and saves the choice in QSettings. startJob then hands out a
 * PreviewedJob, which holds every drawing until closeOutput. closeOutput shows a print preview and
 * plays the held drawing onto the real printer only if the user accepts it. chooseOrCancel sets
 * the parent window and printer state that later startJob calls use. printJob runs a job's open,
 * draw and close in order, and turns a failure into a message.
 */
#include "screens/screen_printer.h"

#include "platform/deferred_print_document.h"
#include "platform/prompter.h"
#include "platform/qt_print_document.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLayout>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QSettings>

#include <cstdio>

namespace rw {

namespace {

// Where the last print went, kept between runs of the program.
constexpr const char* kPrinterKey = "Printing/printer";
constexpr const char* kPdfFolderKey = "Printing/pdfFolder";
constexpr const char* kToPdfKey = "Printing/toPdf";

// The settings are opened anew on each read and write, under fixed organisation and application
// names.
QSettings userSettings() { return QSettings("Rentwick", "Rentwick"); }

// A title as a file name: no folder separators in it.
QString fileNameFor(const std::string& title)
{
    // " Rent/Roll " becomes "Rent-Roll.pdf", and a title that is empty or all spaces becomes
    // "Print.pdf".
    QString name = QString::fromStdString(title).trimmed();
    name.replace('/', '-');
    name.replace('\\', '-');
    if (name.isEmpty())
        name = "Print";
    return name + ".pdf";
}

bool toPdf(const QPrinter& printer)
{
    // A PDF print needs both the PDF format and a file name.
    return printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
}

// The Qt print preview of a held job, on a printer of the same page and resolution as the one
// it is for. True when the user chose to print.
bool previewAccepted(QWidget* parent, const QPrinter& like, const QString& title,
                     const DeferredPrintDocument& held)
{
    // The preview draws onto a separate printer, so nothing reaches the real device. The page
    // layout and resolution are copied so the pages break as they will when printed.
    QPrinter screenPrinter(QPrinter::HighResolution);
    screenPrinter.setPageLayout(like.pageLayout());
    screenPrinter.setResolution(like.resolution());
    QPrintPreviewDialog dialog(&screenPrinter, parent);
    dialog.setObjectName("printPreview");
    dialog.setWindowTitle(title + " - Print Preview");
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&held](QPrinter* printer) {
                         QtPrintDocument page(*printer);
                         // Each repaint of the preview plays the whole held job again. held
                         // outlives these calls because exec returns before this function does.
                         held.playOnto(page);
                         page.finish();
                     });
    // The preview's own Print and Page Setup would ask for a printer again: the printer is
    // chosen already, and the layout was made for its page.
    const QString printText = QCoreApplication::translate("QPrintPreviewDialog", "Print");
    const QString setupText = QCoreApplication::translate("QPrintPreviewDialog", "Page setup");
    for (QAction* action : dialog.findChildren<QAction*>()) {
        if (action->text() == printText) {
            // The Print action's own connection to the dialog is removed, and it is reconnected to
            // accept, so the dialog closes instead of printing.
            QObject::disconnect(action, nullptr, &dialog, nullptr);
            QObject::connect(action, &QAction::triggered, &dialog, &QDialog::accept);
        } else if (action->text() == setupText) {
            action->setVisible(false);
        }
    }
    // Buttons a keyboard reaches: Print (the default, Enter) and Cancel (Escape).
    auto* buttons = new QDialogButtonBox(&dialog);
    buttons->setObjectName("previewButtons");
    QPushButton* print = buttons->addButton("&Print", QDialogButtonBox::AcceptRole);
    print->setObjectName("cmdPreviewPrint");
    buttons->addButton(QDialogButtonBox::Cancel)->setObjectName("cmdPreviewCancel");
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (dialog.layout())
        dialog.layout()->addWidget(buttons);
    print->setDefault(true);
    print->setFocus();
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        const QRect room = screen->availableGeometry();
        // The width is three quarters of the screen, at most 900, and the height is nine tenths: a
        // 1920 by 1040 room gives 900 by 936.
        dialog.resize(std::min(room.width() * 3 / 4, 900), room.height() * 9 / 10);
    }
    return dialog.exec() == QDialog::Accepted;
}

// The job handed to the screens: drawing is held, previewed and played onto the printer.
struct PrinterJobBase {
    std::shared_ptr<QPrinter> printer;
    QtPrintDocument real;
    explicit PrinterJobBase(std::shared_ptr<QPrinter> p) : printer(std::move(p)), real(*printer) {}
};

// PrinterJobBase comes first among the bases, so the printer and real exist before
// DeferredPrintDocument is built around real.
class PreviewedJob final : private PrinterJobBase, public DeferredPrintDocument {
public:
    PreviewedJob(std::shared_ptr<QPrinter> p, QWidget* parent, QString title)
        : PrinterJobBase(std::move(p)),
          DeferredPrintDocument(real),
          m_parent(parent),
          m_title(std::move(title))
    {
    }
    PreviewedJob(const PreviewedJob&) = delete;
    PreviewedJob& operator=(const PreviewedJob&) = delete;
    // A job dropped without closeOutput is still previewed and closed here.
    ~PreviewedJob() override { PreviewedJob::closeOutput(); }

    std::optional<std::string> openOutput() override { return real.openOutput(); }
    std::optional<std::string> closeOutput() override
    {
        // m_closed limits the preview to one showing, even though the destructor calls closeOutput
        // again.
        if (!m_closed) {
            m_closed = true;
            // A job with nothing held shows no preview. A declined preview plays nothing, and real
            // is closed either way.
            if (!empty()) {
                if (previewAccepted(m_parent, *printer, m_title, *this))
                    playOnto(real);
                else
                    m_declined = true;
            }
        }
        return real.closeOutput();
    }
    bool declined() const override { return m_declined; }

private:
    QWidget* m_parent;
    QString m_title;
    bool m_closed = false;
    bool m_declined = false;
};

class QtScreenPrinter final : public ScreenPrinter {
public:
    // The one QPrinter is shared with every job, so it stays alive while a job outlives this
    // printer.
    QtScreenPrinter() : m_printer(std::make_shared<QPrinter>(QPrinter::HighResolution)) {}

    void choose(QWidget* parent, const std::string& title) override
    {
        // choose does not report a cancel to its caller.
        chooseOrCancel(parent, title);
    }
    bool chooseOrCancel(QWidget* parent, const std::string& title) override
    {
        m_parent = parent;
        propose(title);
        const PrinterChoice choice = choosePrinter(parent, *m_printer);
        // A cancel leaves the saved settings and m_chosenTitle as they were.
        if (choice.cancelled)
            return false;
        m_chosenTitle = title;
        remember();
        return true;
    }

    std::shared_ptr<PrintDocument> startJob(const std::string& title) override
    {
        // A later piece printed to the PDF folder chosen for an earlier one gets its own file.
        if (toPdf(*m_printer) && title != m_chosenTitle && !title.empty()) {
            const QFileInfo chosen(m_printer->outputFileName());
            m_printer->setOutputFileName(chosen.dir().filePath(fileNameFor(title)));
            m_chosenTitle = title;
        }
        m_printer->setDocName(QString::fromStdString(title));
        // The job previews over the window given to the last chooseOrCancel, which is null before
        // any call.
        return std::make_shared<PreviewedJob>(m_printer, m_parent, QString::fromStdString(title));
    }

private:
    // The dialog opens on the printer or PDF folder used last, with a file name that says what
    // is printed.
    void propose(const std::string& title)
    {
        m_printer->setDocName(QString::fromStdString(title));
        QString folder;
        bool pdf = false;
        // Only the first proposal reads the settings. Later ones keep the printer's current state
        // and only rename the PDF file.
        if (m_proposed) {
            pdf = toPdf(*m_printer);
            folder = QFileInfo(m_printer->outputFileName()).absolutePath();
        } else {
            m_proposed = true;
            const QSettings settings = userSettings();
            pdf = settings.value(kToPdfKey, false).toBool();
            folder = settings.value(kPdfFolderKey).toString();
            const QString name = settings.value(kPrinterKey).toString();
            // The saved printer is used only when it is not the PDF case and a printer of that
            // name still exists.
            if (!pdf && !name.isEmpty() && !QPrinterInfo::printerInfo(name).isNull())
                m_printer->setPrinterName(name);
        }
        if (pdf) {
            // A folder that is missing or gone falls back to the home folder.
            if (folder.isEmpty() || !QFileInfo(folder).isDir())
                folder = QDir::homePath();
            m_printer->setOutputFormat(QPrinter::PdfFormat);
            m_printer->setOutputFileName(QDir(folder).filePath(fileNameFor(title)));
        }
    }

    void remember() const
    {
        QSettings settings = userSettings();
        const bool pdf = toPdf(*m_printer);
        settings.setValue(kToPdfKey, pdf);
        // A PDF choice saves only the folder, and a printer choice saves only the name, so the
        // other key keeps its earlier value.
        if (pdf)
            settings.setValue(kPdfFolderKey, QFileInfo(m_printer->outputFileName()).absolutePath());
        else
            settings.setValue(kPrinterKey, m_printer->printerName());
    }

    std::shared_ptr<QPrinter> m_printer;
    QWidget* m_parent = nullptr;
    std::string m_chosenTitle;
    bool m_proposed = false;
};

}  // namespace

std::unique_ptr<ScreenPrinter> makeQtScreenPrinter() { return std::make_unique<QtScreenPrinter>(); }

std::string printTitle(std::string_view name, const Date& day)
{
    char date[16];
    // The date is zero-padded: year 2026, month 3, day 7 gives "2026-03-07", and the result is the
    // name, a space, then this date.
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", day.year, day.month, day.day);
    return std::string(name) + " " + date;
}

bool printJob(ScreenPrinter& printer, Prompter& prompter, const std::string& what,
              const std::string& title, const std::function<void(PrintDocument&)>& draw)
{
    const auto job = printer.startJob(title);
    // openOutput returns the reason text when the output cannot start.
    if (const auto why = job->openOutput()) {
        prompter.tell("The " + what + " cannot be printed: " + *why, Icon::Critical);
        return false;
    }
    draw(*job);
    // For a previewed job, the preview and the real printing both happen in closeOutput.
    if (const auto why = job->closeOutput()) {
        prompter.tell("The " + what + " could not be printed: " + *why, Icon::Critical);
        return false;
    }
    // A declined preview returns false with no message.
    return !job->declined();
}

}  // namespace rw
