// The one file save: every create, write, sync, close, rename and link it
// makes failed in turn, with a full disk and with a failing device, and the
// save killed at each of them. A failed save says which file and why,
// leaves the old file byte for byte and nothing else behind; a save that
// completes has the new bytes, the old file's permissions, owner, group and
// other names, and replaces through or instead of a link as asked.
#include "platform/Dialogs.h"
#include "platform/FileReplace.h"
#include "testkit/FaultInjection.h"
#include "testkit/OtherUser.h"
#include "testkit/QtTestKit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using platform::FileReplaceMode;

namespace {

struct stat statOf(const QString& path)
{
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st;
}

// A folder others may enter (a temporary folder is its maker's alone).
void openToOthers(const QString& folder, mode_t mode = 0755)
{
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), mode), 0);
}

// The result of a save made in a child process: 0, or the run-time error
// number of its failure.
int saveResult(const QString& path, const QByteArray& bytes)
{
    const auto failed = platform::replaceFile(path, bytes);
    return failed ? failed->toError().number() : 0;
}

// A second name of the same file.
bool hardLink(const QString& file, const QString& name)
{
    return ::link(QFile::encodeName(file).constData(), QFile::encodeName(name).constData()) == 0;
}

// The folder before a save: `path` holding `old` or missing, and `other`
// a second name of it or missing.
void layOut(const QString& path, const QString& other, bool existing, const QByteArray& old, bool linked)
{
    QFile::remove(path);
    QFile::remove(other);
    if (existing) {
        ASSERT_TRUE(testkit::writeFileBytes(path, old));
    }
    if (linked) {
        ASSERT_TRUE(hardLink(path, other));
    }
}

// A save made while the plan's calls under the file's folder fail.
std::optional<platform::FileWriteFailure> saveWithFaults(const QString& path, const QByteArray& bytes, unsigned calls,
                                                         int failAt, int error, bool sticky = false)
{
    testkit::FaultPlan plan;
    plan.under = QFileInfo(path).absolutePath().toStdString();
    plan.calls = calls;
    plan.failAt = failAt;
    plan.error = error;
    plan.sticky = sticky;
    testkit::FaultInjection faults(plan);
    auto failed = platform::replaceFile(path, bytes);
    EXPECT_TRUE(faults.fired());
    return failed;
}

} // namespace

