// The copy of a database file through SQLite's backup: its steps of whole
// pages, a lock another program takes on the source during the copy, and a
// source written to while it is copied.
#include "platform/DatabaseCopy.h"
#include "platform/Errors.h"
#include "testkit/FaultInjection.h"
#include "testkit/QtTestKit.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <numeric>
#include <vector>

namespace {

constexpr qint64 kPage = 1024;

// Runs the statements on the database file; a failure is a test failure.
void run(const QString& path, const char* sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// A database of pages of 1,024 bytes with `rows` rows of about 300 bytes.
void makeSource(const QString& path, int rows)
{
    run(path, "PRAGMA page_size = 1024; CREATE TABLE t (id INTEGER PRIMARY KEY, v TEXT);");
    run(path, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                             "INSERT INTO t SELECT i, printf('%d %.300c', i, 'x') FROM n;")
                  .arg(rows)
                  .toUtf8()
                  .constData());
}

int rowCount(const QString& path)
{
    sqlite3* db = nullptr;
    int rows = -1;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM t", -1, &stmt, nullptr) == SQLITE_OK
            && sqlite3_step(stmt) == SQLITE_ROW)
            rows = sqlite3_column_int(stmt, 0);
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return rows;
}

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

TEST(BackupDatabase, StepsOfWholePagesUpToTheTotal)
{
    QTemporaryDir dir;
    const QString src = dir.filePath(QStringLiteral("source.met"));
    makeSource(src, 60);
    const qint64 size = QFileInfo(src).size();
    const qint64 pages = size / kPage;
    ASSERT_GE(pages, 20);
    const struct {
        qint64 bytesPerStep;
        qint64 pagesPerStep;
    } cases[] = {{kPage, 1}, {3 * kPage - 1, 2}, {3 * kPage, 3}, {100, 1}, {qint64(1) << 30, pages}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytesPerStep);
        const QString dst = dir.filePath(QStringLiteral("copy.mdb"));
        QFile::remove(dst);
        std::vector<platform::BackupStep> steps;
        platform::backupDatabase(src, dst, c.bytesPerStep, false,
                                 [&](const platform::BackupStep& s) { steps.push_back(s); });
        ASSERT_EQ(static_cast<qint64>(steps.size()), (pages + c.pagesPerStep - 1) / c.pagesPerStep);
        qint64 copied = 0;
        for (size_t i = 0; i < steps.size(); ++i) {
            const bool last = i + 1 == steps.size();
            EXPECT_EQ(steps[i].length, last ? size - copied : c.pagesPerStep * kPage) << i;
            copied += steps[i].length;
            EXPECT_EQ(steps[i].copied, copied) << i;
            EXPECT_EQ(steps[i].total, size) << i;
            EXPECT_EQ(steps[i].last, last) << i;
        }
        EXPECT_EQ(steps.back().copied, size);
        EXPECT_EQ(QFileInfo(dst).size(), size);
        EXPECT_EQ(rowCount(dst), 60);
    }
}

