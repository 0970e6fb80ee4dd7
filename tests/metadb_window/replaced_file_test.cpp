// A study file that another program replaces on disk (a rename over its
// path, as an editor's safe save, a sync client, a restore or `mv` does)
// while the window has it open: every press and every write first finds it
// out, opens what is at the path now, says so once, and analyses or shows
// that; nothing is written into the file that went. A file no longer at its
// path at all is said so, and nothing is written anywhere.
#include "MetDataTestSupport.h"
#include "StudyFiles.h"
#include "platform/Connection.h"
#include "platform/FileReplace.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QThread>
#include <cstdio>
#include <unistd.h>

using namespace metdatatest;

namespace {

class MetDataReplaced : public MetDataTest {
protected:
    void SetUp() override
    {
        MetDataTest::SetUp();
        file = path("studies.met");
        openFifteenStudies();
        ASSERT_EQ(gridRows(), 15);
    }

    // A file of fifteen studies at the path, open in a new window.
    void openFifteenStudies()
    {
        makeStudyFile(file, QStringLiteral("A"), 15);
        openWindow();
        openThroughWindow(file);
    }

    // The next round starts from a file of fifteen studies again.
    void startAgain()
    {
        closeWindow();
        QFile::remove(file);
        QFile::remove(oldName());
        openFifteenStudies();
    }

    // Another program puts a file of six other studies in the file's
    // place. The file that was there stays reachable through a second name,
    // so that the test can see that nothing is written into it; its bytes
    // are kept in oldBytes.
    void replaceFile()
    {
        const QString other = path("incoming.met");
        makeStudyFile(other, QStringLiteral("B"), 6, 0.1);
        ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(oldName()).constData()), 0);
        oldBytes = bytes(oldName());
        ASSERT_EQ(std::rename(QFile::encodeName(other).constData(), QFile::encodeName(file).constData()), 0);
        newRows = resultRows(file);
        ASSERT_EQ(newRows.size(), 6);
    }
    QString oldName() const { return path("old inode.met"); }

    QString box(const char* name) { return testkit::find<QLineEdit>(w, QString::fromLatin1(name))->text(); }
    QString report() { return testkit::find<QPlainTextEdit>(w, QStringLiteral("txtResults"))->toPlainText(); }

    // Nothing was written into the file that went, nor beside the file
    // that came.
    void expectOldFileUntouched()
    {
        EXPECT_EQ(bytes(oldName()), oldBytes);
        EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral("-journal")));
    }
    void expectOneMessage(const testkit::MsgBoxScript& msgs, const QString& says, const QString& alsoSays)
    {
        ASSERT_EQ(msgs.count(), 1) << msgs.texts().join(QStringLiteral(" | ")).toStdString();
        const QString text = msgs.shown()[0].text;
        EXPECT_TRUE(text.contains(says)) << text.toStdString();
        EXPECT_TRUE(text.contains(QDir::toNativeSeparators(file))) << text.toStdString();
        EXPECT_TRUE(text.contains(alsoSays)) << text.toStdString();
    }

    // The file moved away while the window has it: the next press says so,
    // once, naming it.
    void moveAwayAndPress(const QString& moved)
    {
        ASSERT_EQ(std::rename(QFile::encodeName(file).constData(), QFile::encodeName(moved).constData()), 0);
        testkit::MsgBoxScript msgs;
        click("cmdSummary");
        ASSERT_EQ(msgs.count(), 1) << msgs.texts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(msgs.shown()[0].text.contains(QStringLiteral("is no longer on disk")));
        EXPECT_TRUE(msgs.shown()[0].text.contains(QDir::toNativeSeparators(file)));
    }

    QString file;
    QByteArray oldBytes;
    QStringList newRows;
};

const QString replaced = QStringLiteral("was replaced on disk by another program");

