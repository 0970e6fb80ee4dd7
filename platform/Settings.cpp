#include "platform/Settings.h"
#include "platform/FileReplace.h"
#include "platform/AppInfo.h"
#include "platform/KeyFile.h"
#include "platform/TestAccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QMutex>
#include <QSettings>

#include <fcntl.h>
#include <functional>
#include <sys/stat.h>

namespace platform {

namespace {

using filetypes::KeyFile;

// How long a change waits for another writer of the store to finish.
constexpr int kLockWaitMs = 5000;

// A key as the store's INI files write it: letters, digits, "_", "-" and
// "." as they are, "/" (a group within the key) as "\", any other character
// as "%XX", or "%UXXXX" beyond Latin-1.
QByteArray iniKey(const QString& key)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    for (const QChar qc : key) {
        const char16_t c = qc.unicode();
        if (c == u'/') {
            out += '\\';
        } else if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_'
                   || c == u'-' || c == u'.') {
            out += static_cast<char>(c);
        } else if (c <= 0xFF) {
            out += '%';
            out += hex[c / 16];
            out += hex[c % 16];
        } else {
            out += "%U";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += hex[(c >> shift) & 0xF];
        }
    }
    return out;
}

// A string value as the store's INI files write it, so that QSettings reads
// it back as it was: UTF-8; a value starting with "@" (the mark of a typed
// value) with a second "@"; "\" and '"' after a "\", control characters as
// C escapes or "\x" and their hex code (and a hex digit after such a code
// as a code too, as it would be read as part of it); a value holding ";",
// "," (a list) or "=", or starting or ending with a blank, in quotes. A value
// holding a null character is written as "@String(...)".
QByteArray iniValue(const QString& value)
{
    QString text = value;
    if (text.contains(QChar(u'\0')))
        text = QStringLiteral("@String(") + text + QLatin1Char(')');
    else if (text.startsWith(QLatin1Char('@')))
        text.prepend(QLatin1Char('@'));

    QByteArray out;
    bool quoted = !text.isEmpty() && (text.front().isSpace() || text.back().isSpace());
    bool codeBefore = false;
    qsizetype plainFrom = 0;   // the start of the characters not yet written
    const auto writePlain = [&](qsizetype to) {
        out += QStringView(text).sliced(plainFrom, to - plainFrom).toUtf8();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c == u';' || c == u',' || c == u'=')
            quoted = true;
        const bool hexDigit = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
        QByteArray escape;
        if (codeBefore && hexDigit) {
            escape = "\\x" + QByteArray::number(c, 16);
        } else {
            codeBefore = false;
            switch (c) {
            case u'\0': escape = "\\0"; codeBefore = true; break;
            case u'\a': escape = "\\a"; break;
            case u'\b': escape = "\\b"; break;
            case u'\f': escape = "\\f"; break;
            case u'\n': escape = "\\n"; break;
            case u'\r': escape = "\\r"; break;
            case u'\t': escape = "\\t"; break;
            case u'\v': escape = "\\v"; break;
            case u'"': escape = "\\\""; break;
            case u'\\': escape = "\\\\"; break;
            default:
                if (c <= 0x1F) {
                    escape = "\\x" + QByteArray::number(c, 16);
                    codeBefore = true;
                }
                break;
            }
        }
        if (escape.isEmpty())
            continue;
        writePlain(i);
        out += escape;
        plainFrom = i + 1;
    }
    writePlain(text.size());
    return quoted ? '"' + out + '"' : out;
}

// Where a key of the store is in its INI file: the group's header text and
// the key's text there, as QSettings writes them. The section and key form
// one key path ("section/key", its empty parts dropped); its first part is
// the group, and a key without one is in [General].
struct IniPlace {
    QString group;
    QString key;
};

QString keyPath(const QString& section, const QString& key)
{
    return (section + QLatin1Char('/') + key).split(QLatin1Char('/'), Qt::SkipEmptyParts).join(QLatin1Char('/'));
}

QString iniGroup(const QString& section)
{
    const QString group = QString::fromLatin1(iniKey(section));
    // A group of that name would be read as [General]'s keys.
    return group.compare(QLatin1String("general"), Qt::CaseInsensitive) == 0 ? QStringLiteral("%General") : group;
}

