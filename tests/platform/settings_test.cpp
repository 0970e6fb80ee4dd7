// The settings store's file: written through the one way a file is saved,
// keeping the keys a change leaves alone byte for byte, never written back
// from less than all of it, in the form QSettings reads, and changed by one
// program at a time.
#include "platform/AppInfo.h"
#include "platform/Settings.h"
#include "platform/TestAccess.h"
#include "testkit/FaultInjection.h"
#include "testkit/QtTestKit.h"
#include "testkit/UnreadableFile.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A program title of the test's own, whose settings store is removed before
// and after the test.
class OwnStore {
public:
    OwnStore()
        : saved_(platform::appInfo())
    {
        platform::AppInfo info = saved_;
        info.title = QStringLiteral("SettingsTest");
        platform::setAppInfo(info);
        path_ = QSettings(info.title, info.title).fileName();
        remove();
        EXPECT_TRUE(QDir().mkpath(folder()));
    }
    ~OwnStore()
    {
        remove();
        platform::setAppInfo(saved_);
    }
    OwnStore(const OwnStore&) = delete;
    OwnStore& operator=(const OwnStore&) = delete;

    const QString& path() const { return path_; }
    QString folder() const { return QFileInfo(path_).absolutePath(); }
    QString lockPath() const { return path_ + QStringLiteral(".lock"); }

private:
    void remove() const { QDir(folder()).removeRecursively(); }

    platform::AppInfo saved_;
    QString path_;
};

testkit::FaultPlan countingPlan(const QString& folder, unsigned calls)
{
    testkit::FaultPlan plan;
    plan.under = folder.toStdString();
    plan.calls = calls;
    return plan;
}

} // namespace

TEST(Settings, AFileThatCannotBeReadWholeIsLeftAsItWas)
{
    const platform::AppInfo saved = platform::appInfo();
    platform::AppInfo info = saved;
    info.title = QStringLiteral("SettingsTest");
    platform::setAppInfo(info);
    const QString path = QSettings(info.title, info.title).fileName();
    QFile::remove(path);
    platform::saveSetting(QStringLiteral("Kept"), QStringLiteral("Key"), QStringLiteral("the user's"));
    platform::saveSetting(QStringLiteral("Kept"), QStringLiteral("Other"), QStringLiteral("also"));
    const QByteArray before = testkit::fileBytes(path);
    ASSERT_TRUE(before.contains("the user's")) << before.toStdString();

    for (const auto how : {testkit::Unreadable::ReadFails, testkit::Unreadable::WriteOnly}) {
        SCOPED_TRACE(testkit::unreadableText(how));
        testkit::whileUnreadable(path, how, [] {
            platform::saveSetting(QStringLiteral("Window"), QStringLiteral("Top"), QStringLiteral("1000"));
            platform::deleteSetting(QStringLiteral("Kept"), QStringLiteral("Other"));
        });
        EXPECT_EQ(testkit::fileBytes(path), before);
        EXPECT_EQ(testkit::namesInFolder(QFileInfo(path).absolutePath()), QStringList{QFileInfo(path).fileName()});
    }

    // Read whole, the file takes the change and keeps the rest.
    platform::saveSetting(QStringLiteral("Window"), QStringLiteral("Top"), QStringLiteral("1000"));
    platform::deleteSetting(QStringLiteral("Kept"), QStringLiteral("Other"));
    EXPECT_EQ(platform::getSetting(QStringLiteral("Window"), QStringLiteral("Top")), QStringLiteral("1000"));
    EXPECT_EQ(platform::getSetting(QStringLiteral("Kept"), QStringLiteral("Key")), QStringLiteral("the user's"));
    EXPECT_EQ(platform::getSetting(QStringLiteral("Kept"), QStringLiteral("Other"), QStringLiteral("gone")),
              QStringLiteral("gone"));
    // Each save is read back at once, also one of the same length made in
    // the same moment as the one before.
    for (int i = 0; i < 10; ++i) {
        platform::saveSetting(QStringLiteral("Window"), QStringLiteral("Top"), QString::number(i));
        EXPECT_EQ(platform::getSetting(QStringLiteral("Window"), QStringLiteral("Top")), QString::number(i));
    }
    QFile::remove(path);
    platform::setAppInfo(saved);
}