TEST_F(MetDataReplaced, APressAnalysesTheFileAtThePathNow)
{
    for (const char* press : {"cmdSummary", "cmdRecalculate"}) {
        SCOPED_TRACE(press);
        {
            testkit::MsgBoxScript msgs;
            click("cmdSummary");
            ASSERT_EQ(msgs.count(), 0) << msgs.texts().join(QStringLiteral(" | ")).toStdString();
        }
        ASSERT_EQ(box("txtDStat"), QStringLiteral("15"));
        replaceFile();
        {
            testkit::MsgBoxScript msgs;
            click(press);
            expectOneMessage(msgs, replaced, QStringLiteral("The meta-analysis is made of what it holds now."));
        }
        // The boxes, the report and the grid are the new file's.
        EXPECT_EQ(box("txtDStat"), QStringLiteral("6"));
        EXPECT_EQ(box("txtMeanDSummary"), QStringLiteral("0.45"));
        EXPECT_TRUE(report().contains(QStringLiteral("Database File: ") + file)) << report().toStdString();
        EXPECT_TRUE(report().contains(QStringLiteral("Number of Records included in database: 6")));
        EXPECT_EQ(gridRows(), 6);
        EXPECT_EQ(cell(0, column("Study Name")), QStringLiteral("B01"));
        // The results are in the new file, and none in the one that went.
        const QStringList rows = resultRows(file);
        ASSERT_EQ(rows.size(), 6);
        for (const QString& row : rows)
            EXPECT_FALSE(row.contains(QStringLiteral("NULL"))) << row.toStdString();
        expectOldFileUntouched();
        // Said once: the next press analyses the same file without a word.
        {
            testkit::MsgBoxScript msgs;
            click(press);
            EXPECT_EQ(msgs.count(), 0) << msgs.texts().join(QStringLiteral(" | ")).toStdString();
        }
        EXPECT_EQ(box("txtDStat"), QStringLiteral("6"));

        startAgain();
    }
}

// Every kind of write of the window, started after the file was replaced:
// the file that went takes nothing, the new one takes nothing either (what
// was typed or asked for belonged to the old one), and the window shows the
// new file. The same command again then writes into the new file.
TEST_F(MetDataReplaced, NoWriteGoesIntoAFileNoLongerAtItsPath)
{
    struct Case {
        const char* what;
        std::function<void()> before;   // before the file is replaced
        std::function<void()> write;
        const char* says;
        int rowsAfterAgain;   // grid rows when the command is repeated on the new file
    };
    const Case cases[] = {
        {"an edit written when the grid leaves its row",
         [this] { ASSERT_TRUE(edit(0, column("Study Name"), QStringLiteral("Typed"))); },
         [this] { grid()->setCurrentIndex(grid()->model()->index(2, column("Study Name"))); },
         "Not saved: Study Name = Typed", 6},
        {"Include changed and saved", [this] { ASSERT_TRUE(edit(0, column("Include"), QStringLiteral("NO"))); },
         [this] { click("cmdSave"); }, "Not saved: Include = NO", 6},
        {"a new record", [] {}, [this] { click("cmdNew"); }, "No new record was added.", 7},
        {"the current record deleted", [] {}, [this] { click("cmdDelete"); }, "No record was deleted.", 5},
        {"an edit pending at a press", [this] { ASSERT_TRUE(edit(1, column("Include"), QStringLiteral("NO"))); },
         [this] { click("cmdSummary"); }, "Not saved: Include = NO", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.before();
        replaceFile();
        {
            testkit::MsgBoxScript msgs;
            c.write();
            expectOneMessage(msgs, replaced, QString::fromLatin1(c.says));
        }
        EXPECT_FALSE(w->StudyRecordset()->editPending());
        EXPECT_EQ(gridRows(), 6);
        EXPECT_EQ(cell(0, column("Study Name")), QStringLiteral("B01"));
        EXPECT_EQ(cell(0, column("Include")), QStringLiteral("YES"));
        EXPECT_EQ(cell(1, column("Include")), QStringLiteral("YES"));
        expectOldFileUntouched();
        // Only a press writes into the new file (its results).
        if (std::string(c.what).find("press") == std::string::npos)
            EXPECT_EQ(resultRows(file), newRows);
        else
            EXPECT_NE(resultRows(file), newRows);
        // The file is the window's own now: the same command, asked again,
        // works on it without a word.
        {
            const QStringList before = resultRows(file);
            c.before();
            testkit::MsgBoxScript msgs;
            c.write();
            EXPECT_EQ(msgs.count(), 0) << msgs.texts().join(QStringLiteral(" | ")).toStdString();
            EXPECT_EQ(gridRows(), c.rowsAfterAgain);
            EXPECT_NE(resultRows(file), before);
        }
        expectOldFileUntouched();

        startAgain();
    }
}

// Nothing at the path any more: the window says so, writes nothing anywhere
// and is left without a database.
TEST_F(MetDataReplaced, AFileNoLongerOnDiskIsSaidSoAndNothingIsWritten)
{
    const char* const commands[] = {"cmdSummary", "cmdNew", "cmdDelete"};
    for (const char* command : commands) {
        SCOPED_TRACE(command);
        const QString moved = path("moved away.met");
        ASSERT_EQ(std::rename(QFile::encodeName(file).constData(), QFile::encodeName(moved).constData()), 0);
        const QByteArray before = bytes(moved);
        {
            testkit::MsgBoxScript msgs;
            click(command);
            ASSERT_EQ(msgs.count(), 1) << msgs.texts().join(QStringLiteral(" | ")).toStdString();
            EXPECT_TRUE(msgs.shown()[0].text.contains(QStringLiteral("is no longer on disk")))
                << msgs.shown()[0].text.toStdString();
            EXPECT_TRUE(msgs.shown()[0].text.contains(QDir::toNativeSeparators(file)));
        }
        EXPECT_FALSE(gridShown());
        EXPECT_FALSE(QFileInfo::exists(file));
        EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral("-journal")));
        EXPECT_EQ(bytes(moved), before);
        // The window asks for a database, as without one.
        {
            testkit::MsgBoxScript msgs;
            click(command);
            ASSERT_EQ(msgs.count(), 1);
            EXPECT_EQ(msgs.shown()[0].text,
                      QStringLiteral("You need to open a database before performing this function."));
        }
        ASSERT_EQ(std::rename(QFile::encodeName(moved).constData(), QFile::encodeName(file).constData()), 0);
        openThroughWindow(file);
    }
}

} // namespace

