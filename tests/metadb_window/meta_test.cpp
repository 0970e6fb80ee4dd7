// The meta-analysis commands on a real study database: the run writes its
// columns into the file and the grid, the measure box restricts a recalculation,
// and the result windows open modal over the window.
#include "MetDataTestSupport.h"
#include "meandiff/frmMain.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

using namespace metdatatest;

namespace {

class MetDataMeta : public MetDataTest {
protected:
    void SetUp() override
    {
        MetDataTest::SetUp();
        file = path("meta.met");
        main = std::make_unique<tarvoss::frmMain>();
        main->show();
        openWindow();
        createThroughWindow(file);
        addStudy("Able, 2001", "BDI", "10", "2", "20", "8", "2.5", "22");
        addStudy("Baker, 2003", "HAM-D", "15", "4", "30", "12", "5", "28");
        addStudy("Carter, 2005", "BDI", "11", "3", "40", "10", "3", "35");
        // The placeholder row goes: it holds no study.
        grid()->setCurrentIndex(grid()->model()->index(0, 2));
        ASSERT_TRUE(w->StudyRecordset()->value(QStringLiteral("Study Name")).isNull());
        click("cmdDelete");
        ASSERT_EQ(gridRows(), 3);
    }
    void TearDown() override
    {
        closeWindow();
        main.reset();
        MetDataTest::TearDown();
    }
    void addStudy(const char* authors, const char* measure, const char* m1, const char* sd1, const char* n1,
                  const char* m2, const char* sd2, const char* n2)
    {
        const char* values[][2] = {{"TxtID", authors}, {"TxtDevice", measure}, {"txtMean1", m1}, {"txtSD1", sd1},
                                   {"TxtN1", n1},      {"txtMean2", m2},       {"txtSD2", sd2},  {"TxtN2", n2}};
        for (const auto& v : values)
            testkit::find<QLineEdit>(main.get(), QString::fromLatin1(v[0]))->setText(QString::fromLatin1(v[1]));
        testkit::find<QPushButton>(main.get(), QStringLiteral("cmdDoIt"))->click();
        testkit::MsgBoxScript msgs;
        click("cmdAddDataAsNew");
        ASSERT_EQ(msgs.count(), 0) << msgs.texts().join(QStringLiteral(" | ")).toStdString();
    }
    QList<QVariantList> weights()
    {
        return query(file, QStringLiteral("SELECT \"% Of Weight (d)\", \"Z Score Of d\" FROM data ORDER BY \"Study Name\""));
    }

    QString file;
    std::unique_ptr<tarvoss::frmMain> main;
};

} // namespace

TEST_F(MetDataMeta, ARunWritesItsColumnsAndAMeasureRestrictsTheNext)
{
    {
        testkit::MsgBoxScript msgs;
        click("cmdSummary");
        ASSERT_EQ(msgs.count(), 0) << msgs.texts().join(QStringLiteral(" | ")).toStdString();
    }
    auto* picMeta = testkit::find<QWidget>(w, QStringLiteral("picMeta"));
    EXPECT_FALSE(picMeta->isHidden());
    EXPECT_TRUE(testkit::text(w, QStringLiteral("txtResults")).contains(file));
    QList<QVariantList> rows = weights();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_NEAR(rows[0][0].toDouble() + rows[1][0].toDouble() + rows[2][0].toDouble(), 100.0, 1e-6);
    EXPECT_FALSE(rows[0][1].isNull());
    // The grid shows what the run wrote.
    const int weightColumn = column("% Of Weight (d)");
    EXPECT_FALSE(cell(0, weightColumn).isEmpty());

    // Only the studies of the typed measure: the two BDI studies weigh 100 %.
    testkit::find<QLineEdit>(picMeta, QStringLiteral("txtMeasure"))->setText(QStringLiteral("BDI"));
    {
        testkit::MsgBoxScript msgs;
        click("cmdRecalculate");
        EXPECT_EQ(msgs.count(), 0) << msgs.texts().join(QStringLiteral(" | ")).toStdString();
    }
    rows = weights();
    EXPECT_NEAR(rows[0][0].toDouble() + rows[2][0].toDouble(), 100.0, 1e-6);

    // The result windows open modal over the database window.
    QWidget* owner = nullptr;
    EXPECT_EQ(modalWindowOf([this] { click("cmdHeterogeneity"); }, &owner), QStringLiteral("frmHeterogeneity"));
    EXPECT_EQ(owner, w);
    owner = nullptr;
    {
        testkit::MsgBoxScript msgs;
        EXPECT_EQ(modalWindowOf([this] { click("cmdFailSafe"); }, &owner), QStringLiteral("frmFailSafe"));
    }
    EXPECT_EQ(owner, w);

    // Another database hides the panel; the measure stays typed.
    createThroughWindow(path("next.met"));
    EXPECT_TRUE(picMeta->isHidden());
    EXPECT_EQ(testkit::text(picMeta, QStringLiteral("txtMeasure")), QStringLiteral("BDI"));
}

