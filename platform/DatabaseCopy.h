#pragma once
// A copy of a database file as it was last committed, made through SQLite's
// own backup on an open connection: a journal left beside the file by a
// program that stopped in the middle of a write is rolled back first, and no
// other user's write can land in the middle of the copy.
#include <QString>
#include <QtGlobal>
#include <functional>

struct sqlite3;

namespace platform {

// Makes the connection `db`, on a new file that no one else sees before it
// is whole, write without a journal and without syncs of its own: the file
// is synced once, whole, when it takes its name. False when refused.
bool writeWithoutJournal(sqlite3* db);

// 0 when the connection `db` may write its database `file`; otherwise the
// system's cause of its having the file open for reading only. The engine,
// refused a file for writing, opens it for reading without a word and then
// refuses every write as "attempt to write a readonly database", naming
// neither the file nor the cause: the cause is the errno of opening the file
// for writing once more, or EIO when that now succeeds (an error the engine
// met and keeps no cause of).
int readOnlyCause(sqlite3* db, const QString& file);

// Whether the file begins as an SQLite database does.
bool looksLikeDatabase(const QString& path);

// What the copy reports after each step.
struct BackupStep {
    qint64 length = 0;   // bytes this step adds to `copied`
    qint64 copied = 0;   // bytes copied so far, this step included
    qint64 total = 0;    // bytes of the whole database
    bool last = false;   // the copy is whole: copied == total
};

// Copies the database `source` into `destination`, `bytesPerStep` bytes (whole
// pages, at least one) at a time, calling `afterStep` after each step. The
// copy is written under a temporary name beside the destination and put in
// its place only when whole: with `replace` an existing destination is
// replaced in one step, without it an existing destination is refused. A
// failure leaves the destination as it was and no temporary file behind.
// Locks that other users hold on the source are waited for, about five
// seconds in all for the whole copy; a source that another user writes to
// during the copy is copied, from the step that notices the write, in one
// last step. Raises RuntimeError naming the cause: not a database, a journal
// that cannot be rolled back (a read-only file or folder), a lock another
// user holds beyond that wait, a destination that cannot be written.
void backupDatabase(const QString& source, const QString& destination, qint64 bytesPerStep, bool replace,
                    const std::function<void(const BackupStep&)>& afterStep = {});

} // namespace platform
