#pragma once
// The first property tab: code, tenant code, name, address, description, the record
// position, the browse and register buttons, the picture and the day's reminders.

#include "properties/register.h"

#include <QWidget>

#include <filesystem>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QAbstractItemModel;
class QPlainTextEdit;
class QPushButton;

namespace rw {

class DetailsTab : public QWidget {
    Q_OBJECT
public:
    explicit DetailsTab(QWidget* parent = nullptr);

    // Caption words: the property and tenant words of the settings.
    void setWords(const std::string& propertyWord, const std::string& tenantWord);

    void setCodes(const std::vector<std::string>& codes, const std::string& select);
    // The codes the code box lists now.
    const std::vector<std::string>& codes() const { return m_codes; }
    // The list behind the code box, for other boxes that list the same codes.
    QAbstractItemModel* codeList() const;
    void show(const FirstTabFields& fields, const std::string& tenantName);
    void clearForAdding();
    FirstTabFields fields() const;
    void setName(const std::string& name);
    void setTenantName(const std::string& name);
    void setPosition(const std::string& text);
    void setBrowseEnabled(bool previous, bool next);
    // Stored picture paths without a folder are inside this one (the data folder).
    void setPictureFolder(const std::filesystem::path& folder) { m_pictureFolder = folder; }
    // Shows the picture of a stored path; a file that cannot be read leaves the picture as
    // it was.
    void showPicture(const std::string& path);
    void clearPicture();
    bool hasPicture() const;
    QListWidget* reminderList() const { return m_reminders; }
    void setSorting(bool sorting);

signals:
    void codeChosen(const QString& code);
    void tenantCodeLeft(const QString& code);
    void previousRequested();
    void nextRequested();
    void addRequested();
    void deleteRequested();
    void saveRequested();
    void cancelRequested();
    void advancedRequested();
    void pictureRequested();

private:
    QComboBox* m_code;
    QLineEdit* m_tenantCode;
    QLabel* m_tenantName;
    QLineEdit* m_name;
    QLineEdit* m_address1;
    QLineEdit* m_address2;
    QLineEdit* m_address3;
    QPlainTextEdit* m_description;
    QLabel* m_position;
    QLabel* m_codeLabel;
    QLabel* m_tenantLabel;
    QLabel* m_nameLabel;
    QLabel* m_address1Label;
    QLabel* m_address2Label;
    QLabel* m_address3Label;
    QLabel* m_descriptionLabel;
    QPushButton* m_previous;
    QPushButton* m_next;
    QPushButton* m_save;
    QPushButton* m_cancel;
    QLabel* m_image;
    QListWidget* m_reminders;
    std::string m_picturePath;
    std::vector<std::string> m_codes;
    std::filesystem::path m_pictureFolder;
    bool m_hasPicture = false;
};

}  // namespace rw
