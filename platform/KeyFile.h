#pragma once
// Key files as desktop entries and mimeapps.list are written: groups of
// "key=value" lines, each value escaped ("\s", "\n", "\t", "\r", "\\") and
// a list value parted by ";". Kept as lines, so that whatever else a file
// holds survives an edit; saved whole or not at all.
#include "platform/FileReplace.h"

#include <QString>
#include <QStringList>

namespace platform::filetypes {

// A value as it is written in a key file, and read back.
QString escapeValue(const QString& s);
QString unescapeValue(const QString& s);
// The items of a list value ("a;b;"), "\;" kept inside an item, blank items
// dropped, each trimmed.
QStringList splitList(const QString& raw);

// One key file: load, save, and the raw values of its groups' keys. A key
// is found in its group only (a "#" comment line is no key); a key set
// anew goes at the end of its group, before the group's trailing blank
// lines, and a group set anew at the end of the file.
class KeyFile {
public:
    using Read = WholeRead;
    // Reads the file's lines; unless it was read whole the lines are empty.
    // A file that is to be written back is edited only when it was read
    // whole or is missing: written back from less, it would lose the rest.
    Read read(const QString& path);
    // Whether the file was read whole.
    bool load(const QString& path) { return read(path) == Read::Whole; }
    // Writes the lines whole (replaceFile), making the folder; false on failure.
    bool save(const QString& path) const;

    bool hasGroup(const QString& group) const { return groupStart(group) >= 0; }

    // The raw (still escaped) value, or a null string when the key is absent.
    QString raw(const QString& group, const QString& key) const;

    void setRaw(const QString& group, const QString& key, const QString& value);
    // False when the key is not there.
    bool remove(const QString& group, const QString& key);

private:
    int groupStart(const QString& group) const;
    int groupEnd(int start) const;
    int keyLine(const QString& group, const QString& key) const;

    QStringList lines_;
};

} // namespace platform::filetypes
