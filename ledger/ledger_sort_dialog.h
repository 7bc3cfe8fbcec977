#pragma once
// The ledger's "Sort" window: by date, property or tenant. Ok sorts History.dat (the whole
// file rewritten through a temporary file) and closes; the ledger screen then opens again.

#include "screens/screen_context.h"

#include <QDialog>

class QProgressBar;
class QRadioButton;

namespace rw {

class LedgerSortDialog : public QDialog {
    Q_OBJECT
public:
    LedgerSortDialog(ScreenContext& context, QWidget* parent = nullptr);

private:
    void sort();

    ScreenContext& m_context;
    QRadioButton* m_byDate;
    QRadioButton* m_byProperty;
    QRadioButton* m_byTenant;
    QProgressBar* m_progress;
};

}  // namespace rw
