// A run whose results the file takes but does not keep (a trigger of the
// file ignores, deletes or changes the run's updates) says so as for any
// write that fails: nothing of the run stays in the file, the panel and the
// report show what they showed, the records what the file holds.
#include "RunHarness.h"

#include "testkit/FaultInjection.h"

#include <QLineEdit>
#include <QSqlQuery>

using runharness::RunHarness;
using runharness::Study;

namespace {

// Twelve studies S01 .. S12 whose result columns hold 9.
QList<Study> twelveStudies()
{
    QList<Study> rows;
    for (int i = 1; i <= 12; ++i)
        rows << Study{{QStringLiteral("Study Name"), QStringLiteral("S%1").arg(i, 2, 10, QLatin1Char('0'))},
                      {QStringLiteral("Year of Study"), QStringLiteral("2000")},
                      {QStringLiteral("Include"), QStringLiteral("1")},
                      {QStringLiteral("Cohen's D"), QString::number(0.05 * i)},
                      {QStringLiteral("Hedges' G"), QString::number(0.05 * i)},
                      {QStringLiteral("Total N"), QString::number(20 + 2 * i)},
                      {QStringLiteral("N 1"), QString::number(10 + i)},
                      {QStringLiteral("N 2"), QString::number(10 + i)},
                      {QStringLiteral("Z Score Of d"), QStringLiteral("9")},
                      {QStringLiteral("Z Score Of g"), QStringLiteral("9")},
                      {QStringLiteral("% Of Weight (d)"), QStringLiteral("9")},
                      {QStringLiteral("% Of Weight (g)"), QStringLiteral("9")}};
    return rows;
}

// The line by which each failure message names the file the run was made on.
QString inFile(const RunHarness& h)
{
    return QStringLiteral("\r\nStudy database: ") + h.path;
}

// The studies and their four result columns as the file holds them.
QStringList fileRows(const RunHarness& h)
{
    QSqlQuery q(h.connection->database());
    EXPECT_TRUE(q.exec(QStringLiteral("SELECT \"Study Name\", \"Z Score Of d\", \"Z Score Of g\", \"% Of Weight (d)\", "
                                      "\"% Of Weight (g)\" FROM data ORDER BY \"Study Name\"")));
    QStringList rows;
    while (q.next()) {
        QStringList row{q.value(0).toString()};
        for (int c = 1; c <= 4; ++c)
            row << (q.value(c).isNull() ? QStringLiteral("NULL") : platform::numText(q.value(c).toDouble()));
        rows << row.join(QLatin1Char(' '));
    }
    return rows;
}

} // namespace

