// The built programs start through their splash and register their file
// types next to themselves (skipped when the programs were not built).
#include "XdgSandbox.h"
#include "platform/FileTypeKeys.h"
#include "programs/ProgramTables.h"

#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QTest>
#include <gtest/gtest.h>

namespace ft = platform::filetypes;

namespace {

// Runs a built program as a child process on the offscreen platform with its error output
// forwarded; the destructor kills it and waits up to ten seconds, so no process outlives its
// block.
struct Running {
    QProcess process;
    explicit Running(const QString& program)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(program, {});
    }
    ~Running()
    {
        process.kill();
        process.waitForFinished(10000);
    }
};

// True once every row's extension maps to its class and that class entry has an icon; used as the
// polling condition while the program starts.
bool registered(const shell::ProgramShell& table)
{
    for (const shell::FileTypeRow& row : table.rows)
        if (ft::extensionClass(row.extensionKey) != row.classKey || XdgSandbox::classEntryIcon(row.classKey).isEmpty())
            return false;
    return true;
}

} // namespace

TEST(Programs, EachProgramRegistersItsRowsAtItsFirstStartAndKeepsThemAtTheNext)
{
    const struct {
        const char* exe;
        shell::ProgramShell (*table)();
    } cases[] = {{"Tarvoss5", programs::tarvossShell}, {"Quellin5", programs::quellinShell},
                 {"Morvane5", programs::morvaneShell}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exe);
        const QString exe = QStringLiteral(SUITE_BIN_DIR "/") + QLatin1String(c.exe);
        // ASSERT stops the whole test at the first program that was not built.
        ASSERT_TRUE(QFileInfo(exe).isExecutable()) << exe.toStdString() << " is not built";
        // A fresh sandbox for each program, so the first start of each begins with no keys.
        XdgSandbox box;
        const shell::ProgramShell table = c.table();
        {
            Running run(exe);
            ASSERT_TRUE(run.process.waitForStarted(10000));
            // Polls for up to 30 seconds, since the child registers its rows in its own time.
            EXPECT_TRUE(QTest::qWaitFor([&] { return registered(table); }, 30000));
            QTest::qWait(200); // the caches are rebuilt after the last key
        }
        // Inodes of each row's class entry and extension package, and of mimeapps.list, taken
        // after the first run; unchanged inodes after the second run mean no file was replaced.
        QMap<QString, quint64> files;
        for (const shell::FileTypeRow& row : table.rows) {
            const QString type = ft::mimeTypeForExtension(row.extensionKey);
            EXPECT_EQ(ft::classOpenCommand(row.classKey), exe + QStringLiteral(" %f"));
            EXPECT_EQ(XdgSandbox::classEntryIcon(row.classKey), QStringLiteral(SUITE_BIN_DIR "/") + row.iconFile);
            EXPECT_TRUE(QFileInfo::exists(XdgSandbox::classEntryIcon(row.classKey)));
            EXPECT_EQ(ft::associatedProgram(row.extension), exe);
            EXPECT_EQ(XdgSandbox::xdgMimeDefault(type), row.classKey + QStringLiteral(".desktop"));
            files[ft::classEntryPath(row.classKey)] = XdgSandbox::inode(ft::classEntryPath(row.classKey));
            files[ft::extensionPackagePath(row.extensionKey)] = XdgSandbox::inode(ft::extensionPackagePath(row.extensionKey));
        }
        files[ft::mimeAppsListPath()] = XdgSandbox::inode(ft::mimeAppsListPath());

        // Started again, the program finds its types registered: once its
        // splash has gone, nothing has been rewritten.
        {
            Running run(exe);
            ASSERT_TRUE(run.process.waitForStarted(10000));
            // 2.5 seconds is past the splash's one-second timer, and the program must still be
            // running when checked.
            QTest::qWait(2500);
            EXPECT_EQ(run.process.state(), QProcess::Running);
        }
        for (auto it = files.cbegin(); it != files.cend(); ++it)
            EXPECT_EQ(XdgSandbox::inode(it.key()), it.value()) << it.key().toStdString();
    }
}
