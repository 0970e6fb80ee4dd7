// Reading a file that is to be written back: whole, or not at all. Only a
// name with nothing behind it is missing; a link to nothing, a folder, a
// fifo and a file whose reading fails part way are unreadable.
#include "platform/FileReplace.h"
#include "testkit/FaultInjection.h"
#include "testkit/QtTestKit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using platform::WholeRead;

namespace {

const char* readText(WholeRead r)
{
    switch (r) {
    case WholeRead::Whole: return "whole";
    case WholeRead::Missing: return "missing";
    case WholeRead::Unreadable: return "unreadable";
    }
    return "?";
}

// A file larger than one read takes, so that a read fails part way.
QByteArray largeContent()
{
    QByteArray bytes;
    for (int i = 0; i < 3000; ++i)
        bytes += "line " + QByteArray::number(i) + " of a file read in more than one piece\n";
    return bytes;
}

} // namespace

TEST(WholeRead, OnlyANameWithNothingBehindItIsMissing)
{
    QTemporaryDir dir;
    const QByteArray content("a=1\n");
    ASSERT_TRUE(testkit::writeFileBytes(dir.filePath(QStringLiteral("file")), content));
    ASSERT_TRUE(testkit::writeFileBytes(dir.filePath(QStringLiteral("empty")), QByteArray()));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("file")), dir.filePath(QStringLiteral("link"))));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("gone")), dir.filePath(QStringLiteral("dangling"))));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("fifo"))).constData(), 0600), 0);

    const struct {
        const char* name;
        WholeRead read;
        QByteArray bytes;
    } cases[] = {
        {"file", WholeRead::Whole, content},
        {"empty", WholeRead::Whole, {}},
        {"link", WholeRead::Whole, content},
        {"missing", WholeRead::Missing, {}},
        {"missing/below", WholeRead::Missing, {}},
        // Written as missing, a save would put a new file through the link
        // or in its place.
        {"dangling", WholeRead::Unreadable, {}},
        {"folder", WholeRead::Unreadable, {}},
        // Refused at once, not waited on until a writer comes.
        {"fifo", WholeRead::Unreadable, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes("left over");
        EXPECT_STREQ(readText(platform::readWhole(dir.filePath(QString::fromLatin1(c.name)), bytes)), readText(c.read));
        EXPECT_EQ(bytes, c.bytes);
    }
}

TEST(WholeRead, AReadThatFailsPartWayIsUnreadableAndAnInterruptedOneGoesOn)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mimeapps.list"));
    const QByteArray content = largeContent();
    ASSERT_TRUE(testkit::writeFileBytes(path, content));
    const struct {
        int failAt;
        int error;
        WholeRead read;
    } cases[] = {
        {1, EIO, WholeRead::Unreadable},
        {2, EIO, WholeRead::Unreadable},   // after the first part was read
        {2, EINTR, WholeRead::Whole},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "read " << c.failAt << " fails with " << testkit::faultText(c.error));
        testkit::FaultPlan plan;
        plan.under = dir.path().toStdString();
        plan.calls = testkit::FaultRead;
        plan.failAt = c.failAt;
        plan.error = c.error;
        testkit::FaultInjection faults(plan);
        QByteArray bytes;
        EXPECT_STREQ(readText(platform::readWhole(path, bytes)), readText(c.read));
        EXPECT_TRUE(faults.fired());
        EXPECT_EQ(bytes, c.read == WholeRead::Whole ? content : QByteArray());
    }
}

// A save of the programs holds the file's lock while it writes into it: a
// read waits for it to let go, and then reads the file as the save left it.
TEST(WholeRead, AReadWaitsForASaveWritingIntoTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mimeapps.list"));
    ASSERT_TRUE(testkit::writeFileBytes(path, "[Default Applications]\nhalf"));
    const int save = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(save, 0);
    ASSERT_EQ(::flock(save, LOCK_EX), 0);
    std::atomic<bool> done{false};
    QByteArray bytes;
    WholeRead read = WholeRead::Missing;
    std::thread reader([&] {
        read = platform::readWhole(path, bytes);
        done = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(done) << "the file was read while a save held it";
    ASSERT_EQ(::pwrite(save, "[Default Applications]\nwhole\n", 29, 0), 29);
    ::close(save);
    reader.join();
    EXPECT_EQ(read, WholeRead::Whole);
    EXPECT_EQ(bytes, QByteArray("[Default Applications]\nwhole\n"));
}
