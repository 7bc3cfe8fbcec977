#pragma once
// A printer factory for screen tests: every print job goes to a recording document, the
// printer dialog is counted, and a test can have it cancelled.

#include "platform/recording_print_document.h"
#include "screens/screen_printer.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rw::test {

struct PrinterLog {
    int chosen = 0;
    bool cancel = false;                     // the dialog before a print is cancelled
    std::optional<std::string> failClosing;  // every job fails at its end with this reason
    std::vector<std::string> titles;         // what each dialog and job was called, in order
    std::vector<std::shared_ptr<RecordingPrintDocument>> jobs;

    ScreenPrinterFactory factory()
    {
        return [this] { return std::make_unique<Printer>(*this); };
    }
    std::vector<std::string> texts() const
    {
        std::vector<std::string> out;
        for (const auto& job : jobs)
            for (const auto& item : job->texts())
                out.push_back(item.text);
        return out;
    }
    // Some printed text holds `s`.
    bool printed(const std::string& s) const
    {
        const auto all = texts();
        return std::any_of(all.begin(), all.end(),
                           [&](const std::string& t) { return t.find(s) != std::string::npos; });
    }
    // Some printed text is `s`.
    bool printedExactly(const std::string& s) const
    {
        const auto all = texts();
        return std::find(all.begin(), all.end(), s) != all.end();
    }
    int documents() const
    {
        int n = 0;
        for (const auto& job : jobs)
            for (const auto& item : job->items())
                n += item.kind == PrintItem::Kind::EndDocument ? 1 : 0;
        return n;
    }

    struct Printer : ScreenPrinter {
        explicit Printer(PrinterLog& log) : m_log(log) {}
        void choose(QWidget*, const std::string& title) override
        {
            ++m_log.chosen;
            m_log.titles.push_back(title);
        }
        bool chooseOrCancel(QWidget* parent, const std::string& title) override
        {
            choose(parent, title);
            return !m_log.cancel;
        }
        std::shared_ptr<PrintDocument> startJob(const std::string& title) override
        {
            m_log.titles.push_back(title);
            m_log.jobs.push_back(std::make_shared<RecordingPrintDocument>());
            if (m_log.failClosing)
                m_log.jobs.back()->failOnClose(*m_log.failClosing);
            return m_log.jobs.back();
        }
        PrinterLog& m_log;
    };
};

}  // namespace rw::test
