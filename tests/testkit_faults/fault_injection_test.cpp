// The write-fault kit itself: each kind of call is counted and failed where
// the plan says, files elsewhere are left alone, and SQLite, which Qt loads
// at run time, meets the faults too.
#include "testkit/FaultInjection.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

using testkit::FaultInjection;
using testkit::FaultPlan;

namespace {

// Creates, writes, syncs and renames one file the plain POSIX way; the
// name of the first call that failed, or "" when all succeeded.
std::string saveByRename(const QString& folder)
{
    const QByteArray tmp = QFile::encodeName(folder + "/f.tmp");
    const QByteArray dest = QFile::encodeName(folder + "/f.txt");
    const int fd = ::open(tmp.constData(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    if (fd < 0)
        return "open";
    const bool written = ::write(fd, "abc", 3) == 3;
    const bool synced = written && ::fsync(fd) == 0;
    ::close(fd);
    if (!written || !synced) {
        ::unlink(tmp.constData());
        return written ? "fsync" : "write";
    }
    if (::rename(tmp.constData(), dest.constData()) != 0) {
        ::unlink(tmp.constData());
        return "rename";
    }
    return "";
}

} // namespace

TEST(FaultInjection, FailsEachCallOfASaveInTurnAndOnlyUnderItsFolder)
{
    QTemporaryDir dir, elsewhere;
    ASSERT_TRUE(dir.isValid() && elsewhere.isValid());
    const char* expected[] = {"open", "write", "fsync", "rename"};
    FaultPlan plan;
    plan.under = dir.path().toStdString();
    plan.error = EIO;
    std::vector<std::string> failed;
    const int runs = testkit::sweepFaults(
        plan, [&] { QFile::remove(dir.path() + "/f.txt"); },
        [&] {
            failed.push_back(saveByRename(dir.path()));
            EXPECT_EQ(saveByRename(elsewhere.path()), "") << "a file outside the folder met a fault";
        },
        [&](int n, bool fired) {
            EXPECT_EQ(fired, n <= 4) << "run " << n;
            EXPECT_EQ(QFile::exists(dir.path() + "/f.txt"), !fired) << "run " << n;
            EXPECT_FALSE(QFile::exists(dir.path() + "/f.tmp")) << "run " << n;
        });
    EXPECT_EQ(runs, 4);
    ASSERT_EQ(failed.size(), 5u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(failed[i], expected[i]);
    EXPECT_EQ(failed[4], "");
}

TEST(FaultInjection, CountsWithoutFailingAndKeepsFailingWhenSticky)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    FaultPlan plan;
    plan.under = dir.path().toStdString();
    {
        FaultInjection counting(plan);
        EXPECT_EQ(saveByRename(dir.path()), "");
        EXPECT_EQ(counting.counted(), 4);
        EXPECT_FALSE(counting.fired());
    }
    plan.failAt = 2;
    plan.sticky = true;
    plan.calls = testkit::FaultWrite | testkit::FaultSync;
    FaultInjection full(plan);
    const QByteArray name = QFile::encodeName(dir.path() + "/g.txt");
    const int fd = ::open(name.constData(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0) << "a create is not counted by this plan";
    EXPECT_EQ(::write(fd, "a", 1), 1);
    EXPECT_EQ(::write(fd, "b", 1), -1);
    EXPECT_EQ(errno, ENOSPC);
    EXPECT_EQ(::fdatasync(fd), -1);
    ::close(fd);
    EXPECT_TRUE(full.fired());
    EXPECT_EQ(full.firedCall(), "write");
    EXPECT_EQ(testkit::faultText(ENOSPC), "No space left on device");
}

TEST(FaultInjection, ReachesSqliteAndItsJournal)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.path() + "/s.db";
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "faults");
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("CREATE TABLE t(v INTEGER)"));
        ASSERT_TRUE(q.exec("INSERT INTO t VALUES (1)"));
        db.close();
    }
    QSqlDatabase::removeDatabase("faults");

    FaultPlan plan;
    plan.under = dir.path().toStdString();
    bool committed = false;
    const int runs = testkit::sweepFaults(
        plan, {},
        [&] {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "faults");
            db.setDatabaseName(path);
            committed = false;
            if (db.open()) {
                QSqlQuery q(db);
                committed = db.transaction() && q.exec("UPDATE t SET v = v + 1") && db.commit();
                if (!committed)
                    db.rollback();
                db.close();
            }
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase("faults");
        },
        [&](int n, bool fired) {
            // A fault SQLite lets pass (a failed sync of the folder) may
            // still commit; the file must hold what the commit said.
            if (!fired) {
                EXPECT_TRUE(committed) << "run " << n;
            }
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "check");
            db.setDatabaseName(path);
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec("PRAGMA integrity_check") && q.next());
            EXPECT_EQ(q.value(0).toString(), "ok") << "run " << n;
            ASSERT_TRUE(q.exec("SELECT v FROM t") && q.next());
            EXPECT_EQ(q.value(0).toInt(), committed ? 2 : 1) << "run " << n;
            if (committed) {
                EXPECT_TRUE(q.exec("UPDATE t SET v = 1"));
            }
            q = QSqlQuery();
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase("check");
        });
    EXPECT_GE(runs, 3) << "SQLite's journal, writes and syncs were not all seen";
}

