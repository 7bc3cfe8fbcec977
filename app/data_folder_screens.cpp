/*
 * Handles choosing the data folder at start and from the main window. RememberedFolders keeps the
 * last-used folder and the recent list in QSettings, reading and writing them on every call and
 * holding no state of its own. FirstStartDialog either creates the default folder under home or
 * takes one from the chooser, stores it in m_folder and accepts; the caller reads it through
 * folder() after exec. attachDataFolderMenu passes folders to the caller's openChosen only after
 * the window lets go of typed work, and it rebuilds the recent-folders menu from settings each
 * time that menu opens.
 */
#include "app/data_folder_screens.h"

#include "app/data_folder.h"
#include "platform/prompter.h"
#include "platform/qt_choosers.h"
#include "properties/property_edit_frm.h"

#include <QAction>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

namespace rw {

namespace fs = std::filesystem;

namespace {

// The last-used key holds one string; the recent key holds a string list in the order
// withRecentFolder returns it.
constexpr const char* kLastKey = "DataFolder/LastUsed";
constexpr const char* kRecentKey = "DataFolder/Recent";

QString qtPath(const fs::path& p) { return QString::fromStdString(p.string()); }

// "~/Rentwick" for a folder in the home folder; the full path otherwise.
QString shortPath(const fs::path& folder, const fs::path& home)
{
    // lexically_relative only compares text and never touches the disk. A folder outside home
    // gives a path starting with "..", and a folder with a different root gives an empty path, so
    // both show in full. Example: with home /home/a, /home/a/Data becomes "Data", shown as
    // "~/Data"; /srv/data becomes "../../srv/data", shown in full.
    const fs::path relative = folder.lexically_relative(home);
    if (!home.empty() && !relative.empty() && *relative.begin() != "..")
        return "~/" + qtPath(relative);
    return qtPath(folder);
}

}  // namespace

FolderChooser systemFolderChooser()
{
    // The lambda captures nothing, so every chooser made here behaves the same; callers treat an
    // empty result as no choice.
    return [](QWidget* parent, const QString& start) {
        return chooseFolder(parent, "Choose the Data Folder", start);
    };
}

// Default-constructed QSettings uses the organisation and application names set on the
// application, so it must be called after those are set. A key that has never been written reads
// as an empty string.
QString RememberedFolders::lastUsed() const { return QSettings().value(kLastKey).toString(); }

QStringList RememberedFolders::recent() const
{
    return QSettings().value(kRecentKey).toStringList();
}

// The list goes through std::string so that withRecentFolder can order it. The last-used key is
// then taken from the front of that result, which needs at least one entry.
void RememberedFolders::remember(const fs::path& folder)
{
    std::vector<std::string> list;
    for (const QString& f : recent())
        list.push_back(f.toStdString());
    QStringList out;
    for (const std::string& f : withRecentFolder(list, folder.string()))
        out << QString::fromStdString(f);
    QSettings settings;
    settings.setValue(kLastKey, out.front());
    settings.setValue(kRecentKey, out);
}

// An empty `missing` gives the plain welcome; otherwise the text first says the last folder is
// gone. The default folder is shown in its short "~/" form.
FirstStartDialog::FirstStartDialog(const fs::path& home, const fs::path& missing,
                                   Prompter& prompter, FolderChooser chooser, QWidget* parent)
    : QDialog(parent), m_home(home), m_prompter(prompter), m_chooser(std::move(chooser))
{
    setObjectName("frmFirstStart");
    setWindowTitle("Welcome to Rentwick");
    const QString folder = shortPath(home / kDefaultFolderName, home);
    QString text;
    if (!missing.empty())
        text = "The data folder used last, \"" + qtPath(missing) + "\", cannot be found.\n\n";
    else
        text = "Welcome to Rentwick.\n\n";
    text += "Rentwick keeps your properties, tenants and ledger in a data folder. Create the "
            "folder \"" +
            folder +
            "\" for them, or choose another folder: one that already holds your data, or an "
            "empty one.";
    auto* label = new QLabel(text, this);
    label->setObjectName("lblFirstStart");
    label->setWordWrap(true);

    auto* create = new QPushButton("&Create " + folder, this);
    create->setObjectName("cmdCreateFolder");
    auto* choose = new QPushButton("C&hoose Another Folder...", this);
    choose->setObjectName("cmdChooseFolder");
    auto* cancel = new QPushButton("Ca&ncel", this);  // C is Create's
    cancel->setObjectName("cmdCancel");
    // Enter presses Create, so the default choice is taken without the mouse.
    create->setDefault(true);
    create->setFocus();
    connect(create, &QPushButton::clicked, this, &FirstStartDialog::createDefault);
    connect(choose, &QPushButton::clicked, this, &FirstStartDialog::chooseAnother);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(create);
    buttons->addWidget(choose);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    setMinimumWidth(460);
}

// create_directories reports no error for a folder that already exists, so an existing default
// folder is accepted. If no error is set but the path is still not a folder, a file has that name.
// After either failure the dialog stays open for another choice.
void FirstStartDialog::createDefault()
{
    const fs::path folder = m_home / kDefaultFolderName;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder)) {
        m_prompter.tell("The folder \"" + folder.string() + "\" cannot be created: " +
                            (ec ? ec.message() : std::string("a file has that name")) +
                            ".\n\nChoose another folder.",
                        Icon::Warning);
        return;
    }
    m_folder = folder;
    accept();
}

