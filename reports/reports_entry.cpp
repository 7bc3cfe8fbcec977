#include "reports/reports_entry.h"

#include "reports/status_report_frm.h"
#include "reports/transactions_frm.h"

namespace rw {

void startReports(ScreenContext& context)
{
    bool status = false;
    {
        TransactionsFrm screen(context);
        status = screen.exec() == TransactionsFrm::kOpenStatusReport;
    }
    if (status)
        startStatusReport(context);
}

void startStatusReport(ScreenContext& context)
{
    bool changed = false;
    {
        StatusReportFrm screen(context);
        if (screen.openReport())
            screen.exec();
        changed = screen.propertiesChanged();
    }
    // A late fee just written must reach the main window before its Charges tab saves.
    if (changed)
        context.changed(DataChange::CurrentProperty);
}

}  // namespace rw
