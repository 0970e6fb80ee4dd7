// The export windows driven as a person would: the chooser and its two
// windows, the workbook window's dialogs, refusals, log and messages, and the
// copy window's block size, panels, copy and refusals.
#include "export_fixtures.h"
#include "metadb/frmAccess.h"
#include "metadb/frmExcel.h"
#include "metadb/frmExport.h"
#include "testkit/QtTestKit.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

using namespace exportfixtures;
using platform::MsgIcon;
using platform::MsgResult;
using testkit::click;
using testkit::find;

namespace {

// Runs fn with the first modal window other than notThis once it is shown.
void onNextModal(QObject* owner, QWidget* notThis, std::function<void(QWidget*)> fn)
{
    // The timer is parented to owner, so it is deleted with owner. It polls every 10 ms because a
    // modal window's own event loop blocks the code that opened it, and only events such as this
    // timer's tick still run while that loop is spinning.
    auto* t = new QTimer(owner);
    t->setInterval(10);
    // The timer is captured by value and stopped before fn runs. If fn opens another modal window,
    // its nested event loop keeps firing timers, and a running timer would call fn again for that
    // new window.
    QObject::connect(t, &QTimer::timeout, owner, [t, notThis, fn] {
        QWidget* m = QApplication::activeModalWidget();
        // notThis lets a nested waiter skip the window that is already modal and wait for the next
        // one it opens. With nullptr, the first modal window of any kind matches.
        if (m && m != notThis) {
            t->stop();
            fn(m);
        }
    });
    t->start();
}

// showExport blocks until the chooser closes, so every check is made inside the scripted callbacks
// and stored in locals. The locals are compared only after the call returns.
TEST(ExportChooser, OpensEachExportModalOverItself)
{
    QObject owner;
    QString caption, excelCaption, accessName;
    QStringList buttons;
    QWidget* excelParent = nullptr;
    QWidget* chooserWidget = nullptr;
    bool chooserActiveAgain = false;
    // Each waiter must be registered before the click that opens its window, because click returns
    // only after that window's modal loop has ended.
    onNextModal(&owner, nullptr, [&](QWidget* chooser) {
        chooserWidget = chooser;
        caption = chooser->windowTitle();
        buttons << testkit::text(chooser, QStringLiteral("cmdExcel"))
                << testkit::text(chooser, QStringLiteral("cmdAccess"));
        // This waiter skips the chooser and fires for the window cmdExcel opens. It records the
        // window's caption and parent, then closes it so the click below can return.
        onNextModal(&owner, chooser, [&](QWidget* excel) {
            excelCaption = excel->windowTitle();
            excelParent = excel->parentWidget();
            excel->close();
        });
        click(find(chooser, QStringLiteral("cmdExcel")));
        // This is read after the Excel window has closed and its click has returned. The chooser
        // must then be the active modal window again, which shows the Excel window ran modal over
        // it.
        chooserActiveAgain = QApplication::activeModalWidget() == chooser;
        // A fresh timer is started here. The first inner timer stopped itself when it handled the
        // Excel window, so it cannot fire for the Access window.
        onNextModal(&owner, chooser, [&](QWidget* access) {
            accessName = access->objectName();
            access->close();
        });
        click(find(chooser, QStringLiteral("cmdAccess")));
        // Closing the chooser ends the modal loop that showExport entered, so the call at the
        // bottom returns.
        chooser->close();
    });
    // Nothing parents the chooser, yet excelParent must equal the chooser, so the Excel window is
    // parented to whatever window opened it.
    metadb::showExport(nullptr);
    EXPECT_EQ(caption, QStringLiteral("Export Options"));
    EXPECT_EQ(buttons, QStringList({"Export .MET File To &Excel", "Export .MET File To &Access"}));
    EXPECT_EQ(excelCaption, QStringLiteral("Export Meta-Analysis Database To Microsoft Excel Spreadsheet"));
    EXPECT_EQ(excelParent, chooserWidget);
    EXPECT_TRUE(chooserActiveAgain);
    EXPECT_EQ(accessName, QStringLiteral("frmAccess"));
    // Each of the three windows was closed in its callback, so no modal window is left over.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// dir is declared before w, so the window is destroyed before the temporary folder removes its
// files. Each test starts with the window already shown.
class ExcelWindowTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    metadb::frmExcel w;
    void SetUp() override { w.show(); }
    QString path(const QString& name) const { return dir.filePath(name); }
    // The results box doubles as the export log. Tests read it whole, as one string.
    QString log() { return find<QPlainTextEdit>(&w, QStringLiteral("txtResults"))->toPlainText(); }
    // The FileDialogScript lives only for this one click. The database dialog therefore answers
    // with p, and later dialogs in the test are not affected by this script.
    void chooseDatabase(const QString& p)
    {
        testkit::FileDialogScript files({p});
        click(find(&w, QStringLiteral("cmdDB")));
    }
    // The database has the study table and one study row. Its second column, Cohen +95, holds 0.5,
    // which later lands in cell B2.
    QString studyDatabase()
    {
        const QString db = path(QStringLiteral("studies.met"));
        makeDatabase(db, {createStudyTable(), insertStudy({{"Study Name", "'A'"}, {"Cohen +95", "0.5"}})});
        return db;
    }
};

// The first log text is checked whole. Every caption of the listed controls is then checked, and
// both path boxes must start empty.
TEST_F(ExcelWindowTest, OpensWithItsControlsAndATrueNote)
{
    EXPECT_EQ(log(), QStringLiteral("This will convert the database into a Microsoft Excel workbook (.xlsx). Microsoft "
                                    "Excel does not need to be installed on your computer."));
    const std::pair<const char*, const char*> captions[] = {
        {"Frame1", "Select database to convert."}, {"Frame3", "New Excel spreadsheet name"}, {"Frame2", "Results"},
        {"cmdDB", "..."}, {"cmdEXL", "..."}, {"cmdConvert", "&Export File"}, {"cmdClose", "&Close"},
        {"txtDB", ""}, {"txtEXL", ""},
    };
    for (const auto& [name, caption] : captions) {
        QWidget* c = find(&w, QString::fromLatin1(name));
        ASSERT_NE(c, nullptr);
        // Frames show their caption through a "title" property. Other controls have no such
        // property and are read through testkit::text.
        const QString shown = c->property("title").isValid() ? c->property("title").toString() : testkit::text(c);
        EXPECT_EQ(shown, QString::fromLatin1(caption)) << name;
    }
}

// A path typed into txtDB is not a chosen database, so the first press is refused. The second
// press has a database chosen through the dialog but an emptied workbook name, so it is refused
// for that instead.
TEST_F(ExcelWindowTest, InputRefusals)
{
    // The script records every message box shown while it lives. The texts and icons are checked
    // after both presses.
    testkit::MsgBoxScript boxes;
    // A path typed into the database box is not a chosen database.
    testkit::type(find(&w, QStringLiteral("txtDB")), studyDatabase());
    testkit::type(find(&w, QStringLiteral("txtEXL")), path(QStringLiteral("x.xlsx")));
    click(find(&w, QStringLiteral("cmdConvert")));
    // Choosing a database through the dialog clears the first refusal, so the second press reaches
    // the check on the workbook name.
    chooseDatabase(studyDatabase());
    // retype empties the box that still held x.xlsx from the first press.
    testkit::retype(find(&w, QStringLiteral("txtEXL")), QString());
    click(find(&w, QStringLiteral("cmdConvert")));
    EXPECT_EQ(boxes.texts(),
              QStringList({"Please select a database", "Please select a name for the new spreadsheet."}));
    for (const auto& r : boxes.shown()) {
        EXPECT_EQ(r.icon, MsgIcon::None);
        EXPECT_EQ(r.buttons, platform::MsgButtons::OK);
    }
    // The refusals leave no busy cursor pushed.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // Neither press wrote the workbook it was given.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("x.xlsx"))));
}

// The database dialog and the workbook dialog share one file name. A cancelled dialog returns
// whatever name it last held, so that name still reaches the box.
TEST_F(ExcelWindowTest, DialogsShareOneFileName)
{
    QLineEdit* txtDB = find<QLineEdit>(&w, QStringLiteral("txtDB"));
    QLineEdit* txtEXL = find<QLineEdit>(&w, QStringLiteral("txtEXL"));
    const QString book = path(QStringLiteral("book.xlsx"));
    // There are four scripted answers, one per press in order: a cancel, then book, then two
    // cancels. Empty strings stand for a cancelled dialog.
    testkit::FileDialogScript files({QString(), book, QString(), QString()});
    click(find(&w, QStringLiteral("cmdDB")));   // cancelled before any choice
    EXPECT_EQ(txtDB->text(), QString());
    EXPECT_EQ(w.databasePath(), QString());
    // The workbook dialog is a save dialog, so its answer goes straight into txtEXL.
    click(find(&w, QStringLiteral("cmdEXL")));
    EXPECT_EQ(txtEXL->text(), book);
    click(find(&w, QStringLiteral("cmdDB")));   // cancelled: the dialog still holds the workbook name
    EXPECT_EQ(txtDB->text(), book);
    // databasePath follows the dialog's answer, not only the box. After this press, a convert
    // would open book.xlsx as the database.
    EXPECT_EQ(w.databasePath(), book);
    click(find(&w, QStringLiteral("cmdEXL")));  // cancelled: the name was emptied first
    EXPECT_EQ(txtEXL->text(), QString());

    // All four requests are recorded, the cancelled ones included.
    ASSERT_EQ(files.shown().size(), 4);
    const auto& db = files.shown()[0];
    EXPECT_EQ(db.kind, platform::FileDialogRequest::Open);
    EXPECT_EQ(db.filter, QStringLiteral("Meta-analysis Database (*.met)"));
    const auto& wb = files.shown()[1];
    EXPECT_EQ(wb.kind, platform::FileDialogRequest::Save);
    EXPECT_EQ(wb.filter, QStringLiteral("MS Excel Spreadsheet (*.xlsx)"));
    EXPECT_EQ(wb.defaultSuffix, QStringLiteral("xlsx"));
    // The third request, the database dialog opened again, starts from the workbook path. That
    // path is the name the two dialogs share.
    EXPECT_EQ(files.shown()[2].directory, book);
}

// Fields no cell can hold are named in one message after the save.
TEST_F(ExcelWindowTest, FieldsLeftEmptyAreNamedAtTheEnd)
{
    // The 40,000-character text is more than a cell holds, and the two-byte blob is binary data.
    // Both sit in the table's first record, which becomes sheet row 2 under the header row.
    const QString db = path(QStringLiteral("long.met"));
    makeDatabase(db, {QStringLiteral("create table [t] (id integer, notes text, picture blob)"),
                      QStringLiteral("insert into [t] values (1, '%1', x'00ff')").arg(QString(40000, QLatin1Char('n')))});
    testkit::MsgBoxScript boxes;
    chooseDatabase(db);
    const QString xlsx = path(QStringLiteral("long.xlsx"));
    testkit::type(find(&w, QStringLiteral("txtEXL")), xlsx);
    click(find(&w, QStringLiteral("cmdConvert")));
    // Only one box appears, the message naming the fields. A workbook saved this way gets no
    // success box.
    ASSERT_EQ(boxes.count(), 1);
    const QString text = boxes.texts()[0];
    EXPECT_TRUE(text.startsWith(QStringLiteral("The workbook was saved, but 2 field(s) could not go into a cell")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("t, row 2, field notes: a text of 40000 characters")));
    EXPECT_TRUE(text.contains(QStringLiteral("t, row 2, field picture: binary data of 2 bytes")));
    EXPECT_TRUE(QFile::exists(xlsx));
    // The fields left empty do not stop the log: it still ends with the last step.
    EXPECT_TRUE(log().endsWith(QStringLiteral("Done!!!!")));
}

// A successful export shows no message box. Its log is six lines joined by '\n', with no newline
// after the last one.
TEST_F(ExcelWindowTest, ExportLogsSixLinesAndSavesTheTypedName)
{
    testkit::MsgBoxScript boxes;
    chooseDatabase(studyDatabase());
    const QString xlsx = path(QStringLiteral("typed.xlsx"));
    testkit::type(find(&w, QStringLiteral("txtEXL")), xlsx);
    click(find(&w, QStringLiteral("cmdConvert")));
    EXPECT_EQ(boxes.count(), 0) << boxes.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(log().split(QLatin1Char('\n')),
              QStringList({"Opening Database...", "Creating Workbook...", "Creating Worksheet data...",
                           "Adding Column Headers...", "Adding Data from Database Table data...", "Done!!!!"}));
    // Workbook is the fixtures' reader of the saved .xlsx. B2 is the study's second field, Cohen
    // +95, in its first data row.
    Workbook book(xlsx);
    EXPECT_EQ(book.sheetNames(), QStringList({"data"}));
    EXPECT_EQ(book.cells(QStringLiteral("data"))[QStringLiteral("B2")].value, QStringLiteral("0.5"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // A second export onto it asks first; No keeps the file and says nothing more.
    const QByteArray before = readAll(xlsx);
    // The queued answer is returned by the next message box, which is the question about replacing
    // the file.
    boxes.push(MsgResult::No);
    click(find(&w, QStringLiteral("cmdConvert")));
    // The count was 0 after the first export, so this single box is the replace question and
    // nothing follows it.
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.shown()[0].buttons, platform::MsgButtons::YesNo);
    EXPECT_TRUE(boxes.texts()[0].contains(xlsx));
    // Declining writes no new line after the first export's final step.
    EXPECT_TRUE(log().endsWith(QStringLiteral("Done!!!!")));
    EXPECT_EQ(readAll(xlsx), before);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(ExcelWindowTest, ErrorIsShownAndTheLogKept)
{
    testkit::MsgBoxScript boxes;
    const QString notDb = path(QStringLiteral("notes.met"));
    // 4,096 bytes of one letter do not form a database, so the export fails while opening it.
    writeFile(notDb, QByteArray(4096, 'n'));
    chooseDatabase(notDb);
    const QString xlsx = path(QStringLiteral("never.xlsx"));
    testkit::type(find(&w, QStringLiteral("txtEXL")), xlsx);
    click(find(&w, QStringLiteral("cmdConvert")));
    ASSERT_EQ(boxes.count(), 1);
    // The message starts with the error number followed by a CRLF, as the message box text is
    // built. The check stops there, before the description.
    EXPECT_TRUE(boxes.texts()[0].startsWith(QStringLiteral("3051\r\n"))) << boxes.texts()[0].toStdString();
    EXPECT_EQ(boxes.shown()[0].icon, MsgIcon::None);
    // Only the first step was logged, and it kept its trailing newline, because the failure came
    // while opening the database.
    EXPECT_EQ(log(), QStringLiteral("Opening Database...\n"));
    EXPECT_FALSE(QFile::exists(xlsx));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // An export error leaves the window open for another try.
    EXPECT_TRUE(w.isVisible());
}

// The copy window is shown in SetUp. Its files live in a temporary folder that is removed after
// the window is destroyed.
class AccessWindowTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    metadb::frmAccess w;
    void SetUp() override { w.show(); }
    QString path(const QString& name) const { return dir.filePath(name); }
    // Status bar panels are found by the object names Panel(1) to Panel(4).
    QString panel(int i) { return testkit::text(&w, QStringLiteral("Panel(%1)").arg(i)); }
    QSlider* slider() { return find<QSlider>(&w, QStringLiteral("Slider1")); }
    QString label2() { return testkit::text(&w, QStringLiteral("Label2")); }
    // The bytes written to the source file are returned so a copy can be compared byte for byte.
    QByteArray source(const QString& name, qint64 size)
    {
        const QByteArray b = pattern(size);
        writeFile(path(name), b);
        return b;
    }
};

// By default the Mb option is chosen and the slider stands at 2. All four panels start empty.
TEST_F(AccessWindowTest, OpensWithTheDefaultBlockAndEmptyPanels)
{
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Export Meta-Analysis Database To Microsoft Access Database"));
    EXPECT_TRUE(find<QRadioButton>(&w, QStringLiteral("Option2"))->isChecked());
    EXPECT_FALSE(find<QRadioButton>(&w, QStringLiteral("Option1"))->isChecked());
    EXPECT_EQ(slider()->minimum(), 1);
    EXPECT_EQ(slider()->maximum(), 5);
    EXPECT_EQ(slider()->value(), 2);
    EXPECT_EQ(label2(), QStringLiteral("2 Mb"));
    // blockSize multiplies the slider value by the chosen unit: 2 × 1,048,576 = 2,097,152 bytes.
    EXPECT_EQ(w.blockSize(), 2 * 1048576);
    EXPECT_FALSE(find<QCheckBox>(&w, QStringLiteral("Check1"))->isChecked());
    const std::pair<const char*, const char*> texts[] = {
        {"Label3", "Source file:"}, {"Label4", "Destination file:"}, {"Label1", "Buffer:"},
        {"cmdOpen", "Browse"}, {"cmdSave", "Browse"}, {"cmdExport", "&Export File"}, {"cmdExit", "&Close"},
        {"Check1", "Let operating system process other events while copying? (Slower if box is checked)"},
        {"Text1", ""}, {"Text2", ""},
    };
    for (const auto& [name, text] : texts)
        EXPECT_EQ(testkit::text(&w, QString::fromLatin1(name)), QString::fromLatin1(text)) << name;
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(panel(i), QString()) << i;
    // At the first tick no bytes have moved, so panel 2 shows a rate of 0.0. Panel 1, the
    // completion figure, is not touched by the timer.
    testkit::settle(1150);   // the timer's first tick
    EXPECT_EQ(panel(2), QStringLiteral(" Transfer rate: 0.0 / KBps "));
    EXPECT_EQ(panel(1), QString());
}

// Switching units changes the slider's range and the size blockSize returns. The label changes
// only when the slider is moved.
TEST_F(AccessWindowTest, UnitChangesOnlyTheSliderRange)
{
    click(find(&w, QStringLiteral("Option1")));
    // In Kb the slider runs from 1 to 1023, and the value 2 is kept.
    EXPECT_EQ(slider()->maximum(), 1023);
    EXPECT_EQ(slider()->value(), 2);
    EXPECT_EQ(label2(), QStringLiteral("2 Mb"));
    // The label still reads 2 Mb, but blockSize already uses Kb: 2 × 1,024 = 2,048 bytes.
    EXPECT_EQ(w.blockSize(), 2 * 1024);
    slider()->setValue(512);
    EXPECT_EQ(label2(), QStringLiteral("512 Kb"));
    EXPECT_EQ(slider()->toolTip(), QStringLiteral("512 Kb"));
    slider()->setValue(500);
    click(find(&w, QStringLiteral("Option2")));
    // Back in Mb the maximum is 5, so the value 500 is clamped to 5.
    EXPECT_EQ(slider()->maximum(), 5);
    EXPECT_EQ(slider()->value(), 5);
    // Even after the slider value was clamped, the label keeps the last text it showed.
    EXPECT_EQ(label2(), QStringLiteral("500 Kb"));
    // blockSize uses the clamped value: 5 × 1,048,576 = 5,242,880 bytes.
    EXPECT_EQ(w.blockSize(), 5 * 1048576);
}

// There are three presses and three refusals. Browsing for a destination before a source opens no
// dialog. Exporting with both boxes empty, and then with only the source filled, both get the same
// two-box message.
TEST_F(AccessWindowTest, Refusals)
{
    testkit::MsgBoxScript boxes;
    // With no scripted answers the script only records requests. An empty list proves cmdSave
    // opened no dialog at all.
    testkit::FileDialogScript files;
    click(find(&w, QStringLiteral("cmdSave")));
    EXPECT_TRUE(files.shown().isEmpty());
    click(find(&w, QStringLiteral("cmdExport")));
    testkit::type(find(&w, QStringLiteral("Text1")), path(QStringLiteral("a.met")));
    click(find(&w, QStringLiteral("cmdExport")));
    const QString twoBoxes =
        QStringLiteral("Please select a source file in the first box and a destination and file name in the second box.");
    EXPECT_EQ(boxes.texts(), QStringList({"Select source file first!", twoBoxes, twoBoxes}));
    for (const auto& r : boxes.shown())
        EXPECT_EQ(r.icon, MsgIcon::None);
    // Panel 1 stays empty because no copy started.
    EXPECT_EQ(panel(1), QString());
}

// Four answers are scripted but only three dialogs are opened, so the last answer is never used.
TEST_F(AccessWindowTest, BrowseButtons)
{
    const QString src = path(QStringLiteral("s.met"));
    const QString dst = path(QStringLiteral("d.mdb"));
    testkit::FileDialogScript files({src, dst, QString(), QString()});
    click(find(&w, QStringLiteral("cmdOpen")));
    click(find(&w, QStringLiteral("cmdSave")));
    EXPECT_EQ(testkit::text(&w, QStringLiteral("Text1")), src);
    EXPECT_EQ(testkit::text(&w, QStringLiteral("Text2")), dst);
    // A cancelled save dialog leaves the destination box as it was.
    click(find(&w, QStringLiteral("cmdSave")));   // cancelled: Text2 stays
    EXPECT_EQ(testkit::text(&w, QStringLiteral("Text2")), dst);
    ASSERT_EQ(files.shown().size(), 3);
    EXPECT_EQ(files.shown()[0].filter, QStringLiteral("MET files (*.met)"));
    EXPECT_EQ(files.shown()[1].filter, QStringLiteral("MS Access Database (*.mdb)"));
    EXPECT_EQ(files.shown()[1].defaultSuffix, QStringLiteral("mdb"));
    EXPECT_EQ(files.shown()[1].kind, platform::FileDialogRequest::Save);
}

// The rate timer is stopped so that no tick runs during the copy. Each tick can then be driven by
// hand through Timer1_Timer.
TEST_F(AccessWindowTest, CopyReplacesALongerFileAndFillsThePanels)
{
    w.findChild<QTimer*>(QStringLiteral("Timer1"))->stop();
    const QByteArray bytes = source(QStringLiteral("three.met"), 3 * 1048576);
    const QString dst = path(QStringLiteral("copy.mdb"));
    // The old destination is 5 MB, longer than the 3 MB source. It must end up exactly the
    // source's bytes, with no tail left over.
    writeFile(dst, QByteArray(5 * 1048576, 'o'));
    testkit::type(find(&w, QStringLiteral("Text1")), path(QStringLiteral("three.met")));
    testkit::type(find(&w, QStringLiteral("Text2")), dst);
    testkit::MsgBoxScript boxes;
    click(find(&w, QStringLiteral("cmdExport")));
    ASSERT_EQ(boxes.texts(), QStringList({"File export successfully completed."}));
    EXPECT_EQ(boxes.shown()[0].icon, MsgIcon::Information);
    EXPECT_EQ(readAll(dst), bytes);
    EXPECT_EQ(panel(1), QStringLiteral("Complete: 100 %"));
    // Only the start of the elapsed time is checked, because its value depends on how fast the
    // machine copies.
    EXPECT_TRUE(panel(3).startsWith(QStringLiteral("Time: 0:0"))) << panel(3).toStdString();
    EXPECT_EQ(panel(4), QStringLiteral("Estimated Time Remaining : 00:00:00 "));
    auto* bar = find<QProgressBar>(&w, QStringLiteral("prg1"));
    // The progress bar counts bytes: its maximum and final value are the source size, 3,145,728.
    EXPECT_EQ(bar->maximum(), 3 * 1048576);
    EXPECT_EQ(bar->value(), 3 * 1048576);
    w.Timer1_Timer();   // no tick ran during the copy: the rate shows all of it
    // 3,145,728 bytes ÷ 1,024 = 3,072.0 KB counted in this single tick.
    EXPECT_EQ(panel(2), QStringLiteral(" Transfer rate: 3072.0 / KBps "));
    // No bytes have moved since the last tick, so the rate falls back to 0.0.
    w.Timer1_Timer();
    EXPECT_EQ(panel(2), QStringLiteral(" Transfer rate: 0.0 / KBps "));
    // A remaining time of "0" gives an empty text.
    EXPECT_EQ(w.TimeRemaining(QStringLiteral("0")), QString());
}

// With Check1 set the copy lets events run. The window ignores a close and a second press of
// cmdExport until the copy ends.
TEST_F(AccessWindowTest, CopyLettingEventsRunIgnoresCloseAndSecondPress)
{
    // With a 1,024-byte block, 300 × 1,024 + 5 bytes take 301 blocks, the last one 5 bytes long.
    // That gives the copy many points where queued events run.
    const QByteArray bytes = source(QStringLiteral("s.met"), 300 * 1024 + 5);
    const QString dst = path(QStringLiteral("d.mdb"));
    click(find(&w, QStringLiteral("Option1")));
    // With the Kb unit, a slider value of 1 means a block of 1,024 bytes.
    slider()->setValue(1);
    click(find(&w, QStringLiteral("Check1")));
    testkit::type(find(&w, QStringLiteral("Text1")), path(QStringLiteral("s.met")));
    testkit::type(find(&w, QStringLiteral("Text2")), dst);
    testkit::MsgBoxScript boxes;
    bool sawCopying = false;
    // The single shot fires once events are next processed. sawCopying must be true, so that
    // happens inside the copy, where it tries to close the window and start a second export.
    QTimer::singleShot(0, &w, [&] {
        sawCopying = w.copying();
        w.close();
        w.cmdExport_Click();
    });
    click(find(&w, QStringLiteral("cmdExport")));
    EXPECT_TRUE(sawCopying);
    EXPECT_TRUE(w.isVisible());
    // One success box only: the second press made during the copy started nothing.
    EXPECT_EQ(boxes.texts(), QStringList({"File export successfully completed."}));
    EXPECT_EQ(readAll(dst), bytes);
    EXPECT_FALSE(w.copying());
}

// Copying a file onto itself and copying a missing file are both refused with an exclamation icon.
// Neither touches a file on disk.
TEST_F(AccessWindowTest, FailedCopiesAreReportedAndChangeNothing)
{
    const QByteArray bytes = source(QStringLiteral("s.met"), 1000);
    testkit::MsgBoxScript boxes;
    testkit::type(find(&w, QStringLiteral("Text1")), path(QStringLiteral("s.met")));
    testkit::type(find(&w, QStringLiteral("Text2")), path(QStringLiteral("s.met")));
    // Both boxes hold the same path, so the copy would be onto itself.
    click(find(&w, QStringLiteral("cmdExport")));
    testkit::retype(find(&w, QStringLiteral("Text1")), path(QStringLiteral("missing.met")));
    testkit::retype(find(&w, QStringLiteral("Text2")), path(QStringLiteral("new.mdb")));
    // The source file no longer exists, and the destination is a new name that must not be
    // created.
    click(find(&w, QStringLiteral("cmdExport")));
    ASSERT_EQ(boxes.count(), 2);
    EXPECT_TRUE(boxes.texts()[0].contains(QStringLiteral("onto itself"))) << boxes.texts()[0].toStdString();
    EXPECT_TRUE(boxes.texts()[1].contains(QStringLiteral("File not found"))) << boxes.texts()[1].toStdString();
    for (const auto& r : boxes.shown())
        EXPECT_EQ(r.icon, MsgIcon::Exclamation);
    // The source refused as its own destination keeps all 1,000 bytes.
    EXPECT_EQ(readAll(path(QStringLiteral("s.met"))), bytes);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("new.mdb"))));
    EXPECT_FALSE(w.copying());
    EXPECT_TRUE(w.isVisible());
}