TEST(Settings, AReadThatFailsPartWayLeavesTheStoreAsItWas)
{
    OwnStore store;
    // QSettings reads the file when it names it: a first change has named it
    // already, so that the reads counted below are the change's own.
    platform::saveSetting(QStringLiteral("Window"), QStringLiteral("Top"), QStringLiteral("1"));
    QByteArray big("[Keys]\n");
    for (int i = 0; i < 3000; ++i)
        big += "Key" + QByteArray::number(i) + "=the value of key number " + QByteArray::number(i) + "\n";
    ASSERT_TRUE(testkit::writeFileBytes(store.path(), big));

    // The second read fails, after the first has given part of the file.
    testkit::FaultPlan plan = countingPlan(store.folder(), testkit::FaultRead);
    plan.failAt = 2;
    plan.error = EIO;
    {
        testkit::FaultInjection faults(plan);
        platform::saveSetting(QStringLiteral("Window"), QStringLiteral("Top"), QStringLiteral("1000"));
        EXPECT_TRUE(faults.fired());
    }
    EXPECT_EQ(testkit::fileBytes(store.path()), big);
    EXPECT_EQ(testkit::namesInFolder(store.folder()), QStringList{QFileInfo(store.path()).fileName()});
}

TEST(Settings, AStoreThatIsALinkToNothingIsLeftAsItIs)
{
    OwnStore store;
    const QString target = store.folder() + QStringLiteral("/elsewhere.conf");
    ASSERT_TRUE(QFile::link(target, store.path()));
    platform::saveSetting(QStringLiteral("Window"), QStringLiteral("Top"), QStringLiteral("1000"));
    EXPECT_EQ(QFileInfo(store.path()).symLinkTarget(), target);
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_EQ(testkit::namesInFolder(store.folder()), QStringList{QFileInfo(store.path()).fileName()});
}

TEST(Settings, LinesAChangeDoesNotSetAreKeptByteForByte)
{
    OwnStore store;
    // Values of other programs' versions in Latin-1, CR LF line ends, a
    // comment, blank lines and a last line without a line end.
    ASSERT_TRUE(testkit::writeFileBytes(store.path(), "[General]\r\n"
                "name=Ren\xe9" "e M\xfcller\r\n"
                "\r\n"
                "; kept\n"
                "[Recent]\n"
                "File1=/home/u/caf\xe9.tvq\n"
                "File2=\xff\n"
                "\n"
                "[Window]\n"
                "Top=10\n"
                "Left=20"));
    platform::saveSetting(QStringLiteral("Window"), QStringLiteral("Top"), QStringLiteral("11"));
    platform::saveSetting(QStringLiteral("Recent"), QStringLiteral("File3"), QStringLiteral("/home/u/Tabelle \u00e4.tvq"));
    platform::saveSetting(QStringLiteral("Window"), QStringLiteral("Height"), QStringLiteral("300"));
    EXPECT_EQ(testkit::fileBytes(store.path()), QByteArray("[General]\r\n"
                                                "name=Ren\xe9" "e M\xfcller\r\n"
                                                "\r\n"
                                                "; kept\n"
                                                "[Recent]\n"
                                                "File1=/home/u/caf\xe9.tvq\n"
                                                "File2=\xff\n"
                                                "File3=/home/u/Tabelle \xc3\xa4.tvq\n"
                                                "\n"
                                                "[Window]\n"
                                                "Top=11\n"
                                                "Left=20\n"
                                                "Height=300\n"));
    EXPECT_EQ(platform::getSetting(QStringLiteral("Window"), QStringLiteral("Left")), QStringLiteral("20"));
    EXPECT_EQ(platform::getSetting(QStringLiteral("Window"), QStringLiteral("Top")), QStringLiteral("11"));

    platform::deleteSetting(QStringLiteral("Recent"));
    EXPECT_EQ(testkit::fileBytes(store.path()), QByteArray("[General]\r\n"
                                                "name=Ren\xe9" "e M\xfcller\r\n"
                                                "\r\n"
                                                "; kept\n"
                                                "[Window]\n"
                                                "Top=11\n"
                                                "Left=20\n"
                                                "Height=300\n"));
}

