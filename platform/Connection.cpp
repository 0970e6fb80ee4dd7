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

namespace platform {

using namespace store;

namespace {

QAtomicInt connectionCounter;

// The log SQLite keeps beside a file in write-ahead log mode.
QString logOf(const QString& path) { return path + QStringLiteral("-wal"); }

// The length of a file by its name; -1 when there is none.
qint64 sizeOf(const QByteArray& name)
{
    struct stat st {};
    return ::stat(name.constData(), &st) == 0 ? qint64(st.st_size) : -1;
}

// A write-ahead log is a header of 32 bytes and the pages written after it.
// A log of no pages gives nothing to the file it is read with.
bool logHoldsFrames(const QString& path) { return QFileInfo(logOf(path)).size() > 32; }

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
    // A write-ahead log with pages beside a file whose header says it uses a
    // rollback journal is not that file's: SQLite turns a file to write-ahead log
    // mode in its header before it makes a log, and removes the log before
    // it turns the file back. It is the log of a file that was at this path
    // before (moved away or replaced while another program held it), and
    // SQLite, which finds a log by its name, would read its pages into this
    // file as its own.
    if (logHoldsFrames(path) && headerSaysRollbackJournal(path))
        throw RuntimeError(ErrDbOpen,
                           QStringLiteral("The database '%1' cannot be opened: the write-ahead log '%2' beside it "
                                          "belongs to another file that was at this path before (moved away or "
                                          "replaced while another program had it open), and its changes would be "
                                          "read into this one. Move the log beside the file it belongs to, or "
                                          "remove it, and open the file again.")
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

// Called by SQLite before every commit of a connection that may write: a
// commit is made only when it goes into the file itself through a rollback
// journal. One that would go into a write-ahead log (another program has
// turned the file to that mode and holds it so) would wait there, in a file
// of its own name that stays at the path when the file is moved or replaced
// and is read as part of whatever file takes the path next. Such a commit
// is turned into a rollback; the write's statement fails with
// SQLITE_CONSTRAINT_COMMITHOOK and is refused with causeWriteAheadLog().
int Connection::refuseCommitIntoLog(void* connection)
{
    return static_cast<const Connection*>(connection)->inWriteAheadLog() ? 1 : 0;
}

bool Connection::inWriteAheadLog() const
{
    // No log, no commit into one: SQLite makes the log as it takes up that
    // mode, and removes it as it leaves it.
    const qint64 logSize = sizeOf(log_);
    if (logSize < 0)
        return false;
    // SQLite reads a log of any length but 0 beside the file as the file's.
    if (logSize > 0)
        return true;
    // An empty log: the mode in the header of the file open (not of the one
    // at the path) says whether it is in use: 1 for a rollback journal, 2
    // for a write-ahead log. A file of no pages has no mode yet.
    sqlite3_file* file = nullptr;
    if (!handle_ || sqlite3_file_control(handle_, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file
        || !file->pMethods)
        return false;
    unsigned char versions[2] = {1, 1};
    const int read = file->pMethods->xRead(file, versions, 2, 18);
    if (read == SQLITE_IOERR_SHORT_READ)
        return false;
    return read != SQLITE_OK || versions[0] != 1 || versions[1] != 1;
}

bool Connection::leaveWriteAheadLog()
{
    if (!inWriteAheadLog())
        return true;
    QSqlQuery q(QSqlDatabase::database(name_, false));
    // The schema read first: the connection finds the file's mode as it
    // is now only when it reads it.
    if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) || !q.exec(QStringLiteral("PRAGMA journal_mode = DELETE"))
        || !q.next()) {
        qCDebug(tracePlatform) << "the file stays in write-ahead log mode:" << q.lastError().text();
        return false;
    }
    q.finish();
    return !inWriteAheadLog();
}

void Connection::requireRollbackJournal(const QString& lead)
{
    if (name_.isEmpty())
        return;
    // Within a transaction the mode cannot change; its commit is looked at
    // by refuseCommitIntoLog.
    if (handle_ && !sqlite3_get_autocommit(handle_))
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
        handle_ = ok ? sqliteHandle(db) : nullptr;
        if (handle_ && !readOnly)
            sqlite3_commit_hook(handle_, refuseCommitIntoLog, this);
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
        // them by their names; it does neither once its file is no longer
        // at the path (it looks, as fileAtPath does), when those names are
        // another file's or nobody's. What this connection committed is in
        // its own file already (refuseCommitIntoLog).
        db.close();
    }
    QSqlDatabase::removeDatabase(name_);
    name_.clear();
    handle_ = nullptr;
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
