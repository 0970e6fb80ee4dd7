// A database file that another tool left in write-ahead log mode: the
// connection turns it into an ordinary one when it opens it, so that what it
// commits is in the file itself and never waits in "<file>-wal", a file of
// its own name that a move of the file leaves behind. Where another program
// holds the file in that mode, so that it cannot be turned, the file is read
// as it is and every write is refused at once, naming why; no commit is
// ever made into the log. A log beside a file that is not in that mode
// belongs to a file that was at the path before, and is never read into it.
#include "platform/Connection.h"
#include "platform/Recordset.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

QString journalMode(const QSqlDatabase& db)
{
    QSqlQuery q(db);
    return q.exec(QStringLiteral("PRAGMA journal_mode")) && q.next() ? q.value(0).toString() : QString();
}

// Another program's connection to the file, which puts it in write-ahead log
// mode and keeps it open so until closed.
class OtherProgram {
public:
    explicit OtherProgram(const QString& file) : name_(QUuid::createUuid().toString())
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db.setDatabaseName(file);
        EXPECT_TRUE(db.open());
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(QStringLiteral("PRAGMA journal_mode = WAL")) && q.next());
        EXPECT_EQ(q.value(0).toString(), QStringLiteral("wal"));
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT count(*) FROM t")) && q.next());
    }
    ~OtherProgram() { close(); }
    const QString& name() const { return name_; }

    void close()
    {
        if (name_.isEmpty())
            return;
        QSqlDatabase::database(name_, false).close();
        QSqlDatabase::removeDatabase(name_);
        name_.clear();
    }

private:
    QString name_;
};

// The values of `t` as the file itself holds them, without a log beside it:
// read from a copy of the file alone, as a move of the file takes it.
QList<double> valuesOfTheFileAlone(const QString& file)
{
    QTemporaryDir elsewhere;
    const QString moved = elsewhere.filePath(QStringLiteral("moved.db"));
    EXPECT_TRUE(QFile::copy(file, moved));
    QList<double> values;
    platform::Connection reader;
    reader.open(moved);
    QSqlQuery q(reader.database());
    EXPECT_TRUE(q.exec(QStringLiteral("SELECT v FROM t ORDER BY k")));
    while (q.next())
        values << q.value(0).toDouble();
    return values;
}

QList<double> valuesOf(const platform::Recordset& rs)
{
    QList<double> values;
    for (int r = 0; r < rs.recordCount(); ++r)
        values << rs.valueAt(r, 1).toDouble();
    return values;
}

// The sqlite3 shell as another program: it puts the file in write-ahead log
// mode and keeps a read open in it until it ends.
class ShellReading {
public:
    explicit ShellReading(const QString& file)
    {
        shell_.start(QStringLiteral("sqlite3"), {file});
        EXPECT_TRUE(shell_.waitForStarted()) << "the sqlite3 shell (package sqlite3) is needed";
        shell_.write("PRAGMA journal_mode = WAL;\nBEGIN;\nSELECT count(*) FROM t;\nSELECT 'reading';\n");
        shell_.waitForBytesWritten();
        QByteArray said;
        QDeadlineTimer deadline(10000);
        while (!said.contains("reading") && !deadline.hasExpired()) {
            shell_.waitForReadyRead(100);
            said += shell_.readAllStandardOutput();
        }
        EXPECT_TRUE(said.contains("reading")) << said.toStdString() << shell_.readAllStandardError().toStdString();
    }
    ~ShellReading() { end(); }
    void end()
    {
        if (shell_.state() == QProcess::NotRunning)
            return;
        shell_.write("COMMIT;\n");
        shell_.closeWriteChannel();
        EXPECT_TRUE(shell_.waitForFinished(10000));
    }

private:
    QProcess shell_;
};