void FirstStartDialog::chooseAnother()
{
    // The chooser starts in home. An empty answer means it was cancelled and the dialog stays
    // open. The chosen path is not checked here; whoever reads folder() must open it.
    const QString chosen = m_chooser(this, qtPath(m_home));
    if (chosen.isEmpty())
        return;
    m_folder = chosen.toStdString();
    accept();
}

void attachDataFolderMenu(PropertyEditFrm& window, const fs::path& current,
                          RememberedFolders& remembered, const FolderChooser& chooser,
                          const std::function<void(const fs::path&)>& openChosen)
{
    // Another folder leaves the shown property: what was typed on it is asked about first.
    const std::function<void(const fs::path&)> open = [&window, openChosen](const fs::path& f) {
        if (window.leaveTypedWork())
            openChosen(f);
    };
    window.setAction("mnuOpenDataFolder", [&window, current, chooser, open] {
        const QString chosen = chooser(&window, qtPath(current));
        if (!chosen.isEmpty())
            open(chosen.toStdString());
    });
    // Without a recent-folders menu, only Open Data Folder is wired.
    auto* menu = window.findChild<QMenu*>("mnuRecentFolders");
    if (!menu)
        return;
    // Read when shown: another copy of the program may have opened a folder meanwhile.
    auto fill = [menu, current, &remembered, open] {
        // QMenu::clear deletes the actions the menu owns, and their connections go with them, so a
        // refill leaves no stale entries.
        menu->clear();
        const QStringList folders = remembered.recent();
        int number = 0;
        for (const QString& folder : folders) {
            ++number;
            // The number is both the shortcut and part of the object name. Example: the second
            // folder shows "&2 /path" and is named mnuRecentFolder2.
            auto* action = menu->addAction(QString("&%1 %2").arg(number).arg(folder));
            action->setObjectName(QString("mnuRecentFolder%1").arg(number));
            // fs::path equality compares the text element by element, so the same folder written
            // another way does not count as the open one.
            const bool isOpen = fs::path(folder.toStdString()) == current;
            // Only the open folder is checkable; it shows checked and disabled, so it cannot be
            // opened again.
            action->setCheckable(isOpen);
            action->setChecked(isOpen);
            action->setEnabled(!isOpen);
            QObject::connect(action, &QAction::triggered, menu,
                             [open, folder] { open(folder.toStdString()); });
        }
        if (folders.isEmpty())
            menu->addAction("(none)")->setEnabled(false);
    };
    // The menu is filled once now so it has items before it is first shown.
    fill();
    QObject::connect(menu, &QMenu::aboutToShow, menu, fill);
}

}  // namespace rw
