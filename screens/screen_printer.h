#pragma once
// Where a screen prints. The printer dialog is shown once per screen or run (billing shows
// it once per billing screen or batch run); each print then starts a job on the printer
// chosen. Tests put a recording printer in its place.

#include "platform/print_document.h"

#include <functional>
#include <memory>
#include <string>

class QWidget;

namespace rw {

class ScreenPrinter {
public:
    virtual ~ScreenPrinter() = default;
    // The printer dialog; a cancel keeps the printer chosen before (the default at first).
    virtual void choose(QWidget* parent) = 0;
    // The printer dialog for a print that a cancel stops: false when the user cancelled
    // (nothing is to be printed then). A printer that cannot tell takes every choice.
    virtual bool chooseOrCancel(QWidget* parent)
    {
        choose(parent);
        return true;
    }
    // A print job on the chosen printer: documents printed on it follow each other on new
    // pages, and the job is sent when the last holder lets it go.
    virtual std::shared_ptr<PrintDocument> startJob() = 0;
};

using ScreenPrinterFactory = std::function<std::unique_ptr<ScreenPrinter>()>;

class Prompter;

// One print on a printer already chosen: the output opened, `draw` run on it, the job
// delivered. A failure is told through the prompter ("The <what> cannot be printed: ...");
// false then.
bool printJob(ScreenPrinter& printer, Prompter& prompter, const std::string& what,
              const std::function<void(PrintDocument&)>& draw);

// The system's printers through the Qt print dialog (which also offers a PDF file).
std::unique_ptr<ScreenPrinter> makeQtScreenPrinter();

}  // namespace rw
