#pragma once
// Text pasted into a box that the data files cannot hold in full: "ë" and "ó" are kept,
// "☃", "Ł" and "ź" would be stored as '?'.

#include "store/codec.h"

#include <QDir>
#include <QString>

#include <fstream>
#include <iterator>
#include <string>

namespace driver {

inline const QString kPartlyStorable = QString::fromUtf8("Zo\xC3\xAB \xE2\x98\x83 \xC5\x81\xC3\xB3"
                                                         "d\xC5\xBA");
inline const QString kStoredForIt = QString::fromUtf8("Zo\xC3\xAB ? ?\xC3\xB3"
                                                      "d?");

// The question that must name exactly the characters lost.
inline std::string lostCharactersQuestion()
{
    return rw::unstorableQuestion({"\xE2\x98\x83", "\xC5\x81", "\xC5\xBA"});
}

// Every file of a folder, names and bytes, to see that nothing was written.
inline std::string folderBytes(const QString& folder)
{
    std::string all;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
        std::ifstream in(dir.filePath(name).toStdString(), std::ios::binary);
        all += name.toStdString() + '\n' + std::string(std::istreambuf_iterator<char>(in), {});
    }
    return all;
}

}  // namespace driver
