// A database file that another tool left in write-ahead log mode: the
// connection turns it into an ordinary one when it opens it, so that what it
// commits is in the file itself and never waits in "<file>-wal", a file of
// its own name that a move of the file leaves behind. Where another program
// holds the file in that mode, so that it cannot be turned, each commit is
// moved into the file as it is made.
#include "platform/Connection.h"
#include "platform/Recordset.h"

#include <QFile>
#include <QFileInfo>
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

TEST(WriteAheadLog, EveryCommitIsInTheFileItself)
{
    using Write = std::function<void(platform::Recordset&)>;
    const struct {
        const char* what;
        Write write;
    } writes[] = {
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
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "another program holds the file in write-ahead log mode"
                          : "a file another tool left in write-ahead log mode");
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("a.db"));
        const QString log = file + QStringLiteral("-wal");
        {
            platform::Connection maker;
            maker.create(file);
            maker.execute(QStringLiteral("CREATE TABLE t (k INTEGER PRIMARY KEY, v REAL)"));
            for (int i = 1; i <= 3; ++i)
                maker.execute(QStringLiteral("INSERT INTO t (v) VALUES (%1)").arg(i));
        }
        OtherProgram tool(file);
        if (!held)
            tool.close();
        auto connection = std::make_shared<platform::Connection>();
        connection->open(file);
        EXPECT_EQ(journalMode(connection->database()), held ? QStringLiteral("wal") : QStringLiteral("delete"));
        if (!held) {
            EXPECT_FALSE(QFileInfo::exists(log));
        }
        platform::Recordset rs;
        rs.open(connection, QStringLiteral("SELECT k, v FROM t ORDER BY k"), QStringLiteral("t"));
        for (const auto& w : writes) {
            SCOPED_TRACE(w.what);
            w.write(rs);
            // Nothing committed waits in the log: the file alone holds it.
            EXPECT_EQ(QFileInfo(log).size(), 0);
            EXPECT_EQ(valuesOfTheFileAlone(file), valuesOf(rs));
        }
    }
}

} // namespace