// Each run after the first works in the memory the window kept from the runs
// before it. Whatever another user changed between two presses (a value,
// more studies, fewer, a study left out), the report, the panel and the
// file end as the first press of a window just opened on the file leaves
// them.
TEST_F(MetDataMeta, ARunInTheMemoryOfTheRunsBeforeEndsAsAFirstRun)
{
    const auto execute = [this](const QString& sql) {
        const QString name = QStringLiteral("another user");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(file);
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    };
    // What a press leaves: the report (but its date and time), the panel's
    // boxes and the result columns in the file.
    const auto press = [this] {
        testkit::MsgBoxScript msgs;
        click("cmdSummary");
        EXPECT_EQ(msgs.count(), 0) << msgs.texts().join(QStringLiteral(" | ")).toStdString();
        QStringList out;
        for (const QString& line : testkit::text(w, QStringLiteral("txtResults")).split(QLatin1Char('\n')))
            if (!line.startsWith(QLatin1String("Date of Analysis")) && !line.startsWith(QLatin1String("Time of Analysis")))
                out << line;
        auto* picMeta = testkit::find<QWidget>(w, QStringLiteral("picMeta"));
        for (QLineEdit* box : picMeta->findChildren<QLineEdit*>())
            out << box->objectName() + QLatin1Char('=') + box->text();
        for (const QVariantList& row : query(file, QStringLiteral("SELECT \"Study Name\", \"Z Score Of d\", "
                                                                  "\"Z Score Of g\", \"% Of Weight (d)\", "
                                                                  "\"% Of Weight (g)\" FROM data ORDER BY rowid")))
            for (const QVariant& v : row)
                out << v.toString();
        return out;
    };
    press();
    const char* const changes[] = {
        "",
        "UPDATE data SET \"Cohen's D\" = 1.5, \"Total N\" = 90 WHERE \"Study Name\" LIKE 'Baker%'",
        "INSERT INTO data (\"Study Name\", \"Cohen's D\", \"Hedges' G\", \"Total N\") VALUES ('Dunn, 2007', 0.4, 0.39, 44)",
        "DELETE FROM data WHERE \"Study Name\" LIKE 'Able%'",
        "UPDATE data SET \"Include\" = 0 WHERE \"Study Name\" LIKE 'Carter%'",
    };
    for (const char* change : changes) {
        SCOPED_TRACE(change);
        if (*change)
            execute(QString::fromUtf8(change));
        const QStringList again = press();
        closeWindow();
        openWindow();
        openThroughWindow(file);
        EXPECT_EQ(again, press());
    }
}

// A close-all (as a desktop's log-out sends) while a run's message box is
// open: the window hides at once, stays whole until the run has returned,
// and only then goes.
TEST_F(MetDataMeta, CloseAllDuringARunsMessageKeepsTheWindowUntilTheRunReturns)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("refuse-results"));
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral(
            "CREATE TRIGGER refuse BEFORE UPDATE ON data BEGIN SELECT RAISE(ABORT, 'results refused'); END")));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("refuse-results"));

    {
        testkit::CloseAllInBox closing(w);
        click("cmdSummary");
        EXPECT_GE(closing.boxes(), 1);
        EXPECT_TRUE(closing.wholeInBox());
        EXPECT_TRUE(closing.hiddenInBox());
        // The run has returned: the window goes with the next turn of the loop.
        testkit::settle();
        EXPECT_TRUE(closing.gone());
    }
    EXPECT_EQ(metadb::metDataWindow(), nullptr);
    w = nullptr;
    main->show();
}
