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
        if (c == QLatin1Char('\\') && i + 1 < raw.size() && raw.at(i + 1) == QLatin1Char(';')) {
            cur += QLatin1Char(';');
            ++i;
        } else if (c == QLatin1Char(';')) {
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

KeyFile::Read KeyFile::read(const QString& path)
{
    lines_.clear();
    QByteArray bytes;
    if (const Read result = readWhole(path, bytes); result != Read::Whole)
        return result;
    const QString text = QString::fromUtf8(bytes);
    lines_ = text.split(QLatin1Char('\n'));
    if (!lines_.isEmpty() && lines_.last().isEmpty())
        lines_.removeLast();
    for (QString& l : lines_)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    return Read::Whole;
}

bool KeyFile::save(const QString& path) const
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QByteArray bytes;
    for (const QString& l : lines_)
        bytes += l.toUtf8() + '\n';
    return !replaceFile(path, bytes);
}

QString KeyFile::raw(const QString& group, const QString& key) const
{
    const int i = keyLine(group, key);
    if (i < 0)
        return {};
    const QString& l = lines_.at(i);
    QString v = l.mid(l.indexOf(QLatin1Char('=')) + 1);
    while (v.startsWith(QLatin1Char(' ')) || v.startsWith(QLatin1Char('\t')))
        v.remove(0, 1);
    return v.isNull() ? QString(QLatin1String("")) : v;
}

void KeyFile::setRaw(const QString& group, const QString& key, const QString& value)
{
    const QString line = key + QLatin1Char('=') + value;
    const int i = keyLine(group, key);
    if (i >= 0) {
        lines_[i] = line;
        return;
    }
    int start = groupStart(group);
    if (start < 0) {
        if (!lines_.isEmpty() && !lines_.last().trimmed().isEmpty())
            lines_ << QString();
        lines_ << QLatin1Char('[') + group + QLatin1Char(']') << line;
        return;
    }
    int end = groupEnd(start);
    while (end > start + 1 && lines_.at(end - 1).trimmed().isEmpty())
        --end;
    lines_.insert(end, line);
}

bool KeyFile::remove(const QString& group, const QString& key)
{
    const int i = keyLine(group, key);
    if (i < 0)
        return false;
    lines_.removeAt(i);
    return true;
}

int KeyFile::groupStart(const QString& group) const
{
    const QString header = QLatin1Char('[') + group + QLatin1Char(']');
    for (int i = 0; i < lines_.size(); ++i)
        if (lines_.at(i).trimmed() == header)
            return i;
    return -1;
}

int KeyFile::groupEnd(int start) const
{
    int i = start + 1;
    while (i < lines_.size() && !lines_.at(i).trimmed().startsWith(QLatin1Char('[')))
        ++i;
    return i;
}

int KeyFile::keyLine(const QString& group, const QString& key) const
{
    const int start = groupStart(group);
    if (start < 0)
        return -1;
    const int end = groupEnd(start);
    for (int i = start + 1; i < end; ++i) {
        const QString& l = lines_.at(i);
        const int eq = l.indexOf(QLatin1Char('='));
        if (eq > 0 && l.left(eq).trimmed() == key && !l.trimmed().startsWith(QLatin1Char('#')))
            return i;
    }
    return -1;
}

} // namespace platform::filetypes
