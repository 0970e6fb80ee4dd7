// A connection writes only into the file at its path: once another program
// has replaced the file (a rename over it) or moved it away, every write of
// a record, of many records and every write transaction is refused with
// the cause, and nothing reaches the file that went or its new neighbour.
#include "platform/Connection.h"
#include "platform/Recordset.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sqlite3.h>
#include <unistd.h>

namespace {

QByteArray bytes(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void makeFile(const QString& file, int rows)
{
    platform::Connection c;
    c.create(file);
    c.execute(QStringLiteral("CREATE TABLE t (k INTEGER PRIMARY KEY, v REAL)"));
    for (int i = 1; i <= rows; ++i)
        c.execute(QStringLiteral("INSERT INTO t (v) VALUES (%1)").arg(i));
}

// A file of three records at a.db, open in a recordset, and the second name
// it is to keep once another file takes its place or it is moved away.
struct OpenFile {
    OpenFile()
    {
        makeFile(file, 3);
        connection->open(file);
        rs.open(connection, QStringLiteral("SELECT k, v FROM t ORDER BY k"), QStringLiteral("t"));
    }

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.db"));
    const QString old = dir.filePath(QStringLiteral("old name.db"));
    std::shared_ptr<platform::Connection> connection = std::make_shared<platform::Connection>();
    platform::Recordset rs;
};

TEST(FileAtPath, WritesGoOnlyIntoTheFileAtThePath)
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
             rs.setValue(QStringLiteral("v"), 50.0);
             rs.update();
         }},
        {"a delete", [](platform::Recordset& rs) { rs.deleteCurrent(); }},
        {"many records", [](platform::Recordset& rs) {
             rs.storeFields({1}, {0, 1}, [](int, int) { return QVariant(50.0); });
         }},
        {"a write transaction", [](platform::Recordset& rs) { rs.beginWrite(); }},
    };
    for (const bool moved : {false, true}) {
        for (const auto& w : writes) {
            SCOPED_TRACE(std::string(w.what) + (moved ? ", file moved away" : ", file replaced"));
            OpenFile opened;
            auto& [dir, file, old, connection, rs] = opened;
            EXPECT_EQ(connection->fileAtPath(), platform::Connection::FileAtPath::Same);

            // The file that goes stays reachable by a second name.
            ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(old).constData()), 0);
            const QByteArray oldBytes = bytes(old);
            QByteArray newBytes;
            if (moved) {
                ASSERT_EQ(::unlink(QFile::encodeName(file).constData()), 0);
                EXPECT_EQ(connection->fileAtPath(), platform::Connection::FileAtPath::Gone);
            } else {
                const QString incoming = dir.filePath(QStringLiteral("incoming.db"));
                makeFile(incoming, 5);
                ASSERT_EQ(std::rename(QFile::encodeName(incoming).constData(), QFile::encodeName(file).constData()), 0);
                newBytes = bytes(file);
                EXPECT_EQ(connection->fileAtPath(), platform::Connection::FileAtPath::Replaced);
            }
            try {
                w.write(rs);
                ADD_FAILURE() << "written";
            } catch (const platform::FileWriteError& e) {
                EXPECT_EQ(e.number(), platform::ErrDbWrite);
                EXPECT_EQ(e.cause(), moved ? platform::causeGone() : platform::causeReplaced());
                EXPECT_TRUE(e.description().endsWith(e.cause() + QLatin1Char('.'))) << e.what();
            }
            EXPECT_FALSE(rs.inWrite());
            EXPECT_EQ(bytes(old), oldBytes);
            EXPECT_EQ(bytes(file), newBytes);
            EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral("-journal")));

            // Opened again, the connection writes into the file at the path.
            if (!moved) {
                connection->open(file);
                EXPECT_EQ(connection->fileAtPath(), platform::Connection::FileAtPath::Same);
                connection->execute(QStringLiteral("UPDATE t SET v = 7"));
                EXPECT_NE(bytes(file), newBytes);
                EXPECT_EQ(bytes(old), oldBytes);
            }
        }
    }
}