TEST(Settings, EachOfManyQuickSavesIsReadBackAtOnce)
{
    OwnStore store;
    // Values of one length, so that only the file's time tells QSettings
    // that the file changed, saved faster than its clock moves.
    for (int i = 0; i < 300; ++i) {
        const QString value = QString::number(i % 10);
        platform::saveSetting(QStringLiteral("Window"), QStringLiteral("Top"), value);
        ASSERT_EQ(platform::getSetting(QStringLiteral("Window"), QStringLiteral("Top")), value) << "save " << i;
    }
    // What makes it so whatever the clocks: the file's time moves on at each
    // change, also from a time the clock has not reached (a save made within
    // the same millisecond has the time of the one before).
    const QDateTime ahead = QDateTime::currentDateTimeUtc().addSecs(2);
    {
        QFile file(store.path());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(ahead, QFileDevice::FileModificationTime));
    }
    ASSERT_EQ(platform::getSetting(QStringLiteral("Window"), QStringLiteral("Top")), QStringLiteral("9"));
    platform::saveSetting(QStringLiteral("Window"), QStringLiteral("Top"), QStringLiteral("8"));
    EXPECT_GT(QFileInfo(store.path()).lastModified(), ahead);
    EXPECT_EQ(platform::getSetting(QStringLiteral("Window"), QStringLiteral("Top")), QStringLiteral("8"));
}

TEST(Settings, QSettingsReadsBackWhatWasSavedAndItsKeysAreFound)
{
    OwnStore store;
    const QString tricky[] = {
        QStringLiteral("plain"),
        QString(QLatin1String("")),
        QStringLiteral("say \"yes\""),
        QStringLiteral("\"quoted\""),
        QStringLiteral("semi;colon"),
        QStringLiteral("comma, as in a list"),
        QStringLiteral("a=b"),
        QStringLiteral(" leading blank"),
        QStringLiteral("trailing blank "),
        QStringLiteral("  "),
        QStringLiteral("@at the start"),
        QStringLiteral("@@two"),
        QStringLiteral("@Variant(x)"),
        QStringLiteral("@ByteArray(x)"),
        QStringLiteral("@Invalid()"),
        QStringLiteral("back\\slash\\"),
        QStringLiteral("\\x41 and \\n as text"),
        QStringLiteral("two\nlines\r\nand more"),
        QStringLiteral("\ttab first, and\tinside"),
        QStringLiteral("bell\a\x01" "1F after a code"),
        QStringLiteral("# no comment"),
        QStringLiteral("; no comment"),
        QStringLiteral("[no group]"),
        QStringLiteral("%41 %U0041"),
        QStringLiteral("Ren\u00e9e M\u00fcller"),
        QStringLiteral("\u65e5\u672c\u8a9e"),
        QStringLiteral("\U0001F600 emoji"),
        QStringLiteral("\u00a0no-break blanks\u00a0"),
        QString(QStringLiteral("nul") + QChar(u'\0') + QStringLiteral("1 inside")),
    };
    // Keys as QSettings escapes them: blanks, "/", "%", non-ASCII; the
    // group of top-level keys and a section of that name.
    const struct {
        const char* section;
        const char* key;
    } places[] = {
        {"Window", "Top"}, {"With blank", "key with blank"}, {"Recent", "sub/key"}, {"Odd", "%41;=#[x]"},
        {"Gr\u00fcn", "Schl\u00fcssel \u65e5"}, {"", "TopLevel"}, {"General", "InAGroupOfThatName"},
        {"dotted.name_x-y", "k.e_y-1"},
    };
    // Each value under a key of its own, and a value that needs quotes
    // under each of the keys.
    struct Saved {
        QString section, key, value;
    };
    QList<Saved> saves;
    for (const QString& value : tricky)
        saves.append({QStringLiteral("Values"), QStringLiteral("Value%1").arg(saves.size()), value});
    for (const auto& p : places)
        saves.append({QString::fromUtf8(p.section), QString::fromUtf8(p.key), QStringLiteral(" a, b; c ")});
    for (const Saved& s : saves) {
        const QString full = s.section.isEmpty() ? s.key : s.section + QLatin1Char('/') + s.key;
        {
            // Written first by QSettings, as another version may have.
            QSettings qt(store.path(), QSettings::IniFormat);
            qt.setValue(full, QStringLiteral("old"));
        }
        const int lines = testkit::fileBytes(store.path()).count('\n');
        platform::saveSetting(s.section, s.key, s.value);
        SCOPED_TRACE(testing::Message() << full.toStdString() << " = " << s.value.toStdString() << "\n"
                                        << testkit::fileBytes(store.path()).toStdString());
        // The key's own line took the value: no second line for it.
        EXPECT_EQ(testkit::fileBytes(store.path()).count('\n'), lines);
        const QVariant read = QSettings(store.path(), QSettings::IniFormat).value(full);
        EXPECT_EQ(read.typeId(), QMetaType::QString);
        EXPECT_EQ(read.toString(), s.value);
        EXPECT_EQ(platform::getSetting(s.section, s.key, QStringLiteral("absent")), s.value);
    }
    // All of them together, read back by a reader that did not see them come.
    QSettings qt(store.path(), QSettings::IniFormat);
    EXPECT_EQ(qt.allKeys().size(), saves.size());
    for (const Saved& s : saves)
        EXPECT_EQ(qt.value(s.section.isEmpty() ? s.key : s.section + QLatin1Char('/') + s.key).toString(), s.value);
}

