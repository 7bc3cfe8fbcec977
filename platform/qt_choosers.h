#pragma once
// The system's folder and file choosers. Both return an empty string when the user
// cancels.

#include <QString>

class QWidget;

namespace rw {

QString chooseFolder(QWidget* parent, const QString& title, const QString& start);
QString chooseFile(QWidget* parent, const QString& title, const QString& start,
                   const QString& filter);

}  // namespace rw
