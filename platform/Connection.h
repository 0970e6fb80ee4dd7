#pragma once
// A connection to one database file (SQLite through Qt SQL), and the
// provider's error numbers.
#include "platform/Errors.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <cstdint>

struct sqlite3;

namespace platform {

// Error numbers of the provider (raised as RuntimeError).
enum DbErrorNumber {
    ErrDbClosed = 3704,        // the connection or recordset is not open
    ErrDbNoCurrentRecord = 3021,
    ErrDbOpen = 3051,          // the file cannot be opened as a database
    ErrDbField = 3265,         // no such field
    ErrDbValue = 3421,         // a value the field's type cannot take
    ErrDbRefused = 3315,       // the database refused the write (required value, empty text, ...)
    ErrDbChanged = 3197,       // another user changed or deleted the record since it was read
    ErrDbWrite = 3043,         // the file or its disk refused the write (FileWriteError)
};

// A write that the database file refused for a reason of the file or of its
// disk, not of the values written: the disk full, an input/output error, a
// file or folder that is read-only, a lock another program holds, a file
// no longer at its path. Its text is "<lead>: <cause>."; every message of
// such a refusal names the cause in the same words (the texts below),
// whichever write of the file failed.
class FileWriteError : public RuntimeError {
public:
    FileWriteError(const QString& lead, const QString& cause)
        : RuntimeError(ErrDbWrite, lead + QStringLiteral(": ") + cause + QLatin1Char('.')), cause_(cause) {}
    const QString& cause() const { return cause_; }

private:
    QString cause_;
};

// The causes' words.
QString causeDiskFull();       // "the disk is full"
QString causeInputOutput();    // "the disk reported an input/output error"
QString causeReadOnly();       // "the file or its folder is read-only"
QString causeLocked();         // "another program has locked the file"
QString causeReplaced();       // the file at the path is another file now
QString causeGone();           // no file at the path
QString causeWriteAheadLog();  // another program holds the file in write-ahead log mode

class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    enum class Mode { ReadWrite, ReadOnly };
    // Opens an existing database file. Never creates one: a missing file, a
    // folder or a file that is not a database raises RuntimeError.
    void open(const QString& path, Mode mode = Mode::ReadWrite);
    // Creates a new, empty database file and opens it; an existing file is
    // refused (RuntimeError).
    void create(const QString& path);
    void close();
    bool isOpen() const;
    QString path() const { return path_; }

    // Whether the file at the path is still the file this connection has
    // open (the same device and inode, as when it was opened; one stat):
    // Replaced when another file has taken its path since (a rename over
    // it, as a safe save, a sync, a restore or a move does), Gone when no
    // file has. A connection writes only into a file that is Same: SQLite
    // would write into the file it has open, which nobody sees any more,
    // and make its journal beside the one that took its place.
    enum class FileAtPath { Same, Replaced, Gone };
    FileAtPath fileAtPath() const;
    // Raises FileWriteError("<lead>: <cause>.") unless the file at the path
    // is the one open.
    void requireFileAtPath(const QString& lead) const;

    // True when another program held the file in write-ahead log mode as
    // it was opened for writing, so that it could not be turned into a
    // file with a rollback journal: it is read as it is, and every write
    // is refused (FileWriteError with causeWriteAheadLog()) while that
    // program holds it so.
    bool heldInWriteAheadLog() const { return heldInLog_; }
    // Before a write outside a transaction: a file another program has
    // turned to write-ahead log mode since it was opened is turned back;
    // where that program holds it so, FileWriteError("<lead>: <cause>.").
    // No commit is ever made into the log either way: SQLite is asked to
    // refuse one (a commit hook).
    void requireRollbackJournal(const QString& lead);

    // Runs one statement that returns no rows (RuntimeError on failure).
    void execute(const QString& sql);
    // The names of the file's tables, system tables of the engine excluded,
    // in the order the database lists them.
    QStringList tables() const;

    QSqlDatabase database() const;

private:
    void openOnce(const QString& path, Mode mode);
    // Registers and opens a Qt connection to `path` and runs the statements;
    // on failure nothing stays registered and `error` says why.
    bool attach(const QString& path, const QStringList& firstStatements, bool readOnly, QString* error = nullptr);

    // Takes the identity of the file at the path, the file SQLite has just
    // opened; false when SQLite's file is not (or no longer) at the path.
    bool takeIdentity();
    // Turns the file out of write-ahead log mode when a log lies beside it;
    // false when it stays in that mode.
    bool leaveWriteAheadLog();
    // Whether a commit now would go into a write-ahead log beside the file.
    bool inWriteAheadLog() const;
    static int refuseCommitIntoLog(void* connection);

    QString name_;
    QString path_;
    std::uint64_t device_ = 0;
    std::uint64_t inode_ = 0;
    bool identified_ = false;
    bool heldInLog_ = false;
    QByteArray log_;   // the name of the file's write-ahead log, for the commit hook
    sqlite3* handle_ = nullptr;
};

} // namespace platform
