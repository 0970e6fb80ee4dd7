// The Tarvoss main window with its frame: the study file through the menus,
// the recent-file list, the command line, the closing question and the
// printed report.
#include "meandiff/frmMain.h"
#include "metadb/frmMetData.h"
#include "platform/AppInfo.h"
#include "platform/Settings.h"
#include "platform/TestAccess.h"
#include "testkit/MetaDbWindows.h"
#include "testkit/QtTestKit.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <memory>

using platform::MsgResult;

namespace {

// Object names of the fourteen study boxes in the order fillStudy fills them, so values[i] lands
// in kStudyBoxes[i] and both arrays must keep the same length and order.
const char* const kStudyBoxes[14] = {"TxtID",       "TxtYear", "TxtAssess", "TxtDevice", "txtStudySample",
                                     "txtMean1",    "txtSD1",  "TxtN1",     "txtT1Sample", "txtMean2",
                                     "txtSD2",      "TxtN2",   "txtT2Sample", "txtD"};

class TarvossFiles : public ::testing::Test {
protected:
    // Each test starts with the same application identity, no stored recent-file list or Files
    // settings and an empty command line, so paths and arguments from one test cannot reach the
    // next.
    void SetUp() override
    {
        platform::setAppInfo({QStringLiteral("Tarvoss"), QStringLiteral("Tarvoss5"), 5, 0, 0});
        platform::deleteSetting(QStringLiteral("MRUFiles"));
        platform::deleteSetting(QStringLiteral("Files"));
        platform::setCommandArguments({});
        // A temporary folder that could not be made stops the test here, before any path inside it
        // is used.
        ASSERT_TRUE(dir.isValid());
    }
    // Arguments a test set are cleared again so later windows start without a command line.
    void TearDown() override { platform::setCommandArguments({}); }

    std::unique_ptr<tarvoss::frmMain> makeWindow()
    {
        // The window is shown and pending events run before it is returned, so whatever it does
        // once shown, such as loading a command-line file, has already happened when the test
        // looks.
        auto w = std::make_unique<tarvoss::frmMain>();
        w->show();
        testkit::settle();
        return w;
    }
    // Looks up a line edit under w by its object name.
    QLineEdit* box(QWidget* w, const char* name) { return testkit::find<QLineEdit>(w, QString::fromLatin1(name)); }
    void fillStudy(QWidget* w)
    {
        const char* values[14] = {"Smith, Jones", "2001", "pre to post", "BDI", "adults",
                                  "10", "2", "20", "treated", "8", "2.5", "22", "waiting list", "0.5"};
        for (int i = 0; i < 14; ++i)
            box(w, kStudyBoxes[i])->setText(QString::fromUtf8(values[i]));
    }
    // Fires the named menu action directly, as a menu click would.
    void trigger(QWidget* w, const char* action) { testkit::findAction(w, QString::fromLatin1(action))->trigger(); }

    // One temporary folder per test; everything written into it goes away with the fixture.
    QTemporaryDir dir;
};

} // namespace

TEST_F(TarvossFiles, SaveAndOpenThroughTheMenusRestoreEveryBox)
{
    const QString path = dir.filePath(QStringLiteral("study.tvq"));
    std::unique_ptr<tarvoss::frmMain> w = makeWindow();
    fillStudy(w.get());
    // The calculation fills result boxes such as TxtTarvoss, which reopening must leave empty
    // again.
    testkit::click(testkit::find(w.get(), QStringLiteral("cmdDoIt")));
    EXPECT_FALSE(box(w.get(), "TxtTarvoss")->text().isEmpty());
    // txtD is saved as a study field, so the value the calculation put there is the one reopening
    // must bring back.
    const QString expectedD = box(w.get(), "txtD")->text();   // the calculation fills it
    {
        // The scripted dialog answers with path; a plain Save As must show no message box, and any
        // that appear are printed with the failure.
        testkit::FileDialogScript files({path});
        testkit::MsgBoxScript boxes;
        trigger(w.get(), "mnuFileSaveAs");
        EXPECT_EQ(boxes.count(), 0) << boxes.texts().join(QLatin1Char('|')).toStdString();
    }
    // A successful save clears the changed flag and puts the file first in the recent list.
    EXPECT_FALSE(w->RecordChanged(false));
    EXPECT_EQ(testkit::recentFile(w.get(), 0), path);

    // After cmdNew_Click, Open asks its unsaved-changes question once; the scripted No skips
    // saving and goes straight to the Open dialog.
    w->cmdNew_Click();
    {
        testkit::FileDialogScript files({path});
        testkit::MsgBoxScript boxes({MsgResult::No});
        trigger(w.get(), "mnuFileOpen");
        EXPECT_EQ(boxes.count(), 1);   // the frame's question only, asked once
    }
    EXPECT_EQ(box(w.get(), "TxtID")->text(), QStringLiteral("Smith, Jones"));
    EXPECT_EQ(box(w.get(), "txtD")->text(), expectedD);
    // TxtTarvoss is a result, not a study field, so it stays empty after the file is read.
    EXPECT_TRUE(box(w.get(), "TxtTarvoss")->text().isEmpty());
    EXPECT_FALSE(w->RecordChanged(false));

    // The recent entry reads the file again.
    w->cmdNew_Click();
    // The changed flag is reset so the recent entry opens without a question, since no message box
    // answer is scripted here.
    w->RecordChanged(true);
    // Entry 0 is the file the Save As above added.
    trigger(w.get(), "mnuMRU(0)");
    EXPECT_EQ(box(w.get(), "TxtN2")->text(), QStringLiteral("22"));
}

