// Every write of the study database window under a disk that fails it: a
// full disk (ENOSPC) or an input/output error (EIO) at each write, sync,
// file creation or rename the operation makes, one after the other, as
// SQLite's own tests fail its I/O. Whichever call fails, the file stays
// whole with its old values, the window shows nothing the file does not
// hold, and one message says that nothing was stored and why, in the same
// words whichever call it was.
#include "MetDataTestSupport.h"
#include "StudyFiles.h"
#include "testkit/FaultInjection.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <iostream>

using namespace metdatatest;

namespace {

// Every column of every study, as the file holds it, through a connection
// of its own.
QStringList fileRows(const QString& file)
{
    QStringList rows;
    for (const QVariantList& row : query(file, QStringLiteral("SELECT * FROM data ORDER BY rowid"))) {
        QStringList values;
        for (const QVariant& v : row)
            values << (v.isNull() ? QStringLiteral("NULL") : v.toString());
        rows << values.join(QLatin1Char('|'));
    }
    return rows;
}

struct Fault {
    const char* name;
    int error;
    bool sticky;
    const char* cause;   // the words of every message about it
};
const Fault faults[] = {
    {"a full disk", ENOSPC, false, "the disk is full"},
    {"an input/output error", EIO, false, "the disk reported an input/output error"},
    {"a disk that stays full", ENOSPC, true, "the disk is full"},
};

class MetDataWriteFaults : public MetDataTest {
protected:
    void SetUp() override
    {
        MetDataTest::SetUp();
        file = path("studies.met");
        makeStudyFile(file, QStringLiteral("S"), 6);
        openWindow();
        openThroughWindow(file);
        ASSERT_EQ(gridRows(), 6);
        // A press before: the panel and the report have something to show.
        testkit::MsgBoxScript msgs;
        click("cmdSummary");
        ASSERT_EQ(msgs.count(), 0) << msgs.texts().join(QStringLiteral(" | ")).toStdString();
    }

    // What the window shows: every summary box, the report, every cell.
    QStringList shown()
    {
        QStringList texts;
        for (QLineEdit* box : testkit::find<QWidget>(w, QStringLiteral("picMeta"))->findChildren<QLineEdit*>())
            if (box->objectName() != QLatin1String("txtMeasure"))
                texts << box->objectName() + QLatin1Char('=') + box->text();
        texts << testkit::find<QPlainTextEdit>(w, QStringLiteral("txtResults"))->toPlainText();
        for (int r = 0; r < gridRows(); ++r)
            for (int c = 0; c < grid()->model()->columnCount(); ++c)
                texts << cell(r, c);
        return texts;
    }

    // Sweeps `operation` under each fault. Each run is checked: a run that
    // showed a message is one the file refused, and must have left the file
    // and the window as they were, with one failure (`messages` boxes, the
    // last starting `lead`) naming the cause; a run that showed none
    // completed (SQLite can go on past a failed call it does not need), and
    // the file and the window show its outcome alike.
    // `setup` comes before the file and the window are looked at, `typed`
    // after (what is typed into the grid and not yet written is not what
    // the window shows once the write was refused).
    void sweep(const std::function<void()>& setup, const std::function<void()>& typed,
               const std::function<void()>& operation, int messages, const QString& lead,
               const std::function<bool()>& completed)
    {
        for (const Fault& fault : faults) {
            SCOPED_TRACE(fault.name);
            testkit::FaultPlan plan;
            plan.under = dir.path().toStdString();
            plan.calls = testkit::FaultAll;
            plan.error = fault.error;
            plan.sticky = fault.sticky;
            QStringList fileBefore, shownBefore;
            std::unique_ptr<testkit::MsgBoxScript> msgs;
            int refused = 0, completedAnyway = 0;
            const int runs = testkit::sweepFaults(
                plan,
                [&] {
                    setup();
                    fileBefore = fileRows(file);
                    shownBefore = shown();
                    typed();
                    msgs = std::make_unique<testkit::MsgBoxScript>();
                },
                operation,
                [&](int n, bool fired) {
                    SCOPED_TRACE(n);
                    const QList<platform::MsgRequest> boxes = msgs->shown();
                    msgs.reset();
                    testkit::settle();
                    EXPECT_EQ(integrity(file), QStringLiteral("ok"));
                    EXPECT_FALSE(w->StudyRecordset()->editPending());
                    if (boxes.isEmpty()) {
                        // Completed: the file holds the outcome, and the
                        // window shows it.
                        EXPECT_TRUE(completed()) << "the file does not hold what the operation wrote";
                        EXPECT_NE(fileRows(file), fileBefore);
                        if (fired)
                            ++completedAnyway;
                        return;
                    }
                    ++refused;
                    EXPECT_TRUE(fired);
                    ASSERT_EQ(boxes.size(), messages);
                    for (const platform::MsgRequest& m : boxes)
                        EXPECT_TRUE(m.text.contains(QLatin1String(fault.cause))) << m.text.toStdString();
                    EXPECT_TRUE(boxes.back().text.contains(lead)) << boxes.back().text.toStdString();
                    EXPECT_EQ(fileRows(file), fileBefore);
                    const QStringList now = shown();
                    EXPECT_EQ(now.size(), shownBefore.size());
                    for (int i = 0; i < std::min(now.size(), shownBefore.size()); ++i)
                        EXPECT_EQ(now[i], shownBefore[i]) << "shown #" << i;
                });
            EXPECT_GE(refused, 3) << "runs: " << runs;
            // For the record: the calls SQLite can do without (the folder's
            // sync after a journal is made).
            std::cerr << fault.name << ": " << runs << " failing runs, " << refused << " refused, " << completedAnyway
                      << " completed without the failed call\n";
        }
    }