TEST(Settings, TwoProgramsSavingAtOnceKeepEachOthersKeys)
{
    OwnStore store;
    platform::saveSetting(QStringLiteral("Other"), QStringLiteral("Kept"), QStringLiteral("yes"));
    // Both start together, when the pipe closes.
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    std::fflush(nullptr);
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = ::fork();
        ASSERT_GE(children[c], 0);
        if (children[c] == 0) {
            ::close(start[1]);
            char byte;
            (void)::read(start[0], &byte, 1);
            for (int i = 1; i <= 40; ++i)
                platform::saveSetting(QStringLiteral("Count"), c == 0 ? QStringLiteral("First") : QStringLiteral("Second"),
                                      QString::number(i));
            ::_exit(0);
        }
    }
    ::close(start[0]);
    ::close(start[1]);
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(platform::getSetting(QStringLiteral("Count"), QStringLiteral("First")) + QLatin1Char(' ')
                  + platform::getSetting(QStringLiteral("Count"), QStringLiteral("Second")),
              QStringLiteral("40 40"));
    EXPECT_EQ(platform::getSetting(QStringLiteral("Other"), QStringLiteral("Kept")), QStringLiteral("yes"));
    EXPECT_EQ(testkit::namesInFolder(store.folder()), QStringList{QFileInfo(store.path()).fileName()});
}

