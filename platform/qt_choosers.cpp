/*
 * Passes straight through to QFileDialog's static dialogs. These run modally over parent, open at
 * start, and, for files, list what matches filter.
 */
#include "platform/qt_choosers.h"

#include <QFileDialog>

namespace rw {

QString chooseFolder(QWidget* parent, const QString& title, const QString& start)
{
    return QFileDialog::getExistingDirectory(parent, title, start);
}

QString chooseFile(QWidget* parent, const QString& title, const QString& start,
                   const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, title, start, filter);
}

}  // namespace rw