QString makeFile(const QTemporaryDir& dir, const char* name = "a.db")
{
    const QString file = dir.filePath(QLatin1String(name));
    platform::Connection maker;
    maker.create(file);
    maker.execute(QStringLiteral("CREATE TABLE t (k INTEGER PRIMARY KEY, v REAL)"));
    for (int i = 1; i <= 3; ++i)
        maker.execute(QStringLiteral("INSERT INTO t (v) VALUES (%1)").arg(i));
    return file;
}

using Write = std::function<void(platform::Recordset&)>;
struct NamedWrite {
    const char* what;
    Write write;
};
const NamedWrite writes[] = {
    {"an edit", [](platform::Recordset& rs) {
         rs.setValue(QStringLiteral("v"), 50.0);
         rs.update();
     }},
    {"a new record", [](platform::Recordset& rs) {
         rs.addNew();
         rs.setValue(QStringLiteral("v"), 60.0);
         rs.update();
     }},
    {"many records", [](platform::Recordset& rs) {
         rs.storeFields({1}, {0, 1}, [](int row, int) { return QVariant(70.0 + row); });
     }},
    {"a write transaction", [](platform::Recordset& rs) {
         rs.beginWrite();
         rs.storeFields({1}, {2}, [](int, int) { return QVariant(80.0); });
         rs.commitWrite();
     }},
    {"a delete", [](platform::Recordset& rs) { rs.deleteCurrent(); }},
};

TEST(WriteAheadLog, EveryCommitIsInTheFileItself)
{
    QTemporaryDir dir;
    const QString file = makeFile(dir);
    const QString log = file + QStringLiteral("-wal");
    OtherProgram tool(file);
    tool.close();
    auto connection = std::make_shared<platform::Connection>();
    connection->open(file);
    EXPECT_EQ(journalMode(connection->database()), QStringLiteral("delete"));
    EXPECT_FALSE(connection->heldInWriteAheadLog());
    EXPECT_FALSE(QFileInfo::exists(log));
    platform::Recordset rs;
    rs.open(connection, QStringLiteral("SELECT k, v FROM t ORDER BY k"), QStringLiteral("t"));
    for (const auto& w : writes) {
        SCOPED_TRACE(w.what);
        w.write(rs);
        EXPECT_FALSE(QFileInfo::exists(log));
        EXPECT_EQ(valuesOfTheFileAlone(file), valuesOf(rs));
    }
}

// Another program holds the file in write-ahead log mode, idle or reading,
// from before it is opened or from a moment after: the file is read whole,
// log included; every write is refused at once with its cause, and nothing
// is committed into the log. Once that program lets go, a write goes into
// the file itself.
TEST(WriteAheadLog, AFileAnotherProgramHoldsInThatModeIsNeverWrittenToItsLog)
{
    enum class Holder { IdleHere, ReadingInAnotherProcess };
    for (const Holder holder : {Holder::IdleHere, Holder::ReadingInAnotherProcess}) {
        for (const bool fromBefore : {true, false}) {
            for (const auto& w : writes) {
                SCOPED_TRACE(std::string(holder == Holder::IdleHere ? "idle in this process" : "reading in another process") +
                             (fromBefore ? ", held before the file is opened" : ", held after") + ", " + w.what);
                QTemporaryDir dir;
                const QString file = makeFile(dir);
                const QString log = file + QStringLiteral("-wal");
                auto connection = std::make_shared<platform::Connection>();
                if (!fromBefore)
                    connection->open(file);
                std::unique_ptr<OtherProgram> idle;
                std::unique_ptr<ShellReading> reading;
                if (holder == Holder::IdleHere) {
                    idle = std::make_unique<OtherProgram>(file);
                    // What it wrote waits in the log: the window reads it.
                    QSqlQuery(QSqlDatabase::database(idle->name())).exec(QStringLiteral("INSERT INTO t (v) VALUES (4)"));
                } else {
                    reading = std::make_unique<ShellReading>(file);
                }
                if (fromBefore) {
                    connection->open(file);
                    EXPECT_TRUE(connection->heldInWriteAheadLog());
                }
                platform::Recordset rs;
                rs.open(connection, QStringLiteral("SELECT k, v FROM t ORDER BY k"), QStringLiteral("t"));
                const QList<double> read = valuesOf(rs);
                EXPECT_EQ(read.size(), holder == Holder::IdleHere ? 4 : 3);
                const QByteArray fileBefore = [&] {
                    QFile f(file);
                    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
                }();
                const qint64 logBefore = QFileInfo(log).size();
                QElapsedTimer clock;
                clock.start();
                try {
                    w.write(rs);
                    ADD_FAILURE() << "the write was not refused";
                } catch (const platform::FileWriteError& e) {
                    EXPECT_EQ(e.cause(), platform::causeWriteAheadLog());
                }
                // Refused at once, not after the lock's wait.
                EXPECT_LT(clock.elapsed(), 1000);
                if (rs.editPending())
                    rs.cancelUpdate();
                EXPECT_EQ(QFileInfo(log).size(), logBefore);
                QFile f(file);
                ASSERT_TRUE(f.open(QIODevice::ReadOnly));
                EXPECT_EQ(f.readAll(), fileBefore);
                EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral("-journal")));

                // The other program lets go: the same write goes into the file.
                idle.reset();
                reading.reset();
                rs.requery();
                w.write(rs);
                EXPECT_FALSE(QFileInfo::exists(log));
                EXPECT_EQ(valuesOfTheFileAlone(file), valuesOf(rs));
            }
        }
    }
}

