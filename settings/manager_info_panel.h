#pragma once
// "Manager Info.": the five letterhead lines, each in its own font, and the business code.
// Hidden until "Edit Manager/Company Details" lets the user in; its Exit only hides it.

#include "settings/configuration.h"

#include <QGroupBox>

#include <array>

class QLineEdit;

namespace rw {

class FontLineEdit;

class ManagerInfoPanel : public QGroupBox {
    Q_OBJECT
public:
    explicit ManagerInfoPanel(QWidget* parent = nullptr);

    void fill(const ConfigurationForm& form);
    // The five boxes only: the panel reloads them from the file each time it is shown.
    void fillHeadings(const ConfigurationForm& form);
    void collect(ConfigurationForm& form) const;

    const std::array<FontLineEdit*, 5>& headingBoxes() const { return m_boxes; }

signals:
    // "Exit": the panel has hidden itself.
    void exitPressed();

private:
    void unlockOnly(FontLineEdit* box);
    void checkCodeKey(const QString& text);

    std::array<FontLineEdit*, 5> m_boxes{};
    QLineEdit* m_code;
};

}  // namespace rw