// Closing the window with an edit typed for the file that went: the edit
// cannot be saved anywhere, so the question is only whether to close
// without it, never to try again what can only fail again.
TEST_F(MetDataReplaced, ClosingWithAnEditForTheFileThatWentAsksOnlyToCloseWithoutIt)
{
    for (const platform::MsgResult answer : {platform::MsgResult::Cancel, platform::MsgResult::OK}) {
        ASSERT_TRUE(metadb::metDataWindow());
        ASSERT_TRUE(edit(1, column("N 1"), QStringLiteral("77")));
        if (answer == platform::MsgResult::Cancel)
            replaceFile();
        testkit::MsgBoxScript msgs({answer});
        w->close();
        testkit::settle();
        ASSERT_EQ(msgs.count(), 1) << msgs.texts().join(QStringLiteral(" | ")).toStdString();
        const QString text = msgs.shown()[0].text;
        EXPECT_TRUE(text.contains(QStringLiteral("N 1 = 77"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Do you wish to close the window without it?"))) << text.toStdString();
        EXPECT_EQ(msgs.shown()[0].buttons, platform::MsgButtons::OKCancel);
        EXPECT_EQ(metadb::metDataWindow() == nullptr, answer == platform::MsgResult::OK);
        expectOldFileUntouched();
        EXPECT_EQ(resultRows(file), newRows);
    }
    // A window the answer did not close leaves no edit for the closing
    // after the test to ask about.
    if (metadb::metDataWindow() && w->StudyRecordset()->editPending())
        w->StudyRecordset()->cancelUpdate();
}

namespace {

// The sqlite3 shell as another tool: it puts the file in write-ahead log
// mode and, when it holds the file, keeps it open in that mode until it ends,
// idle or with a read open.
class SqliteShell {
public:
    enum Hold { Leaves, HoldsIdle, HoldsReading };
    SqliteShell(const QString& file, bool holds) : SqliteShell(file, holds ? HoldsIdle : Leaves) {}
    SqliteShell(const QString& file, Hold hold) : reading_(hold == HoldsReading)
    {
        const bool holds = hold != Leaves;
        shell_.start(QStringLiteral("sqlite3"), {file});
        EXPECT_TRUE(shell_.waitForStarted()) << "the sqlite3 shell (package sqlite3) is needed";
        shell_.write(hold == HoldsReading ? "PRAGMA journal_mode = WAL;\nBEGIN;\nSELECT count(*) FROM data;\n"
                                          : "PRAGMA journal_mode = WAL;\nSELECT count(*) FROM data;\n");
        if (!holds) {
            shell_.waitForBytesWritten();
            end();
            return;
        }
        // It holds the file once it has read it in that mode (and, reading,
        // keeps its read open): it says so.
        shell_.write("SELECT 'holding';\n");
        shell_.waitForBytesWritten();
        QByteArray said;
        QDeadlineTimer deadline(10000);
        while (!said.contains("holding") && !deadline.hasExpired()) {
            shell_.waitForReadyRead(100);
            said += shell_.readAllStandardOutput();
        }
        EXPECT_TRUE(said.contains("holding")) << said.toStdString();
        EXPECT_TRUE(QFileInfo::exists(file + QStringLiteral("-wal")));
    }
    ~SqliteShell() { end(); }
    void end()
    {
        if (shell_.state() == QProcess::NotRunning)
            return;
        if (reading_)
            shell_.write("COMMIT;\n");
        shell_.closeWriteChannel();
        EXPECT_TRUE(shell_.waitForFinished(10000));
    }

private:
    bool reading_;
    QProcess shell_;
};

// Every box of the summary panel but the measure box, by name.
QMap<QString, QString> panelBoxes(QWidget* window)
{
    QMap<QString, QString> boxes;
    for (QLineEdit* box : testkit::find<QWidget>(window, QStringLiteral("picMeta"))->findChildren<QLineEdit*>())
        if (box->objectName() != QLatin1String("txtMeasure"))
            boxes[box->objectName()] = box->text();
    return boxes;
}

} // namespace

// A file that a tool left in write-ahead log mode, then replaced by a rename
// over it or moved away: every write the window committed is in the file it
// was saved to, nothing of it is in the file that took the path, and both
// files are whole.
TEST_F(MetDataReplaced, AFileInWriteAheadLogModeKeepsWhatTheWindowSavedInIt)
{
    const QString moved = path("moved away.met");
    for (const bool holds : {false}) {
        for (const bool replaced : {true, false}) {
            SCOPED_TRACE(std::string(holds ? "another program holds the file in write-ahead log mode"
                                           : "a file left in write-ahead log mode") +
                         (replaced ? ", replaced" : ", moved away"));
            closeWindow();
            for (const QString& name : {file, oldName(), moved})
                for (const char* suffix : {"", "-wal", "-shm", "-journal"})
                    QFile::remove(name + QLatin1String(suffix));
            makeStudyFile(file, QStringLiteral("A"), 15);
            SqliteShell shell(file, holds);
            ASSERT_EQ(bytes(file).mid(18, 2), QByteArray("\x02\x02", 2)) << "not in write-ahead log mode";
            openWindow();
            openThroughWindow(file);
            ASSERT_TRUE(edit(0, column("Study Name"), QStringLiteral("A00 edited")));
            {
                testkit::MsgBoxScript msgs;
                click("cmdSummary");
                ASSERT_EQ(msgs.count(), 0) << msgs.texts().join(QStringLiteral(" | ")).toStdString();
            }
            const QStringList saved = resultRows(file);
            ASSERT_TRUE(saved.first().startsWith(QStringLiteral("A00 edited"))) << saved.first().toStdString();
            ASSERT_FALSE(saved.first().contains(QStringLiteral("NULL"))) << saved.first().toStdString();
            if (replaced) {
                replaceFile();
                {
                    testkit::MsgBoxScript msgs;
                    click("cmdSummary");
                    expectOneMessage(msgs, QStringLiteral("was replaced on disk by another program"),
                                     QStringLiteral("The meta-analysis is made of what it holds now."));
                }
                EXPECT_EQ(gridRows(), 6);
                EXPECT_EQ(cell(0, column("Study Name")), QStringLiteral("B01"));
                closeWindow();
                shell.end();
                EXPECT_EQ(integrity(file), QStringLiteral("ok"));
                const QStringList rows = resultRows(file);
                ASSERT_EQ(rows.size(), 6);
                for (const QString& row : rows) {
                    EXPECT_TRUE(row.startsWith(QLatin1Char('B'))) << row.toStdString();
                    EXPECT_FALSE(row.contains(QStringLiteral("NULL"))) << row.toStdString();
                }
                EXPECT_EQ(integrity(oldName()), QStringLiteral("ok"));
                EXPECT_EQ(resultRows(oldName()), saved);
            } else {
                ASSERT_NO_FATAL_FAILURE(moveAwayAndPress(moved));
                closeWindow();
                shell.end();
                EXPECT_EQ(integrity(moved), QStringLiteral("ok"));
                EXPECT_EQ(resultRows(moved), saved);
            }
        }
    }
}

// A file another program holds in write-ahead log mode, idle or reading, so
// that it cannot be turned into an ordinary one: the window shows it and
// says once, naming the file, that nothing can be saved to it while that
// program holds it and how to edit it. A save is refused at once, naming the
// file and why, and nothing of it is in the file or its log. Then the file
// is replaced by a rename over it, or moved away and another put in its
// place and opened: the window shows the file that came, both files are
// whole and hold nothing of each other, and the file that came is edited in
// the file itself.
TEST_F(MetDataReplaced, AFileAnotherProgramHoldsInWriteAheadLogModeIsShownAndNeverWritten)
{
    const QString moved = path("moved away.met");
    const QString incoming = path("incoming.met");
    const auto onlyRowsOf = [](const QStringList& rows, QChar prefix, int count) {
        EXPECT_EQ(rows.size(), count);
        for (const QString& row : rows) {
            EXPECT_TRUE(row.startsWith(prefix)) << row.toStdString();
            EXPECT_FALSE(row.contains(QStringLiteral("edited"))) << row.toStdString();
        }
    };
    for (const SqliteShell::Hold hold : {SqliteShell::HoldsIdle, SqliteShell::HoldsReading}) {
        for (const bool replaced : {true, false}) {
            SCOPED_TRACE(std::string(hold == SqliteShell::HoldsIdle ? "idle" : "reading") +
                         (replaced ? ", replaced" : ", moved away"));
            closeWindow();
            for (const QString& name : {file, oldName(), moved, incoming})
                for (const char* suffix : {"", "-wal", "-shm", "-journal"})
                    QFile::remove(name + QLatin1String(suffix));
            makeStudyFile(file, QStringLiteral("A"), 15);
            makeStudyFile(incoming, QStringLiteral("B"), 6, 0.1);
            SqliteShell shell(file, hold);
            openWindow();
            {
                testkit::FileDialogScript dialogs({file});
                testkit::MsgBoxScript msgs;
                click("cmdOpenDB");
                ASSERT_EQ(msgs.count(), 1) << msgs.texts().join(QStringLiteral(" | ")).toStdString();
                const QString text = msgs.shown()[0].text;
                EXPECT_TRUE(text.contains(QDir::toNativeSeparators(file))) << text.toStdString();
                EXPECT_TRUE(text.contains(QStringLiteral("Another program holds"))) << text.toStdString();
                EXPECT_TRUE(text.contains(QStringLiteral("close that program and open the file again")))
                    << text.toStdString();
            }
            ASSERT_EQ(gridRows(), 15);
            ASSERT_TRUE(edit(0, column("Study Name"), QStringLiteral("A00 edited")));
            {
                testkit::MsgBoxScript msgs;
                QElapsedTimer clock;
                clock.start();
                click("cmdSummary");
                EXPECT_LT(clock.elapsed(), 1000) << "the save waited";
                ASSERT_EQ(msgs.count(), 1) << msgs.texts().join(QStringLiteral(" | ")).toStdString();
                const QString text = msgs.shown()[0].text;
                EXPECT_TRUE(text.contains(QDir::toNativeSeparators(file))) << text.toStdString();
                EXPECT_TRUE(text.contains(platform::causeWriteAheadLog())) << text.toStdString();
            }
            // Neither the file alone (as a move takes it) nor the file with
            // its log holds the edit.
            {
                const QString alone = path("alone.met");
                QFile::remove(alone);
                ASSERT_TRUE(QFile::copy(file, alone));
                EXPECT_FALSE(resultRows(alone).join(QLatin1Char(' ')).contains(QStringLiteral("edited")));
                QFile::remove(alone);
                EXPECT_FALSE(resultRows(file).join(QLatin1Char(' ')).contains(QStringLiteral("edited")));
            }
            const QString away = replaced ? oldName() : moved;
            if (replaced) {
                ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(oldName()).constData()), 0);
                ASSERT_EQ(std::rename(QFile::encodeName(incoming).constData(), QFile::encodeName(file).constData()), 0);
                testkit::MsgBoxScript msgs;
                click("cmdSummary");
                expectOneMessage(msgs, QStringLiteral("was replaced on disk by another program"),
                                 QStringLiteral("The meta-analysis is made of what it holds now."));
            } else {
                ASSERT_NO_FATAL_FAILURE(moveAwayAndPress(moved));
                // Another file is put in its place, the log still there.
                ASSERT_EQ(std::rename(QFile::encodeName(incoming).constData(), QFile::encodeName(file).constData()), 0);
                openThroughWindow(file);
            }
            ASSERT_EQ(gridRows(), 6);
            EXPECT_EQ(cell(0, column("Study Name")), QStringLiteral("B01"));
            shell.end();
            EXPECT_EQ(integrity(file), QStringLiteral("ok"));
            onlyRowsOf(resultRows(file), QLatin1Char('B'), 6);
            EXPECT_EQ(integrity(away), QStringLiteral("ok"));
            onlyRowsOf(resultRows(away), QLatin1Char('A'), 15);
            // The file that came is written, into the file itself.
            ASSERT_TRUE(edit(0, column("Study Name"), QStringLiteral("B00 saved")));
            {
                testkit::MsgBoxScript msgs;
                click("cmdSummary");
                ASSERT_EQ(msgs.count(), 0) << msgs.texts().join(QStringLiteral(" | ")).toStdString();
            }
            // Nothing waits in a log (the empty one the other program left
            // at the path stays empty): the file alone holds the edit.
            EXPECT_EQ(QFileInfo(file + QStringLiteral("-wal")).size(), 0);
            const QString alone = path("alone.met");
            QFile::remove(alone);
            ASSERT_TRUE(QFile::copy(file, alone));
            EXPECT_TRUE(resultRows(alone).first().startsWith(QStringLiteral("B00 saved")));
            QFile::remove(alone);
        }
    }
}

// Whatever takes the file's path, or nothing, once the window has said so it
// shows nothing of the file that went: no box text, no report, no Rosenthal
// results, no grid, no print panel.
TEST_F(MetDataReplaced, NothingOfTheFileThatWentStaysWhateverTakesItsPath)
{
    const QString moved = path("moved away.met");
    const struct {
        const char* what;
        std::function<void(const QString&)> put;   // at the path; nothing when empty
    } takers[] = {
        {"a text file", [](const QString& at) { ASSERT_FALSE(platform::replaceFile(at, QByteArray("Study Name, d\n"))); }},
        {"an empty file", [](const QString& at) { ASSERT_FALSE(platform::replaceFile(at, QByteArray())); }},
        {"a folder", [](const QString& at) { ASSERT_TRUE(QDir().mkdir(at)); }},
        {"a database without the studies", [](const QString& at) {
             const QString made = at + QStringLiteral(".new");
             execute(made, {QStringLiteral("CREATE TABLE notes (t TEXT)")});
             ASSERT_EQ(std::rename(QFile::encodeName(made).constData(), QFile::encodeName(at).constData()), 0);
         }},
        {"nothing", nullptr},
    };
    for (const auto& taker : takers) {
        for (const bool printPanelShown : {false, true}) {
            SCOPED_TRACE(std::string(taker.what) + (printPanelShown ? ", print panel shown" : ""));
            closeWindow();
            QDir(file).removeRecursively();
            QFile::remove(file);
            QFile::remove(moved);
            openFifteenStudies();
            {
                testkit::MsgBoxScript msgs;
                click("cmdSummary");
                ASSERT_EQ(msgs.count(), 0) << msgs.texts().join(QStringLiteral(" | ")).toStdString();
            }
            ASSERT_EQ(box("txtDStat"), QStringLiteral("15"));
            ASSERT_NE(w->rosenthal().RosenthalN, 0);
            if (printPanelShown)
                click("cmdPrintDG");
            ASSERT_EQ(std::rename(QFile::encodeName(file).constData(), QFile::encodeName(moved).constData()), 0);
            if (taker.put)
                taker.put(file);
            {
                testkit::MsgBoxScript msgs;
                click(printPanelShown ? "cmdPrint" : "cmdSummary");
                ASSERT_EQ(msgs.count(), 1) << msgs.texts().join(QStringLiteral(" | ")).toStdString();
                EXPECT_TRUE(msgs.shown()[0].text.contains(QDir::toNativeSeparators(file)));
            }
            for (const auto& [name, text] : panelBoxes(w).toStdMap())
                EXPECT_EQ(text, QString()) << name.toStdString();
            EXPECT_EQ(report(), QStringLiteral("Meta-analysis reports will appear here.\n"));
            EXPECT_EQ(w->rosenthal().RosenthalN, 0);
            EXPECT_FALSE(gridShown());
            EXPECT_TRUE(testkit::find<QWidget>(w, QStringLiteral("picPrint"))->isHidden());
            EXPECT_FALSE(testkit::find<QWidget>(w, QStringLiteral("txtResults"))->isHidden());
            EXPECT_EQ(integrity(moved), QStringLiteral("ok"));
        }
    }
    closeWindow();
    QDir(file).removeRecursively();
}

// The file replaced by one that refuses the run's results: the window says
// so, naming the file in each message, and shows nothing of the file that
// went: no box text, no report, no Rosenthal results for the heterogeneity
// window.
TEST_F(MetDataReplaced, ARefusedRunOnTheNewFileShowsNothingOfTheFileThatWent)
{
    struct Case {
        const char* what;
        const char* cause;
        std::function<void()> refuse;   // on the file at the path, before the press
    };
    const QString lockName = QStringLiteral("holds a lock");
    const Case cases[] = {
        {"a trigger of the file refuses the results", "no results in this file",
         [this] {
             execute(file, {QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON data BEGIN "
                                           "SELECT RAISE(ABORT, 'no results in this file'); END")});
         }},
        {"another program has locked the file", "another program has locked the file",
         [this, lockName] {
             QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), lockName);
             db.setDatabaseName(file);
             ASSERT_TRUE(db.open());
             ASSERT_TRUE(QSqlQuery(db).exec(QStringLiteral("BEGIN IMMEDIATE")));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            testkit::MsgBoxScript msgs;
            click("cmdSummary");
            ASSERT_EQ(msgs.count(), 0) << msgs.texts().join(QStringLiteral(" | ")).toStdString();
        }
        ASSERT_EQ(box("txtDStat"), QStringLiteral("15"));
        ASSERT_NE(w->rosenthal().RosenthalN, 0);
        replaceFile();
        c.refuse();
        {
            testkit::MsgBoxScript msgs;
            click("cmdSummary");
            ASSERT_EQ(msgs.count(), 3) << msgs.texts().join(QStringLiteral(" | ")).toStdString();
            EXPECT_TRUE(msgs.shown()[0].text.contains(replaced)) << msgs.shown()[0].text.toStdString();
            EXPECT_TRUE(msgs.shown()[1].text.startsWith(QStringLiteral("Data error event hit err:")));
            EXPECT_EQ(msgs.shown()[2].title, QStringLiteral("Code Gen Error"));
            for (const platform::MsgRequest& m : msgs.shown()) {
                EXPECT_TRUE(m.text.contains(QDir::toNativeSeparators(file))) << m.text.toStdString();
                if (&m != &msgs.shown()[0]) {
                    EXPECT_TRUE(m.text.contains(QLatin1String(c.cause))) << m.text.toStdString();
                }
            }
        }
        if (QSqlDatabase::contains(lockName)) {
            QSqlDatabase::database(lockName, false).close();
            QSqlDatabase::removeDatabase(lockName);
        }
        // The grid and the count are the new file's; nothing shown is the
        // old file's.
        EXPECT_EQ(gridRows(), 6);
        EXPECT_EQ(panel(1), QStringLiteral("Number Of Records In Database:  6"));
        for (const auto& [name, text] : panelBoxes(w).asKeyValueRange())
            EXPECT_EQ(text, QString()) << name.toStdString();
        EXPECT_EQ(report(), QStringLiteral("Meta-analysis reports will appear here.\n"));
        EXPECT_EQ(w->rosenthal().RosenthalN, 0);
        EXPECT_EQ(w->rosenthal().SumOfRosenthalStudyWeights, 0);
        EXPECT_EQ(resultRows(file), newRows);

        startAgain();
    }
}

