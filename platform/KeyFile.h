#pragma once
// Key files as desktop entries and mimeapps.list are written: groups of
// "key=value" lines, each value escaped ("\s", "\n", "\t", "\r", "\\") and
// a list value parted by ";". Kept as the file's own bytes, line by line,
// so that whatever else a file holds survives an edit byte for byte, in
// whatever encoding and with whatever line ends; saved whole or not at all.
#include "platform/FileReplace.h"

#include <QByteArray>
#include <QList>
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
// lines, and a group set anew at the end of the file. Group and key names
// are matched as their UTF-8 bytes, and a value is decoded from UTF-8 only
// when it is asked for; only the lines an edit sets are encoded, each
// taking the line end of the line before it. Every other line is written
// back as it was read.
class KeyFile {
public:
    using Read = WholeRead;
    // Reads the file's lines; unless it was read whole the lines are empty.
    // A file that is to be written back is edited only when it was read
    // whole or is missing: written back from less, it would lose the rest.
    Read read(const QString& path);
    // Whether the file was read whole.
    bool load(const QString& path) { return read(path) == Read::Whole; }
    // Writes the lines whole (replaceFile, with the options given), making
    // the folder when it is not there; false on failure.
    bool save(const QString& path, const FileReplaceOptions& options = {}) const;
    // The file's bytes as save writes them.
    QByteArray bytes() const;

    bool hasGroup(const QString& group) const { return groupStart(group) >= 0; }

    // The raw (still escaped) value, or a null string when the key is absent.
    QString raw(const QString& group, const QString& key) const;

    // A line that already holds this value is left as it is.
    void setRaw(const QString& group, const QString& key, const QString& value);
    // False when the key is not there.
    bool remove(const QString& group, const QString& key);
    // Removes the group's header and all its lines; false when it is not there.
    bool removeGroup(const QString& group);

private:
    int groupStart(const QString& group) const;
    int groupEnd(int start) const;
    int keyLine(const QString& group, const QString& key) const;
    void insertLine(int at, const QByteArray& text);

    // Each line with its own line end ("\n", "\r\n", or none for a last
    // line without one).
    QList<QByteArray> lines_;
};

} // namespace platform::filetypes
