// Save As of each program's data file over an earlier file, with every
// create, write, sync, close, rename and link of the save failed in turn (a full
// disk, a failing device): one message that names the file and the cause,
// nothing reported saved (the window's changed flag and recent files as
// they were), the earlier file byte for byte, nothing left in the folder.
#include "ProgramFiles.h"
#include "testkit/FaultInjection.h"
#include "testkit/QtTestKit.h"

#include <QDir>
#include <QTemporaryDir>

using programfiles::Program;

TEST(SaveFaults, AFailedDataFileSaveIsToldAndKeepsTheEarlierFile)
{
    for (const Program& p : programfiles::programs()) {
        for (const int error : {ENOSPC, EIO}) {
            SCOPED_TRACE(std::string(p.title) + ", " + testkit::faultText(error));
            programfiles::useProgram(p.title, p.exe);
            QTemporaryDir dir;
            ASSERT_TRUE(dir.isValid());
            const QString path = dir.filePath(QString::fromLatin1(p.file));
            const QByteArray earlier("\"earlier\",\"file\"\r\n");
            std::unique_ptr<frame::MainFrame> w = programfiles::shown(p);
            testkit::FaultPlan plan;
            plan.under = dir.path().toStdString();
            plan.calls = testkit::FaultAll | testkit::FaultClose;
            plan.error = error;
            QStringList messages;
            QString recent;
            int typed = 0;
            const int runs = testkit::sweepFaults(
                plan,
                [&] {
                    ASSERT_TRUE(testkit::writeFileBytes(path, earlier));
                    programfiles::setBox(w.get(), p.boxes.constFirst(), QStringLiteral("Typed %1").arg(++typed));
                    ASSERT_TRUE(w->RecordChanged(false));
                    recent = testkit::recentFile(w.get(), 0);
                },
                [&] {
                    testkit::FileDialogScript files({path});
                    testkit::MsgBoxScript msgs;
                    programfiles::trigger(w.get(), "mnuFileSaveAs");
                    messages = msgs.texts();
                },
                [&](int n, bool fired) {
                    if (!fired) {
                        EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
                        EXPECT_FALSE(w->RecordChanged(false));
                        EXPECT_NE(testkit::fileBytes(path), earlier);
                        EXPECT_EQ(testkit::namesInFolder(dir.path()), QStringList{QString::fromLatin1(p.file)});
                        return;
                    }
                    ASSERT_EQ(messages.size(), 1) << "run " << n << ": " << messages.join(QLatin1Char('|')).toStdString();
                    EXPECT_TRUE(messages[0].contains(QDir::toNativeSeparators(path))) << messages[0].toStdString();
                    EXPECT_TRUE(messages[0].contains(QString::fromStdString(testkit::faultText(error))))
                        << messages[0].toStdString();
                    EXPECT_TRUE(w->RecordChanged(false)) << "run " << n;
                    EXPECT_EQ(testkit::recentFile(w.get(), 0), recent) << "run " << n;
                    EXPECT_EQ(testkit::fileBytes(path), earlier) << "run " << n;
                    EXPECT_EQ(testkit::namesInFolder(dir.path()), QStringList{QString::fromLatin1(p.file)}) << "run " << n;
                });
            EXPECT_GE(runs, 5);
            w->RecordChanged(true);
        }
    }
}