// The kinds a plan must name: a close of a file written to, an open of an
// existing file for writing, a read, an unlink. Each is counted and failed
// only when named, and a close fails after closing all the same.
TEST(FaultInjection, CountsCloseOpenReadAndUnlinkOnlyWhenNamed)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray name = QFile::encodeName(dir.path() + "/f.txt");
    const auto makeFile = [&] {
        const int fd = ::open(name.constData(), O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, "abc", 3), 3);
        ASSERT_EQ(::close(fd), 0);
    };
    const struct {
        const char* what;
        testkit::FaultCall kind;
        std::function<int()> call;   // the call's result: 0, or -1 when it failed
    } cases[] = {
        {"close of a file written to", testkit::FaultClose,
         [&] {
             const int fd = ::open(name.constData(), O_WRONLY);
             const int closed = ::close(fd);
             const int error = errno;
             EXPECT_EQ(::fcntl(fd, F_GETFD), -1) << "the descriptor stayed open";
             errno = error;
             return closed == 0 ? 0 : -1;
         }},
        {"open of an existing file for writing", testkit::FaultOpen,
         [&] {
             const int fd = ::open(name.constData(), O_RDWR);
             if (fd < 0)
                 return -1;
             ::close(fd);
             return 0;
         }},
        {"read", testkit::FaultRead,
         [&] {
             const int fd = ::open(name.constData(), O_RDONLY);
             char c = 0;
             const ssize_t n = ::read(fd, &c, 1);
             ::close(fd);
             return n == 1 ? 0 : -1;
         }},
        {"unlink", testkit::FaultUnlink, [&] { return ::unlink(name.constData()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FaultPlan plan;
        plan.under = dir.path().toStdString();
        plan.failAt = 1;
        plan.error = EIO;
        makeFile();
        {
            FaultInjection unnamed(plan);
            EXPECT_EQ(c.call(), 0);
            EXPECT_FALSE(unnamed.fired());
        }
        makeFile();
        plan.calls = c.kind;
        FaultInjection named(plan);
        EXPECT_EQ(c.call(), -1);
        EXPECT_EQ(errno, EIO);
        EXPECT_TRUE(named.fired());
    }
    // A close of a file only read is no write's last step: never counted.
    makeFile();
    FaultPlan plan;
    plan.under = dir.path().toStdString();
    plan.calls = testkit::FaultClose;
    plan.failAt = 1;
    FaultInjection closes(plan);
    const int fd = ::open(name.constData(), O_RDONLY);
    EXPECT_EQ(::close(fd), 0);
    EXPECT_EQ(closes.counted(), 0);
}

// A plan that loses writes: the write call numbered failAt reports success
// and the file never sees it, whether it is a plain write, a stream's write
// or the flush or close that would have written what the stream held; the
// writes before and after it reach the file.
TEST(FaultInjection, ALostWriteReportsSuccessAndNeverReachesTheFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.path() + "/f.txt";
    const QByteArray name = QFile::encodeName(file);
    const auto contents = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    };
    const struct {
        const char* what;
        int failAt;
        std::function<bool()> writes;   // a, b, c in turn; true when every call reported success
        QByteArray kept;
    } cases[] = {
        {"write", 2,
         [&] {
             const int fd = ::open(name.constData(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
             const bool ok = ::write(fd, "a", 1) == 1 && ::write(fd, "b", 1) == 1 && ::write(fd, "c", 1) == 1;
             return ::close(fd) == 0 && ok;
         },
         "ac"},
        // fwrite a (1), fflush (2), fwrite b, fwrite c (3, 4), fclose (5).
        {"fflush", 2,
         [&] {
             FILE* f = std::fopen(name.constData(), "w");
             const bool ok = std::fwrite("a", 1, 1, f) == 1 && std::fflush(f) == 0 && std::fwrite("b", 1, 1, f) == 1 &&
                             std::fwrite("c", 1, 1, f) == 1;
             return std::fclose(f) == 0 && ok;
         },
         "bc"},
        {"fwrite", 3,
         [&] {
             FILE* f = std::fopen(name.constData(), "w");
             const bool ok = std::fwrite("a", 1, 1, f) == 1 && std::fflush(f) == 0 && std::fwrite("b", 1, 1, f) == 1 &&
                             std::fwrite("c", 1, 1, f) == 1;
             return std::fclose(f) == 0 && ok;
         },
         "ac"},
        {"fclose", 5,
         [&] {
             FILE* f = std::fopen(name.constData(), "w");
             const bool ok = std::fwrite("a", 1, 1, f) == 1 && std::fflush(f) == 0 && std::fwrite("b", 1, 1, f) == 1 &&
                             std::fwrite("c", 1, 1, f) == 1;
             return std::fclose(f) == 0 && ok;
         },
         "a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FaultPlan plan;
        plan.under = dir.path().toStdString();
        plan.calls = testkit::FaultWrite;
        plan.failAt = c.failAt;
        plan.lose = true;
        {
            FaultInjection losing(plan);
            EXPECT_TRUE(c.writes());
            EXPECT_TRUE(losing.fired());
            EXPECT_EQ(losing.firedCall(), c.what);
        }
        EXPECT_EQ(contents(), c.kept);
    }
}