TEST(FileReplace, EachFailedCallRefusesTheSaveAndKeepsTheOldFile)
{
    const struct {
        const char* what;
        FileReplaceMode mode;
        bool existing;   // an old file of that name
        bool linked;     // which has a second name, so that it is written in place
    } cases[] = {
        {"replacing a file", FileReplaceMode::Replace, true, false},
        {"a new file", FileReplaceMode::Replace, false, false},
        {"replacing a file without following links", FileReplaceMode::ReplaceNoFollow, true, false},
        {"a new file that must not exist", FileReplaceMode::CreateNew, false, false},
        {"a file with another hard link", FileReplaceMode::Replace, true, true},
    };
    for (const auto& c : cases) {
        for (const int error : {ENOSPC, EIO}) {
            SCOPED_TRACE(std::string(c.what) + ", " + testkit::faultText(error));
            QTemporaryDir dir;
            ASSERT_TRUE(dir.isValid());
            const QString path = dir.filePath(QStringLiteral("data.tvq"));
            const QString other = dir.filePath(QStringLiteral("other name.tvq"));
            const QByteArray old("old bytes\r\n");
            const QByteArray fresh(70000, 'n');
            testkit::FaultPlan plan;
            plan.under = dir.path().toStdString();
            plan.calls = testkit::FaultAll | testkit::FaultClose;
            plan.error = error;
            std::optional<platform::FileWriteFailure> failed;
            QStringList before;
            const int runs = testkit::sweepFaults(
                plan,
                [&] {
                    layOut(path, other, c.existing, old, c.linked);
                    before = testkit::namesInFolder(dir.path());
                },
                [&] { failed = platform::replaceFile(path, fresh, {c.mode}); },
                [&](int n, bool fired) {
                    if (c.linked) {
                        EXPECT_EQ(statOf(other).st_ino, statOf(path).st_ino) << "run " << n;
                        EXPECT_EQ(testkit::fileBytes(other), fired ? old : fresh) << "run " << n;
                    }
                    if (!fired) {
                        EXPECT_FALSE(failed) << "run " << n << ": " << failed->description().toStdString();
                        EXPECT_EQ(testkit::fileBytes(path), fresh);
                        QStringList after = before;
                        if (!after.contains(QStringLiteral("data.tvq")))
                            after = QStringList{QStringLiteral("data.tvq")} + after;
                        EXPECT_EQ(testkit::namesInFolder(dir.path()), after);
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
            EXPECT_GE(runs, c.existing ? 6 : 5);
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
    const auto failed = saveWithFaults(path, "new", testkit::FaultSync, 1, EIO);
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

    // A read-only file is not replaced, by its owner nor by another user
    // (root may write any file: there the save is made as an ordinary user);
    // a folder is not either.
    ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    if (testkit::canActAsOtherUsers()) {
        const testkit::TestUser owner = testkit::outsider();
        openToOthers(dir.path(), 0777);
        ASSERT_EQ(::chown(QFile::encodeName(file).constData(), owner.uid, owner.gid), 0);
        EXPECT_EQ(testkit::runAsUser(owner, 022, [&] { return saveResult(file, "x"); }), 70);
        openToOthers(dir.path());
    } else {
        EXPECT_EQ(saveResult(file, "x"), 70);
    }
    EXPECT_EQ(testkit::fileBytes(file), QByteArray("through"));
    const auto folder = platform::replaceFile(dir.path(), QByteArray("x"));
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->error, EISDIR);
    EXPECT_EQ(testkit::namesInFolder(dir.path()), (QStringList{QStringLiteral("link.mrv"), QStringLiteral("real.mrv")}));
}

// The error number of each cause, as the messages show it.
TEST(FileWriteFailure, NumbersEachCauseAsTheRuntimeDoes)
{
    const struct {
        int error;
        int number;
    } cases[] = {
        {ENOSPC, 61}, {EDQUOT, 61}, {EFBIG, 61},  {EACCES, 70}, {EPERM, 70},        {EROFS, 70},
        {ENOENT, 76}, {ENOTDIR, 76}, {EEXIST, 58}, {EIO, 75},    {ENAMETOOLONG, 75}, {ELOOP, 75},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testkit::faultText(c.error));
        EXPECT_EQ(platform::errorNumberOf(c.error), c.number);
        const platform::FileWriteFailure failed{QStringLiteral("/d/a.tvq"), c.error,
                                                QString::fromStdString(testkit::faultText(c.error))};
        EXPECT_EQ(failed.toError().number(), c.number);
        EXPECT_EQ(failed.toError().description(),
                  QStringLiteral("The file /d/a.tvq could not be saved: %1.").arg(failed.cause));
    }
}

// Every name the file system takes can be saved, new, replaced, made anew
// and written in place: the save's own files have names of their own length.
TEST(FileReplace, SavesNamesUpToTheLongestTheFileSystemTakes)
{
    for (const int length : {244, 250, 255}) {
        SCOPED_TRACE(length);
        QTemporaryDir dir;
        const QString name = QString(length - 4, QLatin1Char('n')) + QStringLiteral(".tvq");
        const QString path = dir.filePath(name);
        const QString made = dir.filePath(QString(length - 4, QLatin1Char('m')) + QStringLiteral(".met"));
        const QString linked = dir.filePath(QStringLiteral("second name"));
        ASSERT_EQ(QFileInfo(path).fileName().toUtf8().size(), length);

        EXPECT_FALSE(platform::replaceFile(path, QByteArray("first")));
        EXPECT_FALSE(platform::replaceFile(path, QByteArray("second")));
        EXPECT_FALSE(platform::replaceFile(made, QByteArray("new"), {FileReplaceMode::CreateNew}));
        ASSERT_TRUE(hardLink(path, linked));
        EXPECT_FALSE(platform::replaceFile(path, QByteArray("in place")));
        EXPECT_EQ(testkit::fileBytes(path), QByteArray("in place"));
        EXPECT_EQ(testkit::fileBytes(linked), QByteArray("in place"));
        EXPECT_EQ(testkit::fileBytes(made), QByteArray("new"));
        EXPECT_EQ(testkit::namesInFolder(dir.path()).size(), 3);
    }
}

// A file with other hard links is written in place: every name shows the new
// content, and the file is still one file.
TEST(FileReplace, AFileWithOtherLinksKeepsThem)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("study.qln"));
    const QString other = dir.filePath(QStringLiteral("copy kept elsewhere.qln"));
    ASSERT_TRUE(testkit::writeFileBytes(path, QByteArray(5000, 'o')));
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    ASSERT_TRUE(hardLink(path, other));
    const ino_t inode = statOf(path).st_ino;
    for (const QByteArray& bytes : {QByteArray("shorter"), QByteArray(9000, 'l')}) {
        EXPECT_FALSE(platform::replaceFile(path, bytes));
        EXPECT_EQ(testkit::fileBytes(path), bytes);
        EXPECT_EQ(testkit::fileBytes(other), bytes);
        EXPECT_EQ(statOf(path).st_ino, inode);
        EXPECT_EQ(statOf(path).st_nlink, 2u);
        EXPECT_EQ(statOf(path).st_mode & 07777, 0640u);
        EXPECT_EQ(testkit::namesInFolder(dir.path()),
                  (QStringList{QStringLiteral("copy kept elsewhere.qln"), QStringLiteral("study.qln")}));
    }
}

// A writable file in a folder the user may not write to is saved in place;
// the save's own files go to the user's temporary folder and leave nothing.
TEST(FileReplace, AWritableFileInAFolderTheUserCannotWriteIsSaved)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("closed"));
    const QString temp = dir.filePath(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkpath(folder) && QDir().mkpath(temp));
    const QString path = folder + QStringLiteral("/Meta.txt");
    ASSERT_TRUE(testkit::writeFileBytes(path, "old"));
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0666), 0);
    openToOthers(dir.path());
    openToOthers(folder, 0555);
    openToOthers(temp, 0777);
    const auto save = [&] {
        ::unsetenv("XDG_RUNTIME_DIR");
        ::setenv("TMPDIR", QFile::encodeName(temp).constData(), 1);
        return saveResult(path, "new");
    };
    const int result = testkit::canActAsOtherUsers() ? testkit::runAsUser(testkit::outsider(), 022, save)
                                                     : testkit::runAsUser({::getuid(), ::getgid(), {}}, 022, save);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(testkit::fileBytes(path), QByteArray("new"));
    EXPECT_EQ(testkit::namesInFolder(folder), QStringList{QStringLiteral("Meta.txt")});
    for (const QString& own : testkit::namesInFolder(temp))
        EXPECT_EQ(testkit::namesInFolder(temp + QLatin1Char('/') + own), QStringList()) << own.toStdString();
    openToOthers(folder, 0755);
}