// SQLite itself refuses a commit that would go into a log, however the write
// is made: a statement run past the recordset's own check.
TEST(WriteAheadLog, NoStatementCommitsIntoTheLog)
{
    QTemporaryDir dir;
    const QString file = makeFile(dir);
    platform::Connection connection;
    connection.open(file);
    ShellReading reading(file);
    EXPECT_ANY_THROW(connection.execute(QStringLiteral("UPDATE t SET v = 99")));
    reading.end();
    EXPECT_EQ(valuesOfTheFileAlone(file), (QList<double>{1, 2, 3}));
}

// A log beside a file whose header says it is not in write-ahead log mode
// is the log of a file that was at the path before: the file is not opened
// (SQLite would read the log's pages into it), and stays as it was.
TEST(WriteAheadLog, ALogOfAnotherFileIsNeverReadIntoTheFileAtThePath)
{
    QTemporaryDir dir;
    const QString file = makeFile(dir);
    const QString other = makeFile(dir, "other.db");
    {
        OtherProgram tool(other);
        QSqlQuery(QSqlDatabase::database(tool.name())).exec(QStringLiteral("PRAGMA wal_autocheckpoint = 0"));
        QSqlQuery(QSqlDatabase::database(tool.name())).exec(QStringLiteral("UPDATE t SET v = 1000"));
        // The log as it stands while the program has it open, put beside the
        // file as a move of `other` away and of `file` to its path leaves it.
        ASSERT_TRUE(QFile::copy(other + QStringLiteral("-wal"), file + QStringLiteral("-wal")));
    }
    ASSERT_GT(QFileInfo(file + QStringLiteral("-wal")).size(), 0);
    for (const auto mode : {platform::Connection::Mode::ReadWrite, platform::Connection::Mode::ReadOnly}) {
        platform::Connection connection;
        try {
            connection.open(file, mode);
            ADD_FAILURE() << "opened with the log of another file";
        } catch (const platform::RuntimeError& e) {
            EXPECT_TRUE(e.description().contains(file + QStringLiteral("-wal"))) << e.description().toStdString();
        }
    }
    EXPECT_TRUE(QFileInfo::exists(file + QStringLiteral("-wal")));
    EXPECT_EQ(valuesOfTheFileAlone(file), (QList<double>{1, 2, 3}));
}

} // namespace
