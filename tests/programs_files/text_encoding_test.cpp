// The text encodings of a data file in the three programs: UTF-8 (with or
// without its mark) and the Windows-1252 of older files open; a file in
// UTF-16, as some editors save text, is refused with a message that names
// the file and the encoding, from File > Open, a recent-file entry and the
// command line, and the window, its current file, the recent-file list and
// the changed flags stay as they were.
#include "ProgramFiles.h"
#include "frame/DataFileLine.h"
#include "frame/DataFileWindow.h"

#include <QDir>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using programfiles::Program;
using programfiles::trigger;

// The text of a record line in the encoding, with or without its mark.
QByteArray encoded(const QString& line, QStringConverter::Encoding encoding, bool mark)
{
    // WriteBom puts the encoding's byte-order mark before the text, and Default writes the text
    // alone, so in the unmarked UTF-16 cases only the NUL bytes around each ASCII character show
    // the encoding.
    QStringEncoder encoder(encoding, mark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
    return encoder.encode(line);
}

} // namespace

TEST(TextEncoding, AFileInUtf16IsRefusedAndChangesNothing)
{
    // The first field holds letters outside ASCII, so a misread encoding shows as a different
    // first box after opening, and the Windows-1252 case gets bytes above 127.
    const QString first = QString::fromUtf8("Müller & Café");
    // Each case gives the bytes of the test file, made from the program's own record line, and
    // whether it must be refused. The UTF-8 and Windows-1252 cases are controls that must open.
    const struct {
        const char* name;
        std::function<QByteArray(const QString& line)> bytes;
        bool refused;
    } cases[] = {
        {"UTF-16 LE with its mark", [](const QString& l) { return encoded(l, QStringConverter::Utf16LE, true); },
         true},
        {"UTF-16 BE with its mark", [](const QString& l) { return encoded(l, QStringConverter::Utf16BE, true); },
         true},
        {"UTF-16 LE without a mark (NUL bytes)",
         [](const QString& l) { return encoded(l, QStringConverter::Utf16LE, false); }, true},
        {"UTF-16 BE without a mark (NUL bytes)",
         [](const QString& l) { return encoded(l, QStringConverter::Utf16BE, false); }, true},
        {"a program, with NUL bytes",
         [](const QString&) { return QByteArray("\x7F" "ELF\x02\x01\x01\x00\x00\xFF\xFE", 12); }, true},
        {"UTF-8 with its mark", [](const QString& l) { return encoded(l, QStringConverter::Utf8, true); }, false},
        {"Windows-1252 of an older file", [](const QString& l) { return l.toLatin1(); }, false},
    };
    // Each program runs each case with its own temporary folder and its own window, so nothing
    // carries from one case to the next.
    for (const Program& p : programfiles::programs()) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(p.title) + ", " + c.name);
            programfiles::useProgram(p.title, p.exe);
            QTemporaryDir dir;
            QStringList fields(p.boxes.size(), QStringLiteral("1"));
            fields.first() = first;
            const QString path = dir.filePath(QString::fromLatin1(p.file));
            // The record is encoded as the program writes it and read back as text, and only then
            // encoded again by the case.
            const QByteArray bytes = c.bytes(QString::fromUtf8(frame::encodeDataLine(fields)));
            ASSERT_TRUE(testkit::writeFileBytes(path, bytes));
            // The window holds a file opened before.
            const QString earlier = dir.filePath(QStringLiteral("earlier-") + QString::fromLatin1(p.file));
            // The earlier file holds "earlier" and "2" where the test file holds the accented text
            // and "1", so a load of any part of the test file changes the box texts.
            QStringList earlierFields(p.boxes.size(), QStringLiteral("2"));
            earlierFields.first() = QStringLiteral("earlier");
            ASSERT_TRUE(testkit::writeFileBytes(earlier, frame::encodeDataLine(earlierFields)));

            // Opening the earlier file first gives the window a current file and a recent entry,
            // and the refusals below must keep both.
            std::unique_ptr<frame::MainFrame> w = programfiles::shown(p);
            {
                testkit::FileDialogScript files({earlier});
                testkit::MsgBoxScript msgs;
                trigger(w.get(), "mnuFileOpen");
                ASSERT_EQ(msgs.count(), 0) << msgs.texts().join('|').toStdString();
            }
            // These box texts are the baseline that expectUnchanged compares against after each
            // refusal.
            const QStringList before = frame::windowBoxTexts(w.get(), p.boxes);
            ASSERT_EQ(before.first(), QStringLiteral("earlier"));

            // A file that must open loads with no message and shows the accented text in the first
            // box. The case then ends there.
            if (!c.refused) {
                testkit::FileDialogScript files({path});
                testkit::MsgBoxScript msgs;
                trigger(w.get(), "mnuFileOpen");
                EXPECT_EQ(msgs.count(), 0) << msgs.texts().join('|').toStdString();
                EXPECT_EQ(frame::windowBoxText(w.get(), p.boxes.first()), first);
                w->RecordChanged(true);
                continue;
            }

            // A refusal is exactly one message, with an exclamation icon, that names the file in
            // native separators inside double quotes and names UTF-16.
            auto expectRefused = [&](const testkit::MsgBoxScript& msgs, const char* how) {
                ASSERT_EQ(msgs.count(), 1) << how;
                const QString text = msgs.shown()[0].text;
                EXPECT_TRUE(text.contains(QStringLiteral("\"%1\"").arg(QDir::toNativeSeparators(path)))) << how << ": "
                                                                                                 << text.toStdString();
                EXPECT_TRUE(text.contains(QStringLiteral("UTF-16"))) << how << ": " << text.toStdString();
                EXPECT_EQ(msgs.shown()[0].icon, platform::MsgIcon::Exclamation) << how;
            };
            // Nothing changes on a refusal: the same box texts, no changed flag reported, and the
            // refused file's bytes as written.
            auto expectUnchanged = [&](const char* how) {
                EXPECT_EQ(frame::windowBoxTexts(w.get(), p.boxes), before) << how;
                EXPECT_FALSE(w->RecordChanged(false)) << how;
                EXPECT_EQ(testkit::fileBytes(path), bytes) << how;
            };
            {
                testkit::FileDialogScript files({path});
                testkit::MsgBoxScript msgs;
                trigger(w.get(), "mnuFileOpen");
                expectRefused(msgs, "Open");
            }
            expectUnchanged("Open");
            // A refused Open adds no recent entry, so the earlier file still leads the list.
            EXPECT_EQ(testkit::recentFile(w.get(), 0), earlier);

            // The refused file is put at the head of the recent list by hand, so that entry 0
            // opens it.
            w->AddToMRU(path);
            {
                testkit::MsgBoxScript msgs;
                trigger(w.get(), "mnuMRU(0)");
                expectRefused(msgs, "recent file");
            }
            expectUnchanged("recent file");
            EXPECT_EQ(testkit::recentFile(w.get(), 0), path);   // the entry stays where it was
            EXPECT_EQ(testkit::recentFile(w.get(), 1), earlier);

            // Morvane saves to its current file: still the one opened before.
            if (QLatin1String(p.title) == QLatin1String("Morvane")) {
                // This shows that the refused file did not become Morvane's current file. Save
                // writes the earlier file with no dialog and no message, and it leaves the refused
                // file's bytes alone.
                programfiles::setBox(w.get(), p.boxes.first(), QStringLiteral("saved"));
                testkit::FileDialogScript files;   // none expected
                testkit::MsgBoxScript msgs;
                trigger(w.get(), "mnuSave");
                EXPECT_EQ(msgs.count(), 0) << msgs.texts().join('|').toStdString();
                earlierFields.first() = QStringLiteral("saved");
                EXPECT_EQ(testkit::fileBytes(earlier), frame::encodeDataLine(earlierFields));
                EXPECT_EQ(testkit::fileBytes(path), bytes);
            }
            w->RecordChanged(true);
            // The window is destroyed before the command-line check, which starts a new window of
            // its own.
            w.reset();

            // The window that starts next reads this path from the command arguments when it is
            // shown.
            platform::setCommandArguments({path});
            {
                testkit::MsgBoxScript msgs;
                std::unique_ptr<frame::MainFrame> started = programfiles::shown(p);
                expectRefused(msgs, "command line");
                // All boxes are empty and the changed flag is clear, so nothing of the refused
                // file was loaded at start.
                EXPECT_EQ(frame::windowBoxTexts(started.get(), p.boxes), QStringList(p.boxes.size(), QString()));
                EXPECT_FALSE(started->RecordChanged(false));
            }
            // The arguments are cleared so that later cases start their windows without a file.
            platform::setCommandArguments({});
        }
    }
}