// Colleagues who share a folder and a group save one another's files: the
// file stays its owner's, in its group, and each can still save it; in a
// sticky folder too, where only a file's owner may rename it. Root's save
// keeps a user's file the user's.
TEST(FileReplace, SharedFilesKeepTheirOwnerAndGroup)
{
    if (!testkit::canActAsOtherUsers())
        GTEST_SKIP() << "needs to act as two users";
    const testkit::TestUser first = testkit::firstUser(), second = testkit::secondUser();
    const struct {
        const char* what;
        mode_t folderMode;
    } cases[] = {
        {"a shared folder of the group", 02775},
        {"a sticky folder everyone may write to", 01777},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        openToOthers(dir.path());
        const QString folder = dir.filePath(QStringLiteral("shared"));
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), 0, testkit::sharedGroup), 0);
        openToOthers(folder, c.folderMode);
        const QString path = folder + QStringLiteral("/Studies.tvq");

        ASSERT_EQ(testkit::runAsUser(first, 0, [&] { return saveResult(path, "first's"); }), 0);
        const struct stat made = statOf(path);
        EXPECT_EQ(made.st_uid, first.uid);
        const auto kept = [&](const char* bytes) {
            const struct stat now = statOf(path);
            EXPECT_EQ(now.st_uid, made.st_uid);
            EXPECT_EQ(now.st_gid, made.st_gid);
            EXPECT_EQ(now.st_mode, made.st_mode);
            EXPECT_EQ(testkit::fileBytes(path), QByteArray(bytes));
            EXPECT_EQ(testkit::namesInFolder(folder), QStringList{QStringLiteral("Studies.tvq")});
        };
        EXPECT_EQ(testkit::runAsUser(second, 0, [&] { return saveResult(path, "second's"); }), 0);
        kept("second's");
        EXPECT_EQ(testkit::runAsUser(first, 0, [&] { return saveResult(path, "first's again"); }), 0);
        kept("first's again");
        EXPECT_EQ(saveResult(path, "root's"), 0);
        kept("root's");
        EXPECT_EQ(testkit::runAsUser(second, 0, [&] { return saveResult(path, "second's again"); }), 0);
        kept("second's again");
    }
}

