#include "screens/screen_printer.h"

#include "platform/prompter.h"

#include "platform/qt_print_document.h"

#include <QPrinter>

namespace rw {

namespace {

class QtScreenPrinter final : public ScreenPrinter {
public:
    QtScreenPrinter() : m_printer(std::make_shared<QPrinter>(QPrinter::HighResolution)) {}

    void choose(QWidget* parent) override { choosePrinter(parent, *m_printer); }
    bool chooseOrCancel(QWidget* parent) override
    {
        return !choosePrinter(parent, *m_printer).cancelled;
    }

    std::shared_ptr<PrintDocument> startJob() override
    {
        // The job keeps the printer alive: it may outlast this object.
        struct Job {
            std::shared_ptr<QPrinter> printer;
            QtPrintDocument document;
            explicit Job(std::shared_ptr<QPrinter> p) : printer(std::move(p)), document(*printer) {}
        };
        auto job = std::make_shared<Job>(m_printer);
        return {job, &job->document};
    }

private:
    std::shared_ptr<QPrinter> m_printer;
};

}  // namespace

std::unique_ptr<ScreenPrinter> makeQtScreenPrinter() { return std::make_unique<QtScreenPrinter>(); }

bool printJob(ScreenPrinter& printer, Prompter& prompter, const std::string& what,
              const std::function<void(PrintDocument&)>& draw)
{
    const auto job = printer.startJob();
    if (const auto why = job->openOutput()) {
        prompter.tell("The " + what + " cannot be printed: " + *why, Icon::Critical);
        return false;
    }
    draw(*job);
    if (const auto why = job->closeOutput()) {
        prompter.tell("The " + what + " could not be printed: " + *why, Icon::Critical);
        return false;
    }
    return true;
}

}  // namespace rw
