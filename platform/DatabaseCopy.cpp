#include "platform/DatabaseCopy.h"

#include "platform/Errors.h"
#include "platform/FileReplace.h"
#include "platform/Recordset.h"
#include "platform/StoredValues.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

// How long a copy waits, in all, for locks that other users hold on the
// source: the opening check and every step together.
constexpr int kBusyWaitMs = 5000;
constexpr int kBusyPauseMs = 20;

// The time a copy has waited for locks so far.
class LockWait {
public:
    // Waits a moment and returns true while the copy may wait longer;
    // false once it has waited kBusyWaitMs in all.
    bool pause()
    {
        if (waitedMs_ >= kBusyWaitMs)
            return false;
        const auto start = std::chrono::steady_clock::now();
        sqlite3_sleep(std::min<int>(kBusyPauseMs, static_cast<int>(kBusyWaitMs - waitedMs_)));
        const auto slept =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
        waitedMs_ += std::max<qint64>(slept, 1);
        return true;
    }

    // SQLite's busy handler on the source: a lock met inside a statement or
    // a step is waited for from the same allowance.
    static int onBusy(void* wait, int) { return static_cast<LockWait*>(wait)->pause() ? 1 : 0; }

private:
    qint64 waitedMs_ = 0;
};

RuntimeError copyError(const QString& what, const QString& path, const QString& cause)
{
    return {ErrPathFileAccess, what + QStringLiteral(" ") + path
                                   + (cause.isEmpty() ? QString() : QStringLiteral(" (") + cause + QLatin1Char(')'))};
}

QString engineText(sqlite3* db, int rc)
{
    const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    return message.isEmpty() ? QString::fromUtf8(sqlite3_errstr(rc)) : message;
}

// Why the source cannot be read as it stands, in words.
QString sourceCause(sqlite3* db, int rc, const QString& source)
{
    const int primary = rc & 0xff;
    if (rc == SQLITE_READONLY_ROLLBACK || (primary == SQLITE_READONLY && QFileInfo::exists(source + QStringLiteral("-journal"))))
        return QStringLiteral("a program stopped in the middle of writing it, and its journal ") + source
            + QStringLiteral("-journal cannot be rolled back here because the file or its folder is read-only");
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        return QStringLiteral("another user is writing to it; please try again in a moment");
    if (primary == SQLITE_NOTADB)
        return QStringLiteral("it is not a database");
    if (primary == SQLITE_CORRUPT)
        return QStringLiteral("the database is damaged");
    return engineText(db, rc);
}

struct Handle {
    sqlite3* db = nullptr;
    ~Handle() { sqlite3_close_v2(db); }
};

} // namespace

