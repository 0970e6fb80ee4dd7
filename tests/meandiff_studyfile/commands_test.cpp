// Save As, Open, the recent-file entries and the command line, driven on a
// stand-in window as the frame would call them.
#include "meandiff/StudyFileCommands.h"
#include "platform/AppInfo.h"
#include "platform/Settings.h"
#include "platform/TestAccess.h"
#include "testkit/QtTestKit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include "TestWindow.h"

using namespace studyfile_test;
using platform::MsgResult;

namespace {

// The frame's side: changed flags set by every change of a box, the
// recent-file list, the database window.
struct FakeFrame {
    // Set by any textChanged of a line edit in the window; cleared only by recordChanged(true) or
    // by the test itself.
    bool changed = false;
    // Every path handed to addToMRU, in call order.
    QStringList added;
    // Each moveMRUToTop call as its path and entry index.
    QList<QPair<QString, int>> moved;
    // Paths handed to showDatabase.
    QStringList databases;

    // Only line edits present at construction are connected; boxes added later would not set the
    // flag.
    explicit FakeFrame(QWidget* w)
    {
        for (auto* e : w->findChildren<QLineEdit*>())
            QObject::connect(e, &QLineEdit::textChanged, [this] { changed = true; });
    }
    // withDatabase false leaves showDatabase unset, for a window that has no database window to
    // hand files to.
    frame::StudyFileHooks hooks(bool withDatabase = true)
    {
        frame::StudyFileHooks h;
        // Returns the flag as it was before any reset, so the commands can ask and clear in one
        // call.
        h.recordChanged = [this](bool reset) {
            const bool was = changed;
            if (reset)
                changed = false;
            return was;
        };
        h.addToMRU = [this](const QString& p) { added << p; };
        h.moveMRUToTop = [this](const QString& p, int i) { moved.push_back({p, i}); };
        if (withDatabase)
            h.showDatabase = [this](const QString& p) { databases << p; };
        return h;
    }
};

// Fourteen study fields in box order with leading and trailing blanks, commas, an ampersand,
// non-ASCII letters, a dash, CJK text, an emoji and empty fields, so a save and reopen must keep
// each text exactly.
const QStringList kSample = {"  Müller, Ørsted & Łukasz  ", "2003", "pre, post", "BDI–II", "", "10.5", "2", "20",
                             "Exp: 日本語 🙂", "8", "", "21", " waiting list ", "1.2345"};

// An unreadable file gives empty bytes, which the byte comparisons then fail on.
QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Raw bytes with no encoding, for damaged or foreign files; open and write results are not
// checked.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}

QString initDirSetting() { return platform::getSetting("Files", "InitDir", "<none>"); }

class StudyFileCommandsTest : public ::testing::Test {
protected:
    void SetUp() override { platform::deleteSetting("Files"); }
    QTemporaryDir dir;
    // Members are built in declaration order: the window, then the frame watching its boxes, then
    // the commands given the frame's hooks; reordering them would hand an unbuilt window or frame
    // to the next member.
    std::unique_ptr<QWidget> window = makeTestWindow();
    FakeFrame frame{window.get()};
    meandiff::StudyFileCommands cmds{window.get(), frame.hooks()};
};

} // namespace

