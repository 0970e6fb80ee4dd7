// No sample size below 0: typed into the grid's N 1, N 2 or Total N, or
// imported from the main window, it is refused with a message and nothing
// is stored; one that another tool stored counts as a missing N in a run.
#include "MetDataTestSupport.h"
#include "meandiff/frmMain.h"
#include "metadb/StudyTable.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

using namespace metdatatest;

namespace {

QString negativeRefusal(const QString& typed, const char* field)
{
    return QStringLiteral("The value '%1' cannot be stored in the field '%2': a sample size cannot be negative.")
        .arg(typed, QLatin1String(field));
}

class MetDataSampleSize : public MetDataTest {
protected:
    void SetUp() override
    {
        MetDataTest::SetUp();
        file = path("sizes.met");
        openWindow();
        createThroughWindow(file);
        w->activateWindow();
    }

    // Types `text` into a cell's editor and presses Enter, as a user does.
    void type(int row, const char* field, const QString& text)
    {
        testkit::settle();
        const QModelIndex index = grid()->model()->index(row, column(field));
        grid()->setCurrentIndex(index);
        grid()->edit(index);
        testkit::settle();
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_TRUE(editor && grid()->viewport()->isAncestorOf(editor)) << "no editor on " << field;
        editor->clear();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        testkit::settle();
    }

    QString file;
};

} // namespace

TEST_F(MetDataSampleSize, ANegativeSampleSizeTypedIsRefusedAndNothingStored)
{
    // The window is told of the refusal, and the file keeps what it held.
    for (const char* field : {"Total N", "N 1", "N 2"}) {
        SCOPED_TRACE(field);
        for (const QString& typed : {QStringLiteral("-50"), QStringLiteral("-0.5")}) {
            const QByteArray before = bytes(file);
            testkit::MsgBoxScript msgs;
            type(0, field, typed);
            click("cmdSave");
            ASSERT_EQ(msgs.count(), 1) << msgs.texts().join(QStringLiteral(" | ")).toStdString();
            EXPECT_EQ(msgs.shown()[0].text, negativeRefusal(typed, field));
            EXPECT_FALSE(w->StudyRecordset()->editPending());
            EXPECT_EQ(cell(0, column(field)), QString());
            EXPECT_TRUE(bytes(file) == before) << "the file was written";
        }
        // 0 and more are sample sizes.
        testkit::MsgBoxScript msgs;
        type(0, field, QStringLiteral("0"));
        click("cmdSave");
        EXPECT_EQ(msgs.count(), 0) << msgs.texts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(query(file, QStringLiteral("SELECT \"%1\" FROM data").arg(QLatin1String(field)))[0][0].toDouble(), 0);
    }
}

// The main window's study, imported as a new record or over the current
// one, brings no sample size below 0 either (its boxes may hold one read
// from a study file another tool wrote).
TEST_F(MetDataSampleSize, ANegativeSampleSizeImportedIsRefusedAndNothingStored)
{
    tarvoss::frmMain main;
    main.show();
    const struct {
        const char* box;
        const char* field;
    } boxes[] = {{"TxtN1", "N 1"}, {"TxtN2", "N 2"}, {"TxtTotalN", "Total N"}};
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.field);
        for (const char* name : {"TxtN1", "TxtN2", "TxtTotalN"})
            testkit::find<QLineEdit>(&main, QString::fromLatin1(name))->setText(QStringLiteral("20"));
        testkit::find<QLineEdit>(&main, QStringLiteral("TxtID"))->setText(QStringLiteral("Smith"));
        testkit::find<QLineEdit>(&main, QString::fromLatin1(b.box))->setText(QStringLiteral("-5"));
        for (const char* command : {"cmdAddDataAsNew", "cmdAdd"}) {
            SCOPED_TRACE(command);
            const QByteArray before = bytes(file);
            testkit::MsgBoxScript msgs({platform::MsgResult::Yes});
            click(command);
            ASSERT_GE(msgs.count(), 1);
            EXPECT_EQ(msgs.shown().back().text, negativeRefusal(QStringLiteral("-5"), b.field));
            EXPECT_TRUE(bytes(file) == before) << "the file was written";
            EXPECT_EQ(gridRows(), 1);
        }
    }
    closeWindow();   // before the main window goes
}

// Another tool's file with a negative Total N: the run counts that study as
// one without an N, in the summary and in the N-weighted steps, and writes
// no weight for it.
TEST_F(MetDataSampleSize, ANegativeTotalNStoredCountsAsMissingInARun)
{
    const QString other = path("other.met");
    metadb::createStudyDatabase(other);
    {
        platform::Connection c;
        c.open(other);
        c.execute(QStringLiteral("PRAGMA ignore_check_constraints = 1"));
        c.execute(QStringLiteral("INSERT INTO data (\"Study Name\", \"Year of Study\", \"Cohen's D\", \"Hedges' G\", "
                                 "\"Total N\", \"Used SD\", \"N 1\", \"N 2\") VALUES ('A', '2001', 0.5, 0.5, 40, 1, 20, 20), "
                                 "('B', '2002', 0.25, 0.25, 60, 1, 30, 30), "
                                 "('C', '2003', 0.75, 0.75, -50, 1, -25, -25)"));
    }
    openThroughWindow(other);
    {
        testkit::MsgBoxScript msgs;
        click("cmdSummary");
        ASSERT_EQ(msgs.count(), 0) << msgs.texts().join(QStringLiteral(" | ")).toStdString();
    }
    EXPECT_EQ(testkit::text(w, QStringLiteral("txtNStat")), QStringLiteral("2"));
    EXPECT_EQ(testkit::text(w, QStringLiteral("txtNMin")), QStringLiteral("40.00000"));
    EXPECT_EQ(testkit::text(w, QStringLiteral("txtTotalNSummary")), QStringLiteral("100.00000"));
    // Each line ended by one line break, however the box keeps its ends.
    QString report = testkit::text(w, QStringLiteral("txtResults"));
    report.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    EXPECT_TRUE(report.contains(QStringLiteral("   A (2001) where: Cohen's d = 0.5; N = 40; Weighting = 40%\n")));
    EXPECT_TRUE(report.contains(QStringLiteral("   B (2002) where: Cohen's d = 0.25; N = 60; Weighting = 60%\n")));
    EXPECT_FALSE(report.contains(QStringLiteral("N = -50")));
    EXPECT_TRUE(report.contains(QStringLiteral("   C (2003) where Cohen's d = 0.75\n")));   // its d still counts
    const QList<QVariantList> weights = query(
        other, QStringLiteral("SELECT \"Study Name\", \"% Of Weight (d)\", \"% Of Weight (g)\" FROM data WHERE "
                              "\"Study Name\" IS NOT NULL ORDER BY \"Study Name\""));
    ASSERT_EQ(weights.size(), 3);
    EXPECT_EQ(weights[0][1].toDouble(), 40);
    EXPECT_EQ(weights[1][1].toDouble(), 60);
    EXPECT_TRUE(weights[2][1].isNull());
    EXPECT_TRUE(weights[2][2].isNull());
}
