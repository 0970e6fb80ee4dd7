#include "platform/Connection.h"
#include "platform/FileReplace.h"
#include "platform/StoredValues.h"

#include "platform/Errors.h"
#include "platform/PreparedStatement.h"
#include "platform/Trace.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

using namespace store;

namespace {

QAtomicInt connectionCounter;

// The log SQLite keeps beside a file in write-ahead log mode.
QString logOf(const QString& path) { return path + QStringLiteral("-wal"); }

bool exists(const QByteArray& name) { return ::access(name.constData(), F_OK) == 0; }

// Called by SQLite before every commit of a connection that may write: a
// commit is made only while no write-ahead log lies beside the file, so
// that it goes into the file itself through a rollback journal. A log there
// means the connection is in that mode (another program has turned the
// file to it and holds it so) and the commit would wait in the log, a file
// of its own name that stays at the path when the file is moved or
// replaced and would be read as part of whatever file takes the path next.
// Such a commit is turned into a rollback; the write's statement fails with
// SQLITE_CONSTRAINT_COMMITHOOK and is refused with causeWriteAheadLog().
int refuseCommitIntoLog(void* log)
{
    return exists(*static_cast<const QByteArray*>(log)) ? 1 : 0;
}

// SQLite's versions for reading and writing in a file's header: 1 for a
// rollback journal, 2 for a write-ahead log.
bool headerSaysRollbackJournal(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = f.read(20);
    return header.size() == 20 && header.startsWith(QByteArrayLiteral("SQLite format 3\0")) && header[18] == 1
        && header[19] == 1;
}

} // namespace

QString causeDiskFull() { return QStringLiteral("the disk is full"); }
QString causeInputOutput() { return QStringLiteral("the disk reported an input/output error"); }
QString causeReadOnly() { return QStringLiteral("the file or its folder is read-only"); }
QString causeLocked() { return QStringLiteral("another program has locked the file"); }
QString causeReplaced()
{
    return QStringLiteral("another program has replaced the file on disk since it was opened");
}
QString causeGone() { return QStringLiteral("the file is no longer on disk (another program has moved or deleted it)"); }

QString causeWriteAheadLog()
{
    return QStringLiteral("another program holds the file open in write-ahead log (WAL) mode, in which a change "
                          "would be kept in a log beside the file rather than in the file itself. To edit the file, "
                          "close that program and open the file again");
}

Connection::Connection() = default;

Connection::~Connection()
{
    close();
}

void Connection::open(const QString& path, Mode mode)
{
    // A file replaced while it is being opened is opened again, as it is
    // at the path now.
    for (int attempt = 1;; ++attempt) {
        openOnce(path, mode);
        if (takeIdentity())
            return;
        close();
        if (attempt == 3)
            throw RuntimeError(ErrDbOpen, QStringLiteral("The database '%1' was replaced on disk again and again "
                                                         "while it was being opened.")
                                              .arg(path));
    }
}

void Connection::openOnce(const QString& path, Mode mode)
{
    close();
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists() || !info.isFile())
        throw RuntimeError(ErrDbOpen, QStringLiteral("Could not find file '%1'.").arg(path));
    // A copy of the file that was cut off while it wrote the file in place
    // is undone before the engine reads it.
    if (const auto failed = restoreInterruptedSave(path))
        throw RuntimeError(ErrDbOpen, QStringLiteral("The database '%1' cannot be opened: %2.").arg(path, failed->cause));
    // A write-ahead log beside a file whose header says it uses a rollback
    // journal is not that file's: SQLite turns a file to write-ahead log
    // mode in its header before it makes a log, and removes the log before
    // it turns the file back. It is the log of a file that was at this path
    // before (moved away or replaced while another program held it), and
    // SQLite, which finds a log by its name, would read its pages into this
    // file as its own.
    if (QFileInfo::exists(logOf(path)) && headerSaysRollbackJournal(path))
        throw RuntimeError(ErrDbOpen,
                           QStringLiteral("The database '%1' cannot be opened: the write-ahead log '%2' beside it "
                                          "belongs to another file that was at this path before, and would be read "
                                          "into this one. The program that used that file has it open still, or "
                                          "ended without removing the log: close that program and open the file "
                                          "again.")
                               .arg(path, logOf(path)));
    // SQLite opens any file lazily; reading the schema shows whether it is
    // a database at all.
    const QString schema = QStringLiteral("SELECT count(*) FROM sqlite_master");
    QString error;
    bool ok = attach(path, {schema}, mode == Mode::ReadOnly, &error);
    const QString journal = path + QStringLiteral("-journal");
    if (!ok && mode == Mode::ReadOnly && QFileInfo::exists(journal)) {
        // A program stopped in the middle of a write and left its journal:
        // only a connection that may write can roll it back. It writes
        // nothing else.
        ok = attach(path, {QStringLiteral("PRAGMA query_only = 1"), schema}, false, &error);
        if (!ok)
            throw RuntimeError(ErrDbOpen,
                               QStringLiteral("The database '%1' was left half written by a program that stopped, "
                                              "and its journal '%2' cannot be rolled back here (%3).")
                                   .arg(path, journal, error));
    }
    if (!ok)
        throw RuntimeError(ErrDbOpen, QStringLiteral("Unrecognized database format '%1'.").arg(path));
    path_ = path;
    // A file another tool left in write-ahead log mode is turned into an
    // ordinary one (its log moved into it): every commit then goes into the
    // file itself. Where another program holds it in that mode the switch
    // is refused: the file is read as it is, log included, and no write is
    // made (heldInWriteAheadLog).
    heldInLog_ = mode == Mode::ReadWrite && !leaveWriteAheadLog();
}