TEST_F(StudyFileCommandsTest, SaveOpenRecentAndCommandLineRestoreEveryBox)
{
    const QString path = dir.filePath("study one.tvq");
    fill(window.get(), studyBoxes(), kSample);
    // Result boxes are filled too, to show that Open empties them.
    fill(window.get(), resultBoxes(), QStringList(resultBoxes().size(), "9.99"));
    {
        testkit::FileDialogScript files({path});
        testkit::MsgBoxScript msgs;
        EXPECT_TRUE(cmds.mnuFileSaveAs_Click());
        EXPECT_EQ(msgs.count(), 0);
        ASSERT_EQ(files.shown().size(), 1);
        EXPECT_EQ(files.shown()[0].kind, platform::FileDialogRequest::Save);
        EXPECT_EQ(files.shown()[0].directory, platform::appPath() + "/");   // the program folder at first
    }
    meandiff::StudyRecord expected;
    for (int i = 0; i < 14; ++i)
        expected.fields[i] = kSample[i];
    // The file must equal, byte for byte, what encodeStudyRecord gives for the fourteen study
    // fields; result boxes are not saved.
    EXPECT_EQ(readBytes(path), meandiff::encodeStudyRecord(expected));
    EXPECT_EQ(frame.added, QStringList{path});
    // InitDir becomes the saved file's folder with a trailing slash.
    EXPECT_EQ(initDirSetting(), dir.path() + "/");
    // The save cleared the changed flag through recordChanged(true).
    EXPECT_FALSE(frame.changed);

    // Open: the changed window asks first; No goes on. Every box is emptied,
    // the study boxes get the file's fields.
    fill(window.get(), studyBoxes(), QStringList(14, "other"));
    {
        testkit::FileDialogScript files({path});
        testkit::MsgBoxScript msgs({MsgResult::No});
        cmds.mnuFileOpen_Click();
        ASSERT_EQ(msgs.count(), 1);
        EXPECT_EQ(msgs.shown()[0].text, QString::fromUtf8(frame::kMsgUnsavedBeforeOpen));
        EXPECT_EQ(msgs.shown()[0].buttons, platform::MsgButtons::YesNoCancel);
        EXPECT_EQ(msgs.shown()[0].icon, platform::MsgIcon::Question);
        ASSERT_EQ(files.shown().size(), 1);
        EXPECT_EQ(files.shown()[0].kind, platform::FileDialogRequest::Open);
        // The Open dialog starts at InitDir joined with the last file name used.
        EXPECT_EQ(files.shown()[0].directory, dir.path() + "/study one.tvq");
        EXPECT_EQ(files.shown()[0].filter, QStringLiteral("TVQ files (*.tvq)"));
    }
    EXPECT_EQ(texts(window.get(), studyBoxes()), kSample);
    // Every result box is emptied on Open although the file carries no result fields.
    EXPECT_EQ(texts(window.get(), resultBoxes()), QStringList(resultBoxes().size(), QString()));
    // A successful Open adds the path to the recent list again, so it now appears twice.
    EXPECT_EQ(frame.added, (QStringList{path, path}));
    EXPECT_FALSE(frame.changed);

    // A recent-file entry.
    fill(window.get(), studyBoxes(), QStringList(14, "x"));
    // A different InitDir shows that opening a recent entry leaves it untouched.
    platform::saveSetting("Files", "InitDir", "/elsewhere/");
    {
        testkit::MsgBoxScript msgs({MsgResult::No});
        // No file dialog is scripted: a recent entry opens its own path, and index 2 is passed on
        // to moveMRUToTop as given.
        cmds.mnuMRU_Click(2, path);
    }
    EXPECT_EQ(texts(window.get(), studyBoxes()), kSample);
    EXPECT_EQ(frame.moved, (QList<QPair<QString, int>>{{path, 2}}));
    // A recent entry is moved, not added, so added still holds two paths.
    EXPECT_EQ(frame.added.size(), 2);
    EXPECT_EQ(initDirSetting(), QStringLiteral("/elsewhere/"));
    EXPECT_FALSE(frame.changed);

    // The command line of a fresh window: counts as unchanged, lists nothing.
    auto fresh = makeTestWindow();
    FakeFrame freshFrame(fresh.get());
    meandiff::StudyFileCommands freshCmds(fresh.get(), freshFrame.hooks());
    // The path is split at its blank as an unquoted launcher would pass it; loadCommandLine must
    // join the pieces back into the existing file.
    platform::setCommandArguments(path.split(' '));
    EXPECT_TRUE(freshCmds.loadCommandLine(platform::commandLine()));
    // Cleared at once so windows made later in the test see no arguments.
    platform::setCommandArguments({});
    EXPECT_EQ(texts(fresh.get(), studyBoxes()), kSample);
    EXPECT_FALSE(freshFrame.changed);
    // A file loaded from the command line is not added to the recent list.
    EXPECT_TRUE(freshFrame.added.isEmpty());
}

