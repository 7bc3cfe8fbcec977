#pragma once
// What the tests that walk every window share: a folder with two let properties (with
// late fees) and their tenants, a prompter that takes the safe way out of every
// question, the main window with its screens attached, and a widget's name for messages.

#include "app/screen_table.h"
#include "platform/fixed_clock.h"
#include "platform/prompter.h"
#include "properties/property_edit_frm.h"
#include "screens/screen_context.h"
#include "store/data_files.h"
#include "store/record_file.h"
#include "store/session.h"
#include "store/settings.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <string>
#include <vector>

namespace walk {

// Answers every question with its safe way out (No, Cancel, or OK), and keeps them.
struct WayOutPrompter : rw::Prompter {
    std::vector<std::string> asked;
    bool yes = false;  // answer Yes instead, where Yes is a choice
    rw::Answer present(const rw::Question& q) override
    {
        asked.push_back(q.text);
        if (yes && (q.buttons == rw::Buttons::YesNo || q.buttons == rw::Buttons::YesNoCancel))
            return rw::Answer::Yes;
        switch (q.buttons) {
        case rw::Buttons::Ok: return rw::Answer::Ok;
        case rw::Buttons::OkCancel: return rw::Answer::Cancel;
        case rw::Buttons::YesNo: return rw::Answer::No;
        case rw::Buttons::YesNoCancel: return rw::Answer::Cancel;
        }
        return rw::Answer::Cancel;
    }
};

struct Folder {
    Folder()
    {
        session.folder = dir.path().toStdString();
        rw::createSettings(session.folder);
        rw::applyCaptionWords(session.folder, true);
        rw::TypedFile<rw::PropertyRecord> properties(session.folder, rw::files::kProperty);
        for (int i = 1; i <= 2; ++i) {
            rw::PropertyRecord p = rw::PropertyRecord::blank();
            p.PropertyCode = "P" + std::to_string(i);
            p.PropertyName = "Property " + std::to_string(i);
            p.TenantCode = "T" + std::to_string(i);
            p.LateFeeOn = -1;  // the late-fee part of Rental Details shown
            p.LateFeeEvery = "7";
            p.LateFeeAmount = "5";
            p.ChargeDesc[1] = "Rent";  // something to bill
            p.ChargeAmount[1] = 100;
            properties.append(p);
            rw::TenantRecord t;
            t.TenantCode = p.TenantCode;
            t.TenantName = "Tenant " + std::to_string(i);
            rw::TypedFile<rw::TenantRecord>(session.folder, rw::files::kTenant).append(t);
        }
        session.PropertyCount = 2;
        session.TenantCount = 2;
        session.CurrentPropertyNo = 1;
    }
    QTemporaryDir dir;
    rw::Session session;
    WayOutPrompter prompter;
    rw::FixedClock clock{{2026, 12, 16}};
};

// The main window with every screen of the table attached, shown; `unattached` lists the
// table's actions the window does not have (none expected).
struct MainWindow {
    explicit MainWindow(Folder& f)
        : window(f.session, f.prompter, f.clock), context(f.session, f.prompter, f.clock)
    {
        context.endProgram = [] {};
        unattached = rw::attachScreens(window, context);
        window.show();
    }
    rw::PropertyEditFrm window;
    rw::ScreenContext context;
    QStringList unattached;
};

inline QString nameOf(const QWidget* w)
{
    return QString("%1 \"%2\"").arg(w->metaObject()->className(), w->objectName());
}

}  // namespace walk
