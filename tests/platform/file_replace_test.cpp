// The one file save: every create, write, sync, rename and link it makes
// failed in turn, with a full disk and with a failing device. A failed save
// says which file and why, leaves the old file byte for byte and nothing
// else behind; a save that completes has the new bytes, the old file's
// permissions, and replaces through or instead of a link as asked.
#include "platform/FileReplace.h"
#include "testkit/FaultInjection.h"
#include "testkit/QtTestKit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::FileReplaceMode;

TEST(FileReplace, EachFailedCallRefusesTheSaveAndKeepsTheOldFile)
{
    const struct {
        const char* what;
        FileReplaceMode mode;
        bool existing;   // an old file of that name
    } cases[] = {
        {"replacing a file", FileReplaceMode::Replace, true},
        {"a new file", FileReplaceMode::Replace, false},
        {"replacing a file without following links", FileReplaceMode::ReplaceNoFollow, true},
        {"a new file that must not exist", FileReplaceMode::CreateNew, false},
    };
    for (const auto& c : cases) {
        for (const int error : {ENOSPC, EIO}) {
            SCOPED_TRACE(std::string(c.what) + ", " + testkit::faultText(error));
            QTemporaryDir dir;
            ASSERT_TRUE(dir.isValid());
            const QString path = dir.filePath(QStringLiteral("data.tvq"));
            const QByteArray old("old bytes\r\n");
            const QByteArray fresh(70000, 'n');
            testkit::FaultPlan plan;
            plan.under = dir.path().toStdString();
            plan.error = error;
            std::optional<platform::FileWriteFailure> failed;
            QStringList before;
                    const int runs = testkit::sweepFaults(
                plan,
                [&] {
                    QFile::remove(path);
                    if (c.existing) {
                        ASSERT_TRUE(testkit::writeFileBytes(path, old));
                    }
                    before = testkit::namesInFolder(dir.path());
                },
                [&] { failed = platform::replaceFile(path, fresh, {c.mode}); },
                [&](int n, bool fired) {
                    if (!fired) {
                        EXPECT_FALSE(failed) << "run " << n << ": " << failed->description().toStdString();
                        EXPECT_EQ(testkit::fileBytes(path), fresh);
                        EXPECT_EQ(testkit::namesInFolder(dir.path()), QStringList{QStringLiteral("data.tvq")});
                        return;
                    }
                    ASSERT_TRUE(failed) << "run " << n << ": a failed call was reported as saved";
                    EXPECT_EQ(failed->path, path);
                    EXPECT_EQ(failed->cause.toStdString(), testkit::faultText(error)) << "run " << n;
                    EXPECT_TRUE(failed->description().contains(QDir::toNativeSeparators(path)));
                    EXPECT_EQ(QFile::exists(path), c.existing) << "run " << n;
                    if (c.existing) {
                        EXPECT_EQ(testkit::fileBytes(path), old) << "run " << n;
                    }
                    EXPECT_EQ(testkit::namesInFolder(dir.path()), before) << "run " << n << ": something was left behind";
                });
            // Create, write, sync, close and rename or link at the least,
            // the old file's second name and the folder's sync besides.
            EXPECT_GE(runs, c.existing ? 5 : 4);
        }
    }
}

// The case the system's own save got wrong: the new file's sync fails. The
// save is refused and the old file is still there.
TEST(FileReplace, AFailedSyncIsNoSave)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("data.qln"));
    ASSERT_TRUE(testkit::writeFileBytes(path, "old"));
    testkit::FaultPlan plan;
    plan.under = dir.path().toStdString();
    plan.calls = testkit::FaultSync;
    plan.failAt = 1;
    plan.error = EIO;
    std::optional<platform::FileWriteFailure> failed;
    {
        testkit::FaultInjection faults(plan);
        failed = platform::replaceFile(path, QByteArray("new"));
        EXPECT_TRUE(faults.fired());
    }
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->description(),
              QStringLiteral("The file ") + QDir::toNativeSeparators(path)
                  + QStringLiteral(" could not be saved: Input/output error."));
    EXPECT_EQ(failed->toError().number(), platform::ErrPathFileAccess);
    EXPECT_EQ(testkit::fileBytes(path), QByteArray("old"));
    EXPECT_EQ(testkit::namesInFolder(dir.path()), QStringList{QStringLiteral("data.qln")});
}

TEST(FileReplace, KeepsPermissionsAndTreatsLinksAsAsked)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("real.mrv"));
    const QString link = dir.filePath(QStringLiteral("link.mrv"));
    ASSERT_TRUE(testkit::writeFileBytes(file, "old"));
    ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    ASSERT_TRUE(QFile::link(file, link));

    // Through the link: the file it names is replaced, with its permissions.
    EXPECT_FALSE(platform::replaceFile(link, QByteArray("through")));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(testkit::fileBytes(file), QByteArray("through"));
    EXPECT_EQ(QFileInfo(file).permissions() & 0x0777,
              QFileDevice::Permissions(QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup) & 0x0777);

    // Without following: the link itself is replaced, the file untouched.
    EXPECT_FALSE(platform::replaceFile(link, QByteArray("instead"), {FileReplaceMode::ReplaceNoFollow, 0600}));
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_EQ(testkit::fileBytes(link), QByteArray("instead"));
    EXPECT_EQ(testkit::fileBytes(file), QByteArray("through"));

    // A new file never takes the place of one there.
    const auto taken = platform::replaceFile(file, QByteArray("x"), {FileReplaceMode::CreateNew});
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->error, EEXIST);
    EXPECT_EQ(taken->toError().number(), 58);
    EXPECT_EQ(testkit::fileBytes(file), QByteArray("through"));

    // A read-only file is not replaced; a folder is not either.
    ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner));
    if (!QFileInfo(file).isWritable()) {
        const auto refused = platform::replaceFile(file, QByteArray("x"));
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->toError().number(), 70);
        EXPECT_EQ(testkit::fileBytes(file), QByteArray("through"));
    }
    const auto folder = platform::replaceFile(dir.path(), QByteArray("x"));
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->error, EISDIR);
    EXPECT_EQ(testkit::namesInFolder(dir.path()), (QStringList{QStringLiteral("link.mrv"), QStringLiteral("real.mrv")}));
}
