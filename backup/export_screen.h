#pragma once
// "Export Info": writes every tenant or every property, with the ticked fields, to a text
// file in a chosen folder, as quoted lines (the default) or as CSV; or the ledger's entries
// as CSV. Modeless from the main window, where it starts on "All Tenants" and the ledger
// choice exports every entry; modal from the ledger, with the ledger chosen under the
// ledger's filter.

#include "backup/export.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QStackedWidget;

namespace rw {

class ExportScreen : public QDialog {
    Q_OBJECT
public:
    ExportScreen(Session& session, Prompter& prompter, QWidget* parent = nullptr);

    // Chooses the ledger, exporting the entries listed under `filter`.
    void chooseLedger(const LedgerFilter& filter);

private:
    void choose(ExportSource source);
    void chooseLedgerFromMenu();
    void chooseFormat(ExportFormat format);
    void browse();
    void chooseDrive();
    void exportNow();

    Session& m_session;
    Prompter& m_prompter;
    ExportSource m_source = ExportSource::Tenants;
    ExportFormat m_format = ExportFormat::QuotedLines;
    QRadioButton* m_tenants;
    QRadioButton* m_properties;
    QRadioButton* m_ledger;
    QGroupBox* m_formatFrame;
    LedgerFilter m_ledgerFilter;
    QRadioButton* m_quotedLines;
    QRadioButton* m_csv;
    QGroupBox* m_tenantFrame;
    QGroupBox* m_propertyFrame;
    QStackedWidget* m_boxPages;
    std::array<QCheckBox*, kTenantExportBoxes.size()> m_tenantBoxes{};
    std::array<QCheckBox*, kPropertyExportBoxes.size()> m_propertyBoxes{};
    QComboBox* m_drive;
    QLineEdit* m_folder;
    QLineEdit* m_fileName;
};

}  // namespace rw