    QString file;
};

TEST_F(MetDataWriteFaults, ARunTheFileRefusesStoresAndShowsNothingNew)
{
    // Each press meets other values, so that what it would store differs
    // from what the file holds.
    int round = 0;
    const auto changeTheStudies = [&] {
        ++round;
        execute(file, {QStringLiteral("UPDATE data SET \"Cohen's D\" = %1, \"Hedges' G\" = %1 WHERE \"Study Name\" = "
                                      "'S01'")
                           .arg(0.2 + 0.01 * round)});
        // The grid shows the file as it is now.
        w->StudyRecordset()->requery();
        testkit::settle();
    };
    sweep(changeTheStudies, [] {}, [this] { click("cmdSummary"); }, 2,
          QStringLiteral("    Error No. 3315 \r\nThe results could not be written to the study database: "), [this] {
              // The results of this press are in the file: the weights of
              // every study sum to 100 % and the grid shows them.
              const QList<QVariantList> sum =
                  query(file, QStringLiteral("SELECT round(sum(\"% Of Weight (d)\"), 3) FROM data"));
              return sum.size() == 1 && sum[0][0].toDouble() == 100.0 &&
                     cell(0, column("Z Score Of d")) ==
                         query(file, QStringLiteral("SELECT \"Z Score Of d\" FROM data ORDER BY rowid LIMIT 1"))[0][0]
                             .toString();
          });
}

// The grid's edits, the Include column, a new record and a delete: each one
// write of one record.
TEST_F(MetDataWriteFaults, AnEditANewRecordOrADeleteTheFileRefusesChangesNothing)
{
    int typed = 0;
    const int name = column("Study Name");
    SCOPED_TRACE("an edit saved");
    sweep(
        [] {},
        [&] {
            ++typed;
            ASSERT_TRUE(edit(0, name, QStringLiteral("Typed %1").arg(typed)));
        },
        [this] { click("cmdSave"); }, 1, QStringLiteral("Not saved: Study Name = Typed"),
        [&] { return cell(0, name) == QStringLiteral("Typed %1").arg(typed); });

    SCOPED_TRACE("Include changed, written when the grid leaves the row");
    const int include = column("Include");
    sweep(
        [&] { grid()->setCurrentIndex(grid()->model()->index(0, include)); },
        [&] {
            ASSERT_TRUE(edit(0, include, cell(0, include) == QStringLiteral("YES") ? QStringLiteral("NO")
                                                                                 : QStringLiteral("YES")));
        },
        [&] { grid()->setCurrentIndex(grid()->model()->index(1, include)); }, 1,
        QStringLiteral("Not saved: Include = "), [&] {
            return query(file, QStringLiteral("SELECT \"Include\" FROM data ORDER BY rowid LIMIT 1"))[0][0].toInt() ==
                   (cell(0, include) == QStringLiteral("YES") ? -1 : 0);
        });

    SCOPED_TRACE("a new record");
    int rows = 0;
    sweep([&] { rows = gridRows(); }, [] {}, [this] { click("cmdNew"); }, 1,
          QStringLiteral("The record was not saved: "), [&] {
              return gridRows() == rows + 1 &&
                     query(file, QStringLiteral("SELECT count(*) FROM data"))[0][0].toInt() == rows + 1;
          });

    SCOPED_TRACE("the current record deleted");
    sweep(
        [&] {
            rows = gridRows();
            grid()->setCurrentIndex(grid()->model()->index(1, name));
        },
        [] {}, [this] { click("cmdDelete"); }, 1, QStringLiteral("The record was not deleted: "), [&] {
            return gridRows() == rows - 1 &&
                   query(file, QStringLiteral("SELECT count(*) FROM data"))[0][0].toInt() == rows - 1;
        });
}

} // namespace