bool writeWithoutJournal(sqlite3* db)
{
    return sqlite3_exec(db, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF", nullptr, nullptr, nullptr)
        == SQLITE_OK;
}

int readOnlyCause(sqlite3* db, const QString& file)
{
    if (!db || sqlite3_db_readonly(db, "main") != 1)
        return 0;
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return errno;
    ::close(fd);
    return EIO;
}

bool looksLikeDatabase(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return f.read(16) == QByteArray("SQLite format 3", 16);
}

void backupDatabase(const QString& source, const QString& destination, qint64 bytesPerStep, bool replace,
                    const std::function<void(const BackupStep&)>& afterStep)
{
    const QFileInfo target(destination);
    if (target.isDir())
        throw copyError(QStringLiteral("The copy cannot be written as"), destination,
                        QStringLiteral("a folder of that name exists"));
    if (!replace && (target.exists() || target.isSymLink())) {
        // What a stopped copy to that name left goes all the same.
        removeStoppedSaves(destination);
        throw RuntimeError(58, QStringLiteral("File already exists"));
    }

    // The source is opened for writing where it can be, so that SQLite can
    // roll back a journal a stopped program left; the copy itself only reads.
    Handle from;
    const QByteArray sourceName = QFile::encodeName(source);
    int rc = sqlite3_open_v2(sourceName.constData(), &from.db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close_v2(from.db);
        from.db = nullptr;
        rc = sqlite3_open_v2(sourceName.constData(), &from.db, SQLITE_OPEN_READONLY, nullptr);
    }
    if (rc != SQLITE_OK)
        throw copyError(QStringLiteral("The database cannot be read:"), source, sourceCause(from.db, rc, source));
    LockWait lockWait;
    sqlite3_busy_handler(from.db, &LockWait::onBusy, &lockWait);
    rc = sqlite3_exec(from.db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw copyError(QStringLiteral("The database cannot be read:"), source,
                        sourceCause(from.db, sqlite3_extended_errcode(from.db), source));

    const QString folder = target.absolutePath();
    if (!QDir(folder).exists())
        throw FileWriteFailure{destination, ENOENT, QString::fromLocal8Bit(std::strerror(ENOENT))}.toError();
    // The copy is written into a new file beside the destination, which
    // takes the destination's name only when whole and on the disk.
    const auto failed = replaceFile(
        destination,
        [&](int, const QString& tempPath) -> int {
            // The engine's journal of the new file goes with it.
            const auto removeJournal = qScopeGuard([&] { QFile::remove(tempPath + QStringLiteral("-journal")); });
            // A write the system refused is told by its cause; any other by
            // the engine's words.
            const auto writeFailure = [&destination](sqlite3* db, int code) -> int {
                if (const int error = store::databaseSystemError(db, code))
                    return error;
                throw copyError(QStringLiteral("The copy cannot be written as"), destination, engineText(db, code));
            };
            Handle to;
            rc = sqlite3_open_v2(QFile::encodeName(tempPath).constData(), &to.db, SQLITE_OPEN_READWRITE, nullptr);
            if (rc != SQLITE_OK)
                return writeFailure(to.db, rc);
            if (const int error = readOnlyCause(to.db, tempPath))
                return error;
            if (!writeWithoutJournal(to.db))
                return writeFailure(to.db, sqlite3_errcode(to.db));
            sqlite3_backup* backup = sqlite3_backup_init(to.db, "main", from.db, "main");
            if (!backup)
                return writeFailure(to.db, sqlite3_errcode(to.db));
            const qint64 pageSize = [&] {
                sqlite3_stmt* stmt = nullptr;
                qint64 size = 4096;
                if (sqlite3_prepare_v2(from.db, "PRAGMA page_size", -1, &stmt, nullptr) == SQLITE_OK
                    && sqlite3_step(stmt) == SQLITE_ROW)
                    size = sqlite3_column_int64(stmt, 0);
                sqlite3_finalize(stmt);
                return std::max<qint64>(size, 512);
            }();
            const int pagesPerStep = static_cast<int>(std::clamp<qint64>(bytesPerStep / pageSize, 1, 1 << 20));
            // One step of the backup; a lock met on the way is waited for from
            // the copy's allowance, and then the step is given up.
            auto step = [&](int pages) {
                for (;;) {
                    const int result = sqlite3_backup_step(backup, pages);
                    if ((result != SQLITE_BUSY && result != SQLITE_LOCKED) || !lockWait.pause())
                        return result;
                }
            };
            qint64 copiedPages = 0;   // as reported
            for (;;) {
                rc = step(pagesPerStep);
                if (rc != SQLITE_OK && rc != SQLITE_DONE)
                    break;
                qint64 done = sqlite3_backup_pagecount(backup) - sqlite3_backup_remaining(backup);
                if (rc == SQLITE_OK && done <= copiedPages) {
                    // Another connection wrote to the source and the backup began
                    // again from the first page. A source written to between any
                    // two steps would keep it beginning again; the rest is copied
                    // in one step instead, under one read lock that no writer can
                    // come between.
                    rc = step(-1);
                    if (rc != SQLITE_DONE)
                        break;
                    done = sqlite3_backup_pagecount(backup);
                }
                const qint64 total = sqlite3_backup_pagecount(backup);
                const qint64 length = std::max<qint64>(0, done - copiedPages);
                copiedPages = done;
                if (afterStep) {
                    try {
                        afterStep({length * pageSize, done * pageSize, total * pageSize, rc == SQLITE_DONE});
                    } catch (...) {
                        sqlite3_backup_finish(backup);
                        throw;
                    }
                }
                if (rc == SQLITE_DONE)
                    break;
            }
            const int finished = sqlite3_backup_finish(backup);
            if (rc != SQLITE_DONE || finished != SQLITE_OK) {
                const int cause = rc != SQLITE_DONE ? rc : finished;
                const int primary = cause & 0xff;
                const bool readSide = primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_CORRUPT
                    || primary == SQLITE_NOTADB;
                if (readSide)
                    throw copyError(QStringLiteral("The database cannot be read:"), source,
                                    sourceCause(from.db, cause, source));
                return writeFailure(to.db, cause);
            }
            return 0;
        },
        {replace ? FileReplaceMode::Replace : FileReplaceMode::CreateNew});
    if (failed)
        throw failed->toError();
}

} // namespace platform
