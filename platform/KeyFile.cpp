/*
 * Implements value escaping, list splitting and KeyFile, which holds a file as a list of raw byte
 * lines. read splits the file into lines that each keep their own line end. raw, setRaw and remove
 * find a key by scanning from its group header to the next header. save joins the lines back
 * together, so only edited or inserted lines differ from what was read. The escaping and list
 * helpers work on the raw strings that callers take from raw.
 */
#include "platform/KeyFile.h"
#include "platform/FileReplace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace platform::filetypes {

QString escapeValue(const QString& s)
{
    QString out;
    out.reserve(s.size());
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c == QLatin1Char('\\'))
            out += QLatin1String("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QLatin1String("\\n");
        else if (c == QLatin1Char('\t'))
            out += QLatin1String("\\t");
        else if (c == QLatin1Char('\r'))
            out += QLatin1String("\\r");
        else if (c == QLatin1Char(' ') && i == 0)
            out += QLatin1String("\\s");
        else
            out += c;
    }
    return out;
}

QString unescapeValue(const QString& s)
{
    QString out;
    out.reserve(s.size());
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        // A lone trailing backslash is kept as it is.
        if (c != QLatin1Char('\\') || i + 1 == s.size()) {
            out += c;
            continue;
        }
        const QChar n = s.at(++i);
        switch (n.unicode()) {
        case 's': out += QLatin1Char(' '); break;
        case 'n': out += QLatin1Char('\n'); break;
        case 't': out += QLatin1Char('\t'); break;
        case 'r': out += QLatin1Char('\r'); break;
        case '\\': out += QLatin1Char('\\'); break;
        // Unknown escapes keep their backslash, so "\;" survives for splitList.
        default: out += QLatin1Char('\\'); out += n; break;
        }
    }
    return out;
}

// A list value ("a;b;"), "\;" kept inside an item.
QStringList splitList(const QString& raw)
{
    QStringList out;
    QString cur;
    for (int i = 0; i < raw.size(); ++i) {
        const QChar c = raw.at(i);
        // "a\;b;c;" gives the items "a;b" and "c".
        if (c == QLatin1Char('\\') && i + 1 < raw.size() && raw.at(i + 1) == QLatin1Char(';')) {
            cur += QLatin1Char(';');
            ++i;
        } else if (c == QLatin1Char(';')) {
            // Blank items are dropped, so ";;a;" gives only "a".
            if (!cur.trimmed().isEmpty())
                out << cur.trimmed();
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.trimmed().isEmpty())
        out << cur.trimmed();
    return out;
}

namespace {

// A line without its line end.
QByteArray lineText(const QByteArray& line)
{
    qsizetype n = line.size();
    // Strips a "\n" together with any "\r" before it. A bare "\r" at the end stays part of the
    // text.
    if (n > 0 && line.at(n - 1) == '\n') {
        --n;
        if (n > 0 && line.at(n - 1) == '\r')
            --n;
    }
    return line.left(n);
}

QByteArray lineEnd(const QByteArray& line) { return line.mid(lineText(line).size()); }

bool isBlank(const QByteArray& line) { return lineText(line).trimmed().isEmpty(); }

} // namespace

KeyFile::Read KeyFile::read(const QString& path)
{
    // The old lines are dropped first, so a failed read leaves the object empty rather than stale.
    lines_.clear();
    QByteArray bytes;
    if (const Read result = readWhole(path, bytes); result != Read::Whole)
        return result;
    qsizetype from = 0;
    while (from < bytes.size()) {
        const qsizetype newline = bytes.indexOf('\n', from);
        // Each line keeps its "\n", and a last line without one is kept bare, so bytes()
        // reproduces the file exactly.
        const qsizetype to = newline < 0 ? bytes.size() : newline + 1;
        lines_ << bytes.mid(from, to - from);
        from = to;
    }
    return Read::Whole;
}

QByteArray KeyFile::bytes() const
{
    QByteArray out;
    for (const QByteArray& l : lines_)
        out += l;
    return out;
}

bool KeyFile::save(const QString& path, const FileReplaceOptions& options) const
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
        return false;
    // A false return from replaceFile means success.
    return !replaceFile(path, bytes(), options);
}