// "Rename && Open", "Print DataGrid" and "FailSafe N Stats" look at the file
// first, as every press does: a file replaced is opened again and the
// command says so; a file no longer on disk is said so and nothing is
// copied, printed or shown of it.
TEST_F(MetDataReplaced, EveryCommandLooksAtTheFileFirst)
{
    const QString copy = path("copy.met");
    const QString moved = path("moved away.met");
    const QString pdf = path("grid.pdf");
    const auto moveAway = [&] {
        ASSERT_EQ(std::rename(QFile::encodeName(file).constData(), QFile::encodeName(moved).constData()), 0);
    };
    const auto expectGone = [&](const testkit::MsgBoxScript& msgs, const char* alsoSays) {
        ASSERT_EQ(msgs.count(), 1) << msgs.texts().join(QStringLiteral(" | ")).toStdString();
        const QString text = msgs.shown()[0].text;
        EXPECT_TRUE(text.contains(QStringLiteral("is no longer on disk"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QDir::toNativeSeparators(file))) << text.toStdString();
        EXPECT_TRUE(text.contains(QLatin1String(alsoSays))) << text.toStdString();
        EXPECT_FALSE(gridShown());
    };
    const auto printedText = [&] {
        QFile::remove(pdf);
        testkit::PrintDialogScript printer(pdf);
        click("cmdPrint");
        return testkit::pdfText(pdf);
    };
    const auto restore = [&] {
        closeWindow();
        for (const QString& name : {file, moved, copy, oldName()})
            QFile::remove(name);
        openFifteenStudies();
    };

    // Rename && Open copies the file the window shows.
    {
        replaceFile();
        testkit::FileDialogScript dialogs({copy});
        testkit::MsgBoxScript msgs;
        click("cmdRenameFileAs");
        expectOneMessage(msgs, replaced, QStringLiteral("No copy was made."));
        EXPECT_FALSE(QFileInfo::exists(copy));
        EXPECT_EQ(gridRows(), 6);
    }
    {
        testkit::FileDialogScript dialogs({copy});
        testkit::MsgBoxScript msgs;
        click("cmdRenameFileAs");
        EXPECT_EQ(msgs.count(), 0) << msgs.texts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(resultRows(copy), newRows);
    }
    restore();
    {
        moveAway();
        testkit::FileDialogScript dialogs({copy});
        testkit::MsgBoxScript msgs;
        click("cmdRenameFileAs");
        expectGone(msgs, "No copy was made.");
        EXPECT_FALSE(QFileInfo::exists(copy));
    }
    restore();

    // Print DataGrid prints the rows of the file at the path, whether it was
    // replaced before the panel was shown or while it was.
    for (const bool whilePanelShown : {false, true}) {
        SCOPED_TRACE(whilePanelShown ? "replaced while the print panel is shown" : "replaced before");
        if (!whilePanelShown)
            replaceFile();
        {
            testkit::MsgBoxScript msgs;
            click("cmdPrintDG");
            if (whilePanelShown)
                EXPECT_EQ(msgs.count(), 0) << msgs.texts().join(QStringLiteral(" | ")).toStdString();
            else
                expectOneMessage(msgs, replaced, QStringLiteral("What is printed is what it holds now."));
        }
        EXPECT_FALSE(testkit::find<QWidget>(w, QStringLiteral("picPrint"))->isHidden());
        if (whilePanelShown)
            replaceFile();
        {
            testkit::MsgBoxScript msgs;
            const QString printed = printedText();
            EXPECT_EQ(msgs.count(), whilePanelShown ? 1 : 0) << msgs.texts().join(QStringLiteral(" | ")).toStdString();
            EXPECT_TRUE(printed.contains(QStringLiteral("B01"))) << printed.toStdString();
            EXPECT_FALSE(printed.contains(QStringLiteral("A01"))) << printed.toStdString();
        }
        restore();
    }
    {
        moveAway();
        testkit::MsgBoxScript msgs;
        click("cmdPrintDG");
        expectGone(msgs, "Nothing was printed.");
        EXPECT_TRUE(testkit::find<QWidget>(w, QStringLiteral("picPrint"))->isHidden());
    }
    restore();

    // FailSafe N Stats shows no numbers of a file no longer on disk.
    {
        testkit::MsgBoxScript msgs;
        click("cmdSummary");
        ASSERT_EQ(msgs.count(), 0) << msgs.texts().join(QStringLiteral(" | ")).toStdString();
    }
    moveAway();
    {
        testkit::MsgBoxScript msgs;
        QWidget* owner = nullptr;
        EXPECT_EQ(modalWindowOf([this] { click("cmdFailSafe"); }, &owner), QString());
        expectGone(msgs, "No meta-analysis was made.");
    }
}

// Rename && Open looks at the file again once the name is chosen: another
// program may replace the file or move it away while the save dialog is
// open. The window says so, as before the dialog, and no copy is made.
TEST_F(MetDataReplaced, RenameAndOpenLooksAtTheFileAgainOnceTheNameIsChosen)
{
    const QString copy = path("copy.met");
    const QString moved = path("moved away.met");
    for (const bool replacedWhileAsked : {true, false}) {
        SCOPED_TRACE(replacedWhileAsked ? "replaced while the dialog is open" : "moved away while the dialog is open");
        int asked = 0;
        platform::setFileDialogHandler([&](const platform::FileDialogRequest&) {
            ++asked;
            if (replacedWhileAsked)
                replaceFile();
            else
                EXPECT_EQ(std::rename(QFile::encodeName(file).constData(), QFile::encodeName(moved).constData()), 0);
            return copy;
        });
        const auto noHandler = qScopeGuard([] { platform::setFileDialogHandler({}); });
        testkit::MsgBoxScript msgs;
        click("cmdRenameFileAs");
        EXPECT_EQ(asked, 1);
        expectOneMessage(msgs, replacedWhileAsked ? replaced : QStringLiteral("is no longer on disk"),
                         QStringLiteral("No copy was made."));
        EXPECT_FALSE(QFileInfo::exists(copy));
        if (replacedWhileAsked) {
            EXPECT_EQ(gridRows(), 6);
            expectOldFileUntouched();
        } else {
            EXPECT_FALSE(gridShown());
            EXPECT_EQ(resultRows(moved).size(), 15);
        }
        closeWindow();
        for (const QString& name : {file, moved, copy, oldName()})
            QFile::remove(name);
        openFifteenStudies();
    }
}