// A folder whose sync fails after the rename: with the old file's second
// name the old file is given back and the save fails; on a file system
// without hard links the new file, synced whole, is in place and the save
// is done.
TEST(FileReplace, AFailedFolderSyncFailsOnlyASaveItCanTakeBack)
{
    const struct {
        const char* what;
        unsigned calls;
        int error;
        bool sticky;
        bool saved;
    } cases[] = {
        // Counted: the new file's sync (1), the folder's sync (2).
        {"with hard links", testkit::FaultSync, EIO, false, false},
        // Counted: the new file's sync (1), the second name (2), the folder's sync (3).
        {"without hard links", testkit::FaultSync | testkit::FaultLink, EPERM, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("data.mrv"));
        ASSERT_TRUE(testkit::writeFileBytes(path, "old"));
        const auto failed = saveWithFaults(path, "new", c.calls, 2, c.error, c.sticky);
        EXPECT_EQ(!failed, c.saved) << (failed ? failed->description().toStdString() : "");
        EXPECT_EQ(testkit::fileBytes(path), QByteArray(c.saved ? "new" : "old"));
        EXPECT_EQ(testkit::namesInFolder(dir.path()), QStringList{QStringLiteral("data.mrv")});
    }
}

// A save whose own files cannot be removed after it failed says so, naming
// them; the next save removes them.
TEST(FileReplace, ACleanUpThatFailsIsSaidAndTheNextSaveDoesIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("data.tvq"));
    ASSERT_TRUE(testkit::writeFileBytes(path, "old"));
    const auto failed = saveWithFaults(path, "new", testkit::FaultRename | testkit::FaultUnlink, 1, EIO, true);
    ASSERT_TRUE(failed);
    EXPECT_EQ(testkit::fileBytes(path), QByteArray("old"));
    const QStringList left = testkit::namesInFolder(dir.path());
    ASSERT_GT(left.size(), 1);
    for (const QString& name : left) {
        if (name != QStringLiteral("data.tvq")) {
            EXPECT_TRUE(failed->cause.contains(dir.filePath(name) + QStringLiteral(", which the save made, could not "
                                                                                  "be removed: Input/output error")))
                << failed->cause.toStdString();
        }
    }
    EXPECT_FALSE(platform::replaceFile(path, QByteArray("newer")));
    EXPECT_EQ(testkit::fileBytes(path), QByteArray("newer"));
    EXPECT_EQ(testkit::namesInFolder(dir.path()), QStringList{QStringLiteral("data.tvq")});
}

namespace {

// The tag a save gives its own files: from the file's name beside it, from
// its whole path where it is written in place.
QString tagOf(const QString& key)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(QFile::encodeName(key), QCryptographicHash::Sha1).toHex().left(12));
}

QStringList namesEndingWith(const QString& folder, const QString& end)
{
    QStringList found;
    for (const QString& name : testkit::namesInFolder(folder))
        if (name.endsWith(end))
            found << name;
    return found;
}