TEST_F(StudyFileCommandsTest, SaveAsCasesThatWriteNothing)
{
    fill(window.get(), studyBoxes(), kSample);
    const QString path = dir.filePath("s.tvq");

    // Cancel: silent, nothing written, flags kept.
    {
        // An empty path answers the Save dialog as a cancel.
        testkit::FileDialogScript files({QString()});
        testkit::MsgBoxScript msgs;
        EXPECT_FALSE(cmds.mnuFileSaveAs_Click());
        EXPECT_EQ(msgs.count(), 0);
    }
    // The boxes were filled after construction, so the flag stays set.
    EXPECT_TRUE(frame.changed);

    // A double quote pasted into a box: refused before the dialog, the box named.
    box(window.get(), "txtT2Sample")->setText("the \"best\" group");
    {
        testkit::FileDialogScript files({path});
        testkit::MsgBoxScript msgs;
        EXPECT_FALSE(cmds.mnuFileSaveAs_Click());
        // The quote check comes before the Save dialog, so no dialog is shown at all.
        EXPECT_TRUE(files.shown().isEmpty());
        ASSERT_EQ(msgs.count(), 1);
        // The message names the box by its caption in quotes, here the caption of txtT2Sample.
        EXPECT_TRUE(msgs.shown()[0].text.contains("\"Control Group Sample Type\""));
    }
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(frame.changed);
    // The quote is removed so the next case gets as far as writing.
    box(window.get(), "txtT2Sample")->setText("best");

    // A folder that does not exist: the message, flags and list untouched.
    {
        // A path inside a folder that does not exist makes the write itself fail.
        testkit::FileDialogScript files({dir.filePath("gone/s.tvq")});
        testkit::MsgBoxScript msgs;
        EXPECT_FALSE(cmds.mnuFileSaveAs_Click());
        ASSERT_EQ(msgs.count(), 1);
        // The text is kMsgSaveFailed, then a line naming the file and the system's reason.
        EXPECT_EQ(msgs.shown()[0].text, QString::fromUtf8(meandiff::kMsgSaveFailed) + "\nThe file "
                                            + dir.filePath("gone/s.tvq")
                                            + " could not be saved: No such file or directory.");
        EXPECT_EQ(msgs.shown()[0].buttons, platform::MsgButtons::OK);
    }
    EXPECT_TRUE(frame.changed);
    EXPECT_TRUE(frame.added.isEmpty());
    // A failed save leaves InitDir unset.
    EXPECT_EQ(initDirSetting(), QStringLiteral("<none>"));
}

TEST_F(StudyFileCommandsTest, EmptyWindowAndNameWithoutExtension)
{
    const QString path = dir.filePath("no extension");
    testkit::FileDialogScript files({path});
    // With every box empty the save still succeeds.
    EXPECT_TRUE(cmds.mnuFileSaveAs_Click());
    // Each of the fourteen fields is written as a quoted empty string, separated by commas:
    // fourteen pairs of quotes and thirteen commas, then CR LF.
    QByteArray empty;
    for (int i = 0; i < 14; ++i)
        empty += i ? ",\"\"" : "\"\"";
    EXPECT_EQ(readBytes(path), empty + "\r\n");
    // No extension is added; the file keeps exactly the chosen name.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"no extension"});
}