// Another program takes a lock on the source just after the first block
// and holds it. A lock that keeps readers out ends the copy after about five
// seconds with the cause; the destination stays as it was, no temporary
// file is left and the window takes the next press, which copies once the
// lock has gone. A reader's lock does not stop the copy.
TEST_F(AccessWindowTest, ALockTakenDuringTheCopyEndsItInAboutFiveSeconds)
{
    // refused marks the kinds of lock that must end the copy. A reader's lock must not.
    const struct {
        const char* name;
        testkit::LockHolder::Kind kind;
        bool refused;
    } cases[] = {
        {"exclusive", testkit::LockHolder::Exclusive, true},
        {"a write at its commit", testkit::LockHolder::Write, true},
        {"a reader", testkit::LockHolder::Read, false},
    };
    const QString src = path(QStringLiteral("studies.met"));
    const QString dst = path(QStringLiteral("studies.mdb"));
    // A 1,024-byte page size and 200 rows of more than 300 characters each spread the database
    // over many pages. With a 1 KB block the copy therefore runs for many blocks after the lock is
    // taken.
    makeDatabase(src, {QStringLiteral("PRAGMA page_size = 1024"),
                       QStringLiteral("create table t (id integer primary key, v text)")});
    fillTable(src, QStringLiteral("t"), 200,
              [](int i) { return QStringLiteral("%1, 'old %1 %2'").arg(i).arg(QString(300, QLatin1Char('.'))); });
    // The Kb unit with the slider at 1 gives 1,024-byte blocks.
    click(find(&w, QStringLiteral("Option1")));
    slider()->setValue(1);
    testkit::type(find(&w, QStringLiteral("Text1")), src);
    testkit::type(find(&w, QStringLiteral("Text2")), dst);
    auto* bar = find<QProgressBar>(&w, QStringLiteral("prg1"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The destination is reset on each pass, so a refused copy can be shown to leave these
        // exact bytes.
        writeFile(dst, "keep me");
        testkit::LockHolder holder(src, 20);
        QElapsedTimer clock;
        // A valueChanged above 0 means the first block has been copied. The invalid clock makes
        // sure the lock is taken only once, and timing starts only after the lock is held.
        const QMetaObject::Connection firstBlock = QObject::connect(bar, &QProgressBar::valueChanged, [&](int value) {
            if (value > 0 && !clock.isValid()) {
                EXPECT_TRUE(holder.lock(c.kind));
                clock.start();
            }
        });
        testkit::MsgBoxScript boxes;
        click(find(&w, QStringLiteral("cmdExport")));
        // This is the time from taking the lock to the end of the copy, which is what the refused
        // cases bound between 4 and 10 seconds.
        const double seconds = clock.elapsed() / 1000.0;
        // The lambda holds references to holder and clock, which are local to this loop pass. It
        // must be disconnected before they go, and before the retry press further down.
        QObject::disconnect(firstBlock);
        // The lock must still be held when the copy ends, so the outcome is due to the lock and
        // not to its release.
        EXPECT_TRUE(holder.holding()) << "the lock went before the copy ended";
        ASSERT_EQ(boxes.count(), 1);
        if (c.refused) {
            EXPECT_EQ(boxes.texts()[0], QStringLiteral("The file was not exported.\r\n\r\nThe database cannot be read: ")
                                            + src
                                            + QStringLiteral(" (another user is writing to it; please try again in a "
                                                             "moment)\r\n\r\nThe destination file has not been "
                                                             "changed."));
            EXPECT_EQ(boxes.shown()[0].icon, MsgIcon::Exclamation);
            EXPECT_GE(seconds, 4.0);
            EXPECT_LT(seconds, 10.0);
            EXPECT_EQ(readAll(dst), QByteArray("keep me"));
        } else {
            EXPECT_EQ(boxes.texts()[0], QStringLiteral("File export successfully completed."));
            EXPECT_LT(seconds, 4.0);
            // A copy made under a reader's lock must give the same pair as the copy made after the
            // lock is released.
            EXPECT_EQ(oldAndNew(dst), std::make_pair(200, 0));
        }
        EXPECT_FALSE(w.copying());
        EXPECT_TRUE(w.isVisible());
        // After a refused or finished copy, every button is enabled again.
        for (const char* button : {"cmdOpen", "cmdSave", "cmdExport", "cmdExit"})
            EXPECT_TRUE(find(&w, QString::fromLatin1(button))->isEnabled()) << button;

        // Once the lock has gone (and the journal of the other program's
        // write with it), the next press copies.
        holder.release();
        // Hidden files are listed too. Only the source and destination may remain, with no
        // temporary copy or journal.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                  QStringList({"studies.mdb", "studies.met"}));
        // The boxes are cleared so that this press is judged by its own box alone.
        boxes.clear();
        click(find(&w, QStringLiteral("cmdExport")));
        EXPECT_EQ(boxes.texts(), QStringList({"File export successfully completed."}));
        EXPECT_EQ(oldAndNew(dst), std::make_pair(200, 0));
        EXPECT_EQ(panel(1), QStringLiteral("Complete: 100 %"));
    }
}

} // namespace
