// A data file with a second name is saved into the file itself, as another
// name of it keeps it; a save cut off by a kill at any of its calls leaves,
// once the program opens the file, the record saved before or the new one,
// never a mix, and the person is told when the earlier record was written
// back.
#include "ProgramFiles.h"
#include "frame/DataFileLine.h"
#include "testkit/FaultInjection.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

using platform::MsgResult;

namespace {

// The record of each box: the first and the second record differ in every
// box, and the second is long enough to take several writes.
QStringList record(const programfiles::Program& p, const QString& lead, int length)
{
    QStringList fields;
    for (int i = 0; i < p.boxes.size(); ++i)
        fields << lead + QString::number(i) + QString(length, lead.at(0));
    return fields;
}

} // namespace

TEST(InterruptedSave, OpeningTheFileAfterASaveKilledAtAnyCallShowsOneWholeRecord)
{
    for (const programfiles::Program& p : programfiles::programs()) {
        SCOPED_TRACE(p.title);
        programfiles::useProgram(p.title, p.exe);
        QTemporaryDir dir;
        const QString path = dir.filePath(QString::fromLatin1(p.file));
        const QString other = dir.filePath(QStringLiteral("kept elsewhere"));
        // Long enough for every box, and for more than one write of the file.
        const QStringList before = record(p, QStringLiteral("a"), 3), after = record(p, QStringLiteral("b"), 9000);
        auto w = programfiles::shown(p);
        int killed = 0, toldOf = 0;
        for (int n = 1; n < 200; ++n) {
            QFile::remove(path);
            QFile::remove(other);
            frame::writeDataFile(path, before);
            ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
            testkit::FaultPlan plan;
            plan.under = dir.path().toStdString();
            plan.calls = testkit::FaultAll | testkit::FaultClose | testkit::FaultUnlink;
            const int result = testkit::runKilledAt(plan, n, [&] {
                frame::writeDataFile(path, after);
                return 0;
            });
            if (result >= 0) {
                EXPECT_EQ(result, 0);
                break;
            }
            ++killed;
            const QByteArray atKill = testkit::fileBytes(path);
            const bool torn = atKill != frame::encodeDataLine(before) && atKill != frame::encodeDataLine(after);

            testkit::MsgBoxScript msgs({MsgResult::No});
            {
                testkit::FileDialogScript files({path});
                w->RecordChanged(false);
                programfiles::trigger(w.get(), "mnuFileOpen");
                testkit::settle();
            }
            QStringList shownRecord;
            for (const QString& box : p.boxes)
                shownRecord << testkit::text(w.get(), box);
            EXPECT_TRUE(shownRecord == before || shownRecord == after) << "kill " << n;
            const QStringList told = msgs.texts().filter(QStringLiteral("was cut off"));
            EXPECT_LE(told.size(), 1) << "kill " << n;
            if (torn) {
                EXPECT_EQ(told.size(), 1) << "kill " << n << ": " << msgs.texts().join(QLatin1Char('|')).toStdString();
                EXPECT_EQ(shownRecord, before) << "kill " << n;
            }
            if (!told.isEmpty()) {
                ++toldOf;
                EXPECT_TRUE(told.first().contains(QDir::toNativeSeparators(path))) << told.first().toStdString();
            }
            EXPECT_EQ(testkit::fileBytes(other), testkit::fileBytes(path)) << "kill " << n;
            for (const QString& name : testkit::namesInFolder(dir.path()))
                EXPECT_FALSE(name.endsWith(QStringLiteral(".undo"))) << "kill " << n << ": " << name.toStdString();
        }
        EXPECT_GE(killed, 5);
        EXPECT_GE(toldOf, 2);
        w->RecordChanged(false);
    }
}