TEST(Settings, AHeldLockIsWaitedForSecondsAndALeftOneTakenOver)
{
    OwnStore store;
    platform::saveSetting(QStringLiteral("Window"), QStringLiteral("Top"), QStringLiteral("1"));
    const QByteArray before = testkit::fileBytes(store.path());
    {
        // Another writer holds the lock throughout: nothing is written, and
        // the wait ends.
        QLockFile held(store.lockPath());
        ASSERT_TRUE(held.tryLock(0));
        QElapsedTimer waited;
        waited.start();
        platform::saveSetting(QStringLiteral("Window"), QStringLiteral("Top"), QStringLiteral("2"));
        EXPECT_LT(waited.elapsed(), 15000);
        EXPECT_EQ(testkit::fileBytes(store.path()), before);
    }

    // A program that ended while holding it left the lock file behind.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        QLockFile left(store.lockPath());
        ::_exit(left.tryLock(0) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(QFileInfo::exists(store.lockPath()));
    platform::saveSetting(QStringLiteral("Window"), QStringLiteral("Top"), QStringLiteral("3"));
    EXPECT_EQ(platform::getSetting(QStringLiteral("Window"), QStringLiteral("Top")), QStringLiteral("3"));
    EXPECT_EQ(testkit::namesInFolder(store.folder()), QStringList{QFileInfo(store.path()).fileName()});
}

TEST(Settings, AChangeIsOneSaveAndMakesNoFolder)
{
    OwnStore store;
    platform::saveSetting(QStringLiteral("Recent"), QStringLiteral("File0"), QStringLiteral("first"));
    // What taking the lock costs by itself: QLockFile makes its file and
    // syncs it.
    const auto callsOf = [&](unsigned calls, const std::function<void()>& step) {
        testkit::FaultInjection counting(countingPlan(store.folder(), calls));
        step();
        return counting.counted();
    };
    const auto lock = [&] {
        QLockFile held(store.lockPath());
        EXPECT_TRUE(held.tryLock(0));
    };
    const int lockSyncs = callsOf(testkit::FaultSync, lock);
    const int lockCreates = callsOf(testkit::FaultCreate, lock);
    // A recent-file list of nine saved a key at a time: beyond the lock,
    // each change syncs the new file, and makes the new file only; no more
    // syncs than the store's own writer makes for the same changes.
    const int files = 9;
    const auto saveList = [&] {
        for (int i = 1; i <= files; ++i)
            platform::saveSetting(QStringLiteral("Recent"), QStringLiteral("File%1").arg(i), QStringLiteral("x"));
    };
    const auto saveListAsTheStoreDoes = [&] {
        for (int i = 1; i <= files; ++i) {
            QSettings own(platform::appInfo().title, platform::appInfo().title);
            own.setValue(QStringLiteral("Recent/File%1").arg(i), QStringLiteral("z"));
            own.sync();
        }
    };
    const int storeSyncs = callsOf(testkit::FaultSync, saveListAsTheStoreDoes);
    EXPECT_LE(callsOf(testkit::FaultSync, saveList), files * (lockSyncs + 1));
    EXPECT_LE(callsOf(testkit::FaultSync, saveList), storeSyncs);
    EXPECT_LE(callsOf(testkit::FaultCreate, saveList), files * (lockCreates + 1));
    // The programs save such a list, and a window's place, as one change.
    const auto saveListAtOnce = [&] {
        QList<std::pair<QString, QString>> entries;
        for (int i = 1; i <= files; ++i)
            entries.append({QStringLiteral("File%1").arg(i), QStringLiteral("y")});
        platform::saveSettings(QStringLiteral("Recent"), entries);
    };
    EXPECT_LE(callsOf(testkit::FaultSync, saveListAtOnce), lockSyncs + 1);
    EXPECT_EQ(platform::getSetting(QStringLiteral("Recent"), QStringLiteral("File9")), QStringLiteral("y"));

    // Each file made fails in turn: none of them is a folder, and a change
    // that fails leaves the store as it was.
    for (int n = 1;; ++n) {
        SCOPED_TRACE(testing::Message() << "create " << n << " fails");
        ASSERT_LT(n, 20);
        const QByteArray before = testkit::fileBytes(store.path());
        testkit::FaultPlan plan = countingPlan(store.folder(), testkit::FaultCreate);
        plan.failAt = n;
        testkit::FaultInjection faults(plan);
        platform::saveSetting(QStringLiteral("Window"), QStringLiteral("Top"), QString::number(n));
        if (!faults.fired()) {
            EXPECT_EQ(platform::getSetting(QStringLiteral("Window"), QStringLiteral("Top")), QString::number(n));
            break;
        }
        EXPECT_EQ(faults.firedCall().find("mkdir"), std::string::npos) << faults.firedCall();
        EXPECT_EQ(testkit::fileBytes(store.path()), before);
        EXPECT_EQ(testkit::namesInFolder(store.folder()), QStringList{QFileInfo(store.path()).fileName()});
    }
}

// A store with a second name is written into the file itself; a change
// killed at any of its calls leaves, once the store is read again, the
// value from before the change or the new one and every other key, never a
// torn file, and no undo copy after that read.
TEST(Settings, AChangeKilledAtAnyCallLeavesTheStoreWholeOnceRead)
{
    OwnStore store;
    const QString section = QStringLiteral("Window"), key = QStringLiteral("Top");
    const QString fresh(30000, QLatin1Char('n'));
    platform::saveSetting(QStringLiteral("Kept"), QStringLiteral("Key"), QStringLiteral("the user's"));
    const QString other = store.folder() + QStringLiteral("/second name");
    ASSERT_EQ(::link(QFile::encodeName(store.path()).constData(), QFile::encodeName(other).constData()), 0);
    int killed = 0;
    for (int n = 1; n < 200; ++n) {
        platform::saveSetting(section, key, QStringLiteral("before"));
        const testkit::FaultPlan plan =
            countingPlan(store.folder(), testkit::FaultAll | testkit::FaultClose | testkit::FaultUnlink);
        if (testkit::runKilledAt(plan, n, [&] {
                platform::saveSetting(section, key, fresh);
                return 0;
            })
            != -1)
            break;
        ++killed;
        // A lock file made but not yet written when the kill came is taken
        // for stale only after half a minute: its part is not this test's.
        QFile::remove(store.lockPath());
        testkit::MsgBoxScript msgs;
        const QString read = platform::getSetting(section, key);
        QCoreApplication::processEvents();
        EXPECT_TRUE(read == QStringLiteral("before") || read == fresh) << "kill " << n << ": " << read.left(40).toStdString();
        EXPECT_EQ(platform::getSetting(QStringLiteral("Kept"), QStringLiteral("Key")), QStringLiteral("the user's"))
            << "kill " << n;
        EXPECT_LE(msgs.count(), 1);
        EXPECT_EQ(testkit::fileBytes(other), testkit::fileBytes(store.path())) << "kill " << n;
        for (const QString& name : testkit::namesInFolder(store.folder()))
            EXPECT_FALSE(name.endsWith(QStringLiteral(".undo"))) << "kill " << n;
    }
    EXPECT_GE(killed, 5);
}
