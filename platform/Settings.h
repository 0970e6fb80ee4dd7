#pragma once
// The per-user settings store: string values by program title, section and
// key (QSettings under the program's title). A change holds QSettings' own
// lock of the file, edits only the line of its key and writes the file once
// through the one way a file is saved, and only when it was read whole: a
// file that cannot be read, or not to its end, is left as it is, and every
// other line stays byte for byte.
#include <QList>
#include <QString>

#include <utility>

namespace platform {

QString getSetting(const QString& section, const QString& key, const QString& defaultValue = {});
void saveSetting(const QString& section, const QString& key, const QString& value);
// Several keys of one section (a list, a window's place) saved in one change
// of the store: one lock and one write for all of them.
void saveSettings(const QString& section, const QList<std::pair<QString, QString>>& values);

} // namespace platform