TEST(MetaRunStoredResults, ResultsTheFileDoesNotKeepAreAFailedWrite)
{
    struct Case {
        const char* what;
        const char* trigger;
        int notKept;   // studies whose results the file does not keep
    };
    const Case cases[] = {
        {"every update ignored", "BEFORE UPDATE ON data BEGIN SELECT RAISE(IGNORE); END", 12},
        {"every updated study deleted", "AFTER UPDATE ON data BEGIN DELETE FROM data WHERE rowid = NEW.rowid; END",
         12},
        {"some updates ignored",
         "BEFORE UPDATE ON data WHEN OLD.\"Study Name\" IN ('S03', 'S07', 'S11') BEGIN SELECT RAISE(IGNORE); END", 3},
        {"one result changed",
         "AFTER UPDATE ON data WHEN NEW.\"Study Name\" = 'S05' BEGIN "
         "UPDATE data SET \"% Of Weight (d)\" = 0 WHERE rowid = NEW.rowid; END",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunHarness h;
        h.add(twelveStudies());
        h.connection->execute(QStringLiteral("CREATE TRIGGER keep ") + QLatin1String(c.trigger));
        h.open();
        const QStringList before = fileRows(h);
        h.box(QStringLiteral("txtWeightedD"))->setText(QStringLiteral("old"));
        h.box(QStringLiteral("txtDStat"))->setText(QStringLiteral("old"));
        h.txtResults->setPlainText(QStringLiteral("previous report"));
        {
            testkit::MsgBoxScript boxes;
            h.run();
            const QString failure = QStringLiteral("The results could not be written to the study database: the "
                                                   "file did not keep the results of %1 of the 12 studies as they "
                                                   "were written (a trigger of the file may ignore, change or delete "
                                                   "them).")
                                        .arg(c.notKept) +
                                    inFile(h);
            EXPECT_EQ(boxes.texts(), (QStringList{QStringLiteral("Data error event hit err: ") + failure,
                                                  QStringLiteral("    Error No. 3315 \r\n") + failure}));
            EXPECT_TRUE(boxes.count() == 2 && boxes.shown()[1].title == QStringLiteral("Code Gen Error"));
        }
        // Nothing of the run is in the file, and the window shows it so.
        EXPECT_EQ(fileRows(h), before);
        EXPECT_FALSE(h.studies.inWrite());
        ASSERT_EQ(h.studies.recordCount(), 12);
        const int z = h.studies.fieldIndex(QStringLiteral("Z Score Of d"));
        for (int r = 0; r < 12; ++r)
            EXPECT_EQ(h.studies.valueAt(r, z).toDouble(), 9) << r;
        EXPECT_EQ(h.text(QStringLiteral("txtWeightedD")), QStringLiteral("old"));
        EXPECT_EQ(h.text(QStringLiteral("txtDStat")), QStringLiteral("old"));
        EXPECT_EQ(h.txtResults->toPlainText(), QStringLiteral("previous report"));

        // Without the trigger the same run keeps its results.
        h.connection->execute(QStringLiteral("DROP TRIGGER keep"));
        testkit::MsgBoxScript boxes;
        h.run();
        EXPECT_EQ(boxes.count(), 0) << boxes.texts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(h.text(QStringLiteral("txtDStat")), QStringLiteral("12"));
        EXPECT_NE(fileRows(h), before);
        EXPECT_EQ(h.stored(QStringLiteral("% Of Weight (d)"), QStringLiteral("S05")),
                  platform::numText(platform::roundHalfEven(30.0 / 396 * 100, 5)));
    }
}

// A file that refuses one study's results (a trigger another tool added
// aborts its update): the studies written before it are not left with this
// run's results and the rest with the run before's. Nothing of the run is
// committed, and the message gives the file's own reason.
TEST(MetaRunStoredResults, OneStudyRefusedLeavesNoneOfTheRunsResults)
{
    for (const char* refused : {"S01", "S07", "S12"}) {
        SCOPED_TRACE(refused);
        RunHarness h;
        h.add(twelveStudies());
        h.open();
        {
            testkit::MsgBoxScript boxes;
            h.run();
            ASSERT_EQ(boxes.count(), 0) << boxes.texts().join(QStringLiteral(" | ")).toStdString();
        }
        const QString weightedD = h.text(QStringLiteral("txtWeightedD"));
        const QString report = h.txtResults->toPlainText();
        // Other values, and the trigger.
        h.connection->execute(QStringLiteral("UPDATE data SET \"Total N\" = \"Total N\" * 2 WHERE \"Study Name\" <= 'S06'"));
        h.connection->execute(QStringLiteral("CREATE TRIGGER locked BEFORE UPDATE OF \"Z Score Of d\" ON data WHEN "
                                             "OLD.\"Study Name\" = '%1' BEGIN SELECT RAISE(ABORT, '%1 is locked.'); END")
                                  .arg(QLatin1String(refused)));
        const QStringList before = fileRows(h);
        {
            testkit::MsgBoxScript boxes;
            h.run();
            const QString failure =
                QStringLiteral("The results could not be written to the study database: %1 is locked.").arg(QLatin1String(refused)) +
                inFile(h);
            EXPECT_EQ(boxes.texts(), (QStringList{QStringLiteral("Data error event hit err: ") + failure,
                                                  QStringLiteral("    Error No. 3315 \r\n") + failure}));
        }
        EXPECT_EQ(fileRows(h), before);
        EXPECT_FALSE(h.studies.inWrite());
        EXPECT_EQ(h.text(QStringLiteral("txtWeightedD")), weightedD);
        EXPECT_EQ(h.txtResults->toPlainText(), report);
    }
}

// What the run gives back when the file refuses its results: no box texts
// (its header's promise), no report, no Rosenthal results; the failure
// names the cause.
TEST(MetaRunStoredResults, ResultsTheDiskRefusesLeaveNoBoxTexts)
{
    RunHarness h;
    h.add(twelveStudies());
    h.open();
    testkit::FaultPlan plan;
    plan.under = h.dir.path().toStdString();
    plan.calls = testkit::FaultWrite;
    plan.failAt = 1;
    plan.error = ENOSPC;
    plan.sticky = true;
    metastats::RunOutcome out;
    {
        testkit::FaultInjection fault(plan);
        metastats::RunInput input;
        input.connection = h.connection;
        input.studies = &h.studies;
        input.path = h.path;
        out = metastats::runMetaAnalysis(input);
        EXPECT_TRUE(fault.fired());
    }
    EXPECT_TRUE(out.boxes.isEmpty());
    EXPECT_FALSE(out.reportMade);
    EXPECT_FALSE(out.rosenthal.has_value());
    ASSERT_EQ(out.messages.size(), 2u);
    EXPECT_EQ(out.messages[0].text, QStringLiteral("Data error event hit err: The results could not be written to "
                                                   "the study database: the disk is full.") +
                                        inFile(h));
    EXPECT_FALSE(h.studies.inWrite());
    const int z = h.studies.fieldIndex(QStringLiteral("Z Score Of d"));
    for (int r = 0; r < 12; ++r)
        EXPECT_EQ(h.studies.valueAt(r, z).toDouble(), 9) << r;
    EXPECT_EQ(h.stored(QStringLiteral("Z Score Of d"), QStringLiteral("S05")), QStringLiteral("9"));
}

// A step that fails keeps what the steps before it wrote, unless the file
// refuses that: then nothing of the run is in the file, and the refusal is
// the failure shown.
TEST(MetaRunStoredResults, WhatTheStepsWroteBeforeAFailureIsStoredWholeOrNotAtAll)
{
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "refused" : "taken");
        RunHarness h;
        // A d so large that the fail-safe step's Orwin numbers overflow,
        // after the sample-size weights were written.
        h.add({Study{{QStringLiteral("Study Name"), QStringLiteral("A")},
                     {QStringLiteral("Year of Study"), QStringLiteral("2000")},
                     {QStringLiteral("Include"), QStringLiteral("1")},
                     {QStringLiteral("Cohen's D"), QStringLiteral("1e308")},
                     {QStringLiteral("Total N"), QStringLiteral("1")},
                     {QStringLiteral("Used SD"), QStringLiteral("1")},
                     {QStringLiteral("Z Score Of d"), QStringLiteral("9")},
                     {QStringLiteral("% Of Weight (d)"), QStringLiteral("9")}}});
        if (refused)
            h.connection->execute(QStringLiteral("CREATE TRIGGER locked BEFORE UPDATE ON data BEGIN "
                                                 "SELECT RAISE(ABORT, 'The studies are locked.'); END"));
        h.open();
        h.box(QStringLiteral("txtWeightedD"))->setText(QStringLiteral("old"));
        testkit::MsgBoxScript boxes;
        h.run();
        ASSERT_GE(boxes.count(), 2);
        const QString failure = refused ? QStringLiteral("The results could not be written to the study database: The "
                                                         "studies are locked.")
                                        : QStringLiteral("Overflow");
        EXPECT_EQ(boxes.shown()[boxes.count() - 2].text, QStringLiteral("Data error event hit err: ") + failure + inFile(h));
        EXPECT_EQ(h.stored(QStringLiteral("% Of Weight (d)"), QStringLiteral("A")),
                  refused ? QStringLiteral("9") : QStringLiteral("100"));
        EXPECT_EQ(h.text(QStringLiteral("txtWeightedD")), refused ? QStringLiteral("old") : QStringLiteral("1") + QString(308, QLatin1Char('0')));
        EXPECT_FALSE(h.studies.inWrite());
    }
}
