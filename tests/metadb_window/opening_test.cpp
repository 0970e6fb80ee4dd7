// The window's frame: its controls at load, creating a database, opening one
// from the command line and with Open (cancel, failure), the captions, the
// record count, closing and loading again.
#include "MetDataTestSupport.h"
#include "metadb/frmProgress.h"

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>

using namespace metdatatest;
using platform::MsgResult;

namespace {
// Each prefix is compared with a path or a number joined straight on, so its trailing blank, and
// the two blanks that end the count text, are part of what every check below expects.
const QString OpenCaption = QStringLiteral("Effect Size Database Editor. ");
const QString CountText = QStringLiteral("Number Of Records In Database:  ");
} // namespace

TEST_F(MetDataTest, LoadsWithoutDatabaseInItsDesignState)
{
    // Opened with no database named, the window keeps its design caption, shows no grid, keeps
    // Rename off and hides the meta, print and path panels; panel 1, which later holds the record
    // count, stays empty.
    openWindow();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Sorvend"));
    EXPECT_FALSE(gridShown());
    EXPECT_FALSE(testkit::find<QPushButton>(w, QStringLiteral("cmdRenameFileAs"))->isEnabled());
    EXPECT_TRUE(testkit::find<QWidget>(w, QStringLiteral("picMeta"))->isHidden());
    EXPECT_TRUE(testkit::find<QWidget>(w, QStringLiteral("picPrint"))->isHidden());
    EXPECT_TRUE(testkit::find<QWidget>(w, QStringLiteral("txtstrPath"))->isHidden());
    EXPECT_EQ(testkit::text(w, QStringLiteral("txtResults")), QStringLiteral("Meta-analysis reports will appear here.\n"));
    EXPECT_EQ(testkit::text(w, QStringLiteral("Text1")),
              QStringLiteral("Caution: All changes to any database \nare 'live' and permanent.\n"));
    EXPECT_EQ(panel(1), QString());
    EXPECT_EQ(panel(2), QStringLiteral("Tarvoss - Meta-analysis Editor"));
    // Panel 3 is only checked to hold some text; its content is not pinned here.
    EXPECT_FALSE(panel(3).isEmpty());
    EXPECT_TRUE(testkit::find<QStatusBar>(w, QStringLiteral("StatusBar1")));
    // Menus carry their pictures' keys and shortcuts.
    QAction* mnuNew = testkit::findAction(w, QStringLiteral("mnuNew"));
    EXPECT_EQ(mnuNew->text(), QStringLiteral("&New Database"));
    EXPECT_EQ(mnuNew->property("imageKey").toString(), QStringLiteral("s_Key1"));
    EXPECT_EQ(mnuNew->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
    EXPECT_EQ(testkit::findAction(w, QStringLiteral("mnuSave"))->text(), QStringLiteral("Save Manually Emtered Data"));
    EXPECT_EQ(testkit::find<QMenu>(w, QStringLiteral("Menu3"))->title(), QStringLiteral("&Tools"));

    // Every command that needs a database says so and does nothing else.
    for (const char* b : {"cmdAddDataAsNew", "cmdAdd", "cmdNew", "cmdDelete", "cmdSave", "cmdSummary", "cmdPrintDG"}) {
        // A fresh script for each button, so the count holds only that click's boxes; picPrint
        // still hidden after cmdPrintDG shows the refusal came before the print panel could open.
        testkit::MsgBoxScript msgs;
        click(b);
        ASSERT_EQ(msgs.count(), 1) << b;
        EXPECT_EQ(msgs.shown()[0].text, QStringLiteral("You need to open a database before performing this function."));
        EXPECT_EQ(msgs.shown()[0].title, QStringLiteral("Tarvoss"));
        EXPECT_TRUE(testkit::find<QWidget>(w, QStringLiteral("picPrint"))->isHidden()) << b;
    }
}

TEST_F(MetDataTest, CreatingADatabaseOpensItWithItsPlaceholderRow)
{
    openWindow();
    const QString file = path("new.met");
    {
        testkit::FileDialogScript dialogs({file});
        testkit::MsgBoxScript msgs;
        // One Save dialog, with the met suffix and filter, is asked for; after it the caption is
        // the prefix plus the chosen path, and the count panel shows the single placeholder row.
        click("cmdNewDB");
        EXPECT_EQ(msgs.count(), 0);
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.shown()[0].kind, platform::FileDialogRequest::Save);
        EXPECT_EQ(dialogs.shown()[0].defaultSuffix, QStringLiteral("met"));
        EXPECT_EQ(dialogs.shown()[0].filter, QStringLiteral("Database files (*.met)"));
    }
    EXPECT_EQ(w->windowTitle(), OpenCaption + file);
    EXPECT_EQ(panel(1), CountText + QStringLiteral("1"));
    EXPECT_TRUE(gridShown());
    EXPECT_TRUE(testkit::find<QPushButton>(w, QStringLiteral("cmdRenameFileAs"))->isEnabled());
    EXPECT_EQ(testkit::text(w, QStringLiteral("txtstrPath")), file);
    // The grid shows Study ID 1 and Include as YES, while the file stores that Include as -1, as
    // the query below reads it.
    EXPECT_EQ(cell(0, 0), QStringLiteral("1"));
    EXPECT_EQ(cell(0, 1), QStringLiteral("YES"));
    // The expression 2000 / 15 is integer division, 133; a database opened from the command line
    // keeps the header's default width for this column instead, as checked further down.
    EXPECT_EQ(grid()->columnWidth(2), 2000 / 15);
    EXPECT_EQ(grid()->model()->headerData(7, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("Experimental / Group 1 Sample"));

    // Read back through a separate connection, so the test sees what was stored rather than what
    // the grid shows: prompt texts in Year and Measure, NULL in Study Name, Study Sample and SD 1,
    // and -1 in Xtra5 as in Include.
    const QList<QVariantList> rows = query(
        file, QStringLiteral("SELECT \"Study ID\", \"Include\", \"Year of Study\", \"Measure Used\", "
                             "\"Study Name\", \"Study Sample\", \"SD 1\", Xtra5 FROM data"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][0].toInt(), 1);
    EXPECT_EQ(rows[0][1].toInt(), -1);
    EXPECT_EQ(rows[0][2].toString(), QStringLiteral("New Record   - "));
    EXPECT_EQ(rows[0][3].toString(), QStringLiteral("Overwrite This Row"));
    EXPECT_TRUE(rows[0][4].isNull());
    EXPECT_TRUE(rows[0][5].isNull());
    EXPECT_TRUE(rows[0][6].isNull());
    EXPECT_EQ(rows[0][7].toInt(), -1);
}

TEST_F(MetDataTest, CreatingNeverOverwritesAndReportsFailuresInItsErrorBox)
{
    openWindow();
    // A plain file already at the chosen path; creating must refuse it and keep its bytes.
    const QString taken = path("taken.met");
    {
        QFile f(taken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("precious");
    }
    {
        testkit::FileDialogScript dialogs({taken});
        testkit::MsgBoxScript msgs;
        click("cmdNewDB");
        ASSERT_EQ(msgs.count(), 1);
        EXPECT_EQ(msgs.shown()[0].title, QStringLiteral("File Already Exists"));
        EXPECT_EQ(msgs.shown()[0].text,
                  QStringLiteral("File exists - you cannot overwrite these files.\r\n\r\nIf you want to delete the "
                                 "original database file please do so manually, using Windows Explorer.\r\n\r\n"
                                 "Please try to create the database again, this time selecting a different name."));
    }
    // Comparing the whole contents shows the command neither truncated the file nor wrote a
    // database into it.
    EXPECT_EQ(bytes(taken), QByteArray("precious"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Sorvend"));

    // A cancelled dialog changes nothing and says nothing.
    {
        testkit::FileDialogScript dialogs({QString()});
        testkit::MsgBoxScript msgs;
        click("cmdNewDB");
        EXPECT_EQ(msgs.count(), 0);
    }
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Sorvend"));

    // A folder that does not exist: the error box, Retry runs the step again,
    // Abort ends the command; nothing is created.
    const QString nowhere = path("missing/folder.met");
    // Saved before the command so the test can show that a failed create leaves strPath as it was.
    const QString lastPath = w->strPath();
    {
        testkit::FileDialogScript dialogs({nowhere});
        // The scripted answers are used in order: Retry runs the failing step again, which shows
        // the same box a second time, and Abort then ends the command, so exactly two boxes
        // appear.
        testkit::MsgBoxScript msgs({MsgResult::Retry, MsgResult::Abort});
        click("cmdNewDB");
        ASSERT_EQ(msgs.count(), 2);
        EXPECT_EQ(msgs.shown()[0].title, QStringLiteral("Code Gen Error"));
        EXPECT_EQ(msgs.shown()[0].buttons, platform::MsgButtons::AbortRetryIgnore);
        EXPECT_EQ(msgs.shown()[0].icon, platform::MsgIcon::Critical);
        EXPECT_EQ(msgs.shown()[0].text, QStringLiteral("    Error No. 76 \r\nThe file ") + nowhere
                                            + QStringLiteral(" could not be saved: No such file or directory."));
    }
    EXPECT_FALSE(QFileInfo::exists(nowhere));
    EXPECT_FALSE(gridShown());
    // The window is as it was before the command.
    EXPECT_EQ(w->strPath(), lastPath);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Sorvend"));
}

TEST_F(MetDataTest, TheCommandLineOpensADatabaseItNames)
{
    // The folder's name holds a blank, so the path must come through the command line quoted; the
    // upper-case MET ending is still taken as a database.
    QTemporaryDir spaced(QDir::tempPath() + QStringLiteral("/with blank XXXXXX"));
    const QString file = spaced.filePath(QStringLiteral("studies.MET"));
    openWindow();
    createThroughWindow(file);
    // cmdNew adds a second row, so the reopened file must report two records.
    click("cmdNew");
    closeWindow();

    // A path with a blank arrives in double quotes.
    platform::setCommandArguments({file});
    // The arguments come back as one string, and a path holding a blank comes back wrapped in
    // double quotes, which the window has to get past to open the file.
    ASSERT_EQ(platform::commandLine(), QLatin1Char('"') + file + QLatin1Char('"'));
    {
        testkit::MsgBoxScript msgs;
        openWindow();
        EXPECT_EQ(msgs.count(), 0);
    }
    EXPECT_EQ(w->windowTitle(), OpenCaption + file);
    EXPECT_TRUE(gridShown());
    EXPECT_EQ(panel(1), CountText + QStringLiteral("2"));
    EXPECT_TRUE(testkit::find<QPushButton>(w, QStringLiteral("cmdRenameFileAs"))->isEnabled());
    EXPECT_EQ(grid()->columnWidth(2), grid()->horizontalHeader()->defaultSectionSize());
    // Loading must not leave the busy window behind, neither after a successful open nor after the
    // failed one below.
    EXPECT_EQ(metadb::progressWindow(), nullptr);
    closeWindow();

    // A missing database: the message, no database, the design caption.
    const QString missing = path("gone.met");
    // The named file does not exist: one error box, no grid, the design caption, but the path
    // still lands in txtstrPath.
    platform::setCommandArguments({missing});
    {
        testkit::MsgBoxScript msgs;
        openWindow();
        ASSERT_EQ(msgs.count(), 1);
        EXPECT_TRUE(msgs.shown()[0].text.startsWith(
            QStringLiteral("Are you sure you're opening the right file? Something went very wrong and resulted in "
                           "the following error:\r\n")));
    }
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Sorvend"));
    EXPECT_FALSE(gridShown());
    EXPECT_EQ(testkit::text(w, QStringLiteral("txtstrPath")), missing);
    EXPECT_EQ(metadb::progressWindow(), nullptr);
    closeWindow();

    // Any other ending opens nothing.
    platform::setCommandArguments({path("study.tvq")});
    {
        // A path with another ending is passed over silently: no box, no grid, Rename stays off.
        testkit::MsgBoxScript msgs;
        openWindow();
        EXPECT_EQ(msgs.count(), 0);
    }
    EXPECT_FALSE(gridShown());
    EXPECT_FALSE(testkit::find<QPushButton>(w, QStringLiteral("cmdRenameFileAs"))->isEnabled());
}

TEST_F(MetDataTest, OpenCancelAndFailureLeaveTheWindowInAClearState)
{
    openWindow();
    // Cancel before anything was opened.
    {
        testkit::FileDialogScript dialogs({QString()});
        testkit::MsgBoxScript msgs;
        click("cmdOpenDB");
        EXPECT_EQ(msgs.count(), 0);
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.shown()[0].kind, platform::FileDialogRequest::Open);
        EXPECT_EQ(dialogs.shown()[0].filter, QStringLiteral("Database files (*.met)"));
    }
    // Even a cancelled Open with nothing loaded sets the caption to the prefix and strPath, though
    // no grid appears.
    EXPECT_EQ(w->windowTitle(), OpenCaption + w->strPath());
    EXPECT_FALSE(gridShown());

    const QString first = path("first.met");
    createThroughWindow(first);
    click("cmdNew");
    closeWindow();
    // Loading a new window before Open means the widths and alignment below are the ones Open
    // sets: column 7 at 2500 / 15, 166 by integer division, and column 0 centred.
    openWindow();
    openThroughWindow(first);
    EXPECT_EQ(w->windowTitle(), OpenCaption + first);
    EXPECT_EQ(panel(1), CountText + QStringLiteral("2"));
    EXPECT_EQ(grid()->columnWidth(7), 2500 / 15);
    EXPECT_EQ(grid()->model()->data(grid()->model()->index(0, 0), Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignCenter));

    // Cancel while a database is open keeps it and hides the panels.
    testkit::find<QWidget>(w, QStringLiteral("picPrint"))->show();
    // The print panel is shown and the results box hidden by hand, so the checks after the cancel
    // prove the command hides the one and shows the other again.
    testkit::find<QWidget>(w, QStringLiteral("txtResults"))->hide();
    {
        testkit::FileDialogScript dialogs({QString()});
        testkit::MsgBoxScript msgs;
        click("cmdOpenDB");
        EXPECT_EQ(msgs.count(), 0);
    }
    EXPECT_TRUE(gridShown());
    EXPECT_EQ(gridRows(), 2);
    EXPECT_TRUE(testkit::find<QWidget>(w, QStringLiteral("picPrint"))->isHidden());
    EXPECT_FALSE(testkit::find<QWidget>(w, QStringLiteral("txtResults"))->isHidden());

    // A file that is no study database: the message, no database, and
    // nothing of either file stays in use.
    const QString notes = path("notes.met");
    {
        // Plain text under a met name, so the ending is accepted but opening it as a study
        // database fails.
        QFile f(notes);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("just some text\n");
    }
    {
        testkit::FileDialogScript dialogs({notes});
        testkit::MsgBoxScript msgs;
        click("cmdOpenDB");
        ASSERT_EQ(msgs.count(), 1);
        EXPECT_TRUE(msgs.shown()[0].text.startsWith(QStringLiteral("Are you sure you're opening the right file?")));
    }
    EXPECT_FALSE(gridShown());
    EXPECT_EQ(w->windowTitle(), OpenCaption + notes);
    // After the failure no recordset remains and no connection to either file stays open, so the
    // database opened before was closed as well.
    EXPECT_EQ(w->StudyRecordset(), nullptr);
    EXPECT_EQ(testkit::openConnectionsTo(notes), QStringList());
    EXPECT_EQ(testkit::openConnectionsTo(first), QStringList());
    EXPECT_EQ(bytes(notes), QByteArray("just some text\n"));
    {
        testkit::MsgBoxScript msgs;
        // With no database, Save through its button and Recalculate called directly each show one
        // box, two in all.
        click("cmdSave");
        w->cmdRecalculate_Click();
        EXPECT_EQ(msgs.count(), 2);
    }

    // Loaded again without a command line, a cancelled Open names the last path.
    closeWindow();
    // The new window starts with the design caption, yet a cancelled Open then names notes.met,
    // the last path tried, so that path outlives the window that tried it.
    openWindow();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Sorvend"));
    {
        testkit::FileDialogScript dialogs({QString()});
        click("cmdOpenDB");
    }
    EXPECT_EQ(w->windowTitle(), OpenCaption + notes);
    EXPECT_FALSE(gridShown());
}

TEST_F(MetDataTest, ClosingStoresAnEditStillPending)
{
    const QString file = path("pending.met");
    openWindow();
    createThroughWindow(file);
    // The edit stays pending in the recordset: the file still holds NULL until closing writes it.
    ASSERT_TRUE(edit(0, column("Study Name"), QStringLiteral("Unsaved, 1999")));
    EXPECT_TRUE(w->StudyRecordset()->editPending());
    EXPECT_TRUE(query(file, QStringLiteral("SELECT \"Study Name\" FROM data"))[0][0].isNull());
    closeWindow();
    EXPECT_EQ(query(file, QStringLiteral("SELECT \"Study Name\" FROM data"))[0][0].toString(),
              QStringLiteral("Unsaved, 1999"));
    // Closing without a database says nothing.
    openWindow();
    testkit::MsgBoxScript msgs;
    // Close with no database open: the window goes on the next turn of the event loop, which
    // settle lets run, and shows no box.
    click("cmdClose");
    testkit::settle();
    EXPECT_EQ(metadb::metDataWindow(), nullptr);
    EXPECT_EQ(msgs.count(), 0);
}

TEST_F(MetDataTest, TheBusyWindowWorksWithAndWithoutItsPicture)
{
    // Even with a null owner the busy window appears visible and frameless; whether it animates
    // follows only from whether progbar.gif lies in the application's folder.
    metadb::showProgress(nullptr);
    metadb::frmProgress* p = metadb::progressWindow();
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->isVisible());
    EXPECT_EQ(p->windowFlags() & Qt::FramelessWindowHint, Qt::FramelessWindowHint);
    EXPECT_EQ(p->animating(), QFileInfo::exists(platform::appPath() + QStringLiteral("/progbar.gif")));
    // A second call hands back the same window rather than making another.
    metadb::showProgress(nullptr);
    EXPECT_EQ(metadb::progressWindow(), p);
    // Unloading twice in a row is accepted and leaves no busy window.
    metadb::unloadProgress();
    metadb::unloadProgress();
    EXPECT_EQ(metadb::progressWindow(), nullptr);
}
