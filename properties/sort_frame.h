#pragma once
// The "Sorting" frame: the sort key, OK and Cancel, and the progress bar.

#include "properties/register.h"

#include <QGroupBox>

class QProgressBar;
class QRadioButton;

namespace rw {

class SortFrame : public QGroupBox {
    Q_OBJECT
public:
    explicit SortFrame(QWidget* parent = nullptr);
    SortKey key() const;
    void progress(int done, int total);

signals:
    void okPressed();
    void cancelPressed();

private:
    QRadioButton* m_byCode;
    QRadioButton* m_byName;
    QRadioButton* m_byTenant;
    QProgressBar* m_progress;
};

}  // namespace rw
