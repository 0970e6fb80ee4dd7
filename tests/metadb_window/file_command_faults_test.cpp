// Every file the study database window saves or makes, with each create,
// write, sync, rename and link of the command failed in turn (a full disk,
// a failing device): "Create && Open New", "Rename && Open", the report's
// text file, the workbook and the database-copy exports. A command that
// fails says so once, naming the file and the cause; the window is as it
// was before the command; no file it made and no temporary file is left;
// the file open before is byte for byte as it was.
#include "MetDataTestSupport.h"
#include "metadb/FileCopy.h"
#include "metadb/StudyTable.h"
#include "metadb/WorkbookExport.h"
#include "platform/Errors.h"
#include "testkit/FaultInjection.h"

#include <QLineEdit>
#include <QPlainTextEdit>

using namespace metdatatest;
using platform::MsgResult;

namespace {

bool namesFileAndCause(const QString& text, const QString& file, int error)
{
    return text.contains(QDir::toNativeSeparators(file))
        && text.contains(QString::fromStdString(testkit::faultText(error)));
}

// The same, where the database engine may be the one that met the fault: a
// journal it could not make it tells in its own words, keeping no cause.
bool namesFileAndEngineCause(const QString& text, const QString& file, int error)
{
    return namesFileAndCause(text, file, error)
        || (text.contains(QDir::toNativeSeparators(file)) && text.contains(QStringLiteral("unable to open database file")));
}

// What the window shows, to compare before and after a command.
struct Shown {
    bool grid = false;
    QString title, lastPath, pathBox, count;
    int rows = 0;
    bool operator==(const Shown& o) const
    {
        return grid == o.grid && title == o.title && lastPath == o.lastPath && pathBox == o.pathBox
            && count == o.count && rows == o.rows;
    }
};

std::ostream& operator<<(std::ostream& os, const Shown& s)
{
    return os << "grid " << s.grid << ", title " << s.title.toStdString() << ", path " << s.lastPath.toStdString()
              << ", box " << s.pathBox.toStdString() << ", " << s.count.toStdString() << ", rows " << s.rows;
}

class WriteFaults : public MetDataTest {
protected:
    Shown shown()
    {
        return {gridShown(), w->windowTitle(), w->strPath(), testkit::text(w, QStringLiteral("txtstrPath")),
                panel(1), gridShown() ? gridRows() : 0};
    }

    // Runs the window's command `button` (which asks for `target`) with each
    // call of the kinds `calls` under the folder failed in turn, the error
    // box answered Abort.
    void sweepCommand(const char* button, int error, unsigned calls = testkit::FaultAll)
    {
        SCOPED_TRACE(std::string(button) + ", " + testkit::faultText(error));
        const QString source = path("source.met");
        const QString target = path("target.met");
        QStringList messages;
        QByteArray sourceBytes;
        QStringList names;
        Shown before;
        testkit::FaultPlan plan;
        plan.under = dir.path().toStdString();
        plan.calls = calls;
        plan.error = error;
        const int runs = testkit::sweepFaults(
            plan,
            [&] {
                QFile::remove(target);
                if (w->strPath() != source)
                    openThroughWindow(source);
                sourceBytes = bytes(source);
                names = testkit::namesInFolder(dir.path());
                before = shown();
                ASSERT_TRUE(before.grid);
            },
            [&] {
                testkit::FileDialogScript dialogs({target});
                testkit::MsgBoxScript msgs({MsgResult::Abort});
                click(button);
                messages = msgs.texts();
            },
            [&](int n, bool fired) {
                if (messages.isEmpty()) {
                    // Done, or a fault the database engine rightly lets pass
                    // (a folder's sync it only hopes for): the new file open.
                    EXPECT_TRUE(gridShown()) << "run " << n;
                    EXPECT_EQ(w->strPath(), target) << "run " << n;
                    EXPECT_EQ(w->windowTitle(), QStringLiteral("Effect Size Database Editor. ") + target);
                    EXPECT_EQ(query(target, QStringLiteral("PRAGMA integrity_check"))[0][0].toString(), "ok");
                    EXPECT_EQ(testkit::namesInFolder(dir.path()), (QStringList{QStringLiteral("source.met"),
                                                                  QStringLiteral("target.met")}))
                        << "run " << n;
                    // The new file takes edits.
                    testkit::MsgBoxScript edit;
                    click("cmdNew");
                    EXPECT_EQ(edit.count(), 0) << "run " << n << ": " << edit.texts().join(QLatin1Char('|')).toStdString();
                    return;
                }
                ASSERT_TRUE(fired) << messages.join(QLatin1Char('|')).toStdString();
                ASSERT_EQ(messages.size(), 1) << "run " << n << ": " << messages.join(QLatin1Char('|')).toStdString();
                EXPECT_TRUE(namesFileAndEngineCause(messages[0], target, error))
                    << "run " << n << ": " << messages[0].toStdString();
                EXPECT_EQ(shown(), before) << "run " << n;
                EXPECT_FALSE(QFileInfo::exists(target)) << "run " << n;
                EXPECT_EQ(testkit::namesInFolder(dir.path()), names) << "run " << n << ": something was left behind";
                EXPECT_EQ(bytes(source), sourceBytes) << "run " << n;
            });
        EXPECT_GE(runs, calls == testkit::FaultAll ? 5 : 2);
        // The window works on after all that: a record added goes to the
        // file it shows.
        const QString open = w->strPath();
        const int count = query(open, QStringLiteral("SELECT COUNT(*) FROM data"))[0][0].toInt();
        testkit::MsgBoxScript msgs;
        click("cmdNew");
        EXPECT_EQ(msgs.count(), 0);
        EXPECT_EQ(query(open, QStringLiteral("SELECT COUNT(*) FROM data"))[0][0].toInt(), count + 1);
    }
};

} // namespace