TEST_F(StudyFileCommandsTest, QuestionBeforeOpening)
{
    const QString saved = dir.filePath("saved.tvq");
    const QString other = dir.filePath("other.tvq");
    // A file holding an empty record, to be opened after the question.
    meandiff::writeStudyFile(other, meandiff::StudyRecord{});
    fill(window.get(), studyBoxes(), kSample);

    // Cancel: no dialog, nothing changes.
    {
        testkit::FileDialogScript files({other});
        // Cancel stops before any file dialog is shown.
        testkit::MsgBoxScript msgs({MsgResult::Cancel});
        cmds.mnuFileOpen_Click();
        EXPECT_TRUE(files.shown().isEmpty());
    }
    EXPECT_EQ(texts(window.get(), studyBoxes()), kSample);
    EXPECT_TRUE(frame.changed);

    // Yes: Save As first, then the Open dialog.
    {
        // Two scripted answers: the first for Save As, the second for Open.
        testkit::FileDialogScript files({saved, other});
        testkit::MsgBoxScript msgs({MsgResult::Yes});
        cmds.mnuFileOpen_Click();
        ASSERT_EQ(files.shown().size(), 2);
        EXPECT_EQ(files.shown()[0].kind, platform::FileDialogRequest::Save);
        EXPECT_EQ(files.shown()[1].kind, platform::FileDialogRequest::Open);
    }
    EXPECT_EQ(meandiff::readStudyFile(saved).fields[0], kSample[0]);
    // The opened file's empty record replaces every study box.
    EXPECT_EQ(texts(window.get(), studyBoxes()), QStringList(14, QString()));
    // Both the saved file and the opened one join the recent list, in that order.
    EXPECT_EQ(frame.added, (QStringList{saved, other}));

    // Unchanged window: no question; a cancelled Open dialog changes nothing.
    fill(window.get(), studyBoxes(), kSample);
    // Reset directly so the window counts as unchanged although its boxes hold text.
    frame.changed = false;
    {
        testkit::FileDialogScript files({QString()});
        testkit::MsgBoxScript msgs;
        cmds.mnuFileOpen_Click();
        EXPECT_EQ(msgs.count(), 0);
        ASSERT_EQ(files.shown().size(), 1);
        EXPECT_EQ(files.shown()[0].directory, dir.path() + "/other.tvq");   // InitDir and the last name
    }
    // A cancelled Open keeps the boxes and the unchanged flag.
    EXPECT_EQ(texts(window.get(), studyBoxes()), kSample);
    EXPECT_FALSE(frame.changed);
}

TEST_F(StudyFileCommandsTest, DamagedFilesAreReportedAndChangeNothingElse)
{
    const QString junk = dir.filePath("junk.tvq");
    // Junk without NUL bytes (a file with them is refused before the window
    // changes, as text in UTF-16).
    writeBytes(junk, QByteArray("\x7F" "ELF\x02\x01\x01\x03\x01\xFF\xFE"));
    const QString short13 = dir.filePath("short.tvq");
    // Thirteen quoted fields where fourteen are expected.
    writeBytes(short13, "\"a\",\"b\",\"c\",\"d\",\"e\",\"f\",\"g\",\"h\",\"i\",\"j\",\"k\",\"l\",\"m\"\r\n");
    const QString cut = dir.filePath("cut.tvq");
    // A valid empty record cut short, so the file ends inside it.
    writeBytes(cut, meandiff::encodeStudyRecord(meandiff::StudyRecord{}).left(30));
    const QString folder = dir.filePath("folder.tvq");
    // A folder with a study file's name, which gives an access error instead of file-not-found.
    QDir().mkdir(folder);

    struct Case {
        QString path;
        QString description;
    };
    // Each unreadable path with the description the Open message must end with.
    const QList<Case> cases = {
        {dir.filePath("missing.tvq"), "File not found"},
        {junk, "Input past end of file"},
        {short13, "Input past end of file"},
        {cut, "Input past end of file"},
        {folder, "Path/File access error"},
    };
    for (const Case& c : cases) {
        // 45 is the study and result box count together, which the emptied-boxes check after Open
        // also relies on.
        fill(window.get(), studyBoxes() + resultBoxes(), QStringList(45, "keep?"));
        frame.changed = false;
        {
            testkit::FileDialogScript files({c.path});
            testkit::MsgBoxScript msgs;
            cmds.mnuFileOpen_Click();
            ASSERT_EQ(msgs.count(), 1);
            EXPECT_EQ(msgs.shown()[0].text, QString::fromUtf8(frame::kMsgOpenFailed) + "\n" + c.description);
            EXPECT_EQ(msgs.shown()[0].icon, platform::MsgIcon::None);
        }
        // Every box is empty after the failure, so the window is cleared before the file turns out
        // to be unreadable.
        EXPECT_EQ(texts(window.get(), studyBoxes() + resultBoxes()), QStringList(45, QString())) << c.path.toStdString();
        EXPECT_TRUE(frame.added.isEmpty());
        // A failed Open adds no recent entry and leaves InitDir unset.
        EXPECT_EQ(initDirSetting(), QStringLiteral("<none>"));

        // The same file as a recent entry: its own message; the entry stays.
        fill(window.get(), studyBoxes(), QStringList(14, "keep?"));
        frame.changed = false;
        {
            testkit::MsgBoxScript msgs;
            // Recent-entry failures use kMsgRecentFailed, and the entry is not moved to the top.
            cmds.mnuMRU_Click(1, c.path);
            ASSERT_EQ(msgs.count(), 1);
            EXPECT_EQ(msgs.shown()[0].text, QString::fromUtf8(frame::kMsgRecentFailed) + "\n" + c.description);
        }
        EXPECT_EQ(texts(window.get(), studyBoxes()), QStringList(14, QString()));
        EXPECT_TRUE(frame.moved.isEmpty());

        // And named on the command line.
        auto fresh = makeTestWindow();
        FakeFrame freshFrame(fresh.get());
        // Each case is also run through a fresh window's command line, the path quoted as one
        // argument.
        meandiff::StudyFileCommands freshCmds(fresh.get(), freshFrame.hooks());
        {
            testkit::MsgBoxScript msgs;
            // A folder is no file: no piece of the command line names one.
            EXPECT_FALSE(freshCmds.loadCommandLine("\"" + c.path + "\""));
            ASSERT_EQ(msgs.count(), 1);
            // The command-line report uses kMsgCommandLineFailed and returns false; for the folder
            // the description is File not found.
            EXPECT_EQ(msgs.shown()[0].text, QString::fromUtf8(meandiff::kMsgCommandLineFailed) + "\n" +
                                                 (c.path == folder ? QString("File not found") : c.description));
        }
        EXPECT_EQ(texts(fresh.get(), studyBoxes()), QStringList(14, QString()));
    }
    // A recent entry without a path is never opened.
    testkit::MsgBoxScript msgs;
    // An empty path from a recent entry is ignored without any message.
    cmds.mnuMRU_Click(0, QString());
    EXPECT_EQ(msgs.count(), 0);
}