// Another program takes a lock on the source just after the first step and
// holds it. A lock that keeps readers out ends the copy after about five
// seconds with the cause, the destination as it was and no temporary file;
// a reader's lock does not stop the copy.
TEST(BackupDatabase, ALockTakenDuringTheCopyIsWaitedForAboutFiveSeconds)
{
    const struct {
        const char* name;
        testkit::LockHolder::Kind kind;
        bool refused;
    } cases[] = {
        {"exclusive", testkit::LockHolder::Exclusive, true},
        {"a write at its commit", testkit::LockHolder::Write, true},
        {"a reader", testkit::LockHolder::Read, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString src = dir.filePath(QStringLiteral("source.met"));
        const QString dst = dir.filePath(QStringLiteral("copy.mdb"));
        makeSource(src, 60);
        QFile out(dst);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("keep me");
        out.close();
        const QByteArray source = contents(src);

        testkit::LockHolder holder(src, 20);
        QElapsedTimer clock;
        int steps = 0;
        QString refusal;
        try {
            platform::backupDatabase(src, dst, kPage, true, [&](const platform::BackupStep&) {
                if (++steps == 1) {
                    ASSERT_TRUE(holder.lock(c.kind));
                    clock.start();
                }
            });
        } catch (const platform::RuntimeError& e) {
            refusal = e.description();
        }
        const double seconds = clock.elapsed() / 1000.0;
        EXPECT_TRUE(holder.holding()) << "the lock went before the copy ended";
        holder.release();
        EXPECT_EQ(contents(src), source);
        if (c.refused) {
            EXPECT_EQ(refusal, QStringLiteral("The database cannot be read: ") + src
                                   + QStringLiteral(" (another user is writing to it; please try again in a moment)"));
            EXPECT_GE(seconds, 4.0);
            EXPECT_LT(seconds, 10.0);
            EXPECT_EQ(steps, 1);
            EXPECT_EQ(contents(dst), QByteArray("keep me"));
            EXPECT_EQ(filesIn(dir.path()), QStringList({"copy.mdb", "source.met"}));
        } else {
            EXPECT_EQ(refusal, QString());
            EXPECT_LT(seconds, 4.0);
            EXPECT_EQ(rowCount(dst), 60);
            EXPECT_EQ(filesIn(dir.path()), QStringList({"copy.mdb", "source.met"}));
        }
    }
}

// Another connection writes to the source after every step. The backup
// begins again whenever it notices a write; the copy still ends, with every
// write that came before its last step.
TEST(BackupDatabase, ASourceWrittenAfterEveryStepIsStillCopied)
{
    QTemporaryDir dir;
    const QString src = dir.filePath(QStringLiteral("source.met"));
    const QString dst = dir.filePath(QStringLiteral("copy.mdb"));
    makeSource(src, 60);
    const qint64 pages = QFileInfo(src).size() / kPage;
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(src).constData(), &writer), SQLITE_OK);
    // Beyond this many steps the writer stops, so that a copy that begins
    // again at every write ends all the same, and fails here.
    const int giveUp = 300;
    int writes = 0;
    std::vector<platform::BackupStep> steps;
    platform::backupDatabase(src, dst, kPage, false, [&](const platform::BackupStep& s) {
        steps.push_back(s);
        if (!s.last && steps.size() < size_t(giveUp)) {
            ASSERT_EQ(sqlite3_exec(writer, "INSERT INTO t (v) VALUES ('written during the copy')", nullptr, nullptr,
                                   nullptr),
                      SQLITE_OK);
            ++writes;
        }
    });
    sqlite3_close(writer);
    ASSERT_FALSE(steps.empty());
    EXPECT_LE(static_cast<qint64>(steps.size()), 3) << "pages: " << pages;
    EXPECT_TRUE(steps.back().last);
    EXPECT_EQ(steps.back().copied, steps.back().total);
    EXPECT_EQ(steps.back().total, QFileInfo(dst).size());
    const qint64 lengths = std::accumulate(steps.begin(), steps.end(), qint64(0),
                                           [](qint64 sum, const platform::BackupStep& s) { return sum + s.length; });
    EXPECT_EQ(lengths, steps.back().total);
    EXPECT_EQ(rowCount(dst), 60 + writes);
    EXPECT_EQ(rowCount(dst), rowCount(src));
}

} // namespace

// A copy to a new name killed at any of its calls leaves nothing of its own
// once the copy is made again: the new name is the whole copy or absent, and
// the next copy to it, made or refused because the name is taken, removes
// what the stopped one left.
TEST(BackupDatabase, ACopyAfterOneKilledAtAnyCallLeavesNothingBehind)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("source.met"));
    const QString copy = dir.filePath(QStringLiteral("renamed.met"));
    makeSource(source, 60);
    const QByteArray whole = contents(source);
    int killed = 0;
    for (int n = 1; n < 200; ++n) {
        QFile::remove(copy);
        testkit::FaultPlan plan;
        plan.under = dir.path().toStdString();
        plan.calls = testkit::FaultAll | testkit::FaultClose | testkit::FaultUnlink;
        const int result = testkit::runKilledAt(plan, n, [&] {
            platform::backupDatabase(source, copy, 8 * kPage, false);
            return 0;
        });
        if (result >= 0) {
            EXPECT_EQ(result, 0);
            break;
        }
        ++killed;
        const bool made = QFileInfo::exists(copy);
        if (made) {
            EXPECT_EQ(rowCount(copy), 60) << "kill " << n;
        }
        try {
            platform::backupDatabase(source, copy, 8 * kPage, false);
            EXPECT_FALSE(made) << "kill " << n << ": a copy replaced the file of its name";
        } catch (const platform::RuntimeError& e) {
            EXPECT_TRUE(made) << "kill " << n << ": " << e.description().toStdString();
        }
        EXPECT_EQ(rowCount(copy), 60) << "kill " << n;
        EXPECT_EQ(contents(source), whole);
        EXPECT_EQ(filesIn(dir.path()), (QStringList{QStringLiteral("renamed.met"), QStringLiteral("source.met")}))
            << "kill " << n << ": something was left behind";
    }
    EXPECT_GE(killed, 5);
}