TEST_F(WriteFaults, AFailedCreateTakesBackItsFileAndLeavesTheWindowAsItWas)
{
    openWindow();
    createThroughWindow(path("source.met"));
    for (const int error : {ENOSPC, EIO})
        sweepCommand("cmdNewDB", error);
}

TEST_F(WriteFaults, AFailedCopyLeavesTheSourceOpenAsItWas)
{
    openWindow();
    createThroughWindow(path("source.met"));
    for (const int error : {ENOSPC, EIO})
        sweepCommand("cmdRenameFileAs", error);
}

// A new or copied database that the system refuses to open for writing
// (the engine would open it for reading only, without a word) is said,
// naming the file and the cause, and not left open.
TEST_F(WriteFaults, ADatabaseThatCannotBeOpenedForWritingIsSaid)
{
    openWindow();
    createThroughWindow(path("source.met"));
    for (const char* button : {"cmdNewDB", "cmdRenameFileAs"})
        sweepCommand(button, EIO, testkit::FaultOpen);
}

TEST_F(WriteFaults, AFailedReportSaveKeepsTheEarlierReport)
{
    QTemporaryDir runtime;   // a folder of this user alone, as the runtime folder is
    ASSERT_TRUE(runtime.isValid());
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    const auto restore = qScopeGuard([&] {
        if (savedRuntime.isNull())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", savedRuntime);
    });
    openWindow();
    const QString meta = runtime.filePath(QStringLiteral("Meta.txt"));
    testkit::find<QPlainTextEdit>(w, QStringLiteral("txtResults"))->setPlainText(QStringLiteral("new report"));
    for (const int error : {ENOSPC, EIO}) {
        SCOPED_TRACE(testkit::faultText(error));
        QStringList messages;
        int opened = 0;
        testkit::FaultPlan plan;
        plan.under = runtime.path().toStdString();
        plan.error = error;
        const int runs = testkit::sweepFaults(
            plan, [&] { ASSERT_TRUE(testkit::writeFileBytes(meta, "earlier report")); },
            [&] {
                testkit::DesktopScript desktop;
                testkit::MsgBoxScript msgs;
                click("cmdNotepad");
                messages = msgs.texts();
                opened = static_cast<int>(desktop.requests().size());
            },
            [&](int n, bool fired) {
                EXPECT_EQ(testkit::namesInFolder(runtime.path()), QStringList{QStringLiteral("Meta.txt")}) << "run " << n;
                if (!fired) {
                    EXPECT_TRUE(messages.isEmpty());
                    EXPECT_EQ(opened, 1);
                    EXPECT_EQ(bytes(meta), QByteArray("new report\r\n"));
                    return;
                }
                ASSERT_EQ(messages.size(), 1) << "run " << n;
                EXPECT_TRUE(namesFileAndCause(messages[0], meta, error)) << messages[0].toStdString();
                EXPECT_EQ(opened, 0) << "run " << n;
                EXPECT_EQ(bytes(meta), QByteArray("earlier report")) << "run " << n;
            });
        EXPECT_GE(runs, 5);
    }
}

// The exports write no window of their own here: their failure, which their
// windows show, names the file and the cause.
TEST_F(WriteFaults, AFailedExportKeepsTheEarlierFile)
{
    QTemporaryDir sources;
    ASSERT_TRUE(sources.isValid());
    const QString studies = sources.filePath(QStringLiteral("studies.met"));
    metadb::createStudyDatabase(studies);
    const QString text = sources.filePath(QStringLiteral("notes.txt"));
    ASSERT_TRUE(testkit::writeFileBytes(text, QByteArray(5000, 'x')));

    const struct {
        const char* what;
        const char* file;
        std::function<void(const QString& destination)> run;
    } cases[] = {
        {"workbook", "studies.xlsx",
         [&](const QString& d) {
             metadb::WorkbookExportHooks yes;
             yes.confirmReplace = [](const QString&) { return true; };
             metadb::exportWorkbook(studies, d, yes);
         }},
        {"database copy", "copy.mdb", [&](const QString& d) { metadb::copyFileInBlocks(studies, d, 1024, {}); }},
        {"file copy", "copy.txt", [&](const QString& d) { metadb::copyFileInBlocks(text, d, 1024, {}); }},
    };
    for (const auto& c : cases) {
        for (const int error : {ENOSPC, EIO}) {
            SCOPED_TRACE(std::string(c.what) + ", " + testkit::faultText(error));
            const QString destination = path(c.file);
            QString failure;
            testkit::FaultPlan plan;
            plan.under = dir.path().toStdString();
            plan.error = error;
            const int runs = testkit::sweepFaults(
                plan, [&] { ASSERT_TRUE(testkit::writeFileBytes(destination, "earlier file")); },
                [&] {
                    failure.clear();
                    try {
                        c.run(destination);
                    } catch (const platform::RuntimeError& e) {
                        failure = e.description();
                    }
                },
                [&](int n, bool fired) {
                    EXPECT_EQ(testkit::namesInFolder(dir.path()), QStringList{QString::fromLatin1(c.file)}) << "run " << n;
                    if (failure.isEmpty()) {
                        // Done, or a fault the database engine rightly lets
                        // pass: the new file in place.
                        EXPECT_NE(bytes(destination), QByteArray("earlier file")) << "run " << n;
                        return;
                    }
                    ASSERT_TRUE(fired) << failure.toStdString();
                    EXPECT_TRUE(namesFileAndCause(failure, destination, error))
                        << "run " << n << ": " << failure.toStdString();
                    EXPECT_EQ(bytes(destination), QByteArray("earlier file")) << "run " << n;
                });
            EXPECT_GE(runs, 5);
            QFile::remove(destination);
        }
    }
}