// A child process that holds `path` open, and with `lock` its lock too, until
// it is ended; it writes a line to `path` first when asked.
struct Holder {
    pid_t pid = -1;
    Holder(const QString& path, bool lock, bool write)
    {
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        std::fflush(nullptr);
        pid = ::fork();
        if (pid == 0) {
            const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT, 0600);
            if (fd < 0 || (lock && ::flock(fd, LOCK_EX) != 0) || (write && ::write(fd, "part of it\n", 11) != 11))
                ::_exit(1);
            ::close(ready[0]);
            (void)::write(ready[1], "r", 1);
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        char c = 0;
        (void)::read(ready[0], &c, 1);
        ::close(ready[0]);
    }
    ~Holder()
    {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
};

// The messages the programs showed while `step` ran and the events that
// followed it (a message is shown once the event that found its cause is
// over).
QStringList messagesOf(const std::function<void()>& step)
{
    QStringList shown;
    platform::setMsgHandler([&shown](const platform::MsgRequest& request) {
        shown << request.text;
        return platform::MsgResult::OK;
    });
    step();
    QCoreApplication::processEvents();
    platform::setMsgHandler({});
    return shown;
}

} // namespace

// A save removes what stopped saves of the same file left, and only that:
// files of the names its own saves give (a tag of the file's name, six
// random letters or digits, and ".new" or ".old", or an engine's journal of
// such a file), of this user, that no running save holds. The user's own
// files and other programs' files of any other form stay, whatever they
// look like, and so do a running save's, another user's and an undo copy.
TEST(FileReplace, ASaveRemovesOnlyWhatStoppedSavesOfItLeft)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("data.tvq"));
    ASSERT_TRUE(testkit::writeFileBytes(path, "old"));
    const QString tag = QLatin1Char('.') + tagOf(QStringLiteral("data.tvq"));
    const QStringList left{tag + QStringLiteral(".Ab12Cd.new"), tag + QStringLiteral(".Xy34Zw.old"),
                           tag + QStringLiteral(".Qq11Rr.new-journal"), tag + QStringLiteral(".Pp22Ss.new"),
                           tag + QStringLiteral(".Pp22Ss.new-journal")};
    QStringList kept{
        // The user's own and other programs' names.
        QStringLiteral(".data.tvq.backup"), QStringLiteral(".data.tvq.backup.old"), QStringLiteral(".data.tvq.2024v1"),
        QStringLiteral(".data.tvq.backup-journal"), QStringLiteral(".data.tvq.Ab12Cd"),
        QStringLiteral(".data.tvq.Xy34Zw.old"), QStringLiteral("data.tvq.Ab12Cd"),
        // Names near the save's own that are not.
        tag + QStringLiteral(".ab-12c.new"), tag + QStringLiteral(".Ab12C.new"), tag + QStringLiteral(".Ab12Cd.bak"),
        tag + QStringLiteral(".Ab12Cd"), QLatin1Char('.') + tagOf(QStringLiteral("other.tvq")) + QStringLiteral(".Ab12Cd.new"),
        // An undo copy is written back, never just removed.
        tag + QStringLiteral(".Un0do1.undo"),
        // A running save's, and another program's file open and being written.
        tag + QStringLiteral(".Held01.new"), QStringLiteral(".data.tvq.Qx7Rb2")};
    if (testkit::canActAsOtherUsers())
        kept << tag + QStringLiteral(".Other1.new");
    for (const QString& name : left + kept) {
        if (name != tag + QStringLiteral(".Xy34Zw.old")) {
            ASSERT_TRUE(testkit::writeFileBytes(dir.filePath(name), "left"));
        }
    }
    // A stopped save's second name of the file is not counted as one of the
    // file's links: the save that removes it replaces the file by a rename.
    ASSERT_TRUE(hardLink(path, dir.filePath(tag + QStringLiteral(".Xy34Zw.old"))));
    const ino_t before = statOf(path).st_ino;
    if (testkit::canActAsOtherUsers()) {
        ASSERT_EQ(::chown(QFile::encodeName(dir.filePath(tag + QStringLiteral(".Other1.new"))).constData(),
                          testkit::outsider().uid, testkit::outsider().gid),
                  0);
    }
    const Holder running(dir.filePath(tag + QStringLiteral(".Held01.new")), true, false);
    const Holder other(dir.filePath(QStringLiteral(".data.tvq.Qx7Rb2")), false, true);

    for (const FileReplaceMode mode : {FileReplaceMode::Replace, FileReplaceMode::ReplaceNoFollow}) {
        EXPECT_FALSE(platform::replaceFile(path, QByteArray("new"), {mode}));
        QStringList expected = kept;
        expected << QStringLiteral("data.tvq");
        expected.sort();
        EXPECT_EQ(testkit::namesInFolder(dir.path()), expected);
        if (mode == FileReplaceMode::Replace) {
            EXPECT_NE(statOf(path).st_ino, before);
        }
    }
    EXPECT_EQ(testkit::fileBytes(dir.filePath(QStringLiteral(".data.tvq.Qx7Rb2"))), QByteArray("part of it\n"));
}