bool Connection::leaveWriteAheadLog()
{
    if (!exists(log_))
        return true;
    QSqlQuery q(QSqlDatabase::database(name_, false));
    // The schema read first: the connection finds the file's mode as it
    // is now only when it reads it.
    if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) || !q.exec(QStringLiteral("PRAGMA journal_mode = DELETE"))
        || !q.next()) {
        qCDebug(tracePlatform) << "the file stays in write-ahead log mode:" << q.lastError().text();
        return false;
    }
    return q.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0;
}

void Connection::requireRollbackJournal(const QString& lead)
{
    if (name_.isEmpty())
        return;
    sqlite3* handle = sqliteHandle(QSqlDatabase::database(name_, false));
    // Within a transaction the mode cannot change; its commit is looked at
    // by refuseCommitIntoLog.
    if (handle && !sqlite3_get_autocommit(handle))
        return;
    if (!leaveWriteAheadLog())
        throw FileWriteError(lead, causeWriteAheadLog());
    heldInLog_ = false;
}

void Connection::create(const QString& path)
{
    close();
    const QFileInfo info(path);
    if (path.isEmpty() || info.exists() || info.isSymLink())
        throw RuntimeError(58, QStringLiteral("File already exists"));
    if (!info.absoluteDir().exists())
        throw RuntimeError(ErrPathNotFound, QStringLiteral("Path not found"));
    // Writes the file's header now, so that the file exists as a database
    // from this point on.
    QString error;
    if (!attach(path, {QStringLiteral("PRAGMA user_version = 0"), QStringLiteral("VACUUM")}, false, &error))
        throw RuntimeError(ErrPathFileAccess, QStringLiteral("Cannot create the database file: %1").arg(error));
    path_ = path;
    if (!takeIdentity()) {
        close();
        throw FileWriteError(QStringLiteral("Cannot create the database file"), causeReplaced());
    }
}

bool Connection::takeIdentity()
{
    identified_ = false;
    struct stat st {};
    if (::stat(QFile::encodeName(path_).constData(), &st) != 0)
        return false;
    device_ = std::uint64_t(st.st_dev);
    inode_ = std::uint64_t(st.st_ino);
    identified_ = true;
    // The file SQLite opened is the one just looked at, unless another took
    // its path in between.
    if (sqlite3* handle = sqliteHandle(QSqlDatabase::database(name_, false))) {
        int moved = 0;
        if (sqlite3_file_control(handle, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved)
            return false;
    }
    return true;
}

Connection::FileAtPath Connection::fileAtPath() const
{
    if (!identified_)
        return FileAtPath::Same;   // a connection not open on a file of its own
    struct stat st {};
    if (::stat(QFile::encodeName(path_).constData(), &st) != 0)
        return FileAtPath::Gone;
    return std::uint64_t(st.st_dev) == device_ && std::uint64_t(st.st_ino) == inode_ ? FileAtPath::Same
                                                                                     : FileAtPath::Replaced;
}

void Connection::requireFileAtPath(const QString& lead) const
{
    switch (fileAtPath()) {
    case FileAtPath::Same:
        return;
    case FileAtPath::Replaced:
        throw FileWriteError(lead, causeReplaced());
    case FileAtPath::Gone:
        throw FileWriteError(lead, causeGone());
    }
}

bool Connection::attach(const QString& path, const QStringList& firstStatements, bool readOnly, QString* error)
{
    recordCreateErrors();
    name_ = QStringLiteral("platform-connection-%1").arg(connectionCounter.fetchAndAddRelaxed(1));
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db.setDatabaseName(path);
        db.setConnectOptions(readOnly ? QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=2000")
                                      : QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
        ok = db.open() && addStoredTruthFunction(db) && addStoredNumberFunctions(db);
        log_ = QFile::encodeName(logOf(path));
        if (ok && !readOnly)
            if (sqlite3* handle = sqliteHandle(db))
                sqlite3_commit_hook(handle, refuseCommitIntoLog, &log_);
        QSqlQuery q(db);
        for (const QString& sql : firstStatements)
            ok = ok && q.exec(sql);
        if (!ok && error)
            *error = q.lastError().isValid() ? q.lastError().text() : db.lastError().text();
    }
    if (!ok)
        close();
    return ok;
}

void Connection::close()
{
    if (name_.isEmpty())
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(name_, false);
        // SQLite moves a write-ahead log into the file as the last
        // connection closes, and removes the log and its index, finding
        // them by their names. Once another file has taken the path (or
        // none has) those names are another file's, or nobody's: the
        // connection closes without touching them. What it committed is in
        // its own file already (refuseCommitIntoLog).
        if (identified_ && fileAtPath() != FileAtPath::Same)
            if (sqlite3* handle = sqliteHandle(db))
                sqlite3_db_config(handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        db.close();
    }
    QSqlDatabase::removeDatabase(name_);
    name_.clear();
    identified_ = false;
    heldInLog_ = false;
}

bool Connection::isOpen() const
{
    return !name_.isEmpty() && QSqlDatabase::database(name_, false).isOpen();
}

QSqlDatabase Connection::database() const
{
    if (!isOpen())
        throw closedError();
    return QSqlDatabase::database(name_, false);
}

void Connection::execute(const QString& sql)
{
    QSqlQuery q(database());
    if (!q.exec(sql))
        throw refused(q.lastError());
}

QStringList Connection::tables() const
{
    QSqlQuery q(database());
    if (!q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' "
                               "ESCAPE '\\' ORDER BY rowid")))
        throw refused(q.lastError());
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    return names;
}
} // namespace platform
