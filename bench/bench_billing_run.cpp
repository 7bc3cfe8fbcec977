// A post-only run over 5,000 properties and 500,000 ledger entries, against one plain
// pass that reads History.dat and sums every property's balance; the run must stay
// within 3 times the pass. Also the cost of one invoice printed to PDF.
// Usage: rw_bench_billing_run [properties] [entries] [invoices]

#include "billing/billing_run.h"
#include "ledger/ledger.h"
#include "platform/qt_print_document.h"
#include "store/data_files.h"
#include "store/record_file.h"
#include "store/records.h"
#include "store/atomic_file.h"
#include "store/settings.h"
#include "store/text.h"

#include <QGuiApplication>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

void makePortfolio(const std::filesystem::path& folder, int propertyCount, int entryCount)
{
    rw::createSettings(folder);
    std::mt19937 rng(11);
    std::vector<rw::PropertyRecord> properties;
    std::vector<rw::TenantRecord> tenants;
    for (int i = 0; i < propertyCount; ++i) {
        rw::PropertyRecord p = rw::PropertyRecord::blank();
        p.PropertyCode = "P" + std::to_string(i);
        p.PropertyName = "Property " + std::to_string(i);
        p.TenantCode = i % 10 == 9 ? "" : "T" + std::to_string(i);
        p.ChargeDesc[1] = "Rent";
        p.ChargeAmount[1] = 400.0f + static_cast<float>(i % 300);
        p.ChargeTaxPct[1] = 10.0f;
        p.ChargeDesc[2] = "Water";
        p.ChargeAmount[2] = 35.5f;
        properties.push_back(p);
        rw::TenantRecord t;
        t.TenantCode = "T" + std::to_string(i);
        t.TenantName = "Tenant " + std::to_string(i);
        tenants.push_back(t);
    }
    rw::TypedFile<rw::PropertyRecord>(folder, rw::files::kProperty).rewriteAll(properties);
    rw::TypedFile<rw::TenantRecord>(folder, rw::files::kTenant).rewriteAll(tenants);
    std::string ledger;
    ledger.reserve(static_cast<std::size_t>(entryCount) * rw::HistoryRecord::kLength);
    for (int i = 0; i < entryCount; ++i) {
        rw::HistoryRecord h;
        h.PropertyCode = "P" + std::to_string(rng() % propertyCount);
        h.EntryDate = "15/0" + std::to_string(1 + rng() % 9) + "/2026";
        switch (rng() % 4) {
        case 0: h.Description = rw::kBillProcessed; break;
        case 1: h.Description = "Receipt"; h.Received = 400.0f; break;
        default: h.Description = "Rent"; h.Charged = 410.0f; h.TaxCharged = 41.0f; break;
        }
        ledger += h.encode();
    }
    rw::replaceFileAtomically(folder / rw::files::kHistory, ledger);
}

}  // namespace

int main(int argc, char* argv[])
{
    const int propertyCount = argc > 1 ? std::atoi(argv[1]) : 5000;
    const int entryCount = argc > 2 ? std::atoi(argv[2]) : 500000;
    const int invoiceCount = argc > 3 ? std::atoi(argv[3]) : 200;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const auto folder = std::filesystem::temp_directory_path() / "rw-bench-billing-run";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    makePortfolio(folder, propertyCount, entryCount);

    // One plain pass: read History.dat and sum every property's balance.
    auto start = Clock::now();
    std::map<std::string, std::int64_t> balances;
    for (const auto& h : rw::TypedFile<rw::HistoryRecord>(folder, rw::files::kHistory).readAll())
        balances[rw::trim(h.PropertyCode)] = rw::statusBalanceStep(balances[rw::trim(h.PropertyCode)], h);
    const double pass = seconds(start);

    rw::Session session;
    session.folder = folder;
    session.DateFormat = "aus";
    rw::BatchRun run;
    run.mode = rw::BillingMode::PostOnly;
    run.billDate = "16/12/2026";
    run.today = {2026, 12, 16};
    int messages = 0;
    start = Clock::now();
    const auto result = rw::runBatch(session, run, nullptr, [&](const std::string&) { ++messages; });
    const double post = seconds(start);

    std::printf("properties %d, ledger entries %d\n", propertyCount, entryCount);
    std::printf("one pass summing every balance: %.3f s\n", pass);
    std::printf("post-only run (%d bills posted, %d entries appended): %.3f s\n", result.posted,
                result.entriesAppended, post);
    std::printf("ratio run / pass: %.2f (limit 3)\n", post / pass);

    // The cost of one invoice printed into a PDF.
    rw::PrinterChoice choice;
    choice.pdfFile = (folder / "bench.pdf").string();
    rw::QtPrintDocument pdf(choice);
    rw::BatchRun printing;
    printing.mode = rw::BillingMode::PrintAll;
    printing.post = false;
    printing.billDate = run.billDate;
    printing.today = run.today;
    // Print a slice of the portfolio: a copy of the folder with only the first properties.
    const auto small = folder / "print";
    std::filesystem::create_directories(small);
    for (const char* name : {"landlord.dat", "Tenant.dat"})
        std::filesystem::copy_file(folder / name, small / name);
    auto properties = rw::TypedFile<rw::PropertyRecord>(folder, rw::files::kProperty).readAll();
    properties.resize(static_cast<std::size_t>(std::min<int>(invoiceCount, propertyCount)));
    rw::TypedFile<rw::PropertyRecord>(small, rw::files::kProperty).rewriteAll(properties);
    rw::Session printSession = session;
    printSession.folder = small;
    start = Clock::now();
    const auto printed = rw::runBatch(printSession, printing, &pdf, [](const std::string&) {});
    pdf.finish();
    const double print = seconds(start);
    std::printf("print-all to PDF: %d invoices in %.3f s, %.2f ms per invoice\n", printed.printed,
                print, 1000.0 * print / std::max(printed.printed, 1));

    std::filesystem::remove_all(folder);
    return post <= 3 * pass ? 0 : 1;
}