// Two programs saving one file at the same moment, again and again: every
// save succeeds, the file is always one save's content whole, and nothing
// is left behind; for a file saved by a rename and for one written in place.
TEST(FileReplace, TwoProcessesSavingOneFileAtOnceBothSucceed)
{
    const struct {
        const char* what;
        bool linked;
        int saves;
    } cases[] = {
        {"saved by a rename", false, 400},
        {"written in place", true, 150},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Shared.mrv"));
        const QString other = dir.filePath(QStringLiteral("linked.mrv"));
        ASSERT_NO_FATAL_FAILURE(layOut(path, other, true, "first", c.linked));
        const QByteArray contents[] = {QByteArray(20000, 'a'), QByteArray(30000, 'b')};
        pid_t children[2];
        for (int i = 0; i < 2; ++i) {
            std::fflush(nullptr);
            children[i] = ::fork();
            ASSERT_GE(children[i], 0);
            if (children[i] == 0) {
                int failures = 0;
                for (int n = 0; n < c.saves; ++n) {
                    if (const auto failed = platform::replaceFile(path, contents[i])) {
                        if (++failures == 1)
                            std::fprintf(stderr, "%s\n", qPrintable(failed->description()));
                    }
                    // Read as the programs read a file they are to write
                    // back, which waits for a save writing into it.
                    QByteArray now;
                    if (platform::readWhole(path, now) != platform::WholeRead::Whole
                        || (now != contents[0] && now != contents[1]))
                        failures += 1000;
                }
                ::_exit(std::min(failures, 250));
            }
        }
        for (const pid_t child : children) {
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 0) << "saves failed, or the file was read torn";
        }
        const QByteArray last = testkit::fileBytes(path);
        EXPECT_TRUE(last == contents[0] || last == contents[1]);
        QStringList expected{QStringLiteral("Shared.mrv")};
        if (c.linked) {
            EXPECT_EQ(testkit::fileBytes(other), last);
            expected << QStringLiteral("linked.mrv");
        }
        EXPECT_EQ(testkit::namesInFolder(dir.path()), expected);
    }
}