QString KeyFile::raw(const QString& group, const QString& key) const
{
    const int i = keyLine(group, key);
    if (i < 0)
        return {};
    const QByteArray l = lineText(lines_.at(i));
    // Only spaces and tabs after "=" are skipped, and trailing ones stay. So "Name = x " gives "x
    // ".
    qsizetype from = l.indexOf('=') + 1;
    while (from < l.size() && (l.at(from) == ' ' || l.at(from) == '\t'))
        ++from;
    const QString v = QString::fromUtf8(l.mid(from));
    // A present key with an empty value gives an empty non-null string, which keeps null for an
    // absent key.
    return v.isNull() ? QString(QLatin1String("")) : v;
}

void KeyFile::setRaw(const QString& group, const QString& key, const QString& value)
{
    const QByteArray text = key.toUtf8() + '=' + value.toUtf8();
    const int i = keyLine(group, key);
    if (i >= 0) {
        // Rewritten only when the value differs, so that a line whose bytes
        // are no UTF-8 is not encoded anew from its decoded value.
        if (raw(group, key) != value)
            lines_[i] = text + lineEnd(lines_.at(i));
        return;
    }
    const int start = groupStart(group);
    if (start < 0) {
        // A new group is set off by one blank line unless the file already ends with a blank line.
        if (!lines_.isEmpty() && !isBlank(lines_.last()))
            insertLine(lines_.size(), QByteArray());
        insertLine(lines_.size(), '[' + group.toUtf8() + ']');
        insertLine(lines_.size(), text);
        return;
    }
    int end = groupEnd(start);
    // The key goes after the group's last non-blank line, leaving the blank separator lines below
    // it.
    while (end > start + 1 && isBlank(lines_.at(end - 1)))
        --end;
    insertLine(end, text);
}

bool KeyFile::remove(const QString& group, const QString& key)
{
    const int i = keyLine(group, key);
    if (i < 0)
        return false;
    // Only the first matching line is removed.
    lines_.removeAt(i);
    return true;
}

bool KeyFile::removeGroup(const QString& group)
{
    const int start = groupStart(group);
    if (start < 0)
        return false;
    // Removes everything from the header up to, but not including, the next header.
    lines_.remove(start, groupEnd(start) - start);
    return true;
}

void KeyFile::insertLine(int at, const QByteArray& text)
{
    // The new line takes the line end of the line before it, so a CRLF file stays CRLF. A
    // preceding last line that has no end is first given "\n".
    QByteArray end("\n");
    if (at > 0) {
        QByteArray& before = lines_[at - 1];
        if (const QByteArray e = lineEnd(before); !e.isEmpty())
            end = e;
        else
            before += '\n';
    }
    lines_.insert(at, text + end);
}

int KeyFile::groupStart(const QString& group) const
{
    const QByteArray header = '[' + group.toUtf8() + ']';
    for (int i = 0; i < lines_.size(); ++i)
        if (lineText(lines_.at(i)).trimmed() == header)
            return i;
    return -1;
}

int KeyFile::groupEnd(int start) const
{
    int i = start + 1;
    // A group ends at the next line that starts with "[" after trimming, or at the end of the
    // file.
    while (i < lines_.size() && !lineText(lines_.at(i)).trimmed().startsWith('['))
        ++i;
    return i;
}

int KeyFile::keyLine(const QString& group, const QString& key) const
{
    const int start = groupStart(group);
    if (start < 0)
        return -1;
    const int end = groupEnd(start);
    const QByteArray name = key.toUtf8();
    for (int i = start + 1; i < end; ++i) {
        const QByteArray l = lineText(lines_.at(i));
        const qsizetype eq = l.indexOf('=');
        // The first matching line wins, with spaces around the key ignored. A line whose text
        // starts with "#" is a comment even if it contains "=", and "=v" with no key is skipped.
        if (eq > 0 && l.left(eq).trimmed() == name && !l.trimmed().startsWith('#'))
            return i;
    }
    return -1;
}

} // namespace platform::filetypes