IniPlace iniPlace(const QString& section, const QString& key)
{
    const QString path = keyPath(section, key);
    const qsizetype slash = path.indexOf(QLatin1Char('/'));
    if (slash < 0)
        return {QStringLiteral("General"), QString::fromLatin1(iniKey(path))};
    return {iniGroup(path.left(slash)), QString::fromLatin1(iniKey(path.mid(slash + 1)))};
}

// The store's file as QSettings names it. Naming it makes a QSettings,
// which reads and parses the whole file; as QSettings fixes its folder at
// its first use, a title's file keeps its name for the run, and is named
// once.
QString storePath()
{
    static QMutex mutex;
    static QHash<QString, QString> paths;
    const QString title = appInfo().title;
    const QMutexLocker locker(&mutex);
    auto known = paths.constFind(title);
    if (known == paths.cend())
        known = paths.insert(title, QSettings(title, title).fileName());
    return known.value();
}

qint64 modifiedMs(const struct stat& st)
{
    return qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
}

// QSettings takes a file it has read for unchanged while its size and its
// time of change, to the millisecond, are the same; two changes within one
// millisecond (or one tick of the system's file clock) can give a file of
// the same size the same time, and a program would then read the earlier
// value back. So the file's time moves on by a millisecond at least at each
// change.
void moveTimeOn(const QString& path, const struct stat& before)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat after {};
    if (::stat(name.constData(), &after) != 0 || modifiedMs(after) > modifiedMs(before))
        return;
    const qint64 ms = modifiedMs(before) + 1;
    const struct timespec times[2] = {{0, UTIME_OMIT}, {time_t(ms / 1000), long(ms % 1000) * 1000000}};
    (void)::utimensat(AT_FDCWD, name.constData(), times, 0);
}

// Changes the settings store's file. The change holds the lock QSettings
// takes to write the file (its name with ".lock"), so that running
// programs, and any QSettings writer, change it one at a time, each from
// what the one before wrote. The file is read whole first: one that cannot
// be read, or not to its end, is left as it is, as written back from less
// it would lose the rest. The change edits the file's lines in memory, so
// that every line it does not set stays as it was, and the file is then
// written once through the one way a file is saved. Without the lock within
// a few seconds nothing is written.
void changeSettings(const std::function<void(KeyFile&)>& change)
{
    const QString path = storePath();
    const QString folder = QFileInfo(path).absolutePath();
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
        return;
    QLockFile lock(path + QStringLiteral(".lock"));
    if (!lock.tryLock(kLockWaitMs))
        return;
    struct stat was {};
    const bool existed = ::stat(QFile::encodeName(path).constData(), &was) == 0;
    KeyFile file;
    if (file.read(path) == KeyFile::Read::Unreadable)
        return;
    const QByteArray before = file.bytes();
    change(file);
    // The folder is not synced after the rename, as the store's own writer
    // never did: after a power cut the store is the one before the change or
    // the one after, whole, and a change costs no more syncs than that
    // writer's (its lock's and the new file's).
    FileReplaceOptions options;
    options.syncFolder = false;
    if (file.bytes() != before && file.save(path, options) && existed)
        moveTimeOn(path, was);
}

} // namespace

QString getSetting(const QString& section, const QString& key, const QString& defaultValue)
{
    (void)restoreInterruptedSave(storePath());
    QSettings s(appInfo().title, appInfo().title);
    const QVariant v = s.value(section + QLatin1Char('/') + key);
    return v.isValid() ? v.toString() : defaultValue;
}

void saveSetting(const QString& section, const QString& key, const QString& value)
{
    saveSettings(section, {{key, value}});
}

void saveSettings(const QString& section, const QList<std::pair<QString, QString>>& values)
{
    if (values.isEmpty())
        return;
    changeSettings([&](KeyFile& file) {
        for (const auto& [key, value] : values) {
            const IniPlace place = iniPlace(section, key);
            file.setRaw(place.group, place.key, QString::fromUtf8(iniValue(value)));
        }
    });
}

void deleteSetting(const QString& section, const QString& key)
{
    if (key.isEmpty()) {
        changeSettings([&](KeyFile& file) { file.removeGroup(iniGroup(keyPath(section, {}))); });
        return;
    }
    const IniPlace place = iniPlace(section, key);
    changeSettings([&](KeyFile& file) { file.remove(place.group, place.key); });
}

} // namespace platform