// A save killed at any of its calls leaves the old file or the new one once
// the file is opened again (an in-place save's undo copy is written back
// then, and is there for as long as the file may be torn); the next save of
// the file leaves the newest and nothing else.
TEST(FileReplace, ASaveKilledAtAnyCallLeavesTheOldOrTheNewFileOnceOpened)
{
    const struct {
        const char* what;
        bool existing;
        bool linked;
    } cases[] = {
        {"replacing a file", true, false},
        {"a new file", false, false},
        {"a file written in place", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Study.tvq"));
        const QString other = dir.filePath(QStringLiteral("linked.tvq"));
        const QByteArray old(3000, 'o'), fresh(150000, 'f'), newest("newest");
        int killed = 0, torn = 0;
        for (int n = 1; n < 200; ++n) {
            ASSERT_NO_FATAL_FAILURE(layOut(path, other, c.existing, old, c.linked));
            testkit::FaultPlan plan;
            plan.under = dir.path().toStdString();
            plan.calls = testkit::FaultAll | testkit::FaultClose | testkit::FaultUnlink;
            const int result = testkit::runKilledAt(plan, n, [&] { return platform::replaceFile(path, fresh) ? 1 : 0; });
            if (result >= 0) {
                EXPECT_EQ(result, 0);
                break;
            }
            ASSERT_EQ(result, -1);
            ++killed;
            const QByteArray atKill = testkit::fileBytes(path);
            const QStringList undo = namesEndingWith(dir.path(), QStringLiteral(".undo"));
            if (atKill != old && atKill != fresh && c.existing) {
                ++torn;
                EXPECT_EQ(undo.size(), 1) << "kill " << n << ": the file is torn and nothing can undo it";
            }
            // Opening the file: an undo copy is written back, and said.
            const QStringList shown = messagesOf([&] { EXPECT_FALSE(platform::restoreInterruptedSave(path)); });
            const QByteArray opened = testkit::fileBytes(path);
            EXPECT_TRUE(opened == fresh || opened == (c.existing ? old : QByteArray("<unreadable>"))) << "kill " << n;
            if (c.linked) {
                EXPECT_EQ(testkit::fileBytes(other), opened) << "kill " << n;
            }
            EXPECT_EQ(namesEndingWith(dir.path(), QStringLiteral(".undo")), QStringList()) << "kill " << n;
            // Said when something was written back: always for a torn file,
            // never without an undo copy.
            EXPECT_LE(shown.size(), undo.isEmpty() ? 0 : 1) << "kill " << n;
            EXPECT_GE(shown.size(), atKill != old && atKill != fresh && c.existing ? 1 : 0) << "kill " << n;
            if (!shown.isEmpty()) {
                EXPECT_TRUE(shown.first().contains(QDir::toNativeSeparators(path))) << shown.first().toStdString();
            }

            EXPECT_FALSE(platform::replaceFile(path, newest)) << "kill " << n;
            EXPECT_EQ(testkit::fileBytes(path), newest) << "kill " << n;
            QStringList expected{QStringLiteral("Study.tvq")};
            if (c.linked) {
                EXPECT_EQ(testkit::fileBytes(other), newest) << "kill " << n;
                expected.append(QStringLiteral("linked.tvq"));
            }
            EXPECT_EQ(testkit::namesInFolder(dir.path()), expected) << "kill " << n << ": something was left behind";
        }
        EXPECT_GE(killed, 5);
        if (c.linked) {
            EXPECT_GE(torn, 2) << "no kill fell between the file's first and last write";
        }
    }
}

// An in-place save keeps the write-ahead rule: its undo copy, readable by
// the user alone, and the folder's record of it are on the disk before the
// file is first written, and the copy is removed only after the file has
// been synced whole.
TEST(FileReplace, AnInPlaceSaveSyncsItsUndoCopyBeforeItTouchesTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Report.qln"));
    const QString other = dir.filePath(QStringLiteral("second name.qln"));
    ASSERT_NO_FATAL_FAILURE(layOut(path, other, true, QByteArray(5000, 'o'), true));
    std::vector<std::string> calls;
    {
        testkit::FaultPlan plan;
        plan.under = dir.path().toStdString();
        plan.calls = testkit::FaultAll | testkit::FaultUnlink;
        plan.log = true;
        testkit::FaultInjection faults(plan);
        ASSERT_FALSE(platform::replaceFile(path, QByteArray(9000, 'n')));
        calls = faults.calls();
    }
    const std::string file = QFile::encodeName(path).toStdString();
    const std::string folder = QFile::encodeName(dir.path()).toStdString();
    const auto at = [&](const std::string& call, size_t from = 0) {
        for (size_t i = from; i < calls.size(); ++i)
            if (calls[i] == call || (call.back() == '*' && calls[i].rfind(call.substr(0, call.size() - 1), 0) == 0))
                return i;
        return calls.size();
    };
    std::string undo;
    for (const std::string& call : calls)
        if (call.size() > 5 && call.compare(call.size() - 5, 5, ".undo") == 0 && call.rfind("open", 0) == 0)
            undo = call.substr(call.find(' ') + 1);
    ASSERT_FALSE(undo.empty()) << ::testing::PrintToString(calls);
    const size_t firstWrite = at("write " + file);
    const size_t undoSync = at("fsync " + undo);
    const size_t folderSync = at("fsync " + folder, undoSync);
    const size_t fileSync = at("fsync " + file);
    const size_t undoGone = at("unlink " + undo);
    EXPECT_LT(undoSync, firstWrite) << ::testing::PrintToString(calls);
    EXPECT_LT(folderSync, firstWrite) << ::testing::PrintToString(calls);
    EXPECT_LT(fileSync, undoGone) << ::testing::PrintToString(calls);
    EXPECT_LT(undoGone, calls.size()) << ::testing::PrintToString(calls);
    EXPECT_LT(at("fsync " + folder, undoGone), calls.size()) << "the removal of the undo copy is not synced";

    // The copy as it is while the file is written (the save killed at the
    // file's first write): readable by the user alone, and written back on
    // opening.
    ASSERT_NO_FATAL_FAILURE(layOut(path, other, true, QByteArray(5000, 'o'), true));
    testkit::FaultPlan plan;
    plan.under = dir.path().toStdString();
    plan.calls = testkit::FaultAll | testkit::FaultUnlink;
    ASSERT_EQ(testkit::runKilledAt(plan, static_cast<int>(firstWrite) + 1,
                                   [&] { return platform::replaceFile(path, QByteArray(9000, 'n')) ? 1 : 0; }),
              -1);
    const QStringList copies = namesEndingWith(dir.path(), QStringLiteral(".undo"));
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(statOf(dir.filePath(copies.first())).st_mode & 07777, 0600u);
    messagesOf([&] { EXPECT_FALSE(platform::restoreInterruptedSave(other)); });
    EXPECT_EQ(testkit::fileBytes(path), QByteArray(5000, 'o'));
}

// Files of one name in two folders that take no new names keep their undo
// copies in the user's temporary folder, each named by its file's whole
// path: a save of the one never takes the copy of the other, and the copy
// of a save cut off in the middle of the file is written back when that file
// is opened.
TEST(FileReplace, UndoCopiesOfFilesOfOneNameInTwoClosedFoldersAreKeptApart)
{
    QTemporaryDir dir;
    const QString temp = dir.filePath(QStringLiteral("tmp"));
    const QString first = dir.filePath(QStringLiteral("a")), second = dir.filePath(QStringLiteral("b"));
    const QString cutOff = first + QStringLiteral("/report.tvq"), saved = second + QStringLiteral("/report.tvq");
    const QByteArray old(3000, 'o'), fresh(200000, 'f');
    for (const QString& folder : {first, second, temp})
        ASSERT_TRUE(QDir().mkpath(folder));
    for (const QString& file : {cutOff, saved}) {
        ASSERT_TRUE(testkit::writeFileBytes(file, old));
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0666), 0);
    }
    openToOthers(dir.path());
    openToOthers(first, 0555);
    openToOthers(second, 0555);
    openToOthers(temp, 0777);
    // Each step runs as a user who may write the files but give no names in
    // their folders (root may give names anywhere).
    const auto asUser = [&](const std::function<int()>& step) {
        const auto inTemp = [&] {
            ::unsetenv("XDG_RUNTIME_DIR");
            ::setenv("TMPDIR", QFile::encodeName(temp).constData(), 1);
            return step();
        };
        return testkit::canActAsOtherUsers() ? testkit::runAsUser(testkit::outsider(), 022, inTemp)
                                             : testkit::runAsUser({::getuid(), ::getgid(), {}}, 022, inTemp);
    };
    // The save of a/report.tvq killed at its second write of the file
    // itself, which then holds part of the new content.
    const int killed = asUser([&] {
        testkit::FaultPlan plan;
        plan.under = first.toStdString();
        plan.calls = testkit::FaultWrite;
        return testkit::runKilledAt(plan, 2, [&] { return platform::replaceFile(cutOff, fresh) ? 1 : 0; }) == -1 ? 0 : 1;
    });
    EXPECT_EQ(killed, 0) << "the save was not killed";
    const QByteArray torn = testkit::fileBytes(cutOff);
    ASSERT_NE(torn, old);
    ASSERT_NE(torn, fresh);

    EXPECT_EQ(asUser([&] { return saveResult(saved, "the other file"); }), 0);
    EXPECT_EQ(testkit::fileBytes(saved), QByteArray("the other file"));
    EXPECT_EQ(testkit::fileBytes(cutOff), torn);
    EXPECT_EQ(asUser([&] { return platform::restoreInterruptedSave(cutOff) ? 1 : 0; }), 0);
    EXPECT_EQ(testkit::fileBytes(cutOff), old);
    EXPECT_EQ(testkit::namesInFolder(first), QStringList{QStringLiteral("report.tvq")});
    for (const QString& own : testkit::namesInFolder(temp))
        EXPECT_EQ(namesEndingWith(temp + QLatin1Char('/') + own, QStringLiteral(".undo")), QStringList()) << own.toStdString();
    openToOthers(first, 0755);
    openToOthers(second, 0755);
}
