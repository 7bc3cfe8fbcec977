#pragma once
// Where a screen prints. The printer dialog is shown once per screen or run (billing shows
// it once per billing screen or batch run); each print then starts a job on the printer
// chosen, and the job is shown in a print preview before anything goes to the printer. Tests
// put a recording printer in its place.

#include "platform/print_document.h"
#include "store/dates.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

class QWidget;

namespace rw {

class ScreenPrinter {
public:
    virtual ~ScreenPrinter() = default;
    // The printer dialog; a cancel keeps the printer chosen before (the last one used at
    // first). `title` says what is printed ("Invoice BAY7 2026-12-16"): the dialog proposes
    // it as the PDF file's name.
    virtual void choose(QWidget* parent, const std::string& title) = 0;
    // The printer dialog for a print that a cancel stops: false when the user cancelled
    // (nothing is to be printed then). A printer that cannot tell takes every choice.
    virtual bool chooseOrCancel(QWidget* parent, const std::string& title)
    {
        choose(parent, title);
        return true;
    }
    // A print job on the chosen printer: documents printed on it follow each other on new
    // pages, and the job is previewed and sent when closeOutput() is called or the last holder
    // lets it go. `title` names it: the preview's caption, and the PDF file's name when an
    // earlier job of this printer went to a PDF file of another name.
    virtual std::shared_ptr<PrintDocument> startJob(const std::string& title) = 0;
};

using ScreenPrinterFactory = std::function<std::unique_ptr<ScreenPrinter>()>;

class Prompter;

// What a printed piece is called, with the day it is printed: "Invoice BAY7 2026-12-16".
std::string printTitle(std::string_view name, const Date& day);

// One print on a printer already chosen: the output opened, `draw` run on it, the job
// previewed and delivered. A failure is told through the prompter ("The <what> cannot be
// printed: ..."); false then, and false without a word when the user closed the preview
// without printing.
bool printJob(ScreenPrinter& printer, Prompter& prompter, const std::string& what,
              const std::string& title, const std::function<void(PrintDocument&)>& draw);

// The system's printers through the Qt print dialog (which also offers a PDF file), each job
// shown first in the Qt print preview. The printer and the PDF folder last used are kept in
// the user's settings and proposed the next time.
std::unique_ptr<ScreenPrinter> makeQtScreenPrinter();

}  // namespace rw
