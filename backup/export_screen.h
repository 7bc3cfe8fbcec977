#pragma once
// "Export Info": writes every tenant or every property, with the ticked fields, to a text
// file in a chosen folder, as quoted lines (the default) or as CSV. Modeless from the main
// window; always starts on "All Tenants".

#include "backup/export.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;

namespace rw {

class ExportScreen : public QDialog {
    Q_OBJECT
public:
    ExportScreen(Session& session, Prompter& prompter, QWidget* parent = nullptr);

private:
    void choose(ExportSource source);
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
    QRadioButton* m_quotedLines;
    QRadioButton* m_csv;
    QGroupBox* m_tenantFrame;
    QGroupBox* m_propertyFrame;
    std::array<QCheckBox*, kTenantExportBoxes.size()> m_tenantBoxes{};
    std::array<QCheckBox*, kPropertyExportBoxes.size()> m_propertyBoxes{};
    QComboBox* m_drive;
    QLineEdit* m_folder;
    QLineEdit* m_fileName;
};

}  // namespace rw
