#pragma once
// The drive list of the backup and restore screens. Without drive letters the "drives"
// are the file-system roots, and a folder's drive is its root.

#include "store/settings.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QString>

namespace rw {

// Fills the list with the roots and selects the one `folder` lies on.
inline void showDriveOf(QComboBox& drives, const QString& folder)
{
    const QSignalBlocker quiet(&drives);
    drives.clear();
    for (const QFileInfo& root : QDir::drives())
        drives.addItem(root.absoluteFilePath());
    const QString root = QString::fromStdString(folderRoot(folder.toStdString()));
    if (root.isEmpty())
        return;
    if (drives.findText(root) < 0)
        drives.addItem(root);
    drives.setCurrentText(root);
}

}  // namespace rw
