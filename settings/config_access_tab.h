#pragma once
// The "Access" tab: what a Level 2 user may not open.

#include "settings/configuration.h"

#include <QWidget>

#include <array>

class QCheckBox;

namespace rw {

class ConfigAccessTab : public QWidget {
    Q_OBJECT
public:
    explicit ConfigAccessTab(QWidget* parent = nullptr);

    void fill(const ConfigurationForm& form);
    void collect(ConfigurationForm& form) const;

private:
    std::array<QCheckBox*, 6> m_boxes{};
};

}  // namespace rw