// A write transaction under way when the file is replaced: its commit
// writes nothing, into either file.
TEST(FileAtPath, ACommitIntoAFileReplacedMeanwhileRollsBack)
{
    OpenFile opened;
    auto& [dir, file, old, connection, rs] = opened;
    rs.beginWrite();
    rs.storeFields({1}, {0, 1, 2}, [](int, int) { return QVariant(50.0); });
    ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(old).constData()), 0);
    const QByteArray oldBytes = bytes(old);
    const QString incoming = dir.filePath(QStringLiteral("incoming.db"));
    makeFile(incoming, 5);
    ASSERT_EQ(std::rename(QFile::encodeName(incoming).constData(), QFile::encodeName(file).constData()), 0);
    const QByteArray newBytes = bytes(file);
    EXPECT_THROW(rs.commitWrite(), platform::FileWriteError);
    EXPECT_FALSE(rs.inWrite());
    EXPECT_EQ(rs.valueAt(0, 1).toDouble(), 1.0);
    EXPECT_EQ(bytes(old), oldBytes);
    EXPECT_EQ(bytes(file), newBytes);
    platform::Connection reader;
    reader.open(old);
    QSqlQuery q(reader.database());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT sum(v) FROM t")) && q.next());
    EXPECT_EQ(q.value(0).toDouble(), 6.0);
}

// SQLite's file system with one difference: right after it has opened a
// database file, another file is renamed over that file's path, once, as
// another program's safe save can do between the engine's open and the
// connection's look at the path.
class ReplacedWhileOpening {
public:
    explicit ReplacedWhileOpening(const QString& incoming) : incoming_(QFile::encodeName(incoming))
    {
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = "replaced-while-opening";
        vfs_.pAppData = this;
        vfs_.xOpen = &ReplacedWhileOpening::open;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~ReplacedWhileOpening()
    {
        sqlite3_vfs_register(real_, 1);
        sqlite3_vfs_unregister(&vfs_);
    }
    bool done() const { return done_; }

private:
    static int open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags)
    {
        auto* self = static_cast<ReplacedWhileOpening*>(vfs->pAppData);
        const int rc = self->real_->xOpen(self->real_, name, file, flags, outFlags);
        if (rc == SQLITE_OK && name && (flags & SQLITE_OPEN_MAIN_DB) && !self->done_) {
            self->done_ = true;
            std::rename(self->incoming_.constData(), name);
        }
        return rc;
    }

    QByteArray incoming_;
    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
    bool done_ = false;
};

// The file SQLite opened is replaced before the connection takes the
// identity of the file at the path: the connection opens what is at the
// path now, and reads and writes that, never the file that went.
TEST(FileAtPath, AFileReplacedWhileItIsOpenedIsOpenedAsItIsAtThePathNow)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.db"));
    const QString incoming = dir.filePath(QStringLiteral("incoming.db"));
    const QString old = dir.filePath(QStringLiteral("old name.db"));
    makeFile(file, 3);
    makeFile(incoming, 5);
    ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(old).constData()), 0);
    const QByteArray oldBytes = bytes(old);

    // The file system outlives every connection opened through it.
    ReplacedWhileOpening replacing(incoming);
    platform::Connection connection;
    connection.open(file);
    ASSERT_TRUE(replacing.done());
    EXPECT_FALSE(QFileInfo::exists(incoming));
    EXPECT_EQ(connection.fileAtPath(), platform::Connection::FileAtPath::Same);
    {
        QSqlQuery q(connection.database());
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT count(*) FROM t")) && q.next());
        EXPECT_EQ(q.value(0).toInt(), 5);
    }
    connection.execute(QStringLiteral("UPDATE t SET v = 7"));
    connection.close();
    EXPECT_EQ(bytes(old), oldBytes);
    platform::Connection reader;
    reader.open(file);
    QSqlQuery q(reader.database());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT count(*), sum(v) FROM t")) && q.next());
    EXPECT_EQ(q.value(0).toInt(), 5);
    EXPECT_EQ(q.value(1).toDouble(), 35.0);
}

} // namespace