TEST_F(StudyFileCommandsTest, AFileBeyondTheSizeLimitIsRefusedBeforeTheWindowChanges)
{
    const QString huge = dir.filePath("huge.tvq");
    {
        QFile f(huge);   // sparse: no disk space taken
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // One byte over kLargestDataFile is the smallest size that must be refused.
        ASSERT_TRUE(f.resize(frame::kLargestDataFile + 1));
    }
    // The expected text comes from the same error builder, called with the file's size.
    const QString refusal = frame::errDataFileTooLarge(frame::kLargestDataFile + 1).description();
    fill(window.get(), studyBoxes() + resultBoxes(), QStringList(45, "keep"));
    frame.changed = false;
    {
        testkit::FileDialogScript files({huge});
        testkit::MsgBoxScript msgs;
        cmds.mnuFileOpen_Click();
        ASSERT_EQ(msgs.count(), 1);
        EXPECT_EQ(msgs.shown()[0].text, refusal);
        // This refusal carries the exclamation icon, unlike the damaged-file message, which has
        // none.
        EXPECT_EQ(msgs.shown()[0].icon, platform::MsgIcon::Exclamation);
    }
    {
        testkit::FileDialogScript files;   // none expected
        testkit::MsgBoxScript msgs;
        // The recent entry gets the same refusal and no file dialog.
        cmds.mnuMRU_Click(2, huge);
        ASSERT_EQ(msgs.count(), 1);
        EXPECT_EQ(msgs.shown()[0].text, refusal);
    }
    // Refused before anything changes: boxes, flag, recent list, moves and InitDir are all as
    // before.
    EXPECT_EQ(texts(window.get(), studyBoxes() + resultBoxes()), QStringList(45, "keep"));
    EXPECT_FALSE(frame.changed);
    EXPECT_TRUE(frame.added.isEmpty());
    EXPECT_TRUE(frame.moved.isEmpty());
    EXPECT_EQ(initDirSetting(), QStringLiteral("<none>"));
}

