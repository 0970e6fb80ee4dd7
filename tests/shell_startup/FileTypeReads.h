#pragma once
// What the tests read back of the file-type keys the program writes: the
// class an extension's type names as its default application, and the MIME
// types a class's entry lists. The program itself never asks.
#include "platform/FileTypeKeys.h"
#include "platform/KeyFile.h"

#include <QString>
#include <QStringList>

namespace platform::filetypes {

// The class that the extension's type names as its default application in
// $XDG_CONFIG_HOME/mimeapps.list, "" when none.
inline QString extensionClass(const QString& extension)
{
    const QString type = mimeTypeForExtension(extension);
    if (type.isEmpty())
        return {};
    KeyFile kf;
    if (!kf.load(mimeAppsListPath()))
        return {};
    const QStringList ids = splitList(kf.raw(QStringLiteral("Default Applications"), type));
    if (ids.isEmpty())
        return {};
    QString id = ids.first();
    if (id.endsWith(QLatin1String(".desktop")))
        id.chop(8);
    return id;
}

// The MIME types the class's entry lists; none when it has no entry.
inline QStringList classMimeTypes(const QString& className)
{
    KeyFile kf;
    if (!kf.load(classEntryPath(className)) || !kf.hasGroup(QStringLiteral("Desktop Entry")))
        return {};
    return splitList(kf.raw(QStringLiteral("Desktop Entry"), QStringLiteral("MimeType")));
}

} // namespace platform::filetypes
