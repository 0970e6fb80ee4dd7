#pragma once
// The per-user settings store: string values by program title, section and
// key (QSettings under the program's title). A change holds QSettings' own
// lock of the file, edits only the line of its key and writes the file once
// through the one way a file is saved, and only when it was read whole: a
// file that cannot be read, or not to its end, is left as it is, and every
// other line stays byte for byte.
#include <QString>

namespace platform {

QString getSetting(const QString& section, const QString& key, const QString& defaultValue = {});
void saveSetting(const QString& section, const QString& key, const QString& value);

} // namespace platform