TEST_F(StudyFileCommandsTest, OlderWindowsFileKeepsItsAccents)
{
    const QString path = dir.filePath("old.tvq");
    // The file's bytes are not UTF-8; the expectations below give the texts they must be read as.
    writeBytes(path, "\"Fran\xE7ois & G\xF6" "del\",\"1998\",\"\x93pre\x94 \x96 post\",\"\",\"\",\"1\",\"2\",\"3\",\"\","
                     "\"4\",\"5\",\"6\",\"\",\"0.5\"\r\n");
    testkit::FileDialogScript files({path});
    cmds.mnuFileOpen_Click();
    EXPECT_EQ(box(window.get(), "TxtID")->text(), QString::fromUtf8("François & Gödel"));
    EXPECT_EQ(box(window.get(), "TxtAssess")->text(), QString::fromUtf8("“pre” – post"));
    // The last field still lands in txtD, so reading those bytes does not shift the fields.
    EXPECT_EQ(box(window.get(), "txtD")->text(), QStringLiteral("0.5"));
}

TEST_F(StudyFileCommandsTest, CommandLineEndings)
{
    const QString a = dir.filePath("a.tvq");
    const QString b = dir.filePath("b b.tvq");
    fill(window.get(), studyBoxes(), kSample);
    // The two saves take the scripted paths in turn: a holds kSample, b holds "B" in every box.
    testkit::FileDialogScript files({a, b});
    cmds.mnuFileSaveAs_Click();
    fill(window.get(), studyBoxes(), QStringList(14, "B"));
    cmds.mnuFileSaveAs_Click();

    struct Case {
        QStringList args;
        QString firstBox;
        QStringList databases;
    };
    const QString db = dir.filePath("My Studies.MET");
    writeBytes(db, "database");
    // Each case gives the arguments, the TxtID text expected after loading, and the paths expected
    // at showDatabase.
    const QList<Case> cases = {
        {{a, b}, "B", {}},                       // the last file that exists
        {{b, dir.filePath("gone.tvq")}, "B", {}},
        {{a}, kSample[0], {}},
        {{"\"" + b + "\""}, "B", {}},             // one argument with its own quotes
        {db.split(' '), QString(), {db}},       // handed to the database window
        {{"\"" + db + "\""}, QString(), {db}},
        {{dir.filePath("x.met")}, QString(), {dir.filePath("x.met")}},
        {{dir.filePath("notes.txt")}, QString(), {}},
        {{}, QString(), {}},
    };
    for (const Case& c : cases) {
        auto w = makeTestWindow();
        FakeFrame f(w.get());
        meandiff::StudyFileCommands commands(w.get(), f.hooks());
        testkit::MsgBoxScript msgs;
        // buildCommandLine joins the arguments into one line; loadCommandLine returns true in
        // every case here, including those that load nothing.
        EXPECT_TRUE(commands.loadCommandLine(platform::buildCommandLine(c.args)));
        EXPECT_EQ(msgs.count(), 0);
        // An empty TxtID means no study file was loaded.
        EXPECT_EQ(box(w.get(), "TxtID")->text(), c.firstBox);
        // A .met or .MET name goes to showDatabase even when no such file exists, as the x.met
        // case shows.
        EXPECT_EQ(f.databases, c.databases);
        EXPECT_FALSE(f.changed);
        EXPECT_TRUE(f.added.isEmpty());
    }
    // Without a database window a database on the command line does nothing.
    auto w = makeTestWindow();
    FakeFrame f(w.get());
    meandiff::StudyFileCommands commands(w.get(), f.hooks(false));
    testkit::MsgBoxScript msgs;
    // Still true and silent, and the boxes stay empty.
    EXPECT_TRUE(commands.loadCommandLine(db));
    EXPECT_EQ(msgs.count(), 0);
    EXPECT_EQ(texts(w.get(), studyBoxes()), QStringList(14, QString()));
}
