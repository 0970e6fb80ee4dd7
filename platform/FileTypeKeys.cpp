/*
 * Manages the per-user desktop settings that tie a file extension to a program: one desktop entry
 * per class, one MIME package per extension, and the default-application line in mimeapps.list.
 * Each class-key writer loads the class entry through loadEntry, changes one raw value with
 * KeyFile, and saves the file whole, so a write touches only its own key. setExtensionClass writes
 * all three files in turn, and setFileType chains four writers, carrying on past any failure. The
 * queries walk the XDG folders with the user's folder first: they resolve a file name to a MIME
 * type, the type to a desktop id, and the id to a runnable program. notifyAssociationsChanged is
 * meant to follow writes that succeeded.
 */
#include "platform/FileTypeKeys.h"
#include "platform/FileReplace.h"
#include "platform/KeyFile.h"
#include "platform/MimeGlobs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace platform::filetypes {

namespace {

// The group that holds Type, Name, Exec, Icon and MimeType in a class entry; every class-key read
// and write looks only here.
const QString kEntryGroup = QStringLiteral("Desktop Entry");
// The group in mimeapps.list and defaults.list that maps a MIME type to a ";"-ended list of
// desktop ids.
const QString kDefaultsGroup = QStringLiteral("Default Applications");

QString homeDir() { return QDir::homePath(); }

QString envDir(const char* name, const QString& fallback)
{
    const QString v = qEnvironmentVariable(name);
    // An unset, empty or relative value falls back to the default. For example, XDG_DATA_HOME=data
    // gives ~/.local/share.
    return (!v.isEmpty() && QDir::isAbsolutePath(v)) ? QDir::cleanPath(v) : fallback;
}

QStringList envDirs(const char* name, const QStringList& fallback)
{
    QStringList out;
    // Relative items are dropped one by one, and the fallback is used only when none remain. So
    // XDG_DATA_DIRS="a:b" yields /usr/local/share and /usr/share, while "a:/opt/d" yields just
    // /opt/d.
    for (const QString& d : qEnvironmentVariable(name).split(QLatin1Char(':'), Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(d))
            out << QDir::cleanPath(d);
    return out.isEmpty() ? fallback : out;
}

QString entryFileName(const QString& className) { return className + QLatin1String(".desktop"); }

bool validClassName(const QString& className)
{
    // Only names made of these characters become file names in the applications folder, so no "/"
    // can reach the path. A leading dot (".", "..", or a hidden file) is refused on the next line.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_.+-]+$"));
    return re.match(className).hasMatch() && !className.startsWith(QLatin1Char('.'));
}

QString bareExtension(const QString& extension)
{
    // ".TVQ" and "tvq" both give "tvq". Only one leading dot is dropped, so "..x" keeps ".x",
    // which mimeTypeForExtension then rejects.
    QString e = extension;
    if (e.startsWith(QLatin1Char('.')))
        e.remove(0, 1);
    return e.toLower();
}

// Loads the class entry; a missing entry starts as a fresh one. An entry
// that cannot be read whole is not started afresh, which would lose it.
bool loadEntry(const QString& className, KeyFile& kf, bool create)
{
    if (!validClassName(className))
        return false;
    const KeyFile::Read read = kf.read(classEntryPath(className));
    // An entry read whole but lacking the Desktop Entry group counts as missing. With create, it
    // is replaced by a fresh entry.
    if (read == KeyFile::Read::Whole && kf.hasGroup(kEntryGroup))
        return true;
    // Without create, nothing is made. A file whose read was Unreadable is never overwritten.
    if (!create || read == KeyFile::Read::Unreadable)
        return false;
    // Starts again from no lines so that nothing read before is kept. Name defaults to the escaped
    // class name, and NoDisplay keeps the entry out of application menus.
    kf = KeyFile();
    kf.setRaw(kEntryGroup, QStringLiteral("Type"), QStringLiteral("Application"));
    kf.setRaw(kEntryGroup, QStringLiteral("Name"), escapeValue(className));
    kf.setRaw(kEntryGroup, QStringLiteral("NoDisplay"), QStringLiteral("true"));
    return true;
}

bool setEntryValue(const QString& className, const QString& key, const QString& raw)
{
    KeyFile kf;
    // Creates the entry when needed, then sets only this key. The file is saved even when the
    // value was already the same.
    if (!loadEntry(className, kf, true))
        return false;
    kf.setRaw(kEntryGroup, key, raw);
    return kf.save(classEntryPath(className));
}

QString entryValue(const QString& className, const QString& key)
{
    KeyFile kf;
    if (!loadEntry(className, kf, false))
        return {};
    // The value comes back unescaped. For example, a raw "\sA" reads as " A".
    return unescapeValue(kf.raw(kEntryGroup, key));
}

bool removeEntryValue(const QString& className, const QString& key)
{
    KeyFile kf;
    if (!loadEntry(className, kf, false))
        return false;
    // A key that is already absent counts as success, and the file is not rewritten.
    if (!kf.remove(kEntryGroup, key))
        return true;
    return kf.save(classEntryPath(className));
}

QString findDesktopEntryFile(const QString& desktopId)
{
    // An id containing a slash could reach outside the applications folders, so it is refused. The
    // user's folder is searched before the system ones, and the first existing file wins.
    if (desktopId.isEmpty() || desktopId.contains(QLatin1Char('/')))
        return {};
    QStringList dirs{dataHome()};
    dirs += dataDirs();
    for (const QString& d : dirs) {
        const QString path = d + QLatin1String("/applications/") + desktopId;
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

// The cache tool runs on its own after a change, so the compiled globs of
// the user's own folder, where this program writes its packages, may still
// describe them as they were, or be written late by a run that read them
// before the last change: there the packages themselves are read. The
// system's folders change only with the system's packages.
bool compiledGlobsToBeRead(const QString& folder, const QString& globs2, const QString& packagesDir)
{
    if (!QFileInfo(globs2).isFile())
        return false;
    // Example: when the user's data home holds both globs2 and a packages folder, the packages are
    // read. A system folder with globs2 uses globs2. A folder without globs2 is read from its
    // packages.
    return folder != dataHome() || !QFileInfo(packagesDir).isDir();
}

// Starts the desktop's cache tool on the folder and does not wait for it:
// the window goes on at once. The tool runs detached (it is nobody's child
// here, so it leaves no zombie behind); a tool that is not installed is
// skipped.
void runTool(const QString& tool, const QString& dir)
{
    const QString exe = QStandardPaths::findExecutable(tool);
    if (exe.isEmpty() || !QFileInfo(dir).isDir())
        return;
    QProcess p;
    p.setProgram(exe);
    p.setArguments({dir});
    p.setStandardInputFile(QProcess::nullDevice());
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    // The QProcess object is destroyed at return, and the result of startDetached is ignored. A
    // tool that fails to start therefore goes unnoticed.
    p.startDetached();
}

} // namespace

// ---- Folders ---------------------------------------------------------------

QString dataHome() { return envDir("XDG_DATA_HOME", homeDir() + QLatin1String("/.local/share")); }
QString configHome() { return envDir("XDG_CONFIG_HOME", homeDir() + QLatin1String("/.config")); }
QStringList dataDirs()
{
    return envDirs("XDG_DATA_DIRS", {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")});
}
QStringList configDirs() { return envDirs("XDG_CONFIG_DIRS", {QStringLiteral("/etc/xdg")}); }

QString mimeTypeForExtension(const QString& extension)
{
    static const QRegularExpression re(QStringLiteral("^[a-z0-9_+-]+$"));
    const QString e = bareExtension(extension);
    // ".Tv-Q" gives "application/x-tv-q". ".t.q" gives "" because "." is outside the set, which
    // also keeps the package's file name free of path parts.
    return re.match(e).hasMatch() ? QLatin1String("application/x-") + e : QString();
}

QString classEntryPath(const QString& className)
{
    // The class name is not checked here. The callers in this file reach it only after loadEntry
    // has applied validClassName.
    return dataHome() + QLatin1String("/applications/") + entryFileName(className);
}

QString extensionPackagePath(const QString& extension)
{
    const QString type = mimeTypeForExtension(extension);
    if (type.isEmpty())
        return {};
    // The type's slash becomes a dash, so "application/x-tvq" is stored as application-x-tvq.xml.
    return dataHome() + QLatin1String("/mime/packages/") + QString(type).replace(QLatin1Char('/'), QLatin1Char('-')) +
           QLatin1String(".xml");
}

QString mimeAppsListPath() { return configHome() + QLatin1String("/mimeapps.list"); }

// ---- Class keys -------------------------------------------------------------

bool setClassDescription(const QString& className, const QString& description)
{
    // Escaping keeps a description that contains line breaks on one line, and keeps a leading
    // space from being trimmed when the value is read.
    return setEntryValue(className, QStringLiteral("Name"), escapeValue(description));
}

bool setClassOpenCommand(const QString& className, const QString& programPath)
{
    if (programPath.isEmpty())
        return false;
    // For example, /opt/My App/app is written as "/opt/My App/app" %f. The quotes from
    // quoteExecArgument protect the space, and escapeValue then doubles any backslash they added.
    return setEntryValue(className, QStringLiteral("Exec"),
                         escapeValue(quoteExecArgument(programPath) + QLatin1String(" %f")));
}

bool setClassIcon(const QString& className, const QString& iconPath)
{
    return setEntryValue(className, QStringLiteral("Icon"), escapeValue(iconPath));
}

QString classDescription(const QString& className) { return entryValue(className, QStringLiteral("Name")); }

QString classOpenCommand(const QString& className)
{
    // Reverses setClassOpenCommand: it unescapes the value, splits it on Exec quoting, undoes the
    // %% doubling and rejoins the arguments with spaces and no quotes. So "/opt/My App/app" %f
    // reads back as /opt/My App/app %f. Broken quoting yields "".
    QStringList args = splitExec(entryValue(className, QStringLiteral("Exec")));
    for (QString& a : args)
        a.replace(QLatin1String("%%"), QLatin1String("%"));
    return args.join(QLatin1Char(' '));
}

bool deleteClassIcon(const QString& className) { return removeEntryValue(className, QStringLiteral("Icon")); }

bool deleteClassOpenCommand(const QString& className)
{
    return removeEntryValue(className, QStringLiteral("Exec"));
}

bool deleteClass(const QString& className)
{
    KeyFile kf;
    if (!loadEntry(className, kf, false))
        return false;
    // A present Exec or Icon blocks the removal, even when its value is empty, because raw is null
    // only for an absent key.
    if (!kf.raw(kEntryGroup, QStringLiteral("Exec")).isNull() || !kf.raw(kEntryGroup, QStringLiteral("Icon")).isNull())
        return false;
    return QFile::remove(classEntryPath(className));
}

// ---- Extension keys ---------------------------------------------------------

bool setExtensionClass(const QString& extension, const QString& className)
{
    const QString type = mimeTypeForExtension(extension);
    // Both names are checked before any file is touched, so a bad argument writes nothing.
    if (type.isEmpty() || !validClassName(className))
        return false;
    bool ok = true;

    // The MIME package: "*.<ext>" in any letter case is the type.
    {
        const QString path = extensionPackagePath(extension);
        const QString ext = bareExtension(extension);
        const QByteArray xml =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
            "  <mime-type type=\"" + type.toUtf8() + "\">\n"
            "    <comment>" + ext.toUpper().toUtf8() + " file</comment>\n"
            "    <glob pattern=\"*." + ext.toUtf8() + "\"/>\n"
            "  </mime-type>\n"
            "</mime-info>\n";
        // The package's folder is made first. A false return from replaceFile counts as success
        // here, as it does in KeyFile::save.
        ok = QDir().mkpath(QFileInfo(path).absolutePath()) && !replaceFile(path, xml);
    }

    // The type's default application, among the user's others: a list that
    // cannot be read whole is left as it is.
    {
        KeyFile kf;
        // A missing list is fine and gets created. Only an unreadable list is left alone and marks
        // failure, and the other two writes still go ahead.
        if (kf.read(mimeAppsListPath()) == KeyFile::Read::Unreadable) {
            ok = false;
        } else {
            // Replaces any earlier default for this type with a single id, for example
            // application/x-tvq=Cls.desktop;.
            kf.setRaw(kDefaultsGroup, type, entryFileName(className) + QLatin1Char(';'));
            ok = kf.save(mimeAppsListPath()) && ok;
        }
    }

    // The class entry opens the type.
    {
        KeyFile kf;
        if (loadEntry(className, kf, true)) {
            // The type is appended to the entry's existing MimeType list only once. When it is
            // already listed, the entry is not saved again.
            QStringList types = splitList(kf.raw(kEntryGroup, QStringLiteral("MimeType")));
            if (!types.contains(type)) {
                types << type;
                kf.setRaw(kEntryGroup, QStringLiteral("MimeType"), types.join(QLatin1Char(';')) + QLatin1Char(';'));
                ok = kf.save(classEntryPath(className)) && ok;
            }
        } else {
            ok = false;
        }
    }
    return ok;
}

bool setFileType(const QString& extension, const QString& className, const QString& description,
                 const QString& programPath, const QString& iconPath)
{
    // Each call runs whatever the earlier results were, and the && keeps any failure. An empty
    // programPath makes the open-command step fail, so the result is false even though the other
    // three files were written.
    bool written = setClassDescription(className, description);
    written = setExtensionClass(extension, className) && written;
    written = setClassOpenCommand(className, programPath) && written;
    written = setClassIcon(className, iconPath) && written;
    return written;
}

bool deleteExtension(const QString& extension)
{
    const QString type = mimeTypeForExtension(extension);
    if (type.isEmpty())
        return false;
    // found records whether either piece existed, so deleting an extension that was never set
    // returns false.
    bool found = false;
    bool ok = true;
    const QString path = extensionPackagePath(extension);
    if (QFileInfo::exists(path)) {
        found = true;
        ok = QFile::remove(path);
    }
    KeyFile kf;
    // The list is edited only when it was read whole. A type that is absent from it does not mark
    // failure.
    if (kf.load(mimeAppsListPath()) && kf.remove(kDefaultsGroup, type)) {
        found = true;
        ok = kf.save(mimeAppsListPath()) && ok;
    }
    return found && ok;
}

// ---- Queries ---------------------------------------------------------------

QString mimeTypeForFileName(const QString& fileName)
{
    QStringList dirs{dataHome()};
    dirs += dataDirs();
    // The user's folder stays first even when it is also listed in XDG_DATA_DIRS, and it is read
    // only once.
    dirs.removeDuplicates();
    Glob best;
    bool found = false;
    for (const QString& d : dirs) {
        const QString globs2 = d + QLatin1String("/mime/globs2");
        const QString packages = d + QLatin1String("/mime/packages");
        // Each folder contributes either its compiled globs2 or its package files, never both.
        const QList<Glob> globs = compiledGlobsToBeRead(d, globs2, packages) ? readGlobs2(globs2) : readPackages(packages);
        for (const Glob& g : globs) {
            // Entries whose type is __NOGLOBS__ are skipped, as are patterns that do not match.
            if (g.type == QLatin1String("__NOGLOBS__") || !globMatches(g, fileName))
                continue;
            // Highest weight wins, then the longest pattern, then the earlier folder.
            if (!found || g.weight > best.weight || (g.weight == best.weight && g.pattern.size() > best.pattern.size())) {
                // Equal weight and equal length keep the one found first. For example, *.tar.gz
                // beats *.gz at equal weight because it is longer, but a *.gz of weight 60 beats a
                // *.tar.gz of weight 50.
                best = g;
                found = true;
            }
        }
    }
    return found ? best.type : QString();
}

QString defaultApplication(const QString& mimeType)
{
    if (mimeType.isEmpty())
        return {};
    QStringList desktops;
    // XDG_CURRENT_DESKTOP may name several desktops. Each name, lowercased, gives a
    // <desktop>-mimeapps.list that is tried in that order before the plain list in the same
    // folder.
    for (const QString& d : qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        desktops << d.toLower();

    auto fromList = [&](const QString& path, const QString& group) -> QString {
        KeyFile kf;
        if (!kf.load(path))
            return {};
        // The first id whose program is present wins. Ids without a runnable program are skipped
        // rather than ending the search.
        for (const QString& id : splitList(kf.raw(group, mimeType)))
            if (!desktopEntryProgram(id).isEmpty())
                return id;
        return {};
    };

    // Folder order: user config, then system config, then the user's and the system's applications
    // folders.
    QStringList listDirs{configHome()};
    listDirs += configDirs();
    listDirs << dataHome() + QLatin1String("/applications");
    for (const QString& d : dataDirs())
        listDirs << d + QLatin1String("/applications");
    for (const QString& dir : listDirs) {
        for (const QString& desktop : desktops) {
            const QString id = fromList(dir + QLatin1Char('/') + desktop + QLatin1String("-mimeapps.list"), kDefaultsGroup);
            if (!id.isEmpty())
                return id;
        }
        const QString id = fromList(dir + QLatin1String("/mimeapps.list"), kDefaultsGroup);
        if (!id.isEmpty())
            return id;
    }

    // Reached only when no mimeapps.list names a usable entry. In each data folder, defaults.list
    // is tried and then mimeinfo.cache, whose group is MIME Cache.
    QStringList appDirs{dataHome()};
    appDirs += dataDirs();
    for (const QString& d : appDirs) {
        QString id = fromList(d + QLatin1String("/applications/defaults.list"), kDefaultsGroup);
        if (id.isEmpty())
            id = fromList(d + QLatin1String("/applications/mimeinfo.cache"), QStringLiteral("MIME Cache"));
        if (!id.isEmpty())
            return id;
    }
    return {};
}

QString desktopEntryProgram(const QString& desktopId)
{
    const QString path = findDesktopEntryFile(desktopId);
    if (path.isEmpty())
        return {};
    KeyFile kf;
    if (!kf.load(path))
        return {};
    // Only the first argument is used. For example, Exec="/opt/a b/app" %f gives /opt/a b/app.
    const QStringList args = splitExec(unescapeValue(kf.raw(kEntryGroup, QStringLiteral("Exec"))));
    if (args.isEmpty())
        return {};
    QString program = args.first();
    program.replace(QLatin1String("%%"), QLatin1String("%"));
    if (program.isEmpty())
        return {};
    // A bare name is looked up on PATH. A name with a slash must be an absolute path to an
    // executable file, so ./app is refused.
    if (!program.contains(QLatin1Char('/')))
        return QStandardPaths::findExecutable(program);
    const QFileInfo fi(program);
    if (!fi.isAbsolute() || !fi.isFile() || !fi.isExecutable())
        return {};
    return program;
}

QString associatedProgram(const QString& extension)
{
    if (extension.isEmpty() || extension.contains(QLatin1Char('/')))
        return {};
    // The extension follows a random part verbatim, and only the file's name is matched against
    // the globs, so its empty contents never matter.
    QTemporaryFile file(QDir::tempPath() + QLatin1String("/~XXXXXX.") + extension);
    if (!file.open())
        return {};
    // The file is closed but stays on disk until the QTemporaryFile is destroyed at return.
    file.close();
    const QString type = mimeTypeForFileName(QFileInfo(file.fileName()).fileName());
    const QString id = defaultApplication(type);
    return id.isEmpty() ? QString() : desktopEntryProgram(id);
}

void notifyAssociationsChanged()
{
    // Only the user's folders are rebuilt, since they are the ones this code writes to.
    runTool(QStringLiteral("update-mime-database"), dataHome() + QLatin1String("/mime"));
    runTool(QStringLiteral("update-desktop-database"), dataHome() + QLatin1String("/applications"));
}

// ---- Exec quoting ---------------------------------------------------------

QString quoteExecArgument(const QString& argument)
{
    // Characters that are read specially in an Exec argument. Any one of them, or an empty
    // argument, calls for quotes.
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    QString a = argument;
    // The % doubling comes first, so that a literal % is not read as a field code like %f.
    a.replace(QLatin1Char('%'), QLatin1String("%%"));
    bool needs = a.isEmpty();
    for (const QChar c : a)
        if (reserved.contains(c))
            needs = true;
    if (!needs)
        return a;
    QString out = QStringLiteral("\"");
    for (const QChar c : a) {
        // Inside quotes, only these four characters take a backslash. For example, a"b becomes
        // "a\"b".
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out + QLatin1Char('"');
}

QStringList splitExec(const QString& exec)
{
    QStringList args;
    QString cur;
    // have marks that an argument has started, so "" gives one empty argument while a run of
    // spaces gives none.
    bool inQuote = false;
    bool have = false;
    for (int i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (inQuote) {
            if (c == QLatin1Char('\\') && i + 1 < exec.size() &&
                QStringLiteral("\"`$\\").contains(exec.at(i + 1))) {
                cur += exec.at(++i);
            } else if (c == QLatin1Char('"')) {
                inQuote = false;
            } else {
                cur += c;
            }
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n')) {
            if (have)
                args << cur;
            cur.clear();
            have = false;
        } else if (c == QLatin1Char('"')) {
            inQuote = true;
            have = true;
        } else {
            cur += c;
            have = true;
        }
    }
    // An unclosed quote invalidates the whole value and yields an empty list.
    if (inQuote)
        return {};
    if (have)
        args << cur;
    return args;
}

} // namespace platform::filetypes