TEST_F(TarvossFiles, ClosingWithChangesAndACancelledSaveKeepsTheWindow)
{
    std::unique_ptr<tarvoss::frmMain> w = makeWindow();
    fillStudy(w.get());
    {
        testkit::FileDialogScript files;   // the Save dialog is cancelled
        // Yes to the closing question starts Save As, and the cancelled Save dialog must then stop
        // the close.
        testkit::MsgBoxScript boxes({MsgResult::Yes});
        w->close();
        EXPECT_EQ(boxes.count(), 1);
    }
    // The window stays open with its changes still flagged and its boxes as they were.
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->RecordChanged(false));
    EXPECT_EQ(box(w.get(), "TxtID")->text(), QStringLiteral("Smith, Jones"));

    const QString path = dir.filePath(QStringLiteral("kept.tvq"));
    {
        // This time Save As gets a path, so the save succeeds and the close goes ahead.
        testkit::FileDialogScript files({path});
        testkit::MsgBoxScript boxes({MsgResult::Yes});
        w->close();
    }
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(QFile::exists(path));
}

TEST_F(TarvossFiles, APastedDoubleQuoteIsRefusedAtSaveAndNothingIsWritten)
{
    const QString path = dir.filePath(QStringLiteral("quote.tvq"));
    std::unique_ptr<tarvoss::frmMain> w = makeWindow();
    fillStudy(w.get());
    // A double quote in any study box makes the save refuse, so nothing reaches the file.
    box(w.get(), "TxtDevice")->setText(QStringLiteral("BDI \"short\""));
    testkit::FileDialogScript files({path});
    testkit::MsgBoxScript boxes;
    trigger(w.get(), "mnuFileSaveAs");
    // The one message is the refusal; the scripted path is never written.
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_FALSE(QFile::exists(path));
    // Nothing was saved, so the record stays marked changed.
    EXPECT_TRUE(w->RecordChanged(false));
}

TEST_F(TarvossFiles, AFileOnTheCommandLineOpensUnchanged)
{
    // The blank in the name is what the split command line below has to survive.
    const QString path = dir.filePath(QStringLiteral("with blanks.tvq"));
    {
        std::unique_ptr<tarvoss::frmMain> w = makeWindow();
        fillStudy(w.get());
        testkit::FileDialogScript files({path});
        testkit::MsgBoxScript boxes;
        trigger(w.get(), "mnuFileSaveAs");
        // The changed flag is reset before the window is destroyed at the end of this block.
        w->RecordChanged(true);
    }
    // The launcher passed the path unquoted, split at its blank.
    platform::setCommandArguments(path.split(QLatin1Char(' ')));
    // The window reads the command line while it is created and shown, before any check below.
    std::unique_ptr<tarvoss::frmMain> w = makeWindow();
    EXPECT_EQ(box(w.get(), "TxtAssess")->text(), QStringLiteral("pre to post"));
    // No closing question: a file loaded from the command line leaves the record unchanged.
    testkit::MsgBoxScript boxes;
    w->close();
    EXPECT_EQ(boxes.count(), 0);
}

// A database named on the command line opens its window once the main
// window is up, in front of it, not hidden behind it.
TEST_F(TarvossFiles, ADatabaseOnTheCommandLineOpensInFrontOfTheMainWindow)
{
    // The database file is made first through the database window's new-database button, with the
    // scripted dialog supplying this path.
    const QString met = dir.filePath(QStringLiteral("studies.met"));
    {
        testkit::MsgBoxScript msgs;
        testkit::FileDialogScript dialogs({met});
        metadb::frmMetData* made = metadb::showMetData();
        testkit::settle();
        testkit::find<QPushButton>(made, QStringLiteral("cmdNewDB"))->click();
        made->close();
        testkit::settle();
    }
    ASSERT_TRUE(QFile::exists(met));
    platform::setCommandArguments({met});
    testkit::MsgBoxScript msgs;
    // The window reads the command line while it is constructed, before show().
    tarvoss::frmMain w;
    // Not while the main window loads, before it is shown ...
    EXPECT_TRUE(!metadb::metDataWindow() || !metadb::metDataWindow()->isVisible());
    w.show();
    // A longer settle gives the database window, opened only after the main window appears, time
    // to show and become active.
    testkit::settle(50);
    // ... but once it is: in front, with the keyboard.
    QWidget* db = metadb::metDataWindow();
    ASSERT_TRUE(db);
    EXPECT_TRUE(db->isVisible());
    EXPECT_EQ(QApplication::activeWindow(), db);
    EXPECT_EQ(msgs.count(), 0) << msgs.texts().join(QStringLiteral(" | ")).toStdString();
    db->close();
    testkit::settle();
    // No to the closing question lets the main window close without saving.
    testkit::MsgBoxScript closing({MsgResult::No});
    w.close();
}

TEST_F(TarvossFiles, PrintReportFromTheMenuWritesThePdf)
{
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    std::unique_ptr<tarvoss::frmMain> w = makeWindow();
    fillStudy(w.get());
    // The calculation runs first so the report has a TxtTarvoss value to print.
    testkit::click(testkit::find(w.get(), QStringLiteral("cmdDoIt")));
    // The scripted print dialog sends the output to the pdf path.
    testkit::PrintDialogScript print(pdf);
    testkit::MsgBoxScript boxes;
    trigger(w.get(), "mnuFilePrint");
    EXPECT_EQ(print.count(), 1);
    const QString text = testkit::pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Smith, Jones"))) << text.toStdString();
    // The calculated result must reach the printed text as well as the study identifier.
    EXPECT_TRUE(text.contains(box(w.get(), "TxtTarvoss")->text())) << text.toStdString();
    // The changed flag is reset before the window is destroyed.
    w->RecordChanged(true);
}
